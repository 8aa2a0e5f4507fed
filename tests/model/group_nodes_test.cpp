// Memory-group tree nodes: their captions and images, the marks that follow
// group operations, and the remembered positions of the group sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "model_fixture.h"

namespace {

class GroupNodes : public ::testing::Test {
protected:
    // Four fixed nodes (two tree tops, the skip sheet 103 and the call sheet 104) plus ten memory
    // groups give 14 nodes, group g having node id g + 2.
    GroupNodes()
    {
        t.Attach();
        for (const char* call : {"GI_Sheet_TreeTop,0", "GI_Sheet_TreeTop,102", "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0",
                                 "[St_ColCut_Simplex]GI_Sheet_CallCh,104,0"})
            t.ui.AddNode(call);
        InsertMemGroups(t.img(), 0, 10);
        t.main().SetMemoryGroupNodeCount(10);
    }

    std::vector<int> Marks(int n)
    {
        // Overlays of the group nodes 2 to n + 1, one per group 0 to n - 1.
        std::vector<int> marks;
        for (int g = 0; g < n; ++g)
            marks.push_back(t.ui.OverlayOf(g + 2));
        return marks;
    }
    void SetMarks(const std::vector<int>& marks)
    {
        for (std::size_t g = 0; g < marks.size(); ++g)
            t.ui.SetNodeOverlay(t.ui.FindNodeIndex(static_cast<int>(g) + 2), marks[g]);
    }
    void SendGroupsChanged(int mode, int first, std::vector<std::int32_t> data)
    {
        // The length is in bytes, four per 32-bit value.
        cmcEvMan::Instance().SendData(ev::GroupsChanged, mode, first, data.data(), static_cast<int>(data.size() * 4));
    }
    // The remembered row equals the group number, so a later shift shows as a row that no longer
    // matches its group.
    void Remember(int g) { t.main().AddSheetPosition({t.main().FormatGroupNodeCall(g), g, g, 0, 0}); }
    // The groups whose sheet positions are remembered, by the row kept for them.
    std::vector<std::pair<int, int>> Remembered()
    {
        std::vector<std::pair<int, int>> out;
        for (const stSheetPosition& p : t.main().SheetPositions())
            out.push_back({FakeMainUi::NodeId(p.call) - 2, p.row});
        std::sort(out.begin(), out.end());
        return out;
    }

    TestController t{0};
};

TEST_F(GroupNodes, NodesFollowTheGroupCountWithTheirCallsCaptionsAndImages)
{
    ASSERT_EQ(t.ui.nodes.size(), 14u);
    // A group node's call holds its node id and then its group number, as ",11,9" for group 9; an
    // empty group shows kEmptyGroupImage.
    EXPECT_EQ(t.ui.nodes[2].call, "[St_CCGroup]GI_Sheet_MemoryCH,2,0");
    EXPECT_EQ(t.ui.nodes[11].call, "[St_CCGroup]GI_Sheet_MemoryCH,11,9");
    EXPECT_EQ(t.ui.nodes[2].image, indMain::kEmptyGroupImage);

    AllocMemSlots(t.img(), 4, 0, 1);
    SetMemGroupName(t.img(), 4, "Repeaters");
    // Once group 4 has a channel and a name, a refresh from group 3 gives it the numbered caption
    // and the used-group image.
    cmcEvMan::Instance().Send(ev::RefreshGroupNodes, 3, 0);
    const FakeMainUi::Node& node = t.ui.nodes[static_cast<std::size_t>(t.ui.FindNodeIndex(6))];
    EXPECT_EQ(node.caption.substr(0, 13), "04: Repeaters");
    EXPECT_EQ(node.image, indMain::kGroupImage);
    EXPECT_TRUE(t.ui.nodes[4].caption.empty());  // before group 3

    // Cutting the count from 10 to 7 returns the change, -3, and removes nodes 9 to 11, so the
    // skip node moves up to index 9.
    EXPECT_EQ(t.main().SetMemoryGroupNodeCount(7), -3);
    EXPECT_EQ(t.ui.FindNodeIndex(9), -1);
    EXPECT_EQ(t.ui.FindNodeIndex(8), 8);
    EXPECT_EQ(t.ui.nodes[9].call, "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0");
}

TEST_F(GroupNodes, MarksShiftWithTheGroupOperations)
{
    // One mark per group; -1 is also what new, cleared and dropped groups get in the expected
    // rows.
    const std::vector<int> before = {0, 1, -1, 0, 1, 0, -1, 1, 0, 1};
    struct Case {
        const char* what;
        int mode, first;
        std::vector<std::int32_t> data;
        int inUse;  // groups in use after the operation
        std::vector<int> after;
    } cases[] = {
        {"delete group 3", 1, 3, {1, 10}, 9, {0, 1, -1, 1, 0, -1, 1, 0, 1, -1}},
        {"insert two at 1", 0, 1, {2}, 10, {0, -1, -1, 1, -1, 0, 1, 0, -1, 1}},
        {"move group 5 down", 2, 5, {1}, 10, {0, 1, -1, 0, 1, -1, 0, 1, 0, 1}},
        {"move group 5 up", 2, 5, {-1}, 10, {0, 1, -1, 0, 0, 1, -1, 1, 0, 1}},
        {"move groups 2..3 up", 2, 2, {-2}, 10, {0, -1, 0, 1, 1, 0, -1, 1, 0, 1}},
        {"clear groups 6..7", 3, 6, {2}, 10, {0, 1, -1, 0, 1, 0, -1, -1, 0, 1}},
    };
    // Mode 1 deletes (group 3's mark goes, later ones move up and the freed tail gets -1); mode 0
    // inserts data's count of groups; mode 2 moves groups, the sign of data giving the direction
    // and its size the number of groups moved one place; mode 3 clears data's count of groups from
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMarks(before);
        SetMemGroupCount(t.img(), c.inUse);
        SendGroupsChanged(c.mode, c.first, c.data);
        EXPECT_EQ(Marks(10), c.after);
    }
    t.ui.SetNodeOverlay(t.ui.FindNodeIndex(103), indMain::kErrorOverlay);
    // Mode 3 with first 101 clears the skip sheet's node 103, taking its error overlay away.
    SendGroupsChanged(3, 101, {1});
    EXPECT_EQ(t.ui.OverlayOf(103), indMain::kNoOverlay);
}

TEST_F(GroupNodes, RememberedPositionsFollowMovedAndDeletedGroups)
{
    for (int g : {3, 4, 5, 6, 9})
        Remember(g);
    t.main().AddSheetPosition({"[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0", 0, 42, 0, 0});

    // Group 5 takes the row 6 that group 6 had and group 6 takes row 5; the skip sheet's 101 entry
    // stays put in every step.
    t.main().AdjustGroupSheetPositions(3, 5, 1);  // group 5 moved down
    EXPECT_EQ(Remembered(), (std::vector<std::pair<int, int>>{{3, 3}, {4, 4}, {5, 6}, {6, 5}, {9, 9}, {101, 42}}));

    // Group 3's entry is dropped and the later ones move back by one, 9 becoming 8.
    t.main().AdjustGroupSheetPositions(2, 3, 1);  // group 3 deleted
    EXPECT_EQ(Remembered(), (std::vector<std::pair<int, int>>{{3, 4}, {4, 6}, {5, 5}, {8, 9}, {101, 42}}));

    // Groups 4 and above move forward by two, so 4, 5 and 8 become 6, 7 and 10; group 3 stays.
    t.main().AdjustGroupSheetPositions(1, 4, 2);  // two groups inserted at 4
    EXPECT_EQ(Remembered(), (std::vector<std::pair<int, int>>{{3, 4}, {6, 6}, {7, 5}, {10, 9}, {101, 42}}));
}

TEST_F(GroupNodes, RecountOfAnEmptiedDataSetRemovesEveryGroupNodeAndPosition)
{
    Remember(2);
    Remember(7);
    // With no groups left, the recount removes all ten group nodes, leaving the four fixed ones,
    // forgets the remembered positions and notifies the selection once.
    DeleteMemGroups(t.img(), 0, 10);
    cmcEvMan::Instance().Send(ev::RecountGroups, 0, 0);
    EXPECT_EQ(t.main().GetGroupNodeCount(), 0);
    EXPECT_EQ(t.ui.FindNodeIndex(2), -1);
    EXPECT_EQ(t.ui.nodes.size(), 4u);
    EXPECT_TRUE(t.main().SheetPositions().empty());
    EXPECT_EQ(t.ui.selectionNotices, 1);
}

TEST_F(GroupNodes, TreeCommandsReachTheGroupOperationsAndTheSelectionFollows)
{
    t.ui.deleteResult = 1;
    // Node 5 is group 3, so the delete reaches the window as group 3, count 1; the move of node 6
    // reaches it as group 4 by 1.
    cmcEvMan::Instance().Send(ev::DeleteGroupNode, 5, 0);
    cmcEvMan::Instance().Send(ev::MoveGroupNode, 6, 1);
    EXPECT_EQ(t.ui.deletes, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(t.ui.moves, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_EQ(t.ui.follows, std::vector<bool>{false});
    EXPECT_EQ(t.ui.selectionNotices, 1);
    // A group that cannot move keeps the selection where it is.
    t.ui.moveResult = false;
    // The move is still passed on, but no selection follow is recorded.
    cmcEvMan::Instance().Send(ev::MoveGroupNode, 2, 0);
    EXPECT_EQ(t.ui.moves.size(), 2u);
    EXPECT_EQ(t.ui.follows.size(), 1u);

    t.ui.selected = "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0";
    // A selected list sheet gives the number in its call, 103, not the 101 its node id gives as a
    // group; with nothing selected the result is 322.
    EXPECT_EQ(t.main().GetCurrentGroupNumber(), 103);
    t.ui.selected.clear();
    EXPECT_EQ(t.main().GetCurrentGroupNumber(), 322);

    cmcCellObj cell;
    // Double-clicking tree top 102 maps to the add-memory-channel menu cell, and editing group 0's
    // node maps to its name cell with index 0.
    t.main().GetDblClickNodeCell(cell, "GI_Sheet_TreeTop,102");
    EXPECT_EQ(cell.cellId, cell::CL_TMenu_Mch_Add);
    t.main().GetEditedNodeCell(cell, "[St_CCGroup]GI_Sheet_MemoryCH,2,0");
    EXPECT_EQ(cell.cellId, cell::CL_Mch_GrpOpe_Name);
    EXPECT_EQ(cell.index, 0);
    // Edit text drops the "00: " number prefix of a group caption, while the skip node's caption
    // is used as it is.
    EXPECT_EQ(t.main().GetNodeEditText("00: Home", "[St_CCGroup]GI_Sheet_MemoryCH,2,0"), "Home");
    EXPECT_EQ(t.main().GetNodeEditText("Skip", "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0"), "Skip");
}

}  // namespace
