// Cells that tell rather than edit: row numbers and labels, the top page's
// texts, the radio's serial number and comment of the last identify, the
// warning-check items, and the labels that line up with a neighbour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/memgroup.h"
#include "link/clonedrv.h"
#include "link/cloneman.h"
#include "model_ui/commands/info_cells.h"
#include "sheet_hub_fixture.h"
#include "ui/sheet/sheet.h"

using namespace cell;

namespace {

const char* const kCatalog[] = {
    "#GI_Sheet_Labels_Style",
    "",
    "#GI_Sheet_Labels_BasicCell",
    "{<-W}",
    "#GI_Sheet_Labels_Cells",
    "{>(%CL_SP2:1)}ON|{>(%CL_SP2:-1)}LONG TEXT",
    "{>}LONGER TEXT|{>(%CL_SP2:5)}OFF",
    "#",
};

class InfoCells : public SheetHubTest {
protected:
    InfoCells() : SheetHubTest(kCatalog, std::size(kCatalog)) {}

    std::string Text(int category, int cellId, int index, const char* param = nullptr)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        cmcCellCapsule c = Capsule(cell, 0, param);
        Run(c, 0);
        return c.displayText;
    }

    // The controller takes an identify reply as a radio's answer.
    void Identify(const std::vector<std::uint8_t>& info)
    {
        dst_CDrv_Result result;
        result.mode = indCloneMan::kIdentify;
        result.code = CloneResult::Ok;
        result.word1 = t.main().GetModelCode();
        result.word2 = t.main().GetModelNumber();
        result.info.Append(info.data(), static_cast<int>(info.size()));
        t.main().firstIdentify = 1;
        t.main().CheckIdentifyReply(result);
        ASSERT_EQ(result.code, CloneResult::Ok);
    }
    static std::vector<std::uint8_t> Info(const char* comment, const char* serial14)
    {
        std::vector<std::uint8_t> b(45, 0);
        b[0] = 45;
        b[1] = 2;
        std::memcpy(b.data() + 2, comment, std::strlen(comment));
        std::memcpy(b.data() + 23, serial14, 14);
        return b;
    }
};

TEST_F(InfoCells, RowNumbersLabelsAndTheTopPageShowTheirTexts)
{
    const int groups = GetMemGroupCount(t.img());
    const std::string version = t.main().GetVersionText(), year = t.main().GetYearText();
    struct Case {
        int category;
        int cellId;
        int index;
        const char* param;
        std::string shown;
    } cases[] = {
        {CT_RxHis, CL_Misc_ChNo_1Base, 0, nullptr, "1"},
        {CT_Null, CL_Misc_ChNo_Edge, 0, nullptr, "00A"},
        {CT_Null, CL_Misc_ChNo_Edge, 1, nullptr, "00B"},
        {CT_Null, CL_Misc_ChNo_Edge, 2, nullptr, "01A"},
        {CT_Null, CL_Misc_ChNo_Edge, 49, nullptr, "24B"},
        {CT_MchGroup, CL_Misc_ChNo_New, groups, "102", "New"},  // the row after the last group
        {CT_MchGroup, CL_Misc_ChNo_New, groups + 1, "102", (groups < 9 ? "0" : "") + std::to_string(groups + 1)},
        {CT_Null, CL_Misc_PchNo, 4, nullptr, "2 Low"},
        {CT_Null, CL_Misc_PchNo, 5, nullptr, "2 High"},
        {CT_Null, CL_Misc_ChNo_PLink, 27, nullptr, "1"},
        {CT_Null, CL_Misc_BankNm, 2, nullptr, "C"},
        {CT_Null, CL_Misc_GroupNm, 8, nullptr, "09"},
        {CT_Null, CL_Misc_Band_No, 1, nullptr, "Band B"},
        {CT_Null, CL_Sepa_Filter, 0, nullptr, ""},
        {CT_Null, CL_Top_Version, 0, nullptr, "Version " + version},
        {CT_Null, CL_Top_Copyright, 0, nullptr, "Copyright (C) " + year + " Vexa"},
        {CT_Null, CL_Check_Satellite, 0, nullptr, "110 *Yet*"},  // no behaviour
    };
    for (const Case& k : cases)
        EXPECT_EQ(Text(k.category, k.cellId, k.index, k.param), k.shown) << GetCellName(k.cellId) << " " << k.index;
}

TEST_F(InfoCells, TheMemoryChannelPageSaysHowToAddAGroupWhileThereIsNone)
{
    cmcGTex& texts = cmcGTex::Instance();
    const std::string choose = texts.GetLine("GI_Sys_TreeTopHint", 0);
    const std::string none = texts.GetLine("GI_Sys_TreeTopHint", 1), addOne = texts.GetLine("GI_Sys_TreeTopHint", 2);
    ASSERT_FALSE(none.empty() || addOne.empty() || choose == none);

    // Rows 0 and 1 of the page.
    const auto page = [&](const char* treeId) {
        return Text(CT_Null, CL_Top_TreeTopHint, 0, treeId) + "|" + Text(CT_Null, CL_Top_TreeTopHint, 1, treeId);
    };
    SetMemGroupCount(t.img(), 0);
    EXPECT_EQ(page("102"), none + "|" + addOne);
    for (const char* otherList : {"117", "147", "250"})
        EXPECT_EQ(page(otherList), choose + "|") << otherList;

    SetMemGroupCount(t.img(), 1);
    EXPECT_EQ(page("102"), choose + "|");
}

TEST_F(InfoCells, TheSerialNumberReadsItsHexFieldsAsDecimalOrIsOneBlank)
{
    struct Case {
        const char* fields;  // 4 + 2 + 8 characters
        const char* shown;
    } cases[] = {
        {"1A2B0C00012345", "669912074565"},
        {"00A0120001E240", "016018123456"},
        {"1a2b0c00012345", "669912074565"},      // lower-case digits
        {"FFFFFFFFFFFFFF", "65535255967295"},    // the last field modulo 1,000,000
        {"1A2G0C00012345", " "},
        {"1A2B0 00012345", " "},
        {"1A2B0C0001234\0", " "},
    };
    for (const Case& k : cases) {
        const std::vector<std::uint8_t> info = Info("", k.fields);
        EXPECT_EQ(FormatRadioSerialNumber(info.data()), k.shown) << k.fields;
    }

    // Through the hub, from the controller's last identify reply; the comment
    // ends at its zero byte and what is typed into it is kept nowhere.
    Identify(Info("HT-7700AX", "00A0120001E240"));
    EXPECT_EQ(Text(CT_Null, CL_CloneInfo_Esn, 0), "016018123456");
    EXPECT_EQ(Text(CT_Null, CL_CloneInfo_Comment, 0), "HT-7700AX");
    cmcCellObj comment = Cell(CT_Null, CL_CloneInfo_Comment, 0);
    cmcCellCapsule typed = Capsule(comment, 0);
    typed.inputSource = 1;
    typed.typedText = "CHANGED";
    Run(typed);
    EXPECT_EQ(Text(CT_Null, CL_CloneInfo_Comment, 0), "HT-7700AX");
    EXPECT_EQ(t.main().GetIdentifyReply()[2], 'H');
}

TEST_F(InfoCells, CheckItemsMarkTheSheetsTheirRecordsBreakTheRulesOf)
{
    t.AddMemoryChannel(3, 7, 500000000);  // beyond the radio's range: an error
    struct Case {
        int cellId;
        int index;
        bool error;
    } cases[] = {
        {CL_Check_MemoryCH, 3, true},
        {CL_Check_MemoryCH, 4, false},
        {CL_Check_RPTList3, 0, false},  // a repeater group without entries
        {CL_Check_URList, 0, false},    // an empty your-call list
    };
    for (const Case& k : cases) {
        cmcCellObj cell = Cell(CT_Null, k.cellId, k.index);
        cmcCellCapsule c = Capsule(cell, 0);
        c.stateFlags = cmcCellCapsule::kStateWarning;  // a stale mark goes
        Run(c, 0);
        EXPECT_EQ((c.stateFlags & cmcCellCapsule::kStateError) != 0, k.error) << GetCellName(k.cellId);
        if (!k.error) {
            EXPECT_FALSE(c.stateFlags & cmcCellCapsule::kStateWarning) << GetCellName(k.cellId);
        }
        EXPECT_EQ(c.displayText, "");
    }
}

TEST_F(InfoCells, LabelsLineUpWithTheirReferenceText)
{
    cuiRecordingCanvas canvas;
    const int w = canvas.ByteWidth();
    const cmcCellCapsule::Rect rect{0, 0, 199, 20};
    // Where a right-aligned text of n bytes starts in the rectangle.
    const auto rightOf = [&](int n) { return 200 - n * w - 4; };
    const auto draw = [&](cmcCellObj& cell, cuiSheet* sheet, int col, int row) {
        cmcCellCapsule c = Capsule(cell, 0);
        c.canvas = &canvas;
        c.drawRect = &rect;
        c.column = col;
        c.row = row;
        canvas.Clear();
        indActiveCell(sheet).Execute(c, 0);
        const auto texts = canvas.OpsOf(cuiRecordingCanvas::OpKind::Text);
        return texts.empty() ? std::pair<std::string, int>(c.displayText, -1)
                             : std::pair<std::string, int>(texts[0].text, texts[0].x);
    };

    // CL_SP3: placed as its link argument would be.
    cmcCellObj sp3 = Cell(CT_Null, CL_SP3);
    sp3.layoutFlags = 2;  // right-aligned
    sp3.SetCaption("ON");
    sp3.SetKeyText("[PLAY]");
    EXPECT_EQ(draw(sp3, nullptr, 0, 0), std::make_pair(std::string("ON"), rightOf(6)));

    // CL_SP1: the whole caption placed, its first n characters left blank.
    cmcCellObj sp1 = Cell(CT_Null, CL_SP1);
    sp1.SetCaption("Beep Level");
    sp1.SetKeyText("5");
    EXPECT_EQ(draw(sp1, nullptr, 0, 0), std::make_pair(std::string("Level"), 4 + 5 * w));

    // CL_SP2: the caption of the cell n rows away in its sheet; without a
    // sheet, or with no cell there, its own place.
    const auto sheet = Make<cuiSheet>("GI_Sheet_Labels", "0");
    EXPECT_EQ(draw(*sheet->GetCell(0, 0), sheet.get(), 0, 0), std::make_pair(std::string("ON"), rightOf(11)));
    EXPECT_EQ(draw(*sheet->GetCell(1, 0), sheet.get(), 1, 0), std::make_pair(std::string("LONG TEXT"), rightOf(9)))
        << "a row above the first: no reference";
    EXPECT_EQ(draw(*sheet->GetCell(1, 1), sheet.get(), 1, 1), std::make_pair(std::string("OFF"), rightOf(3)))
        << "a row below the last: no reference";
    EXPECT_EQ(draw(*sheet->GetCell(0, 0), nullptr, 0, 0), std::make_pair(std::string("ON"), -1));

    // Without a canvas every label shows its caption.
    cmcCellCapsule query = Capsule(sp1, 0);
    Run(query, 0);
    EXPECT_EQ(query.displayText, "Beep Level");
}

}  // namespace
