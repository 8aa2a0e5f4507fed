// The stand-in cell hub: undefined cells show their number and " *Yet*",
// a tree node's sheet call opens its sheet on Enter or a click, and only an
// action (key, typed text, pop-up command) reaches the controller's tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/placeholder_cells.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"

namespace {

TEST(PlaceholderCells, ShowNumbersOpenSheetsAndReportOnlyActions)
{
    std::vector<std::string> opened;
    int actions = 0;
    // The hub takes two callbacks: the first receives each sheet call it opens, the second counts
    // actions; both write to locals that every case resets.
    cuiPlaceholderCells cells({[&](const std::string& call) { opened.push_back(call); }, [&] { ++actions; }});

    struct Case {
        const char* markup;
        int keyCode;
        int inputSource;
        int popupCommand;
        const char* text;
        bool opens;
        bool action;
    };
    // A bare cell id shows its number and " *Yet*" whatever the input; CL_Null and caption-only
    // markup show nothing. A CallSheet node opens "GI_Sheet_TreeTop,102" only with key code 13 or
    // 0x100. A CallSheet with no arguments opens nothing, though its key still counts as an
    // action.
    const Case cases[] = {
        {"{(%CL_Menu_Debug_Compare)}", 0, 0, 0, "64 *Yet*", false, false},
        {"{(%CT_Conv.CL_Mch_Name[3])}", 'a', 0, 0, "269 *Yet*", false, true},
        {"{(%CT_Conv.CL_Mch_Name[3])}", 0, 1, 0, "269 *Yet*", false, true},
        {"{(%CT_Conv.CL_Mch_Name[3])}", 0, 0, 219, "269 *Yet*", false, true},
        {"{(%CL_Null)}", 13, 0, 0, "", false, true},
        {"caption only", 0, 0, 0, "", false, false},
        {"{(%CallSheet:GI_Sheet_TreeTop,102)}", 0, 0, 0, "", false, false},
        {"{(%CallSheet:GI_Sheet_TreeTop,102)}", 13, 0, 0, "", true, true},
        {"{(%CallSheet:GI_Sheet_TreeTop,102)}", 0x100, 0, 0, "", true, true},
        {"{(%CallSheet)}", 13, 0, 0, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.markup) + " key " + std::to_string(c.keyCode));
        cmcCellObj cell;
        cell.Parse(c.markup, nullptr, nullptr);
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        capsule.keyCode = c.keyCode;
        capsule.inputSource = c.inputSource;
        capsule.popupCommand = c.popupCommand;
        int redraws = 0;
        // Every Execute must redraw the capsule exactly once, whether or not anything was shown or
        // opened.
        capsule.redraw = [&](cmcCellCapsule&, int) { ++redraws; };
        // Cleared per case so each expectation sees only this case's effects.
        opened.clear();
        actions = 0;
        cells.NewExecutor(nullptr)->Execute(capsule, 1);
        EXPECT_EQ(capsule.displayText, c.text);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{"GI_Sheet_TreeTop,102"} : std::vector<std::string>{});
        EXPECT_EQ(actions, c.action ? 1 : 0);
        EXPECT_EQ(redraws, 1);
    }

    actions = 0;
    cmcCellObj cell;
    cell.Parse("{(%CL_Help_About)}", nullptr, nullptr);
    // GetCellText gives the same number text without a capsule, empty text for a null cell, and
    // reaches neither callback.
    EXPECT_EQ(cells.GetCellText(&cell, 0, "1,0"), "62 *Yet*");
    EXPECT_EQ(cells.GetCellText(nullptr, 0, ""), "");
    EXPECT_EQ(actions, 0);
}

}  // namespace
