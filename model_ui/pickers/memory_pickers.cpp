#include "model_ui/pickers/memory_pickers.h"

#include <algorithm>

#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/fcache.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/memgroup.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model/record_checks.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/pickers/group_picker.h"
#include "settings/language.h"
#include "ui/grid/canvas.h"

using namespace editor;

namespace {

const std::string kGroupList = "GI_Sheet_Sel_MchGroup";
const std::string kChannelList = "GI_Sheet_Sel_MchCh";
const std::string kModeList = "GI_Sheet_Sel_Mch_Mode";
constexpr int kLastMemGroup = 99;
constexpr int kNoGroupItemLine = 3;  // "---" in the group list's items
constexpr int kModeItems = 26;       // mode bytes that may have an item
constexpr int kNameWidth = 16;

// The memory groups 0..99 and "---"; the picker neither offers nor takes the
// special groups 100..102, but F2 shows their numbers.
const stGroupPickerKind kMemGroups{
    .listKey = kGroupList,
    .itemCellId = cell::FlexMchGrp,
    .noGroupItemLine = kNoGroupItemLine,
    .lastGroup = kLastMemGroup,
    .noGroup = kNoMemGroup,
    .shownFrom = 0,
    .numbersEveryGroup = true,
    .formatLabel = &FormatMemGroupLabel,
    .captionBlank = 0,
    .typedCount = &GetMemGroupChCount,
    .listedCount = &GetMemGroupChCount,
};

// The channel's name as shown: up to a zero byte, Japanese characters
// filtered for the environment, without trailing blanks.
std::string ChannelName(const datCh& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.name);
    return TrimRightBlanks(FilterJapaneseText(FixedFieldToText(bytes, kNameWidth, ' ')));
}

std::string ModeText(int mode)
{
    return indMain::Instance().CellCache().GetText(kModeList, cell::CL_FlexMark_Mode, mode);
}

// The number of slots of a group: 100 for the memory groups and the skip
// channels, 4 for the call channels, none for group 100 or any other.
int SlotCount(const std::uint8_t* image, int group)
{
    const int kind = MemGroupToChType(group);
    if (kind == 0)
        return 0;
    return std::max(0, MakeGroupIdOfChType(image, kind, group, false).count);
}

// The record of a slot that is in use and within the radio's frequency
// range (the error check fires for nothing else); false for any other slot.
bool ReadListableSlot(std::uint8_t* image, int group, int slot, datCh& record)
{
    if (slot < 0 || slot >= SlotCount(image, group) || IsMemSlotUnused(image, group, slot))
        return false;
    record.Read(MemGroupToChType(group), MemGroupSlotToIndex(group, slot));
    return CheckChannelRecord(record, kCheckError) == 0;
}

// The mode column of a channel item's caption (its sample): after the first
// word and its blank, the frequency sample and two characters, up to and
// including the next blank.
std::string ModeSampleOfCaption(const std::string& caption)
{
    std::size_t at = caption.find(' ');
    if (at == std::string::npos)
        return {};
    at += 1 + sizeof kFreqSample - 1 + 2;
    if (at >= caption.size())
        return {};
    const std::size_t blank = caption.find(' ', at);
    return caption.substr(at, blank == std::string::npos ? std::string::npos : blank - at + 1);
}

// ---- Item cells -----------------------------------------------------------------------------

void MemGroupItem(stCellRun& run) { ShowGroupItem(run, kMemGroups); }

// A channel item: drawn from the image (group = the link argument, slot =
// the index); otherwise its caption. Wide items show the channel's marks.
void MemChannelItem(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    if (!c.canvas || !c.drawRect) {
        c.displayText = run.cell.GetCaption();
        return;
    }
    const int group = run.cell.HasKeyText() ? LeadingInt(run.cell.GetKeyText()) : 0;
    const int slot = run.cell.index;
    DrawMemChannelItem(c, group, slot);
    if (run.cell.cellId != cell::FlexMchChW)
        return;
    c.markPosition = 2;
    if (CheckMemChannelAt(run.image, group, slot, kCheckWarning))
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    if (CheckMemChannelAt(run.image, group, slot, kCheckError))
        c.stateFlags |= cmcCellCapsule::kStateError;
}

}  // namespace

// ---- Lists ------------------------------------------------------------------------------------

std::vector<std::string> MemGroupListLines(const std::uint8_t* image, int current, int highest, bool listAll,
                                           bool noGroup, bool withCaptions)
{
    return GroupListLines(kMemGroups, image, current, highest, listAll, noGroup, withCaptions);
}

std::vector<std::string> MemChannelListLines(std::uint8_t* image, int group, int current, bool listAll,
                                             bool wideItem, cuiCanvas* canvas)
{
    std::vector<std::string> lines = ListHeadLines(kChannelList, 0);
    // The item takes the slot and the group; its caption is a sample that
    // sizes the column (with three digits for group 100).
    const std::string format = DrawnItemFormat(kChannelList, group == kGroup100 ? 1 : 0, wideItem);
    const int count = SlotCount(image, group);

    // The slots in use and in range, and unused ones when all are listed or
    // the current one. With a canvas the sample grows by the widest mode and
    // name of the listed channels. Names go in only after the format has
    // been filled, escaped for the markup.
    std::vector<int> listed;
    std::string mode, name;
    int modeWidth = -1, nameWidth = -1;
    datCh record(image);
    for (int slot = 0; slot < count; ++slot) {
        if (IsMemSlotUnused(image, group, slot)) {
            if (slot == current || listAll)
                listed.push_back(slot);
            continue;
        }
        if (!ReadListableSlot(image, group, slot, record))
            continue;
        listed.push_back(slot);
        if (!canvas)
            continue;
        if (record.mode < kModeItems) {
            std::string text = ModeText(record.mode);
            const int w = canvas->TextWidth(text);
            if (w > modeWidth) {
                modeWidth = w;
                mode = std::move(text);
            }
        }
        std::string text = ChannelName(record);
        const int w = text.empty() ? -1 : canvas->TextWidth(text);
        if (w > nameWidth) {
            nameWidth = w;
            name = std::move(text);
        }
    }
    std::string widening;
    if (canvas) {
        if (modeWidth >= 0)
            widening += "  " + PickerItemCaption(mode);
        if (nameWidth >= 0)
            widening += "  (" + PickerItemCaption(name) + ")";
        widening += "\\_";
    }
    for (const int slot : listed)
        lines.push_back(FormatCatalogText(format, {static_cast<long long>(slot), static_cast<long long>(group)})
                        + widening);
    EndListLines(lines);
    return lines;
}

// ---- Editors ------------------------------------------------------------------------------------

bool EditMemGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, int highest, bool listAll, bool noGroup,
                            int options, int& result)
{
    (void)options;
    return EditGroupPickerCell(capsule, group, kMemGroups, highest, listAll, noGroup, result);
}

bool EditMemChannelPickerCell(cmcCellCapsule& capsule, std::int32_t& slot, int group, bool listAll, bool wideItem,
                              int& result)
{
    if (group < 0 || group > kCallGroup) {
        capsule.displayText = "---";
        return false;
    }
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    if (capsule.inputSource == 1) {
        std::string typed = capsule.typedText;
        TrimBlanks(typed);
        typed = KeepDigitsAndText(typed, "-");
        if (typed.empty())
            return false;
        const int n = ParseRoundedInt(typed);
        if (n < 0 || n >= SlotCount(image, group) || (!listAll && IsMemSlotUnused(image, group, n)))
            return false;
        slot = n;
        return true;
    }
    const int itemCellId = wideItem ? cell::FlexMchChW : cell::FlexMchCh;
    if (capsule.callerCapsule)
        return TakePick(capsule, itemCellId, slot);
    const std::string shown = NumberText(group == kGroup100 ? "%03d" : "%02d", slot);
    if (!ShowAndTakeKey(capsule, shown, shown, result))
        return false;
    return RunListEditor(capsule, kChannelList,
                         MemChannelListLines(image, group, slot, listAll, wideItem, EnterKeyCanvas(capsule)), slot,
                         itemCellId, result);
}

// ---- Drawing ------------------------------------------------------------------------------------

void DrawMemChannelItem(cmcCellCapsule& capsule, int group, int slot)
{
    int x = 0, y = 0;
    if (!StartItemDrawing(capsule, x, y))
        return;
    cuiCanvas& canvas = *capsule.canvas;
    const std::string& caption = capsule.cell->GetCaption();
    const bool threeDigits = group == kGroup100;
    DrawTextAt(canvas, NumberText(threeDigits ? "%03d: " : "%02d: ", slot), threeDigits ? "999: " : "99: ", x, y, 2,
               true);
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    datCh record(image);
    if (!ReadListableSlot(image, group, slot, record)) {
        DrawItemDashes(canvas, x, y);
        return;
    }
    DrawTextAt(canvas, FreqText(record.freq), kFreqSample, x, y, 2, true);
    x += canvas.TextWidth("  ");
    canvas.TextOut(x, y, ModeText(record.mode));
    x += canvas.TextWidth(ModeSampleOfCaption(caption));
    const std::string name = ChannelName(record);
    if (!name.empty())
        canvas.TextOut(x, y, "  (" + name + ")");
}

void DrawMemChannelInfo(cmcCellCapsule& capsule, cuiCanvas& canvas, int x, int y, const datCh& record, bool nameFlag)
{
    (void)capsule;
    canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
    if (!record.IsInUse()) {
        canvas.TextOut(x, y, "----.------");
        return;
    }
    int at = x;
    DrawTextAt(canvas, FreqText(record.freq) + "  ", std::string(kFreqSample) + "  ", at, y, 2, true);
    canvas.TextOut(at, y, ModeText(record.mode));
    if (!nameFlag)
        return;
    const std::string name = ChannelName(record);
    if (!name.empty())
        canvas.TextOut(x + canvas.TextWidth("0"), y + canvas.TextHeight("W"), "(" + name + ")");
}

void RegisterMemoryPickerCells(cmcCellCaseTable& cases, stHubServices& services)
{
    (void)services;
    cases.Register(cell::FlexMchGrp, &MemGroupItem);
    cases.Register(cell::FlexMchCh, cell::FlexMchChW, &MemChannelItem);
}
