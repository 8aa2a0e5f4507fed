/*
 * Connects the plain placement routines to Qt. Screens become a monitor list and a widget's frame
 * becomes form bounds. Each form helper reads the bounds, lets the plain routine adjust them, then
 * writes them back. SyncMonitorsWithScreens stores the monitor list and keeps it current as
 * screens come and go.
 */
#include "settings/gui/placement_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Right and bottom are left + width and top + height, one past QRect's own right() and bottom().
stRect ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

stRect GetWorkAreaOfWindow(const QWidget* window)
{
    const MonitorList monitors = ScreensAsMonitors();
    // A null window gets the primary work area.
    return window ? GetWorkAreaOfRect(monitors, GetFormBounds(window).Rect()) : GetPrimaryWorkArea(monitors);
}

MonitorList ScreensAsMonitors()
{
    MonitorList monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens())
        monitors.push_back({ToRect(s->geometry()), ToRect(s->availableGeometry()), s == primary});
    return monitors;
}

void SyncMonitorsWithScreens()
{
    SetMonitors(ScreensAsMonitors());
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a GUI application there are no screen signals to follow.
    if (!app)
        return;
    // The signals are connected only once, however often this is called; each call still refreshes
    // the list.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    const auto update = [] { SetMonitors(ScreensAsMonitors()); };
    QObject::connect(app, &QGuiApplication::screenAdded, app, update);
    QObject::connect(app, &QGuiApplication::screenRemoved, app, update);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, update);
}

stFormBounds GetFormBounds(const QWidget* form)
{
    const QRect frame = form->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void SetFormBounds(QWidget* form, const stFormBounds& bounds)
{
    // The frame adds to the client size; before the form is shown there is none.
    const QRect frame = form->frameGeometry();
    // Example: a frame of 820x640 around an 800x600 client gives 20 and 40, so bounds of 1000x700
    // resize the client to 980x660.
    const int extraW = frame.width() - form->width();
    const int extraH = frame.height() - form->height();
    form->move(bounds.left, bounds.top);
    form->resize(bounds.width - extraW, bounds.height - extraH);
}

void CenterFormOver(QWidget* form, const QWidget* owner)
{
    stFormBounds b = GetFormBounds(form);
    CenterFormOver(b, GetFormBounds(owner), ScreensAsMonitors());
    SetFormBounds(form, b);
}

void KeepFormInWorkArea(QWidget* form, const QWidget* ref)
{
    stFormBounds b = GetFormBounds(form);
    KeepFormInWorkArea(b, GetWorkAreaOfWindow(ref ? ref : form));
    SetFormBounds(form, b);
}

void ShrinkFormToWorkArea(QWidget* form, const QWidget* ref)
{
    stFormBounds b = GetFormBounds(form);
    ShrinkFormToWorkArea(b, GetWorkAreaOfWindow(ref ? ref : form));
    SetFormBounds(form, b);
}

void FitFormToMonitors(QWidget* form)
{
    stFormBounds b = GetFormBounds(form);
    FitFormToMonitors(b, ScreensAsMonitors());
    SetFormBounds(form, b);
}
