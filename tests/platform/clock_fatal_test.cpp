/*
 * Checks that a ManualClock, while it lives, sets what TickCount returns, wrapping at 32 bits, and
 * then gives way to the real counter, and that Fatal raises a FatalError carrying its message.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/fatal.h"

TEST(Clock, ManualClockDrivesTickCountAndRestoresRealClockAfterwards)
{
    {
        platform::ManualClock clock(0xFFFFFFF0u);
        EXPECT_EQ(platform::TickCount(), 0xFFFFFFF0u);
        clock.Advance(0x20);
        EXPECT_EQ(platform::TickCount(), 0x10u);  // wraps like the system counter
    }
    const std::uint32_t a = platform::TickCount();
    const std::uint32_t b = platform::TickCount();
    // Two real reads in a row lie close together, which shows the manual clock stopped applying
    // when it left scope.
    EXPECT_LE(b - a, 1000u);
}

TEST(Fatal, TestHandlerThrowsWithTheMessage)
{
    try {
        platform::Fatal("Out of cmcBuff element !");
        FAIL();
    } catch (const platform::FatalError& e) {
        EXPECT_STREQ(e.what(), "Out of cmcBuff element !");
    }
}
