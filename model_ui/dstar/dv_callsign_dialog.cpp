// The Call Sign Setting dialog: the sources, the names of the chosen source
// and the call signs of the chosen name side by side; in modes 3 and 4 the
// call signs only inform and a check box shows or hides them.
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "image/dstar.h"
#include "model/indmain.h"
#include "model_ui/dstar/dv_call_lists.h"
#include "model_ui/dstar/dv_dialog_parts.h"
#include "model_ui/dstar/dv_dialogs.h"
#include "settings/environ.h"
#include "ui/menus/flector.h"

namespace {

// Each list has this fixed height in pixels whatever the font; only the widths follow the font
// metrics.
constexpr int kListHeight = 160;
constexpr int kBevelInset = 4;

// The form holds no list state of its own: each row change goes to indDvCallLists, and Refresh
// then copies the lists, chosen rows and enable flags back into the widgets. It keeps a reference,
// so the lists object must outlive the form, as it does on ExecCallSignSetting's stack.
class CallSignForm : public QDialog {
public:
    CallSignForm(QWidget* owner, indDvCallLists& lists) : QDialog(owner), lists_(lists)
    {
        setObjectName("callSignSetting");
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setWindowModality(Qt::WindowModal);
        const int mode = lists_.Mode();
        const bool names = lists_.Width() == 16;
        setWindowTitle(mode == kDvModeCalled   ? DvCatalogLine("GI_AppInd_Call_Sign_DR_Caption", 2)
                       : mode == kDvModeAccess ? DvCatalogLine("GI_AppInd_Call_Sign_DR_Caption", 1)
                                               : DvCatalogLine("GI_AppInd_Call_Sign_Setting_Caption", 0));
        ApplyDialogFont(this);
        const QFontMetrics metrics(font());
        const int h = metrics.height();
        // The widths are those of sample texts in the widest letter plus a vertical scroll bar, so
        // a 16-character name with a short prefix, or an 8-character call sign, fits without
        // scrolling sideways.
        const int listWidth = metrics.horizontalAdvance(QStringLiteral(" * 00:WWWWWWWWWWWWWWWW"))
                              + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int callWidth = metrics.horizontalAdvance(QStringLiteral(" WWWWWWWW "))
                              + style()->pixelMetric(QStyle::PM_ScrollBarExtent);

        bevel_ = new QFrame(this);
        bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
        auto* grid = new QGridLayout(bevel_);
        // Spacing and margins scale with the font height: with h = 16, 12 pixels between columns,
        // 12 pixels left and right, 8 above and below.
        grid->setHorizontalSpacing(3 * h / 4);
        grid->setContentsMargins(3 * h / 4, h / 2, 3 * h / 4, h / 2);
        const auto makeList = [&](const char* name, int width) {
            auto* list = new cuiDvList(bevel_);
            list->setObjectName(name);
            list->setFixedSize(width, kListHeight);
            // Each list's key presses pass through eventFilter first, where Left and Right move
            // the focus.
            list->installEventFilter(this);
            return list;
        };
        sources_ = makeList("sourceList", listWidth);
        names_ = makeList("nameList", listWidth);
        calls_ = makeList("callList", callWidth);
        auto* sourceLabel = new QLabel(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Label", 0), bevel_);
        auto* nameLabel = new QLabel(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Label", 1), bevel_);
        callLabel_ = new QLabel(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Label", 2), bevel_);
        grid->addWidget(sourceLabel, 0, 0);
        grid->addWidget(nameLabel, 0, 1);
        grid->addWidget(callLabel_, 0, 2);
        grid->addWidget(sources_, 1, 0);
        grid->addWidget(names_, 1, 1);
        grid->addWidget(calls_, 1, 2);

        detail_ = new QCheckBox(DvCatalogLine("GI_AppInd_Call_Sign_Detail", 0), bevel_);
        detail_->setObjectName("detailCheck");
        ok_ = new QPushButton(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Buttons", 0), bevel_);
        ok_->setObjectName("okButton");
        ok_->setDefault(true);
        auto* cancel = new QPushButton(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Buttons", 1), bevel_);
        cancel->setObjectName("cancelButton");
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(detail_);
        buttons->addStretch(1);
        buttons->addWidget(ok_);
        buttons->addWidget(cancel);
        grid->addLayout(buttons, 2, 0, 1, 3);
        // The button row keeps at least two text heights, whether or not the check box is shown.
        grid->setRowMinimumHeight(2, 2 * h);

        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(kBevelInset, kBevelInset, kBevelInset, kBevelInset);
        outer->addWidget(bevel_);
        // The dialog takes its layout's size and cannot be resized, so showing or hiding the call
        // list resizes it.
        outer->setSizeConstraint(QLayout::SetFixedSize);

        // In modes 3 and 4 the check box starts from the stored drDetail setting, which done
        // writes back; in modes 0..2 it is hidden and disabled, and ShowDetail then always shows
        // the call list.
        if (names) {
            detail_->setChecked(Environ().drDetail != 0);
            setTabOrder(detail_, sources_);
        } else {
            detail_->setEnabled(false);
            detail_->hide();
        }
        // Must follow the check box setup, since the call list's visibility depends on its state.
        ShowDetail();

        // SetItems blocks signals, so these handlers run only on the user's changes and Refresh
        // cannot re-enter them; a new source or name first recomputes the dependent lists in
        // indDvCallLists.
        connect(sources_, &QListWidget::currentRowChanged, this, [this](int row) {
            lists_.SelectSource(row);
            Refresh();
        });
        connect(names_, &QListWidget::currentRowChanged, this, [this](int row) {
            lists_.SelectName(row);
            Refresh();
        });
        // A call-sign row changes no other list, so it is only recorded and nothing is refreshed.
        connect(calls_, &QListWidget::currentRowChanged, this, [this](int row) { lists_.SetCallRow(row); });
        for (QListWidget* list : {sources_, names_, calls_})
            connect(list, &QListWidget::itemDoubleClicked, this, [this] {
                // A double click accepts only when OK is enabled, so it cannot pass over a
                // disabled OK.
                if (ok_->isEnabled())
                    accept();
            });
        connect(detail_, &QCheckBox::toggled, this, [this] { ShowDetail(); });
        connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        Refresh();
    }

    void Refresh()
    {
        sources_->SetItems(lists_.Sources(), lists_.SourceRow());
        names_->SetItems(lists_.Names(), lists_.NameRow());
        calls_->SetItems(lists_.Calls(), lists_.CallRow());
        names_->setEnabled(lists_.NamesEnabled());
        calls_->setEnabled(lists_.CallsEnabled());
        ok_->setEnabled(lists_.OkEnabled());
    }

    void done(int result) override
    {
        // done covers OK, Cancel and the title-bar close, so the detail setting is saved however
        // the dialog ends.
        if (lists_.Width() == 16)
            Environ().drDetail = detail_->isChecked() ? 1 : 0;
        QDialog::done(result);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Focus starts on the call list when it is shown and enabled (modes 0..2), otherwise on
        // the name list.
        if (calls_->isVisible() && calls_->isEnabled())
            calls_->setFocus();
        else
            names_->setFocus();
    }

    // Left and Right move between the enabled lists, round from the last to the first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return QDialog::eventFilter(watched, event);
        // From the name list (at 1), Right tries (1 + 1) % 3 = 2, the call list, then (1 + 2) % 3
        // = 0, the sources; Left tries index 0 first, then 2.
        QListWidget* order[] = {sources_, names_, calls_};
        int at = 0;
        while (at < 3 && order[at] != watched)
            ++at;
        for (int step = 1; step < 3; ++step) {
            QListWidget* next = order[(at + (key == Qt::Key_Right ? step : 3 - step)) % 3];
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus();
                break;
            }
        }
        // The key is consumed even when no other list can take the focus.
        return true;
    }

private:
    void ShowDetail()
    {
        // In modes 0..2 the call list is always shown; in modes 3 and 4 only while the check box
        // is ticked.
        const bool shown = lists_.Width() == 8 || detail_->isChecked();
        calls_->setVisible(shown);
        callLabel_->setVisible(shown);
    }

    indDvCallLists& lists_;
    QFrame* bevel_;
    cuiDvList* sources_;
    cuiDvList* names_;
    cuiDvList* calls_;
    QLabel* callLabel_;
    QCheckBox* detail_;
    QPushButton* ok_;
};

}  // namespace

int indDvSet::ExecCallSignSetting(const cmcCellCapsule* capsule, const datCh* channel, int mode, DvName16& value,
                                  const DvCall8* rpt1, int x, int y, int* entry, int* yourCall)
{
    (void)capsule;
    const bool names = mode == kDvModeCalled || mode == kDvModeAccess;
    // Modes 3 and 4 take the route's working mode; modes 0..2 with a channel take the channel's
    // mode and set the route's search mode from it before the lists are built.
    int channelMode = route_->Work().mode;
    if (!names && channel) {
        channelMode = channel->mode;
        route_->SetSearchMode(RouteSearchMode(channel->mode));
    }
    indDvCallLists lists(indMain::Instance().CurrentBytes(), mode, channelMode, route_->SearchMode(),
                         route_->AccessName(), check_, route_->AccessEntry());
    // A null entry or yourCall pointer counts as no entry.
    lists.Preselect(value, rpt1, entry ? *entry : kRptNotFound, yourCall ? *yourCall : kUrNotFound);
    // While the DR Repeater Setting dialog is up it is the owner, so this dialog is modal over it.
    QWidget* owner = routeForm_ ? routeForm_ : owner_;
    CallSignForm form(owner, lists);
    form.Refresh();
    PlaceDvDialog(&form, owner, x, y);
    // Cancel leaves value, *entry, *yourCall and the search mode unchanged.
    if (form.exec() != QDialog::Accepted)
        return 0;
    value = lists.Result();
    if (entry)
        *entry = lists.ResultEntry();
    if (yourCall)
        *yourCall = lists.ResultYourCall();
    // Only picking the access repeater changes the route's search mode, to that of the chosen
    // repeater.
    if (mode == kDvModeAccess)
        route_->SetSearchMode(lists.ResultSearchMode());
    return 1;
}
