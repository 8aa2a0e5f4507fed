/*
 * Checks the Qt adapters that fill the monitor list from the application's screens and apply the
 * placement rules to QWidget geometry. Expected bounds are computed from the primary screen's
 * available geometry, so the checks follow whatever screen the test runs on.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/gui/placement_qt.h"
#include "support/gui/qapp.h"

namespace {

TEST(PlacementQt, AdaptersMoveWidgetsWithinTheScreen)
{
    testsupport::EnsureQApp();
    // The monitor list must be filled from the current screens before GetMonitors or any of the
    // fitting calls are used.
    SyncMonitorsWithScreens();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(GetMonitors().size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
    EXPECT_EQ(GetPrimaryWorkArea(GetMonitors()).Width(), avail.width());
    // With no window given, the work area is the primary one.
    EXPECT_EQ(GetWorkAreaOfWindow(nullptr).Height(), avail.height());

    QWidget form;
    SetFormBounds(&form, {avail.left() - 50, avail.top() + 10, 300, 200});
    // A form hanging 50 pixels off the left edge is moved right to the work area's left edge; its
    // top stays where it was.
    FitFormToMonitors(&form);
    EXPECT_EQ(GetFormBounds(&form), (stFormBounds{avail.left(), avail.top() + 10, 300, 200}));

    SetFormBounds(&form, {avail.right() - 100, avail.top(), avail.width() + 500, 200});
    ShrinkFormToWorkArea(&form, nullptr);
    // The form is first cut to the work area's width, then moved so its left edge sits on the work
    // area's left edge.
    KeepFormInWorkArea(&form, nullptr);
    EXPECT_EQ(GetFormBounds(&form), (stFormBounds{avail.left(), avail.top(), avail.width(), 200}));

    QWidget owner;
    SetFormBounds(&owner, {avail.left() + 100, avail.top() + 100, 400, 300});
    SetFormBounds(&form, {0, 0, 200, 100});
    // Owner at +100 with size 400×300, form 200×100: left is 100 + (400 − 200) / 2 = 200 and top
    // is 100 + (300 − 100) / 2 = 200, both relative to the work area.
    CenterFormOver(&form, &owner);
    EXPECT_EQ(GetFormBounds(&form), (stFormBounds{avail.left() + 200, avail.top() + 200, 200, 100}));
}

}  // namespace
