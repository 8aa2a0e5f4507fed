// The hub's frame: what a run prepares, the two pre-switches, the default
// case and the tail.
#include <gtest/gtest.h>

#include "hub_fixture.h"
#include "image/layout.h"
#include "model_ui/hub/cell_support.h"
#include "platform/fatal.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

// What a probe case saw of the row (registered once on a debug cell that
// has no behaviour of its own).
struct ProbeSeen {
    // Stays false when the probe case is never reached, showing that the key was redirected before
    // the case.
    bool ran = false;
    bool hasRecord = false;
    bool inUse = false;
    // Index of the row's record, -1 when the frame found no record.
    int recordIndex = 0;
    stGroupId group;
};
// Written by Probe and reset by each fixture construction, so each test reads only its own run.
ProbeSeen g_seen;
constexpr int kProbeCell = CL_Debug_SysFreq;

void Probe(stCellRun& run)
{
    // Copies what the frame prepared for the case: whether a record was found, its in-use state
    // and index, and the group descriptor.
    g_seen = {true, run.hasRecord, run.record.IsInUse(), run.record.index, run.group};
}

class HubFrame : public HubTest {
protected:
    HubFrame()
    {
        // The static local registers the probe once per process; a second Register on the same
        // cell would throw platform::FatalError, as the case-table test shows.
        static const bool registered = (CellCases().Register(kProbeCell, &Probe), true);
        (void)registered;
        g_seen = {};
    }
};

}  // namespace

TEST_F(HubFrame, AClickActsAsEnterAndAStateQueryDoesNot)
{
    struct Case {
        int key;
        bool acts;
    } cases[] = {{cmcCellCapsule::kKeyClick, true}, {cmcCellCapsule::kKeyExecute, true}, {0, false}};
    // A click and an execute key each toggle the toolbar once; key 0 is only a state query and
    // issues no command.
    for (const Case& k : cases) {
        t.ui.commands.clear();
        cmcCellObj toolBar = Cell(CT_Null, CL_Menu_View_ToolBar);
        cmcCellCapsule c = Capsule(toolBar, k.key);
        Run(c);
        EXPECT_EQ(t.ui.commands.size(), k.acts ? 1u : 0u) << "key " << k.key;
        if (k.acts) {
            EXPECT_EQ(t.ui.commands[0].first, MainCommand::ToggleToolBar);
            // The frame rewrites a click into kKeyExecute in the capsule before the case sees it.
            EXPECT_EQ(c.keyCode, cmcCellCapsule::kKeyExecute);
        }
    }
    // A tree node opens its sheet on a click as on Enter.
    cmcCellObj node = Cell(CT_Null, CallSheet);
    // The node's key text names the sheet that a click must open.
    node.SetKeyText("[St_ColCut]GI_Sheet_ScanEdge,105,0");
    cmcCellCapsule c = Capsule(node, cmcCellCapsule::kKeyClick);
    Run(c, 13);
    EXPECT_EQ(t.ui.sheet, "[St_ColCut]GI_Sheet_ScanEdge,105,0");
}

TEST_F(HubFrame, OnlyAnActionRestartsTheCheckAndTestsTheData)
{
    struct Case {
        int key;
        int inputSource;
        int popup;
        bool action;
    } cases[] = {
        {0, 0, 0, false},
        {cmcCellCapsule::kKeyExecute, 0, 0, true},
        {0, 1, 0, true},
        {0, 0, CL_PMenu_InitSheet, true},
    };
    for (const Case& k : cases) {
        // No check pending, the data saved, then changed.
        t.clock.Advance(1000);
        t.main().OnTimer();
        ASSERT_FALSE(t.main().IsCheckPending());
        t.main().MarkSaved();
        // Flipping all bits always changes the byte, so the image differs from the copy marked
        // saved.
        t.img()[0x3C9DF] ^= 0xFF;
        t.ui.title = "?";  // set again when the data is found modified

        cmcCellObj cell = Cell(CT_Null, CL_Null);
        cmcCellCapsule c = Capsule(cell, k.key);
        c.inputSource = k.inputSource;
        c.popupCommand = k.popup;
        Run(c);
        // An action is an execute key, a nonzero input source or a pop-up command; key 0 alone is
        // a query that neither starts the check nor tests the data.
        EXPECT_EQ(t.main().IsCheckPending(), k.action) << k.key << "/" << k.inputSource << "/" << k.popup;
        // The title is rewritten only when the data is tested and found modified.
        EXPECT_EQ(t.ui.title != "?", k.action) << "the modified state and the title";
    }
}

TEST_F(HubFrame, AKeyOnAnEmptyChannelRowIsReplayedOnItsFrequency)
{
    // Slot 3 of group 5 is in use, so row 3 is a used row and row 4 an empty one.
    t.AddMemoryChannel(5, 3, 145000000);
    listGroup = {{5, 1}};
    const char* param = "7,0";  // node 7: memory group 05
    struct Case {
        int cellId;
        int row;
        int key;
        bool redirected;
        const char* shown;  // what the cell's own case shows when it runs
    } cases[] = {
        {CL_Mch_Mode, 4, 'a', true, ""},        // typed on Mode of an empty row: replayed on Freq
        {CL_Mch_Mode, 4, 0x7100, true, ""},     // F2 too
        {CL_Mch_Mode, 4, 0x2500, false, "FM"},   // not a key that edits
        {CL_Mch_Name, 4, 'a', false, ""},        // the name may be typed on an empty row
        {CL_Mch_Freq, 4, 'a', false, ""},
        {CL_Misc_MchNo, 4, 'a', false, "4"},     // row numbers keep their behaviour
        {CL_Mch_Mode, 3, 'a', false, "FM"},      // a used row
    };
    for (const Case& k : cases) {
        cmcCellObj cell = Cell(CT_Conv, k.cellId, k.row);
        cmcCellCapsule c = Capsule(cell, k.key, param);
        Run(c);
        // A redirected key asks the grid to move to Freq of the same row and category and replay
        // the key there.
        EXPECT_EQ(c.moveRequest, k.redirected ? 1 : 0) << k.cellId << " row " << k.row << " key " << k.key;
        if (k.redirected) {
            EXPECT_EQ(c.moveCellId, CL_Mch_Freq);
            EXPECT_EQ(c.moveCategory, CT_Conv);
            EXPECT_EQ(c.moveIndex, k.row);
            EXPECT_EQ(c.repeatKey, k.key);
            EXPECT_EQ(c.displayText, "") << "the Mode case did not run";
        } else {
            EXPECT_EQ(c.displayText, k.shown) << "the cell's own case ran";
        }
    }
}

TEST_F(HubFrame, AMemoryRowWhoseGroupNoSheetTellsHasNoRecord)
{
    t.AddMemoryChannel(5, 3, 145000000);
    cmcCellObj cell = Cell(CT_Conv, kProbeCell, 3);

    listGroup = {{5, 1}};
    cmcCellCapsule answered = Capsule(cell, 0, "7,0");
    Run(answered);
    ASSERT_TRUE(g_seen.ran);
    EXPECT_TRUE(g_seen.hasRecord);
    EXPECT_TRUE(g_seen.inUse);
    // 503 is group 5 times 100 slots plus row 3.
    EXPECT_EQ(g_seen.recordIndex, 503);

    listGroup.reset();
    g_seen = {};
    // Without the sheet's answer the row counts as empty, so an edit key is redirected before the
    // probe runs.
    cmcCellCapsule unanswered = Capsule(cell, 'a', "7,0");
    Run(unanswered);
    EXPECT_FALSE(g_seen.ran) << "an empty row: the key goes to the frequency";
    EXPECT_EQ(unanswered.moveCellId, CL_Mch_Freq);
    // A key that does not edit reaches the case, which then sees no group, no record and index -1.
    cmcCellCapsule query = Capsule(cell, 0x2500, "7,0");
    Run(query);
    ASSERT_TRUE(g_seen.ran);
    EXPECT_TRUE(g_seen.group.IsNone());
    EXPECT_FALSE(g_seen.hasRecord);
    EXPECT_FALSE(g_seen.inUse);
    EXPECT_EQ(g_seen.recordIndex, -1);
}

TEST_F(HubFrame, EmptyListRowsRedirectToTheCellThatStartsAnEntry)
{
    // Group 1 has no entries, so row 300 lies past its last entry on each list below.
    listGroup = {{1, 0}};  // repeater group 02 without entries
    struct Case {
        int category;
        int cellId;
        int key;
        const char* param;
        int target;  // 0: not redirected
    } cases[] = {
        {CT_Rptlist, CL_Repeater_List_Mode, 'a', "150,RptCH  1", CL_Repeater_List_Type},
        {CT_Rptlist, CL_Repeater_List_Mode, 0x2500, "150,RptCH  1", 0},  // Left and Right stay
        {CT_Rptlist, CL_Repeater_List_Mode, 0x2700, "150,RptCH  1", 0},
        {CT_Rptlist, CL_Repeater_List_ChNo, 'a', "150,RptCH  1", 0},
        {CT_Urlist, CL_You_Callsign_Name, 0x2500, "146,UrCH", CL_You_Callsign_Code},
        {CT_Radio_Fm, CL_Radio_Name, 0, "121,RadioCH  4", CL_Radio_Freq},  // also a state query
    };
    for (const Case& k : cases) {
        cmcCellObj cell = Cell(k.category, k.cellId, 300);
        cmcCellCapsule c = Capsule(cell, k.key, k.param);
        Run(c);
        // The redirect targets the cell that starts an entry; row-number cells and the keys marked
        // as staying keep their cell, while the radio list redirects even key 0.
        EXPECT_EQ(c.moveRequest, k.target ? 1 : 0) << k.cellId << " key " << k.key;
        if (k.target) {
            EXPECT_EQ(c.moveCellId, k.target);
        }
    }
}

TEST_F(HubFrame, PopupCommandsBeforeTheCase)
{
    t.AddMemoryChannel(5, 3, 145000000);
    listGroup = {{5, 1}};

    // Help shows the cell's topic and runs nothing else of the cell.
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name, 3);
    cmcCellCapsule help = Capsule(name, 0, "7,0");
    // Help issues only the Help command; the cell's case does not run, so nothing is shown.
    help.popupCommand = CL_PMenu_Help;
    Run(help);
    ASSERT_EQ(t.ui.commands.size(), 1u);
    EXPECT_EQ(t.ui.commands[0].first, MainCommand::Help);
    EXPECT_EQ(help.displayText, "");

    // The picture clear empties the picture, then the cell's case still runs.
    std::uint8_t* img = t.img();
    // The pop-up command resets these two bytes, to 0 and 0xFF, before the picture cell's case
    // shows "---".
    img[0x3CF37] = 'A';
    img[0x3CF54] = 0;
    cmcCellObj picture = Cell(CT_Null, CL_Common_TxPic);
    cmcCellCapsule clear = Capsule(picture, 0);
    clear.popupCommand = CL_PMenu_TxPicture_Clear;
    Run(clear);
    EXPECT_EQ(img[0x3CF37], 0);
    EXPECT_EQ(img[0x3CF54], 0xFF);
    EXPECT_EQ(clear.displayText, "---");

    // Edit turns into Enter on the cell itself.
    cmcCellObj toolBar = Cell(CT_Null, CL_Menu_View_ToolBar);
    cmcCellCapsule edit = Capsule(toolBar, 0);
    // Edit reaches the toolbar cell's execute behaviour and toggles it.
    edit.popupCommand = CL_PMenu_Edit;
    Run(edit);
    EXPECT_EQ(t.ui.commands.back().first, MainCommand::ToggleToolBar);

    // The home channel's memory clear redraws every cell.
    img[0x3CA38] = 3;
    int flags = 0;
    cmcCellObj home = Cell(CT_Null, CL_Common_HmchMrCh);
    cmcCellCapsule homeClear = Capsule(home, 0);
    homeClear.popupCommand = CL_PMenu_HomeCH_Clear;
    homeClear.redraw = [&](cmcCellCapsule&, int f) { flags = f; };
    Run(homeClear);
    // The clear sets the byte to 0xFF and asks for a redraw of every cell, not just this one.
    EXPECT_EQ(img[0x3CA38], 0xFF);
    EXPECT_EQ(flags, kRedrawCell | kRedrawAll);
}

TEST_F(HubFrame, DefaultCaseTailFlagsAndHistoryColour)
{
    // A null cell, CL_Null and a cell with no category or id all show empty text; the debug
    // compare cell shows its fixed text.
    EXPECT_EQ(GetCellText(nullptr, 0, ""), "");
    cmcCellObj debug = Cell(CT_Null, CL_Menu_Debug_Compare);
    EXPECT_EQ(GetCellText(&debug, 0, ""), "64 *Yet*");
    cmcCellObj null = Cell(CT_Null, CL_Null);
    EXPECT_EQ(GetCellText(&null, 0, ""), "");
    cmcCellObj none = Cell(kNoCategory, kNoCell);
    EXPECT_EQ(GetCellText(&none, 0, ""), "");
    EXPECT_EQ(ExecuteCell(nullptr, 13), 0);

    // The completion callback: only with notify; a list row adds its row.
    int flags = 0;
    // Runs the cell with the given notify value and records the redraw flags, which stay 0 when no
    // callback is made.
    const auto run = [&](cmcCellObj& cell, const char* param, int notify) {
        flags = 0;
        cmcCellCapsule c = Capsule(cell, 0, param);
        c.redraw = [&](cmcCellCapsule&, int f) { flags = f; };
        Run(c, notify);
        return c;
    };
    // With notify 1 a plain cell reports kRedrawCell; with 0 no callback is made.
    run(debug, nullptr, 1);
    EXPECT_EQ(flags, kRedrawCell);
    run(debug, nullptr, 0);
    EXPECT_EQ(flags, 0);
    cmcCellObj edge = Cell(CT_Prog, CL_PgSrch_Name, 2);
    // A list-row cell on sheet 105 adds kRedrawRow to the flags.
    run(edge, "105,0", 1);
    EXPECT_EQ(flags, kRedrawCell | kRedrawRow);

    // History cells are drawn olive, but for their row number.
    for (int id : {static_cast<int>(CL_RxHis_Freq), static_cast<int>(CL_Misc_ChNo_1Base)}) {
        // The canvas starts black; the history frequency cell turns it olive while the 1-based
        // row-number cell leaves it black.
        cuiRecordingCanvas canvas;
        canvas.SetFontColor(kClBlack);
        cmcCellObj cell = Cell(CT_RxHis, id, 0);
        cmcCellCapsule c = Capsule(cell, 0, "216,0");
        c.canvas = &canvas;
        Run(c, 0);
        EXPECT_EQ(canvas.FontColor(), id == CL_Misc_ChNo_1Base ? kClBlack : kCellOlive) << id;
    }
}

TEST(CellCaseTable, ACellClaimedTwiceIsFatal)
{
    // Register rejects a second claim on one cell with platform::FatalError; unregistered ids,
    // including one past kNoCell, report false.
    cmcCellCaseTable table;
    table.Register(CL_Menu_File_New, [](stCellRun&) {});
    EXPECT_TRUE(table.IsRegistered(CL_Menu_File_New));
    EXPECT_FALSE(table.IsRegistered(CL_Menu_File_Open));
    EXPECT_FALSE(table.IsRegistered(kNoCell + 1));
    EXPECT_THROW(table.Register(CL_Menu_File_New, [](stCellRun&) {}), platform::FatalError);
}

TEST_F(HubFrame, TheInstalledServicesRunCellsOpenSheetsAndReportOnlyActions)
{
    ASSERT_NE(CellServices(), nullptr);
    struct Case {
        const char* markup;
        int keyCode;
        int inputSource;
        int popupCommand;
        const char* text;
        bool opens;
        bool action;
    };
    // Each case runs through the installed executor with notify 1, so the redraw callback fires
    // exactly once even when nothing else happens.
    const Case cases[] = {
        {"{(%CL_Menu_Debug_Compare)}", 0, 0, 0, "64 *Yet*", false, false},
        {"{(%CL_Menu_Debug_Compare)}", 'a', 0, 0, "64 *Yet*", false, true},
        {"{(%CL_Menu_Debug_Compare)}", 0, 1, 0, "64 *Yet*", false, true},
        {"{(%CT_Conv.CL_Mch_Name[3])}", 0, 0, CL_PMenu_Copy, "", false, true},  // the pop-up command only
        {"{(%CL_Null)}", 13, 0, 0, "", false, true},
        {"caption only", 0, 0, 0, "", false, false},
        {"{(%CallSheet:GI_Sheet_TreeTop,102)}", 0, 0, 0, "", false, false},
        {"{(%CallSheet:GI_Sheet_TreeTop,102)}", 13, 0, 0, "", true, true},
        {"{(%CallSheet:GI_Sheet_TreeTop,102)}", 0x100, 0, 0, "", true, true},
        {"{(%CallSheet)}", 13, 0, 0, "", false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.markup) + " key " + std::to_string(k.keyCode));
        // Draining the timer first means a pending check afterwards can only come from this case's
        // action.
        t.clock.Advance(1000);
        t.main().OnTimer();  // no check pending
        t.ui.sheet.clear();
        cmcCellObj cell;
        cell.Parse(k.markup, nullptr, nullptr);
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        capsule.keyCode = k.keyCode;
        capsule.inputSource = k.inputSource;
        capsule.popupCommand = k.popupCommand;
        int redraws = 0;
        capsule.redraw = [&](cmcCellCapsule&, int) { ++redraws; };
        CellServices()->NewExecutor(nullptr)->Execute(capsule, 1);
        EXPECT_EQ(capsule.displayText, k.text);
        // Only a CallSheet with a sheet name and a nonzero key opens that sheet; key 0 is a query,
        // and a CallSheet without a name opens nothing yet still counts as an action.
        EXPECT_EQ(t.ui.sheet, k.opens ? "GI_Sheet_TreeTop,102" : "");
        EXPECT_EQ(t.main().IsCheckPending(), k.action);
        EXPECT_EQ(redraws, 1);
    }

    t.clock.Advance(1000);
    t.main().OnTimer();
    cmcCellObj cell;
    cell.Parse("{(%CL_Menu_Debug_Compare)}", nullptr, nullptr);
    // Text queries through the services return the same text and start no check.
    EXPECT_EQ(CellServices()->GetCellText(&cell, 0, "1,0"), "64 *Yet*");
    EXPECT_EQ(CellServices()->GetCellText(nullptr, 0, ""), "");
    EXPECT_FALSE(t.main().IsCheckPending());
}
