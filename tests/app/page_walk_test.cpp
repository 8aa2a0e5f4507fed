// Every page of the tree, opened from its node in the main window, over the
// default image with one channel and over an image with every list and
// history full, in both languages: no cell shows its bare number (the text
// of a cell without behaviour), every cell the pages place has a case of its
// own but those that take the hub's default, and each set-mode page places
// every cell of its rows in the set-mode table.
#include <QTreeWidgetItemIterator>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "main_window_fixture.h"
#include "model/model_fixture.h"
#include "model/radio_groups.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/setmode/setmode_table.h"
#include "model_ui/setmode_waiting.h"
#include "support/full_image.h"
#include "support/test_env.h"

namespace {

using namespace cell;

// Pages whose cells come with other work still to land (none now).
const std::set<std::string> kPagesLeftToOtherIssues = {};

// The cells whose behaviour is the hub's default ("<id> *Yet*"): cells of the
// debug and clone-information windows, pop-up commands that act before a
// cell's case (as cells of their own they show no state), the column cut and
// bit-field cells that the sheet and the dialog handle, and the debug and
// spare columns of the pages.
const std::set<int> kCellsTakingTheDefault = [] {
    const std::pair<int, int> ranges[] = {
        {FlexSpace, FlexKeyOpt},
        {CL_Menu_Debug_Compare, CL_Menu_Debug_CurPosDisp},
        {CL_Check_Satellite, CL_Check_SatelliteBSR},
        {CL_CloneInfo_MapRev_Local, CL_Debug_VQS_LOAD},
        {CL_PMenu_Rpt_Set_Dlg, CL_PMenu_Rpt_Set_Dlg},
        {CL_PMenu_InitSheet, CL_PMenu_RptUseFromAllYes},
        {CL_PMenu_HomeCH_Clear, CL_FBits},
        {CL_Mch_No, CL_Mch_Select_ChNo},
        {CL_Mch_Freq_DbgRef, CL_Mch_Offset_Freq_DbgRef},
        {CL_PgSrch_RfGain, CL_PgSrch_RfGain},
        {CL_You_Callsign_Cell_ChNo, CL_You_Callsign_Cell_ChNo},
        {CL_You_Callsign_Debug_Clear, CL_You_Callsign_Debug_Clear},
        {CL_Repeater_List_Debug_ChIndex, CL_Repeater_List_Debug_GwIndex},
        {CL_My_Callsign_Sel, CL_My_Callsign_Sel},
        {CL_TxHisFromDd_Callsign, CL_TxHisFromDd_Freq},
        {CL_TxHisToDd_Callsign, CL_TxHisToDd_Name},
        {CL_RxHis_Mode, CL_RxHis_Mode},
        {CL_Common_Dial_Func, CL_Common_Dial_Func},
        {CL_Common_KXP_DataJk, CL_Common_KXP_DataJk},
        {CL_Common_AB_VolLink, CL_Common_AB_VolLink},
        {CL_Common_Anl, CL_Common_Afc},
        {CL_Debug_SysFreq, CL_Misc_DbgSysNo},
    };
    std::set<int> ids;
    for (const auto& [first, last] : ranges)
        for (int id = first; id <= last; ++id)
            ids.insert(id);
    return ids;
}();

// "[St_Common]GI_Sheet_GPS,300,0" -> "GI_Sheet_GPS".
std::string SheetKeyOf(const std::string& call)
{
    const std::size_t open = call.find(']');
    const std::size_t start = open == std::string::npos ? 0 : open + 1;
    return call.substr(start, call.find(',', start) - start);
}

class PageWalk : public MainWindowTest {
protected:
    using Placements = std::map<int, std::set<std::string>>;  // cell id -> the pages that place it

    // Opens the page of every tree node and runs each cell it places as the
    // sheet draws it; a cell showing its bare number fails the test.
    Placements WalkEveryPage()
    {
        const std::regex bareNumber(R"(\d+ \*Yet\*)");
        std::vector<std::string> calls;
        for (QTreeWidgetItemIterator it(Tree().View()); *it; ++it)
            calls.push_back(cuiTree::CallText(*it));
        EXPECT_GT(calls.size(), 100u);

        Placements placedOn;
        std::set<std::pair<std::string, int>> failed;  // each page and cell reported once
        for (const std::string& call : calls) {
            SCOPED_TRACE(call);
            Select(call);
            Deliver();
            cuiSheet* sheet = Window().Sheet();
            if (!sheet) {
                ADD_FAILURE() << "no page";
                continue;
            }
            const std::string key = SheetKeyOf(call);
            pagesOpened_.insert(key);
            for (int row = 0; row < sheet->RowCount(); ++row) {
                for (int col = 0; col < sheet->ColCount(); ++col) {
                    const cmcCellObj* cell = sheet->GetCell(col, row);
                    if (cell->cellId == kNoCell)
                        continue;
                    placedOn[cell->cellId].insert(key);
                    cmcCellCapsule c;
                    sheet->FillCellCapsule(col, row, c);
                    indActiveCell().Execute(c, 0);
                    if (!std::regex_match(c.displayText, bareNumber))
                        continue;
                    const std::string name = GetCellName(cell->cellId);
                    if (!kPagesLeftToOtherIssues.count(key) && !kSetModeCellsWaitingForTheirEditors.count(name) &&
                        failed.emplace(key, cell->cellId).second)
                        ADD_FAILURE() << key << " row " << row << " column " << col << ": " << name << " shows "
                                      << c.displayText;
                }
            }
        }
        return placedOn;
    }

    std::set<std::string> pagesOpened_;
};

TEST_F(PageWalk, EveryPageShowsItsCellsAndNeverTheirNumbers)
{
    Open();
    AddMemoryChannelTo(main_->CurrentBytes(), 0, 0, 145000000, kModeFm, "FIRST");
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    Deliver();

    Placements placedOn = WalkEveryPage();

    // The set-mode pages were opened and hold every cell of their table rows.
    const std::span<const char* const> setModeSheets = SetModeSheetKeys();
    for (const char* key : setModeSheets)
        EXPECT_TRUE(pagesOpened_.count(key)) << key;
    for (const stSetModeRow& row : SetModeTable()) {
        if (row.sheet < 0)
            continue;  // a cell no page places
        const char* key = setModeSheets[static_cast<std::size_t>(row.sheet)];
        EXPECT_TRUE(placedOn[row.cellId].count(key)) << GetCellName(row.cellId) << " is not on " << key;
    }
}

TEST_F(PageWalk, AFullImageShowsEveryCellInBothLanguagesAndEachPlacedCellHasACase)
{
    Open();
    std::uint8_t* image = main_->CurrentBytes();
    testsupport::FillFullImage(image);
    ASSERT_EQ(GetMemChTotal(image), layout::kMemChCount);
    ASSERT_EQ(CountUsedSkipChs(image), layout::kSkipChCount);
    ASSERT_EQ(CountRadioMemories(image), layout::kRadioMemCount);
    ASSERT_EQ(GetUrListCount(image), layout::kUrCount);
    ASSERT_EQ(GetRptListCount(image), layout::kRptCount);
    ASSERT_EQ(GetGpsMemCount(image), layout::kGpsCount);
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    Deliver();

    Placements placedOn;
    for (int option : {0, 1}) {
        SCOPED_TRACE(option ? "Japanese" : "English");
        UseLanguage(option);
        for (auto& [id, pages] : WalkEveryPage())
            placedOn[id].insert(pages.begin(), pages.end());
    }

    for (const auto& [id, pages] : placedOn)
        EXPECT_TRUE(CellCases().IsRegistered(id) || kCellsTakingTheDefault.count(id))
            << GetCellName(id) << " on " << *pages.begin() << " has no case";
}

}  // namespace
