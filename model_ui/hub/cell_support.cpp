/*
 * Shared helpers for cell code. Some work on the raw memory image at fixed byte offsets:
 * home-channel references and the transmit-picture fields. Others work on a cmcCellCapsule handed
 * in by the caller: font colour, key clearing, text placement and drawing, and the hex byte
 * editor. Typed text is filtered byte by byte, with Shift-JIS double-byte characters skipped
 * whole. Both selection-list look-ups go through WalkListLines, which parses the catalog's
 * "<listKey>_Cells" lines with one counters array that the caller zeroes. No function keeps state
 * of its own; the edit state, catalog, main UI and bit-dialog service are reached through their
 * singletons.
 */
#include "model_ui/hub/cell_support.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/gtex.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model_ui/hub/hub_links.h"
#include "platform/msgbox.h"
#include "settings/language.h"
#include "settings/msgbox.h"
#include "ui/grid/canvas.h"

namespace {

using layout::kHmchGroup;
using layout::kHmchPosition;
using layout::kHmchRepeater;

// Transmit-picture fields.
constexpr int kPicChanged = 0x3CF35;
// Byte offsets into the memory image. The name field is read as at most kPicNameSize bytes, and
// only its first byte decides whether a picture is set.
constexpr int kPicName = 0x3CF37;
constexpr int kPicNameSize = 28;
constexpr int kPicReTx = 0x3CF53;
constexpr int kPicClearMark = 0x3CF54;
constexpr int kPicClearWord = 0x3CF55;

// Key code that opens the bit dialog from the byte editor; the same value as editor::kKeyEnter.
constexpr int kKeyExecute = 13;

// The key to the debug window's bit dialog: the byte's bits stand at 26 - k.
constexpr int kBitsShift = 18;
// Passed as the display style argument of openBitsDialog.
constexpr int kDebugBitsStyle = 7;

// The cast to unsigned char keeps bytes of 0x80 and above, such as Shift-JIS bytes, from reaching
// isxdigit as negative values.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
// Expects a hex digit; the caller filters with KeepDigitsAndText and "abcdefABCDEF" first.
// Example: 'b' becomes 'B', giving 'B' - 'A' + 10 = 11, and '7' gives 7.
int HexValue(char c)
{
    const int u = std::toupper(static_cast<unsigned char>(c));
    return u <= '9' ? u - '0' : u - 'A' + 10;
}

// Calls `visit(cell)` for each cell of each line of a list, line by line,
// until `visit` returns true or a line begins with '#'. One set of counters
// for the whole walk; `firstColumn` cells of each line are parsed and skipped.
template <class Visit>
void WalkListLines(const std::string& listKey, cmcGTex& catalog, int* counters, int column, Visit visit,
                   bool& anyInColumn)
{
    const std::string section = listKey + "_Cells";
    cmcCellObj cell;
    // Lines are read by index with no upper bound. Only a line starting with '#' ends the walk; an
    // empty line simply has no cells.
    for (int i = 0;; ++i) {
        const std::string line = catalog.GetLine(section, i);
        if (!line.empty() && line[0] == '#')
            return;
        std::string rest = line;
        for (int k = 0; !rest.empty(); ++k) {
            // Parse fills the reused cell from the front of rest and returns what remains,
            // advancing the shared counters each time.
            rest = cell.Parse(rest, counters, nullptr);
            // Column -1 visits every cell; column c visits only the c-th cell of each line and
            // then leaves the line. Example: column 1 on a line of cells A B C parses A, visits B
            // and breaks before C.
            if (column >= 0 && k < column)
                continue;
            // Set only when some line reaches the column, which tells a caller stepping through
            // columns when they have run out.
            anyInColumn = true;
            if (visit(cell))
                return;
            if (column >= 0)
                break;
        }
    }
}

}  // namespace

// ---- home channel -------------------------------------------------------------------

void ShiftHmchMemory(std::uint8_t* image, int groupFlag, int delta)
{
    // Example: position 0x0000 with delta -1 becomes 0xFFFFFFFF, masked to 0xFFFF. The group byte
    // wraps the same way through the uint8_t cast, so 0 - 1 gives 255.
    if (delta == 0)
        return;
    if (groupFlag)
        image[kHmchGroup] = static_cast<std::uint8_t>(image[kHmchGroup] + delta);
    else
        PutBe16(image + kHmchPosition, static_cast<std::uint32_t>(GetBe16(image + kHmchPosition) + delta) & 0xFFFF);
}

void ShiftHmchRepeater(std::uint8_t* image, int groupFlag, int delta)
{
    // In group mode the repeater index is left alone, so only channel-mode shifts move it.
    if (delta == 0 || groupFlag)
        return;
    PutBe16(image + kHmchRepeater, static_cast<std::uint32_t>(GetBe16(image + kHmchRepeater) + delta) & 0xFFFF);
}

// ---- channel edit state -------------------------------------------------------------

void ResetChannelEditState()
{
    // Both steps act on the controller's shared edit state, so the next channel edit starts with
    // no snapshot and no last channel.
    stChEditState& state = indMain::Instance().EditState();
    state.DropSnapshot();
    state.ClearLastChannel();
}

// ---- transmit picture ---------------------------------------------------------------

std::string FormatTxPictureText(const std::uint8_t* image)
{
    // A zero first name byte is the no-picture mark that ClearTxPicture writes.
    if (image[kPicName] == 0)
        return "---";
    std::string name = DupStringN(image + kPicName, kPicNameSize);
    // The extension runs from the last '.' after every folder separator; the
    // name is cut there, so a name that holds the same text earlier keeps it.
    std::size_t dot = std::string::npos;
    // A lead byte skips its trail byte, which in Shift-JIS may equal '\\'. A separator forgets any
    // earlier dot. Example: "A.B\\PIC.JPG" gives "A.B\\PIC", and "DIR.X\\PIC" is kept whole.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(name[i]))) {
            ++i;  // a double-byte character, whatever its second byte
            continue;
        }
        if (name[i] == '\\' || name[i] == ':')
            dot = std::string::npos;
        else if (name[i] == '.')
            dot = i;
    }
    if (dot != std::string::npos)
        name.resize(dot);
    // A nonzero re-transmit flag wraps the cut name in the catalog format.
    if (image[kPicReTx] != 0)
        name = FormatCatalogText(cmcGTex::Instance().GetText("GI_PicReTxFileNameStrFormat"), {name});
    // Filtering comes last, so the format text is filtered along with the name.
    return FilterJapaneseText(name);
}

void ClearTxPicture(std::uint8_t* image)
{
    // Zeroing only the first name byte is enough for FormatTxPictureText to show "---"; the other
    // name bytes stay.
    image[kPicName] = 0;
    image[kPicReTx] = 0;
    image[kPicClearMark] = 0xFF;
    PutBe32(image + kPicClearWord, 0);
}

void MarkPictureSettingsChanged(std::uint8_t* image) { image[kPicChanged] = 1; }

// ---- cell look and keys -------------------------------------------------------------

void ClearCellKey(cmcCellCapsule& capsule)
{
    // Higher codes, such as editor::kKeyF2 (0x7100) and kKeyImeStart, stay, so those keys still
    // reach the cell.
    if (capsule.keyCode >= 1 && capsule.keyCode <= 126)
        capsule.keyCode = 0;
}

// The canvas is null when only the cell's text is asked for, and then nothing is coloured.
void SetCellFontOlive(cmcCellCapsule& capsule)
{
    if (capsule.canvas)
        capsule.canvas->SetFontColor(kCellOlive);
}

void SetCellFontSilver(cmcCellCapsule& capsule)
{
    if (capsule.canvas)
        capsule.canvas->SetFontColor(kCellSilver);
}

void DisableCellKeys(cmcCellCapsule& capsule, int oliveFlag)
{
    // Without the flag the font colour is left as it is; the key is cleared either way.
    if (oliveFlag)
        SetCellFontOlive(capsule);
    ClearCellKey(capsule);
}

int CalcTextLeft(const cmcCellCapsule::Rect& rect, int align, double scale, int width)
{
    // Any align other than 0 or 1 places the text to the right. The right edge is inclusive, hence
    // the +1. Example: left 10, right 109, width 40, scale 1.5. Align 0 gives 10 + 6 + 0.5 -> 16,
    // align 1 gives 10 + 60 / 2 = 40, and align 2 gives 110 - 40 - 6 + 0.5 -> 64.
    switch (align) {
    case 0: return static_cast<int>(rect.left + 4.0 * scale + 0.5);
    case 1: return rect.left + (rect.right - rect.left + 1 - width) / 2;
    default: return static_cast<int>(rect.right + 1 - width - 4.0 * scale + 0.5);
    }
}

int CalcTextTop(const cmcCellCapsule::Rect& rect, int align, double scale, int height)
{
    // The top margin is one scale unit, not four, and the bottom case has no +1. Example: top 0,
    // bottom 19, height 14, scale 1. Align 0 gives 1, align 1 gives 6 / 2 = 3, and align 2 gives
    // 19 - 14 - 1 + 0.5 -> 4.
    switch (align) {
    case 0: return static_cast<int>(rect.top + scale + 0.5);
    case 1: return rect.top + (rect.bottom - rect.top + 1 - height) / 2;
    default: return static_cast<int>(rect.bottom - height - scale + 0.5);
    }
}

void DrawCellTextAligned(cmcCellCapsule& capsule, const std::string& text, const std::string* reference)
{
    cuiCanvas* canvas = capsule.canvas;
    const cmcCellCapsule::Rect* rect = capsule.drawRect ? capsule.drawRect : capsule.cellRect;
    // Only this path writes displayText; when the text is drawn, displayText is left as it was.
    if (!canvas || !rect || !capsule.cell) {
        capsule.displayText = text;
        return;
    }
    int width = 0, height = 0;
    MeasureTextLines(*canvas, text.c_str(), width, height);
    if (reference) {
        int refWidth = 0, refHeight = 0;
        MeasureTextLines(*canvas, reference->c_str(), refWidth, refHeight);
        // On a tie the reference's height is taken too. Example: text "5" is 8 wide and reference
        // "999" is 24 wide, so 24 is used and "5" starts where "999" would.
        if (refWidth >= width) {
            width = refWidth;
            height = refHeight;
        }
    }
    const int left = CalcTextLeft(*rect, capsule.cell->HAlign(), capsule.drawScale, width);
    int top = CalcTextTop(*rect, capsule.cell->VAlign(), capsule.drawScale, height);
    // A clear brush draws the text without filling a background behind it.
    canvas->SetBrushStyle(cuiCanvas::BrushStyle::Clear);
    // GetField gives no value once field n does not exist, which ends the loop. Each line keeps
    // the same left and moves down by its own height.
    for (int n = 0;; ++n) {
        const std::optional<std::string> line = GetField(text, '\n', n);
        if (!line)
            break;
        canvas->TextOut(left, top, *line);
        top += canvas->TextHeight(*line);
    }
}

// ---- questions ----------------------------------------------------------------------

int ShowConfirmMessage(const std::string& key, bool cancelIsDefault)
{
    cuiMainUi* ui = indMain::Instance().GetUi();
    unsigned flags = platform::kMbOkCancel | platform::kMbIconExclamation;
    // kMbDefButton2 makes Cancel the button that Enter presses.
    if (cancelIsDefault)
        flags |= platform::kMbDefButton2;
    // Without a main UI the box gets no owner window.
    return ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr, GetCatalogText(cmcGTex::Instance(), key), flags);
}

// ---- typed text ---------------------------------------------------------------------

std::string KeepDigitsAndText(std::string_view text, std::string_view allowed)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte drops itself and its trail byte, so a trail byte that looks like a digit or
        // an allowed character is never kept. Example: "12a-3" with "-" gives "12-3".
        if (IsSjisLeadByte(c)) {
            ++i;  // both bytes of a double-byte character go
            continue;
        }
        if (std::isdigit(c) || allowed.find(static_cast<char>(c)) != std::string_view::npos)
            out += static_cast<char>(c);
    }
    return out;
}

void KeepDigitsAnd(char* text, std::string_view allowed)
{
    const std::string kept = KeepDigitsAndText(text, allowed);
    // The kept text is never longer than the input, so it and its terminator fit back into the
    // caller's buffer.
    std::memcpy(text, kept.c_str(), kept.size() + 1);
}

int ParseRoundedInt(std::string_view text)
{
    std::string kept = KeepDigitsAndText(text, ".-");
    // At most nine characters keep any digit string below 1,000,000,000, inside int range.
    // Example: "-12.5 V" keeps "-12.5", reads -12.5 and gives (int)(-13.0) = -13.
    if (kept.size() > 9)
        kept.resize(9);
    const double value = LeadingDecimal(kept);
    return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5);
}

// ---- selection lists ----------------------------------------------------------------

std::string GetCatalogListItemText(const std::string& listKey, int itemCellId, int value, cmcGTex& catalog)
{
    std::array<int, cmcCellObj::kCounterCount> counters{};
    std::string text;
    bool any = false;
    // Column -1 visits every cell line by line, so the first cell matching both id and index wins.
    WalkListLines(
        listKey, catalog, counters.data(), -1,
        [&](const cmcCellObj& cell) {
            if (cell.cellId != itemCellId || cell.index != value)
                return false;
            text = cell.HasKeyText() ? cell.GetKeyText() : cell.GetCaption();
            return true;
        },
        any);
    return text;
}

bool StepCatalogListItem(const std::string& listKey, int itemCellId, int value, bool forward, cmcCellObj& out,
                         cmcGTex& catalog)
{
    // The items in visiting order: column by column over all lines.
    std::array<int, cmcCellObj::kCounterCount> counters{};
    std::vector<cmcCellObj> items;
    // Columns are walked until no line has a cell at that column. Example: lines "A B" and "C"
    // give A and C at column 0, B at column 1 and nothing at column 2, so the order is A C B.
    for (int column = 0;; ++column) {
        bool any = false;
        WalkListLines(
            listKey, catalog, counters.data(), column,
            [&](const cmcCellObj& cell) {
                if (cell.cellId == itemCellId)
                    items.push_back(cell);
                return false;
            },
            any);
        if (!any)
            break;
    }
    if (items.empty())
        return false;
    const int n = static_cast<int>(items.size());
    int at = -1;
    // When several items share the value, the first one is taken.
    for (int i = 0; i < n && at < 0; ++i)
        if (items[static_cast<std::size_t>(i)].index == value)
            at = i;
    int next;
    // Example with n = 3: forward from 2 or from a missing value goes to 0; backward from 0 or
    // from a missing value goes to 2.
    if (forward)
        next = at < 0 || at == n - 1 ? 0 : at + 1;
    else
        next = at <= 0 ? n - 1 : at - 1;
    out.Assign(items[static_cast<std::size_t>(next)]);
    return true;
}

// ---- image debug window ---------------------------------------------------------------

bool EditImageByteHexCell(cmcCellCapsule& capsule, std::uint32_t& value, std::uint32_t compare, int first, int last,
                          int& result)
{
    bool changed = false;
    // Source 2: the number in the typed text is shifted right by kBitsShift, the inverse of the
    // left shift applied when the bit dialog is opened below.
    if (capsule.inputSource == 2) {
        value = static_cast<std::uint32_t>(LeadingInt(capsule.typedText)) >> kBitsShift;
        changed = true;
    } else if (capsule.inputSource == 1) {
        const std::string digits = KeepDigitsAndText(capsule.typedText, "abcdefABCDEF");
        if (!digits.empty()) {
            value = digits.size() == 1 ? static_cast<std::uint32_t>(HexValue(digits[0]))
                                       : static_cast<std::uint32_t>(HexValue(digits[0]) * 16 + HexValue(digits[1]));
            changed = true;
        }
    }
    // Red marks any difference from compare, whether or not this call changed the value.
    if (value != compare && capsule.canvas)
        capsule.canvas->SetFontColor(kCellRed);
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    capsule.displayText = text;
    // Keys are acted on only when the capsule has a target control.
    if (capsule.targetControl) {
        if (capsule.keyCode == kKeyExecute) {
            // Without an installed bit-dialog service, Enter does nothing and result is left as it
            // was.
            if (const auto& open = HubServices().openBitsDialog) {
                open(capsule, value << kBitsShift, first, last, kDebugBitsStyle, 0);
                result = 1;
            }
        } else if (capsule.keyCode > 0 && capsule.keyCode < 0x80 && IsHexDigit(static_cast<char>(capsule.keyCode))) {
            capsule.displayText = std::string(1, static_cast<char>(capsule.keyCode));
            capsule.editorCaret = 1;
            capsule.editorSelLength = 0;
            result = 2;
        }
    }
    // Reports only a change made from input; opening the dialog or the editor does not count.
    return changed;
}
