// The cell markup parser. A line is a sequence of cells separated by "|";
// a cell is caption text with attribute parts in braces. Only single-byte
// characters act as markup: the second byte of a double-byte character is
// never taken for "|", "\", "{", "}", "(" or ")". Every scan stays inside the
// line, also on an unterminated "(", "{", "[" or "\".
#include <algorithm>
#include <limits>
#include <utility>
#include <string_view>

#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "platform/fatal.h"

namespace {

// Null means cell models are read from the main catalog; SetModelCatalog sets this.
cmcGTex* g_modelCatalog = nullptr;

// Length in bytes of the character at i (2 for a double-byte character whose
// second byte is there, else 1).
std::size_t CharLen(std::string_view s, std::size_t i)
{
    // A lead byte in the last position counts as one byte, so no scan steps past the end of the
    // text.
    return IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Position of the first single-byte `target` from `from` that no "\"
// escapes; npos when there is none.
std::size_t FindUnescaped(std::string_view s, std::size_t from, char target)
{
    for (std::size_t i = from; i < s.size();) {
        const std::size_t len = CharLen(s, i);
        // A "\" skips the whole next character, a double-byte one included, so an escaped target
        // is never matched.
        if (len == 1 && s[i] == '\\') {
            i += 1;
            if (i < s.size())
                i += CharLen(s, i);
        } else if (len == 1 && s[i] == target) {
            return i;
        } else {
            i += len;
        }
    }
    return std::string_view::npos;
}

// Position of the first single-byte `target`; `escaped` tells whether a
// single-byte "\" stands right before it. npos when there is none.
std::size_t FindFirst(std::string_view s, char target, bool& escaped)
{
    escaped = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = CharLen(s, i);
        if (len == 1 && s[i] == target)
            return i;
        // Any other character clears the flag, so it only describes the character right before the
        // match: in "a\.b" the "." at 2 is escaped.
        escaped = len == 1 && s[i] == '\\';
        i += len;
    }
    return std::string_view::npos;
}

// The text inside braces (all brace parts joined) and the text outside;
// braces do not nest, and a "}" outside braces is dropped.
std::pair<std::string, std::string> SplitBraces(std::string_view cell)
{
    std::string inside, outside;
    bool in = false;
    for (std::size_t i = 0; i < cell.size();) {
        const std::size_t len = CharLen(cell, i);
        // A "{" while already inside changes nothing: "A{<}B{S}" gives inside "<S" and outside
        // "AB".
        if (len == 1 && cell[i] == '{')
            in = true;
        else if (len == 1 && cell[i] == '}')
            in = false;
        else
            (in ? inside : outside).append(cell.substr(i, len));
        i += len;
    }
    return {inside, outside};
}

bool IsBlankOrControl(unsigned char c) { return c <= 0x20; }

// "name" + optional blanks + "=" -> the rest after "=" (blanks skipped); or
// nothing when the group does not start so.
std::optional<std::string_view> Setting(std::string_view group, std::string_view name)
{
    // The name must be followed by blanks and "=", so the group "Colour=red" does not match
    // "Color".
    if (group.substr(0, name.size()) != name)
        return std::nullopt;
    std::string_view rest = SkipBlanks(group.substr(name.size()));
    if (rest.empty() || rest[0] != '=')
        return std::nullopt;
    return SkipBlanks(rest.substr(1));
}

// Deep enough for nested models, and it stops a model that names itself from recursing without
// end.
constexpr int kMaxModelDepth = 16;

}  // namespace

class MarkupParser {
public:
    explicit MarkupParser(cmcCellObj& cell) : c_(cell) {}

    // Counter number of "@ch" + one digit at text[pos]; advances pos.
    int CounterAt(std::string_view text, std::size_t& pos)
    {
        // Counter references need the caller's counter array and exactly one digit: "@ch3" gives
        // 3, while "@ch12" or "@c3" is fatal.
        if (!c_.counters || text.substr(pos, 3) != "@ch" || pos + 3 >= text.size() ||
            text[pos + 3] < '0' || text[pos + 3] > '9' ||
            (pos + 4 < text.size() && text[pos + 4] >= '0' && text[pos + 4] <= '9'))
            platform::Fatal("Ch No. Error");
        pos += 4;
        return text[pos - 1] - '0';
    }

    void ApplyAttributes(std::string_view attrs, int depth)
    {
        bool negate = false;
        std::size_t i = 0;
        while (i < attrs.size()) {
            const std::size_t len = CharLen(attrs, i);
            const char ch = attrs[i];
            // A "!" acts only on the next character: "!W" clears kWiden, but in "! W" the blank
            // takes the negation and W sets the flag.
            const bool neg = negate;
            negate = false;
            // Double-byte characters mean nothing in attributes and they use up a pending "!".
            if (len == 2) {
                i += 2;
                continue;
            }
            if (ch == '\\') {
                i += 1;
                if (i < attrs.size())
                    i += CharLen(attrs, i);  // the next character is inert
                continue;
            }
            if (ch == '(') {
                // The group ends at the first unescaped ")", and the group text keeps its escapes.
                const std::size_t close = FindUnescaped(attrs, i + 1, ')');
                if (close == std::string_view::npos)
                    break;  // an unclosed group is ignored
                ApplyParameter(attrs.substr(i + 1, close - i - 1), depth);
                i = close + 1;
                continue;
            }
            if (ch == '!') {
                negate = true;
                i += 1;
                continue;
            }
            ApplyMark(ch, neg);
            i += 1;
        }
    }

    void ApplyMark(char ch, bool neg)
    {
        // Alignment marks take no negation: "!<" acts like "<".
        auto setLayout = [&](std::uint8_t bit) { c_.layoutFlags = neg ? (c_.layoutFlags & ~bit) : (c_.layoutFlags | bit); };
        auto setCell = [&](std::uint8_t bit) { c_.cellFlags = neg ? (c_.cellFlags & ~bit) : (c_.cellFlags | bit); };
        auto hAlign = [&](int a) { c_.layoutFlags = (c_.layoutFlags & ~cmcCellObj::kHAlignMask) | a; };
        // Vertical alignment is stored two bits above horizontal: "-" puts 1 << 2 into the
        // vertical mask.
        auto vAlign = [&](int a) { c_.layoutFlags = (c_.layoutFlags & ~cmcCellObj::kVAlignMask) | (a << 2); };
        switch (ch) {
        case '<': hAlign(0); break;
        case '^': hAlign(1); break;
        case '>': hAlign(2); break;
        case '~': vAlign(0); break;
        case '-': vAlign(1); break;
        case '_': vAlign(2); break;
        case 'W': setLayout(cmcCellObj::kWiden); break;
        case 'H': setLayout(cmcCellObj::kHeighten); break;
        case '=': setLayout(cmcCellObj::kWrap); break;
        case '+': setLayout(cmcCellObj::kJoinLeft); break;
        case 'B': setCell(cmcCellObj::kBottomLine); break;
        case 'X':
        case 'Q': {
            // X and Q exclude each other: setting one clears the whole right-line mask first,
            // while "!X" or "!Q" clears only its own bit.
            const std::uint8_t bit = ch == 'X' ? cmcCellObj::kRightLineFull : cmcCellObj::kRightLineLower;
            if (neg)
                c_.cellFlags &= ~bit;
            else
                c_.cellFlags = (c_.cellFlags & ~cmcCellObj::kRightLineMask) | bit;
            break;
        }
        case 'S': setCell(cmcCellObj::kSelectable); break;
        case 'I': setCell(cmcCellObj::kImeAllowed); break;
        case 'T': setCell(cmcCellObj::kTrails); break;
        default: break;
        }
    }

    void ApplyParameter(std::string_view g, int depth)
    {
        if (!g.empty() && g[0] == '$') {
            if (depth >= kMaxModelDepth)
                return;  // a cell model that refers to itself
            cmcGTex& cat = g_modelCatalog ? *g_modelCatalog : cmcGTex::Instance();
            const std::string line = cat.GetText("CellModel_" + std::string(g.substr(1)));
            ApplyAttributes(SplitBraces(line).first, depth + 1);
            return;
        }
        // An unknown colour name leaves the colour unchanged.
        if (auto v = Setting(g, "Color")) {
            LookUpColorName(std::string(*v), c_.color);
            return;
        }
        if (auto v = Setting(g, "Font")) {
            // The cell's font is created by the first Font group, starting from the parent's font
            // if it has one; later Font groups in the same cell change that font further.
            if (!c_.font_) {
                c_.font_ = std::make_unique<stFont>();
                if (c_.parent && c_.parent->font_)
                    *c_.font_ = *c_.parent->font_;
            }
            ApplyFontSpec(*v, *c_.font_, c_.fontPixelsPerInch);
            return;
        }
        if (!g.empty() && g[0] == '%') {
            ApplyReference(g.substr(1));
            return;
        }
        if (!g.empty() && g[0] == '@') {
            std::size_t pos = 0;
            const int n = CounterAt(g, pos);
            std::string_view rest = SkipBlanks(g.substr(pos));
            // "@ch3++" raises counter 3 by one and "@ch3=5" sets it to 5; any other text after the
            // counter is ignored.
            if (rest.substr(0, 2) == "++") {
                if (c_.counters[n] < std::numeric_limits<int>::max())
                    ++c_.counters[n];  // a counter stays within the int range
            }
            else if (!rest.empty() && rest[0] == '=')
                c_.counters[n] = LeadingInt(rest.substr(1));
            return;
        }
        if (auto v = Setting(g, "ImageIndex")) {
            c_.imageIndex = LeadingInt(*v);
            return;
        }
        if (auto v = Setting(g, "PopupMenu")) {
            c_.popupMenu_ = std::string(*v);
            return;
        }
        if (auto v = Setting(g, "ColCut_PopupMenu")) {
            c_.colCutPopupMenu_ = std::string(*v);
            return;
        }
        // Only the exact form "FlagN=" with N from 0 to 7 and no blanks matches, and a value other
        // than 0 or 1 changes nothing.
        if (g.size() >= 7 && g.substr(0, 4) == "Flag" && g[4] >= '0' && g[4] <= '7' && g[5] == '=') {
            if (g[6] == '0' || g[6] == '1')
                c_.SetUserFlag(g[4] - '0', g[6] == '1');
            return;
        }
        if (auto v = Setting(g, "Comb")) {
            // "Comb=1,2" sets comb[0] to 1 and comb[1] to 2 and leaves comb[2] as it was; the loop
            // stops at the first field that GetField does not return.
            for (int n = 0; n < 3; ++n) {
                const std::optional<std::string> field = GetField(*v, ',', n);
                if (!field)
                    break;
                c_.comb[n] = LeadingInt(*field);
                c_.combSet |= 1;
            }
            return;
        }
    }

    void ApplyReference(std::string_view ref)
    {
        // The first single-byte "." splits off the category name; when a "\"
        // escapes it, there is no category.
        bool escaped = false;
        const std::size_t dot = FindFirst(ref, '.', escaped);
        std::string_view categoryName, rest = ref;
        if (dot != std::string_view::npos && !escaped) {
            categoryName = ref.substr(0, dot);
            rest = ref.substr(dot + 1);
        }
        // The name ends at the first "[" or ":": "Cat.Name[2]:key" gives category "Cat", name
        // "Name", index 2 and key text "key".
        const std::size_t nameEnd = std::min(rest.find('['), rest.find(':'));
        const std::string_view name = rest.substr(0, nameEnd);
        c_.category = GetCategoryIdByName(std::string(categoryName));
        c_.cellId = GetCellIdByName(std::string(name));
        // Each reference starts from index 0 and no key text, so an earlier reference in the same
        // cell leaves neither behind.
        c_.index = 0;
        c_.keyText_.reset();
        std::size_t pos = nameEnd;
        if (pos < rest.size() && rest[pos] == '[') {
            const std::size_t close = rest.find(']', pos);
            const std::string_view inside = rest.substr(pos + 1, close == std::string_view::npos ? std::string_view::npos : close - pos - 1);
            const std::string_view v = SkipBlanks(inside);
            // "[@ch2]" takes counter 2's value at this point in the attributes.
            if (!v.empty() && v[0] == '@') {
                std::size_t p = 0;
                const int n = CounterAt(v, p);  // fatal without counters
                c_.index = c_.counters[n];
            } else {
                c_.index = LeadingInt(v);
            }
            // An unclosed "[" uses up the rest of the reference, so no key text can follow.
            pos = close == std::string_view::npos ? rest.size() : close + 1;
        }
        const std::size_t colon = rest.find(':', pos);
        if (colon != std::string_view::npos) {
            std::string key;
            const std::string_view k = rest.substr(colon + 1);
            for (std::size_t i = 0; i < k.size();) {
                // Key text is unescaped: each single-byte "\" is dropped and the character after
                // it kept, and a "\" at the end is dropped.
                if (k[i] == '\\' && CharLen(k, i) == 1) {
                    ++i;
                    if (i >= k.size())
                        break;
                }
                const std::size_t len = CharLen(k, i);
                key.append(k.substr(i, len));
                i += len;
            }
            c_.keyText_ = std::move(key);
        }
    }

    // Caption: trimmed, then escapes.
    void ApplyCaption(std::string_view text)
    {
        // Trimming drops blanks and control bytes, anything up to 0x20, from both ends.
        std::size_t b = 0, e = text.size();
        while (b < e && IsBlankOrControl(static_cast<unsigned char>(text[b])))
            ++b;
        while (e > b && IsBlankOrControl(static_cast<unsigned char>(text[e - 1])))
            --e;
        text = text.substr(b, e - b);
        // A caption that is empty after trimming leaves the cell's caption as Reset set it.
        if (text.empty())
            return;
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t len = CharLen(text, i);
            if (len == 2 || text[i] != '\\') {
                out.append(text.substr(i, len));
                i += len;
                continue;
            }
            ++i;
            if (i >= text.size())
                break;  // a lone "\" at the end
            const char n = text[i];
            // "\n" or "\N" gives a line break, "\_" a blank, "\(" a counter value; any other
            // escaped character stands for itself, so "a\|b" shows "a|b".
            if (n == 'n' || n == 'N') {
                out += '\n';
                ++i;
            } else if (n == '_') {
                out += ' ';
                ++i;
            } else if (n == '(') {
                // The ")" is found by a plain byte search, and a missing one is fatal.
                const std::size_t close = text.find(')', i + 1);
                if (close == std::string_view::npos)
                    platform::Fatal("Illegal Ch No.");
                out += CounterExpression(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t l = CharLen(text, i);
                out.append(text.substr(i, l));
                i += l;
            }
        }
        c_.caption_ = std::move(out);
    }

    // "@chN" optionally "+ number", blanks ignored: the value, at most 6 characters.
    std::string CounterExpression(std::string_view expr)
    {
        // Blanks are dropped first, so with counter 1 at 5 "@ch1 + 10" gives "15".
        std::string compact;
        for (char ch : expr)
            if (!IsBlank(static_cast<unsigned char>(ch)))
                compact += ch;
        std::size_t pos = 0;
        const int n = CounterAt(compact, pos);
        long long value = c_.counters[n];
        if (pos < compact.size() && compact[pos] == '+')
            value += LeadingInt(std::string_view(compact).substr(pos + 1));
        // A long result is cut to its first six characters: 1234567 shows as "123456".
        return std::to_string(value).substr(0, 6);
    }

private:
    cmcCellObj& c_;
};

// The setting is process-wide and applies to every cell parsed afterwards.
void cmcCellObj::SetModelCatalog(cmcGTex* catalog) { g_modelCatalog = catalog; }

std::string cmcCellObj::Parse(const std::string& line, int* counterArray, cmcCellObj* parentCell, bool splitOnly)
{
    // The first unescaped single-byte "|" ends the first cell.
    const std::string_view text(line);
    // Without an unescaped "|" the whole line is the first cell.
    const std::size_t end = std::min(FindUnescaped(text, 0, '|'), text.size());
    const std::string_view first = text.substr(0, end);
    // The rest begins after the "|", and it is empty when the line held only one cell.
    const std::string rest = end < text.size() ? line.substr(end + 1) : std::string();

    // The parent is set and the cell reset even when splitOnly skips the parsing.
    parent = parentCell;
    Reset();
    if (splitOnly)
        return rest;
    counters = counterArray;
    // The guard clears the counter pointer on every way out of Parse, an exception included, so
    // the cell never keeps the caller's array afterwards.
    struct ClearCounters {
        int*& p;
        ~ClearCounters() { p = nullptr; }
    } clear{counters};
    MarkupParser parser(*this);
    const auto [attributes, caption] = SplitBraces(first);
    // Attributes run before the caption because "\(" expressions in the caption read counters that
    // groups such as "(@ch1++)" may have just changed.
    parser.ApplyAttributes(attributes, 0);
    parser.ApplyCaption(caption);
    return rest;
}
