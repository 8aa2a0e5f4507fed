/*
 * Keeps one process-wide monitor list and answers placement questions against it. These are which
 * monitor's work area belongs to a rectangle or a point, and how to move or shrink form bounds
 * into it. A rectangle's monitor is chosen by largest overlap, then by smallest squared distance,
 * with the primary monitor's work area (or the first monitor's) as a last resort. Edge sums are
 * done in 64 bits and clamped back with SaturatedInt, so bounds near the int limits do not wrap.
 * The list is never empty: both the initial value and SetMonitors use a single 1024 x 768 primary
 * monitor when none is given.
 */
#include "settings/placement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A function-local static, so the list exists before any caller first uses it. It starts as the
// same single 1024 x 768 primary monitor that SetMonitors substitutes for an empty list.
MonitorList& Current()
{
    static MonitorList monitors{stMonitor{{0, 0, 1024, 768}, {0, 0, 1024, 768}, true}};
    return monitors;
}

const stMonitor* Primary(const MonitorList& monitors)
{
    for (const stMonitor& m : monitors)
        if (m.primary)
            return &m;
    // With no monitor flagged primary, the first one stands in. The result is null only for an
    // empty list, which the callers turn into the 1024 x 768 default.
    return monitors.empty() ? nullptr : &monitors.front();
}

// dx * dx + dy * dy in floating point: distances from bounds near the end of
// the int range square beyond 64 bits, and only their order matters.
double SumOfSquares(std::int64_t dx, std::int64_t dy)
{
    return static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy);
}

// Squared distance from a point to a rectangle (0 inside).
double DistanceSq(const stRect& r, std::int64_t x, std::int64_t y)
{
    // Right and bottom lie outside the rectangle, so the last pixel inside is right - 1. For
    // example, a rectangle 0..1024 and x = 1030 give dx = 1030 - 1023 = 7.
    const std::int64_t dx = x < r.left ? r.left - x : (x >= r.right ? x - (r.right - 1) : 0);
    const std::int64_t dy = y < r.top ? r.top - y : (y >= r.bottom ? y - (r.bottom - 1) : 0);
    return SumOfSquares(dx, dy);
}

double DistanceSq(const stRect& a, const stRect& b)
{
    // This is the gap along x, and it is 0 when the spans overlap. For example, a = [0,100) and b
    // = [150,200) give b.left - a.right + 1 = 51, the distance from pixel 99 to pixel 150.
    const std::int64_t dx = std::max<std::int64_t>({0, static_cast<std::int64_t>(a.left) - b.right + 1,
                                                    static_cast<std::int64_t>(b.left) - a.right + 1});
    const std::int64_t dy = std::max<std::int64_t>({0, static_cast<std::int64_t>(a.top) - b.bottom + 1,
                                                    static_cast<std::int64_t>(b.top) - a.bottom + 1});
    return SumOfSquares(dx, dy);
}

std::int64_t OverlapArea(const stRect& a, const stRect& b)
{
    const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    // Disjoint or merely touching rectangles give w or h <= 0 and so count as no overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

const MonitorList& GetMonitors() { return Current(); }

void SetMonitors(MonitorList monitors)
{
    if (monitors.empty())
        monitors.push_back(stMonitor{{0, 0, 1024, 768}, {0, 0, 1024, 768}, true});
    Current() = std::move(monitors);
}

stRect GetPrimaryWorkArea(const MonitorList& monitors)
{
    const stMonitor* m = Primary(monitors);
    return m ? m->work : stRect{0, 0, 1024, 768};
}

stRect GetPrimaryScreen(const MonitorList& monitors)
{
    const stMonitor* m = Primary(monitors);
    return m ? m->screen : stRect{0, 0, 1024, 768};
}

stRect GetWorkAreaOfRect(const MonitorList& monitors, const stRect& r)
{
    const stMonitor* best = nullptr;
    std::int64_t bestOverlap = 0;
    for (const stMonitor& m : monitors) {
        const std::int64_t a = OverlapArea(m.screen, r);
        // The comparison is strictly greater, so on a tie the earlier monitor wins. A zero overlap
        // never selects a monitor, so a rectangle off every screen falls through to the distance
        // pass.
        if (a > bestOverlap) {
            bestOverlap = a;
            best = &m;
        }
    }
    if (!best) {
        double bestDist = HUGE_VAL;
        for (const stMonitor& m : monitors) {
            const double d = DistanceSq(m.screen, r);
            if (d < bestDist) {
                bestDist = d;
                best = &m;
            }
        }
    }
    // best is null only for an empty list, and GetPrimaryWorkArea then yields the 1024 x 768
    // default.
    return best ? best->work : GetPrimaryWorkArea(monitors);
}

stRect GetWorkAreaOfPoint(const MonitorList& monitors, int x, int y)
{
    const stMonitor* best = nullptr;
    double bestDist = HUGE_VAL;
    for (const stMonitor& m : monitors) {
        const double d = DistanceSq(m.screen, x, y);
        // The point is inside a screen when d is 0. Otherwise the nearest screen wins, and the
        // earlier one wins on equal distances.
        if (d < bestDist) {
            bestDist = d;
            best = &m;
        }
    }
    return best ? best->work : GetPrimaryWorkArea(monitors);
}

// Edges are summed in 64 bits: bounds read from the settings may lie near
// the end of the int range.
void KeepFormInWorkArea(stFormBounds& form, const stRect& area)
{
    // The right edge is checked before the left, so when the form is wider than the area both
    // checks fire and the left edge wins. For example, area 0..800 with a form at left 100 and
    // width 1000 gives left -200 and then 0.
    if (std::int64_t{form.left} + form.width > area.right)
        form.left = SaturatedInt(std::int64_t{area.right} - form.width);
    if (form.left < area.left)
        form.left = area.left;
    if (std::int64_t{form.top} + form.height > area.bottom)
        form.top = SaturatedInt(std::int64_t{area.bottom} - form.height);
    if (form.top < area.top)
        form.top = area.top;
}

void CenterFormOver(stFormBounds& form, const stFormBounds& owner, const MonitorList& monitors)
{
    // The owner's position is offset by half the size difference, which is negative for a form
    // larger than its owner. For example, owner left 100 and width 400 with a form width of 600
    // give left 100 - 100 = 0.
    form.left = SaturatedInt(owner.left + (std::int64_t{owner.width} - form.width) / 2);
    form.top = SaturatedInt(owner.top + (std::int64_t{owner.height} - form.height) / 2);
    // The monitor is looked up from the centred rectangle, not the owner's, so a form that lands
    // across monitors goes to the one it overlaps most.
    KeepFormInWorkArea(form, GetWorkAreaOfRect(monitors, form.Rect()));
}

void ShrinkFormToWorkArea(stFormBounds& form, const stRect& area)
{
    // The position is left unchanged, so the shrunk form may still stick out of the area until it
    // is moved.
    form.width = std::min(form.width, area.Width());
    form.height = std::min(form.height, area.Height());
}

void FitFormToMonitors(stFormBounds& form, const MonitorList& monitors)
{
    struct Corner {
        std::int64_t x, y;
        bool right, bottom;
    };
    const std::int64_t r = std::int64_t{form.left} + form.width;
    const std::int64_t b = std::int64_t{form.top} + form.height;
    // The top-left corner comes last, so its left and top checks can overwrite the shifts found
    // for the other corners.
    const Corner corners[4] = {
        {r, b, true, true}, {form.left, b, false, true}, {r, form.top, true, false}, {form.left, form.top, false, false}};
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    for (const Corner& c : corners) {
        // Each corner queries its own monitor. The checks test the corner as already shifted by dx
        // and dy, so a shift found for one corner is not applied again for another.
        const stRect area = GetWorkAreaOfPoint(monitors, SaturatedInt(c.x), SaturatedInt(c.y));
        // Right and bottom edges are exclusive, and the shift puts the corner exactly on the
        // area's edge. For example, area 0..800 with left 700 and width 200 gives r = 900, dx =
        // 100 and a new left of 600.
        if (c.right && c.x - dx >= area.right)
            dx = c.x - area.right;
        if (c.bottom && c.y - dy >= area.bottom)
            dy = c.y - area.bottom;
        // For a form wider than its area, e.g. left 0 and width 1000 on 0..800, the right corner
        // sets dx = 200. Then 0 - 200 <= 0 resets dx to 0, so the left edge stays in view.
        if (!c.right && c.x - dx <= area.left)
            dx = c.x - area.left;
        if (!c.bottom && c.y - dy <= area.top)
            dy = c.y - area.top;
    }
    // The accumulated shifts are applied once, clamped to the int range.
    form.left = SaturatedInt(form.left - dx);
    form.top = SaturatedInt(form.top - dy);
}
