/*
 * Builds a modeless About window from catalog texts and an optional icon, lays out the icon, label
 * and OK button in units of the icon size, and disables the main form until the window closes. Key
 * presses aimed at the box or its focused button pass through the box's event filter. The filter
 * feeds printable ASCII to one shared word watcher and closes the box on Escape, Return or Enter.
 * When the watcher reports a match, a greeting message box with the version and year appears.
 */
#include "app/about_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "catalog/gtex.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "settings/gui/placement_qt.h"
#include "settings/msgbox.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/flector.h"

namespace {

constexpr int kIconSize = 32;

// Catalog and greeting texts are byte strings, so they go through the platform's display decoding
// before Qt shows them.
QString Text(const std::string& bytes) { return platform::DecodeDisplayText(bytes); }

// One watcher is shared by every box, so characters typed in an earlier box still count toward the
// word in a later one.
cuiAboutWordWatch& Watch()
{
    static cuiAboutWordWatch watch;
    return watch;
}

}  // namespace

// ---- the word ------------------------------------------------------------------------------

const std::string& cuiAboutWordWatch::Word()
{
    // Built once on first use by formatting a fixed prefix and number; later calls return the same
    // string.
    static const std::string word = [] {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s%d", "ht", 7700);
        return std::string(buf);
    }();
    return word;
}

bool cuiAboutWordWatch::Type(char ch)
{
    typed_ += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    // Keeps only the last kCapacity characters: with 32, a 33rd character drops the oldest, so the
    // buffer stays bounded.
    if (typed_.size() > kCapacity)
        typed_.erase(0, typed_.size() - kCapacity);
    const std::string& word = Word();
    // True only when the buffer ends with the word; e.g. after "xab" a word "ab" matches at offset
    // 1, and the next character ends the match.
    return typed_.size() >= word.size() && typed_.compare(typed_.size() - word.size(), word.size(), word) == 0;
}

// ---- the box -------------------------------------------------------------------------------

cuiAboutBox::cuiAboutBox(QWidget* mainForm, const cuiImageList* largeImages, const std::string& version,
                         const std::string& year)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainForm_(mainForm), version_(version), year_(year)
{
    // The box deletes itself on close, so the pointer ShowAboutBox returns is dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    cmcGTex& catalog = cmcGTex::Instance();
    setWindowTitle(Text(catalog.GetLine("GI_App_About_Caption", 0)));
    ApplyDialogFont(this);

    // Only the first image is used; without a list or image the label stays empty but keeps a
    // 32x32 slot.
    const QImage* image = largeImages ? largeImages->Image(0) : nullptr;
    const int iw = image ? image->width() : kIconSize;
    const int ih = image ? image->height() : kIconSize;
    auto* icon = new QLabel(this);
    if (image)
        icon->setPixmap(QPixmap::fromImage(*image));
    icon->setGeometry(iw / 2, ih / 2, iw, ih);

    std::string format = GetCatalogText(catalog, "GI_App_About_Label_Reg");
    while (!format.empty() && format.back() == '\n')
        format.pop_back();
    label_ = new QLabel(Text(FormatCatalogText(format, {version, year})), this);
    label_->setTextFormat(Qt::PlainText);
    // Starts two icon widths from the left; with a 32-pixel icon that is x = 16 + 48 = 64.
    label_->move(iw / 2 + iw * 3 / 2, 0);
    label_->adjustSize();

    ok_ = new QPushButton(Text(catalog.GetLine("GI_App_About_Button", 0)), this);
    ok_->setDefault(true);
    ok_->setGeometry(label_->geometry().right() + 1 + 2 * iw, ih / 4, iw * 5 / 2, ok_->sizeHint().height());
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);

    // Width reaches the button's right edge plus a quarter icon; height is the lower of label and
    // button plus half an icon.
    setFixedSize(ok_->geometry().right() + 1 + ih / 4,
                 std::max(label_->geometry().bottom() + 1, ok_->geometry().bottom() + 1) + ih / 2);
    // The box sees every key first.
    installEventFilter(this);
    // The button also gets the filter because key presses go to the focused widget, not the box.
    ok_->installEventFilter(this);
    if (mainForm_) {
        // Forces native windows for both, so windowHandle() is non-null when the transient parent
        // is set.
        winId();
        mainForm_->winId();
        windowHandle()->setTransientParent(mainForm_->windowHandle());
        CenterFormOver(this, mainForm_);
        mainForm_->setEnabled(false);
    }
}

cuiAboutBox::~cuiAboutBox()
{
    // Covers destruction without closeEvent; the QPointer becomes null once the main form itself
    // is gone.
    if (mainForm_ && !mainForm_->isEnabled())
        mainForm_->setEnabled(true);
}

bool cuiAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // A key the focused button does not use goes on to the box: count it once.
    QWidget* first = focusWidget() ? focusWidget() : this;
    // Only the copy of the event for the focused widget is handled, so a key seen by both button
    // and box counts once.
    if (event->type() == QEvent::KeyPress && watched == first) {
        auto* key = static_cast<QKeyEvent*>(event);
        OnKeyPress(key->text());
        // OK is the default and the cancel button.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Consuming the closing key keeps the button from also acting on it.
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void cuiAboutBox::OnKeyPress(const QString& text)
{
    // Only characters 1..127 reach the watcher, and each character that completes the word shows
    // one greeting.
    for (QChar ch : text)
        if (ch.unicode() > 0 && ch.unicode() < 0x80 && Watch().Type(static_cast<char>(ch.unicode())))
            ShowGreeting();
}

void cuiAboutBox::ShowGreeting()
{
    char text[128];
    std::snprintf(text, sizeof text, "%s %s (%s)\n%s", "PG-7700AX", version_.c_str(), year_.c_str(), "73 de Vexa");
    ShowMessageBoxOnMonitor(this, this, Text(text), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                            platform::kMbOk);
}

void cuiAboutBox::closeEvent(QCloseEvent* event)
{
    // The form is enabled before activation and focus, since a disabled widget cannot take focus.
    if (mainForm_) {
        mainForm_->setEnabled(true);
        mainForm_->activateWindow();
        mainForm_->setFocus();
    }
    QWidget::closeEvent(event);
}

cuiAboutBox* ShowAboutBox(QWidget* mainForm, const cuiImageList* largeImages, const std::string& version,
                          const std::string& year)
{
    auto* box = new cuiAboutBox(mainForm, largeImages, version, year);
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}
