/*
 * Tests the text helpers for Shift-JIS byte strings: field splitting, blank trimming, number
 * reading, byte classes, character filters, line measuring and fixed-width fields. The rule
 * running through them is that a second byte of a double-byte character is never taken for a
 * separator, blank or set byte, so each helper tracks which bytes start a character. Filters given
 * 0 as the replacement delete instead and pad the end with spaces, keeping the length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "base/buff.h"
#include "base/textutil.h"

// "ソ" is 0x83 0x5C: its second byte is a backslash; "表" is 0x95 0x5C.
// "ア" is 0x83 0x41; "漢" is 0x8A 0xBF (second byte in the half-width kana range).

TEST(TextUtilFields, GetField)
{
    // Field indexes count from 0; an index past the last field or below 0 gives no value, while an
    // empty text still has an empty field 0.
    EXPECT_EQ(GetField("a,,b", ',', 0), "a");
    EXPECT_EQ(GetField("a,,b", ',', 1), "");
    EXPECT_EQ(GetField("a,,b", ',', 2), "b");
    EXPECT_EQ(GetField("a,,b", ',', 3), std::nullopt);
    EXPECT_EQ(GetField("a,", ',', 1), "");
    EXPECT_EQ(GetField("", ',', 0), "");
    EXPECT_EQ(GetField("a", ',', -1), std::nullopt);
    // A second byte equal to the separator does not split.
    EXPECT_EQ(GetField("x\x83\\y\\z", '\\', 0), "x\x83\\y");
    EXPECT_EQ(GetField("x\x83\\y\\z", '\\', 1), "z");
    // The kind walk restarts at each field.
    EXPECT_EQ(GetField("\x83\x41,\x83,", ',', 1), "\x83,");
    // Any byte of the set separates, so the text before '[' is an empty field 0 and Arg is field
    // 2, after ':'.
    EXPECT_EQ(GetFieldAny("[St_X]Name:Arg", "[:", 2), "Arg");
    EXPECT_EQ(GetFieldAny("[St_X]Name:Arg", "[:", 0), "");
    EXPECT_EQ(GetFieldString("a,b", ',', 5), "");
    EXPECT_EQ(GetFieldString("a,b", ',', 1), "b");
}

TEST(TextUtilFields, BlanksAndCopies)
{
    std::string s = " \t ab c \t";
    EXPECT_EQ(TrimBlanks(s), "ab c");
    s = "\x83 \t";  // a lone first byte followed by blanks keeps them
    EXPECT_EQ(TrimBlanks(s), "\x83 \t");
    s = "\x83\x41 ";
    EXPECT_EQ(TrimBlanks(s), "\x83\x41");
    s = "   ";
    EXPECT_EQ(TrimBlanks(s), "");
    s = " a b\tc ";
    EXPECT_EQ(RemoveAllBlanks(s), "abc");
    EXPECT_EQ(SkipBlanks(" \tx "), "x ");

    // Only trailing ASCII spaces and full-width spaces 0x81 0x40 are removed; leading blanks stay.
    EXPECT_EQ(TrimRightBlanks("ab \x81\x40 \x81\x40"), "ab");
    EXPECT_EQ(TrimRightBlanks("\x81\x40\x81\x40"), "");
    EXPECT_EQ(TrimRightBlanks(" a"), " a");
    // 0x81 0x40 that is not a full-width space (0x88 0x81 is one character) stays.
    EXPECT_EQ(TrimRightBlanks("\x88\x81\x40"), "\x88\x81\x40");

    EXPECT_TRUE(IsBlankField("   ", 3));
    EXPECT_TRUE(IsBlankField("x", 0));
    EXPECT_FALSE(IsBlankField("  x", 3));
    EXPECT_EQ(DupString(nullptr), "");
    // Copying stops at a zero byte or after n bytes, whichever comes first.
    EXPECT_EQ(DupStringN("abc\0de", 6), "abc");
    EXPECT_EQ(DupStringN("abcdef", 4), "abcd");
    EXPECT_EQ(DupStringN(nullptr, 4), "");
    // The '&' after 0x83 is that character's second byte, so it is not doubled.
    EXPECT_EQ(DoubleAmpersands("a&b\x83&"), "a&&b\x83&");
}

TEST(TextUtilFields, LeadingIntAndCaselessCompare)
{
    const struct {
        const char* text;
        int value;
    } numbers[] = {
        {"12", 12}, {" \t-7x", -7}, {"+5", 5}, {"", 0}, {"abc", 0}, {"-", 0},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
    };
    // Values out of int range saturate to INT_MAX or INT_MIN.
    for (const auto& n : numbers)
        EXPECT_EQ(LeadingInt(n.text), n.value) << n.text;
    EXPECT_TRUE(EqualsIgnoringAsciiCase("/SETUP", "/setup"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("/setup", "/setup2"));
}

TEST(TextUtilFields, HexTextToBuff)
{
    // Digit pairs between ':' separators become bytes; a lone digit is a high nibble, so c gives
    // 0xC0, and "zz" yields an empty buffer.
    const cmcBuff b = HexTextToBuff("0a:1B:c");
    ASSERT_EQ(b.GetCount(), 3);
    EXPECT_EQ(b.GetData()[0], 0x0A);
    EXPECT_EQ(b.GetData()[1], 0x1B);
    EXPECT_EQ(b.GetData()[2], 0xC0);
    EXPECT_EQ(HexTextToBuff("zz").GetCount(), 0);
}

TEST(TextUtilBytes, ClassesAndSearches)
{
    EXPECT_EQ(kAsciiPunctuation.size(), 32u);
    int punct = 0;
    for (int c = 0; c < 256; ++c)
        punct += IsAsciiPunctuation(static_cast<unsigned char>(c));
    EXPECT_EQ(punct, 32);
    EXPECT_TRUE(IsSjisLeadByte(0xEF));
    EXPECT_FALSE(IsSjisLeadByte(0xF0));
    EXPECT_FALSE(IsSjisTrailByte(0x7F));
    EXPECT_TRUE(IsSjisTrailByte(0xFC));
    EXPECT_TRUE(IsHalfWidthKana(0xDF));
    EXPECT_FALSE(IsPrintableAscii(0x7F));

    // Kinds are 0 for a single byte, 1 for a first byte and 2 for a second byte; the 0x83 at index
    // 4 follows a first byte, so it is a second byte.
    const std::string t = "a\x83\x41\x83\x83z";
    const int kinds[] = {0, 1, 2, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetSjisByteKind(t, i), kinds[i]) << i;

    EXPECT_TRUE(ContainsChar("abc", 'b'));
    EXPECT_FALSE(ContainsByte("abc", 0, 'a'));
    EXPECT_TRUE(ContainsByte("abc", 3, 'c'));
    // Bytes of the argument are removed from the 32 punctuation bytes; the space and 'a' are not
    // punctuation and change nothing.
    EXPECT_EQ(PunctuationExcept("-./ a"), "!\"#$%&'()*+,:;<=>?@[\\]^_`{|}~");
}

TEST(TextUtilFilters, ReplaceAndDelete)
{
    struct Case {
        const char* name;
        std::string (*fn)(std::string_view, char);
        std::string in;
        char repl;
        std::string out;
    };
    // Deleting turns the pair into two spaces at the end; a trailing first byte without its second
    // byte is replaced too.
    const Case cases[] = {
        {"double-byte deleted", ReplaceDoubleByteText, "a\x83\x41", 0, "a  "},
        {"double-byte replaced", ReplaceDoubleByteText, "a\x83\x41\x83", '=', "a==="},
        {"kana replaced, second bytes kept", ReplaceHalfWidthKanaText, "\xB1\x8A\xBF", '_', "_\x8A\xBF"},
        {"non-single-byte", ReplaceNonSingleByteText, "\x83\x41\xB1\x01z", '_', "__\xB1_z"},
        {"invalid: lone first byte at the end", ReplaceInvalidSjisText, "ab\x83", '?', "ab?"},
        {"invalid: first byte and line feed", ReplaceInvalidSjisText, "\x83\nA", '?', "??A"},
        {"invalid: tab, 0xF0, 0x80", ReplaceInvalidSjisText, "\t\xF0\x80\x83\x41", '?', "???\x83\x41"},
        {"invalid deleted with zeros", ReplaceInvalidSjisText, std::string("a\0b\x7F", 4), 0, "ab  "},
    };
    // In the kana case the second byte is in the half-width kana range but is kept; in the
    // non-single-byte case the control byte 0x01 is replaced.
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.in, c.repl), c.out) << c.name;

    // Set filter: a second byte equal to a set byte is not replaced.
    EXPECT_EQ(ReplaceCharsInSet("a\\b\x83\\", "\\", '_'), "a_b\x83\\");
    // With 0 the matches are deleted and two spaces fill the end.
    EXPECT_EQ(ReplaceCharsInSet("a-b-c", "-", 0), "abc  ");

    char buf[] = "xyz";
    // These return false when no byte changed.
    EXPECT_FALSE(ReplaceInvalidSjis(buf, 3, '?'));
    EXPECT_FALSE(ReplaceDoubleByte(buf, 0, '?'));
    // RemoveByte shifts the rest down, pads with a space and returns false when the byte is
    // absent.
    EXPECT_TRUE(RemoveByte(buf, 3, 'y'));
    EXPECT_STREQ(buf, "xz ");
    EXPECT_FALSE(RemoveByte(buf, 3, 'q'));
}

TEST(TextUtilFilters, HalfWidthAndJapaneseFilter)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // Full-width letters map to single bytes, a voiced kana becomes two half-width bytes, and
    // characters with no half-width form are deleted, with spaces padding the end.
    const Case cases[] = {
        {"full-width letters", "\x82\x60\x82\x81", "Aa  "},
        {"voiced kana keeps length", "\x83\x4B", "\xB6\xDE"},            // ガ
        {"kanji deleted", "\x8A\xBF" "A", "A  "},                        // 漢A
        {"invalid deleted", "\x01" "B\x83", "B  "},
        {"plain text", "CQ-1", "CQ-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToHalfWidthText(c.in), c.out) << c.name;

    // With true the text passes unchanged; with false double-byte characters become '=' and
    // half-width kana '_'.
    EXPECT_EQ(FilterJapaneseText("a\x83\x41\xB1", true), "a\x83\x41\xB1");
    EXPECT_EQ(FilterJapaneseText("a\x83\x41\xB1", false), "a==_");
}

TEST(TextUtilCatalog, Measuring)
{
    struct FakeCanvas {
        int TextWidth(const std::string& s) { return static_cast<int>(s.size()) * 7; }
        int TextHeight(const std::string&) { return 12; }
    } canvas;
    int width = -1, height = -1;
    MeasureTextLines(canvas, "ab\nabcd\n", width, height);
    EXPECT_EQ(width, 28);
    EXPECT_EQ(height, 36);
    MeasureTextLines(canvas, nullptr, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(TextUtilFixedField, ReadAndWrite)
{
    const std::uint8_t ff[9] = {'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Pad bytes read back as spaces, keeping the field's width.
    EXPECT_EQ(FixedFieldToText(ff, 9, 0xFF), "AB       ");
    const std::uint8_t allFF[9] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(FixedFieldToText(allFF, 9, 0xFF), "         ");
    EXPECT_EQ(FixedFieldToText(reinterpret_cast<const std::uint8_t*>("AB       "), 9, ' '), "AB       ");
    EXPECT_EQ(FixedFieldToText(reinterpret_cast<const std::uint8_t*>("AB\0CD"), 5, ' '), "AB");
    const std::uint8_t zero[4] = {'A', 0, 'B', 0xFF};
    EXPECT_EQ(FixedFieldToText(zero, 4, 0xFF), "A ");

    std::uint8_t field[6];
    std::memset(field, 'x', sizeof field);
    // Writing fills exactly the width: longer text is cut, shorter text is padded with the pad
    // byte, and bytes past the width stay.
    TextToFixedField(field, 4, "ABCDEFG", ' ');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 6), "ABCDxx");
    TextToFixedField(field, 4, "A", 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 6), "A\xFF\xFF\xFFxx");
    // A double-byte character cut by the width is left out whole.
    TextToFixedField(field, 4, "ABC\x83\x41", ' ');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 4), "ABC ");
    TextToFixedField(field, 4, "AB\x83\x41", ' ');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 4), "AB\x83\x41");
}
