// Every page of the tree, opened from its node in the main window: no cell
// shows its bare number (the text of a cell without behaviour), and each
// set-mode page places every cell of its rows in the set-mode table.
#include <QTreeWidgetItemIterator>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "image/steps.h"
#include "main_window_fixture.h"
#include "model/model_fixture.h"
#include "model_ui/cell_hub.h"
#include "model_ui/setmode_table.h"
#include "model_ui/setmode_waiting.h"

namespace {

// Pages whose cells come with other work still to land (none now).
const std::set<std::string> kPagesLeftToOtherIssues = {};

// "[St_Common]GI_Sheet_GPS,300,0" -> "GI_Sheet_GPS".
std::string SheetKeyOf(const std::string& call)
{
    const std::size_t open = call.find(']');
    const std::size_t start = open == std::string::npos ? 0 : open + 1;
    return call.substr(start, call.find(',', start) - start);
}

class PageWalk : public MainWindowTest {};

TEST_F(PageWalk, EveryPageShowsItsCellsAndNeverTheirNumbers)
{
    Open();
    AddMemoryChannelTo(main_->CurrentBytes(), 0, 0, 145000000, kModeFm, "FIRST");
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    Deliver();

    const std::regex bareNumber(R"(\d+ \*Yet\*)");
    std::vector<std::string> calls;
    for (QTreeWidgetItemIterator it(Tree().View()); *it; ++it)
        calls.push_back(cuiTree::CallText(*it));
    ASSERT_GT(calls.size(), 100u);

    std::set<std::string> pagesOpened;
    std::map<int, std::set<std::string>> placedOn;  // cell id -> the pages that place it
    for (const std::string& call : calls) {
        SCOPED_TRACE(call);
        Select(call);
        Deliver();
        cuiSheet* sheet = Window().Sheet();
        ASSERT_NE(sheet, nullptr);
        const std::string key = SheetKeyOf(call);
        pagesOpened.insert(key);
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
                if (!kPagesLeftToOtherIssues.count(key) && !kSetModeCellsWaitingForTheirEditors.count(name))
                    ADD_FAILURE() << key << " row " << row << " column " << col << ": " << name << " shows "
                                  << c.displayText;
            }
        }
    }

    // The set-mode pages were opened and hold every cell of their table rows.
    const std::span<const char* const> setModeSheets = SetModeSheetKeys();
    for (const char* key : setModeSheets)
        EXPECT_TRUE(pagesOpened.count(key)) << key;
    for (const stSetModeRow& row : SetModeTable()) {
        const char* key = setModeSheets[static_cast<std::size_t>(row.sheet)];
        EXPECT_TRUE(placedOn[row.cellId].count(key)) << GetCellName(row.cellId) << " is not on " << key;
    }
}

}  // namespace
