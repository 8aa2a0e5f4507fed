/*
 * Cell editors for integers, bytes, hexadecimal bytes, fixed-point values, frequencies, catalog
 * list choices and an integer picker popup. Each editor is called in two passes on a
 * cmcCellCapsule: with inputSource 1 it reads typedText, bounds it to the range and stores it,
 * returning true; otherwise it shows the value through ShowValue and reacts to keyCode by stepping
 * the value or opening the in-place editor, returning false unless the value changed. Fixed-point
 * and frequency editors share EditDecimal on 64-bit values, list editors read catalog lines
 * through cmcGTex, and the picker builds a private catalog and opens a cuiFlector whose pick
 * returns through IsPickOf.
 */
#include "model_ui/editors/numeric_editors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "ui/menus/flector.h"
#include "ui/sheet/private_catalog.h"

using namespace editor;

namespace {

// The integer picker's list: held by the program, not by the catalogs.
const std::string kIntFlector = std::string("GI_Sheet_Sel_") + "IntFlector";

// Lets an unsigned editor refuse a text like "." or "-" that holds no digit.
bool HasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Half away from zero.
long long RoundAway(double v) { return static_cast<long long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// Zero or a negative n gives 1.
long long Pow10(int n)
{
    long long p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The shown text of an item: its key text, else its caption.
const std::string& ItemText(const cmcCellObj& item) { return item.HasKeyText() ? item.GetKeyText() : item.GetCaption(); }

// The items of a list in catalog order: lines top to bottom, cells left to right.
std::vector<cmcCellObj> ListItems(const std::string& listKey, int itemCellId, cmcGTex& catalog)
{
    // Reads the lines of listKey + "_Cells" until one starts with '#'; an empty line only moves to
    // the next one.
    std::vector<cmcCellObj> items;
    std::array<int, cmcCellObj::kCounterCount> counters{};
    const std::string key = listKey + "_Cells";
    for (int i = 0;; ++i) {
        std::string rest = catalog.GetLine(key, i);
        if (!rest.empty() && rest[0] == '#')
            break;
        while (!rest.empty()) {
            cmcCellObj cell;
            // Parse takes one cell off the front and returns the rest; the counters carry over
            // between cells and lines, so the items are numbered across the whole list.
            rest = cell.Parse(rest, counters.data(), nullptr);
            if (cell.cellId == itemCellId)
                items.push_back(cell);
        }
    }
    return items;
}

// The core of EditDecimalCell on a 64-bit value, so that unsigned 32-bit
// frequencies keep their whole range.
bool EditDecimal(cmcCellCapsule& capsule, long long& value, int scale, int decimals, int width, double low,
                 double high, bool unsignedFlag, bool notSet, int& result)
{
    // The range in stored units: with scale 6, low 25.0 and high 1300.0 give lo 25000000 and hi
    // 1300000000.
    const long long unit = Pow10(scale);
    const long long lo = RoundAway(low * static_cast<double>(unit));
    const long long hi = RoundAway(high * static_cast<double>(unit));
    if (capsule.inputSource == 1) {
        std::string kept = KeepDigitsAndText(capsule.typedText, ".-");
        // Only the first 11 kept characters are read.
        if (kept.size() > 11)
            kept.resize(11);
        // A text with nothing kept changes nothing.
        if (kept.empty())
            return false;
        const double reading = LeadingDecimal(kept);
        if (unsignedFlag && (!HasDigit(kept) || reading < 0))
            return false;
        // Bounding the product first keeps the long long cast in RoundAway within range, however
        // large the typed number.
        const double scaled = std::clamp(reading * static_cast<double>(unit),
                                         static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
        // Typed "145.5" with scale 6 gives 145500000, then bounded to lo..hi.
        value = std::clamp(RoundAway(scaled), lo, hi);
        return true;
    }
    // Whole and fraction come from absolute values; the fraction keeps only `decimals` digits.
    // With scale 6 and decimals 4, 145500000 gives whole 145 and part 500000 / 100 = 5000, shown
    // "145.5000".
    const long long whole = std::llabs(value / unit);
    const long long part = std::llabs(value % unit) / Pow10(std::max(0, scale - decimals));
    // The minus sign appears only when the range allows negatives and the value is negative; width
    // pads the whole part on the left with blanks.
    std::string text = (lo < 0 || hi < 0) && value < 0 ? "-" : "";
    const std::string wholeText = std::to_string(whole);
    text += std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(wholeText.size()))), ' ');
    text += wholeText;
    if (decimals > 0) {
        const std::string partText = std::to_string(part);
        // The fraction is zero-padded to `decimals` digits, so part 5 with decimals 4 shows
        // ".0005".
        text += "." + std::string(static_cast<std::size_t>(std::max(0, decimals - static_cast<int>(partText.size()))), '0')
                + partText;
    }
    if (!ShowValue(capsule, text))
        return false;
    const int key = capsule.keyCode;
    // The point opens the editor with the caret just after it; a value not set starts from
    // "0.000000".
    if (key == '.') {
        if (notSet)
            capsule.displayText = "0.000000";
        result = kResultOpenEditor;
        const std::size_t dot = capsule.displayText.find('.');
        capsule.editorCaret = dot == std::string::npos ? 0 : static_cast<int>(dot + 1);
    } else if (key == kKeyEnter || key == kKeySpace || key == kKeyF2) {
        if (notSet)
            capsule.displayText.clear();
        OpenEditorOnText(capsule, result, true);
    } else if (IsDigitKey(key) || (key == '-' && !unsignedFlag)) {
        OpenEditorWithKey(capsule, key, result);
    }
    return false;
}

}  // namespace

// ---- Integers -------------------------------------------------------------------------------

bool EditIntCell(cmcCellCapsule& capsule, std::int32_t& value, int low, int high, int displayOffset, int step,
                 bool plusSign, int& result)
{
    // Step 0 is taken as 1.
    step = step == 0 ? 1 : step;
    if (capsule.inputSource == 1) {
        // The stored value is the typed number less displayOffset, rounded to a multiple of step
        // half away from zero: with step 5, 12 gives 10 and 13 gives 15.
        long long n = static_cast<long long>(ParseRoundedInt(capsule.typedText)) - displayOffset;
        if (step != 1)
            n = static_cast<long long>(static_cast<double>(n) / step + (n < 0 ? -0.5 : 0.5)) * step;
        n = std::clamp<long long>(n, low, high);
        // A text with neither a digit nor a point changes nothing.
        if (capsule.typedText.find_first_of("0123456789.") == std::string::npos)
            return false;
        value = static_cast<std::int32_t>(n);
        return true;
    }
    // A positive shown value gets a '+' when plusSign is set.
    const long long shown = static_cast<long long>(value) + displayOffset;
    if (!ShowValue(capsule, (plusSign && shown > 0 ? "+" : "") + std::to_string(shown)))
        return false;
    const int key = capsule.keyCode;
    if (key == kKeySpace || key == kKeyBackSpace) {
        // Space adds a step and BackSpace takes one off, wrapping to the other end of the range;
        // the result is then cut to a multiple of step toward zero.
        const long long n = WrapIntoRange(static_cast<long long>(value) + (key == kKeySpace ? step : -step), low, high);
        value = static_cast<std::int32_t>(n / step * step);
        return true;
    }
    // The minus sign opens the editor only when the lowest shown value is negative.
    if (IsDigitKey(key) || (key == '-' && static_cast<long long>(low) + displayOffset < 0) || (key == '+' && plusSign))
        OpenEditorWithKey(capsule, key, result);
    else if (key == kKeyEnter || key == kKeyF2)
        OpenEditorOnText(capsule, result, true);
    return false;
}

bool EditByteCell(cmcCellCapsule& capsule, std::uint8_t& value, int low, int high, int& result)
{
    // Edited through an int32 copy that is written back only when it changed.
    std::int32_t copy = value;
    if (!EditIntCell(capsule, copy, low, high, 0, 1, false, result))
        return false;
    value = static_cast<std::uint8_t>(copy);
    return true;
}

bool EditIntRangeCell(cmcCellCapsule& capsule, std::int32_t& value, int low, int high, int& result)
{
    return EditIntCell(capsule, value, low, high, 0, 1, false, result);
}

// ---- Hexadecimal ------------------------------------------------------------------------------

bool EditHexCell(cmcCellCapsule& capsule, std::uint8_t* bytes, int low, int high, int byteCount, int& result)
{
    // No bytes: nothing is shown or stored.
    if (byteCount < 1)
        return false;
    const int digits = 2 * byteCount;
    if (capsule.inputSource == 1) {
        // Only hexadecimal digits are kept, upper-cased, and only the first 2 x byteCount of them.
        std::string kept;
        for (char ch : capsule.typedText) {
            const int c = std::toupper(static_cast<unsigned char>(ch));
            if (std::isdigit(c) || (c >= 'A' && c <= 'F'))
                kept += static_cast<char>(c);
        }
        if (static_cast<int>(kept.size()) > digits)
            kept.resize(static_cast<std::size_t>(digits));
        // The digits are right-aligned: with byteCount 2, "ABC" gives start 1 and the bytes 0x0A,
        // 0xBC.
        std::fill(bytes, bytes + byteCount, 0);
        const int start = digits - static_cast<int>(kept.size());
        for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
            const int pos = start + i;
            const char c = kept[static_cast<std::size_t>(i)];
            const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10;
            bytes[pos / 2] = static_cast<std::uint8_t>(bytes[pos / 2] | (pos % 2 == 0 ? nibble << 4 : nibble));
        }
        // Only byte 0 is bounded to low..high.
        bytes[0] = static_cast<std::uint8_t>(std::clamp<int>(bytes[0], low, high));
        return true;
    }
    std::string text;
    // Each byte shows as two upper-case hexadecimal digits.
    for (int i = 0; i < byteCount; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        text += buf;
    }
    if (!ShowValue(capsule, text))
        return false;
    const int key = capsule.keyCode;
    if (key == kKeySpace || key == kKeyBackSpace) {
        // Space and BackSpace step byte 0 alone, wrapping within low..high.
        bytes[0] = static_cast<std::uint8_t>(WrapIntoRange(bytes[0] + (key == kKeySpace ? 1 : -1), low, high));
        return true;
    }
    // The key is checked to be ASCII before isxdigit sees it.
    if ((key > 0 && key < 128 && std::isxdigit(key)) || (key == '-' && low < 0))
        OpenEditorWithKey(capsule, key, result);
    else if (key == kKeyEnter || key == kKeyF2)
        OpenEditorOnText(capsule, result, true);
    return false;
}

// ---- Fixed point ------------------------------------------------------------------------------

bool EditDecimalCell(cmcCellCapsule& capsule, std::int32_t& value, int scale, int decimals, int width, double low,
                     double high, bool unsignedFlag, bool notSet, int& result)
{
    long long v = value;
    if (!EditDecimal(capsule, v, scale, decimals, width, low, high, unsignedFlag, notSet, result))
        return false;
    // The 64-bit result goes back into the int32, bounded to its range.
    value = static_cast<std::int32_t>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
    return true;
}

bool EditFreqCell(cmcCellCapsule& capsule, std::uint32_t& value, int scale, int decimals, int width, double lowMHz,
                  double highMHz, bool notSet, int& result)
{
    long long v = value;
    // unsignedFlag is false here, so a negative typed number is not refused; the range and the
    // bound to 0 below hold it in.
    if (!EditDecimal(capsule, v, scale, decimals, width, lowMHz, highMHz, false, notSet, result))
        return false;
    value = static_cast<std::uint32_t>(std::clamp<long long>(v, 0, std::numeric_limits<std::uint32_t>::max()));
    return true;
}

bool EditOptionalFreqCell(cmcCellCapsule& capsule, std::uint32_t& value, int scale, int decimals, int width,
                          double lowMHz, double highMHz, bool unsignedFlag, bool notSet, bool showZero, int& result)
{
    // An empty text stores 0, whereas EditDecimal would change nothing.
    if (capsule.inputSource == 1 && capsule.typedText.empty()) {
        value = 0;
        return true;
    }
    long long v = value;
    const bool changed = EditDecimal(capsule, v, scale, decimals, width, lowMHz, highMHz, unsignedFlag, notSet, result);
    if (changed)
        value = static_cast<std::uint32_t>(std::clamp<long long>(v, 0, std::numeric_limits<std::uint32_t>::max()));
    const bool openedWithDigit = result == kResultOpenEditor && IsDigitKey(capsule.keyCode);
    // A zero shows as blank unless showZero is set or the editor has just been opened by a digit
    // key.
    if (!showZero && value == 0 && !openedWithDigit)
        capsule.displayText.clear();
    return changed;
}

// ---- Catalog lists -------------------------------------------------------------------------------

bool FindNearestListItem(const std::string& listKey, int itemCellId, double number, int& index, cmcGTex& catalog)
{
    // The first item wins a tie because only a strictly smaller distance replaces it; the result
    // is the item's own index, not its place in the list.
    const std::vector<cmcCellObj> items = ListItems(listKey, itemCellId, catalog);
    if (items.empty())
        return false;
    std::size_t best = 0;
    double bestDistance = std::fabs(LeadingDecimal(ItemText(items[0])) - number);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const double d = std::fabs(LeadingDecimal(ItemText(items[i])) - number);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    index = items[best].index;
    return true;
}

bool EditCatalogListCell(cmcCellCapsule& capsule, const std::string& listKey, std::int32_t& value, int matchMode,
                         int itemCellId, int& result)
{
    // Typed text in nearest mode picks the item whose leading number is closest, and only while
    // result is still 0.
    if (capsule.inputSource == 1 && result == 0 && matchMode == kListMatchNearest) {
        std::string typed = capsule.typedText;
        TrimBlanks(typed);
        int index = value;
        if (!FindNearestListItem(listKey, itemCellId, LeadingDecimal(typed), index, cmcGTex::Instance()))
            return false;
        value = index;
        return true;
    }
    std::uint32_t v = static_cast<std::uint32_t>(value);
    const int key = capsule.keyCode;
    // In nearest mode on a grid, a digit or F2 opens a ten-character free text editor instead of
    // the list.
    if (matchMode == kListMatchNearest && capsule.inputSource == 0 && HasGrid(capsule)
        && (IsDigitKey(key) || key == kKeyF2)) {
        std::string field(10, ' ');
        if (key == kKeyF2) {
            // The editor opens on the current item's text.
            int ignored = 0;
            // With no key the selection editor only fills displayText; its first nine characters
            // seed the field, and the key becomes Enter so that EditFixedTextCell opens the editor
            // on them.
            capsule.keyCode = kKeyNone;
            EditSelectionCellById(capsule, listKey, v, itemCellId, ignored);
            field = capsule.displayText.substr(0, 9);
            capsule.keyCode = kKeyEnter;
        }
        EditFixedTextCell(capsule, reinterpret_cast<std::uint8_t*>(field.data()), static_cast<int>(field.size()),
                          result);
        return false;
    }
    // Every other case is the ordinary selection by cell id.
    const bool changed = EditSelectionCellById(capsule, listKey, v, itemCellId, result);
    if (changed)
        value = static_cast<std::int32_t>(v);
    return changed;
}

// ---- The integer picker ------------------------------------------------------------------------------

std::string PickerItemCaption(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Where GetSjisByteKind reports kind 2 at the 1-based position, two bytes are copied
        // unchanged.
        const int kind = GetSjisByteKind(text, i + 1) == 2 ? 2 : 1;
        if (kind == 2) {
            out.append(text.substr(i, 2));  // a double-byte character as it is
            i += 2;
            continue;
        }
        const char c = text[i];
        // Braces, and a blank at either end, become "\_"; a backslash or bar gets a backslash
        // before it.
        if (c == '{' || c == '}' || (c == ' ' && (i == 0 || i + 1 == text.size())))
            out += "\\_";
        else if (c == '\\' || c == '|')
            out += std::string("\\") + c;
        else
            out += c;
        ++i;
    }
    return out;
}

std::vector<std::string> IntPickerLines(int low, int high, int displayOffset, int step, char alignChar, bool reverse,
                                        bool plusSign)
{
    step = step <= 0 ? 1 : step;
    // The values run low, low + step, ... up to high; low 0, high 10 and step 3 give the 4 values
    // 0, 3, 6 and 9, and high below low gives none.
    const long long count = high >= low ? (static_cast<long long>(high) - low) / step + 1 : 0;
    // The width of the shown high value sets the right-aligned field width.
    const int fieldWidth = static_cast<int>(std::to_string(static_cast<long long>(high) + displayOffset).size());
    std::vector<std::string> lines = {"#" + kIntFlector + "_Style", "#" + kIntFlector + "_BasicCell",
                                      "{($Basic)($bMn)}", "#" + kIntFlector + "_Cells"};
    for (long long k = 0; k < count; ++k) {
        // reverse lists the values from the top down.
        const long long v = static_cast<long long>(low) + step * (reverse ? count - 1 - k : k);
        const long long shown = v + displayOffset;
        std::string number = std::to_string(shown);
        if (alignChar == '>' && static_cast<int>(number.size()) < fieldWidth)
            number.insert(0, static_cast<std::size_t>(fieldWidth) - number.size(), ' ');
        // Each item is a cell whose Flex0 index is the stored value and whose text is the shown
        // number; every blank, padding included, is then escaped as "\_".
        std::string line = std::string("{") + alignChar + "S(%Flex0[" + std::to_string(v) + "])}"
                           + (plusSign && shown > 0 ? "+" : "") + number;
        std::string escaped;
        for (char c : line)
            escaped += c == ' ' ? std::string("\\_") : std::string(1, c);
        lines.push_back(escaped);
    }
    // "#" ends the cells section and "#End_Of_Ovl" ends the list.
    lines.push_back("#");
    lines.push_back("#End_Of_Ovl");
    return lines;
}

bool EditIntPickerCell(cmcCellCapsule& capsule, std::int32_t& value, int low, int high, int displayOffset, int step,
                       char alignChar, bool reverse, bool plusSign, int& result)
{
    // A pick from the popup stores the picked cell's index, which IntPickerLines set to the stored
    // value.
    if (IsPickOf(capsule, cell::Flex0)) {
        value = capsule.callerCapsule->cell->index;
        return true;
    }
    if (HasGrid(capsule) && capsule.inputSource == 0 && capsule.keyCode == kKeyEnter) {
        // Enter on a grid opens the popup on the generated list; the value changes only on the
        // later pick.
        cuiPrivateCatalog list(IntPickerLines(low, high, displayOffset, step, alignChar, reverse, plusSign));
        new cuiFlector(capsule, cell::Flex0, value, &list, kIntFlector);
        result = kResultPopup;
        return false;
    }
    // Other keys and typed text behave as in a plain integer cell.
    return EditIntCell(capsule, value, low, high, displayOffset, step, plusSign, result);
}
