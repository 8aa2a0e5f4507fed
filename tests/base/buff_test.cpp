/*
 * Exercises cmcBuff, a growable byte buffer, through count and capacity changes, consuming from
 * the front, copying and bounds checks. Each test starts from a fresh buffer with count 0 and
 * capacity 1, and reads results only through GetCount, GetCapacity, GetData and At.
 */
#include <gtest/gtest.h>

#include "base/buff.h"
#include "platform/fatal.h"

TEST(Buff, GrowthZeroFillsAndShrinkKeepsCapacity)
{
    cmcBuff b;
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(b.GetCapacity(), 1);
    b.SetCount(100);
    for (int i = 0; i < 100; ++i)
        *b.At(i) = 0xAA;
    // Shrinking to zero keeps the storage, so the next AddByte writes into the same block and
    // GetData stays the same.
    b.SetCount(0);
    const std::uint8_t* data = b.GetData();
    b.AddByte(7);
    EXPECT_EQ(b.GetData(), data);  // no reallocation
    b.SetCount(50);
    EXPECT_EQ(*b.At(0), 7);
    for (int i = 1; i < 50; ++i)
        ASSERT_EQ(*b.At(i), 0) << i;  // bytes added again read as zero
    b.SetCount(200);
    // Growing from count 50 is expected to reserve the new count plus a quarter of the old one:
    // 200 + 12 = 212.
    EXPECT_EQ(b.GetCapacity(), 200 + 50 / 4);
}

TEST(Buff, ConsumeFromTheFrontAndCompact)
{
    cmcBuff b;
    EXPECT_EQ(b.PopFront(), -1);
    for (int i = 0; i < 5000; ++i)
        b.AddByte(static_cast<std::uint8_t>(i));
    for (int i = 0; i < 4100; ++i)
        ASSERT_EQ(b.PopFront(), i & 0xFF);
    EXPECT_EQ(b.GetCount(), 900);
    EXPECT_LE(b.GetCapacity(), 900 + 5000 / 4);  // compacted after 4097 consumed
    EXPECT_EQ(*b.At(0), 4100 & 0xFF);
    b.DropFront(899);
    // After 4100 pops and 899 drops one byte is left, the last one added: 4999 & 0xFF = 135.
    EXPECT_EQ(b.PopFront(), 4999 & 0xFF);
    b.Compact();
    EXPECT_EQ(b.GetCapacity(), 1);
}

TEST(Buff, CopiesAppendsAndFills)
{
    cmcBuff a;
    const std::uint8_t bytes[] = {1, 2, 3};
    a.Assign(bytes, 3);
    a.AppendFill(0xFE, 2);
    // Appending the buffer to itself doubles its five bytes to ten.
    a.AppendBuff(a);
    cmcBuff c(a);
    *a.At(0) = 9;
    ASSERT_EQ(c.GetCount(), 10);
    const std::uint8_t want[] = {1, 2, 3, 0xFE, 0xFE, 1, 2, 3, 0xFE, 0xFE};
    EXPECT_TRUE(std::equal(want, want + 10, c.GetData()));
}

TEST(Buff, IndexOutsideIsAnInternalError)
{
    cmcBuff b;
    b.SetCount(3);
    for (int i : {-1, 3}) {
        try {
            b.At(i);
            FAIL() << i;
        } catch (const platform::FatalError& e) {
            EXPECT_STREQ(e.what(), "Out of cmcBuff element !");
        }
    }
}
