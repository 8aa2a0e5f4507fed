// The DR Repeater Setting dialog and its Repeater Select dialog.
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "catalog/cellobj.h"
#include "model/indmain.h"
#include "model/main_ui.h"
#include "model_ui/dstar/dv_call_lists.h"
#include "model_ui/dstar/dv_dialog_parts.h"
#include "model_ui/dstar/dv_dialogs.h"
#include "ui/menus/flector.h"

namespace {

// The access and called edits are this many widths of "W" in the dialog font, measured after
// ApplyDialogFont so the width follows that font.
constexpr int kEditWidthInW = 12;  // the access and called edits: 12 times "W"

// Lines of the GI_AppInd_Call_Sign_DR_Label sheet: 0 and 1 label the called and RPT2 edits, 2 to 4
// the UR, RPT1 and RPT2 displays, 5 the call-sign group, 6 the access group and 7 the called
// group.
QString Label(int line) { return DvCatalogLine("GI_AppInd_Call_Sign_DR_Label", line); }

// The dialog's owner: the window of the cell that asked, else the program's active window.
QWidget* OwnerOf(const cmcCellCapsule& capsule)
{
    // qobject_cast gives null when ownerControl is null or not a QWidget, and then the active
    // window is used instead.
    if (auto* control = qobject_cast<QWidget*>(capsule.ownerControl))
        return control->window();
    cuiMainUi* ui = indMain::Instance().GetUi();
    return ui ? ui->ActiveWindow() : nullptr;
}

}  // namespace

// Keeps no route state of its own: each button or edit hands the user's action to the shared
// indDvRoute, and Refresh then reads every shown value back from it.
class cuiDvRouteForm : public QDialog {
public:
    cuiDvRouteForm(QWidget* owner, indDvSet& set, datCh& channel)
        : QDialog(owner), set_(set), route_(*set.route_), channel_(channel)
    {
        setObjectName("repeaterSetting");
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // WindowModal blocks only the owner window, not the whole application.
        setWindowModality(Qt::WindowModal);
        setWindowTitle(DvCatalogLine("GI_AppInd_Call_Sign_DR_Caption", 0));
        ApplyDialogFont(this);
        const QFontMetrics metrics(font());
        const int h = metrics.height();
        const int editWidth = kEditWidthInW * metrics.horizontalAdvance(QChar('W'));
        const auto pickButton = [&](QWidget* parent, const char* name) {
            auto* b = new QPushButton(QStringLiteral("..."), parent);
            b->setObjectName(name);
            // Pick buttons are as wide as "..." plus one line height and one and a half lines
            // high.
            b->setFixedSize(metrics.horizontalAdvance(b->text()) + h, 3 * h / 2);
            return b;
        };
        const auto edit = [&](QWidget* parent, const char* name) {
            auto* e = new QLineEdit(parent);
            e->setObjectName(name);
            e->setFixedWidth(editWidth);
            return e;
        };

        auto* accessGroup = new QGroupBox(Label(6), this);
        access_ = edit(accessGroup, "accessEdit");
        // The access repeater can be set only through its picker, so its edit takes no typing and
        // no focus.
        access_->setReadOnly(true);
        access_->setFocusPolicy(Qt::NoFocus);
        auto* accessButton = pickButton(accessGroup, "accessButton");
        auto* accessRow = new QHBoxLayout(accessGroup);
        accessRow->addWidget(access_);
        accessRow->addWidget(accessButton);
        accessRow->setAlignment(Qt::AlignTop);

        auto* callGroup = new QGroupBox(Label(7), this);
        called_ = edit(callGroup, "calledEdit");
        // 16 characters, the width of DvName16, so a typed name fits the called field.
        called_->setMaxLength(16);
        auto* calledButton = pickButton(callGroup, "calledButton");
        rpt2_ = edit(callGroup, "rpt2Edit");
        // RPT2 is set only through the Repeater Select dialog.
        rpt2_->setReadOnly(true);
        rpt2_->setFocusPolicy(Qt::NoFocus);
        rpt2Button_ = pickButton(callGroup, "rpt2Button");
        auto* callGrid = new QGridLayout(callGroup);
        callGrid->addWidget(new QLabel(Label(0), callGroup), 0, 0);
        callGrid->addWidget(called_, 1, 0);
        callGrid->addWidget(calledButton, 1, 1);
        callGrid->addWidget(new QLabel(Label(1), callGroup), 2, 0);
        callGrid->addWidget(rpt2_, 3, 0);
        callGrid->addWidget(rpt2Button_, 3, 1);

        auto* callsGroup = new QGroupBox(Label(5), this);
        auto* callsGrid = new QGridLayout(callsGroup);
        // Pointers to the three member pointers let the loop fill ur_, rpt1Shown_ and rpt2Shown_
        // in turn.
        QLineEdit** displays[] = {&ur_, &rpt1Shown_, &rpt2Shown_};
        const char* names[] = {"urDisplay", "rpt1Display", "rpt2Display"};
        for (int i = 0; i < 3; ++i) {
            QLineEdit* d = edit(callsGroup, names[i]);
            // The displays get their own width of ten "W", replacing the width set by edit().
            d->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWW")));
            MakeDisplayEdit(d);
            *displays[i] = d;
            callsGrid->addWidget(new QLabel(Label(2 + i), callsGroup), 0, i);
            callsGrid->addWidget(d, 1, i);
        }

        // OK is the default button: Enter in the called edit closes the dialog,
        // as in the other D-STAR dialogs.
        auto* ok = new QPushButton(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Buttons", 0), this);
        ok->setObjectName("okButton");
        ok->setDefault(true);
        cancel_ = new QPushButton(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Buttons", 1), this);
        cancel_->setObjectName("cancelButton");
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(ok);
        buttons->addWidget(cancel_);

        auto* grid = new QGridLayout(this);
        grid->addWidget(accessGroup, 0, 0, Qt::AlignTop);
        grid->addWidget(callGroup, 0, 1);
        grid->addWidget(callsGroup, 1, 0, 1, 2);
        grid->addLayout(buttons, 2, 0, 1, 2);
        // The dialog takes its layout's size and cannot be resized.
        grid->setSizeConstraint(QLayout::SetFixedSize);

        connect(accessButton, &QPushButton::clicked, this, [this] { Pick(kDvModeAccess); });
        connect(calledButton, &QPushButton::clicked, this, [this] { Pick(kDvModeCalled); });
        connect(rpt2Button_, &QPushButton::clicked, this, [this] {
            // True only when a row was accepted, by which time ChooseRpt2 has already changed the
            // route, so Refresh just shows it.
            if (set_.ExecRptSelect(rpt2_))
                Refresh();
        });
        // Only the user's typing counts; the program's own changes do not.
        connect(called_, &QLineEdit::textEdited, this, [this](const QString& text) {
            // textEdited comes only from the user, so the setText calls in Refresh do not start
            // this again; Refresh(false) leaves the text and cursor of the edit being typed in
            // alone.
            route_.TypeCalled(DvBytes(text));
            Refresh(false);
        });
        // Finish writes the channel only when it gives true; false closes the dialog as rejected,
        // so ExecRptSetting answers 0.
        connect(ok, &QPushButton::clicked, this, [this] { done(route_.Finish(channel_) ? Accepted : Rejected); });
        connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
        // The first Refresh fills every control from the state Begin left.
        Refresh();
    }

    // The controls from the route; the called edit too unless the user is typing in it.
    void Refresh(bool calledToo = true)
    {
        access_->setText(DvText(route_.AccessText()));
        if (calledToo)
            called_->setText(DvText(route_.CalledText()));
        // The RPT2 edit and its button are enabled together, only when the route allows an RPT2
        // entry.
        rpt2_->setText(DvText(route_.Rpt2Shown()));
        rpt2_->setEnabled(route_.Rpt2Enabled());
        rpt2Button_->setEnabled(route_.Rpt2Enabled());
        ur_->setText(DvText(route_.UrText()));
        rpt1Shown_->setText(DvText(route_.Rpt1Text()));
        rpt2Shown_->setText(DvText(route_.Rpt2Text()));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Focus starts on Cancel rather than on the called edit.
        cancel_->setFocus();
    }

private:
    // Just below the edit whose value is picked.
    static QPoint Below(QWidget* edit) { return edit->mapToGlobal(QPoint(0, edit->height())); }

    // A picker below the edit whose value it picks: the access repeater
    // (mode 4) or the called station (mode 3).
    void Pick(int mode)
    {
        const bool access = mode == kDvModeAccess;
        // The search mode and route code are read before the picker opens because the access
        // picker may change the search mode, and TakeAccess or TakeCalled need the values from
        // before.
        const int searchMode = route_.SearchMode();
        const int routeCode = route_.RouteCode();
        DvName16 value = access ? route_.AccessName() : route_.Called();
        // entry and yourCall go into the picker as the current choice and come back as the picked
        // list entries.
        int entry = access ? route_.AccessEntry() : route_.CalledEntry();
        int yourCall = route_.CalledYourCall();
        const QPoint at = Below(access ? access_ : called_);
        // 0 means the picker was cancelled, and the route stays as it was; the your-call entry is
        // asked for only when picking the called station.
        if (set_.ExecCallSignSetting(nullptr, nullptr, mode, value, nullptr, at.x(), at.y(), &entry,
                                     access ? nullptr : &yourCall) == 0)
            return;
        if (access)
            route_.TakeAccess(value, searchMode, routeCode, entry);
        else
            route_.TakeCalled(value, searchMode, routeCode, entry, yourCall);
        Refresh();
    }

    indDvSet& set_;
    indDvRoute& route_;
    datCh& channel_;
    QLineEdit* access_;
    QLineEdit* called_;
    QLineEdit* rpt2_;
    QPushButton* rpt2Button_;
    QLineEdit* ur_;
    QLineEdit* rpt1Shown_;
    QLineEdit* rpt2Shown_;
    QPushButton* cancel_;
};

// The route made here reads the image bytes current at construction; ExecRptSetting replaces it on
// each opening.
indDvSet::indDvSet(QWidget* owner, bool check)
    : owner_(owner), check_(check), route_(std::make_unique<indDvRoute>(indMain::Instance().CurrentBytes(), check))
{
}

indDvSet::~indDvSet() = default;

int indDvSet::ExecRptSetting(const cmcCellCapsule* capsule, datCh& channel, int x, int y)
{
    (void)capsule;
    // A new route per opening, so nothing chosen in an earlier opening carries over.
    route_ = std::make_unique<indDvRoute>(indMain::Instance().CurrentBytes(), check_);
    route_->Begin(channel);
    cuiDvRouteForm form(owner_, *this, channel);
    PlaceDvDialog(&form, owner_, x, y);
    // routeForm_ points at the form only while it runs, so ExecRptSelect parents and places the
    // Repeater Select dialog on it and never on a destroyed form.
    routeForm_ = &form;
    const int answer = form.exec();
    routeForm_ = nullptr;
    return answer == QDialog::Accepted ? 1 : 0;
}

bool indDvSet::ExecRptSelect(QWidget* anchor)
{
    // Parent is the running Repeater Setting form when there is one, else the owner.
    QDialog form(routeForm_ ? routeForm_ : owner_);
    form.setObjectName("repeaterSelect");
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form.setWindowModality(Qt::WindowModal);
    form.setWindowTitle(DvCatalogLine("GI_AppInd_Call_Sign_DR_Caption", 3));
    ApplyDialogFont(&form);
    auto* list = new cuiDvList(&form);
    list->setObjectName("choiceList");
    // The list shows the route's RPT2 choices with the current choice selected.
    list->SetItems(route_->Rpt2Choices(), route_->ChosenRpt2());
    // At least as wide as the RPT2 edit, or the list's own column width when no anchor is given.
    list->setMinimumWidth(anchor ? anchor->width() : list->sizeHintForColumn(0));
    auto* ok = new QPushButton(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Buttons", 0), &form);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton(DvCatalogLine("GI_AppInd_Call_Sign_Setting_Buttons", 1), &form);
    cancel->setObjectName("cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(&form);
    column->addWidget(list);
    column->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &form, &QDialog::accept);
    list->setFocus();
    // Just below the anchor; with no anchor the same -1, -1 that ShowRepeaterSettingDialog passes.
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint(-1, -1);
    PlaceDvDialog(&form, routeForm_ ? routeForm_ : owner_, at.x(), at.y());
    // Cancel, or OK with no row selected, leaves the route unchanged.
    if (form.exec() != QDialog::Accepted || list->currentRow() < 0)
        return false;
    // The row number is the index into Rpt2Choices.
    route_->ChooseRpt2(list->currentRow());
    return true;
}

// ---- the hub's services -------------------------------------------------------------------

int ShowRepeaterSettingDialog(cmcCellCapsule& capsule, datCh& record)
{
    indDvSet set(OwnerOf(capsule));
    return set.ExecRptSetting(&capsule, record, -1, -1);
}

int ShowCallSignSettingDialog(cmcCellCapsule& capsule, datCh& record, int which)
{
    // kDvModeUr picks UR, kDvModeRpt1 picks RPT1, and any other value picks RPT2.
    char* field = which == kDvModeUr ? record.urCall : which == kDvModeRpt1 ? record.rpt1Call : record.rpt2Call;
    // The 8-byte record field is widened to a blank-padded 16-byte name for the picker.
    DvName16 value = ToDvField<16>(std::string_view(field, 8));
    DvCall8 rpt1;
    std::memcpy(rpt1.data(), record.rpt1Call, 8);
    indDvSet set(OwnerOf(capsule));
    // The RPT1 copy is passed only when RPT2 is edited.
    if (set.ExecCallSignSetting(&capsule, &record, which, value, which == kDvModeRpt2 ? &rpt1 : nullptr) == 0)
        return 0;
    // Only the first 8 bytes of the answer go back into the record's field.
    std::memcpy(field, value.data(), 8);
    return 1;
}
