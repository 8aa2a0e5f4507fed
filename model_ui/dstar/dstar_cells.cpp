/*
 * Runs the D-STAR sheet cells. Each case receives a stCellRun carrying the cell's capsule, the row
 * index, the row's datCh record and the raw image. It edits one field through a shared editor and
 * writes back only when the editor reports a change. List cells write through the record with
 * WriteAndReread and raise redraw or reset flags, so other rows and dependent displays catch up.
 * The my-call-sign and transmit-message cells write straight into fixed image offsets. On the
 * empty row after a list's last entry, the your-call and repeater-type cells first insert an
 * entry, or show the memory-overflow box when the list is full. RegisterDstarCells binds every
 * case to its cell id, installs the two dialogs as hub services and hands the repeater error check
 * to the image model.
 */
#include "model_ui/dstar/dstar_cells.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"
#include "image/validators.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "model/main_ui.h"
#include "model/record_checks.h"
#include "model_ui/dstar/dv_dialogs.h"
#include "model_ui/editors/gps_editors.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/hub/hub_links.h"
#include "model_ui/setmode/setmode_cells.h"
#include "platform/msgbox.h"
#include "settings/msgbox.h"

using namespace cell;
using namespace editor;

namespace {

// Image fields of the my-call-sign and transmit-message pages:
//   my call sign n (0..5)        215108 + 12 n    8 characters
//   its note                     215116 + 12 n    4 characters
//   selected for DV              248464           n
//   selected for terminal mode   248465           0 = as DV, else n + 1
//   transmit message m (0..4)    230730 + 20 m    20 characters
//   selected message             230830           m + 1, 0 none
//   message repeat               230831           0 OFF, 1 ON
constexpr int kMyCalls = 215108;
// Each my-call slot is 12 bytes: the 8-character call sign, then the 4-character note at offset 8.
// Call sign 2, for example, starts at 215108 + 24 = 215132, and its note at 215140.
constexpr int kMyCallStride = 12;
constexpr int kMyCallNote = 8;
constexpr int kMyCallCount = 6;
constexpr int kMyCallDv = 248464;
constexpr int kMyCallTm = 248465;
// Message m starts at 230730 + 20 m, so message 4 starts at 230810 and its last byte is 230829,
// just before the selection byte at 230830.
constexpr int kTxMessages = 230730;
constexpr int kTxMessageLen = 20;
constexpr int kTxMessageCount = 5;
constexpr int kTxMessageSel = 230830;
constexpr int kTxMessageRepeat = 230831;

constexpr int kCallWidth = 8;
constexpr int kNoteWidth = 4;
constexpr int kFirstRptGroupNode = 149;  // tree node of repeater group 0
// A stored frequency above this counts as not set in RptFreq, so the editor opens as an unset
// optional value.
constexpr std::uint32_t kMaxRptFreq = 1399995000;
// Repeater type values as GetRptType returns them; RptType and DuplexAfterOffset also compare
// against the values 2 to 5 directly.
constexpr int kDvRepeater = 0;
constexpr int kDvSimplex = 1;
// Exactly kCallWidth characters long, so the memcmp calls over kCallWidth compare no terminator.
const char kPlaceholderCall[] = "CALLSIGN";

// ---- shared ------------------------------------------------------------------------------

void ShowListFull()
{
    // The message box is owned by the active window when a UI exists, and has no owner otherwise.
    cuiMainUi* ui = indMain::Instance().GetUi();
    ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr, cmcGTex::Instance().GetText("GI_AppMess_MemoryErr_Overflow"),
                      platform::kMbOk | platform::kMbIconStop);
}

// Reads exactly width bytes (the field needs no terminator) and drops trailing blanks, so "AB"
// followed by six blanks gives "AB".
std::string FieldText(const char* field, int width) { return TrimRightBlanks(std::string_view(field, width)); }

void PutField(char* field, int width, const std::string& text)
{
    // The inverse of FieldText: writes the text into the fixed-width field, padding with blanks.
    TextToFixedField(reinterpret_cast<std::uint8_t*>(field), width, text, ' ');
}

// A text field of the record edited with the cell's text editor; true when it changed.
bool EditField(stCellRun& run, char* field, int width)
{
    // The field stays untouched unless the editor reports a change.
    std::string text = FieldText(field, width);
    if (!EditTextCell(run.capsule, text, width, run.result))
        return false;
    PutField(field, width, text);
    return true;
}

void Mark(cmcCellCapsule& c, bool warning, bool error = false)
{
    if (warning)
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    if (error)
        c.stateFlags |= cmcCellCapsule::kStateError;
}

// Number cells: the row after the last entry is the new one.
void ListNumber(stCellRun& run, int shown)
{
    // Only the row at group.last + 1 shows the new-channel title. UrNumber passes index + 1 (row 0
    // shows "1"), while RptNumber passes the index unchanged.
    run.capsule.displayText =
        run.index == run.group.last + 1 ? cmcGTex::Instance().GetLine("GI_NewChTitle", 0) : std::to_string(shown);
}

// ---- your-call list ----------------------------------------------------------------------------

void UrNumber(stCellRun& run) { ListNumber(run, run.index + 1); }

void UrName(stCellRun& run)
{
    // The name cell never opens an entry; only the call-sign cell does that on the empty row.
    if (run.rowEmpty)
        return;
    if (EditField(run, run.record.name, layout::kNameLen)) {
        run.record.WriteAndReread();
        run.resetDrUr = true;
    }
}

// Keys that open an entry on the row after the last one.
bool OpensEntry(int key)
{
    // Space, Backspace, Enter, F2, or any key that yields a character.
    return key == kKeySpace || key == kKeyBackSpace || key == kKeyEnter || key == kKeyF2 || KeyChar(key) != 0;
}

void UrCall(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    if (run.rowEmpty) {
        // Without a grid, or with a key that does not open an entry, the empty row stays as it is.
        if (!HasGrid(c) || !OpensEntry(c.keyCode))
            return;
        // The fullness check runs before inserting, so a full list is never grown.
        if (GetUrListCount(run.image) >= layout::kUrCount) {
            ShowListFull();
            return;
        }
        // The reread makes the record the newly inserted entry at this row before it is edited.
        InsertYourCallEntryAndNotify(run.index);
        record.Reread();
        record.SetInUse(false);  // the editor opens empty
    }
    // A record not in use starts the editor from empty text rather than from stale field contents.
    std::string text = record.IsInUse() ? FieldText(record.urCall, kCallWidth) : std::string();
    if (EditTextCell(c, text, kCallWidth, run.result)) {
        PutField(record.urCall, kCallWidth, text);
        record.WriteAndReread();
        run.resetDrUr = true;
        run.resultFlags |= kRedrawCellId;  // the duplicate marks of the other entries
    }
    // run.rowEmpty still holds for a row that was just inserted, so that row gets no duplicate
    // mark in this run.
    if (!run.rowEmpty)
        Mark(c, IsUrCallDuplicate(record));
}

// ---- repeater group names --------------------------------------------------------------------

void GroupName(stCellRun& run)
{
    // The row index is the group number; rows outside the group count are ignored.
    const int g = run.index;
    if (g < 0 || g >= layout::kRptGroupCount)
        return;
    // Group names are consecutive kNameLen fields from kRptGroupNames; group g starts at
    // kRptGroupNames + kNameLen * g.
    char* field = reinterpret_cast<char*>(run.image + layout::kRptGroupNames + layout::kNameLen * g);
    if (!EditField(run, field, layout::kNameLen))
        return;
    std::string caption;
    // The tree node of group g is kFirstRptGroupNode + g; for example, group 3 updates node 152.
    FormatRptGroupLabel(caption, run.image, g, 0);
    cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, kFirstRptGroupNode + g, TrimRightBlanks(caption));
    // A rename in the tree's label editor: the list sheets show the new name.
    if (!HasGrid(run.capsule))
        cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

// ---- repeater list ----------------------------------------------------------------------------

void WriteRepeater(stCellRun& run, int flags = 0)
{
    run.record.WriteAndReread();
    run.resultFlags |= flags;
}

void RptNumber(stCellRun& run) { ListNumber(run, run.index); }

void RptType(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    if (run.rowEmpty) {
        // Only Enter opens an entry here.
        if (!HasGrid(c) || c.keyCode != kKeyEnter)
            return;
        if (GetRptListCount(run.image) >= layout::kRptCount) {
            ShowListFull();
            return;
        }
        // The entry is inserted into the run's group at this row, then reread and marked not in
        // use, as in UrCall.
        InsertRepeaterEntryAndNotify(run.group.group, run.index);
        record.Reread();
        record.SetInUse(false);
    }
    // The type before the edit, used to tell whether the type changed and which defaults it needs.
    const int before = GetRptType(record);
    // FM-N types show as their FM ones: the list offers four types.
    std::uint32_t value = before == 4 ? 2 : before == 5 ? 3 : static_cast<std::uint32_t>(before);
    if (!EditSelectionCell(c, "GI_Sheet_Sel_Rpt_Type", value, run.result))
        return;
    const int chosen = static_cast<int>(value);
    // Written even when the choice is unchanged; the follow-up adjustments below run only on a
    // change.
    SetRptType(chosen, record);
    if (chosen != before) {
        run.resetDrRpt = true;
        // A record filled with the default repeater values, used only for its tone-frequency
        // index.
        datCh defaults(run.image);
        defaults.LoadDefault(kChDefaultRpt, 0);
        // Choosing type 2 or 4 replaces the placeholder call sign with blanks; any other call sign
        // stays.
        if ((chosen == 2 || chosen == 4) && std::memcmp(record.rptCall, kPlaceholderCall, kCallWidth) == 0)
            std::memset(record.rptCall, ' ', kCallWidth);
        // Only a move from a non-FM type to an FM type resets the tone frequency; moving between
        // FM types keeps it.
        if (!IsFmRptType(before) && IsFmRptType(chosen))
            record.rptToneFreqIdx = defaults.rptToneFreqIdx;
    }
    // Every cell of the row depends on the type through TypeUsesCell, so the whole sheet redraws.
    WriteRepeater(run, kRedrawAll);
}

void RptName(stCellRun& run)
{
    if (EditField(run, run.record.name, layout::kNameLen))
        WriteRepeater(run);
}

void RptSubName(stCellRun& run)
{
    if (EditField(run, run.record.rptSubName, kCallWidth))
        WriteRepeater(run);
}

// Cells the repeater's type does not use show "---" in olive and take no
// key; false then, and the case ends.
bool TypeUsesCell(stCellRun& run)
{
    // DisableRptCellByType returns 0 when the cell applies to the record's type.
    if (DisableRptCellByType(run.capsule, run.record, 1) == 0)
        return true;
    run.capsule.displayText = "---";
    return false;
}

// Filter adapters for EditFilteredSelectionCell: the void pointer is the &record passed alongside
// them, cast back to datCh.
bool RptModeFilter(int mode, const void* record) { return IsRptModeAllowed(mode, *static_cast<const datCh*>(record)); }
bool RptDupFilter(int duplex, const void* record)
{
    return IsRptDupAllowed(duplex, *static_cast<const datCh*>(record));
}

void RptMode(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    datCh& record = run.record;
    std::uint32_t value = static_cast<std::uint32_t>(record.rptMode);
    // Only the modes IsRptModeAllowed accepts for this record are offered.
    if (!EditFilteredSelectionCell(run.capsule, "GI_Sheet_Sel_Rpt_Mode", &RptModeFilter, value, &record,
                                   FlexMark_RptMode, run.result))
        return;
    record.rptMode = static_cast<std::int32_t>(value);
    WriteRepeater(run);
}

void RptCall(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    datCh& record = run.record;
    // Taken before the edit: true when the call sign is still the placeholder or all blanks, which
    // marks a repeater getting its first call sign.
    const bool placeholder =
        std::memcmp(record.rptCall, kPlaceholderCall, kCallWidth) == 0 || IsBlankField(record.rptCall, kCallWidth);
    std::string text = FieldText(record.rptCall, kCallWidth);
    if (EditTextCell(run.capsule, text, kCallWidth, run.result)) {
        // The edit goes to a local buffer first, so a rejected blank call sign leaves the record
        // untouched.
        char call[kCallWidth];
        PutField(call, kCallWidth, text);
        const bool blank = IsBlankField(call, kCallWidth);
        // A DV repeater keeps its call sign: it has no blank one.
        if (!(blank && GetRptType(record) == kDvRepeater)) {
            std::memcpy(record.rptCall, call, kCallWidth);
            // The first call sign of a new repeater names its gateway too.
            if (placeholder && !blank && std::memcmp(call, kPlaceholderCall, kCallWidth) != 0
                && IsBlankField(record.gwCall, kCallWidth)) {
                std::memcpy(record.gwCall, call, kCallWidth);
                record.gwCall[kCallWidth - 1] = 'G';
            }
            WriteRepeater(run, kRedrawAll);
        }
    }
    // The duplicate mark is recomputed on every run, edited or not.
    Mark(run.capsule, IsRepeaterDuplicate(record));
}

void RptGateway(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    datCh& record = run.record;
    if (!EditField(run, record.gwCall, kCallWidth))
        return;
    // The eighth character is kept only if it is 'G' and is blanked otherwise, so "ABCD   X"
    // becomes "ABCD" followed by four blanks.
    if (record.gwCall[kCallWidth - 1] != 'G')
        record.gwCall[kCallWidth - 1] = ' ';
    WriteRepeater(run);
}

// The duplex a new frequency leaves, by the type before the edit.
std::uint8_t DuplexAfterOffset(int type, std::uint32_t offset)
{
    // duplex is 1 for a nonzero offset and 0 otherwise. Types 1, 3 and 5 always get 0; types 2 and
    // 4 get 1 whatever the offset; other types follow the offset.
    const std::uint8_t duplex = offset != 0 ? 1 : 0;
    switch (type) {
    case kDvSimplex:
    case 3:
    case 5: return 0;
    case 2:
    case 4: return duplex == 0 ? 1 : duplex;
    default: return duplex;
    }
}

void RptFreq(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    // Greying is applied before the editor runs, so a greyed cell shows greyed while editing.
    GreyOutRptCell(c, record);
    std::uint32_t value = record.freq;
    const bool notSet = !record.IsInUse() || record.freq > kMaxRptFreq;
    if (EditOptionalFreqCell(c, value, 6, 6, 4, GetRptFreqMinMHz(), GetRptFreqMaxMHz(), true, notSet, false,
                             run.result)) {
        run.resetDrRpt = true;
        // The type is read before the frequency changes, so the duplex follows the type as it was.
        const int type = GetRptType(record);
        const std::uint32_t before = record.freq;
        record.freq = SnapRepeaterFrequency(value);
        // The offset rule reads the default channel image when one exists, and the run's own image
        // otherwise.
        const std::uint8_t* defaults = GetDefaultChannelImage() ? GetDefaultChannelImage() : run.image;
        const std::uint32_t offset = GetOffsetAfterFreqChange(defaults, record.freq, before, record.offset);
        // Duplex is recomputed only when the new frequency actually changes the offset.
        if (offset != record.offset) {
            record.offset = offset;
            record.duplex = DuplexAfterOffset(type, offset);
        }
        // A repeater getting its first frequency has useFrom set to 1.
        if (before == 0 && record.freq != 0)
            record.useFrom = 1;
        WriteRepeater(run, kRedrawAll);
    }
    // An invalid frequency marks a warning; one out of range also marks an error.
    Mark(c, IsRptFreqInvalid(record), IsRptFreqOutOfRange(record));
}

void RptDup(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    datCh& record = run.record;
    std::uint32_t value = record.duplex;
    if (EditFilteredSelectionCell(run.capsule, "GI_Sheet_Sel_Rpt_Dup", &RptDupFilter, value, &record,
                                  FlexMark_RptDup, run.result)) {
        record.duplex = static_cast<std::uint8_t>(value);
        // A row redraw lets the offset and tone cells regrey for the new duplex.
        WriteRepeater(run, kRedrawRow);
    }
    // Greyed after the edit, so the cell reflects the duplex just chosen.
    GreyOutRptCell(run.capsule, record);
}

void RptOffset(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    datCh& record = run.record;
    GreyOutRptCell(run.capsule, record);
    std::uint32_t value = record.offset;
    // The upper offset limit depends on the range class of the current frequency.
    if (!EditFreqCell(run.capsule, value, 6, 6, 3, GetRptOffsetMinMHz(),
                      GetRptOffsetMaxMHz(GetRangeClass(record.freq)), false, run.result))
        return;
    record.offset = SnapRepeaterOffset(value);
    WriteRepeater(run);
}

// A field of the repeater chosen from a main-catalog list.
void SelectRptField(stCellRun& run, const char* listKey, std::int32_t& field, int flags)
{
    // The signed field round-trips through the unsigned value that the selection editor uses.
    std::uint32_t value = static_cast<std::uint32_t>(field);
    if (!EditSelectionCell(run.capsule, listKey, value, run.result))
        return;
    field = static_cast<std::int32_t>(value);
    WriteRepeater(run, flags);
}

void RptTone(stCellRun& run)
{
    if (TypeUsesCell(run))
        SelectRptField(run, "GI_Sheet_Sel_Rpt_Tone", run.record.rptTone, kRedrawRow);
}

void RptToneFreq(stCellRun& run)
{
    if (!TypeUsesCell(run))
        return;
    datCh& record = run.record;
    std::int32_t value = record.rptToneFreqIdx;
    if (EditCatalogListCell(run.capsule, "GI_Sheet_Sel_Mch_TFreq", value, kListMatchNearest, Flex0, run.result)) {
        record.rptToneFreqIdx = value;
        WriteRepeater(run);
    }
    GreyOutRptCell(run.capsule, record);
}

// Not guarded by TypeUsesCell: this cell applies to every repeater type.
void RptUseFrom(stCellRun& run)
{
    SelectRptField(run, "GI_Sheet_Sel_Rpt_Rpt1use", run.record.useFrom, kRedrawRow);
    GreyOutRptCell(run.capsule, run.record);
}

// A row redraw lets the latitude and longitude cells regrey when the position changes.
void RptPosition(stCellRun& run) { SelectRptField(run, "GI_Sheet_Sel_Rpt_Position", run.record.position, kRedrawRow); }

// The repeater's latitude or longitude, shown in the position format of the
// GPS settings and edited in the GPS text field dialog; grey while the
// repeater's position is None.
void RptCoordinate(stCellRun& run, std::uint8_t* value, int format)
{
    if (EditGpsValueCell(run.capsule, value, nullptr, format, run.result))
        WriteRepeater(run);
    GreyOutRptCell(run.capsule, run.record);
}

void RptLatitude(stCellRun& run) { RptCoordinate(run, run.record.latitude, GetLatitudeFormatCode(run.image)); }

void RptLongitude(stCellRun& run) { RptCoordinate(run, run.record.longitude, GetLongitudeFormatCode(run.image)); }

void RptUtcOffset(stCellRun& run)
{
    // The stored offset is narrowed to a 16-bit signed minute count for the editor and written
    // back as is.
    auto minutes = static_cast<std::int16_t>(run.record.utcOffset);
    if (!EditUtcOffsetCell(run.capsule, minutes, run.result, true))
        return;
    run.record.utcOffset = minutes;
    WriteRepeater(run);
}

// The repeater cells show nothing on the row after the last entry (the
// type cell opens one there) and on an entry that is not in use.
template <void (*Case)(stCellRun&)>
void OnRepeaterEntry(stCellRun& run)
{
    // Wraps every repeater case except the number and type cells, which need the empty row.
    if (run.rowEmpty || !run.record.IsInUse())
        return;
    Case(run);
}

// ---- my call signs --------------------------------------------------------------------------

char* MyCallField(stCellRun& run, int offset)
{
    // The slot of row index, plus 0 for the call sign or kMyCallNote for its note.
    return reinterpret_cast<char*>(run.image + kMyCalls + kMyCallStride * run.index + offset);
}

bool IsMyCallRow(const stCellRun& run) { return run.index >= 0 && run.index < kMyCallCount; }

void MyCallNumber(stCellRun& run)
{
    char text[8];
    // One-based and formatted as hex; with six rows the texts run "M01" to "M06".
    std::snprintf(text, sizeof text, "M%02X", run.index + 1);
    run.capsule.displayText = text;
}

void MyCallSign(stCellRun& run)
{
    if (IsMyCallRow(run))
        EditField(run, MyCallField(run, 0), kCallWidth);
}

void MyCallNote(stCellRun& run)
{
    if (IsMyCallRow(run))
        EditField(run, MyCallField(run, kMyCallNote), kNoteWidth);
}

// A row's selection mark ("S"): choosing it selects the row; taking the
// mark away writes nothing. True when the row was chosen.
bool EditRowMark(stCellRun& run, const char* listKey, bool marked)
{
    std::uint32_t value = marked ? 1 : 0;
    // True only when the editor changed the value and the new value is 1; choosing 0 returns
    // false, and nothing is written.
    return EditSelectionCell(run.capsule, listKey, value, run.result) && value == 1;
}

void MyCallSelectDv(stCellRun& run)
{
    if (!IsMyCallRow(run))
        return;
    // A reference into the image, so the assignment below writes the selection byte directly.
    std::uint8_t& dv = run.image[kMyCallDv];
    if (EditRowMark(run, "GI_Sheet_Sel_My_Call_Sign_No_Sel", dv == run.index)) {
        dv = static_cast<std::uint8_t>(run.index);
        RedrawWholeSheet(run);  // the selections show on other rows
    }
}

void MyCallSelectTm(stCellRun& run)
{
    if (!IsMyCallRow(run))
        return;
    std::uint8_t& dv = run.image[kMyCallDv];
    std::uint8_t& tm = run.image[kMyCallTm];
    // With tm 0 the terminal column mirrors the DV selection; otherwise row tm - 1 is marked, so
    // tm 3 marks row 2.
    const bool marked = tm == 0 ? dv == run.index : tm - 1 == run.index;
    if (EditRowMark(run, "GI_Sheet_Sel_My_Call_Sign_No_Sel", marked)) {
        // While the terminal mode uses the DV call sign, choosing its row moves the DV selection.
        if (tm == 0)
            dv = static_cast<std::uint8_t>(run.index);
        else
            tm = static_cast<std::uint8_t>(run.index + 1);
        RedrawWholeSheet(run);  // the selections show on other rows
    }
}

void MyCallDvEqualsTm(stCellRun& run)
{
    std::uint8_t& tm = run.image[kMyCallTm];
    const bool same = tm == 0;
    std::uint32_t value = same ? 1 : 0;
    if (!EditSelectionCell(run.capsule, "GI_Sheet_Sel_Common_YESNO", value, run.result))
        return;
    // "Yes" makes terminal mode follow DV. "No", when it had been following, pins terminal mode to
    // the current DV row: a DV selection of 2 stores 3.
    if (value == 1)
        tm = 0;
    else if (same)
        tm = static_cast<std::uint8_t>(run.image[kMyCallDv] + 1);
    RedrawWholeSheet(run);  // the selections show on other rows
}

// ---- transmit messages ------------------------------------------------------------------------

bool IsMessageRow(const stCellRun& run) { return run.index >= 0 && run.index < kTxMessageCount; }

void MessageNumber(stCellRun& run) { run.capsule.displayText = std::to_string(run.index + 1); }

void MessageText(stCellRun& run)
{
    if (IsMessageRow(run))
        EditField(run, reinterpret_cast<char*>(run.image + kTxMessages + kTxMessageLen * run.index), kTxMessageLen);
}

void MessageSelect(stCellRun& run)
{
    if (!IsMessageRow(run))
        return;
    std::uint8_t& selected = run.image[kTxMessageSel];
    // The byte holds the row plus one, so row 0 is marked when it is 1, and 0 marks no row.
    if (EditRowMark(run, "GI_Sheet_Sel_Tx_Message_Ch_No_Sel", selected == run.index + 1)) {
        selected = static_cast<std::uint8_t>(run.index + 1);
        // Redraws all cells of this id so the mark leaves the previously selected row.
        run.resultFlags |= kRedrawCellId;
    }
}

void MessageRepeat(stCellRun& run)
{
    std::uint32_t value = run.image[kTxMessageRepeat];
    if (EditSelectionCell(run.capsule, "GI_Sheet_Sel_Misc_OnOff", value, run.result))
        run.image[kTxMessageRepeat] = static_cast<std::uint8_t>(value);
}

// The error check of the repeater list, as the image model's usable test asks it.
bool RepeaterFails(const datCh& record) { return CheckRepeaterRecord(record, kCheckError) != 0; }

}  // namespace

void RegisterDstarCells(cmcCellCaseTable& cases, stHubServices& services)
{
    cases.Register(CL_You_Callsign_ChNo, &UrNumber);
    cases.Register(CL_You_Callsign_Name, &UrName);
    cases.Register(CL_You_Callsign_Code, &UrCall);
    cases.Register(CL_Group_Name, &GroupName);

    cases.Register(CL_Repeater_List_ChNo, &RptNumber);
    cases.Register(CL_Repeater_List_Type, &RptType);
    cases.Register(CL_Repeater_List_Name, &OnRepeaterEntry<&RptName>);
    cases.Register(CL_Repeater_List_SubName, &OnRepeaterEntry<&RptSubName>);
    cases.Register(CL_Repeater_List_Mode, &OnRepeaterEntry<&RptMode>);
    cases.Register(CL_Repeater_List_R_Callsign_Code, &OnRepeaterEntry<&RptCall>);
    cases.Register(CL_Repeater_List_G_Callsign_Code, &OnRepeaterEntry<&RptGateway>);
    cases.Register(CL_Repeater_List_Freq, &OnRepeaterEntry<&RptFreq>);
    cases.Register(CL_Repeater_List_Dup, &OnRepeaterEntry<&RptDup>);
    cases.Register(CL_Repeater_List_Offset_Freq, &OnRepeaterEntry<&RptOffset>);
    cases.Register(CL_Repeater_List_Tone, &OnRepeaterEntry<&RptTone>);
    cases.Register(CL_Repeater_List_Tone_Freq, &OnRepeaterEntry<&RptToneFreq>);
    cases.Register(CL_Repeater_List_Rpt1use, &OnRepeaterEntry<&RptUseFrom>);
    cases.Register(CL_Repeater_List_Position, &OnRepeaterEntry<&RptPosition>);
    cases.Register(CL_Repeater_List_Latitude, &OnRepeaterEntry<&RptLatitude>);
    cases.Register(CL_Repeater_List_Longitude, &OnRepeaterEntry<&RptLongitude>);
    cases.Register(CL_Repeater_List_UtcOffset, &OnRepeaterEntry<&RptUtcOffset>);

    cases.Register(CL_My_Callsign_ChNo, &MyCallNumber);
    cases.Register(CL_My_Callsign_Code, &MyCallSign);
    cases.Register(CL_My_Callsign2_Code, &MyCallNote);
    cases.Register(CL_My_Callsign_Sel_DV, &MyCallSelectDv);
    cases.Register(CL_My_Callsign_Sel_TM, &MyCallSelectTm);
    cases.Register(CL_My_Callsign_DVeqTM, &MyCallDvEqualsTm);
    cases.Register(CL_Tx_Message_ChNo, &MessageNumber);
    cases.Register(CL_Tx_Message_Code, &MessageText);
    cases.Register(CL_Tx_Message_Ch_No, &MessageSelect);
    cases.Register(CL_Tx_Message_Repeat, &MessageRepeat);

    // The channel cells reach these dialogs only through the hub services set here.
    services.showRepeaterSetting = &ShowRepeaterSettingDialog;
    services.showCallSignSetting = &ShowCallSignSettingDialog;
    SetRepeaterRecordCheck(&RepeaterFails);
}
