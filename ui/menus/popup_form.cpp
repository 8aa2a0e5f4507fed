/*
 * Provides a frameless pop-up form that reports losing activation and lets a callback preview key
 * presses, and a cell dialog built on it. The dialog copies the opening capsule, records its
 * owner's handle and creates the form, whose destruction deletes the dialog. Show places the form
 * at the cell and wires the callbacks. Deactivation, whether from focus loss, hiding or the
 * EndEditing event, commits unless cancelled. Commit executes a copy of the opening capsule with
 * the answer as typed text.
 */
#include "ui/menus/popup_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "ui/grid/grid.h"
#include "ui/menus/flector.h"
#include "ui/menus/menu_common.h"

cuiPopupForm::cuiPopupForm(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    // Closing does not delete the form; only Release or its parent does.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Filtering itself routes the form's own key presses through eventFilter.
    installEventFilter(this);
    setWindowTitle(ToDisplayText(PopupCaptionText()));
}

cuiPopupForm::~cuiPopupForm()
{
    // Set first so that hideEvent during destruction does not call OnDeactivate.
    released_ = true;
    if (OnDestroy) {
        // The closure is moved into a local, so it runs at most once.
        const std::function<void()> destroy = std::move(OnDestroy);
        destroy();
    }
}

void cuiPopupForm::PreviewKeysOf(QWidget* child)
{
    if (child)
        child->installEventFilter(this);
}

void cuiPopupForm::ShowWithFocus(QWidget* child)
{
    PreviewKeysOf(child);
    show();
    if (child && child->isEnabled())
        child->setFocus();
}

void cuiPopupForm::Release()
{
    if (released_)
        return;
    // Setting released_ before hide() means the resulting hideEvent does not call OnDeactivate. A
    // second Release does nothing.
    released_ = true;
    hide();
    QPointer<cuiPopupForm> guarded(this);
    cuiCommandScope::WhenIdle([guarded] {
        if (guarded)
            guarded->deleteLater();
    });
}

void cuiPopupForm::Deactivated()
{
    if (!released_ && OnDeactivate)
        OnDeactivate();
}

bool cuiPopupForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate)
        Deactivated();
    return QWidget::event(e);
}

void cuiPopupForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Every hide, including the one in Release, ends here; released_ decides whether OnDeactivate
    // runs.
    Deactivated();
}

bool cuiPopupForm::eventFilter(QObject* watched, QEvent* e)
{
    // A child's key that goes on up to the form was previewed at the child.
    const bool fromChild = watched == this && focusWidget() && focusWidget() != this;
    // Only key presses are previewed, never after release, and a true answer consumes the key.
    if (e->type() == QEvent::KeyPress && OnKeyPreview && !released_ && !fromChild)
        if (OnKeyPreview(static_cast<QKeyEvent*>(e)))
            return true;
    return QWidget::eventFilter(watched, e);
}

std::string PopupCaptionText()
{
    cmcGTex& catalog = cmcGTex::Instance();
    return catalog.HasKey("GI_Sys_AppTitle") ? catalog.GetText("GI_Sys_AppTitle") : std::string();
}

int PopupOwnerHandle(QObject* control)
{
    // Grids are named by their own Handle and other controls by ComponentHandle, matching the p2
    // of bus events.
    if (auto* grid = qobject_cast<cuiGrid*>(control))
        return grid->Handle();
    return ComponentHandle(control);
}

// ---- cuiCellDialog ------------------------------------------------------------------------

cuiCellDialog::cuiCellDialog(const cmcCellCapsule& capsule)
    : ownerHandle_(PopupOwnerHandle(capsule.ownerControl)), opener_(std::make_unique<cmcCellCapsule>(capsule))
{
    form_ = new cuiPopupForm(qobject_cast<QWidget*>(capsule.ownerControl));
    // The dialog lives exactly as long as its form.
    form_->OnDestroy = [this] { delete this; };
    ApplyDialogFont(form_);
    cmcEvMan::Instance().Listen<&cuiCellDialog::OnBusEvent>(this);
}

cuiCellDialog::~cuiCellDialog() { cmcEvMan::Instance().Unlisten<&cuiCellDialog::OnBusEvent>(this); }

void cuiCellDialog::MakeButtons(QWidget* parent)
{
    cmcGTex& main = cmcGTex::Instance();
    const bool hasTexts = main.HasKey("GI_AppInd_Button_OkCancel");
    ok_ = new QPushButton(hasTexts ? ToDisplayText(main.GetLine("GI_AppInd_Button_OkCancel", 0)) : "OK", parent);
    cancel_ = new QPushButton(hasTexts ? ToDisplayText(main.GetLine("GI_AppInd_Button_OkCancel", 1)) : "Cancel", parent);
    ok_->setDefault(true);
    // form_ is the connection's context, so the connection ends with the form.
    QObject::connect(cancel_, &QPushButton::clicked, form_, [this] { OnCancelClick(); });
}

void cuiCellDialog::Show(const cmcCellCapsule& capsule, QWidget* focus)
{
    PlaceFormAtCell(capsule, form_);
    form_->OnDeactivate = [this] { OnFormDeactivate(); };
    form_->OnKeyPreview = [this](QKeyEvent* event) { return OnKeyPreview(event); };
    form_->ShowWithFocus(focus);
}

void cuiCellDialog::Release()
{
    if (form_)
        form_->Release();
}

void cuiCellDialog::OnCancelClick()
{
    cancelled_ = true;
    Release();
}

void cuiCellDialog::OnFormDeactivate()
{
    if (!cancelled_)
        Commit();
    Release();
}

void cuiCellDialog::Commit()
{
    if (committed_ || cancelled_ || form_->IsReleased())
        return;
    // Set before the hand-over: a message box of the calling cell takes the
    // focus from the dialog, and that must not hand the answer over again.
    committed_ = true;
    // The scope makes Release only queue the deleteLater, so the form and this dialog stay alive
    // while Answer reads them and the cell runs.
    cuiCommandScope scope;
    Release();
    const std::optional<std::string> text = Answer();
    // An empty answer is handed over to nobody.
    if (!text)
        return;
    cmcCellObj replyCell;
    replyCell.cellId = cell::Flex0;
    cmcCellCapsule reply;
    reply.cell = &replyCell;
    // The copy carries the reply capsule, whose cell has id Flex0, as its caller. The reply and
    // its cell are locals that live only for the call.
    cmcCellCapsule answer(*opener_);
    answer.callerCapsule = &reply;
    answer.inputSource = 2;
    answer.keyCode = 0;
    answer.typedText = *text;
    ExecuteOnce(answer, 1);
}

bool cuiCellDialog::OnKeyPreview(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: OnCancelClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ok_ && ok_->isEnabled())
            ok_->click();
        // Enter is consumed even when OK is disabled.
        return true;
    default: return false;
    }
}

void cuiCellDialog::OnBusEvent(const stEvent& event)
{
    // Read once before the switch, because the cases call Release.
    const bool released = form_->IsReleased();
    switch (event.id) {
    case ev::ObjectDestroyed:
        if (event.p2 == ownerHandle_) {
            // The owner is gone, so the dialog closes without committing.
            cancelled_ = true;
            Release();
        }
        break;
    case ev::EndEditing:
        if (!released)
            OnFormDeactivate();
        break;
    case ev::AskPopupOwner:
        if (event.mode == stEvent::Asked && event.p2 == ownerHandle_ && !released)
            cmcEvMan::Instance().Answer(1);
        break;
    default: break;
    }
}
