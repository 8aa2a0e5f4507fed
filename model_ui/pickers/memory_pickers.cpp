#include "model_ui/pickers/memory_pickers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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
#include "model_ui/editors/value_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "settings/language.h"
#include "ui/grid/canvas.h"
#include "ui/grid/grid.h"
#include "ui/sheet/private_catalog.h"

using namespace editor;

namespace {

const std::string kGroupList = "GI_Sheet_Sel_MchGroup";
const std::string kChannelList = "GI_Sheet_Sel_MchCh";
const std::string kModeList = "GI_Sheet_Sel_Mch_Mode";
constexpr int kLastMemGroup = 99;
constexpr int kNoGroupItemLine = 3;  // "---" in the group list's items
constexpr int kModeItems = 26;       // mode bytes that may have an item
constexpr int kNameWidth = 16;
const char kFreqSample[] = "9999.999999";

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

// "05: name" of memory group 0..99, for cells and list captions.
std::string MemGroupLabelText(const std::uint8_t* image, int g)
{
    std::string label;
    FormatMemGroupLabel(label, image, g, 0);
    return TrimRightBlanks(FilterJapaneseText(label));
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

std::string FormatNumber(const char* format, int n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// The channel's frequency in MHz, laid out as kFreqSample.
std::string FreqText(const datCh& record)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%4u.%06u", record.freq / 1000000u, record.freq % 1000000u);
    return buf;
}

// ---- Item cells -----------------------------------------------------------------------------

void MemGroupItem(stCellRun& run)
{
    const int g = run.cell.index;
    run.capsule.displayText = g >= 0 && g <= kLastMemGroup ? MemGroupLabelText(run.image, g)
                                                            : TrimRightBlanks(run.cell.GetCaption());
}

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

// ---- Shared by the pickers ----------------------------------------------------------------------

bool IsAllDigits(const std::string& text)
{
    return !text.empty()
           && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool TakeTypedGroup(const cmcCellCapsule& capsule, std::int32_t& group, bool noGroup, int noGroupValue, int shownFrom,
                    const std::function<bool(int)>& accepts)
{
    std::string typed = capsule.typedText;
    TrimBlanks(typed);
    if (typed.empty()) {
        if (!noGroup)
            return false;
        group = noGroupValue;
        return true;
    }
    if (!IsAllDigits(typed) || typed.size() > 3)
        return false;
    const int g = LeadingInt(typed) - shownFrom;
    if (g < 0 || !accepts(g))
        return false;
    group = g;
    return true;
}

bool TakePick(const cmcCellCapsule& capsule, int itemCellId, std::int32_t& value)
{
    if (!IsPickOf(capsule, itemCellId))
        return false;
    value = capsule.callerCapsule->cell->index;
    return true;
}

bool ShowAndTakeKey(cmcCellCapsule& capsule, const std::string& shown, const std::string& editText, int& result)
{
    capsule.displayText = shown;
    if (!HasGrid(capsule))
        return false;
    const int key = capsule.keyCode;
    if (IsDigitKey(key)) {
        OpenEditorWithKey(capsule, key, result);
    } else if (key == kKeyF2) {
        capsule.displayText = editText;
        OpenEditorOnText(capsule, result, false);
    }
    return key == kKeyEnter || key == kKeySpace || key == kKeyBackSpace;
}

bool RunListEditor(cmcCellCapsule& capsule, const std::string& listKey, std::vector<std::string> lines,
                   std::int32_t& value, int itemCellId, int& result)
{
    const std::string shown = capsule.displayText;
    cuiPrivateCatalog list(std::move(lines));
    std::uint32_t v = static_cast<std::uint32_t>(value);
    const bool changed = EditSelectionCore(capsule, listKey, v, value, itemCellId, result, list, false);
    capsule.displayText = shown;
    if (changed)
        value = static_cast<std::int32_t>(v);
    return changed;
}

// ---- Lists ------------------------------------------------------------------------------------

std::vector<std::string> MemGroupListLines(const std::uint8_t* image, int current, int highest, bool listAll,
                                           bool noGroup, bool withCaptions)
{
    cmcGTex& catalog = cmcGTex::Instance();
    const std::string data = kGroupList + "_Data";
    // Lines 1..4 of the data section are the list's section keys and basic cell.
    std::vector<std::string> lines;
    for (int i = 1; i <= 4; ++i)
        lines.push_back(catalog.GetLine(data, i));
    if (noGroup)
        lines.push_back(catalog.GetLine(kGroupList + "_Cells", kNoGroupItemLine));
    const std::string format = catalog.GetLine(data, 0);
    for (int g = 0; g <= std::min(highest, kLastMemGroup); ++g) {
        if (g != current && !listAll && GetMemGroupChCount(image, g) == 0)
            continue;
        const std::string caption = withCaptions ? PickerItemCaption(MemGroupLabelText(image, g)) : std::string();
        lines.push_back(FormatCatalogText(format, {static_cast<long long>(g), caption}));
    }
    lines.push_back("#");
    lines.push_back("#End_Of_Ovl");
    return lines;
}

std::vector<std::string> MemChannelListLines(std::uint8_t* image, int group, int current, bool listAll,
                                             bool wideItem, cuiCanvas* canvas)
{
    cmcGTex& catalog = cmcGTex::Instance();
    const std::string data = kChannelList + "_Data";
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(catalog.GetLine(data, i));
    // The item: the cell name put into the catalog's format, which then takes
    // the slot and the group; its caption is a sample that sizes the column.
    const std::string cellName = catalog.GetLine(kChannelList + "_CellType", wideItem ? 1 : 0);
    const std::string format =
        FormatCatalogText(catalog.GetLine(kChannelList + "_Cells", group == kGroup100 ? 1 : 0), {cellName});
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
    lines.push_back("#");
    lines.push_back("#End_Of_Ovl");
    return lines;
}

// ---- Editors ------------------------------------------------------------------------------------

bool EditMemGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, int highest, bool listAll, bool noGroup,
                            int options, int& result)
{
    (void)options;
    const std::uint8_t* image = indMain::Instance().CurrentBytes();
    const int last = std::min(highest, kLastMemGroup);
    if (capsule.inputSource == 1)
        return TakeTypedGroup(capsule, group, noGroup, kNoMemGroup, 0, [&](int g) {
            return g <= last && (listAll || GetMemGroupChCount(image, g) != 0);
        });
    if (capsule.callerCapsule)
        return TakePick(capsule, cell::FlexMchGrp, group);
    const std::string shown = group >= 0 && group <= kLastMemGroup
                                  ? MemGroupLabelText(image, group)
                                  : GetCatalogListItemText(kGroupList, cell::FlexMchGrp, group, cmcGTex::Instance());
    const std::string number = group == kNoMemGroup ? std::string() : FormatNumber("%02d", group);
    if (!ShowAndTakeKey(capsule, shown, number, result))
        return false;
    return RunListEditor(capsule, kGroupList,
                         MemGroupListLines(image, group, highest, listAll, noGroup, capsule.keyCode == kKeyEnter),
                         group, cell::FlexMchGrp, result);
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
    const std::string shown = FormatNumber(group == kGroup100 ? "%03d" : "%02d", slot);
    if (!ShowAndTakeKey(capsule, shown, shown, result))
        return false;
    // Texts are measured as the grid of the opening sheet draws them.
    cuiCanvas* canvas =
        capsule.keyCode == kKeyEnter ? &qobject_cast<cuiGrid*>(capsule.ownerControl)->Canvas() : nullptr;
    return RunListEditor(capsule, kChannelList, MemChannelListLines(image, group, slot, listAll, wideItem, canvas),
                         slot, itemCellId, result);
}

// ---- Drawing ------------------------------------------------------------------------------------

void DrawMemChannelItem(cmcCellCapsule& capsule, int group, int slot)
{
    if (!capsule.canvas || !capsule.drawRect || !capsule.cell)
        return;
    cuiCanvas& canvas = *capsule.canvas;
    const std::string& caption = capsule.cell->GetCaption();
    int width = 0, height = 0;
    MeasureTextLines(canvas, caption.c_str(), width, height);
    const cmcCellCapsule::Rect& r = *capsule.drawRect;
    int x = CalcTextLeft(r, capsule.cell->HAlign(), capsule.drawScale, width);
    const int y = CalcTextTop(r, capsule.cell->VAlign(), capsule.drawScale, height);
    capsule.displayText.clear();
    canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);

    const bool threeDigits = group == kGroup100;
    DrawTextAt(canvas, FormatNumber(threeDigits ? "%03d: " : "%02d: ", slot), threeDigits ? "999: " : "99: ", x, y, 2,
               true);
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    datCh record(image);
    if (!ReadListableSlot(image, group, slot, record)) {
        DrawTextAt(canvas, "----.", "9999.", x, y, 2, true);
        DrawTextAt(canvas, "------", "999999", x, y, 2, true);
        return;
    }
    DrawTextAt(canvas, FreqText(record), kFreqSample, x, y, 2, true);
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
    DrawTextAt(canvas, FreqText(record) + "  ", std::string(kFreqSample) + "  ", at, y, 2, true);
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
