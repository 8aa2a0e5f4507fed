// Row commands and memory-group operations in the main window, driven as a
// user drives them: a name typed on the row after the last group adds a
// group, the tree's Move Up moves the group with its channels and the
// selection follows it, the Edit keys of a sheet copy, paste and delete rows.
#include <QApplication>
#include <QTest>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "image/channel.h"
#include "image/memgroup.h"
#include "main_window_fixture.h"
#include "model/model_fixture.h"
#include "model_ui/hub/cell_hub.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"

namespace {

using namespace cell;

const char* const kGroupSheet = "[St_GrpOpe]GI_Sheet_MemoryGrpOpe,1,0";

std::string GroupCall(int g) { return "[St_CCGroup]GI_Sheet_MemoryCH," + std::to_string(g + 2) + "," + std::to_string(g); }

class ListEditWindow : public MainWindowTest {
protected:
    ListEditWindow()
    {
        Open();
        // A document without memory groups.
        DeleteMemGroups(Image(), 0, GetMemGroupCount(Image()));
        main_->SetMemoryGroupNodeCount(0);
    }

    std::uint8_t* Image() { return main_->CurrentBytes(); }

    // The grid cell of cell id `cellId` on the row of index `index`.
    static bool Find(cuiSheet& sheet, int cellId, int index, int& col, int& row)
    {
        for (row = 0; row < sheet.Grid()->RowCount(); ++row)
            for (col = 0; col < sheet.Grid()->ColCount(); ++col) {
                const cmcCellObj* cell = sheet.GetCell(col, row);
                if (cell->cellId == cellId && cell->index == index)
                    return true;
            }
        return false;
    }
    static void Type(cuiSheet& sheet, int cellId, int index, const std::string& text)
    {
        int col = 0, row = 0;
        ASSERT_TRUE(Find(sheet, cellId, index, col, row)) << GetCellName(cellId) << " " << index;
        sheet.GoToCell(col, row, true);
        QTest::keyClick(sheet.Grid(), text[0]);
        ASSERT_TRUE(sheet.IsEditorVisible()) << text;
        QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        Settle();
    }
    std::string ChannelName(int g, int slot)
    {
        datCh record(Image());
        record.Read(kChMemory, MemGroupSlotToIndex(g, slot));
        return record.IsInUse() ? std::string(record.name, 16).substr(0, std::string(record.name, 16).find(' ')) : "";
    }
    std::string SelectedCall()
    {
        const cmcCellObj* cell = Tree().GetSelectedCell();
        return cell ? cell->GetKeyText() : std::string();
    }
};

TEST_F(ListEditWindow, GroupsAddedByNameMoveUpInTheTreeWithTheirChannels)
{
    cuiSheet& groups = OpenSheet(kGroupSheet);
    Type(groups, CL_Mch_GrpOpe_Name, 0, "Local");
    ASSERT_EQ(GetMemGroupCount(Image()), 1);
    Type(*Window().Sheet(), CL_Mch_GrpOpe_Name, 1, "Club");
    ASSERT_EQ(GetMemGroupCount(Image()), 2);
    EXPECT_EQ(GetMemGroupNameText(Image(), 1).substr(0, 4), "Club");
    ASSERT_NE(Node(GroupCall(1)), nullptr);
    EXPECT_EQ(Node(GroupCall(1))->text(0).toStdString().substr(0, 8), "01: Club");

    AddMemoryChannelTo(Image(), 0, 0, 145000000, 0, "LOCAL0");
    AddMemoryChannelTo(Image(), 1, 0, 433500000, 0, "CLUB0");
    OpenSheet(GroupCall(1));
    cmcCellObj up;
    up.cellId = CL_TMenu_Mch_CarryUp;
    ExecuteCell(&up, cmcCellCapsule::kKeyExecute);
    Settle();
    EXPECT_EQ(ChannelName(0, 0), "CLUB0");
    EXPECT_EQ(ChannelName(1, 0), "LOCAL0");
    EXPECT_EQ(GetMemGroupNameText(Image(), 0).substr(0, 4), "Club");
    // The selection and the open sheet follow the group to its new place.
    EXPECT_EQ(SelectedCall(), GroupCall(0));
    EXPECT_EQ(SheetCall(), GroupCall(0));
    EXPECT_EQ(Node(GroupCall(0))->text(0).toStdString().substr(0, 8), "00: Club");

    // Up on the first group: nothing moves and the selection stays.
    ExecuteCell(&up, cmcCellCapsule::kKeyExecute);
    Settle();
    EXPECT_EQ(ChannelName(0, 0), "CLUB0");
    EXPECT_EQ(SelectedCall(), GroupCall(0));

    // Insert before the selected group, then delete the new empty one.
    cmcCellObj command;
    command.cellId = CL_TMenu_Mch_Insert;
    ExecuteCell(&command, cmcCellCapsule::kKeyExecute);
    Settle();
    ASSERT_EQ(GetMemGroupCount(Image()), 3);
    EXPECT_EQ(ChannelName(1, 0), "CLUB0");
    EXPECT_NE(Node(GroupCall(2)), nullptr);
    command.cellId = CL_TMenu_Mch_Delete;
    ExecuteCell(&command, cmcCellCapsule::kKeyExecute);
    Settle();
    EXPECT_EQ(GetMemGroupCount(Image()), 2);
    EXPECT_EQ(ChannelName(0, 0), "CLUB0");
    EXPECT_EQ(Node(GroupCall(2)), nullptr);
    EXPECT_EQ(boxes_.Count(), 0u);  // blank groups go without a question
}

TEST_F(ListEditWindow, EditKeysCopyPasteAndDeleteRows)
{
    AddMemoryChannelTo(Image(), 0, 0, 145000000, 0, "ONE");
    AddMemoryChannelTo(Image(), 0, 1, 145500000, 0, "TWO");
    main_->SetMemoryGroupNodeCount(1);
    cuiSheet& sheet = OpenSheet(GroupCall(0));
    int col = 0, row = 0;
    ASSERT_TRUE(Find(sheet, CL_Mch_Name, 0, col, row));
    sheet.GoToCell(col, row, true);
    Settle();
    QTest::keyClick(sheet.Grid(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Find(sheet, CL_Mch_Name, 5, col, row));
    sheet.GoToCell(col, row, true);
    Settle();
    QTest::keyClick(sheet.Grid(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ChannelName(0, 5), "ONE");
    EXPECT_EQ(GetMemGroupChCount(Image(), 0), 3);

    ASSERT_TRUE(Find(sheet, CL_Mch_Name, 0, col, row));
    sheet.GoToCell(col, row, true);
    Settle();
    boxes_.Answer(platform::kIdOk);
    QTest::keyClick(sheet.Grid(), Qt::Key_Delete);
    Settle();
    ASSERT_GE(boxes_.Count(), 1u);
    EXPECT_EQ(ChannelName(0, 0), "TWO");
    EXPECT_EQ(ChannelName(0, 4), "ONE");
    EXPECT_EQ(GetMemGroupChCount(Image(), 0), 2);
}

}  // namespace
