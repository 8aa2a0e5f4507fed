/*
 * Tests cmcEeprom, a sized byte buffer. SetSize allocates and zeroes the bytes, and single-byte
 * access throws platform::FatalError outside [0, size). Block copies that would not fit wholly
 * inside the buffer do nothing. Assign copies size and content, and IsEqual and IsDifferent
 * compare both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "image/eeprom.h"
#include "platform/fatal.h"

namespace {

TEST(Eeprom, SetSizeAlwaysClears)
{
    cmcEeprom e;
    // A new object has size 0 and no buffer.
    EXPECT_EQ(e.GetSize(), 0);
    EXPECT_EQ(e.Bytes(), nullptr);
    e.SetSize(16);
    e.Fill(0xAB);
    e.SetSize(16);  // same size still clears
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(e.GetByte(i), 0) << i;
    e.SetSize(0);
    EXPECT_EQ(e.GetSize(), 0);
    // A negative size is treated as 0.
    e.SetSize(-5);
    EXPECT_EQ(e.GetSize(), 0);
    e.Fill(1);  // no buffer: nothing happens
}

TEST(Eeprom, CheckedByteAccessIsFatalOutside)
{
    cmcEeprom e;
    e.SetSize(10);
    struct Case { int addr; bool ok; };
    // Valid addresses are 0 to 9. The cases cover one below, both ends, one past, and the most
    // negative int.
    for (Case c : {Case{-1, false}, Case{0, true}, Case{9, true}, Case{10, false}, Case{INT32_MIN, false}}) {
        if (c.ok) {
            e.SetByte(c.addr, 0x5A);
            EXPECT_EQ(e.GetByte(c.addr), 0x5A);
            continue;
        }
        try {
            e.SetByte(c.addr, 1);
            ADD_FAILURE() << "SetByte " << c.addr;
        } catch (const platform::FatalError& err) {
            // The message names the method that was given the bad address.
            EXPECT_EQ(std::string(err.what()), "Out of EEPROM image address (SetByte).");
        }
        try {
            (void)e.GetByte(c.addr);
            ADD_FAILURE() << "GetByte " << c.addr;
        } catch (const platform::FatalError& err) {
            EXPECT_EQ(std::string(err.what()), "Out of EEPROM image address (GetByte).");
        }
    }
}

TEST(Eeprom, BlockCopiesOutsideAreSilent)
{
    cmcEeprom e;
    e.SetSize(10);
    for (int i = 0; i < 10; ++i)
        e.SetByte(i, static_cast<std::uint8_t>(i + 1));
    struct Case { int addr; int n; bool copies; };
    // A copy happens only when addr is at least 0, n is at least 1 and addr + n is at most 10. For
    // example, (9, 1) fits but (9, 2) runs one byte past the end. The INT32_MAX cases, whose sum
    // does not fit in an int, must also copy nothing.
    const Case cases[] = {
        {9, 1, true}, {9, 2, false}, {0, 10, true}, {0, 11, false}, {-1, 2, false},
        {10, 1, false}, {3, 0, false}, {3, -1, false}, {INT32_MAX, 1, false}, {5, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 16> dst;
        dst.fill(0xEE);
        e.GetBytes(c.addr, dst.data(), c.n);
        if (c.copies) {
            for (int i = 0; i < c.n; ++i)
                EXPECT_EQ(dst[i], c.addr + i + 1) << c.addr << "," << c.n;
        } else {
            EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](auto b) { return b == 0xEE; }))
                << c.addr << "," << c.n;
        }

        // A snapshot is taken before SetBytes so that a refused write can be shown to change
        // nothing. It is restored afterwards so that each case starts from the same bytes.
        cmcEeprom before;
        before.Assign(e);
        std::array<std::uint8_t, 16> src;
        src.fill(0x77);
        e.SetBytes(c.addr, src.data(), c.n);
        if (c.copies)
            EXPECT_EQ(e.GetByte(c.addr), 0x77);
        else
            EXPECT_TRUE(e.IsEqual(before)) << c.addr << "," << c.n;
        e.Assign(before);
    }
}

TEST(Eeprom, AssignAndEquality)
{
    cmcEeprom a, b;
    a.SetSize(8);
    a.Fill(3);
    b.Assign(a);
    EXPECT_TRUE(a.IsEqual(b));
    b.SetByte(7, 4);
    EXPECT_TRUE(a.IsDifferent(b));

    cmcEeprom shorter;
    shorter.SetSize(7);
    shorter.Fill(3);
    EXPECT_TRUE(a.IsDifferent(shorter));  // common bytes agree, sizes do not

    cmcEeprom empty1, empty2;
    // Two empty buffers compare equal, and assigning an empty buffer shrinks the target to size 0.
    EXPECT_TRUE(empty1.IsEqual(empty2));
    a.Assign(empty1);
    EXPECT_EQ(a.GetSize(), 0);
}

}  // namespace
