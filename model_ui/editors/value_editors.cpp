/*
 * Editors for the sheet's cells: each takes a cmcCellCapsule and either commits a value or draws
 * it and reacts to a key. When inputSource is 1, the capsule carries text typed in an inline
 * editor; it is parsed and written to the value, and true is returned on a change. Otherwise the
 * value goes to displayText, and Space or BackSpace step it. Enter, F2 or a printable key open an
 * inline editor or a picker, reported through result. Selection lists read catalog lists either
 * directly, through the cell cache, or from a filtered private copy. The D-STAR call-sign path
 * edits the field, may run the repeater dialog, and then commits the channel record to the edit
 * state.
 */
#include "model_ui/editors/value_editors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/fcache.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/dstar_route.h"
#include "image/memgroup.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/hub/hub_links.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "settings/msgbox.h"
#include "ui/grid/canvas.h"
#include "ui/menus/flector.h"
#include "ui/sheet/private_catalog.h"

using namespace editor;

namespace {

// Shown character per digit code 0..15; typed E and F are stored as 14 and 15 and therefore show
// as * and #.
const char kDtmfDigits[] = "0123456789ABCD*#";
constexpr int kMemChannelCount = 1000;  // the pool of memory channels
constexpr int kSkipChannelGroup = 101;
// Largest UTC offset in minutes, 14:00, in either direction.
constexpr int kUtcLimit = 840;

// Only upper-case letters pass, so callers upper-case first.
bool IsCallSignChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == ' ';
}

// Halves round toward plus infinity, e.g. -2.5 gives -2.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The whole decimal number of a text with leading blanks allowed; 0 when the
// text is anything else (a trailing blank included).
int WholeNumberOrZero(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t digits = i;
    long long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Caps the accumulated value at 2^31 so a long digit run cannot overflow and -2147483648
        // still fits after negation.
        v = std::min<long long>(v * 10 + (text[i] - '0'), 1LL << 31);
        ++i;
    }
    // No digit after the optional sign, or anything after the digits, gives 0: '  -12' gives -12,
    // while '12 ' and '+' give 0.
    if (i == digits || i != text.size())
        return 0;
    // A positive value is capped at 2147483647.
    return static_cast<int>(text[start] == '-' ? -v : std::min<long long>(v, 0x7FFFFFFF));
}

// Moves the last word of a blank-filled field to its end (positions
// width-1 down to 1 are scanned).
bool MoveLastWordToEnd(std::string& text, int width, bool gatewayOnly)
{
    int last = -1;
    int gap = -1;
    // Position 0 is never scanned, so a word starting the field has no blank before it and is not
    // moved.
    for (int p = width - 1; p >= 1; --p) {
        const bool blank = text[static_cast<std::size_t>(p)] == ' ';
        // last is the rightmost non-blank and gap the rightmost blank followed by a non-blank, so
        // gap+1..last is always a single word.
        if (!blank && last < 0)
            last = p;
        if (blank && gap < 0 && p + 1 < width && text[static_cast<std::size_t>(p + 1)] != ' ')
            gap = p;
    }
    // With gatewayOnly the word must end in G. Example at width 8: 'JA1YX G ' has gap 5 and last
    // 6, so G is blanked and written at position 7, giving 'JA1YX  G'.
    if (gap < 0 || last < 0 || (gatewayOnly && text[static_cast<std::size_t>(last)] != 'G'))
        return false;
    const std::string run = text.substr(static_cast<std::size_t>(gap + 1), static_cast<std::size_t>(last - gap));
    std::fill(text.begin() + gap + 1, text.begin() + last + 1, ' ');
    text.replace(static_cast<std::size_t>(width) - run.size(), run.size(), run);
    return true;
}

}  // namespace

// ---- Small routines -------------------------------------------------------------------------

void NormalizeCallSignField(std::uint8_t* bytes, int length)
{
    // Lower-case letters are upper-cased in place; any other character outside the call-sign set
    // blanks the whole field, not just that byte.
    bool bad = false;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] >= 'a' && bytes[i] <= 'z')
            bytes[i] = static_cast<std::uint8_t>(bytes[i] - 'a' + 'A');
        if (!IsCallSignChar(bytes[i]))
            bad = true;
    }
    if (bad)
        std::memset(bytes, ' ', static_cast<std::size_t>(std::max(0, length)));
}

int FindByteIndex(std::uint8_t value, const std::uint8_t* table, int count)
{
    // Linear search; returns 255 when no entry equals the value.
    for (int i = 0; i < count; ++i)
        if (table[i] == value)
            return i;
    return 255;
}

void ShowTextWithEllipsis(cmcCellCapsule& capsule, const std::string& text)
{
    // Without a canvas, a rectangle or a text, displayText keeps its old value.
    if (!capsule.canvas || !capsule.drawRect || text.empty())
        return;
    cuiCanvas& canvas = *capsule.canvas;
    const cmcCellCapsule::Rect& r = *capsule.drawRect;
    const int align = capsule.cell ? capsule.cell->HAlign() : 0;
    std::string trimmed = text;
    TrimBlanks(trimmed);
    const int width = canvas.TextWidth(trimmed);
    const int left = std::max(CalcTextLeft(r, align, capsule.drawScale, width), r.left);
    // The room runs from the aligned left edge, never left of the rectangle, to one pixel short of
    // its right edge.
    const int room = r.right - left - 1;
    if (width <= room) {
        // When the trimmed form fits, the untrimmed text is shown.
        capsule.displayText = text;
        return;
    }
    // Shorter forms lose a whole character at a time, never half of a
    // double-byte one.
    while (!trimmed.empty()) {
        const std::size_t lastByte = trimmed.size() - 1;
        // When the last byte is the trailing byte of a double-byte character, both bytes go. If no
        // shortened form fits, displayText keeps its old value.
        trimmed.resize(GetSjisByteKind(trimmed, lastByte) == 2 ? lastByte - 1 : lastByte);
        const std::string form = trimmed + "...";
        if (canvas.TextWidth(form) <= room) {
            capsule.displayText = form;
            return;
        }
    }
}

bool DrawMaskCellText(cmcCellCapsule& capsule, const std::string& text)
{
    if (!capsule.canvas || !capsule.drawRect)
        return false;
    // An empty text shows 'error' and reports that nothing was drawn.
    if (text.empty()) {
        capsule.displayText = "error";
        return false;
    }
    cuiCanvas& canvas = *capsule.canvas;
    int width = 0, height = 0;
    MeasureTextLines(canvas, text.c_str(), width, height);
    const cmcCellCapsule::Rect& r = *capsule.drawRect;
    int x = RoundHalfUp(r.left + 4 * capsule.drawScale);
    const int y = RoundHalfUp(r.bottom - height - capsule.drawScale);
    // The address ends after its fourth part (the blank after it); the
    // mask follows.
    std::size_t end = 0;
    for (int part = 0; part < 4 && end < text.size(); ++part) {
        const std::size_t sep = text.find(part < 3 ? '.' : ' ', end);
        end = sep == std::string::npos ? text.size() : sep + 1;
    }
    DrawIpAddressText(canvas, std::string_view(text).substr(0, end), x, y);
    DrawNetmaskText(canvas, std::string_view(text).substr(end), x, y);
    // The cell was drawn here, so no display text is left for the caller to draw.
    capsule.displayText.clear();
    return true;
}

// ---- Selection lists -------------------------------------------------------------------------

bool EditSelectionCore(cmcCellCapsule& capsule, const std::string& listKey, std::uint32_t& value, int currentValue,
                       int itemCellId, int& result, cmcGTex& catalog, bool mainCatalog)
{
    // A capsule with a caller accepts only a choice of input source 2 on a cell with the item cell
    // id; that cell's index becomes the value. Nothing is shown and no key is handled.
    if (capsule.callerCapsule) {
        const cmcCellCapsule& owner = *capsule.callerCapsule;
        if (capsule.inputSource == 2 && owner.cell && owner.cell->cellId == itemCellId) {
            value = static_cast<std::uint32_t>(owner.cell->index);
            return true;
        }
        return false;
    }
    // The cell cache serves only Flex0 items of the main catalog; other lists and private catalogs
    // are read directly.
    const bool cached = mainCatalog && itemCellId == cell::Flex0;
    const int shown = static_cast<int>(value);
    capsule.displayText = cached ? indMain::Instance().CellCache().GetText(listKey, itemCellId, shown)
                                 : GetCatalogListItemText(listKey, itemCellId, shown, catalog);
    if (!HasGrid(capsule))
        return false;
    const int key = capsule.keyCode;
    // Space steps to the next item and BackSpace to the previous one; when no step is possible the
    // value stays and false is returned.
    if (key == kKeySpace || key == kKeyBackSpace) {
        const bool forward = key == kKeySpace;
        if (cached) {
            int next = shown;
            if (!indMain::Instance().CellCache().StepIndex(listKey, itemCellId, shown, forward ? 1 : -1, next))
                return false;
            value = static_cast<std::uint32_t>(next);
        } else {
            cmcCellObj item;
            if (!StepCatalogListItem(listKey, itemCellId, shown, forward, item, catalog))
                return false;
            value = static_cast<std::uint32_t>(item.index);
        }
        return true;
    }
    if (key == kKeyEnter) {
        // The picker gets the capsule, the current value and the catalog to show. result tells the
        // caller a popup is open; the value is unchanged for now.
        new cuiFlector(capsule, itemCellId, currentValue, &catalog, listKey);
        result = kResultPopup;
    }
    return false;
}

bool EditSelectionCell(cmcCellCapsule& capsule, const std::string& listKey, std::uint32_t& value, int& result)
{
    return EditSelectionCore(capsule, listKey, value, static_cast<int>(value), cell::Flex0, result,
                             cmcGTex::Instance(), true);
}

bool EditSelectionCellById(cmcCellCapsule& capsule, const std::string& listKey, std::uint32_t& value, int itemCellId,
                           int& result)
{
    return EditSelectionCore(capsule, listKey, value, static_cast<int>(value), itemCellId, result,
                             cmcGTex::Instance(), true);
}

std::vector<std::string> FilteredListLines(cmcGTex& catalog, const std::string& listKey, SelectionFilter filter,
                                           int currentValue, const void* filterContext)
{
    // The list's three sections follow each other; they end at the first "#" line.
    const std::string first = listKey + "_Style";
    // The kept lines start with a header naming the first section and end with the terminator
    // appended after the loop.
    std::vector<std::string> lines = {"#" + first};
    for (int i = 0;; ++i) {
        const std::string line = catalog.GetLine(first, i);
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        // A line without a well-formed [number], or any line when there is no filter, is kept;
        // this includes the '#' line that ends the loop.
        bool keep = open == std::string::npos || close == std::string::npos || close < open || !filter;
        if (!keep) {
            const int number = WholeNumberOrZero(std::string_view(line).substr(open + 1, close - open - 1));
            // The current value is always kept so the picker can still show it. For example, with
            // current value 5, a line [12] is dropped only if the filter rejects 12.
            keep = number == currentValue || filter(number, filterContext);
        }
        if (keep)
            lines.push_back(line);
        if (line == "#")
            break;
    }
    lines.push_back("#End_Of_Ovl");
    return lines;
}

bool EditFilteredSelectionCell(cmcCellCapsule& capsule, const std::string& listKey, SelectionFilter filter,
                               std::uint32_t& value, const void* filterContext, int itemCellId, int& result)
{
    // The kept lines go into a growable catalog of this call's own; a picker
    // opened on it takes a copy.
    cuiPrivateCatalog list(FilteredListLines(cmcGTex::Instance(), listKey, filter, static_cast<int>(value),
                                             filterContext));
    // mainCatalog is false, so the cell cache is bypassed and the items come from the filtered
    // copy.
    return EditSelectionCore(capsule, listKey, value, static_cast<int>(value), itemCellId, result, list, false);
}

// ---- Numbers and codes -------------------------------------------------------------------------

bool EditTwoDigitCell(cmcCellCapsule& capsule, std::uint32_t& value, int& result)
{
    bool changed = false;
    if (capsule.inputSource == 1) {
        const std::string& t = capsule.typedText;
        // Only one or two digits are accepted, e.g. '7' and '07' both store 7; anything else
        // leaves the value unchanged and returns false.
        const bool ok = (t.size() == 1 && std::isdigit(static_cast<unsigned char>(t[0])))
                        || (t.size() == 2 && std::isdigit(static_cast<unsigned char>(t[0]))
                            && std::isdigit(static_cast<unsigned char>(t[1])));
        if (!ok)
            return false;
        value = static_cast<std::uint32_t>(LeadingInt(t));
        changed = true;
    }
    if (capsule.cell)
        capsule.cell->layoutFlags = static_cast<std::uint8_t>((capsule.cell->layoutFlags & ~cmcCellObj::kHAlignMask) | 2);
    // A stored value above 99 shows as it is; a step brings it back into
    // 0..99 at the end it passed.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u", value);
    // A committed value is still shown before true is returned; keys are read only when nothing
    // was committed and the value could be shown.
    if (!ShowValue(capsule, buf) || changed)
        return changed;
    const int key = capsule.keyCode;
    if (key == kKeySpace || key == kKeyBackSpace) {
        // Values above 99 count as 100 here, so BackSpace brings e.g. 150 to 99.
        const long long stepped = std::min<long long>(value, 100) + (key == kKeySpace ? 1 : -1);
        value = static_cast<std::uint32_t>(WrapIntoRange(stepped, 0, 99));
        return true;
    }
    if (IsDigitKey(key))
        OpenEditorWithKey(capsule, key, result);
    else if (key == kKeyEnter || key == kKeyF2)
        OpenEditorOnText(capsule, result, false);
    return false;
}

bool EditDtmfCodeCell(cmcCellCapsule& capsule, std::uint8_t* digits, int capacity, int& result)
{
    if (capsule.inputSource == 1) {
        // The code is rebuilt from scratch; unused slots are 0xFF, which also ends the shown text.
        std::memset(digits, 0xFF, static_cast<std::size_t>(std::max(0, capacity)));
        int n = 0;
        // Characters that are not DTMF digits are skipped, e.g. '12*#x' stores 1, 2, 14, 15; input
        // past the capacity is dropped.
        for (char ch : capsule.typedText) {
            if (n >= capacity)
                break;
            const int c = std::toupper(static_cast<unsigned char>(ch));
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (c == '*')
                d = 14;
            else if (c == '#')
                d = 15;
            else
                continue;
            digits[n++] = static_cast<std::uint8_t>(d);
        }
        return true;
    }
    std::string text;
    for (int i = 0; i < capacity && digits[i] != 0xFF; ++i)
        text += kDtmfDigits[digits[i] & 0x0F];
    if (!ShowValue(capsule, text))
        return false;
    const int key = capsule.keyCode;
    if (key == kKeyEnter || key == kKeySpace || key == kKeyBackSpace || key == kKeyF2)
        OpenEditorOnText(capsule, result, false);
    else if (key < 128 && key > 0 && (std::isxdigit(key) || key == '*' || key == '#'))
        OpenEditorWithKey(capsule, key, result);
    return false;
}

bool EditUtcOffsetCell(cmcCellCapsule& capsule, std::int16_t& minutes, int& result, bool dashFlag)
{
    if (capsule.inputSource == 1) {
        const std::string& typed = capsule.typedText;
        // With dashFlag, an empty text or one starting with --:-- sets the offset to the not-set
        // value.
        if (dashFlag && (typed.empty() || typed.compare(0, 5, "--:--") == 0)) {
            minutes = kUtcOffsetNotSet;
            return true;
        }
        std::string t = KeepDigitsAndText(typed, "+-:");
        // The sign is read before signs are stripped, so only a leading minus makes the offset
        // negative.
        const bool negative = !t.empty() && t[0] == '-';
        t = KeepDigitsAndText(t, ":");
        // Only digits and the colon remain, at most five characters, e.g. '+09:30' becomes
        // '09:30'.
        if (t.size() > 5)
            return false;
        const std::size_t colon = t.find(':');
        const std::string hoursText = t.substr(0, colon);
        const std::string minutesText = colon == std::string::npos ? std::string() : t.substr(colon + 1);
        const int hours = hoursText.empty() ? 0 : LeadingInt(hoursText);
        // Minutes round to the nearest multiple of 5: 32 gives 30, 33 gives 35, and 58 gives 60,
        // which is rejected.
        const int mins = static_cast<int>(LeadingInt(minutesText) * 0.2 + 0.5) * 5;
        // The magnitude must stay within 14:00; e.g. '-5:30' stores -330.
        if (mins >= 60 || hours * 60 + mins > kUtcLimit)
            return false;
        const int total = hours * 60 + mins;
        minutes = static_cast<std::int16_t>(negative ? -total : total);
        return true;
    }
    std::string text = "--:--";
    if (minutes != kUtcOffsetNotSet) {
        const int v = minutes;
        const int a = std::abs(v);
        char buf[16];
        // The sign is shown only for a non-zero offset, e.g. -330 shows as -5:30 and 0 as 0:00.
        std::snprintf(buf, sizeof buf, "%s%d:%02d", v > 0 ? "+" : v < 0 ? "-" : "", a / 60, a % 60);
        text = buf;
    }
    if (!ShowValue(capsule, text))
        return false;
    const int key = capsule.keyCode;
    if (key == kKeySpace || key == kKeyBackSpace) {
        // Past one end comes the other (from "not set" too).
        minutes = static_cast<std::int16_t>(WrapIntoRange(minutes + (key == kKeySpace ? 5 : -5), -kUtcLimit, kUtcLimit));
        return true;
    }
    if (key == kKeyEnter || key == kKeyF2)
        OpenEditorOnText(capsule, result, true);
    else if (IsDigitKey(key) || key == '+' || key == '-' || key == ':')
        OpenEditorWithKey(capsule, key, result);
    return false;
}

// ---- Texts -------------------------------------------------------------------------------------------

bool EditTextCell(cmcCellCapsule& capsule, std::string& text, int width, int& result)
{
    // The editor routine is chosen by cell id; a capsule without a cell uses id 0.
    return GetTextCellEditor(capsule.cell ? capsule.cell->cellId : 0)(capsule, text, width, result);
}

bool EditPlainTextCell(cmcCellCapsule& capsule, std::string& text, int width, int& result)
{
    return EditRuleTextCell(capsule, text, width, nullptr, nullptr, result);
}

bool EditCallSignTextCell(cmcCellCapsule& capsule, std::string& text, int width, int& result)
{
    // The module-letter rule runs only after a change.
    const bool changed = EditPlainTextCell(capsule, text, width, result);
    if (changed)
        ApplyModuleLetterRule(capsule, text, width);
    return changed;
}

void ApplyModuleLetterRule(cmcCellCapsule& capsule, std::string& text, int width)
{
    const int id = capsule.cell ? capsule.cell->cellId : 0;
    // Whether to align, and whether only a gateway letter moves, are both per-cell settings.
    if (GetModuleLetterAlign(id))
        AlignModuleLetter(capsule, text, width, GetModuleLetterGatewayOnly(id) != 0);
}

bool AlignModuleLetter(cmcCellCapsule& capsule, std::string& text, int width, bool gatewayOnly)
{
    // The text is padded to the width even when no move follows, so callers always get a
    // full-width field.
    if (static_cast<int>(text.size()) < width)
        text.resize(static_cast<std::size_t>(width), ' ');
    // The move happens only for typed input with auto-correct on.
    if (!Environ().autoCorrect || capsule.inputSource != 1)
        return false;
    return MoveLastWordToEnd(text, width, gatewayOnly);
}

bool EditFixedTextCell(cmcCellCapsule& capsule, std::uint8_t* field, int width, int& result)
{
    if (capsule.inputSource == 1 || capsule.inputSource == 2) {
        // Both typed text and input source 2 are committed: the text is converted to half width,
        // written blank-filled to the field, and then its half-width katakana are replaced.
        TextToFixedField(field, width, ToHalfWidthText(capsule.typedText), ' ');
        ReplaceHalfWidthKana(reinterpret_cast<char*>(field), width, 0);
        return true;
    }
    if (!ShowValue(capsule, TrimRightBlanks(std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(width)))))
        return false;
    int key = capsule.keyCode;
    // Space, BackSpace, F2 and, on a Japanese system, the IME start key all open the editor on the
    // current text, like Enter; other printable ASCII opens it starting with that character.
    if (key == kKeySpace || key == kKeyBackSpace || key == kKeyF2 || (key == kKeyImeStart && IsJapaneseSystem()))
        key = kKeyEnter;
    if (key == kKeyEnter)
        OpenEditorOnText(capsule, result, false);
    else if (key > 32 && key <= 126)
        OpenEditorWithKey(capsule, key, result);
    return false;
}

// ---- D-STAR call signs of a channel -------------------------------------------------------------------

bool EditDvCallSignField(cmcCellCapsule& capsule, char* field, bool greyed, bool repeaterDialog, bool inUse,
                         int& result)
{
    constexpr int kWidth = 8;
    if (capsule.inputSource == 1) {
        std::uint8_t typed[kWidth];
        std::memset(typed, ' ', kWidth);
        const std::string& t = capsule.typedText;
        // Up to 8 typed characters are upper-cased, and anything outside the call-sign set becomes
        // a blank, so the normalization that follows does not blank the field.
        for (int i = 0; i < kWidth && i < static_cast<int>(t.size()); ++i) {
            const unsigned char c = static_cast<unsigned char>(t[static_cast<std::size_t>(i)]);
            typed[i] = (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A')
                       : IsCallSignChar(c)       ? c
                                                 : ' ';
        }
        NormalizeCallSignField(typed, kWidth);
        std::string text(reinterpret_cast<const char*>(typed), kWidth);
        // With auto-correct the last word moves to the end, e.g. 'JA1YX G' becomes 'JA1YX  G'.
        if (Environ().autoCorrect)
            MoveLastWordToEnd(text, kWidth, false);
        std::memcpy(field, text.data(), kWidth);
        return true;
    }
    // A greyed field keeps whatever display text is already set.
    if (!greyed)
        capsule.displayText = TrimRightBlanks(std::string(field, kWidth));
    if (!HasGrid(capsule))
        return false;
    const int key = capsule.keyCode;
    // In repeater-dialog mode, Enter asks for the popup and returns true so that the caller runs
    // the dialog.
    if (key == kKeyEnter && repeaterDialog) {
        result = kResultPopup;
        return true;
    }
    const bool accepted = IsDigitKey(key) || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == '/'
                          || key == kKeySpace || key == kKeyBackSpace || key == kKeyF2
                          || (key == kKeyEnter && !repeaterDialog);
    if (!accepted)
        return false;
    // A channel not in use opens the repeater dialog for any accepted key, ahead of the greyed
    // check.
    if (repeaterDialog && !inUse) {
        result = kResultPopup;
        return true;
    }
    if (greyed)
        return false;
    // The inline editor accepts at most the 8 field characters.
    capsule.editorTextLimit = kWidth;
    if (key == kKeyEnter || key == kKeyF2 || key == kKeySpace || key == kKeyBackSpace)
        OpenEditorOnText(capsule, result, false);
    else
        OpenEditorWithKey(capsule, key, result);
    return false;
}

bool CheckMemChannelSpace(const std::uint8_t* image)
{
    // There is room while fewer than 1000 memory channels are used; otherwise a stop message is
    // shown and false is returned.
    if (GetMemChTotal(image) < kMemChannelCount)
        return true;
    // The box opens inside a cell's run: the edit is announced so that a tree
    // change meanwhile waits for the cell to end, and the sheet takes no input
    // while the box is open.
    cmcEvMan& bus = cmcEvMan::Instance();
    bus.Send(ev::CellEditState, 1, 0);
    bus.Post(ev::SheetBusy, 0, 1);
    cuiMainUi* ui = indMain::Instance().GetUi();
    ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr, cmcGTex::Instance().GetText("GI_AppMess_ChErr_Overflow"),
                      platform::kMbOk | platform::kMbIconStop);
    bus.Post(ev::SheetBusy, 0, 0);
    return false;
}

int CommitDvCallSignCell(cmcCellCapsule& capsule, datCh& record, char* field, int kind, int index, stGroupId& group,
                         bool greyed, bool repeaterDialog, int& result)
{
    // The in-use state is read before the edit, since it decides the channel-space check, the
    // group assignment and the skip reset.
    const bool inUse = record.IsInUse();
    if (!EditDvCallSignField(capsule, field, greyed, repeaterDialog, inUse, result))
        return 0;
    indMain& main = indMain::Instance();
    std::uint8_t* image = main.CurrentBytes();
    // A new memory channel needs room in the pool; without it nothing is committed.
    if (!inUse && kind == kChMemory && !CheckMemChannelSpace(image))
        return 0;
    cmcEvMan& bus = cmcEvMan::Instance();
    // A result of popup set by the field editor means the repeater dialog runs here.
    const bool dialog = result == kResultPopup;
    bool confirmed = false;
    if (dialog) {
        main.EditState().DropSnapshot();
        bus.Post(ev::SheetBusy, 0, 1);
        // The derived names and the route class are filled in before the dialog, so it opens on
        // them.
        FillUrCallName(record);
        FillRptCallNames(record);
        ClassifyDvRoute(record);
        const stHubServices& services = HubServices();
        // An absent dialog service counts as not confirmed.
        confirmed = services.showRepeaterSetting && services.showRepeaterSetting(capsule, record) != 0;
        bus.Post(ev::SheetBusy, 0, 0);
    }
    // A confirmed new memory channel is added to its group through the UI.
    if (!inUse && confirmed && kind == kChMemory) {
        cuiMainUi* ui = main.GetUi();
        if (ui)
            ui->AddChannelToGroup(group.group, index);
    }
    // A new skip channel resets the current channel of group 101, whether or not a dialog was
    // confirmed.
    if (!inUse && kind == kChSkip)
        ResetMemGroupCurrentCh(image, kSkipChannelGroup);
    if (dialog)
        main.EditState().SetLastChannel(confirmed, record.kind, GroupSlotToIndex(kind, group.group, index));
    // The record is committed on every path that reaches here, confirmed or not; the function
    // always returns 0.
    main.EditState().Commit(record, capsule.cell ? capsule.cell->cellId : 0, -1);
    bus.Post(ev::RecomputeColumnCuts, 1, 0);
    return 0;
}
