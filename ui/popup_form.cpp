/*
 * Implements the pop-up window declared in the header and its bus helpers. Release sets released_
 * before hiding, so the hide that follows does not report a deactivation, and it defers
 * deleteLater through cuiCommandScope::WhenIdle. Keys are previewed by the form's own event
 * filter, which is installed on the form and on each child passed to PreviewKeysOf.
 * ReadPopupBusEvent and AnswerOpeningCell are free helpers for a dialog opened at a cell.
 */
#include "ui/popup_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "ui/grid.h"
#include "ui/menu_common.h"

// Parenting to the owner's top-level window ties the Qt::Popup to that window; with a null owner
// the pop-up has no parent.
cuiPopupForm::cuiPopupForm(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    // Closing only hides the form; its deletion is left to Release or to the owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    installEventFilter(this);
    setWindowTitle(ToDisplayText(PopupCaptionText()));
}

cuiPopupForm::~cuiPopupForm()
{
    released_ = true;
    if (OnDestroy) {
        // Moving the callback out first means it runs at most once, and OnDestroy is already empty
        // while it runs.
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
    // The flag is set before hide() so that hideEvent's call to Deactivated finds the form
    // released and does not run OnDeactivate.
    released_ = true;
    hide();
    // The guard turns null if the form is deleted before the idle callback runs, so deleteLater is
    // never called on a deleted form.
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
    // Both a window deactivation and a hide lead here, so one close can call OnDeactivate more
    // than once.
    Deactivated();
}

bool cuiPopupForm::eventFilter(QObject* watched, QEvent* e)
{
    // A child's key that goes on up to the form was previewed at the child.
    const bool fromChild = watched == this && focusWidget() && focusWidget() != this;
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
    if (auto* grid = qobject_cast<cuiGrid*>(control))
        return grid->Handle();
    return ComponentHandle(control);
}

PopupBusEvent ReadPopupBusEvent(const stEvent& event, int ownerHandle, bool released)
{
    switch (event.id) {
    // ObjectDestroyed matters only when p2 names this pop-up's owner.
    case ev::ObjectDestroyed: return event.p2 == ownerHandle ? PopupBusEvent::OwnerGone : PopupBusEvent::None;
    case ev::EndEditing: return released ? PopupBusEvent::None : PopupBusEvent::EndEditing;
    case ev::AskPopupOwner:
        // Only an asked event about this owner gets an answer, and only while the pop-up is not
        // released; the caller still gets None.
        if (event.mode == stEvent::Asked && event.p2 == ownerHandle && !released)
            cmcEvMan::Instance().Answer(1);
        return PopupBusEvent::None;
    default: return PopupBusEvent::None;
    }
}

void AnswerOpeningCell(const cmcCellCapsule& opener, const std::string& text)
{
    cmcCellObj replyCell;
    replyCell.cellId = cell::Flex0;
    cmcCellCapsule reply;
    reply.cell = &replyCell;
    // The opener is copied, so the caller's capsule is left unchanged; replyCell and reply live
    // only until ExecuteOnce returns.
    cmcCellCapsule answer(opener);
    answer.callerCapsule = &reply;
    answer.inputSource = 2;
    answer.keyCode = 0;
    answer.typedText = text;
    ExecuteOnce(answer, 1);
}
