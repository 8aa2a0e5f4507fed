// The references the radio keeps to list rows after row and group commands:
// the home channel's memory reference and DR repeater, the memory-group flag
// sets, the scan links' edge sets, and the corrections of the DR selections
// and current channels.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "model/list_corrections.h"
#include "model/list_refs.h"
#include "model_fixture.h"

namespace {

using namespace cell;

// The home channel's memory reference is a group byte at kHmchGroup followed by a big-endian
// 16-bit position in the next two bytes. The DR repeater reference is a separate big-endian 16-bit
// value at kHmchRepeater.
constexpr int kHmchGroup = 0x3CA38;
constexpr int kHmchPosition = 0x3CA39;
constexpr int kHmchRepeater = 0x3CA3B;
// The test treats this as two 13-byte bit sets, band 0 here and band 1 at +13, with one bit per
// group.
constexpr int kGroupFlagBits = 0x3E944;

// Each band's DR selection block is kDrSelStride bytes long. For example, band 1's field f lies at
// kDrSel + kDrSelStride + f.
int DrField(int band, int field) { return layout::kDrSel + layout::kDrSelStride * band + field; }

class ListRefs : public ::testing::Test {
protected:
    // Writes the reference in the same layout Hmch reads, so {0xFF, 0xFFFF} reads back as the
    // cleared pair.
    void SetHmch(int group, int position)
    {
        img[kHmchGroup] = static_cast<std::uint8_t>(group);
        PutBe16(img + kHmchPosition, static_cast<std::uint32_t>(position));
    }
    std::pair<int, int> Hmch() const { return {img[kHmchGroup], GetBe16(img + kHmchPosition)}; }

    TestController t;
    // Taken once at construction; t is declared first so it exists when this initializer runs.
    std::uint8_t* img = t.img();
};

TEST_F(ListRefs, HomeChannelMemoryReferenceFollowsRowCommands)
{
    const std::pair<int, int> cleared{0xFF, 0xFFFF};
    struct Case {
        const char* what;
        int command;
        int firstPos, lastPos;
        std::pair<int, int> ref, expected;
    };
    // Every row case edits group 4 over rows 0..99. Delete 10..12 removes 3 rows, so 15 becomes
    // 12. Insert 0..1 adds 2, so 20 becomes 22, while 98 would become 100, outside 0..99, so it is
    // cleared. Carry-up 5..6 moves the block to 4..5, so the neighbour 4 lands at 6.
    const Case cases[] = {
        {"delete below the reference: it moves up", CL_PMenu_Delete, 10, 12, {4, 15}, {4, 12}},
        {"delete of the reference clears it", CL_PMenu_Delete, 10, 12, {4, 11}, cleared},
        {"another group is not touched", CL_PMenu_Delete, 10, 12, {5, 15}, {5, 15}},
        {"insert pushing it out of the group clears it", CL_PMenu_Insert, 0, 1, {4, 98}, cleared},
        {"insert before it moves it down", CL_PMenu_Insert, 0, 1, {4, 20}, {4, 22}},
        {"up: the neighbour above goes below the block", CL_PMenu_CarryUp, 5, 6, {4, 4}, {4, 6}},
        {"up: in the block it moves with it", CL_PMenu_CarryUp, 5, 6, {4, 5}, {4, 4}},
        {"down: the neighbour below goes above the block", CL_PMenu_CarryDown, 5, 6, {4, 7}, {4, 5}},
        {"clear of the reference clears it", CL_PMenu_Clear, 5, 6, {4, 6}, cleared},
        {"paste onto a slot left empty clears it", CL_PMenu_Paste, 0, 0, {4, 30}, cleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetHmch(c.ref.first, c.ref.second);
        // The row count is the block length, and the group range is -1,-1 because this is a row
        // command.
        CorrectHmchMemory(img, c.command, 0, 99, c.lastPos - c.firstPos + 1, false, -1, -1, c.firstPos, c.lastPos, 4, 0);
        EXPECT_EQ(Hmch(), c.expected);
    }
    // Paste keeps a reference to a used slot.
    t.AddMemoryChannel(4, 30, 145000000);
    SetHmch(4, 30);
    CorrectHmchMemory(img, CL_PMenu_Paste, 0, 99, 1, false, -1, -1, 30, 30, 4, 0);
    EXPECT_EQ(Hmch(), std::make_pair(4, 30));
}

TEST_F(ListRefs, HomeChannelMemoryReferenceFollowsGroupOperations)
{
    struct Case {
        const char* what;
        int command;
        int firstGroup, lastGroup, count;
        std::pair<int, int> ref, expected;
    };
    // Deleting or inserting groups 2..3 (count 2) shifts group 7 by two. The skip and call groups
    // are never renumbered.
    const Case cases[] = {
        {"delete before it: it moves back", CL_PMenu_Delete, 2, 3, 2, {7, 5}, {5, 5}},
        {"insert before it: it moves on", CL_PMenu_Insert, 2, 3, 2, {7, 5}, {9, 5}},
        {"moving its group up", CL_PMenu_CarryUp, 7, 7, 1, {7, 5}, {6, 5}},
        {"the skip group stays on delete", CL_PMenu_Delete, 2, 3, 2, {kSkipGroup, 5}, {kSkipGroup, 5}},
        {"the call group stays on insert", CL_PMenu_Insert, 0, 1, 2, {kCallGroup, 1}, {kCallGroup, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetHmch(c.ref.first, c.ref.second);
        // true selects group mode, so the row range is -1,-1 and the group range is used.
        CorrectHmchMemory(img, c.command, 0, 99, c.count, true, c.firstGroup, c.lastGroup, -1, -1, -1, 0);
        EXPECT_EQ(Hmch(), c.expected);
    }
}

TEST_F(ListRefs, HomeChannelDrRepeaterFollowsRowsMovedUpAndDown)
{
    struct Case {
        int command;
        int home, expected;
    };
    // Rows 10..12 are moved. Carry-up puts the block at 9..11, so 11 becomes 10 and the neighbour
    // 9 goes to 12. Carry-down puts it at 11..13, so the neighbour 13 goes to 10 and 12 goes to
    // 13. An unset 0xFFFF stays, and delete leaves 11 as it is.
    const Case cases[] = {
        {CL_PMenu_CarryUp, 11, 10},   {CL_PMenu_CarryUp, 9, 12},   {CL_PMenu_CarryDown, 13, 10},
        {CL_PMenu_CarryDown, 12, 13}, {CL_PMenu_CarryUp, 0xFFFF, 0xFFFF}, {CL_PMenu_Delete, 11, 11},
    };
    for (const Case& c : cases) {
        PutBe16(img + kHmchRepeater, static_cast<std::uint32_t>(c.home));
        CorrectHmchRepeater(img, c.command, 0, 2499, 3, false, -1, -1, 10, 12, 0, 0);
        // The cases have no names, so the failure message shows the command and the starting
        // value.
        EXPECT_EQ(GetBe16(img + kHmchRepeater), c.expected) << c.command << " " << c.home;
    }
    PutBe16(img + kHmchRepeater, 11);
    // With group mode on, the same carry-up leaves the repeater reference at 11.
    CorrectHmchRepeater(img, CL_PMenu_CarryUp, 0, 2499, 3, true, -1, -1, 10, 12, 0, 0);
    EXPECT_EQ(GetBe16(img + kHmchRepeater), 11);
}

TEST_F(ListRefs, GroupFlagSetsAndScanLinkEdgeSetsFollowTheRows)
{
    // Deleting group 2 when only its bit is clear leaves every bit set.
    std::memset(img + kGroupFlagBits, 0xFF, 26);
    SetBit(img + kGroupFlagBits, 2, 0);
    CorrectGroupFlagBits(img, CL_PMenu_Delete, 2, 2);
    for (int g = 0; g < 100; ++g)
        ASSERT_TRUE(TestBit(img + kGroupFlagBits, g)) << g;
    // Moving groups 5..6 up: the bit of group 4 goes after them, in both bands.
    SetBit(img + kGroupFlagBits + 13, 4, 0);
    CorrectGroupFlagBits(img, CL_PMenu_CarryUp, 5, 6);
    EXPECT_TRUE(TestBit(img + kGroupFlagBits + 13, 4));
    EXPECT_FALSE(TestBit(img + kGroupFlagBits + 13, 6));

    // Inserting edges 3..4: bits 3..22 go to 5..24, 3 and 4 come in clear,
    // 23 and 24 drop, and bits 25..31 are not touched.
    std::uint8_t* link7 = img + layout::kScanLinkMembers + 4 * 7;
    PutBe32(link7, 0);
    for (int e : {3, 10, 22, 23, 24, 27})
        SetBit(link7, e, 1);
    // Bits 3..22 shift up by two into 5..24. Bits 23 and 24 fall out of that window, and 27 lies
    // above it.
    CorrectScanLinkEdgeBits(img, CL_PMenu_Insert, 3, 4);
    for (int e = 0; e < 32; ++e)
        EXPECT_EQ(TestBit(link7, e), e == 5 || e == 12 || e == 24 || e == 27) << e;
    // Clearing 12..24 clears the bit at 12 and leaves 27, which lies outside the range.
    CorrectScanLinkEdgeBits(img, CL_PMenu_Clear, 12, 24);
    EXPECT_FALSE(TestBit(link7, 12));
    EXPECT_TRUE(TestBit(link7, 27));
}

TEST_F(ListRefs, MovingYourCallRowsResetsTheSelectionsNamingThemOrTheirNeighbour)
{
    const int defaultUr0 = GetBe16(t.def() + DrField(0, layout::kDrSelUr));
    const int defaultUr1 = GetBe16(t.def() + DrField(1, layout::kDrSelUr));
    // The expected resets are only visible if the defaults differ from the values the cases set.
    ASSERT_TRUE(defaultUr0 != 9 && defaultUr1 != 11);
    datCh row(img);
    const stChAddress address{kChYourCall, -1, 10};
    // Sets both bands' UR selection, moves rows 10..11 of the your-call list in `direction` (-1
    // up, 1 down), and returns both selections.
    const auto run = [&](int band0, int band1, int direction) {
        PutBe16(img + DrField(0, layout::kDrSelUr), static_cast<std::uint32_t>(band0));
        PutBe16(img + DrField(1, layout::kDrSelUr), static_cast<std::uint32_t>(band1));
        CorrectAfterListEdit(img, &row, clOpeInfo(CL_PMenu_CarryUp, direction, cmcRange<int>(10, 11), false), address,
                             cmcRange<int>(0, 299));
        return std::make_pair(int{GetBe16(img + DrField(0, layout::kDrSelUr))},
                              int{GetBe16(img + DrField(1, layout::kDrSelUr))});
    };
    // Moving up takes rows 10..11 to 9..10. Band 0 names the neighbour 9 and band 1 names row 11
    // in the block, so both go back to their defaults.
    EXPECT_EQ(run(9, 11, -1), std::make_pair(defaultUr0, defaultUr1));
    EXPECT_EQ(run(12, 0xFFFF, -1), std::make_pair(12, 0xFFFF));  // not touched; not set stays
    EXPECT_EQ(run(12, 8, 1), std::make_pair(defaultUr0, 8));      // down: the neighbour below
}

TEST_F(ListRefs, MovingRepeaterRowsResetsOnlySelectionsInTheirGroup)
{
    // Repeater indexes run through the groups in order, so these counts fix the ranges noted on
    // each line.
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(img, g, 0);
    SetRptGroupCount(img, 2, 10);  // indexes 0..9
    SetRptGroupCount(img, 3, 5);   // 10..14
    SetRptGroupCount(img, 4, 5);   // 15..19
    const int defaultTo1 = GetBe16(t.def() + DrField(1, layout::kDrSelToRpt));
    ASSERT_NE(defaultTo1, 12);
    PutBe16(img + DrField(1, layout::kDrSelToRpt), 12);    // third entry of group 3
    PutBe16(img + DrField(0, layout::kDrSelFromRpt), 17);  // group 4, position 2
    datCh row(img);
    // Carry-down of group 3's rows 0..1 (indexes 10..11) swaps past index 12, so band 1's
    // to-repeater resets. Band 0's 17 is in group 4 and stays.
    CorrectAfterListEdit(img, &row, clOpeInfo(CL_PMenu_CarryDown, 1, cmcRange<int>(0, 1), false),
                         stChAddress{kChRepeater, 3, 0}, cmcRange<int>(10, 14));
    EXPECT_EQ(GetBe16(img + DrField(1, layout::kDrSelToRpt)), defaultTo1);
    EXPECT_EQ(GetBe16(img + DrField(0, layout::kDrSelFromRpt)), 17);

    // Pasting rows 100..104 resets what lies in them.
    PutBe16(img + DrField(0, layout::kDrSelFromRpt), 104);
    PutBe16(img + DrField(0, layout::kDrSelToRpt), 105);
    // Five rows pasted at 100..104 cover 104, so that selection resets. 105 lies past the paste
    // and keeps its value.
    CorrectAfterListEdit(img, &row, clOpeInfo(CL_PMenu_Paste, cmcRange<int>(100, 104), 5, false),
                         stChAddress{kChRepeater, 3, 100}, cmcRange<int>(0, 2499));
    EXPECT_EQ(GetBe16(img + DrField(0, layout::kDrSelFromRpt)), GetBe16(t.def() + DrField(0, layout::kDrSelFromRpt)));
    EXPECT_EQ(GetBe16(img + DrField(0, layout::kDrSelToRpt)), 105);
}

TEST_F(ListRefs, ClearingCallAndSkipChannelsMarksOrResetsTheBandsOnThem)
{
    datCh row(img);
    // Cleared first so that only this edit's marks are seen.
    GetDirtyFlags().Clear();
    // Band 1 is on call channel 2, inside the cleared 1..2, so it is marked. Band 0 is on 3,
    // outside it, so it is not.
    img[layout::kCurCallCh + 1] = 2;
    img[layout::kCurCallCh] = 3;
    CorrectAfterListEdit(img, &row, clOpeInfo(CL_PMenu_Clear, cmcRange<int>(1, 2), false),
                         stChAddress{kChCall, kCallGroup, 1}, cmcRange<int>(0, 3));
    EXPECT_TRUE(GetDirtyFlags().bandCallCh[1]);
    EXPECT_FALSE(GetDirtyFlags().bandCallCh[0]);

    // Skip channels: the skip group's remembered channels go back to the default image's.
    const int remembered = layout::kGroupSlot + kSkipGroup;
    // Made to differ from the default so the reset after the skip-list delete can be seen.
    img[remembered] = static_cast<std::uint8_t>(t.def()[remembered] + 7);
    CorrectAfterListEdit(img, &row, clOpeInfo(CL_PMenu_Delete, cmcRange<int>(40, 41), false),
                         stChAddress{kChSkip, kSkipGroup, 40}, cmcRange<int>(0, 99));
    EXPECT_EQ(img[remembered], t.def()[remembered]);
}

}  // namespace
