/*
 * Carries out the row commands of memory-group sheets and of the group-operation sheet, and the
 * group operations that the tree and the add-group cells share. Each slot command clamps the
 * selection to the group's positions, asks before losing channels in use, edits the image through
 * the memory-group helpers, reselects rows, posts a redraw and then passes the edited block to
 * CorrectHmchMemory. The group operations in the unnamed namespace assume a running list edit: the
 * public wrappers at the end refuse while one runs and otherwise open a cmcListEditScope around
 * them. After changing the image, every group operation updates the remembered sheet places, the
 * tree's group nodes and the GroupsChanged event, and only then corrects the home reference and
 * the flag bits.
 */
#include "model/memory_group_commands.h"

#include <algorithm>
#include <cstdint>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "image/channel.h"
#include "image/clipch.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/list_corrections.h"
#include "model/list_edit.h"
#include "model/list_refs.h"

using namespace cell;  // the row commands' cell ids

namespace {

constexpr int kSlots = layout::kMemGroupSlotCount;
constexpr int kGroups = layout::kMemGroupCount;

indMain& Main() { return indMain::Instance(); }
cmcEvMan& Bus() { return cmcEvMan::Instance(); }

// The words travel as raw bytes, four per word: {k, before} sends 8 bytes after the mode and the
// first group.
void SendGroupsChanged(int mode, int first, std::initializer_list<std::int32_t> words)
{
    const std::vector<std::int32_t> data(words);
    Bus().SendData(ev::GroupsChanged, mode, first, data.data(), static_cast<int>(data.size() * sizeof(std::int32_t)));
}

// The home channel's memory reference after a group operation on groups
// first..last; count: the groups inserted or deleted.
void FollowHomeGroups(std::uint8_t* image, int command, int first, int last, int count)
{
    // Group form of the call: the list spans 0 up to the call group, the flag is set, and
    // positions, group and index are all -1.
    CorrectHmchMemory(image, command, 0, kCallGroup, count, true, first, last, -1, -1, -1, -1);
}

// The same after a row command on positions first..last of group g.
void FollowHomeSlots(std::uint8_t* image, int command, const cmcRange<int>& range, int first, int last, int count,
                     int g)
{
    // Row form of the call: the group bounds are -1, and the range bounds the edited group's
    // positions, so an insert that pushes the reference past range.high clears it.
    CorrectHmchMemory(image, command, range.low, range.high, count, false, -1, -1, first, last, g,
                      MemGroupSlotToIndex(g, first));
}

// Whether one of the positions first..last of group g holds a channel in use.
bool AnySlotInUse(const datCh& row, int g, int first, int last)
{
    // Converts the positions to pool indices; AreRecordsUnused is true when none is in use, so the
    // result is negated.
    return !AreRecordsUnused(row, MemGroupSlotToIndex(g, first), MemGroupSlotToIndex(g, last));
}

// The rows of a slot command within the group's positions.
stEditRows SlotRows(const cmcCellCapsule& capsule, const datCh& row, const cmcRange<int>& range)
{
    // Drops selected rows outside the group's positions, so a selection reaching the next group's
    // rows is cut at range.high.
    return ClampRows(GetEditRows(capsule, row), range);
}

// For the skip or call group only `first` matters and the used channels of that list are counted;
// memory groups first..first+count-1 must each hold no channel. A count of 0 gives true.
bool IsGroupCleared(const std::uint8_t* image, int first, int count)
{
    if (first == kSkipGroup)
        return CountUsedSkipChs(image) == 0;
    if (first == kCallGroup)
        return CountUsedCallChs(image) == 0;
    for (int g = first; g < first + count; ++g) {
        if (GetMemGroupChCount(image, g) != 0)
            return false;
    }
    return true;
}

// Every channel of the skip (101) or call (102) list marked unused.
void ClearSpecialChannels(std::uint8_t* image, int group)
{
    // Only the in-use flag of each record changes; every record is read and written back in turn.
    const int kind = group == kSkipGroup ? kChSkip : kChCall;
    const int count = group == kSkipGroup ? layout::kSkipChCount : layout::kCallChCount;
    datCh record(image);
    for (int i = 0; i < count; ++i) {
        record.Read(kind, i);
        record.SetInUse(false);
        record.Write(kind, i);
    }
}

// ---- the group operations, run inside a command ------------------------------------------

bool MoveGroups(std::uint8_t* image, int first, int count, bool down)
{
    // A block can move down only while a group in use lies below it, and up only when first > 0.
    // Example: 5 groups in use, first 3, count 2: 3 + 2 < 5 fails, so groups 3..4 stay put.
    const int used = GetMemGroupCount(image);
    const bool possible = count > 0 && first >= 0 && (down ? first + count < used : first > 0 && first + count <= used);
    if (!possible)
        return false;
    MoveMemGroups(image, first, count, down ? 1 : -1);
    // The signed block size goes both to the sheet places and to the event word.
    const int shift = down ? count : -count;
    Main().AdjustGroupSheetPositions(indMain::kPlacesMove, first, shift);
    // Moving up also changes the group above the block, so the refresh starts one node earlier.
    Bus().Post(ev::RefreshGroupNodes, down ? first : first - 1, 0);
    SendGroupsChanged(ev::kGroupsMoved, first, {shift});
    // The corrections run after MoveMemGroups and use the row command ids (221 up, 222 down) over
    // the moved block.
    const int command = down ? CL_PMenu_CarryDown : CL_PMenu_CarryUp;
    FollowHomeGroups(image, command, first, first + count - 1, count);
    CorrectGroupFlagBits(image, command, first, first + count - 1);
    return true;
}

// With count <= 0 nothing happens. The question is asked only when IsGroupCleared finds channels
// that would be lost; cancelling it leaves everything untouched.
void ClearGroups(std::uint8_t* image, int first, int count, bool notify)
{
    if (count <= 0)
        return;
    if (!IsGroupCleared(image, first, count) && !ConfirmListEdit("GI_AppMess_Confirm_Clear_Group"))
        return;
    if (first == kSkipGroup || first == kCallGroup)
        ClearSpecialChannels(image, first);
    else if (first >= 0 && first < kGroups)
        ClearMemGroups(image, first, count);
    // One image refresh per group, addressed by its tree node (group plus kFirstGroupNode).
    for (int g = first; g < first + count; ++g)
        Bus().Send(ev::RefreshGroupImage, g + indMain::kFirstGroupNode, 0);
    SendGroupsChanged(ev::kGroupsCleared, first, {count});
    if (notify) {
        Bus().Send(ev::RedrawSheet, 0, 0);
        Bus().Post(ev::RecomputeColumnCuts, 1, 0);
        Bus().Send(ev::RedisplayLists, 0, 0);
    }
    const cmcRange<int> groups(first, first + count - 1);
    // The list correction gets a group-flag operation on groups first..last and a memory-group
    // address with -1 for position and index.
    CorrectAfterListEdit(image, nullptr, clOpeInfo(CL_PMenu_Clear, groups, true), stChAddress{kChMemGroup, -1, -1},
                         groups);
    FollowHomeGroups(image, CL_PMenu_Clear, groups.low, groups.high, count);
}

int DeleteGroups(std::uint8_t* image, int first, int count, bool notify)
{
    // Only groups already in use can be deleted: the count is cut to those left from `first`.
    // Example: 10 in use, first 8, count 5 gives count 2.
    const int before = GetMemGroupCount(image);
    // Only groups in use are deleted.
    if (first < 0 || first >= before || count <= 0)
        return 0;
    count = std::min(count, before - first);
    // Blank groups are deleted without asking; the question comes only when at least one group
    // holds something.
    if (CountBlankMemGroups(image, first, count) != count && !ConfirmListEdit("GI_AppMess_Confirm_Delete_Group"))
        return 0;
    // k, the number DeleteMemGroups reports, drives every later step, not the requested count.
    const int k = DeleteMemGroups(image, first, count);
    const int after = GetMemGroupCount(image);
    Main().AdjustGroupSheetPositions(indMain::kPlacesDelete, first, k);
    if (notify)
        Main().RestoreSheetPosition();
    // The event carries k and the group count before the delete.
    SendGroupsChanged(ev::kGroupsDeleted, first, {k, before});
    Main().SetMemoryGroupNodeCount(after);
    Bus().Post(ev::RefreshGroupNodes, first, 0);
    if (notify) {
        Bus().Send(ev::RedisplayLists, 0, 0);
        Bus().Send(ev::RedrawSheet, 0, 0);
    }
    // When nothing was deleted the home reference and flag bits stay as they were.
    if (k > 0) {
        FollowHomeGroups(image, CL_PMenu_Delete, first, first + k - 1, k);
        CorrectGroupFlagBits(image, CL_PMenu_Delete, first, first + k - 1);
    }
    return k;
}

int InsertGroups(std::uint8_t* image, int at, int count, bool notify, bool reportOverflow)
{
    // `at` is clamped to 0..groups in use, so an `at` equal to that count appends after the last
    // group.
    at = std::clamp(at, 0, GetMemGroupCount(image));
    // InsertMemGroups may fit fewer than asked; k is what it inserted.
    const int k = count > 0 ? InsertMemGroups(image, at, count) : 0;
    const int after = GetMemGroupCount(image);
    // With notify the open sheet's place is saved, the stored places are shifted by k, and the
    // place is put back.
    if (notify)
        Main().RememberSheetPosition();
    Main().AdjustGroupSheetPositions(indMain::kPlacesInsert, at, k);
    if (notify)
        Main().RestoreSheetPosition();
    Main().SetMemoryGroupNodeCount(after);
    Bus().Post(ev::RefreshGroupNodes, at, 0);
    SendGroupsChanged(ev::kGroupsInserted, at, {k});
    if (notify) {
        Bus().Send(ev::RedisplayLists, 0, 0);
        Bus().Send(ev::RedrawSheet, 0, 0);
    }
    // The limit message appears only for callers that ask for it and only when fewer groups than
    // asked were inserted.
    if (reportOverflow && k != count)
        ShowListEditLimit("GI_AppMess_GroupErr_Overflow");
    if (k > 0) {
        FollowHomeGroups(image, CL_PMenu_Insert, at, at + k - 1, k);
        CorrectGroupFlagBits(image, CL_PMenu_Insert, at, at + k - 1);
    }
    return k;
}

// Works on the controller's current image, not on a passed one. At kGroups groups it shows the
// limit message and returns false.
bool AddGroupAtEnd(bool notify)
{
    std::uint8_t* image = Main().CurrentBytes();
    const int n = GetMemGroupCount(image);
    if (n >= kGroups) {
        ShowListEditLimit("GI_AppMess_GroupErr_Overflow");
        return false;
    }
    SetMemGroupCount(image, n + 1);
    Main().SetMemoryGroupNodeCount(n + 1);
    Bus().Send(ev::RefreshGroupNodes, n, 0);
    if (notify)
        Bus().Send(ev::RedisplayLists, 0, 0);
    // The flag sets are corrected as an insert of the one new group n. No existing group moves, so
    // the home reference is left alone.
    CorrectGroupFlagBits(image, CL_PMenu_Insert, n, n);
    return true;
}

}  // namespace

// ---- slot rows -----------------------------------------------------------------------------

void CopyMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g)
{
    // The current row's position in the group: with 100 slots, row index 234 gives 34.
    const int p = row.index % kSlots;
    const stEditRows rows = SlotRows(capsule, row, range);
    // Copying needs a memory group, a current row inside the range and at least one selected row.
    if (!IsMemGroup(g) || p < range.low || p > range.high || rows.IsEmpty())
        return;
    CopyMemSlotsToClip(Main().Clipboard(), row.image, g, rows.first, rows.Count());
    SelectRowsAfter(capsule, rows.first, rows.last);
}

void PasteMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g)
{
    datClipCh& clip = Main().Clipboard();
    const int p = row.index % kSlots;
    if (!IsMemGroup(g) || p < range.low || p > range.high || !clip.CanPaste(kChMemory))
        return;
    // Pasting starts at the current row and may not pass range.high. Example: range 0..99, p 95
    // gives room 5; an 8-entry clipboard asks about the overflow and then pastes 5.
    const int room = range.high - p + 1;
    if (room < clip.GetCount() && !ConfirmListEdit("GI_AppMess_Conv_Overflow_Paste"))
        return;
    const int n = std::min(clip.GetCount(), room);
    // Only the n positions that will be written are checked for channels in use.
    if (AnySlotInUse(row, g, p, p + n - 1) && !ConfirmListEdit("GI_AppMess_Conv_Overwrite"))
        return;
    // A failed paste, when the pool runs out, still shows the message and then goes on to reread,
    // reselect and correct the home reference.
    if (!PasteMemSlotsFromClip(clip, row.image, g, p, n))
        ShowListEditLimit("GI_AppMess_ChErr_Overflow");
    row.Reread();
    Bus().Post(ev::RedrawSheet, 0, 0);
    capsule.rangeFlags |= kRowsMultiSelected;
    SelectRowsAfter(capsule, p, p + n - 1);
    FollowHomeSlots(row.image, CL_PMenu_Paste, range, p, p + n - 1, n, g);
}

void CarryMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g, int d)
{
    const stEditRows rows = SlotRows(capsule, row, range);
    // d < 0 is up, d > 0 down; there must be a free position in the range on the side the block
    // moves to.
    const bool possible = d < 0 ? range.low < rows.first : rows.last < range.high;
    if (!IsMemGroup(g) || rows.IsEmpty() || !possible)
        return;
    MoveMemSlots(row.image, g, rows.first, rows.Count(), d);
    SelectRowsAfter(capsule, rows.first + d, rows.last + d);
    // The current row goes to the block's leading edge: the new first row going up, the new last
    // row going down.
    MoveCurrentRow(capsule, d < 0 ? rows.first + d : rows.last + d);
    FollowHomeSlots(row.image, d < 0 ? CL_PMenu_CarryUp : CL_PMenu_CarryDown, range, rows.first, rows.last,
                    rows.Count(), g);
}

void ClearMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g)
{
    const stEditRows rows = SlotRows(capsule, row, range);
    if (!IsMemGroup(g) || rows.IsEmpty())
        return;
    if (AnySlotInUse(row, g, rows.first, rows.last) && !ConfirmListEdit("GI_AppMess_Conv_Clear"))
        return;
    ClearMemSlotsAndNotify(row.image, g, rows.first, rows.Count());
    Bus().Post(ev::RedrawSheet, 0, 0);
    FollowHomeSlots(row.image, CL_PMenu_Clear, range, rows.first, rows.last, rows.Count(), g);
}

void DeleteMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g)
{
    const stEditRows rows = SlotRows(capsule, row, range);
    if (!IsMemGroup(g) || rows.IsEmpty())
        return;
    if (AnySlotInUse(row, g, rows.first, rows.last) && !ConfirmListEdit("GI_AppMess_Conv_Delete"))
        return;
    DeleteMemSlotsAndNotify(row.image, g, rows.first, rows.Count());
    DropSelection(capsule);
    MoveCurrentRow(capsule, rows.first);
    Bus().Post(ev::RedrawSheet, 0, 0);
    FollowHomeSlots(row.image, CL_PMenu_Delete, range, rows.first, rows.last, rows.Count(), g);
}

void InsertMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g)
{
    const stEditRows rows = SlotRows(capsule, row, range);
    if (!IsMemGroup(g) || rows.IsEmpty())
        return;
    const int n = rows.Count();
    // An insert pushes the last n positions of the range out, so those are the ones checked.
    // Example: range 0..99, n 3 checks 97..99.
    if (AnySlotInUse(row, g, range.high - n + 1, range.high) && !ConfirmListEdit("GI_AppMess_Conv_Overflow"))
        return;
    InsertMemSlotsAndNotify(row.image, g, rows.first, n);
    Bus().Post(ev::RedrawSheet, 0, 0);
    SelectRowsAfter(capsule, rows.first, rows.last);
    FollowHomeSlots(row.image, CL_PMenu_Insert, range, rows.first, rows.last, n, g);
}

// ---- group rows ----------------------------------------------------------------------------

void CarryMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int d)
{
    // Rows here are group numbers. MoveGroups checks again against the groups in use, and the
    // selection follows only when the groups moved.
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    const bool possible = d < 0 ? rows.first > range.low : rows.last < range.high;
    if (rows.IsEmpty() || !possible || !MoveGroups(row.image, rows.first, rows.Count(), d > 0))
        return;
    SelectRowsAfter(capsule, rows.first + d, rows.last + d);
    MoveCurrentRow(capsule, d < 0 ? rows.first + d : rows.last + d);
}

void ClearMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (!rows.IsEmpty())
        ClearGroups(row.image, rows.first, rows.Count(), true);
}

void DeleteMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty())
        return;
    // notify is false, so this function sends the row-removed, redisplay and redraw events itself,
    // and the first two only once the selection has been adjusted.
    const int k = DeleteGroups(row.image, rows.first, rows.Count(), false);
    if (k > 0)
        Bus().Send(ev::ListRowsRemoved, 0, k);
    Bus().Send(ev::RedisplayLists, 0, 0);
    DropSelection(capsule);
    MoveCurrentRow(capsule, rows.first);
    Bus().Send(ev::RedrawSheet, 0, 0);
}

void InsertMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    // Rows may reach the empty row after the last group: each selected row
    // asks for one group.
    stEditRows rows = GetEditRows(capsule, row);
    rows.first = std::max(rows.first, range.low);
    if (rows.IsEmpty())
        return;
    const int n = rows.Count();
    // reportOverflow is false because the limit message is shown here, after the sheet is updated.
    const int k = InsertGroups(row.image, rows.first, n, false, false);
    // One appended-row event for each group actually inserted.
    for (int i = 0; i < k; ++i)
        Bus().Send(ev::ListRowsAppended, 0, 0);
    SelectRowsAfter(capsule, rows.first, rows.last);
    Bus().Post(ev::RedrawSheet, 0, 0);
    Bus().Send(ev::RedisplayLists, 0, 0);
    if (k != n)
        ShowListEditLimit("GI_AppMess_GroupErr_Overflow");
}

// ---- group operations ----------------------------------------------------------------------

bool MoveMemoryGroups(std::uint8_t* image, int first, int count, bool down)
{
    // While another list edit runs this returns the neutral result. Otherwise the operation runs
    // inside a cmcListEditScope that lives until the return; the four wrappers below do the same.
    if (IsListEditRunning())
        return false;
    cmcListEditScope scope;
    return MoveGroups(image, first, count, down);
}

void ClearMemoryGroups(std::uint8_t* image, int first, int count, bool notify)
{
    if (IsListEditRunning())
        return;
    cmcListEditScope scope;
    ClearGroups(image, first, count, notify);
}

int DeleteMemoryGroups(std::uint8_t* image, int first, int count, bool notify)
{
    if (IsListEditRunning())
        return 0;
    cmcListEditScope scope;
    return DeleteGroups(image, first, count, notify);
}

int InsertMemoryGroups(std::uint8_t* image, int at, int count, bool notify, bool reportOverflow)
{
    if (IsListEditRunning())
        return 0;
    cmcListEditScope scope;
    return InsertGroups(image, at, count, notify, reportOverflow);
}

bool AddMemGroupAtEnd(bool notify)
{
    if (IsListEditRunning())
        return false;
    cmcListEditScope scope;
    return AddGroupAtEnd(notify);
}
