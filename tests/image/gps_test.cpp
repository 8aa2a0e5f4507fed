/*
 * Tests the GPS memory helpers. These cover the group-ordered memory list, whose per-group first
 * positions shift on insert and remove, and the alarm that points at a memory and must follow
 * those shifts. They also cover the alarm choice list, the NMEA sentence code table and flag
 * packing, position symbol codes and names, group labels, and the BCD date and time conversions
 * with their UTC offset and range checks. The fixture fills the list through InsertGpsOrderEntry,
 * one group after another, so that every test starts from the same layout.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <chrono>
#include <cstring>

#include "image/channel.h"
#include "image/gps.h"
#include "image/layout.h"
#include "record_fixture.h"

namespace {

class GpsOrderTest : public ::testing::Test {
protected:
    RecordImage img;

    // Groups A (1) with 3 memories and C (3) with 2, as the radio stores them.
    void SetUp() override
    {
        // Appending at the end of each group gives group 1 positions 0..2 and group 3 positions
        // 3..4.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(InsertGpsOrderEntry(img.data(), 1, i));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(InsertGpsOrderEntry(img.data(), 3, 3 + i));
    }

    // Reads the stored big-endian first position as it is, so tests can see the 0xFFFF kept for an
    // empty group.
    int FirstRaw(int g) { return GetBe16(img.at(layout::kGpsGroupFirst + 2 * g)); }

    // The type and group bytes are written directly, while the memory position goes through its
    // setter.
    void SetAlarm(int type, int group, int pos)
    {
        img.at(layout::kGpsAlarmType)[0] = static_cast<std::uint8_t>(type);
        img.at(layout::kGpsAlarmGroup)[0] = static_cast<std::uint8_t>(group);
        SetGpsAlarmMemory(img.data(), pos);
    }
};

TEST_F(GpsOrderTest, GroupsCountFromTheirFirstPositions)
{
    EXPECT_EQ(GetGpsMemCount(img.data()), 5);
    // The list holds 300 memories, so 5 in use leaves 295 free.
    EXPECT_EQ(GetGpsMemFree(img.data()), 295);
    EXPECT_EQ(GetGpsGroupFirst(img.data(), 1), 0);
    EXPECT_EQ(GetGpsGroupCount(img.data(), 1), 3);
    EXPECT_EQ(GetGpsGroupFirst(img.data(), 2), 3);  // empty B starts where C does
    EXPECT_EQ(GetGpsGroupCount(img.data(), 2), 0);
    EXPECT_EQ(GetGpsGroupCount(img.data(), 3), 2);
    EXPECT_EQ(GetGpsGroupLast(img.data(), 3), 4);
    // Group 26 has no entries and starts at the list's end, 5. Group 27 is out of range and has
    // count 0, and index 5, past the list, maps to 27.
    EXPECT_EQ(GetGpsGroupFirst(img.data(), 26), 5);
    EXPECT_EQ(GetGpsGroupCount(img.data(), 27), 0);
    EXPECT_EQ(GetGpsGroupOfIndex(img.data(), 2), 1);
    EXPECT_EQ(GetGpsGroupOfIndex(img.data(), 3), 3);
    EXPECT_EQ(GetGpsGroupOfIndex(img.data(), 5), 27);
    EXPECT_EQ(GetFirstUsedGpsGroup(img.data()), 1);
    // Records 0..4 are in use, so the lowest free record is 5.
    EXPECT_EQ(FindFreeGpsRecord(img.data()), 5);

    // A record stores its own group, so the record at position 4 carries group 3.
    datCh r(img.data());
    r.Read(kChGps, 4);
    EXPECT_TRUE(r.IsInUse());
    EXPECT_EQ(r.gpsGroup, 3);
}

TEST_F(GpsOrderTest, InsertAndRemoveMoveTheLaterGroups)
{
    // Inserting into the empty group B at position 3 sets B's first to 3 and pushes C's first to
    // 4.
    ASSERT_TRUE(InsertGpsOrderEntry(img.data(), 2, 3));
    EXPECT_EQ(FirstRaw(2), 3);
    EXPECT_EQ(FirstRaw(3), 4);
    EXPECT_EQ(GetGpsGroupCount(img.data(), 3), 2);
    EXPECT_EQ(GpsRecordAt(img.data(), 3), 5);  // the lowest free record

    ASSERT_TRUE(RemoveGpsOrderEntry(img.data(), 2, 3));  // the only entry of B
    // An emptied group's first returns to 0xFFFF, and C moves back to 3.
    EXPECT_EQ(FirstRaw(2), 0xFFFF);
    EXPECT_EQ(FirstRaw(3), 3);
    EXPECT_EQ(GetGpsMemCount(img.data()), 5);

    // Positions outside the group are refused and change nothing.
    const std::vector<std::uint8_t> before = img.bytes;
    EXPECT_FALSE(RemoveGpsOrderEntry(img.data(), 1, 3));
    EXPECT_FALSE(RemoveGpsOrderEntry(img.data(), 2, 3));
    // Group A ends at 3, so position 5 is refused, as are group 27 and group -1.
    EXPECT_FALSE(InsertGpsOrderEntry(img.data(), 1, 5));
    EXPECT_FALSE(InsertGpsOrderEntry(img.data(), 27, 0));
    EXPECT_FALSE(RemoveGpsOrderEntry(img.data(), -1, 0));
    EXPECT_TRUE(img.bytes == before);
}

TEST_F(GpsOrderTest, FullListRefusesInsert)
{
    // Positions 5..299 are filled by inserting at the front of group 0.
    for (int i = 5; i < 300; ++i)
        ASSERT_TRUE(InsertGpsOrderEntry(img.data(), 0, 0));
    EXPECT_EQ(GetGpsMemFree(img.data()), 0);
    EXPECT_FALSE(InsertGpsOrderEntry(img.data(), 0, 0));
    // With no record free, the result is 300, the list's capacity.
    EXPECT_EQ(FindFreeGpsRecord(img.data()), 300);
}

TEST_F(GpsOrderTest, AlarmOnAMemoryFollowsInsertAndRemove)
{
    struct Case {
        const char* what;
        bool insert;
        int group;
        int pos;
        int alarmType;
        int alarmGroup;
        int alarmPos;
        int typeAfter;
        int posAfter;
    };
    // A type-3 alarm follows its memory: an insert at or before position 2 moves it to 3, and an
    // insert after it leaves it where it is. A type-2 group alarm keeps its position. Removing the
    // alarm's own memory clears type, group and position to 0. The alarm position counts within
    // its group, so removing C's first entry, absolute 3, moves C's alarm from 1 to 0.
    const Case cases[] = {
        {"insert before the alarm", true, 1, 1, 3, 1, 2, 3, 3},
        {"insert at the alarm", true, 1, 2, 3, 1, 2, 3, 3},
        {"insert after the alarm", true, 1, 3, 3, 1, 1, 3, 1},
        {"insert in another group", true, 3, 3, 3, 1, 2, 3, 2},
        {"insert with a group alarm", true, 1, 0, 2, 1, 2, 2, 2},
        {"remove the alarm memory", false, 1, 1, 3, 1, 1, 0, 0},
        {"remove before the alarm", false, 1, 0, 3, 1, 2, 3, 1},
        {"remove after the alarm", false, 1, 2, 3, 1, 1, 3, 1},
        {"remove in another group", false, 3, 4, 3, 1, 1, 3, 1},
        {"alarm in group C", false, 3, 3, 3, 3, 1, 3, 0},
    };
    for (const Case& c : cases) {
        // The image is reset and SetUp is run again, so each case starts from the fixture's
        // layout.
        img = RecordImage();
        SetUp();
        SetAlarm(c.alarmType, c.alarmGroup, c.alarmPos);
        const bool ok = c.insert ? InsertGpsOrderEntry(img.data(), c.group, c.pos)
                                 : RemoveGpsOrderEntry(img.data(), c.group, c.pos);
        ASSERT_TRUE(ok) << c.what;
        EXPECT_EQ(img.at(layout::kGpsAlarmType)[0], c.typeAfter) << c.what;
        EXPECT_EQ(GetGpsAlarmMemory(img.data()), c.posAfter) << c.what;
        if (c.typeAfter == 0) {
            EXPECT_EQ(img.at(layout::kGpsAlarmGroup)[0], 0) << c.what;
        }
    }
}

TEST(GpsAlarm, ChoiceListIndexesMapBothWays)
{
    struct Case {
        int index;
        int type;
        int group;
    };
    // Index 0 means off, 1 maps to type 3 and 2 maps to type 1. Indexes from 3 map to type 2 with
    // group index - 3, so 30 gives group 27.
    const Case cases[] = {{0, 0, 0}, {1, 3, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 1}, {5, 2, 2}, {30, 2, 27}};
    for (const Case& c : cases) {
        int type = -1;
        int group = -1;
        SelIndexToGpsAlarm(c.index, &type, &group);
        EXPECT_EQ(type, c.type) << c.index;
        EXPECT_EQ(group, c.group) << c.index;
        EXPECT_EQ(GpsAlarmToSelIndex(c.type, c.group), c.index);
    }
    // An unknown type or an out-of-range group maps back to index 0.
    EXPECT_EQ(GpsAlarmToSelIndex(7, 0), 0);
    EXPECT_EQ(GpsAlarmToSelIndex(2, 28), 0);
}

TEST(GpsSentences, TableHoldsCodesAndTexts)
{
    // Entry 31 is a filler with code 255. Indexes past the table, such as 64 and -1, give code 255
    // and empty text.
    EXPECT_EQ(GetSentenceCode(31), 255);
    EXPECT_EQ(GetSentenceText(31), Padded("Dummy", 18));
    EXPECT_EQ(GetSentenceCode(64), 255);
    EXPECT_EQ(GetSentenceText(64), "");
    EXPECT_EQ(GetSentenceCode(-1), 255);
    EXPECT_EQ(GetSentenceEntry(99).code, 255);
    EXPECT_EQ(GetSentenceText(0), Padded("OFF", 18));
    EXPECT_EQ(GetSentenceText(3), Padded("GSA, VTG", 18));
    EXPECT_EQ(GetSentenceText(0x3C), Padded("RMC, GGA, GLL, GSV", 18));
    // Codes 0..56 are exactly the combinations of at most four sentences,
    // 42..56 those of four.
    std::bitset<64> seen;
    // Every 6-bit mask is checked. Masks with five or six bits have no code, and the others must
    // use distinct codes.
    for (int mask = 0; mask < 64; ++mask) {
        const int bits = static_cast<int>(std::bitset<6>(mask).count());
        const int code = GetSentenceCode(mask);
        if (bits >= 5) {
            EXPECT_EQ(code, 255) << mask;
            continue;
        }
        ASSERT_LE(code, 56) << mask;
        EXPECT_FALSE(seen[code]) << "code " << code << " twice";
        seen[code] = true;
        EXPECT_EQ(code >= 42, bits == 4) << mask;
    }
}

TEST(GpsSentences, ModeTwoAllowsAtMostThreeSentences)
{
    const std::uint8_t four[6] = {1, 1, 1, 1, 0, 0};
    const std::uint8_t three[6] = {1, 1, 1, 0, 0, 0};
    // Output mode 2 refuses four sentences, while mode 1 accepts them. Packing and unpacking must
    // give back the same flags.
    EXPECT_FALSE(IsSentenceFlagsAllowed(2, four));
    EXPECT_TRUE(IsSentenceFlagsAllowed(2, three));
    EXPECT_TRUE(IsSentenceFlagsAllowed(1, four));
    std::uint8_t flags[6];
    UnpackSentenceFlags(PackSentenceFlags(four), flags);
    EXPECT_EQ(0, std::memcmp(flags, four, 6));

    RecordImage img;
    img.at(layout::kGpsOutMode)[0] = 2;
    std::memcpy(img.at(layout::kGpsSentenceFlags), four, 6);
    img.at(layout::kGpsOutState)[0] = 1;
    // With mode 2 and four flags set, state 1 cannot be chosen. FixGpsSentenceState moves it to 2
    // and reports the change. A second call has nothing to fix and returns false.
    EXPECT_FALSE(CanSelectGpsState(1, img.data()));
    EXPECT_TRUE(CanSelectGpsState(2, img.data()));
    EXPECT_TRUE(FixGpsSentenceState(img.data()));
    EXPECT_EQ(img.at(layout::kGpsOutState)[0], 2);
    EXPECT_FALSE(FixGpsSentenceState(img.data()));
}

TEST(GpsSentences, BitCountsOverTheBitField)
{
    // Positions k count bit 26 - k.
    EXPECT_TRUE(IsBitCountOutsideOneToFour(0, 1, 6));
    // In the range 1 to 6, only bit 25 (position 1) is set, so the count is 1. Bits 20..24 are
    // positions 2..6, giving a count of five, which is outside 1 to 4.
    EXPECT_FALSE(IsBitCountOutsideOneToFour(1u << 25, 1, 6));
    EXPECT_TRUE(IsBitCountOutsideOneToFour(0x1Fu << 20, 1, 6));
    // Bit 26 is position 0, so it counts only when the range starts at 0.
    EXPECT_TRUE(IsBitCountZero(1u << 26, 1, 6));
    EXPECT_FALSE(IsBitCountZero(1u << 26, 0, 6));
}

TEST(GpsSymbols, CodeListAndLookups)
{
    EXPECT_STREQ(GetSymbolCodeAt(0), "/!");
    EXPECT_STREQ(GetSymbolCodeAt(46), "\\#");
    EXPECT_STREQ(GetSymbolCodeAt(58), "VY");
    EXPECT_STREQ(GetSymbolCodeAt(73), "\\x");
    // The list holds 74 codes, 0..73, and asking for 74 gives null.
    EXPECT_EQ(GetSymbolCodeAt(74), nullptr);
    // With the flag true, "S#" resolves to entry 46, "\#". With the flag false it is not found.
    EXPECT_EQ(FindSymbolCode("S#", true), 46);
    EXPECT_EQ(FindSymbolCode("S#", false), 255);
    EXPECT_EQ(FindSymbolCode("VY", true), 58);
    EXPECT_EQ(FindSymbolCode("/>", false), 12);
    // A lowercase overlay letter is uppercased and a backslash is kept. Other characters give 255.
    EXPECT_EQ(ToSymbolOverlayChar('q'), 'Q');
    EXPECT_EQ(ToSymbolOverlayChar('\\'), '\\');
    EXPECT_EQ(ToSymbolOverlayChar('!'), 255);
    EXPECT_TRUE(IsAlternateTableChar('7'));
    EXPECT_FALSE(IsSymbolTableChar('a'));
    EXPECT_TRUE(IsPermittedSymbolChar('~'));
    EXPECT_FALSE(IsPermittedSymbolChar(' '));
}

}  // namespace

namespace {

TEST(GpsSymbols, NamesComeFromBothLanguagesCatalogs)
{
    std::string out;
    // The name is padded with blanks to the requested width.
    EXPECT_TRUE(GetSymbolName("/!", out, 0, 20));
    EXPECT_EQ(out, Padded("Sheriff", 20));
    EXPECT_TRUE(GetSymbolName("5>", out, 0, 24));
    EXPECT_EQ(out, Padded("Overlayed Car (5)", 24));
    EXPECT_TRUE(GetSymbolName("\\L", out, 0, 12));
    EXPECT_EQ(out, Padded("Lighthouse", 12));
    EXPECT_TRUE(GetSymbolName("VY", out, 0, 12));
    EXPECT_EQ(out, Padded("Vexa Radio", 12));
    // When no name is found, the output holds the code itself padded to the width, and a control
    // byte shows as a blank.
    EXPECT_FALSE(GetSymbolName("/Z", out, 0, 6));
    EXPECT_EQ(out, "/Z    ");
    EXPECT_FALSE(GetSymbolName("/\x01", out, 0, 4));
    EXPECT_EQ(out, "/   ");

    // Japanese names are CP932; a cut never splits a double-byte character.
    EXPECT_TRUE(GetSymbolName("/!", out, 1, 7));
    EXPECT_EQ(out, "\x8C\x78\x8E\x40\x8F\x90 ");  // three characters and a blank
    // Width 5 holds two double-byte characters, and the blank fills the byte where a third would
    // not fit.
    EXPECT_TRUE(GetSymbolName("/!", out, 1, 5));
    EXPECT_EQ(out, "\x8C\x78\x8E\x40 ");

    int primary = 0;
    int alternate = 0;
    // For every character from '!' to 0x80 in both tables, the two languages must have names for
    // the same codes. The table starting with '/' has 47 names and the one starting with '\' has
    // 28.
    for (int c = '!'; c <= 0x80; ++c) {
        const char p[2] = {'/', static_cast<char>(c)};
        const char a[2] = {'\\', static_cast<char>(c)};
        primary += GetSymbolName(p, out, 0, 30);
        alternate += GetSymbolName(a, out, 0, 30);
        EXPECT_EQ(GetSymbolName(p, out, 0, 30), GetSymbolName(p, out, 1, 30)) << c;
        EXPECT_EQ(GetSymbolName(a, out, 0, 30), GetSymbolName(a, out, 1, 30)) << c;
    }
    EXPECT_EQ(primary, 47);
    EXPECT_EQ(alternate, 28);
    // Every code in the symbol list must have a name.
    for (int n = 0; n < kSymbolCodeCount; ++n)
        EXPECT_TRUE(GetSymbolName(GetSymbolCodeAt(n), out, 0, 30)) << GetSymbolCodeAt(n);
}

TEST(GpsGroups, LabelShowsTheLetterAndTheName)
{
    RecordImage img;
    img.SetText(layout::kGpsGroupNames + 16 * 2, "Summits", 16);
    // Group index 2 shows as letter C with the name from the third 16-byte slot. The third
    // argument adds or drops the leading blank.
    EXPECT_EQ(FormatGpsGroupLabel(img.data(), 2, 1), " C: " + Padded("Summits", 16));
    EXPECT_EQ(FormatGpsGroupLabel(img.data(), 2, 0), "C: " + Padded("Summits", 16));
}

}  // namespace

// The six bytes are day, month, two-digit year, hour, minute and second in BCD, so the stamp below
// reads as 2 January 2020, 05:04:03.
TEST(GpsDateTime, BcdBytesAreReadDigitByDigit)
{
    using namespace std::chrono;
    struct Case {
        std::uint8_t bytes[6];
        bool date, time;
    };
    // 29 February is valid in 2024 but not in 2023, and hour 24 is refused.
    const Case cases[] = {
        {{0x31, 0x12, 0x99, 0x23, 0x59, 0x59}, true, true},
        {{0x29, 0x02, 0x24, 0x00, 0x00, 0x00}, true, true},  // a leap day
        {{0x29, 0x02, 0x23, 0x24, 0x00, 0x00}, false, false},
        // A nibble above 9 is no digit: never 2099 nor minute 9.
        {{0x01, 0x01, 0x9A, 0x12, 0x0A, 0x00}, false, false},
        {{0x01, 0x01, 0xA9, 0x12, 0x00, 0xF9}, false, false},
        {{0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, false, false},  // not set
    };
    for (const Case& c : cases) {
        sys_days date;
        seconds time;
        EXPECT_EQ(BcdDateToDateTime(c.bytes, date), c.date) << int(c.bytes[0]) << '/' << int(c.bytes[2]);
        EXPECT_EQ(BcdTimeToDateTime(c.bytes, time), c.time) << int(c.bytes[3]) << ':' << int(c.bytes[4]);
    }
    const std::uint8_t stamp[6] = {0x02, 0x01, 0x20, 0x05, 0x04, 0x03};
    sys_days date;
    seconds time;
    ASSERT_TRUE(BcdDateToDateTime(stamp, date) && BcdTimeToDateTime(stamp, time));
    EXPECT_EQ(date, sys_days(2020y / January / 2));
    EXPECT_EQ(time, hours{5} + minutes{4} + seconds{3});
    // Converting back must reproduce the same six bytes.
    std::uint8_t back[6] = {};
    DateToBcdDate(back, date);
    TimeToBcdTime(back, time);
    EXPECT_EQ(0, std::memcmp(back, stamp, 6));
}

TEST(GpsDateTime, OffsetsOutsideTheRadiosRangeMoveNothing)
{
    // Offsets from -840 to 840 minutes pass unchanged. Anything outside gives 0, including the
    // unset marker 32767.
    EXPECT_EQ(UtcShiftMinutes(540), 540);
    EXPECT_EQ(UtcShiftMinutes(-840), -840);
    EXPECT_EQ(UtcShiftMinutes(840), 840);
    EXPECT_EQ(UtcShiftMinutes(841), 0);
    EXPECT_EQ(UtcShiftMinutes(32767), 0);  // not set
    EXPECT_EQ(UtcShiftMinutes(-32768), 0);

    // A new memory's stamp: local time itself when the offset is not set.
    SetLocalTimeSource([] { return LocalDateTime{2020, 1, 2, 5, 0, 30}; });
    std::uint8_t stamp[6];
    SetDateTimeToUtcNow(stamp, 32767);
    SetLocalTimeSource({});
    const std::uint8_t expected[6] = {0x02, 0x01, 0x20, 0x05, 0x00, 0x30};
    EXPECT_EQ(0, std::memcmp(stamp, expected, 6));
}

TEST(GpsDateTime, RangeRunsFromTheSecondDayOf2000ToTheMidnightThatStarts2099December30)
{
    using namespace std::chrono;
    // The second of January 2000 at midnight is the first moment in range, and 23:00 on the first
    // of January is still before it.
    EXPECT_FALSE(IsDateTimeInRange(sys_days(2000y / January / 1) + hours{23}));
    EXPECT_TRUE(IsDateTimeInRange(sys_days(2000y / January / 2)));
    EXPECT_TRUE(IsDateTimeInRange(sys_days(2099y / December / 30)));
    EXPECT_FALSE(IsDateTimeInRange(sys_days(2099y / December / 30) + hours{12}));
    EXPECT_FALSE(IsDateTimeInRange(sys_days(2099y / December / 31)));
}
