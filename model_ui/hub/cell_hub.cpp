/*
 * Runs one action or query on a cell in five fixed steps. The prologue fills an stCellRun from the
 * capsule and the current image, the pop-up pre-switch acts on menu commands, and the category
 * pre-switch blanks or redirects rows without records. Dispatch then calls the case registered for
 * the cell id, and the tail applies the reset flags and the notification. Setting handled in any
 * earlier step makes dispatch run the CL_Null case instead of the cell's own. The case table is
 * built once on first use with the frame's ids, and registering one id twice is fatal.
 */
#include "model_ui/hub/cell_hub.h"

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellobj.h"
#include "image/dstar_route.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/record_checks.h"
#include "model_ui/hub/cell_groups.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/hub_links.h"
#include "platform/fatal.h"
#include "settings/environ.h"

namespace {

using namespace cell;

// The category pre-switch treats memory, skip and call rows whose record frequency exceeds this as
// unused.
constexpr int kMaxMemFreq = 479000000;
constexpr int kKeyLeft = 0x2500;
constexpr int kKeyRight = 0x2700;
constexpr int kKeyF2 = 0x7100;

// Prologue step 7: the record of the row, when the row has one.
void ReadRowRecord(stCellRun& run)
{
    run.record.Clear();
    run.record.kind = run.kind;
    run.record.index = -1;
    run.record.SetInUse(false);
    // hasRecord stays false on every early return below, so cases can test it before using record.
    run.hasRecord = false;
    switch (run.kind) {
    case kChNone: return;
    case kChMemory:
    case kChCall:
        // Without a known memory group the row has no record.
        if (run.group.IsNone())
            return;
        // Memory and call rows are addressed by group and slot, which are converted to a flat
        // record index.
        run.record.Read(run.kind, MemGroupSlotToIndex(run.group.group, run.index));
        break;
    case kChScanLink:
        if (run.index < 0)
            return;
        run.record.Read(run.kind, run.index);
        break;
    default: run.record.Read(run.kind, run.index); break;
    }
    run.hasRecord = true;
}

void Prologue(stCellRun& run)
{
    const indEnviron& env = Environ();
    // Read once per run, so cases test the flags instead of querying the environment again.
    run.dest0 = env.IsDestination0();
    run.dest3 = env.IsDestination3();
    run.dest8 = env.IsDestination8();
    run.dest6 = env.IsDestination6();

    cmcCellCapsule& c = run.capsule;
    run.category = run.cell.category;
    run.cellId = run.cell.cellId;
    run.index = run.cell.index;
    run.kind = CategoryToChType(run.category);

    // The sheet's tree node: field 0 of its parameter text.
    run.treeId = c.paramText ? CallField(c.paramText, 0, -1) : -1;
    // This must come before ReadRowRecord, because memory and call rows need the group to find
    // their record.
    run.group = MakeGroupIdOfTreeId(run.treeId, false);
    run.rowEmpty = IsRowBeyondList(run.kind, run.index, run.group);

    c.displayText.clear();
    // Warning and error marks are cleared on every run, so the only marks left are those set
    // during this run.
    c.stateFlags &= static_cast<std::uint8_t>(~(cmcCellCapsule::kStateWarning | cmcCellCapsule::kStateError));

    ReadRowRecord(run);

    // By default the move fields name this same cell with no move request; RedirectTo overrides
    // them.
    c.moveRequest = 0;
    c.moveCategory = run.category;
    c.moveCellId = run.cellId;
    c.moveIndex = run.index;
    // A click is treated as Execute, so cases only have to test kKeyExecute.
    if (c.keyCode == cmcCellCapsule::kKeyClick)
        c.keyCode = cmcCellCapsule::kKeyExecute;
}

void PopupPreSwitch(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const int command = c.popupCommand;
    stHubServices& services = HubServices();
    cmcEvMan& bus = cmcEvMan::Instance();
    switch (command) {
    case 0: return;
    case CL_PMenu_Edit:
        // Edit becomes an Execute press and the command is cleared, so the cell's own case runs as
        // if Enter were pressed.
        c.keyCode = cmcCellCapsule::kKeyExecute;
        c.popupCommand = 0;
        return;
    case CL_PMenu_Rpt_Set: {
        // which is 0 for the your-call cell, 1 for repeater 1 and 2 otherwise. A nonzero answer
        // from the dialog writes the record back and rereads it.
        const int which = run.cellId == CL_Mch_DYou_Callsign ? 0 : run.cellId == CL_Mch_DRpt1_Callsign ? 1 : 2;
        if (services.showCallSignSetting && run.hasRecord && services.showCallSignSetting(c, run.record, which) != 0)
            run.record.WriteAndReread();
        bus.Post(ev::RedrawSheet, 0, 0);
        bus.Send(ev::RedisplayLists, 0, 0);
        run.handled = true;
        return;
    }
    case CL_PMenu_Rpt_Set_Dlg:
        c.keyCode = cmcCellCapsule::kKeyExecute;
        if (services.commitDvCallSignCell && run.hasRecord)
            services.commitDvCallSignCell(c, run.record, run.record.urCall, run.kind, run.index, run.group, false,
                                          true, run.result);
        run.handled = true;
        return;
    case CL_PMenu_Copy:
    case CL_PMenu_Paste:
    case CL_PMenu_CarryUp:
    case CL_PMenu_CarryDown:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert:
    case CL_PMenu_Init:
        // List edit commands receive the sheet's first..last range and group number. The channel
        // edit state is reset whether or not a service is installed.
        if (services.executeListEditCommand)
            services.executeListEditCommand(c, run.record, cmcRange<int>(run.group.first, run.group.last),
                                            run.group.group);
        ResetChannelEditState();
        run.handled = true;
        return;
    case CL_PMenu_Help:
        // Help leaves handled unset; for list categories the category pre-switch then marks the
        // run handled.
        indMain::Instance().ShowHelp(indMain::Instance().GetHelpContextId(c));
        return;
    case CL_PMenu_RptUseFromAllNo:
    case CL_PMenu_RptUseFromAllYes:
        // Only the repeater list acts on these; in other categories the command goes on to the
        // cell's own case.
        if (run.category == CT_Rptlist) {
            if (services.setRptUseFromAll)
                services.setRptUseFromAll(command == CL_PMenu_RptUseFromAllYes ? 1 : 0, run.group);
            run.handled = true;
        }
        return;
    case CL_PMenu_Mch_Name_Fix:
        if (services.toggleNameFixation)
            services.toggleNameFixation();
        run.handled = true;
        return;
    case CL_PMenu_Mch_Sql_View:
    case CL_PMenu_Mch_Tone_Cut:
    case CL_PMenu_Mch_Digital_Cut:
    case CL_PMenu_Mch_Call_Cut:
    case CL_PMenu_Mobile_Cut:
    case CL_PMenu_Fixed_Cut:
    case CL_PMenu_ObjItm_Cut:
    case CL_PMenu_WX_Cut:
        if (services.togglePopupColCut)
            services.togglePopupColCut(command);
        run.handled = true;
        return;
    case CL_PMenu_HomeCH_Clear:
        // Clearing the memory or repeater part adds kRedrawAll. The VFO clear keeps the default
        // redraw flags.
        switch (HmchPartOfCell(run.cellId)) {
        case HmchPart::Vfo: ClearHmchVfo(run.image); break;
        case HmchPart::Memory:
            ClearHmchMemory(run.image);
            run.resultFlags |= kRedrawAll;
            break;
        case HmchPart::Repeater:
            ClearHmchRepeater(run.image);
            run.resultFlags |= kRedrawAll;
            break;
        case HmchPart::None: break;
        }
        run.handled = true;
        return;
    // handled stays unset here, so the cell's own case still runs after the clear.
    case CL_PMenu_TxPicture_Clear: ClearTxPicture(run.image); return;
    default: return;
    }
}

bool IsRowNumberCell(int id)
{
    switch (id) {
    case CL_Misc_ChNo_0Base:
    case CL_Misc_ChNo_1Base:
    case CL_Misc_ChNo_Edge:
    case CL_Misc_MchNo:
    case CL_Misc_PchNo:
    case CL_Misc_CchNo:
    case CL_Misc_ChNo_PLink: return true;
    default: return false;
    }
}

// Keys that start an edit: typed characters (and the state query), F2, the
// start of an input-method composition.
bool IsEditKey(int key) { return key <= 0x7F || key == kKeyF2 || key == cmcCellCapsule::kKeyImeStart; }

// The owner row of a pop-up menu item: the sheet cell the menu was opened on.
void TakeOwnerRow(stCellRun& run)
{
    // Without an owner capsule or owner cell, the pop-up item keeps the row values from the
    // prologue.
    const cmcCellCapsule* owner = run.capsule.callerCapsule;
    if (!owner || !owner->cell)
        return;
    run.kind = CategoryToChType(owner->cell->category);
    run.index = owner->cell->index;
    // The group comes from the selected tree node, not from the treeId field of the item's
    // parameter text.
    run.group = MakeGroupIdOfSelectedNode(false);
    // The sheet that supplied the owner cell answers; without an answer the
    // owner row alone counts as selected.
    const std::optional<cmcEvAns> range = cmcEvMan::Instance().Ask(ev::AskSelectedRange, 0, 0);
    run.low = range ? range->value1 : run.index;
    run.high = range ? range->value2 : run.index;
    // The record and rowEmpty are recomputed for the owner row, replacing the values the prologue
    // read for the menu item.
    ReadRowRecord(run);
    run.rowEmpty = IsRowBeyondList(run.kind, run.index, run.group);
}

void CategoryPreSwitch(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const int key = c.keyCode;
    const int id = run.cellId;
    const int category = run.category;
    if (category == CT_PopupMenu) {
        TakeOwnerRow(run);
        return;
    }
    // Context help of a list cell is all its pop-up command does.
    const bool listCategory = (category >= CT_MchGroup && category <= CT_Prog)
                              || (category >= CT_Radio_Fm && category <= CT_Gps);
    if (c.popupCommand == CL_PMenu_Help && listCategory) {
        run.handled = true;
        return;
    }
    switch (category) {
    case CT_Conv:
    case CT_Skip:
    case CT_Call:
        // Applies to an unused row, or one above kMaxMemFreq, whose non-number cell gets an edit
        // key: the text is blanked. Any cell other than name and frequency moves to the frequency
        // cell. DV call-sign cells stay put when repeaterDialog is set.
        if ((!run.record.IsInUse() || run.record.freq > static_cast<std::uint32_t>(kMaxMemFreq)) && !IsRowNumberCell(id)
            && IsEditKey(key)) {
            c.displayText.clear();
            const bool dvCell = id >= CL_Mch_DYou_Callsign && id <= CL_Mch_DRpt2_Callsign;
            if (id != CL_Mch_Name && id != CL_Mch_Freq && !(dvCell && Environ().repeaterDialog != 0))
                run.RedirectTo(CL_Mch_Freq);
        }
        return;
    case CT_Prog:
        // An unused scan-edge row blanks every cell except the 0-based number. Edit keys on other
        // cells move to the low edge frequency, unless the cell is already one of the two edge
        // frequencies.
        if (!run.record.IsInUse() && id != CL_Misc_ChNo_0Base) {
            c.displayText.clear();
            if (IsEditKey(key) && id != CL_PgSrch_Freq_Low && id != CL_PgSrch_Freq_High)
                run.RedirectTo(CL_PgSrch_Freq_Low);
        }
        return;
    case CT_Radio_Fm:
    case CT_Gps: {
        const bool radio = category == CT_Radio_Fm;
        const int numberCell = radio ? CL_Radio_ChNo : CL_Gps_ChNo;
        const int target = radio ? CL_Radio_Freq : CL_Gps_Name;
        // Regardless of the key, a row past the list blanks every cell except the number. Any
        // other cell moves to the target: the frequency cell for radio, the name cell for GPS.
        if (run.rowEmpty && id != numberCell) {
            c.displayText.clear();
            if (id != target)
                run.RedirectTo(target);
        }
        return;
    }
    case CT_Rptlist:
    case CT_Urlist: {
        const bool rpt = category == CT_Rptlist;
        const int numberCell = rpt ? CL_Repeater_List_ChNo : CL_You_Callsign_ChNo;
        const int target = rpt ? CL_Repeater_List_Type : CL_You_Callsign_Code;
        // An unused row reacts only to typed characters and F2, while a row past the list reacts
        // to any key. On the repeater list, Left and Right blank the text but never redirect.
        const bool unusedAndKey = !run.record.IsInUse() && id != numberCell && (key <= 0x7F || key == kKeyF2);
        if (unusedAndKey || (run.rowEmpty && id != numberCell)) {
            c.displayText.clear();
            const bool sideKey = rpt && (key == kKeyLeft || key == kKeyRight);
            if (id != target && !sideKey)
                run.RedirectTo(target);
        }
        return;
    }
    case CT_TxHisFromDv:
    case CT_TxHisFromFm:
    case CT_TxHisToDv:
    case CT_TxHisRef:
    case CT_RxHis:
        // History rows draw every cell except the 1-based number in olive.
        if (id != CL_Misc_ChNo_1Base)
            SetCellFontOlive(c);
        return;
    default: return;
    }
}

void Dispatch(stCellRun& run)
{
    // A handled run dispatches CL_Null, whose registered case is NoCase, so only the tail follows.
    const int id = run.handled ? CL_Null : run.cellId;
    if (const CellCase handler = CellCases().Find(id))
        handler(run);
    else
        run.capsule.displayText = UndefinedCellText(id);
}

void Tail(stCellRun& run, int notify)
{
    std::uint8_t* image = run.image;
    // Both bands are checked. A DR selection that points at this row's index is reset only when a
    // case set the matching flag.
    for (int band = 0; band < 2; ++band) {
        if (run.resetDrUr && GetDrToUr(image, band) == run.index)
            ResetDrToUr(image, band);
        if (run.resetDrRpt) {
            if (IsDrFromRpt(image, run.index, band))
                ResetDrFromRpt(image, band);
            if (IsDrToRpt(image, run.index, band))
                ResetDrToRpt(image, band);
        }
    }
    if (run.radioChanged)
        MarkRadioDirtyIfCurrentCh(image, run.group.group / 2, run.index % 100);
    // Every row that belongs to a list also redraws its row, on top of the flags the cases set.
    if (run.kind != kChNone)
        run.resultFlags |= kRedrawRow;

    cmcCellCapsule& c = run.capsule;
    if (notify && c.redraw)
        c.redraw(c, run.resultFlags);
    // A pure state or text query neither restarts the check nor tests the data.
    if (c.keyCode != 0 || c.inputSource != 0 || c.popupCommand != 0) {
        indMain& controller = indMain::Instance();
        controller.RequestCheckRefresh();
        controller.IsModified();
    }
}

// Ids whose case is the tail alone.
void NoCase(stCellRun&) {}

}  // namespace

// ---- stCellRun ---------------------------------------------------------------------

stCellRun::stCellRun(cmcCellCapsule& c, cuiSheet* owner)
    : capsule(c), sheet(owner), cell(*c.cell), image(indMain::Instance().CurrentBytes()),
      record(indMain::Instance().CurrentBytes())
{
}

int stCellRun::KeyCode() const { return capsule.keyCode; }

bool stCellRun::IsExecute() const { return capsule.keyCode == cmcCellCapsule::kKeyExecute; }

void stCellRun::RedirectTo(int id)
{
    // The sheet acts on moveRequest after the run. repeatKey carries the current key to the target
    // cell, and handled makes dispatch run CL_Null.
    capsule.moveRequest = 1;
    capsule.moveCellId = id;
    capsule.repeatKey = capsule.keyCode;
    handled = true;
}

void stCellRun::SetState(int bit, bool on) { cell.SetUserFlag(bit, on); }

// ---- the case table -----------------------------------------------------------------

void cmcCellCaseTable::Register(int cellId, CellCase handler)
{
    // Ids run from 0 to kCellCount inclusive, which fits the kCellCount + 1 slots. An out-of-range
    // id, a null handler or an id already taken is fatal.
    if (cellId < 0 || cellId > kCellCount || !handler || cases_[static_cast<std::size_t>(cellId)])
        platform::Fatal("Overlapped cell case.");
    cases_[static_cast<std::size_t>(cellId)] = handler;
}

void cmcCellCaseTable::Register(int firstId, int lastId, CellCase handler)
{
    // The range is inclusive, and a duplicate stops registration partway, after the ids before it
    // were stored.
    for (int id = firstId; id <= lastId; ++id)
        Register(id, handler);
}

CellCase cmcCellCaseTable::Find(int cellId) const
{
    // An out-of-range id yields null, so dispatch shows the undefined text instead of indexing
    // past the array.
    if (cellId < 0 || cellId > kCellCount)
        return nullptr;
    return cases_[static_cast<std::size_t>(cellId)];
}

cmcCellCaseTable& CellCases()
{
    // The function-local static is built once, on the first call. Registering the frame's ids with
    // NoCase makes any later claim on them fatal.
    static cmcCellCaseTable table = [] {
        cmcCellCaseTable t;
        // The frame's own: ids whose case is the tail.
        for (int id : {static_cast<int>(CL_Null), static_cast<int>(CL_PMenu_Edit), static_cast<int>(CL_PMenu_Init),
                       kNoCell})
            t.Register(id, &NoCase);
        return t;
    }();
    return table;
}

// ---- execution ----------------------------------------------------------------------

int indActiveCell::Execute(cmcCellCapsule& capsule, int notify)
{
    // A capsule without a cell does nothing and returns 0.
    if (!capsule.cell)
        return 0;
    stCellRun run(capsule, sheet_);
    // The pre-switches need the record and group the prologue read. handled only takes effect at
    // dispatch, so the category pre-switch still runs after a pop-up command set it.
    Prologue(run);
    PopupPreSwitch(run);
    CategoryPreSwitch(run);
    Dispatch(run);
    Tail(run, notify);
    return run.result;
}

int ExecuteCell(cmcCellObj* cell, int keyCode)
{
    if (!cell)
        return 0;
    // A fresh capsule has no parameter text, so the tree id is -1. The executor has no sheet, and
    // notify 0 means no callback.
    cmcCellCapsule capsule;
    capsule.cell = cell;
    capsule.keyCode = keyCode;
    return indActiveCell().Execute(capsule, 0);
}

std::string GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText)
{
    if (!cell)
        return {};
    cmcCellCapsule capsule;
    capsule.cell = cell;
    capsule.keyCode = keyCode;
    // The pointer refers to the caller's string, which outlives the run because Execute returns
    // before this function does.
    capsule.paramText = paramText.c_str();
    indActiveCell().Execute(capsule, 0);
    return capsule.displayText;
}

std::string UndefinedCellText(int cellId) { return std::to_string(cellId) + " *Yet*"; }
