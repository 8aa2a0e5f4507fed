/*
 * Draws the item cells of the home channel's DR repeater pickers, reading the radio image and
 * never writing it. RegisterRepeaterPickerCells binds two handlers: a group item shows the group's
 * label, and an entry item draws the repeater record straight onto the canvas while the pop-up
 * paints it. RptEntryItem takes the group from the cell's link argument and passes it, with the
 * slot, to DrawRptEntryItem. That function chooses the label through GetRptLabelKind and may place
 * a mode after it.
 */
#include "model_ui/repeater_pickers.h"

#include <cstdio>
#include <string>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/fcache.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "model/indmain.h"
#include "model/record_checks.h"
#include "model_ui/cell_hub.h"
#include "model_ui/cell_support.h"
#include "model_ui/value_tables.h"
#include "settings/language.h"
#include "ui/canvas.h"

namespace {

constexpr int kLastRptGroup = 49;
constexpr int kNameWidth = 16;
constexpr int kCallWidth = 8;
constexpr int kModeDv = 2;
constexpr int kMarkRight = 2;
// The home channel's DR repeater: a repeater-list index, 0xFFFF for none.
constexpr int kHmchRepeater = 0x3CA3B;
// The widest frequency text FreqText can produce; frequency labels and their dashes are laid out
// against it so they share one column.
const char kFreqSample[] = "9999.999999";

// Japanese text is filtered before trailing blanks are trimmed, so blanks left over by the filter
// are also removed.
std::string RptGroupLabelText(const std::uint8_t* image, int g)
{
    std::string label;
    FormatRptGroupLabel(label, image, g, 0);
    return TrimRightBlanks(FilterJapaneseText(label));
}

// A blank-padded fixed field of `width` bytes, as text without its trailing blanks.
std::string FieldText(const char* field, int width)
{
    return TrimRightBlanks(FixedFieldToText(reinterpret_cast<const std::uint8_t*>(field), width, ' '));
}

std::string FreqText(std::uint32_t hertz)
{
    char buf[24];
    // The integer part is padded to four places and the fraction to six; 145000000 Hz gives "
    // 145.000000" and 1295000000 gives "1295.000000".
    std::snprintf(buf, sizeof buf, "%4u.%06u", hertz / 1000000u, hertz % 1000000u);
    return buf;
}

// The entries of the group that holds the home channel's DR repeater (none
// when it has none): the entry items beyond them show their caption.
int HomeDrGroupCount(const std::uint8_t* image)
{
    // The index is stored big-endian; the group count comes from the group that holds that index.
    const int index = static_cast<int>(GetBe16(image + kHmchRepeater));
    return GetRptGroupCount(image, GetRptGroupOfIndex(image, index));
}

// ---- Item cells -----------------------------------------------------------------------------

void RptGroupItem(stCellRun& run)
{
    // Only groups 0..49 have a label in the image; any other index, such as the no-group item,
    // falls back to its caption.
    const int g = run.cell.index;
    run.capsule.displayText = g >= 0 && g <= kLastRptGroup ? RptGroupLabelText(run.image, g)
                                                            : TrimRightBlanks(run.cell.GetCaption());
}

// An entry item: drawn from the image (group = the first comma field of the
// link argument, slot = the index) while the pop-up draws it; otherwise its
// caption. Wide items show the entry's marks.
void RptEntryItem(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const int slot = run.cell.index;
    // Outside a paint pass (no canvas or rectangle), and for slots at or beyond the home DR
    // group's count, the cell shows only its caption.
    if (!c.canvas || !c.drawRect || slot >= HomeDrGroupCount(run.image)) {
        c.displayText = run.cell.GetCaption();
        return;
    }
    // The link argument is comma-separated: the first field is the group and the second is the
    // label width read by DrawRptEntryItem.
    const int group = LeadingInt(GetFieldString(run.cell.GetKeyText(), ',', 0));
    DrawRptEntryItem(c, group, slot, true);
    // Only the wide variant carries marks; warning and error are checked separately, so both flags
    // can be set.
    if (run.cell.cellId != cell::FlexDrNoW)
        return;
    c.markPosition = kMarkRight;
    if (CheckRepeaterAt(run.image, group, slot, kCheckWarning))
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    if (CheckRepeaterAt(run.image, group, slot, kCheckError))
        c.stateFlags |= cmcCellCapsule::kStateError;
}

}  // namespace

int GetRptLabelKind(const datCh& record)
{
    // The order decides the kind: a name wins over a call sign, and a call sign wins over a
    // frequency; a zero frequency leaves dashes.
    if (!IsBlankField(record.name, kNameWidth))
        return 0;
    if (!IsBlankField(record.rptCall, kCallWidth))
        return 1;
    return record.freq != 0 ? 2 : 3;
}

void DrawRptEntryItem(cmcCellCapsule& capsule, int group, int slot, bool modeFlag)
{
    // Without a canvas, rectangle and cell there is nothing to lay out, and the capsule is left
    // untouched.
    if (!capsule.canvas || !capsule.drawRect || !capsule.cell)
        return;
    cuiCanvas& canvas = *capsule.canvas;
    const cmcCellObj& cell = *capsule.cell;
    int width = 0, height = 0;
    // The caption is the list's sample text, so its size places every item's label in the same
    // column.
    MeasureTextLines(canvas, cell.GetCaption().c_str(), width, height);
    const cmcCellCapsule::Rect& r = *capsule.drawRect;
    int x = CalcTextLeft(r, cell.HAlign(), capsule.drawScale, width);
    const int y = CalcTextTop(r, cell.VAlign(), capsule.drawScale, height);
    // Cleared because this function paints the text directly on the canvas.
    capsule.displayText.clear();
    canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);

    std::uint8_t* image = indMain::Instance().CurrentBytes();
    datCh record(image);
    // A slot outside 0..count-1 of the group is never read and is drawn as dashes.
    const bool inGroup = slot >= 0 && slot < GetRptGroupCount(image, group);
    if (inGroup)
        record.Read(kChRepeater, GetRptIndex(image, group, slot));
    // A record that fails the error check is drawn like an unused one.
    if (!inGroup || !record.IsInUse() || CheckRepeaterRecord(record, kCheckError) != 0) {
        // Two dash pieces, laid out against samples shaped like a frequency's integer and fraction
        // parts.
        DrawTextAt(canvas, "----.", "9999.", x, y, 2, true);
        DrawTextAt(canvas, "------", "999999", x, y, 2, true);
        return;
    }
    // The label's start is kept so the mode column is measured from it, whichever kind of label
    // follows.
    const int labelX = x;
    switch (GetRptLabelKind(record)) {
    case 0: canvas.TextOut(x, y, TrimRightBlanks(FilterJapaneseText(FieldText(record.name, kNameWidth)))); break;
    case 1: canvas.TextOut(x, y, FieldText(record.rptCall, kCallWidth)); break;
    case 2: DrawTextAt(canvas, FreqText(record.freq), kFreqSample, x, y, 2, false); break;
    default: DrawTextAt(canvas, "----.------", kFreqSample, x, y, 2, false); break;
    }
    // DV entries and calls without the mode flag end after the label.
    if (!modeFlag || record.rptMode == kModeDv)
        return;
    const int labelWidth = LeadingInt(GetFieldString(cell.GetKeyText(), ',', 1));
    const std::string mode =
        indMain::Instance().CellCache().GetText("GI_Sheet_Sel_Rpt_Mode", cell::FlexMark_RptMode, record.rptMode);
    // With a label width of 120 and two blanks measuring 8, the mode is drawn at labelX + 128.
    canvas.TextOut(labelX + labelWidth + canvas.TextWidth("  "), y, "(" + mode + ")");
}

void RegisterRepeaterPickerCells(cmcCellCaseTable& cases, stHubServices&)
{
    // Both entry variants share one handler, which tells them apart by cell id.
    cases.Register(cell::FlexDrGrp, &RptGroupItem);
    cases.Register(cell::FlexDrNo, cell::FlexDrNoW, &RptEntryItem);
}
