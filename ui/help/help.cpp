/*
 * Shows HTML help pages from a language folder in two reusable windows: a contents window with
 * Back, Forward and Contents buttons, and a smaller topic window placed at the cursor. A topic
 * name is looked up in a table of "topic page" lines, which is read once, and the result must name
 * a file in the folder; failures end in a message box. Help windows are created on the first
 * request and only hidden on close, so later requests reuse them with their history. An
 * application-wide event filter watches modal dialogs show and hide, and makes the help windows
 * transient children of the topmost one unless that would make two windows own each other.
 */
#include "ui/help/help.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <set>

#include "catalog/gtex.h"
#include "platform/gui/msgbox_qt.h"
#include "platform/msgbox.h"
#include "settings/gui/placement_qt.h"
#include "settings/msgbox.h"
#include "ui/menus/menu_common.h"

namespace {

// This is the size of the contents window when it is first created; later opens keep whatever size
// it has.
constexpr int kContentsWidth = 760;
constexpr int kContentsHeight = 560;
// Used for both the width and the height of the topic window when the catalog gives no positive
// value.
constexpr int kDefaultTopicSize = 300;

int CatalogNumber(const char* key, int fallback)
{
    cmcGTex& catalog = cmcGTex::Instance();
    if (!catalog.HasKey(key))
        return fallback;
    // toInt yields 0 for text that is not a number, so such text falls back just as zero or a
    // negative number does.
    const int n = QString::fromStdString(catalog.GetLine(key, 0)).trimmed().toInt();
    return n > 0 ? n : fallback;
}

QString CatalogLine(const char* key, int line, const char* fallback)
{
    cmcGTex& catalog = cmcGTex::Instance();
    return catalog.HasKey(key) ? ToDisplayText(catalog.GetLine(key, line)) : QString::fromLatin1(fallback);
}

bool FolderExists(const QString& folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.isDir();
}

// Whether `window` owns `other`, directly or through others (parents and
// transient parents).
bool Owns(const QWindow* window, const QWindow* other)
{
    // Each window visited is remembered, so a loop in the owner chain ends the walk instead of
    // running forever.
    std::set<const QWindow*> seen;
    for (const QWindow* w = other; w && seen.insert(w).second; w = w->parent(QWindow::IncludeTransients))
        if (w == window)
            return true;
    return false;
}

// Makes a help window the transient child of `owner` (null: of nobody),
// unless the help window owns `owner` itself: each would own the other.
void Follow(QWidget* window, QWidget* owner)
{
    // winId makes the native window exist, so windowHandle below is not null for either widget.
    window->winId();
    QWindow* parent = nullptr;
    if (owner) {
        owner->winId();
        parent = owner->windowHandle();
    }
    // If the help window already owns the new owner, linking back would make each own the other,
    // so the current link is kept.
    if (parent && Owns(window->windowHandle(), parent))
        return;
    window->windowHandle()->setTransientParent(parent);
}

}  // namespace

// ---- the window --------------------------------------------------------------------------

// A help window: Back, Forward and Contents over the page. Closing it only
// hides it; the help object keeps it for the next request. It follows the
// modal dialogs, so it owns no box or dialog. It is not one of the program's
// main windows: the program ends when the main form closes, also while help
// is open.
class cuiHelpWindow : public QWidget {
public:
    explicit cuiHelpWindow(bool topicWindow)
    {
        // The topic window gets only a title and a close button; the contents window gets the
        // platform's usual frame.
        setWindowFlags(topicWindow
                           ? Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           : Qt::Window);
        setAttribute(Qt::WA_QuitOnClose, false);
        platform::SetNeverOwner(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(2);
        auto* bar = new QHBoxLayout;
        back_ = NewButton(bar);
        forward_ = NewButton(bar);
        contents_ = NewButton(bar);
        bar->addStretch(1);
        column->addLayout(bar);
        browser_ = new QTextBrowser(this);
        browser_->setOpenExternalLinks(false);
        column->addWidget(browser_, 1);
        // The buttons start disabled and from then on follow the browser's history signals.
        back_->setEnabled(false);
        forward_->setEnabled(false);
        connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
        connect(contents_, &QToolButton::clicked, this,
                [this] { browser_->setSource(help::PageUrl(folder_, QString::fromLatin1(help::kContentsPage))); });
    }

    QTextBrowser* Browser() const { return browser_; }

    // The texts of the language in use, the page of a folder.
    void Open(const QString& folder, const QString& page)
    {
        // The captions are read again on every Open, so they follow the catalog as it is at each
        // request.
        setWindowTitle(CatalogLine("GI_App_Help_Caption", 0, "Help"));
        back_->setText(CatalogLine("GI_App_Help_Buttons", 0, "Back"));
        forward_->setText(CatalogLine("GI_App_Help_Buttons", 1, "Forward"));
        contents_->setText(CatalogLine("GI_App_Help_Buttons", 2, "Contents"));
        folder_ = folder;
        browser_->setSource(help::PageUrl(folder, page));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the close keeps the widget and its browser history alive; only the help object
        // destroys it.
        event->ignore();
        hide();
    }

private:
    QToolButton* NewButton(QHBoxLayout* bar)
    {
        auto* button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(button);
        return button;
    }

    QTextBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* contents_;
    QString folder_;
};

// Watches modal dialogs showing and hiding: the help windows follow the
// topmost one, so that they stay usable beside it.
class cuiHtmlHelp::ModalWatcher : public QObject {
public:
    explicit ModalWatcher(cuiHtmlHelp& help) : help_(help) { qApp->installEventFilter(this); }
    ~ModalWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only show and hide events of modal top-level windows matter here. Every event is passed
        // on to the base filter and is never consumed.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget->isModal()) {
                if (event->type() == QEvent::Show)
                    help_.FollowDialog(widget, nullptr);
                else
                    help_.FollowDialog(nullptr, widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    cuiHtmlHelp& help_;
};

// ---- free functions ------------------------------------------------------------------------

namespace help {

QString LanguageFolder(int language)
{
    // Language 1 reads the Japanese pages from resources; every other value reads the English
    // ones.
    return language == 1 ? QStringLiteral(":/help/ja") : QStringLiteral(":/help/en");
}

bool IsSafeTopicName(std::string_view name)
{
    // Any "..", even inside a name such as "a..b", rejects it, as does an empty name or any slash
    // or backslash.
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

QUrl PageUrl(const QString& folder, const QString& page)
{
    // Only the part before "#" names the file, and the rest becomes the URL fragment. For example,
    // ":/help/en" with "intro.html#top" gives qrc:/help/en/intro.html with fragment "top", while a
    // disk folder gives a file URL.
    const qsizetype hash = page.indexOf('#');
    const QString file = hash < 0 ? page : page.left(hash);
    QUrl url = folder.startsWith(QStringLiteral(":/")) ? QUrl(QStringLiteral("qrc") + folder + QLatin1Char('/') + file)
                                                       : QUrl::fromLocalFile(QDir(folder).filePath(file));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

QPoint PlaceTopicWindow(int cx, int cy, int w, int h, const stRect& area)
{
    // The window is centred on the cursor horizontally unless that crosses the area's left edge,
    // and it opens below the cursor. If it would pass the bottom, it goes above the cursor when it
    // fits there, or else against the bottom edge. With an area of 0,0 to 1920,1080, a cursor at
    // (1000, 900) and a 300 x 300 window, x = 850; because 900 + 300 > 1080 and 300 < 900, y =
    // 600.
    int x = w / 2 + area.left < cx ? cx - w / 2 : area.left;
    int y = cy;
    if (cy + h > area.bottom)
        y = h < cy - area.top && cy < area.bottom ? cy - h : area.bottom - h;
    if (x + w > area.right)
        x = area.right - w;
    return {x, y};
}

}  // namespace help

// ---- the help object -----------------------------------------------------------------------

cuiHtmlHelp::cuiHtmlHelp(QString topicTable)
    : cursorPosition([] { return QCursor::pos(); }), topicTablePath_(std::move(topicTable))
{
    // Without an application object there is no event filter, so modal dialogs are not followed.
    if (qApp)
        watcher_ = std::make_unique<ModalWatcher>(*this);
}

cuiHtmlHelp::~cuiHtmlHelp()
{
    // The filter is removed before the windows are destroyed, so their hide events no longer reach
    // FollowDialog.
    watcher_.reset();
    CloseAll();
}

void cuiHtmlHelp::CloseAll()
{
    contents_.reset();
    topic_.reset();
}

QWidget* cuiHtmlHelp::ContentsWindow() const { return contents_.get(); }
QWidget* cuiHtmlHelp::TopicWindow() const { return topic_.get(); }
QTextBrowser* cuiHtmlHelp::ContentsBrowser() const { return contents_ ? contents_->Browser() : nullptr; }
QTextBrowser* cuiHtmlHelp::TopicBrowser() const { return topic_ ? topic_->Browser() : nullptr; }

void cuiHtmlHelp::LoadTopicTable() const
{
    if (tableLoaded_)
        return;
    // The flag is set before the file is opened, so a missing or unreadable table is tried only
    // once. Extra fields on a line are ignored, and a later duplicate topic replaces an earlier
    // one.
    tableLoaded_ = true;
    QFile file(topicTablePath_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() >= 2)
            topics_[fields[0].toStdString()] = fields[1];
    }
}

QString cuiHtmlHelp::ResolveTopic(const QString& folder, const std::string& topic) const
{
    if (!help::IsSafeTopicName(topic))
        return {};
    LoadTopicTable();
    const auto it = topics_.find(topic);
    // A topic that is missing from the table is taken as a page name itself.
    const QString page = it != topics_.end() ? it->second : QString::fromStdString(topic);
    const QString file = page.left(page.indexOf('#') < 0 ? page.size() : page.indexOf('#'));
    // The page may carry a "#fragment", so only its file part is checked. That part must exist as
    // a file in the folder; otherwise the empty result means there is no topic.
    if (!help::IsSafeTopicName(file.toStdString()) || !QFileInfo(QDir(folder).filePath(file)).isFile())
        return {};
    return page;
}

cuiHelpWindow* cuiHtmlHelp::EnsureWindow(std::unique_ptr<cuiHelpWindow>& window, bool topicWindow)
{
    if (!window)
        window = std::make_unique<cuiHelpWindow>(topicWindow);
    return window.get();
}

void cuiHtmlHelp::FollowModalDialogs(QWidget* window)
{
    // Only the topmost modal dialog is followed, and never the help window itself.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        Follow(window, modal);
}

int cuiHtmlHelp::ShowContents(const QString& folder, QPointer<QWidget>* window)
{
    int code = help::kNoHelpFile;
    if (FolderExists(folder) && QFileInfo(QDir(folder).filePath(QString::fromLatin1(help::kContentsPage))).isFile()) {
        // Size and centring apply only to a newly made window; a reused one stays where it was. It
        // is centred over placeOver_ when that is set, or else over the active window.
        const bool fresh = !contents_;
        cuiHelpWindow* w = EnsureWindow(contents_, false);
        w->Open(folder, QString::fromLatin1(help::kContentsPage));
        if (fresh) {
            w->resize(kContentsWidth, kContentsHeight);
            if (QWidget* over = placeOver_ ? placeOver_.data() : QApplication::activeWindow())
                CenterFormOver(w, over);
        }
        FollowModalDialogs(w);
        w->show();
        w->raise();
        w->activateWindow();
        code = help::kShown;
    }
    // The caller's pointer gets the window only when it was shown; otherwise it gets null.
    if (window)
        *window = code == help::kShown ? contents_.get() : nullptr;
    // ReportError shows a box only for the failure codes, so calling it after success does
    // nothing.
    ReportError(folder, code);
    return code;
}

int cuiHtmlHelp::ShowContext(const QString& folder, const std::string& topic, QPointer<QWidget>* window)
{
    // A topic window that is open keeps its size and is moved to the cursor.
    const bool wasOpen = topic_ && topic_->isVisible();
    QSize size(CatalogNumber("GI_Sys_HtmlHelp_Popup_Width", kDefaultTopicSize),
               CatalogNumber("GI_Sys_HtmlHelp_Popup_Height", kDefaultTopicSize));
    // The open window's outer size replaces the catalog size, and the window is hidden so it can
    // reappear at the new cursor position.
    if (wasOpen) {
        size = topic_->frameGeometry().size();
        topic_->hide();
    }

    int code;
    const QString page = ResolveTopic(folder, topic);
    if (!page.isEmpty()) {
        cuiHelpWindow* w = EnsureWindow(topic_, true);
        w->Open(folder, page);
        // The requested size includes the frame, so the frame margins are subtracted to get the
        // inner size, which is at least 1 x 1. For 300 x 300 with 8-pixel sides, a 30-pixel top
        // and an 8-pixel bottom, the inner size is 284 x 262.
        const QMargins frame(
            w->geometry().left() - w->frameGeometry().left(), w->geometry().top() - w->frameGeometry().top(),
            w->frameGeometry().right() - w->geometry().right(), w->frameGeometry().bottom() - w->geometry().bottom());
        w->resize(std::max(1, size.width() - frame.left() - frame.right()),
                  std::max(1, size.height() - frame.top() - frame.bottom()));
        const QPoint cursor = cursorPosition();
        // The work area of the monitor under the cursor bounds the placement.
        const stRect area = GetWorkAreaOfPoint(GetMonitors(), cursor.x(), cursor.y());
        w->move(help::PlaceTopicWindow(cursor.x(), cursor.y(), size.width(), size.height(), area));
        FollowModalDialogs(w);
        w->show();
        w->raise();
        code = help::kShown;
    } else if (FolderExists(folder)) {
        code = help::kNoTopic;
        // When the topic is unknown, a window that was open is shown again without taking focus,
        // still on its old page.
        if (wasOpen) {
            topic_->setAttribute(Qt::WA_ShowWithoutActivating, true);
            topic_->show();
            topic_->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
    } else {
        // When the folder is missing, a window that was open stays hidden.
        code = help::kNoHelpFile;
    }
    if (window)
        *window = code == help::kShown ? topic_.get() : nullptr;
    ReportError(folder, code);
    return code;
}

void cuiHtmlHelp::ReportError(const QString& folder, int code)
{
    if (code != help::kNoHelpFile && code != help::kNoTopic)
        return;
    cmcGTex& catalog = cmcGTex::Instance();
    // The message box belongs to the modal dialog if one is up, or else to the active window.
    QWidget* owner =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // A missing folder is named in the first catalog line, with native separators; an unknown
    // topic uses the second line as it stands.
    if (code == help::kNoHelpFile)
        ShowAppMessageBox(owner,
                          FormatCatalogText(catalog.GetLine("GI_Sys_HtmlHelp_Error", 0),
                                            {QDir::toNativeSeparators(folder).toStdString()}),
                          platform::kMbOk | platform::kMbIconStop);
    else
        ShowAppMessageBox(owner, catalog.GetLine("GI_Sys_HtmlHelp_Error", 1),
                          platform::kMbOk | platform::kMbIconExclamation);
}

// The help windows follow the dialog as if it had just been shown.
void cuiHtmlHelp::EnableHelpWindows(QWidget* dialog) { FollowDialog(dialog, nullptr); }

void cuiHtmlHelp::FollowDialog(QWidget* dialog, QWidget* leaving)
{
    // The help windows become the dialog's own; when it goes, the next modal
    // dialog's (or nobody's).
    QWidget* owner = dialog ? dialog : QApplication::activeModalWidget();
    // A leaving or hidden dialog is never taken as the owner; in that case the help windows belong
    // to nobody.
    if (owner && (owner == leaving || !owner->isVisible()))
        owner = nullptr;
    // Windows that were never made, or that have no native window yet, are skipped.
    for (cuiHelpWindow* w : {contents_.get(), topic_.get()})
        if (w && w->windowHandle())
            Follow(w, owner);
}
