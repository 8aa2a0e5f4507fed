// The model's tree and sheets: section-skip conditions, the setting sheet,
// the tree's node look-ups and renames, the column-cut judges, the column
// cut at fill time and on event 60, and the group sheet's title.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include <cstring>

#include "image/steps.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/sheets/colcut_judges.h"
#include "model_ui/sheets/colcut_sheets.h"
#include "model_ui/sheets/common_sheet.h"
#include "model_ui/sheets/model_tree.h"
#include "model_ui/sheets/section_skip.h"
#include "sheet_hub_fixture.h"
#include "support/test_env.h"
#include "ui/grid/grid.h"

using namespace cell;

namespace {

// The cell rows shared by GI_Sheet_Mch and GI_Sheet_Free. The header gives columns No (0), Name
// (1), an empty CL_Null separator (2), Tone (3), DSQL (4) and UR (5). The loop block repeats the
// data row below the single fixed header row.
#define MCH_CELLS                                                                                                  \
    "{W}No|{W}Name||{W}Tone Mode|{W}DSQL|{W}UR", ":(LoopFrom 3)",                                                \
        "{W(%CT_Conv.CL_Misc_MchNo)}9|{SW(%CT_Conv.CL_Mch_Name)}NAME|{(%CT_Conv.CL_Null)}|"                         \
        "{SW(%CT_Conv.CL_Mch_Decode)}TONE|{SW(%CT_Conv.CL_Mch_Digital_Sql)}DSQL|"                                   \
        "{SW(%CT_Conv.CL_Mch_DYou_Callsign)}CALLSIGN",                                                              \
        ":(LoopTo)", "#"

// Each "#Name" line opens a section that runs until the next "#" line. A ":(directive N)" line
// covers the N lines after it, blank lines included. For example, ":(Only_USA 3)" covers "usa 1",
// the empty row and "usa 2". In the tree body, the second CallSheet argument is the node id that
// FindNodeIndex searches for. Both "Group" and "Same id" carry id 2.
const char* const kCatalog[] = {
    // A setting sheet: two conditional blocks and a separator row.
    "#GI_Sheet_Set_Style",
    "(JudgeRow=1)",
    "#GI_Sheet_Set_BasicCell",
    "{<-}",
    "#GI_Sheet_Set_Cells",
    "{W}first",
    "{W}a|{(%CL_Sepa_Filter)}|{W}b",
    ":(Only_USA 3)",
    "{W}usa 1",
    "",
    "{W}usa 2",
    ":(!Only_AIR_Enable 1)",
    "{W}no air band",
    ":(Only_AIR_Enable 1)",
    "{W}air band",
    "{W}last",
    "#",
    // A memory-channel list: a separator column (width 1) left of the tone
    // column. GI_Sheet_Free is the same, without stored column widths.
    "#GI_Sheet_Mch_Style",
    "(TitleString=Memory CH)(FixedRows=1)",
    "#GI_Sheet_Mch_BasicCell",
    "{<-}",
    "#GI_Sheet_Mch_Cells",
    MCH_CELLS,
    "#GI_Sheet_Free_Style",
    "(FixedRows=1)",
    "#GI_Sheet_Free_BasicCell",
    "{<-}",
    "#GI_Sheet_Free_Cells",
    MCH_CELLS,
    "#GI_Sheet_Marked_Style",
    "",
    "#GI_Sheet_Marked_BasicCell",
    "{<-}",
    "#GI_Sheet_Marked_Cells",
    "{SW}a|{SW(%CL_ColCut)}b|{S}c",
    "#",
    "#GI_Sheet_Judge_Style",
    "(JudgeRow=2)",
    "#GI_Sheet_Judge_BasicCell",
    "{<-}",
    "#GI_Sheet_Judge_Cells",
    "{W}a|{(%CL_Sepa_Filter)}",
    "#",
    "#GI_CellWidthRegList",
    "GI_Sheet_Mch:Mch",
    "#",
    "#GI_RemainCH",
    "(Remain %4d CH)",
    "#GI_Tree_T_BasicCell",
    "{(ImageIndex=1)}",
    "#GI_Tree_T_Body",
    "+Root{(%CallSheet:GI_Sheet_Root,0)}",
    " +Group{(%CallSheet:GI_Sheet_G,2,0)(ImageIndex=2)}",
    " +Same id{(%CallSheet:GI_Sheet_H,2,1)}",
    " +Skip{(%CallSheet:GI_Sheet_S,103,0)}",
    "#",
    "#END",
};

class ModelSheets : public SheetHubTest {
protected:
    // Every sheet and tree in these tests is built from kCatalog through the hub fixture.
    ModelSheets() : SheetHubTest(kCatalog, std::size(kCatalog)) {}

    // Collects the column-0 caption of every row, so that the rows a sheet kept can be compared as
    // one list.
    static std::vector<std::string> RowCaptions(cuiSheet& sheet)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < sheet.RowCount(); ++r)
            rows.push_back(sheet.GetCell(0, r)->GetCaption());
        return rows;
    }
    static int Width(cuiSheet& sheet, int col) { return sheet.Grid()->ColWidth(col); }
    // Row 1 is the first data row under the fixed header, so this reads whether a column's data
    // cells are visible.
    static bool Shown(cuiSheet& sheet, int col) { return sheet.GetCell(col, 1)->IsShown(); }
};

}  // namespace

TEST(SectionSkip, ConditionsSkipTheirLinesByDestinationAndBandPlan)
{
    struct Case {
        const char* directive;
        int destination;
        bool option;
        bool japaneseSystem;
        std::optional<int> expected;
    };
    // The expected value is the number of following lines to skip, and nullopt means none. For
    // example, "Only_USA 7" skips nothing at destination 0 but skips 7 at destination 1.
    // "LoopFrom" is not a skip condition.
    const Case cases[] = {
        {"Only_USA 7", 0, false, false, std::nullopt},
        {"Only_USA 7", 1, false, false, 7},
        {"Only_USA", 1, false, false, std::nullopt},      // no count: nothing skipped
        {"Only_USA  12 rest", 1, false, false, 12},       // the number after the first blank
        {"Hide_IsJPN 2", 16, false, true, 2},             // no destination on a Japanese system
        {"Hide_IsJPN 2", 16, false, false, std::nullopt},
        {"Only_JPUSKR 4", 3, false, false, std::nullopt},
        {"Only_JPUSKR 4", 2, false, false, 4},
        {"Only_AIR_Enable 3", 3, false, false, 3},        // band 1 needs the option there
        {"Only_AIR_Enable 3", 3, true, false, std::nullopt},
        {"!Only_AIR_Enable 1", 0, false, false, 1},       // not taken for Only_AIR_Enable
        {"!Only_AIR_Enable 1", 3, false, false, std::nullopt},
        {"Only_220M_Enable 2", 0, false, false, 2},
        {"Only_220M_Enable 2", 8, false, false, std::nullopt},
        {"LoopFrom 3", 1, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // The destination, and the locale below, last only for one iteration, so every case starts
        // from its own settings.
        ScopedDestination destination(c.destination, c.option);
        std::optional<testsupport::ScopedLocale> locale;
        // The locale is held in an optional so that only the Japanese-system cases install it.
        if (c.japaneseSystem)
            locale.emplace(testsupport::JapaneseLocale());
        EXPECT_EQ(CheckSectionSkip(c.directive), c.expected) << c.directive << " at destination " << c.destination;
    }
}

TEST_F(ModelSheets, SettingSheetLeavesOutConditionalLinesAndNarrowsItsSeparators)
{
    {
        // At destination 0 the Only_USA block is kept, and the Only_AIR_Enable block wins over the
        // "!" one. JudgeRow=1 points at the "a|sep|b" row, so its separator column 1 is narrowed.
        ScopedDestination usa(0);
        auto sheet = Make<iuiSh_Common>("GI_Sheet_Set", "310,0");
        EXPECT_EQ(RowCaptions(*sheet),
                  (std::vector<std::string>{"first", "a", "usa 1", "", "usa 2", "air band", "last"}));
        EXPECT_EQ(Width(*sheet, 1), iuiSh_Common::kSeparatorWidth);
        EXPECT_GT(Width(*sheet, 2), iuiSh_Common::kSeparatorWidth);
    }
    {
        // At destination 3 the three USA lines and "air band" are dropped, leaving four rows.
        ScopedDestination other(3);
        auto sheet = Make<iuiSh_Common>("GI_Sheet_Set", "310,0");
        EXPECT_EQ(RowCaptions(*sheet), (std::vector<std::string>{"first", "a", "no air band", "last"}));
    }
    {
        // A plain sheet ignores the conditions.
        ScopedDestination other(3);
        auto sheet = Make<cuiSheet>("GI_Sheet_Set", "310,0");
        // All eight catalog rows are kept: first, a, usa 1, the empty row, usa 2, no air band, air
        // band and last.
        EXPECT_EQ(sheet->RowCount(), 8);
    }
}

TEST_F(ModelSheets, JudgeRowBeyondTheRowsNarrowsNothing)
{
    // This sheet has a single row (index 0), so JudgeRow 2 points past it. Column 1 is expected to
    // keep width 1.
    auto sheet = Make<iuiSh_Common>("GI_Sheet_Judge", "310,0");
    EXPECT_EQ(sheet->JudgeRow(), 2);
    EXPECT_EQ(Width(*sheet, 1), 1);
}

TEST_F(ModelSheets, TreeFindsNodesByIdAndRenamesTheFirstOnEvent63)
{
    iuiTree tree(&owner_, &catalog_, "GI_Tree_T", nullptr);
    tree.Build();
    // Positions count the Root as 0. Group (id 2) is at 1, Skip (id 103) is at 3, and an id that
    // is absent gives -1.
    EXPECT_EQ(tree.FindNodeIndex(2), 1);
    EXPECT_EQ(tree.FindNodeIndex(103), 3);
    EXPECT_EQ(tree.FindNodeIndex(104), -1);

    // Only the first node with id 2 is renamed, so "Same id" keeps its text. Id 150 matches no
    // node and renames nothing.
    cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, 2, "00: HOME");
    cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, 150, "nobody");
    DeliverPosted();
    QTreeWidget* view = tree.View();
    QTreeWidgetItem* root = view->topLevelItem(0);
    EXPECT_EQ(cuiTree::NodeText(root->child(0)), "00: HOME");
    EXPECT_EQ(cuiTree::NodeText(root->child(1)), "Same id");
    EXPECT_EQ(cuiTree::NodeText(root->child(2)), "Skip");

    // A new image index sets both images; the same index touches neither.
    tree.SetNodeImages(root->child(0), 2, 5);
    // Index 2 equals the current image, so the selected image set just before stays 5. Index 4
    // below is new and replaces both.
    tree.SetNodeImage(2, 2);
    EXPECT_EQ(cuiTree::NodeSelectedImage(root->child(0)), 5);
    tree.SetNodeImage(2, 4);
    EXPECT_EQ(cuiTree::NodeImage(root->child(0)), 4);
    EXPECT_EQ(cuiTree::NodeSelectedImage(root->child(0)), 4);

    // Nodes added and removed after a look-up: ids and positions follow.
    QTreeWidgetItem* early = tree.InsertNode(root->child(0), "+Early{(%CallSheet:GI_Sheet_S,104,0)}");
    EXPECT_EQ(tree.FindNodeIndex(104), 1);
    EXPECT_EQ(tree.FindNodeIndex(2), 2);
    delete root->child(1);  // "00: HOME": "Same id" is now the first with id 2
    EXPECT_EQ(tree.FindNodeIndex(2), 2);
    // The trailing blanks are dropped from the node text, as the next check shows.
    cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, 2, "01: AWAY        ");
    DeliverPosted();
    EXPECT_EQ(cuiTree::NodeText(root->child(1)), "01: AWAY");
    // After Early is deleted, every position after it moves up by one, so Skip goes from 3 back to
    // 2.
    delete early;
    EXPECT_EQ(tree.FindNodeIndex(104), -1);
    EXPECT_EQ(tree.FindNodeIndex(103), 2);
}

TEST_F(ModelSheets, MemoryChannelJudgeFollowsViewOptionsModesAndDestination)
{
    struct Case {
        int cellId;
        std::uint32_t colcut;
        std::uint32_t mask;
        int destination;
        int cut;
    };
    // Each case gives a view-option bit set (colcut), the mode mask of the listed channels, and a
    // destination. The last field is 1 when the cell's column is to be cut.
    const std::uint32_t all = 0xFFFFFFFFu;
    const std::uint32_t modes = kMaskFm | kMaskDv | kMaskDvAny;
    const Case cases[] = {
        {CL_Mch_Decode, all, modes, 0, 0},
        {CL_Mch_DTCS_Polarity, all, kMaskDv | kMaskDvAny, 0, 1},  // no FM channel
        {CL_Mch_TONE_Freq, all & ~(1u << kColCutTone), modes, 0, 1},
        {CL_Mch_Air_Freq, all, modes, 0, 1},                     // only for destination 8
        {CL_Mch_Air_Freq, all, modes, 8, 0},
        {CL_Mch_Digital_Sql, all, kMaskFm, 0, 1},
        {CL_Mch_Digital_Code, all, modes, 0, 0},
        {CL_Mch_DRpt1_Callsign, all, kMaskDvAny, 0, 0},          // mode 17 counts for the call signs
        {CL_Mch_DRpt2_Callsign, all & ~(1u << kColCutCallSign), modes, 0, 1},
        {CL_Mch_DYou_Callsign, all & ~1u, modes, 0, 1},          // SQL view off cuts all eleven
        {CL_Mch_Decode, all & ~1u, modes, 0, 1},
        {CL_Mch_Freq, 0, 0, 0, 0},                               // never judged
        {CL_ColCut, all, modes, 0, 1},
    };
    for (const Case& c : cases) {
        ScopedDestination destination(c.destination);
        // Environ().colcut is the view-option bit set that both judges read. A judge is made fresh
        // for each case, after that case's destination and colcut are set.
        Environ().colcut = c.colcut;
        ColCutJudgeExecution_Mch judge;
        judge.SetModeMask(c.mask);
        EXPECT_EQ(judge.IsCut(Cell(CT_Conv, c.cellId)), c.cut) << GetCellName(c.cellId) << " dest " << c.destination;
    }
    // The RX history: with the four station kinds off the position columns go too.
    Environ().colcut = 0x0F;
    // With colcut 0x0F, the latitude, symbol, GPS message, course and humidity columns are cut,
    // but the frequency column is not. Adding the kColCutWeather bit keeps latitude and
    // temperature, while power is still cut.
    ColCutJudgeExecution_RxHis rx;
    for (int id : {CL_RxHis_Latitude, CL_RxHis_Symbol, CL_RxHis_GpsMsg, CL_RxHis_Course, CL_RxHis_Humidity})
        EXPECT_EQ(rx.IsCut(Cell(CT_RxHis, id)), 1) << GetCellName(id);
    EXPECT_EQ(rx.IsCut(Cell(CT_RxHis, CL_RxHis_Freq)), 0);
    Environ().colcut = 0x0F | (1u << kColCutWeather);
    EXPECT_EQ(rx.IsCut(Cell(CT_RxHis, CL_RxHis_Latitude)), 0);
    EXPECT_EQ(rx.IsCut(Cell(CT_RxHis, CL_RxHis_Temp)), 0);
    EXPECT_EQ(rx.IsCut(Cell(CT_RxHis, CL_RxHis_Power)), 1);
}

TEST_F(ModelSheets, ModeMaskCollectsTheModesOfTheUsedChannelsOfTheSheetsGroup)
{
    // Only channels whose first argument matches listGroup's first value count for the mask. With
    // listGroup {1,0}, just the FM-narrow channel counts, and it maps to kMaskFm.
    AddChannel(1, 0, kModeFmN);
    AddChannel(0, 0, kModeDv);
    listGroup = std::pair{1, 0};
    EXPECT_EQ(GetSheetModeMask(3), kMaskFm);
    // A DV channel in the same group adds both kMaskDv and kMaskDvAny.
    AddChannel(1, 5, kModeDv);
    EXPECT_EQ(GetSheetModeMask(3), kMaskFm | kMaskDv | kMaskDvAny);
    listGroup = std::pair{2, 0};
    // Group 2 holds no channel, so its mask is empty. Sheet 105 gives 0 whatever channels exist.
    EXPECT_EQ(GetSheetModeMask(4), 0u);  // no used channel
    EXPECT_EQ(GetSheetModeMask(105), 0u);  // not a channel list
}

TEST_F(ModelSheets, FillCutsJudgedColumnsWithTheirSeparatorAndColumnsZeroInTheMarkup)
{
    AddChannel(0, 0, kModeDv);
    AddChannel(0, 1, kModeDv);
    auto sheet = Make<iuiSh_ColCutGroup>("GI_Sheet_Mch", "2,0");
    // Both channels are DV, so the mask lacks kMaskFm.
    EXPECT_EQ(sheet->ModeMask(), kMaskDv | kMaskDvAny);
    // Tone cut with the one-pixel column on its left; digital squelch and call signs shown.
    EXPECT_EQ(Width(*sheet, 3), 0);
    EXPECT_EQ(Width(*sheet, 2), 0);
    EXPECT_FALSE(Shown(*sheet, 3));
    EXPECT_FALSE(Shown(*sheet, 2));  // 0 wide: no longer shown
    EXPECT_TRUE(Shown(*sheet, 4));
    EXPECT_TRUE(Shown(*sheet, 5));
    EXPECT_GT(Width(*sheet, 5), 0);

    // A CL_ColCut cell cuts its column; column 0 is never taken for a separator.
    auto marked = Make<iuiSh_ColCut_A>("GI_Sheet_Marked", "105,0");
    // Column 1 holds a CL_ColCut cell, so it is cut at fill time regardless of the channels.
    EXPECT_EQ(Width(*marked, 1), 0);
    EXPECT_GT(Width(*marked, 0), 0);
}

TEST_F(ModelSheets, Event60ShowsColumnsAgainWhenTheModesChangeAndOnlyThen)
{
    AddChannel(0, 0, kModeDv);
    // A width of 77 is stored for column 3 under the "Mch" key. GI_CellWidthRegList maps
    // GI_Sheet_Mch to that key, so this sheet reads the stored value.
    indEnviron::WriteRegInteger(RegRoot::CurrentUser, "Software\\Vexa\\PG-7700AX\\Display\\Mch\\colwidth", 77, "3");
    auto sheet = Make<iuiSh_ColCutGroup>("GI_Sheet_Mch", "2,0");
    ASSERT_EQ(Width(*sheet, 3), 0);

    // The same modes: nothing moves.
    sheet->GoToCell(5, 2, true);
    const int row = sheet->GetRow(), col = sheet->GetCol();
    // The modes are unchanged (DV only), so the cut column stays at 0.
    cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0);
    DeliverPosted();
    EXPECT_EQ(Width(*sheet, 3), 0);
    EXPECT_EQ(sheet->GetRow(), row);
    EXPECT_EQ(sheet->GetCol(), col);

    // An FM channel: the tone column comes back at its stored width, the
    // selection stays.
    AddChannel(0, 1, kModeFm);
    cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0);
    DeliverPosted();
    EXPECT_EQ(sheet->ModeMask(), kMaskFm | kMaskDv | kMaskDvAny);
    EXPECT_EQ(Width(*sheet, 3), 77);
    EXPECT_TRUE(Shown(*sheet, 3));
    EXPECT_EQ(sheet->GetRow(), row);
    EXPECT_EQ(sheet->GetCol(), col);

    // Without a stored width: the width of its widest caption plus 8, as
    // the sheet gives a column it shows from the start.
    const int toneWidth = Width(*sheet, 3);
    sheet.reset();
    auto free = Make<iuiSh_ColCutGroup>("GI_Sheet_Free", "2,0");
    const int shownWidth = Width(*free, 3);
    free.reset();
    // The channel image is cleared so that the Free sheet can be rebuilt with only a DV channel,
    // with its tone column cut at fill time.
    t.main().ResetImage();
    AddChannel(0, 0, kModeDv);
    free = Make<iuiSh_ColCutGroup>("GI_Sheet_Free", "2,0");
    ASSERT_EQ(Width(*free, 3), 0);
    AddChannel(0, 1, kModeFm);
    cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0);
    DeliverPosted();
    EXPECT_EQ(Width(*free, 3), shownWidth);
    // The computed width differs from the stored 77. This shows that the returning column did not
    // reuse the Mch sheet's stored value.
    EXPECT_NE(shownWidth, toneWidth);
}

TEST_F(ModelSheets, AColumnThatComesBackKeepsADamagedStoredWidthWithinTheLimits)
{
    const std::string key = "Software\\Vexa\\PG-7700AX\\Display\\Mch\\colwidth";
    // A stored width of 0 comes back as kMinColWidth, and 100000 comes back as kMaxColWidth.
    for (const auto& [stored, expected] : {std::pair{0, cuiSheet::kMinColWidth},
                                          std::pair{100000, cuiSheet::kMaxColWidth}}) {
        // Each round clears the FM channel added by the round before, so the tone column starts
        // cut again.
        t.main().ResetImage();
        AddChannel(0, 0, kModeDv);
        indEnviron::WriteRegInteger(RegRoot::CurrentUser, key, stored, "3");
        auto sheet = Make<iuiSh_ColCutGroup>("GI_Sheet_Mch", "2,0");
        ASSERT_EQ(Width(*sheet, 3), 0);
        AddChannel(0, 1, kModeFm);
        cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0);
        DeliverPosted();
        EXPECT_EQ(Width(*sheet, 3), expected) << "stored " << stored;
    }
}

TEST_F(ModelSheets, GroupSheetTitleShowsItsGroupAndTheChannelsLeft)
{
    // Six groups of 98 channels make 588 used. The expected "Remain 412" is what is left of 1000,
    // printed through "%4d" as " 412".
    for (int g = 0; g < 6; ++g)
        for (int slot = 0; slot < 98; ++slot)
            t.AddMemoryChannel(g, slot, 145000000);
    SetMemGroupName(t.img(), 1, "HOME");
    // The parameter "3,1" selects group 1. Its name "HOME" follows the two-digit group number and
    // is padded with blanks.
    auto sheet = Make<iuiSh_ColCutGroup>("GI_Sheet_Mch", "3,1");
    const std::string caption = " 01: HOME            ";
    EXPECT_EQ(sheet->GetTitle(), caption);
    // MakeTitle(false) appends six blanks and the GI_RemainCH text to the title. The QLabel in the
    // owner shows the same string.
    EXPECT_EQ(sheet->MakeTitle(false), caption + "      (Remain  412 CH)");
    const QLabel* label = owner_.findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text().toStdString(), caption + "      (Remain  412 CH)");

    // Without a title bar there is no title; the simplex sheets show their TitleString.
    auto plain = Make<iuiSh_ColCutGroup>("GI_Sheet_Free", "3,1");
    EXPECT_EQ(plain->GetTitle(), "");
    auto skip = Make<iuiSh_ColCutSimplexCh>("GI_Sheet_Mch", "103,0");
    EXPECT_EQ(skip->GetTitle(), "Memory CH");
}

TEST_F(ModelSheets, ScanLinkSheetTitleAndWhichSheetsPrintWithoutData)
{
    // The 16 bytes at offset 16 form the second scan-link name. The sheet with parameter "108,26"
    // shows it, numbered 1.
    std::memcpy(t.img() + kScanLinkNames + 16, "AIRBAND         ", 16);
    auto link = Make<iuiSh_ColCutScanLink>("GI_Sheet_Mch", "108,26");
    EXPECT_EQ(link->GetTitle(), " 1: AIRBAND         ");
    // While the link sheet exists, asking for the list group returns 1 in value1.
    const std::optional<cmcEvAns> answer = cmcEvMan::Instance().Ask(ev::AskListGroup, 0, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value1, 1);
    link.reset();

    auto group = Make<iuiSh_ColCutGroup>("GI_Sheet_Mch", "2,0");
    // The group sheet cannot print until it has a channel. The RX history sheet below can print
    // without one.
    EXPECT_FALSE(group->CanPrint());
    AddChannel(0, 4, kModeFm);
    EXPECT_TRUE(group->CanPrint());
    group.reset();
    auto history = Make<iuiSh_ColCutRxHis>("GI_Sheet_Mch", "216,0");
    EXPECT_TRUE(history->CanPrint());
}
