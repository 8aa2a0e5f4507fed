#include "model_ui/pickers/repeater_pickers.h"

#include <string>
#include <vector>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/fcache.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "model/indmain.h"
#include "model/list_refs.h"
#include "model/record_checks.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/pickers/group_picker.h"
#include "model_ui/setmode/home_scope_cells.h"
#include "model_ui/setmode/setmode_cells.h"
#include "settings/language.h"
#include "ui/grid/canvas.h"

using namespace editor;

namespace {

const std::string kGroupList = "GI_Sheet_Sel_DrGroup";
const std::string kEntryList = "GI_Sheet_Sel_DrNo";
constexpr int kLastRptGroup = 49;
constexpr int kModeItems = 4;  // repeater modes FM, FM-N, DV and DD
constexpr int kNameWidth = 16;
constexpr int kCallWidth = 8;
constexpr int kModeDv = 2;
constexpr int kMarkRight = 2;
const char kNoFreq[] = "----.------";

// The repeater groups 0..49, shown from 01, and "---": a typed group is one
// with entries, the list offers those with entries usable for DR.
const stGroupPickerKind kRptGroups{
    .listKey = kGroupList,
    .itemCellId = cell::FlexDrGrp,
    .noGroupItemLine = 0,
    .lastGroup = kLastRptGroup,
    .noGroup = kNoRptGroup,
    .shownFrom = 1,
    .numbersEveryGroup = false,
    .formatLabel = &FormatRptGroupLabel,
    .captionBlank = 1,
    .typedCount = &GetRptGroupCount,
    .listedCount = &CountUsableRptInGroup,
};

std::string FieldText(const char* field, int width)
{
    return TrimRightBlanks(FixedFieldToText(reinterpret_cast<const std::uint8_t*>(field), width, ' '));
}

// The entries of the group that holds the home channel's DR repeater (none
// when it has none): the entry items beyond them show their caption.
int HomeDrGroupCount(const std::uint8_t* image)
{
    return GetRptGroupCount(image, GetRptGroupOfIndex(image, GetHmchRepeater(image)));
}

std::string ModeText(int mode)
{
    return indMain::Instance().CellCache().GetText("GI_Sheet_Sel_Rpt_Mode", cell::FlexMark_RptMode, mode);
}

// An entry of the repeater group that the picker may offer: in the group
// and within the radio's frequency range.
bool ReadListableEntry(std::uint8_t* image, int group, int slot, datCh& record)
{
    if (slot < 0 || slot >= GetRptGroupCount(image, group))
        return false;
    record.Read(kChRepeater, GetRptIndex(image, group, slot));
    return CheckRepeaterRecord(record, kCheckError) == 0;
}

// The label of an entry as the picker's sample measures it.
std::string LabelText(const datCh& record, int kind)
{
    switch (kind) {
    case 0: return TrimRightBlanks(FilterJapaneseText(FieldText(record.name, kNameWidth)));
    case 1: return FieldText(record.rptCall, kCallWidth);
    case 2: return kFreqSample;
    default: return kNoFreq;
    }
}

// ---- Item cells -----------------------------------------------------------------------------

void RptGroupItem(stCellRun& run) { ShowGroupItem(run, kRptGroups); }

// An entry item: drawn from the image (group = the first comma field of the
// link argument, slot = the index) while the pop-up draws it; otherwise its
// caption. Wide items show the entry's marks.
void RptEntryItem(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const int slot = run.cell.index;
    if (!c.canvas || !c.drawRect || slot >= HomeDrGroupCount(run.image)) {
        c.displayText = run.cell.GetCaption();
        return;
    }
    const int group = LeadingInt(GetFieldString(run.cell.GetKeyText(), ',', 0));
    DrawRptEntryItem(c, group, slot, true);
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
    if (!IsBlankField(record.name, kNameWidth))
        return 0;
    if (!IsBlankField(record.rptCall, kCallWidth))
        return 1;
    return record.freq != 0 ? 2 : 3;
}

void DrawRptEntryItem(cmcCellCapsule& capsule, int group, int slot, bool modeFlag)
{
    int x = 0, y = 0;
    if (!StartItemDrawing(capsule, x, y))
        return;
    cuiCanvas& canvas = *capsule.canvas;
    const cmcCellObj& cell = *capsule.cell;
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    datCh record(image);
    const bool inGroup = slot >= 0 && slot < GetRptGroupCount(image, group);
    if (inGroup)
        record.Read(kChRepeater, GetRptIndex(image, group, slot));
    if (!inGroup || !record.IsInUse() || CheckRepeaterRecord(record, kCheckError) != 0) {
        DrawItemDashes(canvas, x, y);
        return;
    }
    const int labelX = x;
    switch (GetRptLabelKind(record)) {
    case 0: canvas.TextOut(x, y, TrimRightBlanks(FilterJapaneseText(FieldText(record.name, kNameWidth)))); break;
    case 1: canvas.TextOut(x, y, FieldText(record.rptCall, kCallWidth)); break;
    case 2: DrawTextAt(canvas, FreqText(record.freq), kFreqSample, x, y, 2, false); break;
    default: DrawTextAt(canvas, kNoFreq, kFreqSample, x, y, 2, false); break;
    }
    if (!modeFlag || record.rptMode == kModeDv)
        return;
    const int labelWidth = LeadingInt(GetFieldString(cell.GetKeyText(), ',', 1));
    const std::string mode =
        indMain::Instance().CellCache().GetText("GI_Sheet_Sel_Rpt_Mode", cell::FlexMark_RptMode, record.rptMode);
    canvas.TextOut(labelX + labelWidth + canvas.TextWidth("  "), y, "(" + mode + ")");
}

// ---- Lists ------------------------------------------------------------------------------------

std::vector<std::string> RptGroupListLines(const std::uint8_t* image, int current, int highest, bool listAll,
                                           bool noGroup, bool withCaptions)
{
    return GroupListLines(kRptGroups, image, current, highest, listAll, noGroup, withCaptions);
}

std::vector<std::string> RptEntryListLines(std::uint8_t* image, int group, int current, bool listAll, bool wideItem,
                                           cuiCanvas* canvas)
{
    std::vector<std::string> lines = ListHeadLines(kEntryList, 0);
    // The item takes the slot, the group and the label width W.
    const std::string format = DrawnItemFormat(kEntryList, 0, wideItem);

    // Entries within the radio's range that are the current one or usable
    // for DR (all of them with the list-all flag). With a canvas, each label
    // kind keeps its widest text, and the modes of non-DV entries their widest.
    std::vector<int> listed;
    std::string widest[4];
    int widths[4] = {-1, -1, -1, -1};
    std::string mode;
    int modeWidth = -1;
    datCh record(image);
    for (int slot = 0; slot < GetRptGroupCount(image, group); ++slot) {
        if (!ReadListableEntry(image, group, slot, record))
            continue;
        if (slot != current && !listAll && !IsRptUsable(record))
            continue;
        listed.push_back(slot);
        if (!canvas)
            continue;
        const int kind = GetRptLabelKind(record);
        std::string text = LabelText(record, kind);
        const int w = canvas->TextWidth(text);
        if (w > widths[kind]) {
            widths[kind] = w;
            widest[kind] = std::move(text);
        }
        if (record.rptMode >= 0 && record.rptMode < kModeItems && record.rptMode != kModeDv) {
            std::string m = ModeText(record.rptMode);
            const int mw = canvas->TextWidth(m);
            if (mw > modeWidth) {
                modeWidth = mw;
                mode = std::move(m);
            }
        }
    }
    // The widest label of all (the higher kind on equal widths) gives W and
    // starts the sample; the widest mode follows it.
    int labelWidth = 0;
    std::string sample;
    if (canvas) {
        int best = -1;
        for (int kind = 0; kind < 4; ++kind)
            if (widths[kind] >= 0 && (best < 0 || widths[kind] >= widths[best]))
                best = kind;
        if (best >= 0) {
            labelWidth = widths[best];
            sample = PickerItemCaption(widest[best]);
        }
        if (modeWidth >= 0)
            sample += "\\_\\_(" + PickerItemCaption(mode) + ")";
        sample += "\\_";
    }
    for (const int slot : listed)
        lines.push_back(FormatCatalogText(format, {static_cast<long long>(slot), static_cast<long long>(group),
                                                   static_cast<long long>(labelWidth)})
                        + sample);
    EndListLines(lines);
    return lines;
}

// ---- Editors ------------------------------------------------------------------------------------

bool EditRptGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, int highest, bool listAll, bool noGroup,
                            int options, int& result)
{
    (void)options;
    return EditGroupPickerCell(capsule, group, kRptGroups, highest, listAll, noGroup, result);
}

bool EditRptEntryPickerCell(cmcCellCapsule& capsule, std::int32_t& slot, int group, bool listAll, bool wideItem,
                            int& result)
{
    if (group < 0 || group > kLastRptGroup) {
        capsule.displayText = "---";
        return false;
    }
    if (capsule.canvas && capsule.drawRect)
        DrawRptEntryItem(capsule, group, slot, false);
    const int itemCellId = wideItem ? cell::FlexDrNoW : cell::FlexDrNo;
    if (capsule.callerCapsule)
        return TakePick(capsule, itemCellId, slot);
    // The entry is only picked, never typed.
    if (!HasGrid(capsule) || !IsListKey(capsule.keyCode))
        return false;
    return RunListEditor(
        capsule, kEntryList,
        RptEntryListLines(indMain::Instance().CurrentBytes(), group, slot, listAll, wideItem, EnterKeyCanvas(capsule)),
        slot, itemCellId, result);
}

void DrawRptInfo(cmcCellCapsule& capsule, cuiCanvas& canvas, int x, int y, const datCh& record)
{
    (void)capsule;
    canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
    if (!record.IsInUse()) {
        canvas.TextOut(x, y, kNoFreq);
        return;
    }
    int at = x + canvas.TextWidth("0");
    DrawTextAt(canvas, FieldText(record.rptCall, kCallWidth), "WWWWWWWW  ", at, y, 0, true);
    const bool noFreq = record.freq == 0 || CheckRepeaterRecord(record, kCheckError) != 0;
    DrawTextAt(canvas, (noFreq ? std::string(kNoFreq) : FreqText(record.freq)) + "  ", std::string(kFreqSample) + "  ",
               at, y, 2, true);
    DrawTextAt(canvas, ModeText(record.rptMode), ModeText(1), at, y, 0, true);
}

// ---- Home channel cells ---------------------------------------------------------------------------

namespace {

void MarkHomeRepeater(stCellRun& run)
{
    if (CheckHmchRepeater(run.image, kCheckWarning))
        run.capsule.stateFlags |= cmcCellCapsule::kStateWarning;
    if (CheckHmchRepeater(run.image, kCheckError))
        run.capsule.stateFlags |= cmcCellCapsule::kStateError;
}

// The group: a new group takes its first usable repeater (without one the
// repeater stays); "---" clears the home repeater.
void HomeRepeaterGroup(stCellRun& run)
{
    const int index = GetHmchRepeater(run.image);
    std::int32_t group = index == kNoHmchRepeater ? kNoRptGroup : GetRptGroupOfIndex(run.image, index);
    if (EditRptGroupPickerCell(run.capsule, group, kLastRptGroup, false, true, 0, run.result)) {
        if (group == kNoRptGroup) {
            ClearHmchRepeater(run.image);
        } else {
            datCh record(run.image);
            for (int slot = 0; slot < GetRptGroupCount(run.image, group); ++slot) {
                const int i = GetRptIndex(run.image, group, slot);
                if (IsRptUsable(record.Read(kChRepeater, i))) {
                    SetHmchRepeater(run.image, i);
                    break;
                }
            }
        }
        RedrawWholeSheet(run);
    }
    run.capsule.displayText = TrimRightBlanks(run.capsule.displayText);
}

// The entry: the index moves by the change of position within the group.
void HomeRepeaterEntry(stCellRun& run)
{
    const int index = GetHmchRepeater(run.image);
    const int group = GetRptGroupOfIndex(run.image, index);
    const int before = group <= kLastRptGroup ? GetRptSlotInGroup(run.image, index) : 0;
    std::int32_t slot = before;
    if (EditRptEntryPickerCell(run.capsule, slot, group, false, true, run.result)) {
        ShiftHmchRepeater(run.image, 0, slot - before);
        RedrawWholeSheet(run);
    }
    MarkHomeRepeater(run);
}

void HomeRepeaterInfo(stCellRun& run)
{
    const int index = GetHmchRepeater(run.image);
    int left = 0, top = 0;
    if (!PlaceHomeInfoText(run, left, top) || index == kNoHmchRepeater)
        return;
    datCh record(run.image);
    record.Read(kChRepeater, index);
    DrawRptInfo(run.capsule, *run.capsule.canvas, left, top, record);
}

}  // namespace

void RegisterRepeaterPickerCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(cell::FlexDrGrp, &RptGroupItem);
    cases.Register(cell::FlexDrNo, cell::FlexDrNoW, &RptEntryItem);
    cases.Register(cell::CL_Common_HmchDrGrp, &HomeRepeaterGroup);
    cases.Register(cell::CL_Common_HmchDrNo, &HomeRepeaterEntry);
    cases.Register(cell::CL_Common_HmchDrInfo, &HomeRepeaterInfo);
}
