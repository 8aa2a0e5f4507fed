/*
 * Implements the memory, call and skip channel cells and the group-operation sheet cells. Each
 * case reads or edits one field of run.record and commits through the main controller's edit
 * state. A name typed on an empty row is kept as pending input until a frequency is entered on the
 * same row; Frequency then creates the channel with that name, first allocating a group slot for a
 * memory channel. After each run the validators set warning or error flags, and the tone and
 * digital cells show dashes for modes they do not apply to.
 */
#include "model_ui/cells/memory_cells.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "image/validators.h"
#include "model/channel_fix.h"
#include "model/indmain.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/hub/hub_links.h"
#include "settings/environ.h"

using namespace cell;

namespace {

// A record whose frequency is above this counts as an unused row, e.g. 479000001 Hz shows blank
// like an empty slot.
constexpr std::uint32_t kMaxChannelFreq = 479000000;
constexpr int kNameWidth = 16;
constexpr int kMarkRight = 2;
constexpr int kToneTrain1 = 10;
constexpr int kToneTrain2 = 11;
constexpr int kToneMode12 = 12;
// Upper bound of the offset editor, passed through HzToMHzFloor5k.
constexpr std::uint32_t kMaxOffset = 59999999;
// Call channels 0 and 1 lie below, 2 and 3 from here up.
constexpr std::uint32_t kCallChSplitBelow = 229999999;
// Lower bound of call channels 2 and 3, in MHz.
constexpr double kCallChUpperLowMHz = 230.0;

indMain& Main() { return indMain::Instance(); }

// The channel counts as not in use: no record, or a frequency above the range.
bool IsUnusedRow(const datCh& record) { return !record.IsInUse() || record.freq > kMaxChannelFreq; }

// oldMode stays -1 except from Mode, which passes the mode held before the edit.
void Commit(stCellRun& run, int oldMode = -1) { Main().EditState().Commit(run.record, run.cellId, oldMode); }

// Posted, not sent, after a frequency or mode change.
void PostColumnCuts() { cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0); }

// A byte field chosen from a main-catalog list.
void SelectByte(stCellRun& run, const char* listKey, std::uint8_t& field)
{
    std::uint32_t value = field;
    // The byte is widened for the editor and narrowed back only when an edit was made.
    if (!EditSelectionCell(run.capsule, listKey, value, run.result))
        return;
    field = static_cast<std::uint8_t>(value);
    Commit(run);
}

// A field chosen from a catalog list of numbered items.
template <class Field>
void PickListItem(stCellRun& run, const char* listKey, Field& field, int matchMode, int itemCellId)
{
    std::int32_t value = static_cast<std::int32_t>(field);
    // matchMode and itemCellId are passed through to the catalog list editor unchanged.
    if (!EditCatalogListCell(run.capsule, listKey, value, matchMode, itemCellId, run.result))
        return;
    field = static_cast<Field>(value);
    Commit(run);
}

// The tone and digital cells apply only to their modes: otherwise "---"
// without keys, and the case ends (false).
bool FitsMode(stCellRun& run) { return DashMchModeCell(run.capsule, run.record) != 0; }

// The channel's pending name, when the controller holds one for this row.
bool HasPendingInputHere(const stCellRun& run)
{
    // Pending input belongs to one row index, so every other row keeps showing its own name.
    return Main().IsInputPending() && Main().GetPendingIndex() == run.index;
}

// ---- row numbers -------------------------------------------------------------------------

void RowNumber(stCellRun& run) { run.capsule.displayText = std::to_string(run.index); }

void CallChannelNumber(stCellRun& run)
{
    // Call channel labels come from catalog lines indexed by row; a negative index shows nothing.
    run.capsule.displayText = run.index >= 0 ? cmcGTex::Instance().GetLine("GI_CchNo", run.index) : std::string();
}

// ---- channel fields ----------------------------------------------------------------------

void Name(stCellRun& run)
{
    datCh& record = run.record;
    std::string text;
    // Pending text comes first, so a row waiting for its frequency shows the typed name.
    if (HasPendingInputHere(run))
        text = Main().GetPendingText();
    else if (record.IsInUse())
        text = TrimRightBlanks(std::string(record.name, kNameWidth));
    if (!EditTextCell(run.capsule, text, kNameWidth, run.result))
        return;
    const std::string trimmed = TrimRightBlanks(text);
    // An all-blank name fills a used channel's name with blanks; on an empty row it does nothing.
    if (trimmed.empty()) {
        if (record.IsInUse()) {
            std::memset(record.name, ' ', kNameWidth);
            Commit(run);
        }
        return;
    }
    if (record.IsInUse()) {
        TextToFixedField(reinterpret_cast<std::uint8_t*>(record.name), kNameWidth, trimmed, ' ');
        Commit(run);
        return;
    }
    // An empty row: the name waits for the row's frequency.
    if (run.kind == kChMemory && !CheckMemChannelSpace(run.image)) {
        Main().ClearPendingInput();
        return;
    }
    Main().SetPendingInput(trimmed, run.index);
    // The event data holds six int32 values (24 bytes): category, row index, the name cell id,
    // group, 0 and the channel kind.
    const std::int32_t data[6] = {run.category, run.index, CL_Mch_Name, run.group.group, 0, run.kind};
    cmcEvMan::Instance().PostData(ev::PendingChannelInput, data, static_cast<int>(sizeof data));
    // A name started on an empty skip row resets the skip group's current channel.
    if (run.kind == kChSkip)
        ResetMemGroupCurrentCh(run.image, kSkipGroup);
}

std::uint32_t ClampHz(std::uint32_t hz, double lowMHz, double highMHz)
{
    // The MHz bounds are rounded to whole hertz, e.g. 230.0 gives 230000000.
    const auto lo = static_cast<std::uint32_t>(std::llround(lowMHz * 1e6));
    const auto hi = static_cast<std::uint32_t>(std::llround(highMHz * 1e6));
    return std::clamp(hz, lo, hi);
}

void Frequency(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    indMain& main = Main();
    // Taken before the edit, so the editor gets the row's state as it was.
    const bool unused = IsUnusedRow(record);
    std::uint32_t value = record.freq;
    bool changed = EditFreqCell(c, value, 6, 6, 4, GetFreqMinMHz(), GetFreqMaxMHz(), unused, run.result);
    // Escape in the frequency editor commits an empty text; neither it nor a
    // text without a number makes a channel, and the name no longer waits.
    if (c.inputSource == 1 && !changed && main.IsInputPending())
        main.ClearPendingInput();
    if (changed) {
        // The slot index is computed before the channel exists, for SetLastChannel below.
        const int slotIndex = GroupSlotToIndex(run.kind, run.group.group, run.index);
        if (run.kind == kChMemory && IsMemSlotUnused(run.image, run.group.group, run.index)) {
            // A new memory channel first needs a group slot; if that fails the pending name is
            // dropped and nothing is written.
            if (!AddChannelToGroup(run.image, run.group.group, run.index)) {
                main.ClearPendingInput();
                return;
            }
        }
        // Rows 0 and 1 are clamped from the minimum up to just below 230 MHz, rows 2 and 3 from
        // 230 MHz up to the maximum; e.g. 145 MHz typed into row 2 becomes 230 MHz.
        if (run.kind == kChCall)
            value = run.index < 2 ? ClampHz(value, GetFreqMinMHz(), HzToMHzFloor5k(kCallChSplitBelow))
                                  : ClampHz(value, kCallChUpperLowMHz, GetFreqMaxMHz());
        // Checked before SetChannelInUse, while the record still reads as unused.
        if (run.kind == kChSkip && !record.IsInUse())
            ResetMemGroupCurrentCh(run.image, kSkipGroup);
        value = SnapFrequency(value);
        // The band index is taken from the snapped value, and the pending name, if any, becomes
        // the new channel's name.
        SetChannelInUse(record, value, GetBandIndex(value), main.PendingTextForNewChannel());
        main.ClearPendingInput();
        main.EditState().SetLastChannel(true, run.kind, slotIndex);
        Commit(run);
        PostColumnCuts();
        // The neighbouring rows are redrawn with this one.
        run.resultFlags |= kRedrawRow | kRedrawNearRows;
    }
    // While a name is pending, opening the editor sets escapeClears on the capsule.
    if (run.result == kResultOpenEditor && main.HasPendingText())
        c.escapeClears = 1;
    if (IsChFreqInvalid(record))
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    if (IsChFreqOutOfRange(record)) {
        // A frequency out of range is marked as an error and, when no key was pressed, shows
        // blank.
        c.stateFlags |= cmcCellCapsule::kStateError;
        if (c.keyCode == 0)
            c.displayText.clear();
    }
    // An unused row shows no frequency except while its editor is opening.
    if (IsUnusedRow(record) && run.result != kResultOpenEditor)
        c.displayText.clear();
}

void Duplex(stCellRun& run) { SelectByte(run, "GI_Sheet_Sel_Mch_Dup", run.record.duplex); }

void Offset(stCellRun& run)
{
    datCh& record = run.record;
    // The offset is greyed by the same rule as the tone cells but can still be edited.
    GreyOutMchToneCell(run.capsule, record);
    std::uint32_t value = record.offset;
    if (!EditFreqCell(run.capsule, value, 6, 6, 3, GetMchOffsetMinMHz(), HzToMHzFloor5k(kMaxOffset), false,
                      run.result))
        return;
    // The offset is snapped against the channel's own frequency before it is stored.
    record.offset = SnapOffsetFrequency(record.freq, value);
    Commit(run);
}

void StepCell(stCellRun& run)
{
    // The list offered depends on the channel's frequency and current step; see
    // MemoryChannelStepList.
    PickListItem(run, MemoryChannelStepList(run.record).c_str(), run.record.step, kListMatchNone, CL_FlexMark_Ts);
    run.capsule.markPosition = kMarkRight;
    // A step that CanSetChTs rejects for this channel is kept but marked with a warning.
    if (!CanSetChTs(run.record.step, run.record))
        run.capsule.stateFlags |= cmcCellCapsule::kStateWarning;
}

// Adapter for the filtered list editor, which passes the record as a void pointer.
bool ModeFilter(int mode, const void* record) { return CanSetChMode(mode, *static_cast<const datCh*>(record)); }

void Mode(stCellRun& run)
{
    datCh& record = run.record;
    std::uint32_t value = record.mode;
    if (EditFilteredSelectionCell(run.capsule, "GI_Sheet_Sel_Mch_Mode", &ModeFilter, value, &record,
                                  CL_FlexMark_Mode, run.result)) {
        // The old mode is captured before the write so Commit receives the previous one.
        const int oldMode = record.mode;
        record.mode = static_cast<std::uint8_t>(value);
        Commit(run, oldMode);
        PostColumnCuts();
    }
    run.capsule.markPosition = kMarkRight;
    // A stored mode that CanSetChMode rejects is marked with a warning, not changed.
    if (!CanSetChMode(record.mode, record))
        run.capsule.stateFlags |= cmcCellCapsule::kStateWarning;
}

void RfGain(stCellRun& run) { SelectByte(run, "GI_Sheet_Sel_Mch_RF_Gain", run.record.rfGain); }

void ScanSkip(stCellRun& run) { SelectByte(run, "GI_Sheet_Sel_Mch_Scan_Skip", run.record.skip); }

bool ToneModeFilter(int mode, const void* record) { return CanSetToneMode(mode, *static_cast<const datCh*>(record)); }

void ToneMode(stCellRun& run)
{
    // In a mode without tones the cell shows dashes and takes no keys.
    if (!FitsMode(run))
        return;
    datCh& record = run.record;
    std::uint32_t value = record.toneMode;
    if (!EditFilteredSelectionCell(run.capsule, "GI_Sheet_Sel_Mch_TSQL", &ToneModeFilter, value, &record, Flex0,
                                   run.result))
        return;
    record.toneMode = static_cast<std::uint8_t>(value);
    Commit(run);
}

// A tone cell: only in FM, greyed (still edited) when the tone mode does not use it.
bool ToneCellFits(stCellRun& run)
{
    if (!FitsMode(run))
        return false;
    GreyOutMchToneCell(run.capsule, run.record);
    return true;
}

void RepeaterTone(stCellRun& run)
{
    // kListMatchNearest is passed as the list match mode, so the list is matched to the stored
    // index.
    if (ToneCellFits(run))
        PickListItem(run, "GI_Sheet_Sel_Mch_TFreq", run.record.toneFreqIdx, kListMatchNearest, Flex0);
}

void TsqlTone(stCellRun& run)
{
    if (ToneCellFits(run))
        PickListItem(run, "GI_Sheet_Sel_Mch_TFreq", run.record.tsqlFreqIdx, kListMatchNearest, Flex0);
}

void DtcsCode(stCellRun& run)
{
    if (ToneCellFits(run))
        PickListItem(run, "GI_Sheet_Sel_Mch_DTCS", run.record.dtcsCode, kListMatchNearest, Flex0);
}

void DtcsPolarity(stCellRun& run)
{
    if (ToneCellFits(run))
        SelectByte(run, "GI_Sheet_Sel_Mch_DTCS_Polarity", run.record.dtcsPolarity);
}

void Canceller(stCellRun& run)
{
    if (!ToneCellFits(run))
        return;
    std::int32_t value = run.record.cancelFreq;
    // The value is edited between 300 and 3000 and passed through NormalizeCancellerFrequency
    // before it is stored.
    if (!EditIntCell(run.capsule, value, 300, 3000, 0, 10, false, run.result))
        return;
    run.record.cancelFreq = static_cast<std::uint16_t>(NormalizeCancellerFrequency(value));
    Commit(run);
}

void DigitalSquelch(stCellRun& run)
{
    if (FitsMode(run))
        SelectByte(run, "GI_Sheet_Sel_Mch_DSQL", run.record.dvSql);
}

void DigitalCode(stCellRun& run)
{
    if (!FitsMode(run))
        return;
    GreyOutMchToneCell(run.capsule, run.record);
    std::uint32_t value = run.record.dvCsqlCode;
    // The two-digit editor changes the code only when it reports an edit.
    if (!EditTwoDigitCell(run.capsule, value, run.result))
        return;
    run.record.dvCsqlCode = static_cast<std::uint8_t>(value);
    Commit(run);
}

void CallSign(stCellRun& run)
{
    datCh& record = run.record;
    // One case serves the range of call sign cells: your-call, RPT1, and anything else goes to
    // RPT2.
    char* field = run.cellId == CL_Mch_DYou_Callsign    ? record.urCall
                  : run.cellId == CL_Mch_DRpt1_Callsign ? record.rpt1Call
                                                        : record.rpt2Call;
    const bool greyed = GreyOutMchModeCell(run.capsule, record, 1) != 0;
    CommitDvCallSignCell(run.capsule, record, field, run.kind, run.index, run.group, greyed,
                         Environ().repeaterDialog != 0, run.result);
    // A greyed call sign cell shows dashes whatever the field holds.
    if (greyed)
        run.capsule.displayText = "---";
    if (IsUnusedRow(record) && run.result != kResultOpenEditor)
        run.capsule.displayText.clear();
}

// ---- group operation sheet ---------------------------------------------------------------

// Keys that start a group's name on the row after the last group.
bool StartsGroupName(int key)
{
    return key == editor::kKeySpace || key == editor::kKeyBackSpace || key == editor::kKeyEnter
           || key == editor::kKeyF2 || key == editor::kKeyImeStart || editor::KeyChar(key) != 0;
}

void GroupName(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const int g = run.index;
    // A key on the row after the last group appends a group first; when the append fails the case
    // ends.
    if (run.rowEmpty && editor::HasGrid(c) && StartsGroupName(c.keyCode) && !AppendMemGroup())
        return;
    // The row after the last group stays blank unless a group now exists at index g.
    if (run.rowEmpty && GetMemGroupCount(run.image) <= g) {
        c.displayText.clear();
        return;
    }
    std::string name = TrimRightBlanks(GetMemGroupNameText(run.image, g));
    if (!EditTextCell(c, name, kNameWidth, run.result))
        return;
    SetMemGroupName(run.image, g, name);  // blank-padded to the field
    std::string caption;
    FormatMemGroupLabel(caption, run.image, g, 0);
    // The group's tree node is g + indMain::kFirstGroupNode, and its label is rebuilt from the new
    // name.
    cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, g + indMain::kFirstGroupNode, caption);
    // A rename in the tree's label editor: the list sheets show the new name.
    if (!editor::HasGrid(c))
        cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

void GroupUsed(stCellRun& run)
{
    // Count of channels in the group; the empty last row shows nothing.
    run.capsule.displayText = run.rowEmpty ? std::string() : std::to_string(GetMemGroupChCount(run.image, run.index));
}

void GroupTotal(stCellRun& run) { run.capsule.displayText = std::to_string(GetMemChTotal(run.image)); }

void GroupRemaining(stCellRun& run)
{
    // Remaining = capacity minus all channels in use, across every group.
    run.capsule.displayText = std::to_string(layout::kMemChCount - GetMemChTotal(run.image));
}

}  // namespace

bool CanSetToneMode(int toneMode, const datCh& record)
{
    // An unused record or destination 8 allows every tone mode.
    if (!record.IsInUse() || Environ().IsDestination8())
        return true;
    // Elsewhere tone modes 10, 11 and 12 are refused.
    return toneMode != kToneTrain1 && toneMode != kToneTrain2 && toneMode != kToneMode12;
}

std::string MemoryChannelStepList(const datCh& record)
{
    const int step = record.step;
    // Air band frequencies get an air list; listed steps choose a list that includes them, e.g.
    // step 14 gives "GI_Sheet_Sel_Mch_TS_Pitch_Air_w10".
    if (IsAirBandFreq(record.freq)) {
        static constexpr struct {
            int step;
            const char* suffix;
        } kAirExtra[] = {{9, "w5"},    {10, "w6_25"}, {14, "w10"}, {15, "w12_5"}, {16, "w15"},  {17, "w20"},
                         {19, "w30"},  {20, "w50"},   {21, "w100"}, {22, "w125"}, {24, "w200"}};
        for (const auto& extra : kAirExtra)
            if (extra.step == step)
                return std::string("GI_Sheet_Sel_Mch_TS_Pitch_Air_") + extra.suffix;
        return "GI_Sheet_Sel_Mch_TS_Pitch_Air";
    }
    // Steps 12 and 28 each choose a list variant that holds them; destination 8 has a variant only
    // for step 12.
    constexpr int k833 = 12, kAuto = 28;
    if (Environ().IsDestination8())
        return step == k833 ? "GI_Sheet_Sel_Mch_TS_Pitch_Jpn_VU_w8_33" : "GI_Sheet_Sel_Mch_TS_Pitch_Jpn_VU";
    if (step == k833)
        return "GI_Sheet_Sel_Mch_TS_Pitch_Exp_VU_w8_33";
    return step == kAuto ? "GI_Sheet_Sel_Mch_TS_Pitch_Exp_VU_wAuto" : "GI_Sheet_Sel_Mch_TS_Pitch_Exp_VU";
}

bool AddChannelToGroup(std::uint8_t* image, int group, int slot)
{
    // Space is checked before allocating, so a full image gets no new slot.
    if (!CheckMemChannelSpace(image))
        return false;
    AllocMemSlotsAndNotify(image, group, slot, 1);
    return true;
}

bool AppendMemGroup()
{
    const stHubServices& services = HubServices();
    // A missing hook or a refused append returns false without posting any event.
    if (!services.addMemGroupAtEnd || !services.addMemGroupAtEnd(true))
        return false;
    // Sent only after the hook added the group, so list sheets show the new row.
    cmcEvMan::Instance().Send(ev::ListRowsAppended, 0, 0);
    return true;
}

void RegisterMemoryChannelCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_Misc_ChNo_0Base, &RowNumber);
    cases.Register(CL_Misc_MchNo, &RowNumber);
    cases.Register(CL_Misc_CchNo, &CallChannelNumber);

    cases.Register(CL_Mch_GrpOpe_Name, &GroupName);
    cases.Register(CL_Mch_GrpOpe_Used, &GroupUsed);
    cases.Register(CL_Mch_GrpOpe_Total, &GroupTotal);
    cases.Register(CL_Mch_GrpOpe_Remine, &GroupRemaining);

    cases.Register(CL_Mch_Name, &Name);
    cases.Register(CL_Mch_Freq, &Frequency);
    cases.Register(CL_Mch_Dup, &Duplex);
    cases.Register(CL_Mch_Offset_Freq, &Offset);
    cases.Register(CL_Mch_TS_Pitch, &StepCell);
    cases.Register(CL_Mch_Mode, &Mode);
    cases.Register(CL_Mch_RfGain, &RfGain);
    cases.Register(CL_Mch_Scan_Skip, &ScanSkip);
    cases.Register(CL_Mch_Decode, &ToneMode);
    cases.Register(CL_Mch_TONE_Freq, &RepeaterTone);
    cases.Register(CL_Mch_TSQL_Freq, &TsqlTone);
    cases.Register(CL_Mch_DTCS, &DtcsCode);
    cases.Register(CL_Mch_DTCS_Polarity, &DtcsPolarity);
    cases.Register(CL_Mch_Air_Freq, &Canceller);
    cases.Register(CL_Mch_Digital_Sql, &DigitalSquelch);
    cases.Register(CL_Mch_Digital_Code, &DigitalCode);
    // One registration covers the cell ids from your-call through RPT2 for the CallSign case.
    cases.Register(CL_Mch_DYou_Callsign, CL_Mch_DRpt2_Callsign, &CallSign);
}
