// Memory groups: slot and group operations on the channel pool, chains,
// current-channel bookkeeping, clipboard paste, captions and template records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "bus/evman.h"
#include "image/chtype.h"
#include "image/clipch.h"
#include "image/cmc_range.h"
#include "image/steps.h"
#include "dest_fixture.h"
#include "memgroup_fixture.h"

namespace {

using namespace layout;

// Puts a band on group g and stores the slot as a big-endian 16-bit value at kCurSlot, two bytes
// per band.
void SetCurrent(std::uint8_t* img, int band, int g, int slot)
{
    SetBandCurrentGroup(img, band, g);
    PutBe16(img + kCurSlot + 2 * band, slot);
}

TEST(MemGroup, AllocStopsWhenThePoolRunsOutAndFreeCountsOnlyFilledSlots)
{
    LoadedImage t;
    // Ten groups holding 997 channels leave three in the pool, so the five-slot request below gets
    // only three.
    t.MakeGroups({100, 100, 100, 100, 100, 100, 100, 100, 100, 97});
    ASSERT_EQ(GetMemChTotal(t.img()), 997);
    // The last group has 3 empty slots; ask for 5 more in group 10.
    InsertMemGroups(t.img(), 10, 1);
    EXPECT_EQ(AllocMemSlots(t.img(), 10, 0, 5), 3);
    EXPECT_EQ(FindFreeMemCh(t.img()), kNoChannel);
    // An empty pool allocates nothing and reports 0.
    EXPECT_EQ(AllocMemSlots(t.img(), 10, 10, 1), 0);
    ExpectPoolConsistent(t.img());

    // Range 0..9 of group 10 holds 3 channels and 7 empty slots.
    EXPECT_EQ(FreeMemSlots(t.img(), 10, 0, 10), 3);
    // The free above returned 3, so empty slots in the range are not counted, and the group's
    // count drops to 0.
    EXPECT_EQ(GetMemGroupChCount(t.img(), 10), 0);
    // A range reaching past slot 99 stops there.
    EXPECT_EQ(FreeMemSlots(t.img(), 9, 95, 20), 2);
    ExpectPoolConsistent(t.img());
}

TEST(MemGroup, SlotMovesDeletesAndInserts)
{
    LoadedImage t;
    t.MakeGroups({20});
    std::uint8_t* img = t.img();
    // Writing a slot's own channel back into it must change nothing before the moves below track
    // slots 9 and 10.
    SetMemSlot(img, 0, 9, GetMemSlot(img, 0, 9));
    const int ch9 = GetMemSlot(img, 0, 9);
    const int ch10 = GetMemSlot(img, 0, 10);

    // Slots 10..14 down by one: slot 9's channel goes to slot 14.
    MoveMemSlots(img, 0, 10, 5, -1);
    EXPECT_EQ(GetMemSlot(img, 0, 14), ch9);
    EXPECT_EQ(GetMemSlot(img, 0, 9), ch10);
    // Moving slots 9..13 up by one undoes the move: slot 14's channel, ch9, comes back to slot 9.
    MoveMemSlots(img, 0, 9, 5, +1);
    EXPECT_EQ(GetMemSlot(img, 0, 9), ch9);
    // A block whose neighbour lies outside the group does not move.
    const std::vector<int> before = t.Row(0);
    // Slot 0 has no lower neighbour and slot 99 no upper one, so both moves are no-ops.
    MoveMemSlots(img, 0, 0, 3, -1);
    MoveMemSlots(img, 0, 97, 3, +1);
    EXPECT_EQ(t.Row(0), before);

    // Delete 2 at slot 5: the rest moves down, the top two slots are empty.
    EXPECT_EQ(DeleteMemSlots(img, 0, 5, 2), 2);
    // With 20 channels, old slot 7 is now at 5 and old slot 19 at 17.
    EXPECT_EQ(GetMemSlot(img, 0, 5), before[7]);
    EXPECT_EQ(GetMemSlot(img, 0, 17), before[19]);
    EXPECT_EQ(GetMemSlot(img, 0, 18), kNoChannel);
    ExpectPoolConsistent(img);

    // Insert pushes the channels off the end of a full group and frees them.
    AllocMemSlots(img, 0, 0, 100);
    const int last = GetMemSlot(img, 0, 99);
    const int first = GetMemSlot(img, 0, 0);
    // Inserting one empty slot at 0 shifts every slot up by one; the channel pushed past slot 99
    // returns to the pool with its free bit set.
    InsertMemSlots(img, 0, 0, 1);
    EXPECT_EQ(GetMemSlot(img, 0, 0), kNoChannel);
    EXPECT_EQ(GetMemSlot(img, 0, 1), first);
    EXPECT_TRUE(TestBit(img + kMemChFreeBits, last));
    ExpectPoolConsistent(img);
}

TEST(MemGroup, GroupInsertDeleteAndTheBandsCurrentGroup)
{
    LoadedImage t;
    std::vector<int> counts(95, 1);
    t.MakeGroups(counts);
    ASSERT_EQ(GetMemGroupCount(t.img()), 95);
    // Only 5 of the 10 requested groups fit under the limit of 100, and the return value counts
    // the groups inserted.
    EXPECT_EQ(InsertMemGroups(t.img(), 0, 10), 5);
    EXPECT_EQ(GetMemGroupCount(t.img()), 100);
    // With all 100 groups in use, a further insert adds none.
    EXPECT_EQ(InsertMemGroups(t.img(), 0, 1), 0);
    ExpectPoolConsistent(t.img());

    struct Case {
        int current;
        int expect;
    };
    // Group 3 is deleted from nine groups. A current group above it (7) moves down to 6. The
    // deleted group itself becomes 255. A group below it (2) stays. Values past the memory groups,
    // such as 101 or 255, are left alone.
    for (const Case c : {Case{7, 6}, Case{3, 255}, Case{2, 2}, Case{101, 101}, Case{255, 255}}) {
        LoadedImage u;
        u.MakeGroups({1, 2, 3, 4, 5, 6, 7, 8, 9});
        // Group 4's channel must show up in group 3 after the delete, since the later groups shift
        // down.
        const int group4Ch = GetMemSlot(u.img(), 4, 0);
        SetCurrent(u.img(), 1, c.current, 0);
        EXPECT_EQ(DeleteMemGroups(u.img(), 3, 1), 1);
        EXPECT_EQ(GetBandCurrentGroup(u.img(), 1), c.expect) << c.current;
        EXPECT_EQ(GetMemSlot(u.img(), 3, 0), group4Ch);
        EXPECT_EQ(GetMemGroupCount(u.img()), 8);
        // Only the case where band 1 stood on the deleted group sets its dirty flag.
        EXPECT_EQ(GetDirtyFlags().bandGroup[1], c.current == 3);
        ExpectPoolConsistent(u.img());
    }

    // Inserting before a band's current group moves it along.
    LoadedImage v;
    v.MakeGroups({1, 1, 1});
    SetCurrent(v.img(), 0, 2, 0);
    // Two groups inserted at 1 push current group 2 to 4.
    InsertMemGroups(v.img(), 1, 2);
    EXPECT_EQ(GetBandCurrentGroup(v.img(), 0), 4);
    // A stale current group past the groups in use stays a memory group.
    SetCurrent(v.img(), 1, 98, 0);
    // Three inserts would push 98 to 101, but the result is held at 99, the last memory group.
    InsertMemGroups(v.img(), 0, 3);
    EXPECT_EQ(GetBandCurrentGroup(v.img(), 1), 99);
}

TEST(MemGroup, GroupClearAndDeleteStayWithinTheHundredGroups)
{
    LoadedImage t;
    t.MakeGroups(std::vector<int>(100, 2));
    // Fills the 100 bytes at kRptGroupEntries with 0x11, so any write past the slot tables would
    // show.
    std::fill(t.img() + kRptGroupEntries, t.img() + kRptGroupEntries + 100, 0x11);

    // The slot tables end where the repeater group counts begin.
    EXPECT_EQ(ClearMemGroups(t.img(), 95, 50), 50);
    EXPECT_EQ(GetMemGroupChCount(t.img(), 94), 2);
    EXPECT_EQ(GetMemGroupChCount(t.img(), 99), 0);
    EXPECT_EQ(t.img()[kRptGroupEntries], 0x11);
    // A range starting at -3 with count 5 reaches groups 0 and 1 only: group 1 empties and group 2
    // keeps its channels.
    EXPECT_EQ(ClearMemGroups(t.img(), -3, 5), 5);
    EXPECT_EQ(GetMemGroupChCount(t.img(), 1), 0);
    EXPECT_EQ(GetMemGroupChCount(t.img(), 2), 2);
    ExpectPoolConsistent(t.img());

    // Deleting 10 groups at 98 deletes the two that exist there.
    EXPECT_EQ(DeleteMemGroups(t.img(), 98, 10), 2);
    EXPECT_EQ(GetMemGroupCount(t.img()), 98);
    // Group 100 lies past the table, so nothing is deleted.
    EXPECT_EQ(DeleteMemGroups(t.img(), 100, 1), 0);
    // From group 90, 20 groups are asked for, but only the 8 in use (90..97) go, leaving 90
    // groups.
    EXPECT_EQ(DeleteMemGroups(t.img(), 90, 20), 8);
    EXPECT_EQ(GetMemGroupCount(t.img()), 90);
    EXPECT_EQ(DeleteMemGroups(t.img(), 90, 1), 0);  // not in use
    EXPECT_EQ(GetMemGroupCount(t.img()), 90);
    // A negative first group deletes nothing.
    EXPECT_EQ(DeleteMemGroups(t.img(), -1, 1), 0);
    // None of the clears or deletes above touched the repeater group counts.
    EXPECT_TRUE(std::all_of(t.img() + kRptGroupEntries, t.img() + kRptGroupEntries + 100,
                            [](std::uint8_t b) { return b == 0x11; }));
    ExpectPoolConsistent(t.img());
}

TEST(MemGroup, MoveGroupsCarriesRowsNamesCountsAndRememberedSlots)
{
    LoadedImage t;
    t.MakeGroups({1, 2, 3});
    SetMemGroupName(t.img(), 0, "Zero");
    SetMemGroupName(t.img(), 2, "Two");
    SetBandRememberedSlot(t.img(), 0, 7, 0);
    const std::vector<int> row0 = t.Row(0);
    const std::vector<int> row1 = t.Row(1);
    const std::vector<int> row2 = t.Row(2);

    // Groups 1..2 move down by one. Their rows shift to 0..1, and group 0's row, name, count and
    // remembered slot go to the far end, group 2.
    EXPECT_EQ(MoveMemGroups(t.img(), 1, 2, -1), 2);
    EXPECT_EQ(t.Row(0), row1);
    EXPECT_EQ(t.Row(1), row2);
    EXPECT_EQ(t.Row(2), row0);
    // Names read back padded with spaces to 16 characters.
    EXPECT_EQ(GetMemGroupNameText(t.img(), 2), "Zero            ");
    EXPECT_EQ(GetMemGroupNameText(t.img(), 1), "Two             ");
    EXPECT_EQ(GetMemGroupChCount(t.img(), 2), 1);
    EXPECT_EQ(GetBandRememberedSlot(t.img(), 2, 0), 7);
    // Group 0 has no lower neighbour, so the move does nothing and returns 0.
    EXPECT_EQ(MoveMemGroups(t.img(), 0, 1, -1), 0);
    ExpectPoolConsistent(t.img());

    // A negative remembered slot (a signed byte) stays behind: the far end
    // keeps the slot it holds, while a slot of 0..127 goes along.
    SetBandRememberedSlot(t.img(), 0, 0xFF, 0);
    SetBandRememberedSlot(t.img(), 0, 12, 1);
    SetBandRememberedSlot(t.img(), 1, 4, 0);
    SetBandRememberedSlot(t.img(), 1, 5, 1);
    // Group 1 swaps with group 0 per band. Band 0's 4 goes to group 0, while group 0's 0xFF is not
    // carried, so group 1 keeps 4. Band 1's 12 moves to group 1.
    EXPECT_EQ(MoveMemGroups(t.img(), 1, 1, -1), 1);
    EXPECT_EQ(GetBandRememberedSlot(t.img(), 0, 0), 4);
    EXPECT_EQ(GetBandRememberedSlot(t.img(), 1, 0), 4);
    EXPECT_EQ(GetBandRememberedSlot(t.img(), 1, 1), 12);
}

TEST(MemGroup, MoveGroupsTakesTheBandsCurrentGroupAlong)
{
    // Groups 1..2 move one place; the neighbour goes to the block's far end.
    struct Case {
        int direction;
        int current;
        int expect;
    } cases[] = {
        {-1, 1, 0}, {-1, 2, 1}, {-1, 0, 2},     {-1, 3, 3},     {+1, 1, 2},     {+1, 2, 3},
        {+1, 3, 1}, {+1, 0, 0}, {+1, 101, 101}, {-1, 102, 102}, {+1, 255, 255},
    };
    // Moving the block 1..2 by -1 takes current group 1 to 0, 2 to 1, and neighbour 0 to 2. Moving
    // it by +1 takes 1 to 2, 2 to 3, and neighbour 3 to 1. Groups outside the move, and 101, 102
    // and 255, stay where they are.
    for (const Case& c : cases) {
        LoadedImage t;
        t.MakeGroups({1, 2, 3, 4, 5});
        SetCurrent(t.img(), 1, c.current, 1);
        SetCurrent(t.img(), 0, 4, 0);
        EXPECT_EQ(MoveMemGroups(t.img(), 1, 2, c.direction), 2);
        EXPECT_EQ(GetBandCurrentGroup(t.img(), 1), c.expect) << c.direction << " " << c.current;
        // Band 1's slot, big-endian at kCurSlot + 2, is still the 1 set above.
        EXPECT_EQ(GetBe16(t.img() + kCurSlot + 2), 1);
        EXPECT_EQ(GetBandCurrentGroup(t.img(), 0), 4);
        EXPECT_FALSE(GetDirtyFlags().bandGroup[1]) << "the band stands on the same channel";
    }
}

TEST(MemGroup, ClearGroupsResetsTheCurrentChannelOfTheGroupsAskedFor)
{
    LoadedImage t;
    t.MakeGroups({1, 0, 0, 1});  // groups 1 and 2 empty: freeing their slots resets nothing
    const auto remembered = [&t](int g) { return GetBandRememberedSlot(t.img(), g, 0); };
    // Group 1's band-0 remembered slot in the defaults is the value a reset restores.
    const int defaultSlot = GetBandRememberedSlot(t.defaults.Bytes(), 1, 0);
    for (int g = 0; g < 4; ++g)
        SetBandRememberedSlot(t.img(), g, defaultSlot + 9, 0);

    // Groups 1 and 2 go back to the default slot although they hold no channels, while groups 0
    // and 3, outside the range, keep theirs.
    EXPECT_EQ(ClearMemGroups(t.img(), 1, 2), 2);
    EXPECT_EQ(remembered(0), defaultSlot + 9);
    EXPECT_EQ(remembered(1), defaultSlot);
    EXPECT_EQ(remembered(2), defaultSlot);
    EXPECT_EQ(remembered(3), defaultSlot + 9);

    // A negative count clears every group from first on and resets none
    // beyond what freeing a filled slot resets.
    SetBandRememberedSlot(t.img(), 1, defaultSlot + 9, 0);
    // With count -1, all groups from 1 on are cleared and 100 is returned. Group 3 empties, but
    // group 1, already empty, is not reset.
    EXPECT_EQ(ClearMemGroups(t.img(), 1, -1), 100);
    EXPECT_EQ(GetMemGroupChCount(t.img(), 3), 0);
    EXPECT_EQ(remembered(1), defaultSlot + 9);
    ExpectPoolConsistent(t.img());
}

TEST(MemGroup, ChainsFollowTheSlotTables)
{
    LoadedImage t;
    t.MakeGroups({3, 0});
    std::uint8_t* img = t.img();
    MoveMemSlots(img, 0, 0, 1, +1);  // slots now b, a, c
    // The list always has 1000 entries, with 0xFFFFFFFF after the group's three channels.
    const std::vector<std::uint32_t> list = GetGroupChannelList(img, 0);
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list[3], 0xFFFFFFFFu);

    // Each group record holds a big-endian chain head at offset 1. Each channel's kMemChNext entry
    // gives the next channel in slot order, ending in 0xFFFF. An empty group's head is 0xFFFF.
    WriteGroupChain(img, 0);
    WriteGroupChain(img, 1);
    const std::uint8_t* rec0 = img + kMemGroup;
    EXPECT_EQ(GetBe16(rec0 + 1), list[0]);
    EXPECT_EQ(GetBe16(img + kMemChNext + 2 * list[0]), list[1]);
    EXPECT_EQ(GetBe16(img + kMemChNext + 2 * list[1]), list[2]);
    EXPECT_EQ(GetBe16(img + kMemChNext + 2 * list[2]), 0xFFFF);
    EXPECT_EQ(GetBe16(img + kMemGroup + kMemGroupSize + 1), 0xFFFF);  // empty group

    WriteFreeChain(img, 0);
    // The free chain stores a head and a tail. Channels 0..2 sit in group 0, so the free chain
    // runs from 3 to 999 in order.
    EXPECT_EQ(GetBe16(img + kMemChFreeChain), 3);
    EXPECT_EQ(GetBe16(img + kMemChFreeChain + 2), 999);
    EXPECT_EQ(GetBe16(img + kMemChNext + 2 * 3), 4);
    EXPECT_EQ(GetBe16(img + kMemChNext + 2 * 999), 0xFFFF);

    // A full pool has no free chain.
    InsertMemGroups(img, 2, 10);
    // Twelve groups of 100 slots take every one of the 1000 channels.
    for (int g = 0; g < 12; ++g)
        AllocMemSlots(img, g, 0, 100);
    ASSERT_EQ(GetMemChTotal(img), 1000);
    // With no free channel, both the head and the tail are 0xFFFF.
    WriteFreeChain(img, 5);
    EXPECT_EQ(GetBe16(img + kMemChFreeChain), 0xFFFF);
    EXPECT_EQ(GetBe16(img + kMemChFreeChain + 2), 0xFFFF);

    // Call channels of the default image: all four in use, no free chain.
    EXPECT_EQ(CountUsedCallChs(img), 4);
    // kCallGroup selects the call-channel pool, whose chain is kept at kCallGroupChain.
    WriteFreeChain(img, kCallGroup);
    EXPECT_EQ(GetBe16(img + kCallGroupChain + 2), 0xFFFF);
}

TEST(MemGroup, BookkeepingFlagsFollowTheCurrentChannels)
{
    LoadedImage t;
    t.MakeGroups({5, 5});
    std::uint8_t* img = t.img();
    SetCurrent(img, 0, 1, 3);
    SetCurrent(img, 1, 0, 2);
    img[kCurCallCh] = 2;
    img[kCurCallCh + 1] = 0;
    img[kCurRadioMem] = 4;
    img[kCurRadioMem + 1] = 9;

    // Band 0 stands on group 1 slot 3, so only that slot marks it, and band 1 on group 0 stays
    // clean.
    MarkBandDirtyIfCurrentCh(img, 1, 2);
    EXPECT_FALSE(GetDirtyFlags().bandGroup[0]);
    MarkBandDirtyIfCurrentCh(img, 1, 3);
    EXPECT_TRUE(GetDirtyFlags().bandGroup[0]);
    EXPECT_FALSE(GetDirtyFlags().bandGroup[1]);

    // kCurCallCh holds one byte per band. Band 0 is on call channel 2 and band 1 on 0, so naming
    // channel 0 marks band 1 only.
    MarkBandDirtyIfCurrentCallCh(img, 0);
    EXPECT_FALSE(GetDirtyFlags().bandCallCh[0]);
    EXPECT_TRUE(GetDirtyFlags().bandCallCh[1]);

    // The radio stands on group 4 channel 9, so channel 8 leaves it clean, while resetting group 4
    // restores the default byte and marks it.
    MarkRadioDirtyIfCurrentCh(img, 4, 8);
    EXPECT_FALSE(GetDirtyFlags().radioCh);
    ResetRadioCurrentChIfGroup(img, 4);
    EXPECT_TRUE(GetDirtyFlags().radioCh);
    EXPECT_EQ(img[kCurRadioMem + 1], t.defaults.Bytes()[kCurRadioMem + 1]);

    // Freeing a slot of band B's current group puts band B on the group's
    // default remembered slot.
    GetDirtyFlags().Clear();
    SetBandRememberedSlot(img, 0, 4, 1);
    // Band 1's current group is 0, so freeing slot 4 resets both its remembered slot and its
    // current slot to 0.
    FreeMemSlots(img, 0, 4, 1);
    EXPECT_TRUE(GetDirtyFlags().bandGroup[1]);
    EXPECT_EQ(GetBandRememberedSlot(img, 0, 1), 0);
    EXPECT_EQ(GetBe16(img + kCurSlot + 2), 0);

    // The controller's own flags take over when installed.
    stDirtyFlags own;
    // Between the two calls, flags land in own rather than in the shared set; clearing the current
    // groups marks both bands.
    SetDirtyFlags(&own);
    ClearBandCurrentGroups(img);
    SetDirtyFlags(nullptr);
    EXPECT_TRUE(own.bandGroup[0] && own.bandGroup[1]);
    EXPECT_EQ(GetBandCurrentGroup(img, 0), 255);
}

TEST(MemGroup, ConversionsAndLabel)
{
    struct Case {
        int g, slot, index, kind;
    };
    // A memory group g and slot s give index 100 * g + s, so 99/99 gives 9999. Groups 101 and 102
    // keep the slot as the index. Group 100 and group -1 give -1 and kind 0.
    for (const Case c : {Case{0, 0, 0, 2}, Case{99, 99, 9999, 2}, Case{101, 7, 7, 3}, Case{102, 3, 3, 4},
                         Case{100, 1, -1, 0}, Case{-1, 0, -1, 0}}) {
        EXPECT_EQ(MemGroupSlotToIndex(c.g, c.slot), c.index) << c.g;
        EXPECT_EQ(MemGroupToChType(c.g), c.kind) << c.g;
    }
    // Tree ids are groups 0..99 plus 2. Id 102 maps to no group, and 103 and 104 map to 101 and
    // 102.
    EXPECT_EQ(TreeIdToMemGroup(2), 0);
    EXPECT_EQ(TreeIdToMemGroup(101), 99);
    EXPECT_EQ(TreeIdToMemGroup(102), -1);
    EXPECT_EQ(TreeIdToMemGroup(103), 101);
    EXPECT_EQ(TreeIdToMemGroup(104), 102);
    int group = 0;
    // Call index 6 gives group 102 slot 2, and memory index 4321 splits into group 43 slot 21.
    EXPECT_EQ(IndexToSlot(kChCall, 6, group), 2);
    EXPECT_EQ(group, 102);
    EXPECT_EQ(IndexToSlot(kChMemory, 4321, group), 21);
    EXPECT_EQ(group, 43);

    LoadedImage t;
    SetMemGroupName(t.img(), 5, "Club");
    std::string label;
    FormatMemGroupLabel(label, t.img(), 5, 1);
    // The label is the two-digit group, a colon and the name padded to 16 characters; flag 1 adds
    // a leading space, and flag 0 starts with the digits.
    EXPECT_EQ(label, " 05: Club            ");
    FormatMemGroupLabel(label, t.img(), 12, 0);
    EXPECT_EQ(label.substr(0, 4), "12: ");
}

TEST(MemGroup, TemplateIsTakenOnlyByARecordNotInUse)
{
    LoadedImage t;
    datCh tmpl(t.defaults.Bytes());
    tmpl.Read(kChTemplate, 4);

    datCh unused(t.img());
    unused.Read(kChMemory, 0);  // empty slot
    ASSERT_FALSE(unused.IsInUse());
    std::string pending = "Pending";
    // The empty record takes mode and step from template 4, the given frequency and the pending
    // name. The pending name is then cleared, and 1 is returned.
    EXPECT_EQ(SetChannelInUse(unused, 145500000, 4, &pending), 1);
    EXPECT_TRUE(unused.IsInUse());
    EXPECT_EQ(unused.freq, 145500000u);
    EXPECT_EQ(unused.mode, tmpl.mode);
    EXPECT_EQ(unused.step, tmpl.step);
    EXPECT_EQ(std::string(unused.name, 16), "Pending         ");
    EXPECT_TRUE(pending.empty());

    datCh inUse(t.img());
    inUse.freq = 430000000;
    inUse.mode = kModeDv;
    // A record that already counts as in use keeps its frequency and mode.
    TakeTemplateIfUnused(inUse, 0, 4);
    EXPECT_EQ(inUse.freq, 430000000u);
    EXPECT_EQ(inUse.mode, kModeDv);
}

TEST(MemGroup, SetChannelInUseFitsTheFrequencyToTheStepGrid)
{
    ScopedDestination dest(0);
    LoadedImage t;
    datCh rec(t.img());
    rec.freq = 430000000;
    // 145002600 is 2400 Hz below 145005000 but 2600 Hz above 145000000, so it snaps up.
    SetChannelInUse(rec, 145002600, 4);
    EXPECT_EQ(rec.freq, 145005000u);
    rec.freq = 118004200;  // no frequency given: the record's own is fitted
    SetChannelInUse(rec, 0, 1);
    // 118004200 lies in the air band: it is 4133 Hz from 118008333 and 4200 Hz from 118000000, so
    // it goes to the 8.33 kHz point.
    EXPECT_EQ(rec.freq, 118008333u);
}

TEST(MemGroup, PasteAllocatesOnlyForRowsInUseAndReportsAShortPool)
{
    LoadedImage t;
    t.MakeGroups({3, 0});
    std::uint8_t* img = t.img();
    FreeMemSlots(img, 0, 1, 1);  // rows: in use, empty, in use
    datCh rec(img);
    rec.Read(kChMemory, 0);
    std::memcpy(rec.name, "First           ", 16);
    rec.WriteBack();

    datClipCh clip;
    // The clip holds three rows, the middle one empty.
    CopyMemSlotsToClip(clip, img, 0, 0, 3);
    // Pasting at group 1 slot 10 allocates channels only for rows 0 and 2 and copies their
    // contents, so memory index 110 gets the name written above.
    EXPECT_TRUE(PasteMemSlotsFromClip(clip, img, 1, 10, 3));
    EXPECT_NE(GetMemSlot(img, 1, 10), kNoChannel);
    EXPECT_EQ(GetMemSlot(img, 1, 11), kNoChannel);
    EXPECT_NE(GetMemSlot(img, 1, 12), kNoChannel);
    rec.Read(kChMemory, 110);
    EXPECT_EQ(std::string(rec.name, 16), "First           ");
    ExpectPoolConsistent(img);

    // With one free channel left only the first row is placed.
    InsertMemGroups(img, 2, 10);
    for (int g = 2; g < 12; ++g)
        AllocMemSlots(img, g, 0, 100);
    FreeMemSlots(img, 2, 0, 1);
    ASSERT_EQ(GetMemChTotal(img), 999);
    // With one free channel, only the first row is placed, the rest stay empty, and the paste
    // returns false.
    EXPECT_FALSE(PasteMemSlotsFromClip(clip, img, 1, 50, 3));
    EXPECT_NE(GetMemSlot(img, 1, 50), kNoChannel);
    EXPECT_EQ(GetMemSlot(img, 1, 52), kNoChannel);
    ExpectPoolConsistent(img);
}

// Random group and slot edits keep the pool consistent, and saving
// (order tables) then loading (working tables) gives back every slot table.
TEST(MemGroup, RandomEditsKeepThePoolConsistentAndSurviveSaveAndLoad)
{
    LoadedImage t;
    std::uint8_t* img = t.img();
    datClipCh clip;
    // A fixed seed makes every run apply the same sequence of edits.
    std::mt19937 rng(7700);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int step = 0; step < 3000; ++step) {
        const int used = GetMemGroupCount(img);
        const int g = used > 0 ? pick(0, used - 1) : 0;
        const int first = pick(0, 99);
        // n is chosen so that first + n never passes the 100 slots.
        const int n = pick(1, 100 - first);
        // With no groups in use only an insert can run. Otherwise each of the ten operations is
        // picked, and deletes and clears then run only at lower odds.
        switch (used == 0 ? 0 : pick(0, 9)) {
        case 0:
            InsertMemGroups(img, pick(0, used), pick(1, 5));
            break;
        case 1:
            if (pick(0, 3) == 0)
                DeleteMemGroups(img, g, pick(1, 3));
            break;
        case 2:
            if (g + 1 < used)
                MoveMemGroups(img, g, 1, +1);
            break;
        case 3:
            if (pick(0, 4) == 0)
                ClearMemGroups(img, g, 1);
            break;
        case 4:
            AllocMemSlots(img, g, first, n);
            break;
        case 5:
            DeleteMemSlots(img, g, first, std::min(n, 5));
            break;
        case 6:
            InsertMemSlots(img, g, first, std::min(n, 5));
            break;
        case 7:
            // The three-slot block needs a neighbour slot on both sides.
            if (first > 0 && first + 3 < 100)
                MoveMemSlots(img, g, first, 3, pick(0, 1) ? 1 : -1);
            break;
        case 8:
            CopyMemSlotsToClip(clip, img, g, first, std::min(n, 10));
            break;
        case 9:
            if (clip.GetCount() > 0)
                PasteMemSlotsFromClip(clip, img, g, first, std::min(n, clip.GetCount()));
            break;
        }
        // The check runs every 100 steps and stops at the first fatal failure, so one bad edit
        // does not flood the output.
        if (step % 100 == 0) {
            ExpectPoolConsistent(img);
            if (HasFatalFailure())
                return;
        }
    }
    ExpectPoolConsistent(img);

    // Works on a copy so that img stays as the reference each rebuilt row is compared against.
    cmcEeprom saved(t.image);
    BuildOrderTables(saved);
    PrepareLoadedImage(saved);
    for (int g = 0; g < kMemGroupCount; ++g) {
        ASSERT_EQ(t.Row(g), [&] {
            std::vector<int> row;
            for (int s = 0; s < 100; ++s)
                row.push_back(GetMemSlot(saved.Bytes(), g, s));
            return row;
        }()) << "group " << g;
        EXPECT_EQ(GetMemGroupChCount(saved.Bytes(), g), GetMemGroupChCount(img, g));
    }
    ExpectPoolConsistent(saved.Bytes());
}

TEST(MemGroup, NotifyVariantsAnnounceTheGroupNode)
{
    struct Seen {
        std::vector<int> ids, p1s;
    } seen;
    auto listener = [](void* ctx, const stEvent& e) {
        static_cast<Seen*>(ctx)->ids.push_back(e.id);
        static_cast<Seen*>(ctx)->p1s.push_back(e.p1);
    };
    // The listener is attached before the fixture exists and removed before its destructor
    // destroys the event bus.
    cmcEvMan::Instance().Listen(listener, &seen);
    LoadedImage t;
    t.MakeGroups({0, 0, 0, 0});
    AllocMemSlotsAndNotify(t.img(), 3, 0, 2);
    cmcEvMan::Instance().Unlisten(listener, &seen);
    // Allocating in group 3 sends event 57 and then 54. The last carries p1 5, the tree id that
    // TreeIdToMemGroup maps to group 3.
    EXPECT_EQ(seen.ids, (std::vector<int>{57, 54}));
    EXPECT_EQ(seen.p1s.back(), 5);
}

}  // namespace
