// Command cells: what the menus, the tool bar and the tree's pop-up menu
// report and do, and the states of the sheets' pop-up menu items.
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "hub_fixture.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model/list_refs.h"
#include "model/record_checks.h"
#include "model_ui/commands/command_cells.h"
#include "ui/sheet/sheet.h"

using namespace cell;

namespace {

// Gathers the four user flags a command cell reports, so one `EXPECT_EQ` compares a whole outcome;
// the defaulted `==` compares them field by field.
struct State {
    bool checked, hidden, disabled, captionSet;
    bool operator==(const State&) const = default;
};
// The order here must match the order of `State`'s fields, because the braces fill them by
// position.
State StateOf(const cmcCellObj& cell)
{
    return {cell.UserFlag(kCellChecked), cell.UserFlag(kCellHidden), cell.UserFlag(kCellDisabled),
            cell.UserFlag(kCellCaptionSet)};
}
// Lets gtest print a failing `State` by its flag names instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const State& s)
{
    return os << "{checked " << s.checked << ", hidden " << s.hidden << ", disabled " << s.disabled << ", caption "
              << s.captionSet << "}";
}

// A sheet that says whether it may be printed.
class PrintableSheet : public cuiSheet {
public:
    // Only `IsPrintable` is overridden, and it returns the flag given here; the base is built with
    // null parents, the catalog instance and a sheet name.
    explicit PrintableSheet(bool printable)
        : cuiSheet(nullptr, nullptr, 0, 0, &cmcGTex::Instance(), "GI_Sheet_Test", nullptr), printable_(printable)
    {
    }
    bool IsPrintable() override { return printable_; }

private:
    bool printable_;
};

class CommandCells : public HubTest {};

}  // namespace

TEST_F(CommandCells, EveryMenuAndToolBarCommandReportsItsState)
{
    // Both sheets live for the whole test, because the cases' lambdas capture them by reference
    // and store their addresses in `window.sheet`.
    PrintableSheet printable(true), notPrintable(false);
    struct Case {
        const char* what;
        int cellId;
        int index;
        std::function<void(HubTest&)> setUp;
        State expected;
        // `setUp` runs after the loop resets the shared state, and the caption is compared only
        // when it is not null.
        const char* caption;  // when the caption is set
    } cases[] = {
        {"recent 1 of an empty list shows greyed", CL_Menu_File_Recent, 0, [](HubTest&) {},
         {false, false, true, false}, nullptr},
        {"recent 2 of an empty list is hidden", CL_Menu_File_Recent, 1, [](HubTest&) {},
         {false, true, true, false}, nullptr},
        {"a recent file in the start folder: its name, '&' doubled", CL_Menu_File_Recent, 0,
         [](HubTest& h) {
             // A file in the start folder is shown by its name alone, with each '&' doubled so the
             // menu shows it instead of taking it as an accelerator, and with "&1 " before it for
             // the first entry.
             h.t.main().SetInitialFolder("/home/ham");
             Environ().recent.AddFront("/home/ham/R&D.vqd");
         },
         {false, false, false, true}, "&1 R&&D.vqd"},
        {"a recent file elsewhere: its path", CL_Menu_File_Recent, 1,
         [](HubTest& h) {
             // `AddFront` puts new.vqd first, so the /tmp file becomes entry 2: each of its three
             // '&' signs is doubled, and "&&" becomes "&&&&".
             h.t.main().SetInitialFolder("/home/ham");
             Environ().recent.AddFront("/tmp/a&b&&c.vqd");
             Environ().recent.AddFront("/home/ham/new.vqd");
         },
         {false, false, false, true}, "&2 /tmp/a&&b&&&&c.vqd"},
        {"Save during Initial Setup stays enabled", CL_Menu_File_Save, 0,
         [](HubTest& h) { h.t.main().setupDialogOpen = true; }, {false, false, false, false}, nullptr},
        {"Print without a sheet", CL_Menu_File_Print_Current, 0, [](HubTest&) {}, {false, false, true, false},
         nullptr},
        {"Print of a sheet that cannot print", CL_Menu_File_Print_Current, 0,
         [&](HubTest& h) { static_cast<CommandCells&>(h).window.sheet = &notPrintable; },
         {false, false, true, false}, nullptr},
        {"Print of a printable sheet", CL_Menu_File_Print_Current, 0,
         [&](HubTest& h) { static_cast<CommandCells&>(h).window.sheet = &printable; },
         {false, false, false, false}, nullptr},
        {"name column frozen", CL_Menu_View_Mch_Name_Fix, 0, [](HubTest&) { Environ().fixation = 1; },
         {true, false, false, false}, nullptr},
        {"name column free", CL_Menu_View_Mch_Name_Fix, 0, [](HubTest&) { Environ().fixation = 0; },
         {false, false, false, false}, nullptr},
        {"SQL view on", CL_Menu_View_Mch_Sql_View, 0, [](HubTest&) { Environ().colcut = 0xFF; },
         {true, false, false, false}, nullptr},
        {"SQL columns shown while SQL view is on", CL_Menu_View_Mch_Sql_View_SubMenu, 0,
         [](HubTest&) { Environ().colcut = 0xFF; }, {false, false, false, false}, nullptr},
        {"SQL columns hidden when SQL view is off", CL_Menu_View_Mch_Sql_View_SubMenu, 0,
         [](HubTest&) { Environ().colcut = 0xFE; }, {false, true, false, false}, nullptr},
        {"weather station columns off", CL_Menu_View_WX_Cut, 0, [](HubTest&) { Environ().colcut = 0x7F; },
         {false, false, false, false}, nullptr},
        {"font size 100 chosen", CL_Menu_View_FontSize, 100, [](HubTest&) { Environ().fontSizePercentage = 100; },
         {true, false, false, false}, nullptr},
        {"font size 80 not chosen", CL_Menu_View_FontSize, 80, [](HubTest&) { Environ().fontSizePercentage = 100; },
         {false, false, false, false}, nullptr},
        {"English chosen", CL_Menu_View_Language, 0, [](HubTest&) { Environ().languageOption = 0; },
         {true, false, false, false}, nullptr},
        {"Japanese not chosen", CL_Menu_View_Language, 1, [](HubTest&) { Environ().languageOption = 0; },
         {false, false, false, false}, nullptr},
        {"tool bar shown", CL_Menu_View_ToolBar, 0, [](HubTest&) { Environ().toolbarVisible = 1; },
         {true, false, false, false}, nullptr},
        {"repeater dialog off", CL_Menu_CallSign_RptDialog, 0, [](HubTest&) { Environ().repeaterDialog = 0; },
         {false, false, false, false}, nullptr},
        {"auto correct on", CL_Menu_CallSign_AutoCorrect, 0, [](HubTest&) { Environ().autoCorrect = 1; },
         {true, false, false, false}, nullptr},
        {"tool-bar New", CL_Menu_File_New, 0, [](HubTest&) {}, {false, false, false, false}, nullptr},
        {"tool-bar Read", CL_Menu_Clone_Read, 0, [](HubTest&) {}, {false, false, false, false}, nullptr},
        {"group 00 cannot move up", CL_TMenu_Mch_CarryUp, 0,
         [](HubTest& h) { h.t.ui.selected = "[St_CCGroup]GI_Sheet_MemoryCH,2,0"; }, {false, false, true, false},
         nullptr},
        {"the last group cannot move down", CL_TMenu_Mch_CarryDown, 0,
         [](HubTest& h) {
             // Adding a channel in group 1 makes two groups, so the node of group 01 can move up
             // but cannot move down.
             h.t.AddMemoryChannel(1, 0, 145000000);
             h.t.ui.selected = "[St_CCGroup]GI_Sheet_MemoryCH,3,100";
         },
         {false, false, true, false}, nullptr},
        {"group 01 of two moves up", CL_TMenu_Mch_CarryUp, 0,
         [](HubTest& h) {
             h.t.AddMemoryChannel(1, 0, 145000000);
             h.t.ui.selected = "[St_CCGroup]GI_Sheet_MemoryCH,3,100";
         },
         {false, false, false, false}, nullptr},
        {"Add is never shown", CL_TMenu_Mch_Add, 0, [](HubTest&) {}, {false, true, false, false}, nullptr},
        {"the no-item entry without an Edit menu", CL_PMenu_NoItem, 0, [](HubTest&) {},
         {false, true, true, false}, nullptr},
        {"the no-item entry as the Edit menu's only item", CL_PMenu_NoItem, 0,
         [](HubTest& h) { static_cast<CommandCells&>(h).window.editTopItems = 1; }, {false, false, true, false},
         nullptr},
    };
    // Each case starts from the same state: no recent files, no setup dialog, no sheet and
    // `editTopItems` at -1. Only these four are reset, so anything else a `setUp` changes stays
    // for the later cases.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Environ().recent.Clear();
        t.main().setupDialogOpen = false;
        window.sheet = nullptr;
        window.editTopItems = -1;
        k.setUp(*this);
        // The index picks the recent entry, the font size or the language that the cell stands
        // for.
        cmcCellObj cell = Query(k.cellId, k.index);
        EXPECT_EQ(StateOf(cell), k.expected);
        if (k.caption) {
            EXPECT_EQ(cell.GetCaption(), k.caption);
        }
    }
}

TEST_F(CommandCells, ACommandActsOnEnterAndReportsItsNewState)
{
    // Save does nothing while the Initial Setup dialog is up.
    cmcCellObj save = Cell(CT_Null, CL_Menu_File_Save);
    t.main().setupDialogOpen = true;
    // Each command is run with key 13, the Enter that the command acts on.
    cmcCellCapsule c1 = Capsule(save, 13);
    Run(c1);
    EXPECT_TRUE(t.ui.commands.empty());
    t.main().setupDialogOpen = false;
    cmcCellCapsule c2 = Capsule(save, 13);
    Run(c2);
    ASSERT_EQ(t.ui.commands.size(), 1u);
    EXPECT_EQ(t.ui.commands[0], std::make_pair(MainCommand::SaveFile, 1)) << "an untitled document asks for a name";
    // Nor while a clone operation holds the main form.
    window.enabled = false;
    cmcCellCapsule c3 = Capsule(save, 13);
    Run(c3);
    // With the main form disabled no second command is recorded.
    EXPECT_EQ(t.ui.commands.size(), 1u);
    window.enabled = true;

    // A view command inverts its option, reports it and has the sheet built again.
    Environ().colcut = 0xFF;
    cmcCellObj tone = Cell(CT_Null, CL_Menu_View_Mch_Tone_Cut);
    cmcCellCapsule c4 = Capsule(tone, 13);
    Run(c4);
    EXPECT_EQ(Environ().colcut, 0xFDu);
    EXPECT_FALSE(tone.UserFlag(kCellChecked));
    // The rebuild is queued, not sent while the command runs.
    EXPECT_TRUE(cmcEvMan::Instance().IsQueued(ev::ReselectCell));

    // The same through a sheet's pop-up menu.
    t.AddMemoryChannel(0, 0, 145000000);
    listGroup = {{0, 1}};
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name, 0);
    cmcCellCapsule c5 = Capsule(name, 0, "2,0");
    // Setting `popupCommand` sends the command through the sheet's pop-up menu of the name cell
    // instead of through the main menu.
    c5.popupCommand = CL_PMenu_Mch_Sql_View;
    Run(c5);
    EXPECT_EQ(Environ().colcut, 0xFCu);
    cmcCellObj submenu = Query(CL_PMenu_Mch_Sql_View_SubMenu);
    EXPECT_TRUE(submenu.UserFlag(kCellHidden)) << "SQL columns hidden with SQL view off";

    // The tree's Delete asks the controller once, however often it is clicked.
    t.ui.selected = "[St_CCGroup]GI_Sheet_MemoryCH,4,200";
    cmcCellObj remove = Cell(CT_Null, CL_TMenu_Mch_Delete);
    for (int i = 0; i < 2; ++i) {
        cmcCellCapsule c = Capsule(remove, 13);
        Run(c);
    }
    // The events are cleared before the delivery, so the count covers only what was posted: two
    // clicks post a single `DeleteGroupNode`.
    events.clear();
    DeliverPosted();
    EXPECT_EQ(CountEvents(ev::DeleteGroupNode), 1);
    ASSERT_FALSE(events.empty());
}

TEST_F(CommandCells, TreeGroupCommandsUseTheGroupOperations)
{
    stHubServices& services = HubServices();
    // The services are copied, and restored after the clicks, so the recording stubs do not stay
    // in place for other tests; the stubs record their arguments instead of changing the image,
    // and insert reports 1.
    const stHubServices saved = services;
    std::vector<std::pair<int, int>> cleared, inserted;
    services.clearMemoryGroups = [&](std::uint8_t*, int first, int count, bool) { cleared.push_back({first, count}); };
    services.insertMemoryGroups = [&](std::uint8_t*, int at, int count, bool, bool) {
        inserted.push_back({at, count});
        return 1;
    };
    const auto click = [&](int cellId, const char* node) {
        t.ui.selected = node;
        cmcCellObj cell = Cell(CT_Null, cellId);
        cmcCellCapsule c = Capsule(cell, 13);
        Run(c);
    };
    // The skip node leads to clearing group 101, and the memory node to group 7, with one group
    // each time; Insert on the memory node inserts one group at 7.
    click(CL_TMenu_Mch_Clear, "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0");
    click(CL_TMenu_Mch_Clear, "[St_CCGroup]GI_Sheet_MemoryCH,9,700");
    click(CL_TMenu_Mch_Insert, "[St_CCGroup]GI_Sheet_MemoryCH,9,700");
    // Carry Down calls neither service: it posts a `MoveGroupNode` with 9 and 1, which arrives
    // only after `DeliverPosted`.
    click(CL_TMenu_Mch_CarryDown, "[St_CCGroup]GI_Sheet_MemoryCH,9,700");
    services = saved;

    EXPECT_EQ(cleared, (std::vector<std::pair<int, int>>{{101, 1}, {7, 1}}));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{7, 1}}));
    // Three `RefreshMenus` are sent directly during the clicks, unlike the posted move.
    EXPECT_EQ(CountEvents(ev::RefreshMenus), 3);
    events.clear();
    DeliverPosted();
    ASSERT_EQ(CountEvents(ev::MoveGroupNode), 1);
    for (const stEvent& e : events)
        if (e.id == ev::MoveGroupNode) {
            EXPECT_EQ(e.p1, 9);
            EXPECT_EQ(e.p2, 1);
        }
}

TEST_F(CommandCells, ChangingTheLanguageRebuildsAfterTheCommandReturns)
{
    cmcCellObj japanese = Cell(CT_Null, CL_Menu_View_Language, 1);

    // On an English system the change is asked first; Cancel keeps everything.
    t.boxes.Answer(platform::kIdCancel);
    cmcCellCapsule cancelled = Capsule(japanese, 13);
    Run(cancelled);
    EXPECT_EQ(t.boxes.Count(), 1u);
    EXPECT_EQ(t.boxes.Last().flags & platform::kMbDefButtonMask, platform::kMbDefButton2);
    EXPECT_EQ(Environ().languageOption, 0);
    EXPECT_FALSE(japanese.UserFlag(kCellChecked));
    EXPECT_FALSE(cmcEvMan::Instance().IsQueued(ev::SwitchLanguage));

    t.boxes.Answer(platform::kIdOk);
    cmcCellCapsule confirmed = Capsule(japanese, 13);
    // After OK the option and the check mark change at once, but the rebuild is only queued and
    // runs on `DeliverPosted`.
    Run(confirmed);
    EXPECT_EQ(Environ().languageOption, 1);
    EXPECT_TRUE(japanese.UserFlag(kCellChecked));
    EXPECT_EQ(CountEvents(ev::SwitchLanguage), 0) << "nothing is rebuilt under the running command";
    EXPECT_TRUE(cmcEvMan::Instance().IsQueued(ev::SwitchLanguage));
    DeliverPosted();
    EXPECT_EQ(CountEvents(ev::SwitchLanguage), 1);

    // The same language again: nothing.
    cmcCellCapsule again = Capsule(japanese, 13);
    Run(again);
    EXPECT_FALSE(cmcEvMan::Instance().IsQueued(ev::SwitchLanguage));
    // Still two boxes in all, so choosing the language that is already set asks nothing and queues
    // nothing.
    EXPECT_EQ(t.boxes.Count(), 2u);
}

TEST_F(CommandCells, ResettingTheOperatingStateRefreshesAfterTheCommandReturns)
{
    std::uint8_t* img = t.img();
    // The byte is saved and then altered with XOR 0x5A, so a reset that restores the loaded value
    // can be told apart from one that does nothing.
    const std::uint8_t original = img[0x3C9DF];
    cmcCellObj reset = Cell(CT_Null, CL_Menu_CurrentInit);

    img[0x3C9DF] = static_cast<std::uint8_t>(original ^ 0x5A);
    t.boxes.Answer(platform::kIdCancel);
    cmcCellCapsule cancelled = Capsule(reset, 13);
    Run(cancelled);
    EXPECT_EQ(img[0x3C9DF], original ^ 0x5A);
    EXPECT_FALSE(cmcEvMan::Instance().IsQueued(ev::DataSetChanged));

    t.boxes.Answer(platform::kIdOk);
    cmcCellCapsule confirmed = Capsule(reset, 13);
    Run(confirmed);
    // After OK the byte is back to its loaded value, and `DataSetChanged` waits for the posted
    // delivery.
    EXPECT_EQ(img[0x3C9DF], original);
    EXPECT_EQ(CountEvents(ev::DataSetChanged), 0);
    DeliverPosted();
    EXPECT_EQ(CountEvents(ev::DataSetChanged), 1);
}

TEST_F(CommandCells, InitialSetupFromTheMenuStartsUntitledDefaultData)
{
    // A named, saved document with a changed image and pending input; the setup must drop all of
    // this.
    t.main().SetFileName("/home/ham/old.vqd");
    t.img()[0x3C9DF] ^= 0xFF;
    t.main().MarkSaved();
    t.main().SetPendingInput("ABC", 5);
    cmcCellObj setup = Cell(CT_Null, CL_Menu_InitialSetup);
    cmcCellCapsule c = Capsule(setup, 13);
    Run(c);

    EXPECT_TRUE(t.main().IsUntitled());
    EXPECT_FALSE(t.main().IsInputPending());
    EXPECT_FALSE(t.main().CurrentImage().IsDifferent(t.main().DefaultImage()));
    // The tree selects the top page, then the views follow the new data.
    ASSERT_GE(events.size(), 2u);
    int select = -1, changed = -1;
    // Records where the top-page selection and the data change fall in the event list, so their
    // order can be checked.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].id == ev::SelectTreeText && events[i].Text() == "GI_Sheet_TopPage")
            select = static_cast<int>(i);
        if (events[i].id == ev::DataSetChanged)
            changed = static_cast<int>(i);
    }
    EXPECT_GE(select, 0);
    EXPECT_GT(changed, select);
    EXPECT_EQ(CountEvents(ev::DataSetChanged), 1);
    // The last main command asked for is the Initial Setup dialog, with 1.
    EXPECT_EQ(t.ui.commands.back(), std::make_pair(MainCommand::InitialSetupDialog, 1));
}

TEST_F(CommandCells, PopupItemStatesAtTheEndsOfTheList)
{
    // Repeater group 02 with three entries; the sheet of node 150 is open.
    for (const char* call : {"JR1WAA A", "JR1WAB A", "JR1WAC A"})
        t.AddRepeater(1, call, 2, 0);
    const stGroupId g = MakeRepeaterGroupId(t.img(), 1);
    ASSERT_EQ(g.count, 3);
    t.ui.selected = "[St_RptList]GI_Sheet_RepeaterList,150,RptCH  1";
    listGroup = {{1, 3}};

    struct Case {
        const char* what;
        int item;
        int row;     // the owner row, from the group's first
        int low;     // the selected range, from the group's first
        int high;
        bool disabled;
    } cases[] = {
        {"Copy on the first empty row", CL_PMenu_Copy, 3, 3, 3, true},
        {"Insert on the first empty row", CL_PMenu_Insert, 3, 3, 3, false},
        {"Copy on a used row", CL_PMenu_Copy, 2, 2, 2, false},
        {"Up at the first row", CL_PMenu_CarryUp, 0, 0, 0, true},
        {"Up with a selection from the first row", CL_PMenu_CarryUp, 1, 0, 1, true},
        {"Up below the first row", CL_PMenu_CarryUp, 1, 1, 1, false},
        {"Down at the last row", CL_PMenu_CarryDown, 2, 2, 2, true},
        {"Down above the last row", CL_PMenu_CarryDown, 1, 1, 1, false},
        {"Delete on the first empty row", CL_PMenu_Delete, 3, 3, 3, true},
        {"Delete on a used row", CL_PMenu_Delete, 0, 0, 0, false},
        {"Paste with an empty clipboard", CL_PMenu_Paste, 0, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // `selectedRange` takes absolute rows, so the offsets are added to the group's first row.
        selectedRange = {{g.first + k.low, g.first + k.high}};
        cmcCellObj owner = Cell(CT_Rptlist, CL_Repeater_List_Name, g.first + k.row);
        cmcCellCapsule ownerCapsule = Capsule(owner, 0, "150,RptCH  1");
        cmcCellObj item = Cell(CT_PopupMenu, k.item);
        cmcCellCapsule c = Capsule(item, 0);
        // The item is judged by the owner row its caller capsule points to; `ownerCapsule` is
        // local to the loop body and lives through `Run`.
        c.callerCapsule = &ownerCapsule;
        Run(c, 0);
        EXPECT_EQ(item.UserFlag(kCellDisabled), k.disabled);
    }

    // Scan link 1: Delete is refused on the link's own row only.
    t.ui.selected = "[St_PLink]GI_Sheet_ScanLink,108,26";
    listGroup = {{1, 25}};
    // Row 26 is the one given in the node, so only there is Delete disabled; rows 27 and 51 allow
    // it.
    for (int row : {26, 27, 51}) {
        selectedRange = {{row, row}};
        cmcCellObj owner = Cell(CT_Prog_Link, CL_Misc_ChNo_PLink, row);
        cmcCellCapsule ownerCapsule = Capsule(owner, 0, "108,26");
        cmcCellObj item = Cell(CT_PopupMenu, CL_PMenu_Delete);
        cmcCellCapsule c = Capsule(item, 0);
        c.callerCapsule = &ownerCapsule;
        Run(c, 0);
        EXPECT_EQ(item.UserFlag(kCellDisabled), row == 26) << "row " << row;
    }
}

TEST_F(CommandCells, ClearTheHomeChannelOnlyWhereItsPartIsSet)
{
    std::uint8_t* img = t.img();
    // All three parts are cleared first, so every owner cell starts with the Clear item disabled.
    ClearHmchVfo(img);
    ClearHmchMemory(img);
    ClearHmchRepeater(img);
    const auto disabled = [&](int ownerCell) {
        cmcCellObj owner = Cell(CT_Null, ownerCell);
        cmcCellCapsule ownerCapsule = Capsule(owner, 0);
        cmcCellObj item = Cell(CT_PopupMenu, CL_PMenu_HomeCH_Clear);
        cmcCellCapsule c = Capsule(item, 0);
        c.callerCapsule = &ownerCapsule;
        Run(c, 0);
        return item.UserFlag(kCellDisabled);
    };
    const int cells[] = {CL_Common_HmchVfo, CL_Common_HmchMrGrp, CL_Common_HmchMrInfo, CL_Common_HmchDrNo};
    for (int id : cells)
        EXPECT_TRUE(disabled(id)) << GetCellName(id) << " with no home channel";

    PutBe32(img + 0x3CA34, 145000000);  // the home VFO frequency
    EXPECT_FALSE(disabled(CL_Common_HmchVfo));
    // Setting the VFO frequency enables Clear for the VFO cell only.
    EXPECT_TRUE(disabled(CL_Common_HmchMrGrp));
    img[layout::kHmchGroup] = 0;  // group 0, position 0
    img[layout::kHmchPosition] = img[layout::kHmchPosition + 1] = 0;
    EXPECT_FALSE(disabled(CL_Common_HmchMrInfo));
    // Setting group and position enables it for the memory info cell, but the repeater cell stays
    // disabled until `SetHmchRepeater` sets its part.
    EXPECT_TRUE(disabled(CL_Common_HmchDrNo));
    SetHmchRepeater(img, 0);
    EXPECT_FALSE(disabled(CL_Common_HmchDrNo));
}

TEST_F(CommandCells, UseFromOfAllOnlyOnARepeaterGroupWithEntries)
{
    t.ui.selected = "[St_RptList]GI_Sheet_RepeaterList,150,RptCH  1";
    const auto disabled = [&](int itemId) {
        // The group is looked up on each call, so the count reflects repeaters added after the
        // lambda was made.
        const stGroupId g = MakeRepeaterGroupId(t.img(), 1);
        listGroup = {{1, g.count}};
        cmcCellObj owner = Cell(CT_Rptlist, CL_Repeater_List_Name, g.first);
        cmcCellCapsule ownerCapsule = Capsule(owner, 0, "150,RptCH  1");
        // The sheet's items have the row they were opened on; the tree's, the node.
        const bool sheetItem = itemId == CL_PMenu_RptUseFromAllNo || itemId == CL_PMenu_RptUseFromAllYes;
        // Sheet items are pop-up cells that get the owner capsule; tree items are plain cells and
        // get no caller.
        cmcCellObj item = Cell(sheetItem ? CT_PopupMenu : CT_Null, itemId);
        cmcCellCapsule c = Capsule(item, 0);
        if (sheetItem)
            c.callerCapsule = &ownerCapsule;
        Run(c, 0);
        return item.UserFlag(kCellDisabled);
    };
    const int items[] = {CL_PMenu_RptUseFromAllNo, CL_PMenu_RptUseFromAllYes, CL_TMenu_RptUseFromAllNo,
                         CL_TMenu_RptUseFromAllYes};
    for (int id : items)
        EXPECT_TRUE(disabled(id)) << GetCellName(id) << " on an empty group";
    // One repeater in the group is enough to enable all four items.
    t.AddRepeater(1, "JR1WAA A", 2, 0);
    for (int id : items)
        EXPECT_FALSE(disabled(id)) << GetCellName(id) << " on a group with a repeater";
}
