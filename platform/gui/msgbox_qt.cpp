/*
 * Shows the program's message boxes with QMessageBox. Show picks an owner through BoxOwner and
 * builds the buttons from the request flags. It then runs the box modally and maps the clicked
 * button back to the program's answer code. A window marked as never-owner passes ownership on to
 * the dialog it follows, a visible fallback window, or the visible main window.
 * InstallQtMessageBoxService registers one static instance as the service.
 */
#include "platform/gui/msgbox_qt.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace platform {
namespace {

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & kMbIconMask) {
    case kMbIconStop: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconExclamation: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    // Icon bits outside the four known values give a box without an icon.
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton ButtonOf(int answer)
{
    switch (answer) {
    case kIdOk: return QMessageBox::Ok;
    case kIdYes: return QMessageBox::Yes;
    case kIdNo: return QMessageBox::No;
    default: return QMessageBox::Cancel;
    }
}

QPointer<QWidget>& Fallback()
{
    // QPointer becomes null when the window is destroyed, so a destroyed fallback reads as null
    // rather than as a stale pointer.
    static QPointer<QWidget> window;
    return window;
}

// The property that marks a window that never owns.
constexpr const char* kNeverOwner = "pgNeverOwner";

bool Showing(const QWidget* w) { return w && w->isVisible(); }

// The property is read from the top-level window, so marking a window also covers every widget
// inside it.
bool NeverOwns(const QWidget* w) { return w && w->window()->property(kNeverOwner).toBool(); }

// The program's main window: its visible top-level main window.
QWidget* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace

void SetFallbackBoxOwner(QWidget* window) { Fallback() = window; }

void SetNeverOwner(QWidget* window) { window->setProperty(kNeverOwner, true); }

QWidget* OwnerWindow(QWidget* window)
{
    if (!NeverOwns(window))
        return window;
    // The dialog it follows: the widget of its transient parent.
    const QWindow* handle = window->window()->windowHandle();
    if (const QWindow* followed = handle ? handle->transientParent() : nullptr)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == followed && Showing(w) && !NeverOwns(w))
                return w;
    if (Showing(Fallback()))
        return Fallback();
    return MainWindow();
}

QWidget* FallbackBoxOwner() { return Fallback(); }

QWidget* BoxOwner(const MessageBoxRequest& request)
{
    // Owners are tried in this order: the explicit owner, the active modal widget as it is, the
    // active window, a visible fallback, the request window's visible top level, and finally the
    // main window, which may be null.
    if (request.owner)
        return OwnerWindow(request.owner);
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return OwnerWindow(active);
    if (Showing(Fallback()))
        return Fallback();
    if (request.window && Showing(request.window->window()))
        return OwnerWindow(request.window->window());
    return MainWindow();
}

int QtMessageBoxService::Show(const MessageBoxRequest& request)
{
    QWidget* parent = BoxOwner(request);
    QMessageBox box(IconOf(request.flags), request.caption, request.text, QMessageBox::NoButton, parent);
    // Not a primary window: closing it never ends the program.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    const int count = ButtonCount(request.flags);
    const int defaultAnswer = DefaultAnswer(request.flags);
    for (int i = 0; i < count; ++i) {
        const int answer = ButtonAnswer(request.flags, i);
        QPushButton* b = box.addButton(ButtonOf(answer));
        buttons.emplace_back(b, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(b);
    }
    // Escape answers Cancel when the box has one, OK on a box with OK only;
    // a Yes/No box has no way out but its buttons.
    for (const auto& [b, answer] : buttons)
        if (answer == kIdCancel || count == 1)
            box.setEscapeButton(b);
    // A box without a parent is centred on the primary screen's available area.
    if (!parent) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    box.exec();
    for (const auto& [b, answer] : buttons)
        if (box.clickedButton() == b)
            return answer;
    // When no button was clicked, a box with one button answers OK and any other box answers
    // Cancel.
    return count == 1 ? kIdOk : kIdCancel;
}

void InstallQtMessageBoxService()
{
    // The service is static, so the pointer passed to SetMessageBoxService stays valid for the
    // rest of the program.
    static QtMessageBoxService service;
    SetMessageBoxService(&service);
}

}  // namespace platform
