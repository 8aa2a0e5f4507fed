#include "ui/popup_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

#include "catalog/gtex.h"
#include "ui/menu_common.h"

cuiPopupForm::cuiPopupForm(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    installEventFilter(this);
    setWindowTitle(ToDisplayText(PopupCaptionText()));
}

cuiPopupForm::~cuiPopupForm()
{
    released_ = true;
    if (OnDestroy) {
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
