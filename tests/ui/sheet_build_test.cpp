// Building sheets from markup: the call text, the style line, cells with
// loops and row directives, sizes from the cell texts, frozen columns and
// the column widths kept in the settings file.
#include <gtest/gtest.h>

#include <QSettings>

#include "catalog/cellnames.h"
#include "platform/fatal.h"
#include "platform/settings_store.h"
#include "sheet_fixture.h"
#include "ui/grid/grid.h"

namespace {

// Recording canvas metrics with the basic font (11 px): 6 px per byte, 13 px a line.
const char* const kCatalog[] = {
    "#GI_CellWidthRegList",
    "GI_Sheet_Wide:WideWidths",
    "GI_Sheet_Frozen:FrozenWidths",
    "#GI_Sheet_Loop_Style",
    "(FixedRows=1)(MultiSelect=Line)(TitleString=Loops \\(and\\) rows)(Other=1)",
    "#GI_Sheet_Loop_BasicCell",
    "{<-}",
    "#GI_Sheet_Loop_Cells",
    "{W}No|{WH}Name\\nsecond|{W}Freq",
    ":(LoopFrom 3)(SelectOFF)",
    "{(%CT_Conv.CL_Mch_Name[@ch0])(@ch0++)S}a|{S}b",
    "{(%CT_Conv.CL_Mch_Freq[@ch0])(@ch0++)S}c|{S}d",
    ":(LoopTo)",
    ":(SelectON)(LoopFrom 100)",
    "{(%CT_Conv.CL_Mch_Mode[40])SH}x|{}y",
    ":(LoopTo)",
    "",
    "#GI_Sheet_Wide_Style",
    "(FixedRows=1)(ColSizing)",
    "#GI_Sheet_Wide_BasicCell",
    "{S}",
    "#GI_Sheet_Wide_Cells",
    "{W!S}Key|{W}Short|{W}A long column head that is wide|{W}Mid col",
    "{!S}k|{(%CT_Conv.CL_Mch_Name[0])}a|{(%CT_Conv.CL_Mch_Freq[0])}b|{(%CT_Conv.CL_Mch_Mode[0])}c",
    "#GI_Sheet_Frozen_Style",
    "(FixedCols=1)(FixedRows=1)(FreezeCols=1)",
    "#GI_Sheet_Frozen_BasicCell",
    "{S}",
    "#GI_Sheet_Frozen_Cells",
    "{!SW}Row|{!SW}Name|{!SW}Freq|{!SW}Mode|{!SW}Tone|{!SW}Skip",
    ":(LoopFrom 30)",
    "{!SH}\\(@ch1)|{(%CT_Conv.CL_Mch_Name[0])}n|{(%CT_Conv.CL_Mch_Freq[0])}f|x|y|z",
    ":(LoopTo)",
    "#GI_Sheet_Zero_Style",
    "",
    "#GI_Sheet_Zero_BasicCell",
    "{S}",
    "#GI_Sheet_Zero_Cells",
    ":(LoopFrom 0)",
    "a",
    ":(LoopTo)(LoopFrom -2)",
    "b",
    ":(LoopTo)(LoopFrom)",
    "c",
    ":(LoopTo)",
    "#GI_Sheet_Empty_Style",
    "",
    "#GI_Sheet_Empty_BasicCell",
    "",
    "#GI_Sheet_Empty_Cells",
    ":(SelectOFF)",
    "",
    "#END",
};

class SheetBuild : public SheetTest {
protected:
    SheetBuild() : SheetTest(kCatalog, std::size(kCatalog)) {}

    static int StoredWidth(const std::string& reg, int col)
    {
        return platform::SettingsStore().ReadInt("Display/" + reg + "/colwidth", std::to_string(col)).value_or(-1);
    }
    static void StoreWidth(const std::string& reg, int col, int width)
    {
        platform::SettingsStore store;
        store.WriteInt("Display/" + reg + "/colwidth", std::to_string(col), width);
        ASSERT_TRUE(store.Commit());
    }
};

TEST(SheetCall, SplitsStyleNameAndParameters)
{
    const struct {
        const char* text;
        stSheetCall want;
    } cases[] = {
        {"[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0", {"St_ColCut_Simplex", "GI_Sheet_SkipCH", "103,0"}},
        {"GI_Sheet_Set,5", {"", "GI_Sheet_Set", "5"}},
        {"GI_Sheet_Set", {"", "GI_Sheet_Set", ""}},
        {"[St_X]GI_Sheet_Y", {"St_X", "GI_Sheet_Y", ""}},
        {"[open GI_Sheet_Z,1", {"", "[open GI_Sheet_Z", "1"}},
    };
    for (const auto& c : cases) {
        const stSheetCall got = SplitSheetCall(c.text);
        EXPECT_EQ(got.style, c.want.style) << c.text;
        EXPECT_EQ(got.name, c.want.name) << c.text;
        EXPECT_EQ(got.param, c.want.param) << c.text;
    }
}

TEST_F(SheetBuild, ParameterNumberIsMinusOneWhenNotANumber)
{
    auto sheet = Make("GI_Sheet_Loop", false);
    const std::vector<std::pair<std::string, int>> cases = {
        {" 103,0", 103}, {"-4", -4}, {"", -1}, {"abc,1", -1}, {"12x", -1}, {"99999999999", -1}, {" ,5", -1},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(sheet->SetParam(text), text);
        EXPECT_EQ(sheet->GetParamNumber(), number) << text;
        EXPECT_EQ(sheet->GetParam(), text);
    }
}

TEST_F(SheetBuild, StyleOptionsByPrefixNoPrintExactlyAndEscapes)
{
    cuiSheet sheet(&owner_, nullptr, 0, 0, &catalog_, "GI_Sheet_Loop", nullptr);
    for (const char* option : {"FixedColsX=2", "NoPrint now", "TitleString=", "MultiSelect=Cell", "ColorSelectLine",
                               "TitleColor=clRed", "TitleColor=no such colour", "PrintFontRatio=80", "FixedRows"})
        sheet.ApplyStyleOption(option);
    EXPECT_EQ(sheet.StyleFixedCols(), 2);
    EXPECT_EQ(sheet.StyleFixedRows(), 0);  // no '=': ignored
    EXPECT_TRUE(sheet.IsPrintable());
    EXPECT_FALSE(sheet.TitleText().has_value());
    EXPECT_EQ(sheet.MultiSelectMode(), cuiSheet::kMultiCell);
    EXPECT_EQ(sheet.StyleBits(), cuiSheet::kColorSelectLine);
    EXPECT_EQ(sheet.TitleColor(), RgbColor(255, 0, 0));
    EXPECT_EQ(sheet.PrintFontRatio(), 80);
    sheet.ApplyStyleOption("NoPrint");
    EXPECT_FALSE(sheet.CanPrint());
    sheet.ApplyStyleOption("MultiSelect");
    EXPECT_EQ(sheet.MultiSelectMode(), cuiSheet::kMultiOff);
}

TEST_F(SheetBuild, StyleLineGroupsUnescapeWithoutSplittingDoubleByteCharacters)
{
    struct Recorder : cuiSheet {
        using cuiSheet::cuiSheet;
        using cuiSheet::ParseStyleLine;
        std::vector<std::string> options;
        void ApplyStyleOption(const std::string& option) override { options.push_back(option); }
    } sheet(&owner_, nullptr, 0, 0, &catalog_, "GI_Sheet_Loop", nullptr);
    // "\x95\x5C" is a double-byte character whose second byte is a backslash.
    sheet.ParseStyleLine("x(A\\\\B)(C\\)D)(E\\\x95\x5C)(F\x95\x5C\\(G)(open");
    EXPECT_EQ(sheet.options, (std::vector<std::string>{"A\\B", "C)D", "E\x95\x5C", "F\x95\x5C(G"}));
}

TEST_F(SheetBuild, LoopsRepeatTheirBodyAndRowsTakeTheSelectFlag)
{
    auto sheet = Make("GI_Sheet_Loop");
    ASSERT_EQ(sheet->RowCount(), 1 + 6 + 100 + 1);
    EXPECT_EQ(sheet->ColCount(), 3);
    EXPECT_EQ(sheet->GetTitle(), "Loops (and) rows");

    // The two-line body three times over, each copy parsed again (counters go on).
    const clsSheeRowAtr& rows = sheet->RowAttributes();
    const std::vector<std::uint32_t> lines = {0, 2, 3, 2, 3, 2, 3};
    for (std::size_t r = 0; r < lines.size(); ++r)
        EXPECT_EQ(rows.entries[r].line, lines[r]) << r;
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(sheet->GetCell(0, r)->index, r - 1);
        EXPECT_EQ(sheet->GetCell(0, r)->cellId, r % 2 ? cell::CL_Mch_Name : cell::CL_Mch_Freq);
        EXPECT_EQ(rows.entries[static_cast<std::size_t>(r)].flags, 0);
        EXPECT_EQ(sheet->GetCellId(0, r)->marks & clsSheetCellId::kMultiSelect, 0);
    }
    // One line a hundred times: copies of the row above with the index one higher.
    for (int r = 7; r < 107; ++r) {
        EXPECT_EQ(rows.entries[static_cast<std::size_t>(r)].line, 6u);
        EXPECT_EQ(sheet->Grid()->RowHeight(r), 2 + 13);
        EXPECT_EQ(sheet->GetCell(0, r)->index, 40 + r - 7);
        EXPECT_EQ(sheet->GetCell(1, r)->GetCaption(), "y");
        EXPECT_NE(sheet->GetCellId(0, r)->marks & clsSheetCellId::kMultiSelect, 0);
    }
    // The empty line is a row without cells, 1 pixel high.
    EXPECT_EQ(sheet->GetCell(0, 107)->cellId, kNoCell);
    EXPECT_EQ(sheet->Grid()->RowHeight(107), 1);

    // Sizes from the captions: W = 8 + width + 0.5, H = 2 + height + 0.5.
    cuiGrid* grid = sheet->Grid();
    EXPECT_EQ(grid->ColWidth(0), 8 + 2 * 6);   // "No"
    EXPECT_EQ(grid->ColWidth(1), 8 + 6 * 6);   // "second", the wider line
    EXPECT_EQ(grid->ColWidth(2), 8 + 4 * 6);   // "Freq"
    EXPECT_EQ(grid->RowHeight(0), 2 + 2 * 13);  // two lines
    EXPECT_EQ(grid->RowHeight(1), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);

    // The first selectable cell is current, and the sheet's veto keeps the
    // grid off cells that are not selectable, also when moved in code.
    EXPECT_EQ(sheet->GetCol(), 0);
    EXPECT_EQ(sheet->GetRow(), 1);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(grid->MoveColRow(1, 10, true, true));
    EXPECT_TRUE(grid->MoveColRow(0, 10, true, true));
    EXPECT_EQ(sheet->GetRow(), 10);
}

TEST_F(SheetBuild, LoopCountsBelowOneGiveTheBodyOnce)
{
    auto sheet = Make("GI_Sheet_Zero");
    ASSERT_EQ(sheet->RowCount(), 3);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetCaption(), "a");
    EXPECT_EQ(sheet->GetCell(0, 1)->GetCaption(), "b");
    EXPECT_EQ(sheet->GetCell(0, 2)->GetCaption(), "c");  // a count without a blank: no loop
}

TEST_F(SheetBuild, ASheetWithoutCellsIsFatal)
{
    auto sheet = Make("GI_Sheet_Empty", false);
    EXPECT_THROW(sheet->Build(), platform::FatalError);
}

TEST_F(SheetBuild, StoredWidthsAreLoadedClampedAndSavedForListedSheetsOnly)
{
    StoreWidth("WideWidths", 1, 120);     // kept
    StoreWidth("WideWidths", 2, -5);      // below the limit: the least width
    StoreWidth("WideWidths", 3, 100000);  // beyond it: the greatest
    StoreWidth("WideWidths", 0, 77);      // column 0 is not selectable: not loaded
    auto sheet = Make("GI_Sheet_Wide");
    cuiGrid* grid = sheet->Grid();
    EXPECT_EQ(grid->ColWidth(0), 8 + 3 * 6);
    EXPECT_EQ(grid->ColWidth(1), 120);
    EXPECT_EQ(grid->ColWidth(2), cuiSheet::kMinColWidth);
    EXPECT_EQ(grid->ColWidth(3), cuiSheet::kMaxColWidth);
    // Building saves what it shows.
    EXPECT_EQ(StoredWidth("WideWidths", 2), cuiSheet::kMinColWidth);
    EXPECT_EQ(StoredWidth("WideWidths", 0), 77);

    // The markup's own width round-trips even beyond the user's limits.
    const int markupWide = 8 + 32 * 6;
    grid->SetColWidth(2, 700);
    sheet.reset();
    EXPECT_EQ(StoredWidth("WideWidths", 2), 700);  // saved when the sheet closes
    sheet = Make("GI_Sheet_Wide");
    EXPECT_EQ(sheet->Grid()->ColWidth(2), std::max(cuiSheet::kMaxColWidth, markupWide));

    // Reset: every listed sheet's widths go and the markup widths are saved.
    StoreWidth("FrozenWidths", 1, 300);
    sheet.reset();
    sheet = Make("GI_Sheet_Wide", false);
    sheet->SetResetWidths(true);
    BuildShown(*sheet);
    EXPECT_EQ(sheet->Grid()->ColWidth(1), 8 + 5 * 6);
    EXPECT_EQ(StoredWidth("WideWidths", 1), 8 + 5 * 6);
    EXPECT_EQ(StoredWidth("FrozenWidths", 1), -1);

    // A sheet not in the list neither loads nor saves.
    StoreWidth("Loop", 0, 99);
    auto other = Make("GI_Sheet_Loop");
    EXPECT_EQ(other->Grid()->ColWidth(0), 8 + 2 * 6);
    other.reset();
    EXPECT_TRUE(platform::SettingsStore().ValueNames("Display/Loop/colwidth").size() == 1);
}

TEST_F(SheetBuild, PrintingScalesSizesAndStoredWidthsOnlyNarrow)
{
    StoreWidth("WideWidths", 1, 10);   // narrower than the printed markup width
    StoreWidth("WideWidths", 3, 650);  // wider: the column keeps its printed width
    cuiRecordingCanvas printer(600);   // scale 600 / 96 = 6
    auto sheet = Make("GI_Sheet_Wide", false);
    sheet->SetPrinter(&printer);
    BuildShown(*sheet);
    EXPECT_EQ(sheet->DrawScale(), 6.0);
    cuiGrid* grid = sheet->Grid();
    // Default sizes of 6 printer pixels; W = trunc(8 x 6 + 0.5 + text width).
    EXPECT_EQ(grid->DefaultColWidth(), 6);
    EXPECT_EQ(grid->ColWidth(0), 48 + 3 * 6);
    EXPECT_EQ(grid->RowHeight(1), 6);
    // Stored screen width x (font size x 600/96 x 16 / 16 x 0.1): 8 pt -> x 5.
    const int size = printer.Font().Size();
    ASSERT_EQ(size, 8);
    EXPECT_EQ(grid->ColWidth(1), 10 * 5);
    EXPECT_EQ(grid->ColWidth(3), 48 + 7 * 6);
    // Printing saves nothing.
    sheet.reset();
    EXPECT_EQ(StoredWidth("WideWidths", 3), 650);
}

TEST_F(SheetBuild, PrintWidthFormulaSurvivesAZeroFontPercentage)
{
    StoreWidth("WideWidths", 1, 10);
    Environ().fontSizePercentage = 5;  // 16 x 5 / 100 is 0
    cuiRecordingCanvas printer(600);
    auto sheet = Make("GI_Sheet_Wide", false);
    sheet->SetPrinter(&printer);
    BuildShown(*sheet);
    EXPECT_GT(sheet->Grid()->ColWidth(1), 10 * 5);  // left at its printed width
}

TEST_F(SheetBuild, FrozenColumnsAreFixedForTheGridButCurrentForTheSheet)
{
    auto sheet = Make("GI_Sheet_Frozen");
    cuiGrid* grid = sheet->Grid();
    EXPECT_EQ(sheet->FrozenColsInEffect(), 1);
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(sheet->GetCol(), 1);  // the first selectable cell is in the frozen column
    EXPECT_EQ(sheet->GetRow(), 1);
    EXPECT_EQ(grid->Col(), 2);      // the grid's current column is its first scrolling one
    EXPECT_EQ(sheet->ColOffset(), 1);

    // Moving right leaves the frozen column; moving left comes back to it.
    sheet->MoveCurrentCell(1, 0);
    EXPECT_EQ(sheet->GetCol(), 2);
    EXPECT_EQ(sheet->ColOffset(), 0);
    sheet->MoveCurrentCell(-1, 0);
    EXPECT_EQ(sheet->GetCol(), 1);
    EXPECT_EQ(grid->Col(), grid->LeftCol());

    // Moving down past the end stays; past the view scrolls by whole rows.
    sheet->MoveCurrentCell(0, 100);
    EXPECT_EQ(sheet->GetRow(), 30);
    EXPECT_EQ(grid->TopRow(), grid->MaxTopRow());

    // Printing switches freezing off.
    cuiRecordingCanvas printer(600);
    auto printed = Make("GI_Sheet_Frozen", false);
    printed->SetPrinter(&printer);
    BuildShown(*printed);
    EXPECT_EQ(printed->FrozenColsInEffect(), 0);
    EXPECT_EQ(printed->Grid()->FixedCols(), 1);
}

TEST_F(SheetBuild, StartPositionAndInitialCellChooseTheFirstCurrentCell)
{
    auto sheet = Make("GI_Sheet_Loop", false);
    sheet->SetStartPosition(1, 20, 0, 15);
    BuildShown(*sheet);
    EXPECT_EQ(sheet->GetCol(), 0);  // column 1 is not selectable there: the one left of it
    EXPECT_EQ(sheet->GetRow(), 20);
    EXPECT_EQ(sheet->Grid()->TopRow(), 15);

    cuiSheet byId(&owner_, nullptr, cell::CT_Conv, cell::CL_Mch_Freq, &catalog_, "GI_Sheet_Loop", nullptr);
    BuildShown(byId);
    EXPECT_EQ(byId.GetCol(), 0);
    EXPECT_EQ(byId.GetRow(), 2);

    // A start beyond the sheet is dropped.
    auto beyond = Make("GI_Sheet_Loop", false);
    beyond->SetStartPosition(9, 2, 0, 1);
    BuildShown(*beyond);
    EXPECT_EQ(beyond->GetRow(), 1);
}

}  // namespace
