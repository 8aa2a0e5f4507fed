/*
 * Deletes and inserts rows in four lists (radio memories, your-call entries, repeater entries, GPS
 * memories), clears and moves GPS memories, and deletes entries of the transmit and receive
 * histories. RemoveRows and AddRows hold the shared steps: they clamp the selection, find one
 * start index and call a per-list lambda once per selected row at that same index. Each caller
 * adds only what its list needs: radio rows run CorrectAfterListEdit and post a status text, while
 * repeater and GPS rows send the row-removed event themselves. The GPS alarm, stored as a type, a
 * group and a position relative to the group's first memory, is cleared or moved when the GPS rows
 * it names are cleared or moved. History tables are byte arrays in the image in which 255 marks an
 * empty entry.
 */
#include "model/packed_rows.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/list_corrections.h"
#include "model/list_edit.h"
#include "model/list_records.h"
#include "model/radio_groups.h"

using namespace cell;  // the row commands' cell ids

namespace {

constexpr std::uint8_t kEmptyHistoryRow = 255;
constexpr int kAlarmOnMemory = 3;  // GPS alarm type: on one GPS memory
// The status line's colours of the status text event: window text, button face.
constexpr std::uint32_t kStatusTextColour = 0xFF000008u;
constexpr std::uint32_t kStatusFaceColour = 0xFF00000Fu;

cmcEvMan& Bus() { return cmcEvMan::Instance(); }

// Posts the first line of a text key to the status line, with the two status colours.
void PostStatusText(const char* key)
{
    Bus().PostText(ev::EditorText, static_cast<int>(kStatusTextColour), static_cast<int>(kStatusFaceColour),
                   cmcGTex::Instance().GetLine(key, 0));
}

// Every entry of a multi-row delete or insert goes at this one index.
int StartOf(const datCh& row, const stEditRows& rows, const cmcRange<int>& range)
{
    // The lower of the current row and the first selected row, but not below range.low. Example:
    // current row 7, rows 5..9, low 0 gives 5. Each removal pulls the next entry into that index,
    // and each insert pushes the entry there down.
    return std::max(std::min(row.index, rows.first), range.low);
}

// The delete shared by the four lists: asks when an entry is in use, then
// removes one entry at the start for every row. The number removed; -1 when
// nothing was to be done or the question was cancelled.
int RemoveRows(const cmcCellCapsule& capsule, const datCh& row, const cmcRange<int>& range, stEditRows& rows,
               const std::function<bool(int)>& remove)
{
    // Lists whose type flag is off get -1, so the caller does nothing.
    if (!GetChTypeFlag(row.kind))
        return -1;
    rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty())
        return -1;
    if (!AreRecordsUnused(row, rows.first, rows.last) && !ConfirmListEdit("GI_AppMess_Conv_Delete"))
        return -1;
    const int start = StartOf(row, rows, range);
    int removed = 0;
    // A lambda may fail; only successes are counted, so 0 (nothing removed) differs from -1
    // (nothing attempted).
    for (int i = 0; i < rows.Count(); ++i)
        removed += remove(start) ? 1 : 0;
    return removed;
}

// After a delete: the selection goes, the current row is the first one and
// the sheet is redrawn.
void FinishDelete(cmcCellCapsule& capsule, const stEditRows& rows)
{
    DropSelection(capsule);
    MoveCurrentRow(capsule, rows.first);
    Bus().Post(ev::RedrawSheet, 0, 0);
}

// The insert shared by the four lists: one default entry at the start for
// every row while the list has room; the limit message ends it. False when
// nothing was to be done.
bool AddRows(cmcCellCapsule& capsule, const datCh& row, const cmcRange<int>& range, stEditRows& rows,
             const std::function<bool()>& hasRoom, const std::function<void(int)>& insert, const char* limitKey)
{
    if (!GetChTypeFlag(row.kind))
        return false;
    // The rows may reach the empty row after the last entry: each asks for
    // one new entry.
    rows = GetEditRows(capsule, row);
    // Only the lower end is clamped: a selection reaching the empty row after the last entry still
    // asks for one entry per row.
    rows.first = std::max(rows.first, range.low);
    if (rows.IsEmpty())
        return false;
    const int start = StartOf(row, rows, range);
    for (int i = 0; i < rows.Count(); ++i) {
        if (!hasRoom()) {
            ShowListEditLimit(limitKey);
            break;
        }
        insert(start);
    }
    SelectRowsAfter(capsule, rows.first, rows.last);
    return true;
}

stChAddress RadioAddress(const datCh& row)
{
    stChAddress address{};
    SplitChAddress(address, row, -1);
    return address;
}

// The GPS alarm: type, group and position in the group.
struct stGpsAlarm {
    int type;
    int group;
    int position;
};

stGpsAlarm ReadGpsAlarm(const std::uint8_t* image)
{
    // Type and group are single image bytes; the position comes through GetGpsAlarmMemory.
    return {image[layout::kGpsAlarmType], image[layout::kGpsAlarmGroup], GetGpsAlarmMemory(image)};
}

}  // namespace

// ---- delete ----------------------------------------------------------------------------------

void DeleteRadioRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    stEditRows rows;
    if (RemoveRows(capsule, row, range, rows, [](int at) { return RemoveRadioMemoryAndNotify(at); }) < 0)
        return;
    // Only radio deletes run the list correction: a row (non-group) delete over the removed rows,
    // at the row's radio address.
    CorrectAfterListEdit(row.image, &row, clOpeInfo(CL_PMenu_Delete, cmcRange<int>(rows.first, rows.last), false),
                         RadioAddress(row), range);
    FinishDelete(capsule, rows);
    Bus().Send(ev::RedisplayLists, 0, 0);
    PostStatusText("GI_AppMess_S_Delete");
}

// Your-call deletes run no list correction and post no status text.
void DeleteYourCallRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    stEditRows rows;
    if (RemoveRows(capsule, row, range, rows, [](int at) { return RemoveYourCallEntryAndNotify(at); }) < 0)
        return;
    FinishDelete(capsule, rows);
    Bus().Send(ev::RedisplayLists, 0, 0);
}

namespace {

// Repeater and GPS removals leave the events to their caller.
void DeleteGroupedRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range,
                       const std::function<bool(int)>& remove)
{
    stEditRows rows;
    const int removed = RemoveRows(capsule, row, range, rows, remove);
    if (removed < 0)
        return;
    if (removed > 0)
        Bus().Send(ev::ListRowsRemoved, 0, removed);
    Bus().Send(ev::RedisplayLists, 0, 0);
    FinishDelete(capsule, rows);
}

}  // namespace

void DeleteRepeaterRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    std::uint8_t* image = row.image;
    // The lambda copies the image pointer and the group, so it does not depend on `row` later.
    DeleteGroupedRows(capsule, row, range, [=](int at) { return RemoveRepeaterEntry(image, group, at); });
}

void DeleteGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    std::uint8_t* image = row.image;
    DeleteGroupedRows(capsule, row, range, [=](int at) { return RemoveGpsMemory(image, group, at); });
}

// ---- insert ----------------------------------------------------------------------------------

void InsertRadioRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    std::uint8_t* image = row.image;
    stEditRows rows;
    // rows is captured by reference: AddRows fills it before the first room check, so StartOf sees
    // the selection. Example: start 234 checks the free count of radio group 2.
    const auto room = [&] { return GetRadioGroupFreeCount(image, StartOf(row, rows, range) / 100) != 0; };
    if (!AddRows(capsule, row, range, rows, room, [](int at) { InsertRadioMemoryAndNotify(at); },
                 "GI_AppMess_ChErr_Overflow"))
        return;
    CorrectAfterListEdit(image, &row, clOpeInfo(CL_PMenu_Insert, cmcRange<int>(rows.first, rows.last), false, true),
                         RadioAddress(row), range);
    PostStatusText("GI_AppMess_S_Insert");
}

void InsertYourCallRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range)
{
    std::uint8_t* image = row.image;
    stEditRows rows;
    AddRows(capsule, row, range, rows, [=] { return GetUrListCount(image) < layout::kUrCount; },
            [](int at) { InsertYourCallEntryAndNotify(at); }, "GI_AppMess_MemoryErr_Overflow");
}

void InsertRepeaterRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    std::uint8_t* image = row.image;
    stEditRows rows;
    AddRows(capsule, row, range, rows, [=] { return GetRptListCount(image) < layout::kRptCount; },
            [=](int at) { InsertRepeaterEntryAndNotify(group, at); }, "GI_AppMess_MemoryErr_Overflow");
}

void InsertGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    std::uint8_t* image = row.image;
    stEditRows rows;
    AddRows(capsule, row, range, rows, [=] { return GetGpsMemFree(image) > 0; },
            [=](int at) { InsertGpsMemoryAndNotify(group, at); }, "GI_AppMess_MemoryErr_Overflow");
}

// ---- GPS clear and move --------------------------------------------------------------------

void ClearGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group)
{
    // Rows past the group's memories belong to the next group.
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    if (rows.IsEmpty() || !ConfirmListEdit("GI_AppMess_Conv_Clear"))
        return;
    std::uint8_t* image = row.image;
    ClearListRecords(capsule, image, kChGps, rows.first, rows.last);
    const stGpsAlarm alarm = ReadGpsAlarm(image);
    const int g = GetGpsGroupFirst(image, group);
    // The alarm position is relative to the group's first memory. Example: first memory 40, rows
    // 42..44 cover alarm positions 2..4, so an alarm at 3 is cleared.
    if (alarm.type == kAlarmOnMemory && alarm.group == group && alarm.position >= rows.first - g
        && alarm.position <= rows.last - g) {
        image[layout::kGpsAlarmType] = 0;
        image[layout::kGpsAlarmGroup] = 0;
        SetGpsAlarmMemory(image, 0);
        Bus().Send(ev::RedisplayLists, 0, 0);
    }
    Bus().Post(ev::RedrawSheet, 0, 0);
}

void CarryGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group, int d)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), range);
    // Computed from the same clamped selection before CarryListRows moves the rows.
    const bool possible = !rows.IsEmpty() && (d < 0 ? range.low < rows.first : rows.last < range.high);
    CarryListRows(capsule, row, range, d);
    std::uint8_t* image = row.image;
    const stGpsAlarm alarm = ReadGpsAlarm(image);
    if (!possible || alarm.type != kAlarmOnMemory || alarm.group != group)
        return;
    // Three cases change the alarm: it sits inside the block and moves by d, or it is the
    // neighbour the block passes. Example: block 5..7 (first 0) moving up sends an alarm at 4 to
    // 7; moving down sends one at 8 to 5.
    const int g = GetGpsGroupFirst(image, group);
    const int a = alarm.position;
    if (a >= rows.first - g && a <= rows.last - g)
        SetGpsAlarmMemory(image, a + d);  // moved with the block
    else if (d < 0 && a == rows.first - g - 1)
        SetGpsAlarmMemory(image, rows.last - g);  // the neighbour went below the block
    else if (d > 0 && a == rows.last - g + 1)
        SetGpsAlarmMemory(image, rows.first - g);
    // Sent whenever the alarm points into this group and the move could happen, even if the alarm
    // did not change.
    Bus().Send(ev::RedisplayLists, 0, 0);
}

// ---- histories -----------------------------------------------------------------------------

stHistoryTable TxHistoryTableOf(int kind)
{
    // The table offset and entry count of each transmit history; other kinds get {0, 0}.
    switch (kind) {
    case kChTxHisFromDv: return {layout::kTxHistFromDvOrder, layout::kTxHistFromDvCount};
    case kChTxHisFromFm: return {layout::kTxHistFromFmOrder, layout::kTxHistFromFmCount};
    case kChTxHisTo: return {layout::kTxHistToOrder, layout::kTxHistToCount};
    case kChTxHisReflector: return {layout::kTxHistReflOrder, layout::kTxHistReflCount};
    default: return {0, 0};
    }
}

// Transmit entries close up. Example: size 5, rows 1..2: entries 3..4 move to 1..2 and entries
// 3..4 become 255.
void DeleteTxHistoryRows(cmcCellCapsule& capsule, datCh& row, int table, int size)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), cmcRange<int>(0, size - 1));
    if (rows.IsEmpty() || size <= 0)
        return;
    std::uint8_t* entries = row.image + table;
    // When every selected entry is already empty, nothing happens and no question is asked.
    const bool allEmpty = std::all_of(entries + rows.first, entries + rows.last + 1,
                                      [](std::uint8_t e) { return e == kEmptyHistoryRow; });
    if (allEmpty || !ConfirmListEdit("GI_AppMess_Conv_Delete"))
        return;
    const int n = rows.Count();
    std::copy(entries + rows.last + 1, entries + size, entries + rows.first);
    std::fill(entries + size - n, entries + size, kEmptyHistoryRow);
    FinishDelete(capsule, rows);
}

// Here the entries hold record numbers, and the selected rows are records. Example: deleting rows
// 2..3 (n 2) empties entries holding 2 or 3, turns 5 into 3 and leaves 1 as it is.
void DeleteRxHistoryRows(cmcCellCapsule& capsule, datCh& row, int table, int size)
{
    const stEditRows rows = ClampRows(GetEditRows(capsule, row), cmcRange<int>(0, size - 1));
    if (rows.IsEmpty() || size <= 0)
        return;
    std::uint8_t* entries = row.image + table;
    const auto shown = [&](std::uint8_t e) { return e >= rows.first && e <= rows.last; };
    // Nothing happens when no entry refers to a selected record.
    if (std::none_of(entries, entries + size, shown) || !ConfirmListEdit("GI_AppMess_Conv_Delete"))
        return;
    const int n = rows.Count();
    for (int i = 0; i < size; ++i) {
        std::uint8_t& e = entries[i];
        if (shown(e))
            e = kEmptyHistoryRow;  // the record's slot is free
        else if (e != kEmptyHistoryRow && e > rows.last)
            e = static_cast<std::uint8_t>(e - n);
    }
    FinishDelete(capsule, rows);
}
