/*
 * Runs a group-number cell and its selection list. A stGroupPickerKind supplies the callbacks and
 * limits: label format, member counts for typing and listing, the last group, the no-group value,
 * the shown offset and the catalog list key. EditGroupPickerCell handles typed input first, then a
 * picker answer, and otherwise shows the label and reacts to keys. On Enter, Space or BackSpace it
 * builds the list with GroupListLines and runs it through RunListEditor, which keeps the shown
 * text. The other helpers build list head and end lines, format numbers and frequencies, and start
 * drawing an item.
 */
#include "model_ui/pickers/group_picker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/textutil.h"
#include "catalog/gtex.h"
#include "model/indmain.h"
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

// Allowing at most three typed digits also keeps LeadingInt well within range.
constexpr int kMaxTypedDigits = 3;

bool IsAllDigits(const std::string& text)
{
    // Empty text is not all digits.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string GroupLabel(const stGroupPickerKind& kind, const std::uint8_t* image, int g, int leadingBlank)
{
    std::string label;
    kind.formatLabel(label, image, g, leadingBlank);
    // Labels are filtered for Japanese text first and then lose their trailing blanks.
    return TrimRightBlanks(FilterJapaneseText(label));
}

// Only 0..lastGroup are real groups; any other value is shown as a catalog list item instead.
bool IsGroup(const stGroupPickerKind& kind, int group) { return group >= 0 && group <= kind.lastGroup; }

// A group number typed in the in-place editor: an empty text is no group
// (with the no-group flag), else at most three digits naming a group up to
// `last` that the kind takes.
bool TakeTypedGroup(const cmcCellCapsule& capsule, std::int32_t& group, const stGroupPickerKind& kind, int last,
                    bool listAll, bool noGroup, const std::uint8_t* image)
{
    std::string typed = capsule.typedText;
    TrimBlanks(typed);
    if (typed.empty()) {
        if (!noGroup)
            return false;
        group = kind.noGroup;
        return true;
    }
    if (!IsAllDigits(typed) || typed.size() > kMaxTypedDigits)
        return false;
    // Typed numbers are shown numbers, so shownFrom is taken off. Example: with shownFrom 1, "05"
    // gives group 4, while "0" gives -1 and is refused.
    const int g = LeadingInt(typed) - kind.shownFrom;
    // Unless listAll is set, a group whose typed count is zero cannot be typed.
    if (g < 0 || g > last || (!listAll && kind.typedCount(image, g) == 0))
        return false;
    group = g;
    return true;
}

}  // namespace

// ---- The group picker ---------------------------------------------------------------------------

bool EditGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, const stGroupPickerKind& kind, int highest,
                         bool listAll, bool noGroup, int& result)
{
    const std::uint8_t* image = indMain::Instance().CurrentBytes();
    // Typed input is checked against the lower of highest and the kind's last group.
    if (capsule.inputSource == 1)
        return TakeTypedGroup(capsule, group, kind, std::min(highest, kind.lastGroup), listAll, noGroup, image);
    // A caller capsule means this call carries a picker's answer; TakePick refuses answers from
    // another item id.
    if (capsule.callerCapsule)
        return TakePick(capsule, kind.itemCellId, group);
    const std::string shown = IsGroup(kind, group)
                                  ? GroupLabel(kind, image, group, 0)
                                  : GetCatalogListItemText(kind.listKey, kind.itemCellId, group, cmcGTex::Instance());
    // With numbersEveryGroup every value except the no-group one gets a number; otherwise only
    // real groups do.
    const bool numbered = kind.numbersEveryGroup ? group != kind.noGroup : IsGroup(kind, group);
    // Example: group 4 with shownFrom 1 gives "05", the text that F2 opens the editor on.
    const std::string number = numbered ? NumberText("%02d", group + kind.shownFrom) : std::string();
    // Only Enter, Space and BackSpace go on to the list.
    if (!ShowAndTakeKey(capsule, shown, number, result))
        return false;
    // Group captions are built only for Enter.
    return RunListEditor(capsule, kind.listKey,
                         GroupListLines(kind, image, group, highest, listAll, noGroup, capsule.keyCode == kKeyEnter),
                         group, kind.itemCellId, result);
}

std::vector<std::string> GroupListLines(const stGroupPickerKind& kind, const std::uint8_t* image, int current,
                                        int highest, bool listAll, bool noGroup, bool withCaptions)
{
    std::vector<std::string> lines = ListHeadLines(kind.listKey, 1);
    cmcGTex& catalog = cmcGTex::Instance();
    // The no-group item comes first, taken straight from the cells section.
    if (noGroup)
        lines.push_back(catalog.GetLine(kind.listKey + "_Cells", kind.noGroupItemLine));
    const std::string format = catalog.GetLine(kind.listKey + "_Data", 0);
    for (int g = 0; g <= std::min(highest, kind.lastGroup); ++g) {
        // The current group is always listed, even when it is empty, so the list holds the cell's
        // value.
        if (g != current && !listAll && kind.listedCount(image, g) == 0)
            continue;
        const std::string caption =
            withCaptions ? PickerItemCaption(GroupLabel(kind, image, g, kind.captionBlank)) : std::string();
        // Each group line fills the format with the group number and its caption, which is empty
        // when captions are off.
        lines.push_back(FormatCatalogText(format, {static_cast<long long>(g), caption}));
    }
    EndListLines(lines);
    return lines;
}

void ShowGroupItem(stCellRun& run, const stGroupPickerKind& kind)
{
    // The item's index is the group; non-group items show their own caption.
    const int g = run.cell.index;
    run.capsule.displayText =
        IsGroup(kind, g) ? GroupLabel(kind, run.image, g, 0) : TrimRightBlanks(run.cell.GetCaption());
}

// ---- The steps on a key -------------------------------------------------------------------------

bool TakePick(const cmcCellCapsule& capsule, int itemCellId, std::int32_t& value)
{
    if (!IsPickOf(capsule, itemCellId))
        return false;
    value = capsule.callerCapsule->cell->index;
    return true;
}

bool IsListKey(int key) { return key == kKeyEnter || key == kKeySpace || key == kKeyBackSpace; }

bool ShowAndTakeKey(cmcCellCapsule& capsule, const std::string& shown, const std::string& editText, int& result)
{
    // displayText is set before the grid test, so text queries also get the shown text.
    capsule.displayText = shown;
    if (!HasGrid(capsule))
        return false;
    const int key = capsule.keyCode;
    // A digit opens the editor on that digit, and F2 opens it on editText. Both set result but
    // return false, since neither is a list key.
    if (IsDigitKey(key)) {
        OpenEditorWithKey(capsule, key, result);
    } else if (key == kKeyF2) {
        capsule.displayText = editText;
        OpenEditorOnText(capsule, result, false);
    }
    return IsListKey(key);
}

cuiCanvas* EnterKeyCanvas(const cmcCellCapsule& capsule)
{
    auto* grid = qobject_cast<cuiGrid*>(capsule.ownerControl);
    // Only Enter on a grid-owned capsule gives a canvas; otherwise the result is null.
    return capsule.keyCode == kKeyEnter && grid ? &grid->Canvas() : nullptr;
}

bool RunListEditor(cmcCellCapsule& capsule, const std::string& listKey, std::vector<std::string> lines,
                   std::int32_t& value, int itemCellId, int& result)
{
    // The display text is saved and restored, so whatever the selection core leaves there is
    // dropped.
    const std::string shown = capsule.displayText;
    cuiPrivateCatalog list(std::move(lines));
    std::uint32_t v = static_cast<std::uint32_t>(value);
    const bool changed = EditSelectionCore(capsule, listKey, v, value, itemCellId, result, list, false);
    capsule.displayText = shown;
    // v is written back only when the core reports a change.
    if (changed)
        value = static_cast<std::int32_t>(v);
    return changed;
}

// ---- The lists ----------------------------------------------------------------------------------

std::vector<std::string> ListHeadLines(const std::string& listKey, int first)
{
    cmcGTex& catalog = cmcGTex::Instance();
    const std::string data = listKey + "_Data";
    std::vector<std::string> lines;
    for (int i = first; i < first + 4; ++i)
        lines.push_back(catalog.GetLine(data, i));
    return lines;
}

std::string DrawnItemFormat(const std::string& listKey, int cellsLine, bool wideItem)
{
    cmcGTex& catalog = cmcGTex::Instance();
    const std::string cellName = catalog.GetLine(listKey + "_CellType", wideItem ? 1 : 0);
    return FormatCatalogText(catalog.GetLine(listKey + "_Cells", cellsLine), {cellName});
}

void EndListLines(std::vector<std::string>& lines)
{
    // Every list built here ends with these two lines; a '#' line is also where WalkListLines
    // stops.
    lines.push_back("#");
    lines.push_back("#End_Of_Ovl");
}

// ---- Drawing an item ----------------------------------------------------------------------------

std::string FreqText(std::uint32_t hertz)
{
    char buf[24];
    // Shows hertz as megahertz with six fraction digits and an integer part at least four wide.
    // Example: 145500000 gives " 145.500000".
    std::snprintf(buf, sizeof buf, "%4u.%06u", hertz / 1000000u, hertz % 1000000u);
    return buf;
}

std::string NumberText(const char* format, int n)
{
    char buf[24];
    // format must take exactly one int.
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

bool StartItemDrawing(cmcCellCapsule& capsule, int& x, int& y)
{
    // Unlike DrawCellTextAligned, there is no fallback to the cell rectangle.
    if (!capsule.canvas || !capsule.drawRect || !capsule.cell)
        return false;
    cuiCanvas& canvas = *capsule.canvas;
    const cmcCellObj& cell = *capsule.cell;
    int width = 0, height = 0;
    // Placement follows the caption's extent, so every item of the cell starts at the same point.
    MeasureTextLines(canvas, cell.GetCaption().c_str(), width, height);
    const cmcCellCapsule::Rect& r = *capsule.drawRect;
    x = CalcTextLeft(r, cell.HAlign(), capsule.drawScale, width);
    y = CalcTextTop(r, cell.VAlign(), capsule.drawScale, height);
    // displayText is emptied, since the item is drawn on the canvas instead.
    capsule.displayText.clear();
    canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
    return true;
}

void DrawItemDashes(cuiCanvas& canvas, int x, int y)
{
    // The dash texts match FreqText's integer part with its point and its six-digit fraction, each
    // paired with a digit text of the same length.
    DrawTextAt(canvas, "----.", "9999.", x, y, 2, true);
    DrawTextAt(canvas, "------", "999999", x, y, 2, true);
}
