// The cells of pickers through the hub, the D-STAR call-sign commit of a
// channel row, and the texts that go into picker markup.
#include <gtest/gtest.h>

#include <cstring>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "editor_fixture.h"
#include "image/memgroup.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "support/scripted_msgbox.h"

using namespace cell;

namespace {

class PickerCells : public EditorTest {};

TEST_F(PickerCells, ListItemsShowTheirCaptionAndModeItemsWarnOfModesTheRowMayNotTake)
{
    // A plain list item's display text is its caption.
    cmcCellObj item = Cell(CT_Null, Flex0, 3);
    item.SetCaption("Manual");
    cmcCellCapsule c = Capsule(item, 0);
    Run(c, 0);
    EXPECT_EQ(c.displayText, "Manual");

    // The picker was opened on slot 5 of memory group 5, a channel of the air band.
    t.AddMemoryChannel(5, 5, 118000000);
    listGroup = {{5, 6}};
    // The owner is the mode cell of row 5, and each mode item is linked to it through
    // callerCapsule.
    cmcCellObj ownerCell = Cell(CT_Conv, CL_Mch_Mode, 5);
    cmcCellCapsule owner = Capsule(ownerCell, 0, "7,0");
    // On the 118 MHz row, mode 8 passes and mode 13 sets the warning flag; the mark position is 3
    // either way.
    struct Case {
        int mode;
        bool warned;
    } cases[] = {{8, false}, {13, true}};
    for (const Case& k : cases) {
        cmcCellObj mark = Cell(CT_Null, CL_FlexMark_Mode, k.mode);
        mark.SetCaption("x");
        cmcCellCapsule m = Capsule(mark, 0);
        m.callerCapsule = &owner;
        Run(m, 0);
        EXPECT_EQ(m.displayText, "x");
        EXPECT_EQ((m.stateFlags & cmcCellCapsule::kStateWarning) != 0, k.warned) << k.mode;
        EXPECT_EQ(m.markPosition, 3);
    }
}

TEST_F(PickerCells, AChannelCannotBeAddedThroughItsCallSignWhenThePoolIsFull)
{
    // Captures the message boxes so the overflow text can be compared.
    testsupport::ScriptedMessageBox boxes;
    Environ().repeaterDialog = 1;
    int dialogs = 0;
    const auto installed = HubServices().showRepeaterSetting;
    // The repeater dialog is replaced by one that counts its calls and writes a call sign; the
    // installed handler is put back at the end.
    HubServices().showRepeaterSetting = [&](cmcCellCapsule&, datCh& record) {
        ++dialogs;
        std::memcpy(record.urCall, "JA1YOE  ", 8);
        return 1;
    };
    std::vector<std::pair<int, int>> added;
    t.ui.addChannel = [&](int g, int slot) {
        added.emplace_back(g, slot);
        return true;
    };
    // All 1,000 channels in use (the group counts of the working tables).
    std::uint8_t* img = t.img();
    // Ten 32-bit little-endian group counts of 100 each make the total 1000, which the assert
    // confirms.
    for (int g = 0; g < 10; ++g)
        PutLe32(img + 262313 + 4 * g, 100);
    ASSERT_EQ(GetMemChTotal(img), 1000);

    cmcCellObj cell = Cell(CT_Conv, CL_Mch_DYou_Callsign, 7);
    datCh record(img);
    record.Read(kChMemory, MemGroupSlotToIndex(12, 7));
    ASSERT_FALSE(record.IsInUse());
    stGroupId group;
    group.group = 12;
    cmcCellCapsule enter = Capsule(cell, 13);
    enter.ownerControl = &grid_;
    int result = 0;
    // With no room the commit returns 0 after one overflow message, and neither the dialog nor
    // addChannel is reached.
    EXPECT_EQ(CommitDvCallSignCell(enter, record, record.urCall, kChMemory, 7, group, false, true, result), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().Text(), cmcGTex::Instance().GetText("GI_AppMess_ChErr_Overflow"));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(added.empty());

    // With room the dialog runs and its confirmation adds the channel at the row.
    PutLe32(img + 262313, 99);
    // With one count dropped to 99 there is room for one channel. The dialog runs once, group 12
    // slot 7 is added, no further message appears and the last channel is recorded.
    cmcCellCapsule again = Capsule(cell, 13);
    again.ownerControl = &grid_;
    result = 0;
    CommitDvCallSignCell(again, record, record.urCall, kChMemory, 7, group, false, true, result);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{12, 7}}));
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(t.main().EditState().HasLastChannel());
    HubServices().showRepeaterSetting = installed;
}

// Spaces become hard blanks \_, '|' and '\' are escaped, and braces turn into hard blanks. A '|'
// that is the second byte of a double-byte character is left as is. Each caption is then parsed
// after an item head to show the item ends at the caption, leaving "next".
TEST(PickerMarkup, UserTextsCannotChangeTheMarkupTheyStandIn)
{
    struct Case {
        const char* text;
        const char* caption;
    } cases[] = {
        {"HOME", "HOME"},
        {" A|B ", "\\_A\\|B\\_"},
        {"{(%CL_Null)}x", "\\_(%CL_Null)\\_x"},
        {"C:\\D", "C:\\\\D"},
        {"\x83\x7C|", "\x83\x7C\\|"},  // a double-byte character whose second byte is "|"
    };
    for (const Case& c : cases) {
        const std::string caption = PickerItemCaption(c.text);
        EXPECT_EQ(caption, c.caption) << c.text;
        cmcCellObj cell;
        const std::string rest = cell.Parse("{S(%Flex0[4])}" + caption + "|next", nullptr, nullptr);
        EXPECT_EQ(rest, "next") << c.text;
        EXPECT_EQ(cell.cellId, Flex0);
        EXPECT_EQ(cell.index, 4);
    }
}

TEST_F(PickerCells, FilteredListsAreNotCutShortByTheirLength)
{
    // Every one of the 104 DTCS items (well over a kilobyte of markup) is kept.
    const auto all = [](int, const void*) { return true; };
    // All 104 DTCS items must be kept, even though the lines, with one extra byte each, total more
    // than 1024; the second-to-last line is "#".
    const auto lines = FilteredListLines(cmcGTex::Instance(), "GI_Sheet_Sel_Mch_DTCS", all, 0, nullptr);
    std::size_t bytes = 0, items = 0;
    for (const std::string& line : lines) {
        bytes += line.size() + 1;
        for (std::size_t at = line.find("Flex0["); at != std::string::npos; at = line.find("Flex0[", at + 1))
            ++items;
    }
    EXPECT_GT(bytes, 1024u);
    EXPECT_EQ(items, 104u);
    EXPECT_EQ(lines[lines.size() - 2], "#");
}

}  // namespace
