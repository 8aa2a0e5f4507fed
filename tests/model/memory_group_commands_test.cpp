// Memory channels as slots of their groups and memory groups as rows: pastes
// that take channels of the 1,000-channel pool, slot moves, clears, deletes
// and inserts, and the group operations of the tree and the group sheet with
// the tree's nodes, the home channel's reference and the limits.
#include <string>
#include <vector>

#include "base/numutil.h"
#include "image/layout.h"
#include "image/memgroup_fixture.h"
#include "list_edit_fixture.h"
#include "model/list_refs.h"
#include "model/memory_group_commands.h"

using namespace cell;

namespace {

constexpr int kOk = platform::kIdOk;
constexpr int kCancel = platform::kIdCancel;
constexpr int kHmchGroup = 0x3CA38;

class MemoryGroupCommands : public ListEditTest {
protected:
    MemoryGroupCommands()
    {
        // The tree's parent of the group nodes, with the groups in use below it.
        t.ui.AddNode(t.main().GetGroupParentCall());
        t.main().SetMemoryGroupNodeCount(GetMemGroupCount(image()));
    }
    std::string Slot(int g, int p) const { return NameOf(kChMemory, MemGroupSlotToIndex(g, p)); }
    void SetHomeChannel(int g, int p)
    {
        image()[kHmchGroup] = static_cast<std::uint8_t>(g);
        PutBe16(image() + kHmchGroup + 1, static_cast<std::uint32_t>(p));
    }
    std::pair<int, int> HomeChannel() const
    {
        const stHmchMemoryRef r = GetHmchMemory(image());
        return {r.group, r.position};
    }
    int GroupNodes() { return t.main().GetGroupNodeCount(); }
};

TEST_F(MemoryGroupCommands, PasteTakesPoolChannelsAndStopsAtTheGroupsEnd)
{
    for (int p = 0; p < 10; ++p)
        PutMemory(0, p, ("M" + std::to_string(p)).c_str());
    PutMemory(1, 96, "OLD");
    Run(CL_PMenu_Copy, kChMemory, 0, 0, 0, 9);
    const int total = GetMemChTotal(image());
    t.boxes.Answer({kOk, kOk});
    const Outcome out = Run(CL_PMenu_Paste, kChMemory, 1, 95);
    ASSERT_EQ(Boxes(), 2);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Conv_Overwrite"));
    EXPECT_EQ(Slot(1, 95), "M0");
    EXPECT_EQ(Slot(1, 99), "M4");
    EXPECT_EQ(GetMemChTotal(image()), total + 4);  // five pasted over one that was there
    EXPECT_EQ(out.first, 95);
    EXPECT_EQ(out.last, 99);
    ExpectPoolConsistent(image());

    // An unused record in the middle leaves its slot empty.
    Run(CL_PMenu_Delete, kChMemory, 0, 1);
    Run(CL_PMenu_Copy, kChMemory, 0, 0, 0, 2);  // M0, M2, M3 after the delete
    FreeMemSlots(image(), 0, 1, 1);              // the middle one unused
    Run(CL_PMenu_Copy, kChMemory, 0, 0, 0, 2);
    const int before = GetMemChTotal(image());
    Run(CL_PMenu_Paste, kChMemory, 2, 0);
    EXPECT_EQ(GetMemChTotal(image()), before + 2);
    EXPECT_EQ(Slot(2, 1), "");
    ExpectPoolConsistent(image());
}

TEST_F(MemoryGroupCommands, SlotQuestionsLookAtTheSheetsOwnGroup)
{
    PutMemory(0, 3, "G0");
    PutMemory(5, 9, "G5");
    Run(CL_PMenu_Clear, kChMemory, 5, 3, 3, 4);
    EXPECT_EQ(Boxes(), 0);  // group 0's slot 3 is not this sheet's

    PutMemory(5, 99, "LAST");
    const int total = GetMemChTotal(image());
    t.boxes.Answer(kOk);
    const Outcome out = Run(CL_PMenu_Insert, kChMemory, 5, 0);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Conv_Overflow"));
    EXPECT_EQ(Slot(5, 10), "G5");
    EXPECT_EQ(GetMemChTotal(image()), total - 1);  // the last slot's channel is back in the pool
    EXPECT_EQ(out.first, 0);
    ExpectPoolConsistent(image());
}

TEST_F(MemoryGroupCommands, SlotMovesAndDeletesCarryTheHomeChannel)
{
    for (int p = 0; p < 6; ++p)
        PutMemory(4, p, ("P" + std::to_string(p)).c_str());
    SetHomeChannel(4, 1);
    const Outcome out = Run(CL_PMenu_CarryDown, kChMemory, 4, 2, 1, 2);
    EXPECT_EQ(Slot(4, 3), "P2");
    EXPECT_EQ(Slot(4, 1), "P3");
    EXPECT_EQ(HomeChannel(), std::make_pair(4, 2));  // still on P1
    EXPECT_EQ(out.moveTo, 3);

    SetHomeChannel(4, 5);
    t.boxes.Answer(kOk);
    Run(CL_PMenu_Delete, kChMemory, 4, 0, 0, 1);
    EXPECT_EQ(Slot(4, 3), "P5");
    EXPECT_EQ(HomeChannel(), std::make_pair(4, 3));
    ExpectPoolConsistent(image());
}

TEST_F(MemoryGroupCommands, DeletingAGroupRenumbersTheLaterOnesAndTheirReferences)
{
    for (int g = 0; g < 10; ++g)
        PutMemory(g, 0, ("GROUP" + std::to_string(g)).c_str());
    t.main().SetMemoryGroupNodeCount(10);
    SetHomeChannel(7, 0);
    t.boxes.Answer(kOk);
    EXPECT_EQ(DeleteMemoryGroups(image(), 3, 1, true), 1);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Confirm_Delete_Group"));
    EXPECT_EQ(GetMemGroupCount(image()), 9);
    EXPECT_EQ(Slot(3, 0), "GROUP4");
    EXPECT_EQ(Slot(8, 0), "GROUP9");
    EXPECT_EQ(GroupNodes(), 9);
    EXPECT_EQ(HomeChannel(), std::make_pair(6, 0));

    SetHomeChannel(3, 0);
    t.boxes.Answer(kCancel);
    EXPECT_EQ(DeleteMemoryGroups(image(), 3, 1, true), 0);
    EXPECT_EQ(GetMemGroupCount(image()), 9);
    t.boxes.Answer(kOk);
    DeleteMemoryGroups(image(), 3, 1, true);
    EXPECT_EQ(HomeChannel().first, 0xFF);
    // Past the groups in use nothing is asked or deleted.
    t.boxes.Clear();
    EXPECT_EQ(DeleteMemoryGroups(image(), 8, 3, true), 0);
    EXPECT_EQ(DeleteMemoryGroups(image(), 101, 1, true), 0);
    EXPECT_EQ(Boxes(), 0);
    ExpectPoolConsistent(image());
}

TEST_F(MemoryGroupCommands, MovingAGroupCarriesItsChannelsNameFlagsAndMarks)
{
    for (int g = 0; g < 3; ++g)
        PutMemory(g, 0, ("GROUP" + std::to_string(g)).c_str());
    SetMemGroupName(image(), 2, "Third");
    t.main().SetMemoryGroupNodeCount(3);
    std::uint8_t* flags = image() + 0x3E944;  // band 0's group flag set
    SetBit(flags, 1, 1);
    SetBit(flags, 2, 0);
    SetHomeChannel(2, 0);

    EXPECT_TRUE(MoveMemoryGroups(image(), 2, 1, false));
    EXPECT_EQ(Slot(1, 0), "GROUP2");
    EXPECT_EQ(Slot(2, 0), "GROUP1");
    EXPECT_EQ(GetMemGroupNameText(image(), 1).substr(0, 5), "Third");
    EXPECT_FALSE(TestBit(flags, 1));
    EXPECT_TRUE(TestBit(flags, 2));
    EXPECT_EQ(HomeChannel(), std::make_pair(1, 0));
    EXPECT_EQ(CountEvents(ev::GroupsChanged), 1);

    // The first group up and the last one in use down: nothing moves.
    const auto before = std::vector<std::uint8_t>(image(), image() + layout::kImageSize);
    EXPECT_FALSE(MoveMemoryGroups(image(), 0, 1, false));
    EXPECT_FALSE(MoveMemoryGroups(image(), 2, 1, true));
    EXPECT_EQ(std::vector<std::uint8_t>(image(), image() + layout::kImageSize), before);
}

TEST_F(MemoryGroupCommands, GroupSheetRowsStayWithinTheGroupsInUse)
{
    for (int g = 0; g < 4; ++g)
        PutMemory(g, 0, ("GROUP" + std::to_string(g)).c_str());
    t.main().SetMemoryGroupNodeCount(4);
    // Rows 2..4 reach the empty row after the last group: up moves the two
    // real groups only, so no group goes past the groups in use.
    const Outcome out = Run(CL_PMenu_CarryUp, kChMemGroup, 0, 4, 2, 4);
    EXPECT_EQ(GetMemGroupCount(image()), 4);
    EXPECT_EQ(Slot(1, 0), "GROUP2");
    EXPECT_EQ(Slot(2, 0), "GROUP3");
    EXPECT_EQ(Slot(3, 0), "GROUP1");
    EXPECT_EQ(out.moveTo, 1);
    t.boxes.Answer(kOk);
    Run(CL_PMenu_Delete, kChMemGroup, 0, 4, 3, 4);
    EXPECT_EQ(GetMemGroupCount(image()), 3);
    EXPECT_EQ(Slot(2, 0), "GROUP3");
    ExpectPoolConsistent(image());
}

TEST_F(MemoryGroupCommands, ClearOfTheSkipListFromTheTree)
{
    PutChannel(kChSkip, 4, "SKIP4");
    PutChannel(kChSkip, 80, "SKIP80");
    SetHomeChannel(kSkipGroup, 4);
    t.boxes.Answer(kOk);
    ClearMemoryGroups(image(), kSkipGroup, 1, true);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Confirm_Clear_Group"));
    EXPECT_EQ(CountUsedSkipChs(image()), 0);
    EXPECT_EQ(HomeChannel().first, 0xFF);  // it named a channel that is gone

    // A memory group that holds nothing clears without a question.
    PutMemory(0, 0, "A");
    FreeMemSlots(image(), 0, 0, 1);
    t.boxes.Clear();
    ClearMemoryGroups(image(), 0, 1, true);
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(MemoryGroupCommands, GroupLimitsShowTheirMessage)
{
    EXPECT_TRUE(AddMemGroupAtEnd(true));
    EXPECT_EQ(GroupNodes(), GetMemGroupCount(image()));
    InsertMemGroups(image(), 0, layout::kMemGroupCount - GetMemGroupCount(image()));
    t.main().SetMemoryGroupNodeCount(layout::kMemGroupCount);
    EXPECT_FALSE(AddMemGroupAtEnd(true));
    EXPECT_TRUE(LastBoxWas("GI_AppMess_GroupErr_Overflow"));
    t.boxes.Clear();
    Run(CL_PMenu_Insert, kChMemGroup, 0, 5);
    EXPECT_EQ(GetMemGroupCount(image()), layout::kMemGroupCount);
    ASSERT_EQ(Boxes(), 1);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_GroupErr_Overflow"));
    EXPECT_EQ(CountEvents(ev::ListRowsAppended), 0);
}

}  // namespace
