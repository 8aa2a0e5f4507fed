/*
 * Carries out the row commands of the list sheets: copy, paste, move up or down, clear, delete and
 * insert. ExecuteListEditCommand routes the capsule's command either to the memory-slot routines
 * or, by the row's kind, to the group, GPS, repeater, your-call, history or generic list
 * executors. The generic executors take the selected rows from the capsule and clamp them to the
 * list's range. They ask before overwriting or dropping records in use, then move records in the
 * image and post redraws. Finally they set the capsule's selection and current row and run
 * CorrectAfterListEdit, the home-channel and scan-edge corrections. A count of open
 * cmcListEditScope objects refuses a second command while the first runs.
 */
#include "model/list_edit.h"

#include <algorithm>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/clipch.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/list_corrections.h"
#include "model/list_refs.h"
#include "model/memory_group_commands.h"
#include "model/packed_rows.h"
#include "settings/msgbox.h"

using namespace cell;  // the row commands' cell ids

namespace {

// Number of cmcListEditScope objects alive; nonzero while a command runs or a list-edit message
// box is open.
int g_running = 0;

cmcEvMan& Bus() { return cmcEvMan::Instance(); }

QWidget* BoxOwner()
{
    cuiMainUi* ui = indMain::Instance().GetUi();
    // Without a UI the message box gets no owner.
    return ui ? ui->ActiveWindow() : nullptr;
}

// Relies on the history kinds lying together from kChTxHisFromDv to kChRxHis in the kind
// numbering.
bool IsHistoryKind(int kind) { return kind >= kChTxHisFromDv && kind <= kChRxHis; }

bool Within(int index, const cmcRange<int>& range) { return index >= range.low && index <= range.high; }

// The list's own entries replace a cleared row of these kinds.
int DefaultEntryKind(int kind)
{
    // kChNone means the cleared row comes from the default image, marked unused, instead of a list
    // entry.
    switch (kind) {
    case kChRadio: return kChDefaultBcFreq;
    case kChGps: return kChNewGps;
    case kChRepeater: return kChDefaultRpt;
    case kChYourCall: return kChDefaultUr;
    default: return kChNone;
    }
}

// The edited list as the corrections see it: a repeater row carries its group.
stChAddress AddressOf(const datCh& row)
{
    stChAddress address{};
    // Only a repeater row with an image gets its repeater-list group; every other row passes -1.
    const int group = row.kind == kChRepeater && row.image ? GetRptGroupOfIndex(row.image, row.index) : -1;
    SplitChAddress(address, row, group);
    return address;
}

cmcRange<int> RowsInGroup(const datCh& row, int first, int last)
{
    cmcRange<int> out;
    ToRangeInGroup(out, cmcRange<int>(first, last), row);
    out.flag = false;
    return out;
}

// The home channel's memory reference after a row command on the skip or
// call channels.
void FollowHomeChannel(const datCh& row, int command, const cmcRange<int>& range, int first, int last, int count)
{
    // Other kinds leave the home channel's memory reference alone; the group passed is kSkipGroup
    // or kCallGroup.
    if (row.kind != kChSkip && row.kind != kChCall)
        return;
    const int group = row.kind == kChSkip ? kSkipGroup : kCallGroup;
    CorrectHmchMemory(row.image, command, range.low, range.high, count, false, -1, -1, first, last, group, row.index);
}

// Copies `count` records of the row's kind from `from` to `to` of its image.
void MoveRecords(const datCh& row, int from, int to, int count)
{
    // A zero count occurs when the edited block ends at the list's last row, e.g. deleting row 99
    // of a 0..99 list.
    if (count <= 0)
        return;
    // The whole source block is read into scratch before any record is written, so overlapping
    // spans, as in delete and insert, move correctly.
    cmcClipCh scratch;
    scratch.Copy(row.image, row.kind, from, count);
    scratch.Paste(row.image, row.kind, to, count);
}

}  // namespace

// ---- rows and capsule ------------------------------------------------------------------

stEditRows GetEditRows(const cmcCellCapsule& capsule, const datCh& row)
{
    stEditRows rows;
    // A selection may be made upward, so its ends are sorted.
    if (capsule.rangeFlags & kRowsMultiSelected) {
        rows.first = std::min(capsule.firstIndex, capsule.lastIndex);
        rows.last = std::max(capsule.firstIndex, capsule.lastIndex);
    } else {
        // History rows are the sheet's rows, whatever record they show.
        const int index = IsHistoryKind(row.kind) && capsule.cell ? capsule.cell->index : row.index;
        rows.first = rows.last = index;
    }
    // A single memory row's index g × kMemGroupSlotCount + s becomes its slot s; selected ranges
    // are left as given.
    if (row.kind == kChMemory && !(capsule.rangeFlags & kRowsMultiSelected)) {
        rows.first %= layout::kMemGroupSlotCount;
        rows.last %= layout::kMemGroupSlotCount;
    }
    return rows;
}

stEditRows ClampRows(stEditRows rows, const cmcRange<int>& range)
{
    // The result can be empty, e.g. rows 5..8 against range 10..20 give 10..8, which the callers
    // reject through IsEmpty.
    rows.first = std::max(rows.first, range.low);
    rows.last = std::min(rows.last, range.high);
    return rows;
}

void SelectRowsAfter(cmcCellCapsule& capsule, int first, int last)
{
    capsule.rangeFlags |= kRowsSelectAfter;
    capsule.firstIndex = first;
    capsule.lastIndex = last;
}

void DropSelection(cmcCellCapsule& capsule) { capsule.rangeFlags &= static_cast<std::uint8_t>(~kRowsSelectAfter); }

void MoveCurrentRow(cmcCellCapsule& capsule, int index)
{
    capsule.moveRequest = 1;
    capsule.moveIndex = index;
}

// ---- questions and limits --------------------------------------------------------------

cmcListEditScope::cmcListEditScope() { ++g_running; }
cmcListEditScope::~cmcListEditScope() { --g_running; }

bool IsListEditRunning() { return g_running > 0; }

bool ConfirmListEdit(const char* key)
{
    // The scope stays open while the box waits, so ExecuteListEditCommand refuses another command
    // meanwhile; true only on OK.
    cmcListEditScope scope;
    const unsigned flags = platform::kMbOkCancel | platform::kMbIconExclamation;
    return ShowAppMessageBox(BoxOwner(), GetCatalogText(cmcGTex::Instance(), key), flags) == platform::kIdOk;
}

void ShowListEditLimit(const char* key)
{
    cmcListEditScope scope;
    ShowAppMessageBox(BoxOwner(), cmcGTex::Instance().GetLine(key, 0), platform::kMbOk | platform::kMbIconStop);
}

// ---- shared routines ---------------------------------------------------------------------

bool AreRecordsUnused(const datCh& row, int first, int last)
{
    // An empty span (first > last) counts as unused.
    datCh scratch(row.image);
    for (int i = first; i <= last; ++i) {
        if (scratch.Read(row.kind, i).IsInUse())
            return false;
    }
    return true;
}

void ClearListRecords(cmcCellCapsule&, std::uint8_t* image, int kind, int first, int last)
{
    const int entryKind = DefaultEntryKind(kind);
    for (int i = first; i <= last; ++i) {
        // A list's default entry is made as an insert makes it (a new GPS
        // memory is dated by the image's UTC offset); other rows come from
        // the destination's default image.
        datCh record(entryKind != kChNone ? image : GetDefaultChannelImage());
        if (entryKind != kChNone) {
            record.Read(entryKind, 0);
        } else {
            // Takes the default image's record at the same index, clears its in-use mark and
            // writes it into this image.
            record.Read(kind, i);
            record.SetInUse(false);
        }
        record.SetImage(image);
        record.Write(kind, i);
    }
    for (int i = first; i <= last; ++i)
        Bus().Post(ev::RedrawIndex, 0, i);
}

// ---- executors of the fixed-size lists ---------------------------------------------------

void CopyListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    // The current row must lie in the list's range.
    if (!Within(row.index, range))
        return;
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty())
        return;
    indMain::Instance().Clipboard().Copy(row.image, row.kind, rows.first, rows.Count());
    SelectRowsAfter(capsule, rows.first, rows.last);
}

void PasteListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    datClipCh& clip = indMain::Instance().Clipboard();
    const int index = row.index;
    if (!Within(index, range) || !clip.CanPaste(row.kind))
        return;
    // Rows left from the current row to the list's end: in range 0..99, row 97 gives 3.
    const int room = range.high - index + 1;
    if (room < clip.GetCount() && !ConfirmListEdit("GI_AppMess_Conv_Overflow_Paste"))
        return;
    // A longer clipboard is truncated once the user accepts: 5 records with room 3 paste 3.
    const int n = std::min(clip.GetCount(), room);
    if (!AreRecordsUnused(row, index, index + n - 1) && !ConfirmListEdit("GI_AppMess_Conv_Overwrite"))
        return;
    clip.PasteRecords(row.image, row.kind, index, n);
    Bus().Post(ev::RedrawSheet, 0, 0);
    // Reread because the paste may have replaced the record this row shows.
    row.Reread();
    capsule.rangeFlags |= kRowsMultiSelected;
    SelectRowsAfter(capsule, index, index + n - 1);
    // The corrections get record indexes; the home channel gets them converted to positions in the
    // group.
    CorrectAfterListEdit(row.image, &row, clOpeInfo(CL_PMenu_Paste, cmcRange<int>(index, index + n - 1), n, false),
                         AddressOf(row), range);
    Bus().Post(ev::RecomputeColumnCuts, 1, 0);
    const cmcRange<int> inGroup = RowsInGroup(row, index, index + n - 1);
    FollowHomeChannel(row, CL_PMenu_Paste, range, inGroup.low, inGroup.high, n);
}

void CarryListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int d)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    // A block already at the top cannot move up, nor one at the bottom down.
    const bool possible = d < 0 ? range.low < rows.first : rows.last < range.high;
    if (rows.IsEmpty() || !possible)
        return;
    const int n = rows.Count();
    cmcClipCh neighbour, block;
    // The block and its neighbour swap. Moving rows 4..6 up puts them on 3..5 and the old row 3 on
    // 6; moving down puts them on 5..7 and row 7 on 4. Both are copied before either paste.
    neighbour.Copy(row.image, row.kind, d < 0 ? rows.first - 1 : rows.last + 1, 1);
    block.Copy(row.image, row.kind, rows.first, n);
    block.Paste(row.image, row.kind, rows.first + d, n);
    neighbour.Paste(row.image, row.kind, d < 0 ? rows.last : rows.first, 1);

    const cmcRange<int> inGroup = RowsInGroup(row, rows.first, rows.last);
    // Sent as CL_PMenu_CarryUp with d in aux for both directions; the later corrections get
    // CarryUp or CarryDown.
    CorrectAfterListEdit(row.image, &row, clOpeInfo(CL_PMenu_CarryUp, d, inGroup, false), AddressOf(row), range);
    SelectRowsAfter(capsule, rows.first + d, rows.last + d);
    // The current row follows the block's leading edge.
    MoveCurrentRow(capsule, d < 0 ? rows.first + d : rows.last + d);
    const int command = d < 0 ? CL_PMenu_CarryUp : CL_PMenu_CarryDown;
    FollowHomeChannel(row, command, range, inGroup.low, inGroup.high, n);
    if (row.kind == kChScanEdge)
        CorrectScanLinkEdgeBits(row.image, command, rows.first, rows.last);
    if (row.kind == kChRepeater)
        CorrectHmchRepeater(row.image, command, range.low, range.high, n, false, -1, -1, rows.first, rows.last, -1,
                            row.index);
}

void ClearListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    if (!GetChTypeFlag(row.kind))
        return;
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty())
        return;
    bool confirmed = false;
    // Confirmation is asked only when a cleared row is in use. With all rows empty the stored
    // selections and current channels are not corrected, but the home-channel and scan-edge
    // corrections run either way.
    if (!AreRecordsUnused(row, rows.first, rows.last)) {
        if (!ConfirmListEdit("GI_AppMess_Conv_Clear"))
            return;
        confirmed = true;
    }
    ClearListRecords(capsule, row.image, row.kind, rows.first, rows.last);
    Bus().Post(ev::RedrawSheet, 0, 0);
    Bus().Post(ev::RecomputeColumnCuts, 1, 0);
    const cmcRange<int> inGroup = RowsInGroup(row, rows.first, rows.last);
    if (confirmed)
        CorrectAfterListEdit(row.image, &row, clOpeInfo(CL_PMenu_Clear, inGroup, false), AddressOf(row), range);
    FollowHomeChannel(row, CL_PMenu_Clear, range, inGroup.low, inGroup.high, rows.Count());
    if (row.kind == kChScanEdge)
        CorrectScanLinkEdgeBits(row.image, CL_PMenu_Clear, rows.first, rows.last);
}

bool DeleteListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    if (!GetChTypeFlag(row.kind))
        return false;
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty())
        return false;
    bool confirmed = false;
    if (!AreRecordsUnused(row, rows.first, rows.last)) {
        if (!ConfirmListEdit("GI_AppMess_Conv_Delete"))
            return false;
        confirmed = true;
    }
    const int n = rows.Count();
    // Closes the gap: with range 0..99 and rows 10..12, records 13..99 move to 10..96, then 97..99
    // are cleared.
    MoveRecords(row, rows.last + 1, rows.first, range.high - rows.last);
    ClearListRecords(capsule, row.image, row.kind, range.high - n + 1, range.high);
    // Rows moved up count as an edit even when the deleted ones were empty.
    if (!confirmed)
        confirmed = !AreRecordsUnused(row, rows.first, rows.first + (range.high - rows.last));
    const cmcRange<int> inGroup = RowsInGroup(row, rows.first, rows.last);
    if (confirmed)
        CorrectAfterListEdit(row.image, &row, clOpeInfo(CL_PMenu_Delete, inGroup, false), AddressOf(row), range);
    // The selection is dropped and the current row goes to the first deleted position.
    DropSelection(capsule);
    MoveCurrentRow(capsule, rows.first);
    Bus().Post(ev::RedrawSheet, 0, 0);
    Bus().Post(ev::RecomputeColumnCuts, 1, 0);
    FollowHomeChannel(row, CL_PMenu_Delete, range, inGroup.low, inGroup.high, n);
    if (row.kind == kChScanEdge)
        CorrectScanLinkEdgeBits(row.image, CL_PMenu_Delete, rows.first, rows.last);
    // True once rows were deleted; false when the kind, rows or user stopped it.
    return true;
}

bool InsertListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    if (!GetChTypeFlag(row.kind))
        return false;
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty())
        return false;
    const int n = rows.Count();
    // The last n rows fall off the list, so their use is checked: inserting 3 rows into 0..99
    // checks 97..99.
    if (!AreRecordsUnused(row, range.high - n + 1, range.high) && !ConfirmListEdit("GI_AppMess_Conv_Overflow"))
        return false;
    // Rows 10..12 of 0..99: records 10..96 move to 13..99, then 10..12 get the list's default
    // entries.
    MoveRecords(row, rows.first, rows.last + 1, range.high - rows.last);
    ClearListRecords(capsule, row.image, row.kind, rows.first, rows.last);
    Bus().Post(ev::RedrawSheet, 0, 0);
    const cmcRange<int> inGroup = RowsInGroup(row, rows.first, rows.last);
    // The only executor here whose operation is flagged as made by an insert.
    CorrectAfterListEdit(row.image, &row, clOpeInfo(CL_PMenu_Insert, inGroup, false, true), AddressOf(row), range);
    SelectRowsAfter(capsule, rows.first, rows.last);
    Bus().Post(ev::RecomputeColumnCuts, 1, 0);
    FollowHomeChannel(row, CL_PMenu_Insert, range, inGroup.low, inGroup.high, n);
    if (row.kind == kChScanEdge)
        CorrectScanLinkEdgeBits(row.image, CL_PMenu_Insert, rows.first, rows.last);
    return true;
}

void DeleteScanLinkRow(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    // Nothing moves in the list. The confirmed edit only clears the link set of the current row's
    // scan-link record, and only when that record is in use.
    if (GetChTypeFlag(row.kind) && !rows.IsEmpty() && !AreRecordsUnused(row, rows.first, rows.last)
        && ConfirmListEdit("GI_AppMess_Conv_Delete")) {
        // Only the current row's edge leaves the link, whatever the selection.
        datCh link(row.image);
        link.Read(kChScanLink, row.index);
        if (link.IsInUse()) {
            link.linkSet = 0;
            link.WriteBack();
        }
    }
    // Runs whether or not anything was deleted.
    DropSelection(capsule);
    MoveCurrentRow(capsule, std::max(rows.first, range.low));
    Bus().Post(ev::RedrawSheet, 0, 0);
}

// ---- the dispatcher ----------------------------------------------------------------------

namespace {

// These kinds have their own delete routines; every other kind uses DeleteListRows.
void DeleteRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    switch (row.kind) {
    case kChMemGroup: DeleteMemGroupRows(capsule, row, range); return;
    case kChMemory: DeleteMemSlotRows(capsule, row, range, group); return;
    case kChScanLink: DeleteScanLinkRow(capsule, row, range); return;
    case kChRadio: DeleteRadioRows(capsule, row, range); return;
    case kChGps: DeleteGpsRows(capsule, row, range, group); return;
    case kChRepeater: DeleteRepeaterRows(capsule, row, range, group); return;
    case kChYourCall: DeleteYourCallRows(capsule, row, range); return;
    // The receive history passes its order table and record count; each send history passes its
    // table's address and size.
    case kChRxHis: DeleteRxHistoryRows(capsule, row, layout::kRxHistOrder, layout::kRxHistCount); return;
    case kChTxHisFromDv:
    case kChTxHisFromFm:
    case kChTxHisTo:
    case kChTxHisReflector: {
        const stHistoryTable table = TxHistoryTableOf(row.kind);
        DeleteTxHistoryRows(capsule, row, table.address, table.size);
        return;
    }
    default: DeleteListRows(capsule, row, range); return;
    }
}

// Insert has no history or scan-link routine, so those kinds fall to InsertListRows.
void InsertRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    switch (row.kind) {
    case kChMemGroup: InsertMemGroupRows(capsule, row, range); return;
    case kChMemory: InsertMemSlotRows(capsule, row, range, group); return;
    case kChRadio: InsertRadioRows(capsule, row, range); return;
    case kChGps: InsertGpsRows(capsule, row, range, group); return;
    case kChRepeater: InsertRepeaterRows(capsule, row, range, group); return;
    case kChYourCall: InsertYourCallRows(capsule, row, range); return;
    default: InsertListRows(capsule, row, range); return;
    }
}

// Only memory groups, memory slots and GPS rows have their own move and clear routines.
void CarryRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group, int d)
{
    switch (row.kind) {
    case kChMemGroup: CarryMemGroupRows(capsule, row, range, d); return;
    case kChMemory: CarryMemSlotRows(capsule, row, range, group, d); return;
    case kChGps: CarryGpsRows(capsule, row, range, group, d); return;
    default: CarryListRows(capsule, row, range, d); return;
    }
}

void ClearRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    switch (row.kind) {
    case kChMemGroup: ClearMemGroupRows(capsule, row, range); return;
    case kChMemory: ClearMemSlotRows(capsule, row, range, group); return;
    case kChGps: ClearGpsRows(capsule, row, range, group); return;
    default: ClearListRows(capsule, row, range); return;
    }
}

}  // namespace

void ExecuteListEditCommand(cmcCellCapsule& capsule, datCh& row, cmcRange<int> listRange, int group)
{
    // A command started while another one waits for an answer would edit
    // the rows under it.
    if (IsListEditRunning() || !row.image)
        return;
    // Keeps IsListEditRunning true for the whole command, so any ExecuteListEditCommand reached
    // during it returns at once.
    cmcListEditScope scope;
    // Copy and paste of memory rows go through the slot routines with the group; other kinds use
    // the list routines.
    const bool slotRows = row.kind == kChMemory;
    switch (capsule.popupCommand) {
    case CL_PMenu_Copy:
        slotRows ? CopyMemSlotRows(capsule, row, listRange, group) : CopyListRows(capsule, row, listRange);
        break;
    case CL_PMenu_Paste:
        slotRows ? PasteMemSlotRows(capsule, row, listRange, group) : PasteListRows(capsule, row, listRange);
        break;
    // Up passes d = -1, down passes d = +1.
    case CL_PMenu_CarryUp: CarryRows(capsule, row, listRange, group, -1); break;
    case CL_PMenu_CarryDown: CarryRows(capsule, row, listRange, group, 1); break;
    case CL_PMenu_Clear: ClearRows(capsule, row, listRange, group); break;
    case CL_PMenu_Delete: DeleteRows(capsule, row, listRange, group); break;
    case CL_PMenu_Insert: InsertRows(capsule, row, listRange, group); break;
    default: break;  // CL_PMenu_Init and others: nothing
    }
    // Rereads the row so it reflects the image after any command, even one that did nothing.
    row.Reread();
}
