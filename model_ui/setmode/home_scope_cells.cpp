/*
 * Serves the set-mode cells whose value is more than one byte under one editor. These are the home
 * channel (VFO frequency, memory group, memory channel and an information line), the band scope's
 * fixed centre frequencies, the scan group link bits, the transmit picture, its receiver call sign
 * and the clone comment. Each case reads its field from run.image, hands it to an editor, and
 * writes it back only when the editor reports a change. Most then set warning or error state from
 * the record checks. The group and channel cases ask for a whole-sheet redraw, because the channel
 * and information cells read what they store; RegisterHomeScopeCells binds each case to its cell
 * ids.
 */
#include "model_ui/setmode/home_scope_cells.h"

#include <string>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "model/record_checks.h"
#include "model_ui/editors/bitmask_editor.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_groups.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/pickers/memory_pickers.h"
#include "model_ui/setmode/setmode_cells.h"
#include "ui/grid/canvas.h"

using namespace cell;

namespace {

// The home channel: a VFO frequency (0: none), a memory channel (group byte,
// then the channel number; a group above 102 is none).
constexpr int kHomeVfo = 0x3CA34;
using layout::kHmchGroup;
using layout::kHmchPosition;
// Groups 0..99 are the memory groups; the group cell shows any larger stored byte as no group.
constexpr int kHighestMemGroup = 99;
// ReadHomeMemoryChannel refuses groups above this, so 100 and bytes above 102 never name a record.
constexpr int kLastListGroup = 102;  // call channels; 101 the skip channels

// Scope fixed centre frequencies: four entries of a frequency and its step unit.
constexpr int kScopeFixFreq = 0x3E990;
// Entry n starts 5*n bytes in (n = 3: +15): four big-endian frequency bytes, then the step-unit
// byte at +4.
constexpr int kScopeEntrySize = 5;
constexpr int kScopeEntries = 4;

// Scan group links: 13 bytes of link bits per band, group g at bit g.
constexpr int kGroupLinks = 0x3E944;
// 13 bytes give 104 bits per band, enough for groups 0..99 plus the A and S bits 100 and 101; band
// 1 starts 13 bytes after band 0.
constexpr int kGroupLinkBytes = 13;
constexpr int kBands = 2;
// Cell k of the link range covers groups 10k..10k+9.
constexpr int kGroupsPerCell = 10;
constexpr int kLinkA = 100;  // the A and S links follow the 100 groups

// An 8-byte call sign and a 16-byte comment, both blank-padded.
constexpr int kPictureReceiver = 0x3CA71;
constexpr int kCallSignWidth = 8;
constexpr int kCloneComment = 0xDFC0;
constexpr int kCloneCommentWidth = 16;

// Both levels are checked and only OR'd into the flags; a state already set is never cleared here.
void MarkByCheck(stCellRun& run, int (*check)(std::uint8_t*, int))
{
    if (check(run.image, kCheckWarning))
        run.capsule.stateFlags |= cmcCellCapsule::kStateWarning;
    if (check(run.image, kCheckError))
        run.capsule.stateFlags |= cmcCellCapsule::kStateError;
}

// ---- home channel -------------------------------------------------------------------

void HomeVfo(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    std::uint32_t value = GetBe32(run.image + kHomeVfo);
    // Zero is passed as the optional "none" state; an entered frequency is snapped to the step
    // before it is stored big-endian.
    if (EditOptionalFreqCell(c, value, 6, 6, 4, GetFreqMinMHz(), GetFreqMaxMHz(), true, value == 0, true, run.result)) {
        value = SnapFrequency(value);
        PutBe32(run.image + kHomeVfo, value);
    }
    // Zero means no home VFO and is never checked.
    if (value != 0)
        MarkByCheck(run, &CheckHmchVfo);
    // While the editor opens, the text the editor set stays as it is.
    if (run.result == kResultOpenEditor)
        return;
    // No frequency shows "---"; an error with keyCode 0 leaves the cell empty.
    if (value == 0)
        c.displayText = "---";
    else if ((c.stateFlags & cmcCellCapsule::kStateError) && c.keyCode == 0)
        c.displayText.clear();
}

// The groupSlots of a home group: 100 for the memory groups and the skip channels,
// 4 for the call channels, none for any other number.
stGroupId HomeGroupSlots(int group) { return MakeGroupIdOfChType(MemGroupToChType(group), group, false); }

void HomeMemoryGroup(stCellRun& run)
{
    std::uint8_t* image = run.image;
    // Stored bytes 100..102 (skip or call channels) and larger bytes show as no group in this
    // picker.
    std::int32_t group = image[kHmchGroup] > kHighestMemGroup ? kNoMemGroup : image[kHmchGroup];
    if (EditMemGroupPickerCell(run.capsule, group, kHighestMemGroup, false, true, 0, run.result)) {
        // Choosing none clears the whole home memory setting, not only the group byte.
        if (group == kNoMemGroup) {
            ClearHmchMemory(image);
        } else {
            image[kHmchGroup] = static_cast<std::uint8_t>(group);
            // The group's first channel in use; without one the number stays.
            const stGroupId groupSlots = HomeGroupSlots(group);
            // The count test skips the loop when the group has no slots, e.g. a number with no
            // channel type.
            for (int slot = groupSlots.first; slot <= groupSlots.last && groupSlots.count > 0; ++slot) {
                if (!IsMemSlotUnused(image, group, slot)) {
                    PutBe16(image + kHmchPosition, static_cast<std::uint32_t>(slot));
                    break;
                }
            }
        }
        // The channel and information cells depend on the group, so every cell is redrawn.
        RedrawWholeSheet(run);
    }
    run.capsule.displayText = TrimRightBlanks(run.capsule.displayText);
}

void HomeMemoryChannel(stCellRun& run)
{
    // The picker is bound to the stored group byte, so its choices follow the last group written.
    std::int32_t slot = GetBe16(run.image + kHmchPosition);
    if (EditMemChannelPickerCell(run.capsule, slot, run.image[kHmchGroup], false, true, run.result)) {
        PutBe16(run.image + kHmchPosition, static_cast<std::uint32_t>(slot));
        RedrawWholeSheet(run);
    }
    // The checks run on every pass, changed or not, so the marks follow edits made in other cells.
    MarkByCheck(run, &CheckHmchMemory);
}

void HomeMemoryInfo(stCellRun& run)
{
    int left = 0, top = 0;
    datCh record(run.image);
    // Without a canvas PlaceHomeInfoText has already set the caption as text; an unreadable group
    // or slot draws nothing.
    if (PlaceHomeInfoText(run, left, top) && ReadHomeMemoryChannel(run.image, record))
        DrawMemChannelInfo(run.capsule, *run.capsule.canvas, left, top, record, true);
}

// ---- scope fixed frequencies ----------------------------------------------------------

void ScopeFixedFrequency(stCellRun& run)
{
    // The cell's index picks one of the four entries; any other index leaves the cell untouched.
    const int n = run.index;
    if (n < 0 || n >= kScopeEntries)
        return;
    std::uint8_t* entry = run.image + kScopeFixFreq + kScopeEntrySize * n;
    const cmcRange<double> range = GetScopeFixFreqRange(n);
    std::uint32_t value = GetBe32(entry);
    if (EditFreqCell(run.capsule, value, 6, 6, 3, range.low, range.high, false, run.result)) {
        value = SnapFrequency(value);
        PutBe32(entry, value);
        // The step-unit byte after the frequency is chosen anew from the snapped value, so the
        // pair stays consistent.
        ChooseFreqUnits(entry + 4, nullptr, value, 0, false);
    }
    if (CheckScopeFixFreq(run.image, n, kCheckWarning))
        run.capsule.stateFlags |= cmcCellCapsule::kStateWarning;
    if (CheckScopeFixFreq(run.image, n, kCheckError))
        run.capsule.stateFlags |= cmcCellCapsule::kStateError;
}

// ---- scan group links -----------------------------------------------------------------

void GroupLinks(stCellRun& run)
{
    const int band = run.index;
    if (band < 0 || band >= kBands)
        return;
    std::uint8_t* bits = run.image + kGroupLinks + kGroupLinkBytes * band;
    // Example: cell offset 3 gives first 30, so groups 30..39; offset 10 gives first 100, the A
    // and S pair.
    const int first = (run.cellId - CL_Common_GroupLink_0_9) * kGroupsPerCell;
    const bool linkPair = first >= kLinkA;
    const int n = linkPair ? 2 : kGroupsPerCell;
    // The editor shows its first item at the value's top bit.
    const int width = linkPair ? 8 : kGroupsPerCell;
    // Bit j of value is group first+j, so linked groups 30 and 32 give 0b101.
    std::uint32_t value = 0;
    for (int j = 0; j < n; ++j)
        if (TestBit(bits, first + j))
            value |= 1u << j;
    // With width 10 that example becomes bits 9 and 7; for the A/S pair, A lands on bit 7 of 8.
    ReverseBits(value, width);
    auto edited = static_cast<std::int32_t>(value);
    // An unchanged edit returns here, so the bits are not rewritten.
    if (!EditBitMaskCell(run.capsule, edited, first, first + n - 1, kBitsStyleGroupLink,
                         linkPair ? "GI_Sheet_FBitsR_GroupLink_AS" : nullptr, run.result))
        return;
    value = static_cast<std::uint32_t>(edited);
    // The same mirroring undoes the editor's order before each bit is written back; bits of groups
    // outside the cell are untouched.
    ReverseBits(value, width);
    for (int j = 0; j < n; ++j)
        SetBit(bits, first + j, (value >> j) & 1u);
}

// ---- picture and texts ---------------------------------------------------------------

void TransmitPicture(stCellRun& run)
{
    // The picture cell is display-only; its keys are turned off and its text is built from the
    // image each time.
    DisableCellKeys(run.capsule, 1);
    const std::string text = FormatTxPictureText(run.image);
    run.capsule.displayText = text;
    ShowTextWithEllipsis(run.capsule, text);
}

// A blank-padded text field edited with the cell's text rule.
bool EditBlankPaddedText(stCellRun& run, int address, int width)
{
    std::uint8_t* field = run.image + address;
    // Trailing padding is stripped into the text and restored on write, so the field always stays
    // exactly `width` bytes.
    std::string text = FixedFieldToText(field, width, ' ');
    if (!EditTextCell(run.capsule, text, width, run.result))
        return false;
    TextToFixedField(field, width, text, ' ');
    return true;
}

void PictureReceiver(stCellRun& run)
{
    EditBlankPaddedText(run, kPictureReceiver, kCallSignWidth);
    // An all-blank call sign shows "------" except when the editor opens, so the editor starts
    // from the real blank text.
    if (IsBlankField(run.image + kPictureReceiver, kCallSignWidth) && run.result != kResultOpenEditor)
        run.capsule.displayText = "------";
}

void CloneComment(stCellRun& run) { EditBlankPaddedText(run, kCloneComment, kCloneCommentWidth); }

}  // namespace

bool PlaceHomeInfoText(stCellRun& run, int& left, int& top)
{
    cmcCellCapsule& c = run.capsule;
    // A text request (no canvas) gets the caption and nothing is drawn.
    if (!c.canvas) {
        c.displayText = run.cell.GetCaption();
        return false;
    }
    // The draw rectangle wins over the cell rectangle; with neither there is no place to draw.
    const cmcCellCapsule::Rect* rect = c.drawRect ? c.drawRect : c.cellRect;
    if (!rect)
        return false;
    cuiCanvas& canvas = *c.canvas;
    if (c.stateFlags & cmcCellCapsule::kStatePrinting)
        canvas.SetFontColor(kClBlack);
    int width = 0, height = 0;
    // "W\nW" measures a two-line block, which the information line occupies; top is then raised
    // one pixel.
    MeasureTextLines(canvas, "W\nW", width, height);
    top = CalcTextTop(*rect, run.cell.VAlign(), c.drawScale, height) - 1;
    left = CalcTextLeft(*rect, run.cell.HAlign(), c.drawScale, width);
    return true;
}

bool ReadHomeMemoryChannel(std::uint8_t* image, datCh& record)
{
    const int group = image[kHmchGroup];
    const int slot = GetBe16(image + kHmchPosition);
    const stGroupId groupSlots = HomeGroupSlots(group);
    // Example: call channels have 4 slots, so slot 4 or more is refused, as are groups above 102
    // and groups without slots.
    if (group > kLastListGroup || groupSlots.count <= 0 || slot >= groupSlots.count)
        return false;
    record.Read(MemGroupToChType(group), MemGroupSlotToIndex(group, slot));
    return true;
}

void RegisterHomeScopeCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_Common_HmchVfo, &HomeVfo);
    cases.Register(CL_Common_HmchMrGrp, &HomeMemoryGroup);
    cases.Register(CL_Common_HmchMrCh, &HomeMemoryChannel);
    cases.Register(CL_Common_HmchMrInfo, &HomeMemoryInfo);
    cases.Register(CL_Common_Scope_Fix_Freq, &ScopeFixedFrequency);
    // One case serves the whole id range, from the 0..9 cell to the A/S cell; GroupLinks derives
    // the groups from the id.
    cases.Register(CL_Common_GroupLink_0_9, CL_Common_GroupLink_A_S, &GroupLinks);
    cases.Register(CL_Common_TxPic, &TransmitPicture);
    cases.Register(CL_Common_TxPicReceiver, &PictureReceiver);
    cases.Register(CL_Common_CloneComment, &CloneComment);
}
