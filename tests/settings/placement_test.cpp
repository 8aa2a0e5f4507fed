#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "settings/placement.h"

void PrintTo(const stFormBounds& f, std::ostream* os)
{
    *os << "{" << f.left << ", " << f.top << ", " << f.width << ", " << f.height << "}";
}
void PrintTo(const stRect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

const MonitorList kSingle{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
// Primary on the left; a second monitor on the right, lower, with a panel on its left.
const MonitorList kDual{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                        {{1920, 200, 3200, 1224}, {1980, 200, 3200, 1224}, false}};

TEST(Placement, KeepInWorkArea)
{
    struct Case {
        stFormBounds in, out;
    };
    const stRect area{0, 0, 1920, 1040};
    const Case cases[] = {
        {{-50, 100, 300, 200}, {0, 100, 300, 200}},          // moved right by 50
        {{1800, 950, 300, 200}, {1620, 840, 300, 200}},      // pulled back from the right and bottom
        {{100, 100, 300, 200}, {100, 100, 300, 200}},        // inside: unchanged
        {{500, -10, 2500, 1500}, {0, 0, 2500, 1500}},        // larger: top-left corner wins
        {{INT_MAX - 10, INT_MAX - 10, 800, 600}, {1120, 440, 800, 600}},  // stored far out: edges do not wrap
    };
    for (const Case& c : cases) {
        stFormBounds f = c.in;
        KeepFormInWorkArea(f, area);
        EXPECT_EQ(f, c.out) << c.in.left << "," << c.in.top;
    }
}

TEST(Placement, FitToMonitorsSingle)
{
    struct Case {
        stFormBounds in, out;
    };
    const Case cases[] = {
        {{-50, 100, 300, 200}, {0, 100, 300, 200}},
        {{1800, 950, 300, 200}, {1620, 840, 300, 200}},
        {{300, 200, 400, 300}, {300, 200, 400, 300}},
        {{500, -10, 2500, 1500}, {0, 0, 2500, 1500}},
        {{INT_MAX - 10, INT_MAX - 10, 800, 600}, {1120, 440, 800, 600}},
        {{INT_MIN, INT_MIN, 800, 600}, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        stFormBounds f = c.in;
        FitFormToMonitors(f, kSingle);
        EXPECT_EQ(f, c.out) << c.in.left << "," << c.in.top;
    }
}

TEST(Placement, WindowOnAMonitorThatIsGoneComesBack)
{
    // Stored while a monitor stood right of the primary one.
    stFormBounds f{2400, 300, 800, 600};
    FitFormToMonitors(f, kSingle);
    EXPECT_EQ(f, (stFormBounds{1120, 300, 800, 600}));
    // ... or far away on a monitor to the upper left.
    f = {-3000, -2000, 800, 600};
    FitFormToMonitors(f, kSingle);
    EXPECT_EQ(f, (stFormBounds{0, 0, 800, 600}));
    ShrinkFormToWorkArea(f, GetWorkAreaOfRect(kSingle, f.Rect()));
    EXPECT_EQ(f, (stFormBounds{0, 0, 800, 600}));
}

TEST(Placement, FitAcrossTwoMonitors)
{
    // Fully on the second monitor but under its side panel: moved right.
    stFormBounds f{1930, 400, 400, 300};
    FitFormToMonitors(f, kDual);
    EXPECT_EQ(f, (stFormBounds{1980, 400, 400, 300}));
    // Spanning both monitors, inside both work areas: stays.
    f = {1700, 300, 400, 300};
    FitFormToMonitors(f, kDual);
    EXPECT_EQ(f.top, 300);
    // Top edge above the second monitor's screen: brought down to it.
    f = {2200, 50, 400, 300};
    FitFormToMonitors(f, kDual);
    EXPECT_EQ(f, (stFormBounds{2200, 200, 400, 300}));
}

TEST(Placement, ShrinkAndCenter)
{
    stFormBounds f{0, 0, 2500, 600};
    ShrinkFormToWorkArea(f, stRect{0, 0, 1920, 1040});
    EXPECT_EQ(f, (stFormBounds{0, 0, 1920, 600}));

    stFormBounds dialog{0, 0, 301, 201};
    CenterFormOver(dialog, stFormBounds{100, 100, 800, 600}, kSingle);
    EXPECT_EQ(dialog, (stFormBounds{349, 299, 301, 201}));
    // Over an owner at the screen's corner: kept in the work area.
    CenterFormOver(dialog, stFormBounds{-100, 950, 200, 100}, kSingle);
    EXPECT_EQ(dialog, (stFormBounds{0, 839, 301, 201}));
    // Truncation toward zero with a larger form than the owner.
    dialog = {0, 0, 303, 203};
    CenterFormOver(dialog, stFormBounds{500, 500, 200, 100}, kSingle);
    EXPECT_EQ(dialog, (stFormBounds{449, 449, 303, 203}));  // -103 / 2 = -51
}

TEST(Placement, WorkAreaLookUps)
{
    EXPECT_EQ(GetWorkAreaOfPoint(kDual, 2500, 500), kDual[1].work);
    EXPECT_EQ(GetWorkAreaOfPoint(kDual, 2500, 100), kDual[1].work);  // nearest: just above the second
    EXPECT_EQ(GetWorkAreaOfPoint(kDual, -10, -10), kDual[0].work);
    EXPECT_EQ(GetWorkAreaOfRect(kDual, {1800, 300, 2400, 500}), kDual[1].work);  // overlaps it most
    EXPECT_EQ(GetPrimaryWorkArea(kDual), kDual[0].work);
    // Far out, as bounds read from the settings may be: still the nearest.
    EXPECT_EQ(GetWorkAreaOfPoint(kDual, INT_MAX, INT_MAX), kDual[1].work);
    EXPECT_EQ(GetWorkAreaOfPoint(kDual, INT_MIN, INT_MIN), kDual[0].work);
    EXPECT_EQ(GetWorkAreaOfRect(kDual, {INT_MAX - 10, 700, INT_MAX, 800}), kDual[1].work);
}

}  // namespace
