#pragma once
// Window placement applied to widgets: the monitors come from the screens,
// a form's bounds are its frame (Left, Top, Width, Height).
#include "settings/placement.h"

class QWidget;

// The screens as monitors (geometry and available geometry).
MonitorList ScreensAsMonitors();
// Makes GetMonitors() follow the screens now and whenever they change.
// Called once at start-up, before the settings object computes its defaults.
void SyncMonitorsWithScreens();

// The work area of the monitor nearest the window; the primary one for null.
stRect GetWorkAreaOfWindow(const QWidget* window);

stFormBounds GetFormBounds(const QWidget* form);
void SetFormBounds(QWidget* form, const stFormBounds& bounds);

void CenterFormOver(QWidget* form, const QWidget* owner);
// `ref` null: the monitor of the form itself.
void KeepFormInWorkArea(QWidget* form, const QWidget* ref);
void ShrinkFormToWorkArea(QWidget* form, const QWidget* ref);
void FitFormToMonitors(QWidget* form);
