#pragma once
// Byte-text helpers: fields, blanks, Shift-JIS byte classes, character
// filters, half-width conversion and the fixed-width text fields of the
// memory image. Texts are CP932 bytes in std::string; nothing here converts to
// another code page except ToHalfWidth.
//
// Byte kind: walking a text from its start, a byte that follows a first byte
// is a second byte (kind 2) whatever its value; any other byte is a first
// byte (kind 1) when it is in the first-byte class, else a single-byte
// character (kind 0). Functions that respect double-byte characters never
// split such a pair.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cmcBuff;

// ---- Byte classes -------------------------------------------------------------

bool IsBlank(unsigned char c);             // space or tab
bool IsPrintableAscii(unsigned char c);    // 0x20..0x7E
bool IsHalfWidthKana(unsigned char c);     // 0xA1..0xDF
bool IsSjisLeadByte(unsigned char c);      // 0x81..0x9F, 0xE0..0xEF
bool IsSjisTrailByte(unsigned char c);     // 0x40..0x7E, 0x80..0xFC
bool IsAsciiPunctuation(unsigned char c);  // the 32 bytes of kAsciiPunctuation

// The 32 ASCII punctuation bytes in ascending order.
extern const std::string_view kAsciiPunctuation;

// Kind (0, 1 or 2) of byte i of text; 0 when i is beyond the end.
int GetSjisByteKind(std::string_view text, std::size_t i);

// ---- Fields, blanks and copies ------------------------------------------------

// Field n (from 0) of text split at `sep`; a separator that is a second byte
// (counted from the start of its field) does not split. Empty fields exist
// between two separators and after a trailing one; field 0 always exists.
// nullopt when the text has fewer than n + 1 fields.
std::optional<std::string> GetField(std::string_view text, char sep, int n);
// As GetField; any byte of `seps` separates.
std::optional<std::string> GetFieldAny(std::string_view text, std::string_view seps, int n);
// As GetField; an empty text where GetField gives nullopt.
std::string GetFieldString(std::string_view text, char sep, int n);

// The text from its first byte that is not a blank.
std::string_view SkipBlanks(std::string_view text);
// At most the first n bytes of text, without a double-byte character that
// does not fit whole.
std::string_view LeadingBytes(std::string_view text, std::size_t n);
// Removes leading and trailing blanks in place. The trailing cut is not made
// when the first trailing blank is a second byte (it follows a lone first byte).
std::string& TrimBlanks(std::string& text);
// Deletes every blank in place.
std::string& RemoveAllBlanks(std::string& text);
// Without trailing spaces and full-width spaces (0x81 0x40).
std::string TrimRightBlanks(std::string_view text);
// True when all n bytes are spaces (also for n = 0).
bool IsBlankField(const void* bytes, int n);
// The decimal number at the start of the text after blanks: an optional sign
// and digits; 0 when there are none; limited to the int range.
int LeadingInt(std::string_view text);
// Equal texts when the ASCII letters A-Z and a-z count as the same.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Copy of a C text (empty for null).
std::string DupString(const char* text);
// At most the first n bytes of a byte array, stopping at a zero byte (empty for null).
std::string DupStringN(const void* text, int n);

// Every single-byte '&' doubled, so that a label shows it instead of taking it
// as an accelerator mark.
std::string DoubleAmpersands(std::string_view text);

// The bytes that text spells in hexadecimal: digits taken in pairs, high
// nibble first; other characters are skipped and do not break a pair; an odd
// last digit gives a byte of that digit x 16.
cmcBuff HexTextToBuff(std::string_view text);

// Splits text at "\n" and measures the lines on a canvas that offers
// TextWidth(const std::string&) and TextHeight(const std::string&): maxWidth
// is the widest line, height the sum of the line heights; both 0 for null.
template <typename Canvas>
void MeasureTextLines(Canvas& canvas, const char* text, int& maxWidth, int& height)
{
    maxWidth = 0;
    height = 0;
    if (!text)
        return;
    for (int n = 0;; ++n) {
        const std::optional<std::string> line = GetField(text, '\n', n);
        if (!line)
            break;
        const int w = canvas.TextWidth(*line);
        if (w > maxWidth)
            maxWidth = w;
        height += canvas.TextHeight(*line);
    }
}

// ---- Small searches -----------------------------------------------------------

bool ContainsChar(std::string_view text, char c);
bool ContainsByte(const void* bytes, int n, unsigned char c);  // false for n < 1
// kAsciiPunctuation without the bytes that occur in text.
std::string PunctuationExcept(std::string_view text);

// ---- Byte filters -------------------------------------------------------------
// Buffer forms change len bytes in place and return true when they replaced
// anything; text forms return a changed copy. A repl of 0 deletes: the buffer
// is compacted with RemoveByte(buf, len, 0), so the length stays and deleted
// characters reappear as spaces at the end (zero bytes already in the buffer
// go as well). Double-byte characters are replaced whole or not at all.

// Single-byte characters that occur in the first setLen bytes of set.
bool ReplaceCharsInSetBuffer(char* buf, int len, const char* set, int setLen, char repl);
std::string ReplaceCharsInSet(std::string_view text, std::string_view set, char repl);
// Everything that is neither printable ASCII, nor half-width katakana, nor a
// first byte followed by a second byte: a first byte followed by another byte
// is replaced together with it, a first byte at the end alone; control
// characters (line ends and tabs too) are replaced.
bool ReplaceInvalidSjis(char* buf, int len, char repl);
std::string ReplaceInvalidSjisText(std::string_view text, char repl);
// Every first byte and the byte after it.
bool ReplaceDoubleByte(char* buf, int len, char repl);
std::string ReplaceDoubleByteText(std::string_view text, char repl);
// Every single-byte 0xA1..0xDF.
bool ReplaceHalfWidthKana(char* buf, int len, char repl);
std::string ReplaceHalfWidthKanaText(std::string_view text, char repl);
// Every byte that is not printable ASCII nor half-width katakana (both bytes
// of a double-byte character).
bool ReplaceNonSingleByte(char* buf, int len, char repl);
std::string ReplaceNonSingleByteText(std::string_view text, char repl);

// Moves every byte that is not b to the front in order and fills the freed
// end with spaces; true when any b was found.
bool RemoveByte(char* buf, int len, char b);

// Half-width conversion: invalid characters are deleted, full-width ASCII and
// kana take their single-byte forms (voiced marks as bytes of their own),
// double-byte characters without such a form are deleted. The length stays:
// what got shorter is padded with spaces.
void ToHalfWidth(char* buf, int len);
std::string ToHalfWidthText(std::string_view text);

// The text unchanged when allowJapanese; otherwise every double-byte character
// becomes "==" and every half-width katakana "_". (The form that asks the
// settings whether Japanese text is allowed is in settings/language.h.)
std::string FilterJapaneseText(std::string_view text, bool allowJapanese);

// ---- Fixed-width fields of the memory image ---------------------------------

// With pad a space: the bytes up to the first zero, at most width. Otherwise
// the bytes up to the last one that is not pad (stopping early at a zero),
// then one space for each pad byte after it.
std::string FixedFieldToText(const std::uint8_t* bytes, int width, std::uint8_t pad);
// Fills width bytes with pad, then copies the text's bytes over the start, at
// most width of them; a double-byte character that does not fit whole is left out.
void TextToFixedField(std::uint8_t* dst, int width, std::string_view text, std::uint8_t pad);
