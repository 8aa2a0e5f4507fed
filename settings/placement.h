#pragma once
// Placement of forms and dialogs within the work areas of the monitors
// (the part of each screen not covered by panels and task bars). Pure
// functions over rectangles; settings/gui/placement_qt.h applies them to widgets.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

// A rectangle by its edges; right and bottom lie just outside it.
struct stRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const stRect&) const = default;
};

// A 64-bit result limited to the int range.
inline int SaturatedInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// A form's bounds as Left, Top, Width and Height.
struct stFormBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // Edges beyond the int range (a stored position near its end) stop at it.
    stRect Rect() const
    {
        return {left, top, SaturatedInt(std::int64_t{left} + width), SaturatedInt(std::int64_t{top} + height)};
    }
    bool operator==(const stFormBounds&) const = default;
};

struct stMonitor {
    stRect screen;
    stRect work;
    bool primary = false;
};

using MonitorList = std::vector<stMonitor>;

// The monitors of the desktop. The GUI sets them from the screens at start
// and whenever they change; until then one 1024 x 768 monitor stands in.
const MonitorList& GetMonitors();
void SetMonitors(MonitorList monitors);

// Work areas: of the primary monitor, and of the monitor nearest a
// rectangle (the one it overlaps most, else the closest) or a point.
stRect GetPrimaryWorkArea(const MonitorList& monitors);
stRect GetPrimaryScreen(const MonitorList& monitors);
stRect GetWorkAreaOfRect(const MonitorList& monitors, const stRect& r);
stRect GetWorkAreaOfPoint(const MonitorList& monitors, int x, int y);

// Moves the form into `area`; its left and top edges win when it is larger.
void KeepFormInWorkArea(stFormBounds& form, const stRect& area);
// Centres the form over the owner, then keeps it in the work area of the
// monitor nearest its new position.
void CenterFormOver(stFormBounds& form, const stFormBounds& owner, const MonitorList& monitors);
// Reduces the form's width and height to those of `area` when larger.
void ShrinkFormToWorkArea(stFormBounds& form, const stRect& area);
// Moves the form so that each corner lies within the work area of the
// monitor nearest that corner; the top-left corner wins when it cannot fit.
void FitFormToMonitors(stFormBounds& form, const MonitorList& monitors);
