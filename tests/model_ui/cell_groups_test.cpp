// Which rows a cell works on: list kinds of categories, tree nodes and the
// group descriptors of the open sheet.
#include <gtest/gtest.h>

#include "hub_fixture.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/memgroup.h"
#include "model_ui/hub/cell_groups.h"
#include "platform/fatal.h"

using namespace cell;

namespace {

class CellGroups : public HubTest {};

// Builds a descriptor in field order group, first, last, count.
stGroupId G(int group, int first, int last, int count) { return {group, first, last, count}; }

}  // namespace

TEST(CellKinds, CategoriesNameTheirListKinds)
{
    // Expected list kinds for categories 0 to 16 in category order; categories 0 and 1 share kind
    // 0, and the kinds after 8 are not in rising order.
    const int expected[] = {0, 0, 1, 2, 3, 4, 5, 6, 8, 13, 12, 14, 15, 16, 17, 18, 10};
    for (int category = 0; category < 17; ++category)
        EXPECT_EQ(CategoryToChType(category), expected[category]) << category;
    // kNoCategory maps to 0 as category 0 does, while CT_Dbg and 19 raise platform::FatalError.
    EXPECT_EQ(CategoryToChType(kNoCategory), 0);
    EXPECT_THROW(CategoryToChType(CT_Dbg), platform::FatalError);
    EXPECT_THROW(CategoryToChType(19), platform::FatalError);

    EXPECT_EQ(ChTypeToTreeId(0, 3), kNoTreeNode);
    EXPECT_EQ(ChTypeToTreeId(19, 3), kNoTreeNode);
    EXPECT_EQ(TreeIdToChType(kNoTreeNode), 0);
    EXPECT_EQ(TreeIdToGroupNumber(121), 4) << "radio group C";
}

TEST_F(CellGroups, DescriptorsOfTheSheetThatIsOpen)
{
    // With no memory group in use, node 1 yields a zeroed descriptor rather than the none value.
    EXPECT_EQ(MakeGroupIdOfTreeId(1, false), G(0, 0, 0, 0)) << "no memory group in use";
    for (int g = 0; g < 5; ++g)
        t.AddMemoryChannel(g, 0, 145000000);
    // Five groups in use make last 4 and count 5.
    EXPECT_EQ(MakeGroupIdOfTreeId(1, false), G(0, 0, 4, 5));

    // A memory group: the open sheet tells its number; without an answer no group.
    EXPECT_TRUE(MakeGroupIdOfTreeId(7, false).IsNone());
    // The sheet answers group 3; the descriptor takes that number, with slots 0 to 99.
    listGroup = {{3, 2}};
    EXPECT_EQ(MakeGroupIdOfTreeId(7, false), G(3, 0, 99, 100));
    // With true the whole memory bank is covered: indexes 0 to 9999, 10000 records.
    EXPECT_EQ(MakeGroupIdOfTreeId(7, true), G(0, 0, 9999, 10000));
    // Node 7 gives group 5 here because this call reads the node id, whatever the sheet answered.
    EXPECT_EQ(MakeGroupIdOfTreeNumber(7, 0, false), G(5, 0, 99, 100)) << "from the node id, not the sheet";
    EXPECT_EQ(MakeGroupIdOfChType(kChCall, 0, false), G(102, 0, 3, 4));

    // The selected node's sheet.
    t.ui.selected = "[St_CCGroup]GI_Sheet_MemoryCH,4,200";
    EXPECT_EQ(MakeGroupIdOfSelectedNode(false), G(3, 0, 99, 100));
    t.ui.selected.clear();
    EXPECT_EQ(MakeGroupIdOfSelectedNode(false), G(0, 0, 0, 0)) << "no node: node 322";

    // Radio group C: number 4, its first index 200.
    listGroup.reset();
    const stGroupId radio = MakeGroupIdOfTreeNumber(121, 0, false);
    EXPECT_EQ(radio.group, 4);
    EXPECT_EQ(radio.first, 200);

    EXPECT_EQ(MakeRepeaterGroupId(50), G(0, 0, 0, 0)) << "not the no-group value";
    SetUrListCount(t.img(), 0);
    EXPECT_EQ(MakeYourCallGroupId(), G(0, 0, -1, 0));
}

TEST(CellKinds, RowsPastTheUsedEntries)
{
    const stGroupId none = G(0, 0, -1, 0);
    const stGroupId three = G(1, 10, 12, 3);
    // Only packed lists have rows past their entries: with last 12, row 12 is inside and 13
    // beyond.
    EXPECT_TRUE(IsRowBeyondList(kChYourCall, 0, none)) << "an empty list: every row";
    EXPECT_FALSE(IsRowBeyondList(kChRepeater, 12, three));
    EXPECT_TRUE(IsRowBeyondList(kChRepeater, 13, three));
    EXPECT_FALSE(IsRowBeyondList(kChMemory, 200, three)) << "fixed lists have no such rows";

    // A new-entry row is row 3, equal to the count, for memory groups and row 13, last plus one,
    // for GPS; repeaters have none here.
    EXPECT_TRUE(IsNewListRow(kChMemGroup, 3, three));
    EXPECT_FALSE(IsNewListRow(kChMemGroup, 4, three));
    EXPECT_TRUE(IsNewListRow(kChGps, 13, three));
    EXPECT_FALSE(IsNewListRow(kChRepeater, 13, three));

    // The range copies first and last as low and high, with the flag cleared.
    const cmcRange<int> range = MakeRangeOfGroupId(three);
    EXPECT_EQ(range.low, 10);
    EXPECT_EQ(range.high, 12);
    EXPECT_FALSE(range.flag);
}
