/*
 * Holds the rule tables behind the value editors and small helpers that read them. A text cell's
 * id picks a row of the letter-rule table; ApplyTextLetterRule cleans a typed or returned text by
 * that row, and EditRuleTextCell uses the same row to decide which keys open the in-place editor
 * and whether its length is capped. Two smaller tables choose a cell's text editor and its
 * module-letter alignment. Bit-field styles give DrawBitsRCell a sample width, a separator and an
 * optional validity check, and further helpers draw address and mask texts in aligned columns and
 * test a tree node for used channels.
 */
#include "model_ui/editors/value_tables.h"

#include <algorithm>
#include <cmath>

#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "image/channel.h"
#include "image/memgroup.h"
#include "model/channel_fix.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_groups.h"
#include "model_ui/hub/editor_keys.h"
#include "settings/language.h"
#include "ui/grid/canvas.h"

using namespace cell;

namespace {

// ---- text cells ------------------------------------------------------------------------

enum Kind { kFree, kCallSign, kPicture, kSymbol, kComment, kNameNoKana };

// A row of the rule table by the kind of text the cell holds.
stCopTextLetterInfo Row(int id, Kind kind, bool emptyAllowed = true)
{
    // Every kind starts from the default ASCII set; each case below only narrows what survives
    // ApplyTextLetterRule.
    stCopTextLetterInfo r;
    r.cellId = id;
    r.chars = DefaultAsciiInfo();
    r.emptyAllowed = emptyAllowed ? 1 : 0;
    switch (kind) {
    case kFree: r.freeText = 1; break;
    case kCallSign:
    case kPicture:
        // Upper case, digits, blanks and (call signs only) the slash.
        r.chars.classFlags[1] = 0;
        // Call signs keep '/' as their only punctuation mark; picture receivers keep none, so
        // every other mark gets replaced.
        r.chars.symbols.assign(kind == kCallSign ? 1 : 0, '/');
        r.chars.kanaKept = 0;
        // Makes EditRuleTextCell cap the in-place editor at the field width.
        r.setsEditorLimit = 1;
        break;
    case kSymbol:
        // Two characters, blanks removed.
        r.minLength = 2;
        r.chars.classFlags[3] = 0;
        r.chars.kanaKept = 0;
        break;
    case kComment: break;
    case kNameNoKana: r.chars.kanaKept = 0; break;
    }
    return r;
}

const std::array<stCopTextLetterInfo, 40> kTextRules = {
    Row(CL_Mch_GrpOpe_Name, kFree),
    Row(CL_Mch_Name, kFree),
    Row(CL_PgSrch_Name, kFree),
    Row(CL_PgLink_Name, kFree),
    Row(CL_Pglink_ScanName, kFree),
    Row(CL_Radio_Name, kFree),
    Row(CL_Radio_Bank_Name, kFree),
    Row(CL_You_Callsign_Name, kFree),
    Row(CL_You_Callsign_Code, kCallSign, false),
    Row(CL_Group_Name, kFree),
    Row(CL_Repeater_List_R_Callsign_Code, kCallSign),
    Row(CL_Repeater_List_G_Callsign_Code, kCallSign),
    Row(CL_Repeater_List_Name, kFree),
    Row(CL_Repeater_List_SubName, kFree),
    Row(CL_My_Callsign_Code, kCallSign),
    Row(CL_My_Callsign2_Code, kCallSign),
    Row(CL_Tx_Message_Code, kComment),
    Row(CL_Common_TxPicReceiver, kPicture),
    Row(CL_Gps_Bank_Name, kFree),
    Row(CL_Gps_Name, kFree),
    Row(CL_Common_UnprotoAddress, kComment),
    Row(CL_Common_AprsSymbolEdit_1, kSymbol, false),
    Row(CL_Common_AprsSymbolEdit_2, kSymbol, false),
    Row(CL_Common_AprsSymbolEdit_3, kSymbol, false),
    Row(CL_Common_AprsSymbolEdit_4, kSymbol, false),
    Row(CL_Common_ObjSymbolEdit, kSymbol, false),
    Row(CL_Common_ItmSymbolEdit, kSymbol, false),
    Row(CL_Common_WxSymbolEdit, kSymbol, false),
    Row(CL_Common_AprsComment_1, kComment),
    Row(CL_Common_AprsComment_2, kComment),
    Row(CL_Common_AprsComment_3, kComment),
    Row(CL_Common_AprsComment_4, kComment),
    Row(CL_Common_ObjComment, kComment),
    Row(CL_Common_ItmComment, kComment),
    Row(CL_Common_WxComment, kComment),
    Row(CL_Common_ObjName, kNameNoKana),
    Row(CL_Common_ItmName, kNameNoKana),
    Row(CL_Common_GPS_Message_Code, kComment),
    Row(CL_Common_CloneComment, kNameNoKana),
    Row(CL_CloneInfo_Comment, kNameNoKana),
};

struct stTextCellEditorRow {
    int cellId;
    TextCellEditor editor;
};

// The last row has id 0, which FindRow never matches; cells without a row reach EditPlainTextCell
// through GetTextCellEditor's fallback instead.
const stTextCellEditorRow kTextCellEditorTb[] = {
    {CL_You_Callsign_Code, &EditCallSignTextCell},
    {CL_Repeater_List_R_Callsign_Code, &EditCallSignTextCell},
    {CL_Repeater_List_G_Callsign_Code, &EditCallSignTextCell},
    {CL_My_Callsign_Code, &EditCallSignTextCell},
    {CL_My_Callsign2_Code, &EditCallSignTextCell},
    {CL_Common_TxPicReceiver, &EditCallSignTextCell},
    {0, &EditPlainTextCell},
};

struct stModuleLetterRule {
    int cellId;
    std::uint8_t align;
    std::uint8_t gatewayOnly;
};

// The second call sign of the own station uses the call-sign editor but has align 0, so it gets no
// module-letter alignment.
const stModuleLetterRule kModuleLetterRuleTb[] = {
    {CL_Repeater_List_R_Callsign_Code, 1, 0},
    {CL_Repeater_List_G_Callsign_Code, 1, 1},
    {CL_My_Callsign_Code, 1, 0},
    {CL_My_Callsign2_Code, 0, 0},
    {CL_You_Callsign_Code, 1, 0},
    {CL_Common_TxPicReceiver, 1, 0},
};

// The last row with the id (0 never matches).
template <class Row, std::size_t N>
const Row* FindRow(const Row (&table)[N], int cellId)
{
    // Id 0 marks the fallback row of a table, so it must never be found.
    if (cellId == 0)
        return nullptr;
    // Scans from the end so a later row for the same id wins; the post-decrement test runs i from
    // N-1 down to 0 without wrapping the unsigned index.
    for (std::size_t i = N; i-- > 0;)
        if (table[i].cellId == cellId)
            return &table[i];
    return nullptr;
}

// Upper-cases the single-byte letters, never a byte of a double-byte character.
std::string UpperSingleBytes(std::string text)
{
    // Checking the byte kind keeps a trail byte of a double-byte character that happens to fall in
    // a..z unchanged.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (GetSjisByteKind(text, i) == 0 && text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return text;
}

// ---- bit-field styles ------------------------------------------------------------------

const stBitsRInfo kBitsRInfo[9] = {
    {1, 1, 1, 0, "9", "  ", nullptr},
    {1, 1, 1, 0, "C", "  ", nullptr},
    {1, 1, 1, 0, "9", "  ", nullptr},
    {1, 1, 1, 0, "W", "  ", nullptr},
    {0, 0, 0, 1, "GGA", ", ", &IsGpsTxSentenceSetInvalid},
    {0, 0, 0, 1, "GGA", ", ", &IsGpsLogSentenceSetInvalid},
    {1, 1, 1, 0, "99", "9", nullptr},
    {1, 1, 1, 0, "9", "  ", nullptr},
    {0, 0, 0, 0, "W", "  ", nullptr},
};

// Positions first..last of a work value that are set (position p is bit 26 - p).
int CountSetPositions(std::uint32_t value, int first, int last)
{
    int n = 0;
    // Clamps the range to positions 1..26; e.g. with bits 25 and 24 set, positions 1..3 count 2.
    for (int p = std::max(first, 1); p <= std::min(last, 26); ++p)
        n += (value >> (26 - p)) & 1;
    return n;
}

// Adds one half and truncates, so 3.5 gives 4 and 3.4 gives 3.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

// ---- text cells ----------------------------------------------------------------------------

stAsciiInfo DefaultAsciiInfo()
{
    stAsciiInfo info;
    info.symbols = std::string(kAsciiPunctuation);
    return info;
}

stCopTextLetterInfo DefaultTextLetterInfo()
{
    stCopTextLetterInfo rule;
    rule.chars = DefaultAsciiInfo();
    return rule;
}

const std::array<stCopTextLetterInfo, 40>& TextLetterInfoTb() { return kTextRules; }

// The rule is left untouched when the id has no row, so a caller's preloaded default stays in
// effect.
bool FindTextLetterInfo(int cellId, stCopTextLetterInfo* rule)
{
    if (cellId == 0 || !rule)
        return false;
    for (std::size_t i = kTextRules.size(); i-- > 0;)
        if (kTextRules[i].cellId == cellId) {
            *rule = kTextRules[i];
            return true;
        }
    return false;
}

bool ApplyTextLetterRule(std::string& text, const stCopTextLetterInfo& rule, int maxLen)
{
    // With blanks kept, invalid characters become blanks; otherwise they become '\0'.
    const char repl = rule.chars.classFlags[3] ? ' ' : '\0';
    std::string t = ReplaceInvalidSjisText(text, repl);
    // Free text only gets the invalid-character replacement and the right trim.
    if (!rule.freeText) {
        t = ToHalfWidthText(t);
        if (!rule.chars.classFlags[1])
            t = UpperSingleBytes(std::move(t));
        if (!rule.chars.kanaKept)
            t = ReplaceHalfWidthKanaText(t, repl);
        if (!rule.chars.classFlags[3])
            RemoveAllBlanks(t);
        // Punctuation outside the rule's own symbols is replaced, e.g. '-' in a call sign.
        t = ReplaceCharsInSet(t, PunctuationExcept(rule.chars.symbols), repl);
    }
    // Trimming comes before the length checks, so trailing blanks never make a text too long or
    // too short.
    t = TrimRightBlanks(t);
    const int n = static_cast<int>(t.size());
    if (n > maxLen) {
        // An over-long text is cut to whole characters and skips the minimum check; with minLength
        // 2 a cleaned "A" is refused while "AB" passes.
        t.resize(LeadingBytes(t, static_cast<std::size_t>(std::max(0, maxLen))).size());
    } else if (n > 0 && n < rule.minLength) {
        return false;
    }
    // A text cleaned down to nothing, such as "   " for the call-sign code of the UR list, is
    // refused when the row forbids empty.
    if (t.empty() && !rule.emptyAllowed)
        return false;
    // The caller's text changes only when every check passed.
    text = t;
    return true;
}

bool EditRuleTextCell(cmcCellCapsule& capsule, std::string& text, int width, cmcCellCapsule::KeyFilter keyFilter,
                      cmcCellCapsule::TextValidator textCheck, int& result)
{
    // The default rule stays when the capsule has no cell or the cell's id has no row.
    stCopTextLetterInfo rule = DefaultTextLetterInfo();
    if (capsule.cell)
        FindTextLetterInfo(capsule.cell->cellId, &rule);
    bool changed = false;
    // A typed text and a picker or dialog answer pass the same rule.
    if (capsule.inputSource == 1 || capsule.inputSource == 2) {
        std::string typed = capsule.typedText;
        if (ApplyTextLetterRule(typed, rule, width)) {
            text = typed;
            changed = true;
        }
    }
    capsule.displayText = TrimRightBlanks(text);
    // The Japanese filter applies only to an unchanged value shown for a text query.
    if (!changed && editor::IsTextQuery(capsule))
        capsule.displayText = FilterJapaneseText(capsule.displayText);
    // Places the caret at 0 with the whole text selected.
    capsule.editorCaret = 0;
    capsule.editorSelLength = static_cast<int>(capsule.displayText.size());
    if (!editor::HasGrid(capsule))
        return changed;

    // Backspace, Space, F2, and IME start on a Japanese system open the editor with the current
    // text, just like Enter.
    int key = capsule.keyCode;
    if (key == editor::kKeyBackSpace || key == editor::kKeySpace || key == editor::kKeyF2
        || (key == editor::kKeyImeStart && IsJapaneseSystem()))
        key = editor::kKeyEnter;
    // A printable key opens the editor seeded with that key, unless it is punctuation the rule
    // refuses on a non-free cell: on a call-sign cell '/' opens it, '-' is ignored.
    bool acceptable = key >= 32 && key <= 126;
    if (acceptable && !rule.freeText && IsAsciiPunctuation(static_cast<unsigned char>(key))
        && !ContainsChar(rule.chars.symbols, static_cast<char>(key)))
        acceptable = false;
    if (key == editor::kKeyEnter || acceptable) {
        if (key == editor::kKeyEnter)
            result = editor::kResultOpenEditor;
        else
            editor::OpenEditorWithKey(capsule, key, result);
        // The limit, key filter and validator are set only when the editor actually opens.
        if (rule.setsEditorLimit)
            capsule.editorTextLimit = width;
        capsule.keyFilter = keyFilter;
        capsule.textValidator = textCheck;
    }
    return changed;
}

TextCellEditor GetTextCellEditor(int cellId)
{
    const stTextCellEditorRow* row = FindRow(kTextCellEditorTb, cellId);
    return row ? row->editor : &EditPlainTextCell;
}

std::uint8_t GetModuleLetterAlign(int cellId)
{
    const stModuleLetterRule* row = FindRow(kModuleLetterRuleTb, cellId);
    return row ? row->align : 0;
}

std::uint8_t GetModuleLetterGatewayOnly(int cellId)
{
    const stModuleLetterRule* row = FindRow(kModuleLetterRuleTb, cellId);
    return row ? row->gatewayOnly : 0;
}

// ---- bit-field styles ---------------------------------------------------------------------

const stBitsRInfo& GetBitsRInfo(int style) { return kBitsRInfo[std::clamp(style, 0, 8)]; }

int IsGpsTxSentenceSetInvalid(std::uint32_t value, int first, int last)
{
    const int n = CountSetPositions(value, first, last);
    // A transmit sentence set is invalid (1) unless one to four of its positions are set.
    return n < 1 || n > 4 ? 1 : 0;
}

int IsGpsLogSentenceSetInvalid(std::uint32_t value, int first, int last)
{
    // A log sentence set needs at least one position set.
    return CountSetPositions(value, first, last) < 1 ? 1 : 0;
}

void DrawBitsRCell(cmcCellCapsule& capsule, const std::vector<std::string>& items, int style)
{
    // Draws only while the cell is being painted.
    if (!capsule.canvas || !capsule.drawRect)
        return;
    cuiCanvas& canvas = *capsule.canvas;
    const stBitsRInfo& info = GetBitsRInfo(style);
    const cmcCellCapsule::Rect& r = *capsule.drawRect;
    const double scale = capsule.drawScale;
    const int h = canvas.TextHeight(info.separator);
    // Starts 4 scaled units right of the cell's left edge and sets the text's bottom scale+1
    // pixels above the cell's bottom.
    int x = RoundHalfUp(r.left + 4 * scale);
    const int y = RoundHalfUp(r.top + (r.bottom - r.top + 1 - h) - scale - 1);
    // Each item gets a slot as wide as the style's sample, e.g. "GGA", with separator-wide gaps
    // between slots.
    const int w = canvas.TextWidth(info.sample);
    const int gap = canvas.TextWidth(info.separator);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            x += gap;
        if (!items[i].empty()) {
            const int tw = canvas.TextWidth(items[i]);
            // A text narrower than the slot is centred; a wider one starts at the slot's left and
            // may run into the next slot.
            canvas.TextOut(x + (tw < w ? (w - tw) / 2 : 0), y, items[i]);
        } else {
            // An empty item is drawn as an underline across its slot, 2 pixels above the text
            // bottom.
            canvas.SetPen(canvas.FontColor());
            canvas.MoveTo(x, y + h - 2);
            canvas.LineTo(x + w, y + h - 2);
        }
        x += w;
    }
}

// ---- scan links ------------------------------------------------------------------------------

std::string GetScanLinkLabel(const std::uint8_t* image, int link, bool leadingBlank)
{
    // Link 2 with a leading blank gives " 2: " followed by the 16-byte name at kScanLinkNames +
    // 32, blank-padded.
    std::string label = leadingBlank ? " " : "";
    label += std::to_string(link) + ": ";
    label += FixedFieldToText(image + kScanLinkNames + 16 * link, 16, ' ');
    return label;
}

// ---- repeater values ---------------------------------------------------------------------------

std::uint32_t SnapRepeaterFrequency(std::uint32_t hz) { return SnapToStepGrid(hz, 0, true); }
// Offsets snap to the same step grid as frequencies.
std::uint32_t SnapRepeaterOffset(std::uint32_t hz) { return SnapToStepGrid(hz, 0, true); }

// ---- text and drawing ----------------------------------------------------------------------------

char GetDecimalSeparatorChar(bool fromSettings)
{
    // Uses '.' unless the caller asks for the user's setting.
    return fromSettings ? indMain::Instance().GetDecimalSeparator() : '.';
}

void DrawTextAt(cuiCanvas& canvas, std::string_view text, std::string_view reference, int& x, int y, int align,
                bool advance)
{
    // Align 2 right-aligns the text within the reference's width; any other value draws it at x.
    // Advancing by the reference width keeps columns aligned whatever the text's width.
    const int refWidth = canvas.TextWidth(reference);
    const int left = align == 2 ? x + refWidth - canvas.TextWidth(text) : x;
    canvas.TextOut(left, y, text);
    if (advance)
        x += refWidth;
}

void DrawIpAddressText(cuiCanvas& canvas, std::string_view text, int& x, int y)
{
    std::size_t at = 0;
    for (int part = 0; part < 4 && at < text.size(); ++part) {
        const char sep = part < 3 ? '.' : ' ';
        std::size_t end = text.find(sep, at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        DrawTextAt(canvas, text.substr(at, end - at), part < 3 ? "255." : "255 ", x, y, 2, true);
        at = end;
    }
}

void DrawNetmaskText(cuiCanvas& canvas, std::string_view text, int& x, int y)
{
    if (text.empty())
        return;
    // For "(24bit)" draws "(" at x, then "24bit)" right-aligned in the width of "99bit)".
    canvas.TextOut(x, y, text.substr(0, 1));
    x += canvas.TextWidth("(");
    DrawTextAt(canvas, text.substr(1), "99bit)", x, y, 2, true);
}

// ---- Tree nodes ------------------------------------------------------------------------------------

bool TreeIdHasUsedChannel(int treeId)
{
    const int kind = TreeIdToChType(treeId);
    // Only channel kinds 2 to 6 can have used channels.
    if (kind < 2 || kind > 6)
        return false;
    const stGroupId group = MakeGroupIdOfTreeId(treeId, false);
    datCh record(indMain::Instance().CurrentBytes());
    // A negative first index ends the loop at once.
    for (int i = group.first; i >= 0 && i <= group.last; ++i) {
        // Kind 2 maps a memory-group slot to its channel index; the other kinds use the group
        // range as indices directly.
        record.Read(kind, kind == 2 ? MemGroupSlotToIndex(group.group, i) : i);
        if (record.IsInUse())
            return true;
    }
    return false;
}
