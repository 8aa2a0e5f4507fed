#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/halfwidth.h"
#include "support/test_env.h"

using namespace platform;

TEST(CodePage, Cp932RoundTripKeepsBackslashAndTilde)
{
    // 0x5C and 0x7E stay ASCII (a SHIFT_JIS converter would give yen and overline).
    const std::string bytes = "a\\~\x83\x41\x8A\xBF\xB1";  // a \ ~ ア 漢 ｱ
    EXPECT_EQ(Cp932ToUtf8(bytes), "a\\~\xE3\x82\xA2\xE6\xBC\xA2\xEF\xBD\xB1");
    EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(bytes)), bytes);
    EXPECT_EQ(Cp932ToQString(bytes), QString::fromUtf8("a\\~\xE3\x82\xA2\xE6\xBC\xA2\xEF\xBD\xB1"));
    EXPECT_EQ(QStringToCp932(Cp932ToQString(bytes)), bytes);
    EXPECT_EQ(Cp932ToUtf16("\x81\x60"), u"\uFF5E");  // the Microsoft mapping of the wave dash
}

TEST(CodePage, Cp932BadInputAndUnmappableCharacters)
{
    // A lone first byte at the end and an undefined byte decode as U+FFFD;
    // a first byte followed by a line feed keeps the line feed.
    EXPECT_EQ(Cp932ToUtf16("A\x81"), u"A\uFFFD");
    EXPECT_EQ(Cp932ToUtf16("\x81\nB"), u"\uFFFD\nB");
    EXPECT_EQ(Cp932ToUtf16("\xFF" "C"), u"\uFFFDC");
    // Characters without a CP932 code become '?', a surrogate pair one '?'.
    EXPECT_EQ(Utf16ToCp932(u"x\u00E9y\U0001F600z"), "x?y?z");
    EXPECT_EQ(Utf16ToCp932(u"\xD800"), "?");
    EXPECT_EQ(Cp932ToUtf8(""), "");
}

TEST(CodePage, Cp1252EveryByteRoundTrips)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(QStringToCp1252(Cp1252ToQString(all)), all);
    EXPECT_EQ(Cp1252ToQString("\xB0\x80\x81"), QString::fromUtf16(u"\u00B0\u20AC\u0081"));
    EXPECT_EQ(QStringToCp1252(QString::fromUtf16(u"\u3042\U0001F600")), "??");
}

TEST(CodePage, DisplayTextFollowsTheLocale)
{
    const std::string degree = "\xB0";
    EXPECT_EQ(DecodeDisplayText(degree), QString::fromUtf16(u"\u00B0"));
    EXPECT_EQ(EncodeDisplayText(QString::fromUtf16(u"\u00B0")), degree);
    testsupport::ScopedLocale ja(testsupport::JapaneseLocale());
    EXPECT_EQ(DecodeDisplayText(degree), QString::fromUtf16(u"\uFF70"));  // half-width prolonged mark
    EXPECT_EQ(EncodeDisplayText(QString::fromUtf16(u"\u3042")), "\x82\xA0");
    EXPECT_EQ(DecodeDisplayText(degree, false), QString::fromUtf16(u"\u00B0"));
}

TEST(HalfWidth, MapsFullWidthAndKana)
{
    struct Case {
        const char* name;
        std::u16string in;
        const char* out;
    };
    const Case cases[] = {
        {"full-width letters, digits, space", u"\uFF21\uFF42\uFF10\u3000\uFF01", "Ab0 !"},
        {"full-width backslash and tilde", u"\uFF3C\uFF5E", "\\~"},
        {"voiced marks split off", u"\u30AC\u30D1\u30F4", "\xB6\xDE\xCA\xDF\xB3\xDE"},
        {"hiragana as katakana", u"\u3042\u3063\u3071", "\xB1\xAF\xCA\xDF"},
        {"punctuation", u"\u3001\u3002\u300C\u300D\u30FB\u30FC", "\xA4\xA1\xA2\xA3\xA5\xB0"},
        {"kanji and kana without a form stay", u"\u6F22\u30F6", "\x8A\xBF\x83\x96"},
        {"single bytes stay", u"a\uFF71", "a\xB1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToHalfWidthCp932(Utf16ToCp932(c.in)), c.out) << c.name;
    EXPECT_TRUE(HalfWidthOf(0x88, 0x9F).empty());  // 亜
    EXPECT_EQ(HalfWidthOf(0x82, 0x60), "A");
}
