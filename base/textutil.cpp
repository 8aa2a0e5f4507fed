/*
 * Implements the byte-text helpers over CP932 bytes held in std::string or raw buffers. Each walk
 * takes a first byte and the byte after it as one character, either through ForEachChar or through
 * a running byte kind, so no helper splits such a pair. Every filter goes through ReplaceChars: it
 * overwrites the matching characters with repl and, when repl is 0, compacts with RemoveByte, so a
 * buffer keeps its length. ToHalfWidth chains ReplaceInvalidSjis, the platform mapping and
 * ReplaceDoubleByte on a working copy. The only data is the constant kAsciiPunctuation.
 */
#include "base/textutil.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/buff.h"
#include "base/numutil.h"
#include "platform/halfwidth.h"

const std::string_view kAsciiPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

namespace {

// The byte classes compare against values from 0x80 upward, which a signed char could never reach.
unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Calls fn(start, length) for each character of buf: a first byte with the
// byte after it (or alone at the end), or a single byte.
template <typename Fn>
void ForEachChar(const char* buf, int len, Fn fn)
{
    for (int i = 0; i < len;) {
        // A first byte in the last position counts as a single byte, so fn never sees a pair that
        // reaches past len; for example "\x82" with len 1 gives fn(0, 1).
        const int n = (IsSjisLeadByte(U(buf[i])) && i + 1 < len) ? 2 : 1;
        fn(i, n);
        i += n;
    }
}

// Replaces every character for which `match(start, length)` holds by repl
// bytes (one per byte), then compacts when repl is 0.
template <typename Match>
bool ReplaceChars(char* buf, int len, char repl, Match match)
{
    if (len < 1)
        return false;
    bool replaced = false;
    ForEachChar(buf, len, [&](int i, int n) {
        if (match(i, n)) {
            // Both bytes of a double-byte character take repl, so with repl 0 the compaction drops
            // the whole character.
            std::memset(buf + i, repl, static_cast<std::size_t>(n));
            replaced = true;
        }
    });
    // Compaction waits until the scan ends because the match callbacks read buf by index, and
    // moving bytes during the walk would shift characters that are still unclassified.
    if (repl == 0)
        RemoveByte(buf, len, 0);
    return replaced;
}

template <typename BufferForm>
std::string ApplyToCopy(std::string_view text, char repl, BufferForm form)
{
    std::string s(text);
    // The buffer form works on the copy's own bytes, so the returned text has exactly the input's
    // length.
    form(s.data(), static_cast<int>(s.size()), repl);
    return s;
}

template <typename IsSep>
std::optional<std::string> FieldAt(std::string_view text, int n, IsSep isSep)
{
    // A negative n could never equal the field counter, so it is refused at once.
    if (n < 0)
        return std::nullopt;
    std::size_t start = 0;
    int field = 0;
    bool afterLead = false;
    for (std::size_t i = 0;; ++i) {
        const bool end = i == text.size();
        bool split = end;
        if (!end) {
            const unsigned char c = U(text[i]);
            // Like GetSjisByteKind but restarted at each field: a byte after a first byte is kind
            // 2 whatever its value, and only kind 0 bytes may split.
            const int kind = afterLead ? 2 : (IsSjisLeadByte(c) ? 1 : 0);
            afterLead = kind == 1;
            split = kind == 0 && isSep(text[i]);
        }
        if (split) {
            // The text end also counts as a split, so the last field runs to the end; "a,b," with
            // n = 2 reaches the end with start 4 and returns "".
            if (field == n)
                return std::string(text.substr(start, i - start));
            if (end)
                return std::nullopt;
            ++field;
            start = i + 1;
            afterLead = false;
        }
    }
}

}  // namespace

// ---- Byte classes -------------------------------------------------------------

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
bool IsHalfWidthKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }
bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
bool IsSjisTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
bool IsAsciiPunctuation(unsigned char c) { return c != 0 && kAsciiPunctuation.find(static_cast<char>(c)) != std::string_view::npos; }

int GetSjisByteKind(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    int kind = 0;
    // A byte's kind depends on every byte before it, so each call walks from the start;
    // "\x82\xA0\x82" gives kinds 1, 2, 1.
    for (std::size_t k = 0; k <= i; ++k)
        kind = kind == 1 ? 2 : (IsSjisLeadByte(U(text[k])) ? 1 : 0);
    return kind;
}

// ---- Fields, blanks and copies ------------------------------------------------

std::optional<std::string> GetField(std::string_view text, char sep, int n)
{
    return FieldAt(text, n, [sep](char c) { return c == sep; });
}

std::optional<std::string> GetFieldAny(std::string_view text, std::string_view seps, int n)
{
    return FieldAt(text, n, [seps](char c) { return seps.find(c) != std::string_view::npos; });
}

std::string GetFieldString(std::string_view text, char sep, int n)
{
    return GetField(text, sep, n).value_or(std::string());
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(U(text[i])))
        ++i;
    return text.substr(i);
}

std::string_view LeadingBytes(std::string_view text, std::size_t n)
{
    if (n >= text.size())
        return text;
    // A first byte at n-1 would lose its second byte at n, so the cut moves back one; "A\x82\xA0"
    // with n = 2 gives "A".
    if (n > 0 && GetSjisByteKind(text, n - 1) == 1)
        --n;  // keep a double-byte character whole or not at all
    return text.substr(0, n);
}

std::string& TrimBlanks(std::string& text)
{
    // Erases as many bytes from the front as SkipBlanks skipped.
    text.erase(0, text.size() - SkipBlanks(text).size());
    std::size_t end = text.size();
    while (end > 0 && IsBlank(U(text[end - 1])))
        --end;
    // end is the first trailing blank. When it is kind 2 it belongs to the pair started by the
    // byte before it, so the trailing blanks all stay; "\x82 " is left unchanged.
    if (end < text.size() && GetSjisByteKind(text, end) != 2)
        text.erase(end);
    return text;
}

std::string& RemoveAllBlanks(std::string& text)
{
    std::erase_if(text, [](char c) { return IsBlank(U(c)); });
    return text;
}

std::string TrimRightBlanks(std::string_view text)
{
    // End of the text after its last character that is not a blank.
    std::size_t keep = 0;
    ForEachChar(text.data(), static_cast<int>(text.size()), [&](int i, int n) {
        // The full-width space is matched as a whole pair, so a 0x40 that is the second byte of
        // another character does not count as a space.
        const bool space = (n == 1 && text[i] == ' ') || (n == 2 && text[i] == '\x81' && text[i + 1] == '\x40');
        if (!space)
            keep = static_cast<std::size_t>(i + n);
    });
    return std::string(text.substr(0, keep));
}

bool IsBlankField(const void* bytes, int n)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    // With n below 1 the range is empty and all_of gives true.
    return std::all_of(p, p + std::max(n, 0), [](unsigned char c) { return c == ' '; });
}

int LeadingInt(std::string_view text)
{
    text = SkipBlanks(text);
    // A '+' is skipped without negating; a sign not followed by digits gives 0.
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    long long value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 32);
    return static_cast<int>(std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string DupString(const char* text)
{
    return text ? std::string(text) : std::string();
}

std::string DupStringN(const void* text, int n)
{
    if (!text || n < 1)
        return {};
    const auto* p = static_cast<const char*>(text);
    const void* zero = std::memchr(p, 0, static_cast<std::size_t>(n));
    // memchr searches only n bytes, so nothing past n is read; without a zero byte all n bytes are
    // copied.
    return std::string(p, zero ? static_cast<const char*>(zero) - p : n);
}

std::string DoubleAmpersands(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachChar(text.data(), static_cast<int>(text.size()), [&](int i, int n) {
        out.append(text.substr(i, n));
        // An '&' that ForEachChar paired with a preceding first byte is copied once.
        if (n == 1 && text[i] == '&')
            out += '&';
    });
    return out;
}

cmcBuff HexTextToBuff(std::string_view text)
{
    cmcBuff buff;
    // high is the pending first digit of a pair, -1 when none; "A-B1" gives 0xAB, then the lone 1
    // gives 0x10.
    int high = -1;
    for (char c : text) {
        const int v = HexDigitValue(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            buff.AddByte(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0)
        buff.AddByte(static_cast<std::uint8_t>(high * 16));
    return buff;
}

// ---- Small searches -----------------------------------------------------------

bool ContainsChar(std::string_view text, char c)
{
    return text.find(c) != std::string_view::npos;
}

bool ContainsByte(const void* bytes, int n, unsigned char c)
{
    // The n >= 1 test comes first, so a negative n never turns into a huge size_t for memchr.
    return n >= 1 && std::memchr(bytes, c, static_cast<std::size_t>(n)) != nullptr;
}

std::string PunctuationExcept(std::string_view text)
{
    std::string out;
    // Walking kAsciiPunctuation in order keeps the result ascending.
    for (char c : kAsciiPunctuation)
        if (!ContainsChar(text, c))
            out += c;
    return out;
}

// ---- Byte filters -------------------------------------------------------------

bool ReplaceCharsInSetBuffer(char* buf, int len, const char* set, int setLen, char repl)
{
    // A null set or a negative setLen gives an empty set, and then nothing matches.
    const std::string_view s(set ? set : "", set ? static_cast<std::size_t>(std::max(setLen, 0)) : 0);
    // n == 1 limits matches to single-byte characters; a second byte whose value is in set stays.
    return ReplaceChars(buf, len, repl, [&](int i, int n) { return n == 1 && s.find(buf[i]) != std::string_view::npos; });
}

std::string ReplaceCharsInSet(std::string_view text, std::string_view set, char repl)
{
    std::string s(text);
    ReplaceCharsInSetBuffer(s.data(), static_cast<int>(s.size()), set.data(), static_cast<int>(set.size()), repl);
    return s;
}

bool ReplaceInvalidSjis(char* buf, int len, char repl)
{
    return ReplaceChars(buf, len, repl, [&](int i, int n) {
        const unsigned char c = U(buf[i]);
        // A pair whose second byte is outside the second-byte class is replaced whole. A lone
        // first byte at the end arrives with n == 1, and since first bytes are neither printable
        // ASCII nor kana, it is replaced.
        if (n == 2)
            return !IsSjisTrailByte(U(buf[i + 1]));
        return !(IsPrintableAscii(c) || IsHalfWidthKana(c));
    });
}

std::string ReplaceInvalidSjisText(std::string_view text, char repl)
{
    return ApplyToCopy(text, repl, ReplaceInvalidSjis);
}

bool ReplaceDoubleByte(char* buf, int len, char repl)
{
    // A first byte alone at the end matches as well and is replaced on its own.
    return ReplaceChars(buf, len, repl, [&](int i, int) { return IsSjisLeadByte(U(buf[i])); });
}

std::string ReplaceDoubleByteText(std::string_view text, char repl)
{
    return ApplyToCopy(text, repl, ReplaceDoubleByte);
}

bool ReplaceHalfWidthKana(char* buf, int len, char repl)
{
    // Second bytes in 0xA1..0xDF belong to pairs and are left as they are.
    return ReplaceChars(buf, len, repl, [&](int i, int n) { return n == 1 && IsHalfWidthKana(U(buf[i])); });
}

std::string ReplaceHalfWidthKanaText(std::string_view text, char repl)
{
    return ApplyToCopy(text, repl, ReplaceHalfWidthKana);
}

bool ReplaceNonSingleByte(char* buf, int len, char repl)
{
    return ReplaceChars(buf, len, repl, [&](int i, int n) {
        const unsigned char c = U(buf[i]);
        return n == 2 || !(IsPrintableAscii(c) || IsHalfWidthKana(c));
    });
}

std::string ReplaceNonSingleByteText(std::string_view text, char repl)
{
    return ApplyToCopy(text, repl, ReplaceNonSingleByte);
}

bool RemoveByte(char* buf, int len, char b)
{
    if (len < 1)
        return false;
    char* end = std::remove(buf, buf + len, b);
    const bool found = end != buf + len;
    // std::remove leaves unspecified bytes after end; filling them with spaces gives the padding.
    std::fill(end, buf + len, ' ');
    return found;
}

void ToHalfWidth(char* buf, int len)
{
    if (len < 1)
        return;
    // Invalid characters are deleted first, so the mapping sees only valid characters and the
    // spaces that compaction left behind.
    ReplaceInvalidSjis(buf, len, 0);
    const std::size_t work = 2 * static_cast<std::size_t>(len);
    std::string mapped = platform::ToHalfWidthCp932(std::string_view(buf, static_cast<std::size_t>(len)));
    mapped.resize(work, ' ');  // the mapping never lengthens a text
    // Pairs that the mapping left double-byte are deleted and compacted, so their room becomes
    // spaces; only the first len bytes go back to buf.
    ReplaceDoubleByte(mapped.data(), static_cast<int>(work), 0);
    std::memcpy(buf, mapped.data(), static_cast<std::size_t>(len));
}

std::string ToHalfWidthText(std::string_view text)
{
    std::string s(text);
    ToHalfWidth(s.data(), static_cast<int>(s.size()));
    return s;
}

std::string FilterJapaneseText(std::string_view text, bool allowJapanese)
{
    if (allowJapanese)
        return std::string(text);
    // Pairs become "==" before the kana pass, so "\x82\xA0\xB1" ends as "==_".
    return ReplaceHalfWidthKanaText(ReplaceDoubleByteText(text, '='), '_');
}

// ---- Fixed-width fields -------------------------------------------------------

std::string FixedFieldToText(const std::uint8_t* bytes, int width, std::uint8_t pad)
{
    if (width < 1)
        return {};
    // With a space as pad, the trailing spaces stay in the result as bytes.
    if (pad == ' ')
        return DupStringN(bytes, width);
    int last = width - 1;
    // Trailing pad bytes are stripped from the end, and each one comes back as a space; width 4
    // "A\xFF\xFF\xFF" with pad 0xFF gives "A   ". A zero byte before last makes the result shorter
    // than width.
    while (last >= 0 && bytes[last] == pad)
        --last;
    std::string text = DupStringN(bytes, last + 1);
    text.append(static_cast<std::size_t>(width - 1 - last), ' ');
    return text;
}

void TextToFixedField(std::uint8_t* dst, int width, std::string_view text, std::uint8_t pad)
{
    if (width < 1)
        return;
    // The fill comes first, so after a short text the rest keeps pad; width 4, "AB", pad 0 gives
    // 'A', 'B', 0, 0.
    std::memset(dst, pad, static_cast<std::size_t>(width));
    const std::string_view part = LeadingBytes(text, static_cast<std::size_t>(width));
    std::memcpy(dst, part.data(), part.size());
}
