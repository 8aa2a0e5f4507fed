/*
 * Runs the main menu, tool bar, tree pop-up and sheet pop-up command cells. Each handler gets an
 * stCellRun, acts only when run.IsExecute() is true, and most then write their checked, disabled
 * or hidden state back on the cell. RegisterCommandCells binds each cell id or id range to its
 * handler. It also fills stHubServices with the functions other code calls for CSV import and
 * export, repeater USE(FROM), name fixation, pop-up column cuts and CSV menu state. The column-cut
 * commands share one table, so a main-menu cell and its pop-up twin always read and flip the same
 * view option bit. Changes reach the views mostly through bus events, either sent at once or
 * posted to run after the command returns.
 */
#include "model_ui/commands/command_cells.h"

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellobj.h"
#include "csv/csv_commands.h"
#include "csv/gui/csv_dialogs.h"
#include "image/dstar_route.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/list_edit.h"
#include "model/record_checks.h"
#include "model_ui/hub/cell_groups.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/hub_links.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "ui/sheet/sheet.h"

namespace {

using namespace cell;

// Shorthands for the two singletons the handlers reach.
indMain& Main() { return indMain::Instance(); }
cmcEvMan& Bus() { return cmcEvMan::Instance(); }

// ---- column cuts ----------------------------------------------------------------------

struct stColCutCommand {
    // The view option bit that is toggled and shown as the check mark, or kNoColCutBit for a row
    // that only has a hide rule.
    int bit;
    // The command's cell id in the main menu, matched when the column is kColCutMainColumn.
    int mainCell;
    // The command's cell id in the pop-up menu, matched for any other column value.
    int popupCell;
    bool (*hidden)();  // null: never hidden
};

// Hide rule of the SQL view sub-menu: the sub-menu is shown only while option bit 0 (the first
// row's option) is set.
bool SqlViewOff() { return !Environ().IsColCut(0); }

// Searched linearly in either column. A cell id in a registered range that has no row here gets no
// bit, and its hidden flag is cleared.
constexpr stColCutCommand ColCutCommandTb[] = {
    {0, CL_Menu_View_Mch_Sql_View, CL_PMenu_Mch_Sql_View, nullptr},
    {kNoColCutBit, CL_Menu_View_Mch_Sql_View_SubMenu, CL_PMenu_Mch_Sql_View_SubMenu, &SqlViewOff},
    {1, CL_Menu_View_Mch_Tone_Cut, CL_PMenu_Mch_Tone_Cut, nullptr},
    {2, CL_Menu_View_Mch_Digital_Cut, CL_PMenu_Mch_Digital_Cut, nullptr},
    {3, CL_Menu_View_Mch_Call_Cut, CL_PMenu_Mch_Call_Cut, nullptr},
    {4, CL_Menu_View_Mobile_Cut, CL_PMenu_Mobile_Cut, nullptr},
    {5, CL_Menu_View_Fixed_Cut, CL_PMenu_Fixed_Cut, nullptr},
    {6, CL_Menu_View_ObjItm_Cut, CL_PMenu_ObjItm_Cut, nullptr},
    {7, CL_Menu_View_WX_Cut, CL_PMenu_WX_Cut, nullptr},
};

// Returns the first row whose cell in the chosen column equals cellId. Example:
// CL_PMenu_Mch_Tone_Cut with column kColCutPopupColumn finds the row of bit 1.
const stColCutCommand* FindColCutCommand(int cellId, int column)
{
    for (const stColCutCommand& row : ColCutCommandTb)
        if ((column == kColCutMainColumn ? row.mainCell : row.popupCell) == cellId)
            return &row;
    return nullptr;
}

// checked = the command's view option; hidden by its rule.
void ReportColCut(stCellRun& run, int column)
{
    // A row without a bit, such as the SQL view sub-menu, leaves its checked state as it was.
    const int bit = ColCutBitOf(run.cellId, column);
    if (bit != kNoColCutBit)
        run.SetState(kCellChecked, Environ().IsColCut(bit));
    // The hidden flag is rewritten on every run, so an item comes back once its rule stops
    // holding.
    ApplyColCutHideRule(run.cell, column);
}

// ---- main menu and tool bar -----------------------------------------------------------

void FileNew(stCellRun& run)
{
    // Both checks only guard the action; this item reports no state.
    if (!run.IsExecute() || !HubWindow().IsMainFormEnabled())
        return;
    Main().NewFile();
    ResetChannelEditState();
}

void FileOpen(stCellRun& run)
{
    if (!run.IsExecute() || !HubWindow().IsMainFormEnabled())
        return;
    Main().ShowOpenDialog();
    ResetChannelEditState();
}

void FileSave(stCellRun& run)
{
    // Enabled also while the Initial Setup dialog is up, but does nothing then.
    if (!run.IsExecute() || !HubWindow().IsMainFormEnabled() || Main().setupDialogOpen)
        return;
    // An untitled document passes true, the same argument Save As always passes, so its first save
    // goes the Save As way.
    Main().SaveFile(Main().IsUntitled());
    ResetChannelEditState();
}

void FileSaveAs(stCellRun& run)
{
    // Unlike Save, this runs whether or not the main form is enabled.
    if (!run.IsExecute())
        return;
    Main().SaveFile(true);
    ResetChannelEditState();
}

void CsvCommand(stCellRun& run)
{
    stHubServices& services = HubServices();
    if (run.IsExecute()) {
        const int id = run.cellId;
        // The two All items pass true to the command; the sub-menu parent items run nothing.
        const bool all = id == CL_Menu_File_Import_SubMenu_All || id == CL_Menu_File_Export_SubMenu_All;
        const bool submenu = id == CL_Menu_File_Import_SubMenu || id == CL_Menu_File_Export_SubMenu;
        // Import and export are told apart by id order: every id from CL_Menu_File_Import to
        // CL_Menu_File_Import_SubMenu_Bank imports, and the rest of the range exports.
        const bool import = id >= CL_Menu_File_Import && id <= CL_Menu_File_Import_SubMenu_Bank;
        const auto& command = import ? services.importCsv : services.exportCsv;
        if (!submenu) {
            // The service may be unset; the edit state is reset even then.
            if (command)
                command(all);
            ResetChannelEditState();
        }
    }
    // Runs on every key, executed or not, so the item's disabled and hidden flags always follow
    // GetCsvMenuState through the lambda installed in RegisterCommandCells.
    if (services.updateCsvMenuCell)
        services.updateCsvMenuCell(run.cell);
}

bool IsCurrentSheetPrintable()
{
    // Having no current sheet counts as not printable.
    cuiSheet* sheet = HubWindow().CurrentSheet();
    return sheet && sheet->IsPrintable();
}

void PrintCurrent(stCellRun& run)
{
    if (run.IsExecute() && IsCurrentSheetPrintable()) {
        Main().PrintSheet();
        ResetChannelEditState();
    }
    // Checked again after printing, so the item reflects the sheet as it stands now.
    run.SetState(kCellDisabled, !IsCurrentSheetPrintable());
}

void PrintAll(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    Main().PrintAllSheets();
    ResetChannelEditState();
}

// The recent file of the item's index: the full path opens; the item shows
// the name alone when the file lies in the folder the file dialogs start in.
void RecentFile(stCellRun& run)
{
    cmcRecent& recent = Environ().recent;
    const int i = run.index;
    if (run.IsExecute()) {
        const std::string path = recent.GetEntry(i);
        if (!path.empty()) {
            Main().OpenFile(path);
            ResetChannelEditState();
        }
    }
    // GetEntryText shortens the entry against the dialogs' start folder; an empty text means the
    // slot has no file.
    const std::string text = recent.GetEntryText(i, Main().GetInitialFolder());
    run.SetState(kCellDisabled, text.empty());
    // Empty slots are hidden, except slot 0, which stays visible but disabled, so the menu keeps
    // at least one recent-file item.
    run.SetState(kCellHidden, text.empty() && i != 0);
    if (!text.empty()) {
        // Example: index 2 holding "a&b.dat" gets the caption "&3 a&&b.dat", where "3" is the
        // access key and the doubled ampersand shows as one.
        run.cell.SetCaption("&" + std::to_string(i + 1) + " " + DoubleAmpersands(text));
        run.SetState(kCellCaptionSet, true);
    }
}

void FileExit(stCellRun& run)
{
    if (run.IsExecute())
        HubWindow().CloseMainForm();
}

// Any key: the item's sub-menu is filled with the one "no item" entry.
void EditTop(stCellRun& run)
{
    iuiHubWindow& window = HubWindow();
    // The fill is posted, not sent, and is skipped when the sub-item count comes back negative.
    if (window.CountMainMenuSubItems(CL_Menu_Edit_Top) >= 0)
        Bus().PostText(ev::FillMenuItem, window.MainMenuHandle(), CL_Menu_Edit_Top, "GI_PMenu_NoItem");
}

void NameFix(stCellRun& run)
{
    if (run.IsExecute())
        ToggleNameFixation();
    run.SetState(kCellChecked, Environ().fixation != 0);
}

void ViewColCut(stCellRun& run)
{
    if (run.IsExecute())
        ToggleColCutOf(run.cellId, kColCutMainColumn);
    ReportColCut(run, kColCutMainColumn);
}

void FontSize(stCellRun& run)
{
    indEnviron& env = Environ();
    if (run.IsExecute()) {
        // The item's index is the percentage itself, so the checked item is the one whose index
        // equals the stored value.
        env.fontSizePercentage = run.index;
        Main().sheetStartByte = 1;
        // The selected node's sheet opens again with the new size.
        Main().CloseSheetCommand();
    }
    run.SetState(kCellChecked, run.index == env.fontSizePercentage);
}

void ChangeLanguage(int language)
{
    indEnviron& env = Environ();
    // Picking the language already in use does nothing.
    if (language == env.languageOption)
        return;
    // Only a switch to language 1 on a system for which IsJapaneseSystem() is false asks for
    // confirmation, and anything but OK cancels it; other switches go straight through.
    if (language == 1 && !IsJapaneseSystem() && ShowConfirmMessage("GI_Mess_Language_Change", true) != platform::kIdOk)
        return;
    env.languageOption = language;
    // Posted, not sent: the menus, the tool bar and the tree are rebuilt
    // after the command that asked for it has returned, never under it.
    SendLanguageChangedEvent();
}

void Language(stCellRun& run)
{
    if (run.IsExecute())
        ChangeLanguage(run.index);
    run.SetState(kCellChecked, run.index == Environ().languageOption);
}

void ToolBar(stCellRun& run)
{
    if (run.IsExecute())
        Main().ToggleToolBar();
    run.SetState(kCellChecked, Environ().toolbarVisible != 0);
}

void ComPort(stCellRun& run)
{
    if (run.IsExecute())
        Main().ShowComPortDialog();
}

void CloneRead(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    Main().BeginCloneRead();
    ResetChannelEditState();
}

void CloneWrite(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    Main().BeginCloneWrite();
    ResetChannelEditState();
}

void CloneInfo(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    // Sent, not posted, so the identify exchange has run before the edit state is reset.
    Bus().Send(ev::IdentifyRadio, 0, 0);
    ResetChannelEditState();
}

// The operating settings back to the destination's defaults. The views
// follow through the data-set event, delivered after this command returns.
void CurrentInit(stCellRun& run)
{
    // Nothing changes unless the confirmation returns OK.
    if (!run.IsExecute() || ShowConfirmMessage("GI_AppMess_CurrentInit", true) != platform::kIdOk)
        return;
    Main().CopyCurrentState(Main().CurrentImage());
    Bus().Post(ev::DataSetChanged, 0, 0);
}

void InitialSetup(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    indMain& main = Main();
    // Asks to save changes; the untitled default data in the current format.
    if (!main.StartNewDocument())
        return;
    main.DropGroupSheetPositions(0);
    ResetChannelEditState();
    main.ClearPendingInput();
    // Both events are sent, not posted, so the tree and the views have followed the new data
    // before the setup dialog opens last.
    Bus().SendText(ev::SelectTreeText, 0, 0, "GI_Sheet_TopPage");
    Bus().Send(ev::DataSetChanged, 0, 0);
    main.ShowInitialSetupDialog(true);
}

// Flips a 0/1 environment setting held by reference. Any nonzero value counts as on and becomes 0.
void ToggleSetting(stCellRun& run, int& setting)
{
    if (run.IsExecute())
        setting = setting ? 0 : 1;
    run.SetState(kCellChecked, setting != 0);
}

void RepeaterDialog(stCellRun& run) { ToggleSetting(run, Environ().repeaterDialog); }
void AutoCorrect(stCellRun& run) { ToggleSetting(run, Environ().autoCorrect); }

void About(stCellRun& run)
{
    if (run.IsExecute())
        Main().ShowAboutDialog();
}

void HelpContents(stCellRun& run)
{
    if (run.IsExecute())
        Main().ShowHelp(-1);
}

// ---- the tree's pop-up menu (the selected node's memory group) ------------------------

int SelectedNode() { return Main().GetCurrentGroupNumber(); }

void TreeEditName(stCellRun& run)
{
    if (run.IsExecute())
        HubWindow().EditSelectedNodeLabel();
}

void TreeCarry(stCellRun& run)
{
    const int node = SelectedNode();
    // Down is told from up by the cell id alone; the move is posted with 1 for down and 0 for up.
    const bool down = run.cellId == CL_TMenu_Mch_CarryDown;
    if (run.IsExecute())
        Bus().Post(ev::MoveGroupNode, node, down ? 1 : 0);
    const int g = TreeIdToMemGroup(node);
    // Disabled at the ends of the group list. Example: with 5 groups, Carry Up is disabled on
    // group 0 and Carry Down on group 4.
    run.SetState(kCellDisabled, down ? g == GetMemGroupCount(run.image) - 1 : g == 0);
}

void TreeClear(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    const int node = SelectedNode();
    // Node 103 maps to the skip group, node 104 to the call group, and any other node n to group n
    // - 2; for example, node 5 clears group 3.
    const int g = node == 103 ? kSkipGroup : node == 104 ? kCallGroup : node - 2;
    // With the service unset nothing is cleared, but the menus are still refreshed.
    if (const auto& clear = HubServices().clearMemoryGroups)
        clear(run.image, g, 1, true);
    Bus().Send(ev::RefreshMenus, 0, 0);
}

void TreeDelete(stCellRun& run)
{
    // A delete already waiting on the bus blocks another, so repeated clicks before it is handled
    // post only one.
    if (run.IsExecute() && !Bus().IsQueued(ev::DeleteGroupNode))
        Bus().Post(ev::DeleteGroupNode, SelectedNode(), 0);
}

void TreeInsert(stCellRun& run)
{
    if (!run.IsExecute())
        return;
    stHubServices& services = HubServices();
    const int node = SelectedNode();
    if (node == 102) {
        // The node below the last group adds one; the tree selects the new group.
        if (services.addMemGroupAtEnd && services.addMemGroupAtEnd(true))
            Bus().Post(ev::SelectTreeStep, 1, 0);
        return;
    }
    // Inserts one group at node - 2, the same node-to-group mapping Clear uses. A missing service,
    // or a result of zero or less, stops here without a refresh.
    if (!services.insertMemoryGroups || services.insertMemoryGroups(run.image, node - 2, 1, true, true) <= 0)
        return;
    Bus().Send(ev::RefreshMenus, 0, 0);
    // Column cuts are recomputed only when group node - 1 holds channels.
    if (GetMemGroupChCount(run.image, node - 1) > 0)
        Bus().Post(ev::RecomputeColumnCuts, 1, 0);
}

void TreeAdd(stCellRun& run)
{
    stHubServices& services = HubServices();
    if (run.IsExecute() && services.addMemGroupAtEnd && services.addMemGroupAtEnd(true)) {
        Bus().Post(ev::ReselectTree, 0, 0);
        // The open page may tell how many groups there are ("Memory CH" says
        // how to add the first one).
        Bus().Post(ev::RedrawSheet, 0, 0);
    }
    // Hidden on every run, whether or not it acted.
    run.SetState(kCellHidden, true);
}

// A repeater group without an entry in use: USE(FROM) of All has nothing to set.
bool IsRptGroupUnused(const stGroupId& group)
{
    // A scratch repeater record over the current bytes tests the group's index range low..high for
    // any entry in use.
    datCh row(Main().CurrentBytes());
    row.kind = kChRepeater;
    const cmcRange<int> range = MakeRangeOfGroupId(group);
    return AreRecordsUnused(row, range.low, range.high);
}

void TreeRptUseFrom(stCellRun& run)
{
    const stGroupId group = MakeGroupIdOfTreeId(SelectedNode(), true);
    // The Yes item sets 1 and the No item sets 0. When not executed, the item only reports whether
    // the group has anything to set.
    if (run.IsExecute())
        SetRptUseFromAll(run.cellId == CL_TMenu_RptUseFromAllYes ? 1 : 0, group);
    else
        run.SetState(kCellDisabled, IsRptGroupUnused(group));
}

// Gives CL_TMenu_Mch_Init a handler that does nothing.
void Nothing(stCellRun&) {}

// A tree node that opens its sheet: the sheet call is the cell's link text.
void CallSheetNode(stCellRun& run)
{
    if (run.IsExecute() && run.cell.HasKeyText())
        Main().OpenSheet(run.cell.GetKeyText());
}

// ---- states of the sheets' pop-up menu items ------------------------------------------
// On the owner row: its kind, index, group, row-empty flag and the sheet's
// selected range low..high (the hub's pop-up category switch sets them).

// The lists that grow and shrink.
bool IsVariableList(int kind)
{
    return kind == kChMemGroup || kind == kChRadio || kind == kChGps || kind == kChRepeater || kind == kChYourCall;
}

// Both bounds are inclusive. Example: with a group of 10..19, index 20 is outside.
bool OutsideGroup(const stCellRun& run) { return run.index < run.group.first || run.index > run.group.last; }

void PopupNoItem(stCellRun& run)
{
    run.SetState(kCellDisabled, true);
    // Shown only while the Edit menu holds exactly one sub-item, the one EditTop fills with this
    // no-item entry.
    run.SetState(kCellHidden, HubWindow().CountMainMenuSubItems(CL_Menu_Edit_Top) != 1);
}

void PopupRptSet(stCellRun& run)
{
    // Only record kinds from kChMemory to kChCall are judged; for other kinds the state is left as
    // it was.
    if (run.kind < kChMemory || run.kind > kChCall)
        return;
    const cmcCellCapsule* owner = run.capsule.callerCapsule;
    // The owner is the capsule that opened the pop-up. Without one, the cell id is kNoCell.
    const int ownerCell = owner && owner->cell ? owner->cell->cellId : kNoCell;
    run.SetState(kCellDisabled, !run.record.IsInUse() || !MchModeCellApplies(ownerCell, run.record));
}

// Clear the Home CH: only while the part of the home channel under the cell is set.
void PopupHomeClear(stCellRun& run)
{
    const cmcCellCapsule* owner = run.capsule.callerCapsule;
    const int ownerCell = owner && owner->cell ? owner->cell->cellId : kNoCell;
    // A null image disables the item.
    run.SetState(kCellDisabled, !run.image || !IsHmchPartSet(run.image, HmchPartOfCell(ownerCell)));
}

void PopupRptUseFromAll(stCellRun& run)
{
    // Only repeater lists judge this item; for other kinds its state is left unchanged.
    if (run.kind == kChRepeater)
        run.SetState(kCellDisabled, IsRptGroupUnused(run.group));
}

void PopupCopy(stCellRun& run) { run.SetState(kCellDisabled, OutsideGroup(run) || run.rowEmpty); }

void PopupPaste(stCellRun& run)
{
    const bool refused = !Main().Clipboard().CanPaste(run.kind);
    // The group bound applies only when the kind is not kChNone; a clipboard that refuses the kind
    // or an empty row disables Paste regardless.
    run.SetState(kCellDisabled, refused || (run.kind != kChNone && OutsideGroup(run)) || run.rowEmpty);
}

void PopupCarry(stCellRun& run)
{
    const bool up = run.cellId == CL_PMenu_CarryUp;
    // Up is blocked once the selection's low row is at or before the group's first row, and down
    // once its high row reaches the last. Example: with a group of 0..24 and a selection of 3..24,
    // down is disabled but up is not.
    const bool atEnd = up ? run.low <= run.group.first : run.group.last <= run.high;
    run.SetState(kCellDisabled, atEnd || (IsVariableList(run.kind) && run.rowEmpty));
}

void PopupClearDelete(stCellRun& run)
{
    // For kinds that are neither growing lists nor scan links, only the group bound counts.
    bool disabled = OutsideGroup(run);
    if (IsVariableList(run.kind))
        disabled = disabled || run.rowEmpty;
    else if (run.kind == kChScanLink)
        disabled = disabled || run.index % kScanLinkRowsPerLink == 0;  // the link's own row
    run.SetState(kCellDisabled, disabled);
}

void PopupInsert(stCellRun& run)
{
    // On growing lists only rows before the group's first are refused, so a row past the last
    // entry still takes an insert.
    run.SetState(kCellDisabled, IsVariableList(run.kind) ? run.index < run.group.first : OutsideGroup(run));
}

void PopupNameFix(stCellRun& run) { run.SetState(kCellChecked, Environ().fixation != 0); }

void PopupColCut(stCellRun& run) { ReportColCut(run, kColCutPopupColumn); }

}  // namespace

int ColCutBitOf(int cellId, int column)
{
    const stColCutCommand* row = FindColCutCommand(cellId, column);
    // Returns kNoColCutBit when the table has no row for the cell or its row has no bit.
    return row ? row->bit : kNoColCutBit;
}

void ApplyColCutHideRule(cmcCellObj& cell, int column)
{
    const stColCutCommand* row = FindColCutCommand(cell.cellId, column);
    // Hidden only when the row exists, has a rule and the rule holds; in every other case the flag
    // is cleared.
    cell.SetUserFlag(kCellHidden, row && row->hidden && row->hidden());
}

void ToggleColCutOf(int cellId, int column)
{
    const int bit = ColCutBitOf(cellId, column);
    // A cell with no bit changes nothing and posts nothing.
    if (bit == kNoColCutBit)
        return;
    Environ().ToggleColCut(bit);
    // Posted, so the sheet is rebuilt after the command that flipped the option has returned.
    Bus().Post(ev::ReselectCell, 0, 0);
}

void ToggleNameFixation()
{
    indEnviron& env = Environ();
    env.fixation = env.fixation ? 0 : 1;
    // The flip is followed by two posted events: the cell is reselected and the top row realigned.
    Bus().Post(ev::ReselectCell, 0, 0);
    Bus().Post(ev::AlignTopRow, 0, 0);
}

void SetRptUseFromAll(int flag, const stGroupId& group)
{
    // The redraw is posted only when SetRptUseFromInRange reports a change.
    if (SetRptUseFromInRange(Main().CurrentBytes(), flag, MakeRangeOfGroupId(group)))
        Bus().Post(ev::RedrawSheet, 0, 0);
}

void RegisterCommandCells(cmcCellCaseTable& cases, stHubServices& services)
{
    // CsvCommand and the pop-up handlers reach these entries through the hub services at run time,
    // and CsvCommand skips any that is left unset.
    services.importCsv = &ImportCsv;
    services.exportCsv = &ExportCsv;
    services.setRptUseFromAll = &SetRptUseFromAll;
    services.toggleNameFixation = &ToggleNameFixation;
    services.togglePopupColCut = [](int cellId) { ToggleColCutOf(cellId, kColCutPopupColumn); };
    services.updateCsvMenuCell = [](cmcCellObj& cell) {
        const stCsvMenuState state = GetCsvMenuState(cell.cellId);
        cell.SetUserFlag(kCellDisabled, state.disabled);
        cell.SetUserFlag(kCellHidden, state.hidden);
    };
    cases.Register(CL_Menu_File_New, &FileNew);
    cases.Register(CL_Menu_File_Open, &FileOpen);
    cases.Register(CL_Menu_File_Save, &FileSave);
    cases.Register(CL_Menu_File_SaveAs, &FileSaveAs);
    // Registered as one id range, which CsvCommand splits into import and export by id order.
    cases.Register(CL_Menu_File_Import, CL_Menu_File_Export_SubMenu_Bank, &CsvCommand);
    cases.Register(CL_Menu_File_Print_Current, &PrintCurrent);
    cases.Register(CL_Menu_File_Print_All, &PrintAll);
    cases.Register(CL_Menu_File_Recent, &RecentFile);
    cases.Register(CL_Menu_File_Exit, &FileExit);
    cases.Register(CL_Menu_Edit_Top, &EditTop);
    cases.Register(CL_Menu_View_Mch_Name_Fix, &NameFix);
    // This range and the pop-up range at the end route their cells to the column-cut table; ids in
    // them without a row have no bit and are never hidden.
    cases.Register(CL_Menu_View_Mch_Sql_View, CL_Menu_View_WX_Cut, &ViewColCut);
    cases.Register(CL_Menu_View_FontSize, &FontSize);
    cases.Register(CL_Menu_View_Language, &Language);
    cases.Register(CL_Menu_View_ToolBar, &ToolBar);
    cases.Register(CL_Menu_Port_Usb, &ComPort);
    cases.Register(CL_Menu_Clone_Read, &CloneRead);
    cases.Register(CL_Menu_Clone_Write, &CloneWrite);
    cases.Register(CL_Menu_Clone_Info, &CloneInfo);
    cases.Register(CL_Menu_CurrentInit, &CurrentInit);
    cases.Register(CL_Menu_InitialSetup, &InitialSetup);
    cases.Register(CL_Menu_CallSign_RptDialog, &RepeaterDialog);
    cases.Register(CL_Menu_CallSign_AutoCorrect, &AutoCorrect);
    cases.Register(CL_Help_About, &About);
    cases.Register(CL_Help_Contents, &HelpContents);

    cases.Register(CL_TMenu_Mch_EditName, &TreeEditName);
    cases.Register(CL_TMenu_Mch_CarryUp, CL_TMenu_Mch_CarryDown, &TreeCarry);
    cases.Register(CL_TMenu_Mch_Clear, &TreeClear);
    cases.Register(CL_TMenu_Mch_Delete, &TreeDelete);
    cases.Register(CL_TMenu_Mch_Insert, &TreeInsert);
    cases.Register(CL_TMenu_Mch_Add, &TreeAdd);
    // The No and Yes ids form a range, and TreeRptUseFrom tells them apart by cell id.
    cases.Register(CL_TMenu_RptUseFromAllNo, CL_TMenu_RptUseFromAllYes, &TreeRptUseFrom);
    cases.Register(CL_TMenu_Mch_Init, &Nothing);
    cases.Register(CallSheet, &CallSheetNode);

    cases.Register(CL_PMenu_NoItem, &PopupNoItem);
    cases.Register(CL_PMenu_Rpt_Set, &PopupRptSet);
    cases.Register(CL_PMenu_HomeCH_Clear, &PopupHomeClear);
    // Registered one by one; PopupRptUseFromAll judges both the same way.
    cases.Register(CL_PMenu_RptUseFromAllNo, &PopupRptUseFromAll);
    cases.Register(CL_PMenu_RptUseFromAllYes, &PopupRptUseFromAll);
    cases.Register(CL_PMenu_Copy, &PopupCopy);
    cases.Register(CL_PMenu_Paste, &PopupPaste);
    cases.Register(CL_PMenu_CarryUp, CL_PMenu_CarryDown, &PopupCarry);
    cases.Register(CL_PMenu_Clear, CL_PMenu_Delete, &PopupClearDelete);
    cases.Register(CL_PMenu_Insert, &PopupInsert);
    cases.Register(CL_PMenu_Mch_Name_Fix, &PopupNameFix);
    cases.Register(CL_PMenu_Mch_Sql_View, CL_PMenu_WX_Cut, &PopupColCut);
}
