/*
 * Tests the catalog's color-name table and font-spec parser. LookUpColorName returns 0 and writes
 * the color for an exact cl name, and returns 1 otherwise. ApplyFontSpec reads a comma-separated
 * spec into an stFont field by field and leaves alone any field it cannot read. An empty face
 * field takes DefaultFontFace, which asks the installed Japanese-environment query, so the font
 * tests pin that query first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/colorfont.h"
#include "support/test_env.h"

namespace {

// The default face follows an English environment for one test.
class ScopedEnglishFonts {
public:
    // Installs a query answering 0 and keeps the one it replaced, which
    // SetJapaneseEnvironmentQuery returns.
    ScopedEnglishFonts() : saved_(SetJapaneseEnvironmentQuery([] { return 0; })) {}
    // Puts the previous query back so later tests see the setting they started with.
    ~ScopedEnglishFonts() { SetJapaneseEnvironmentQuery(saved_); }

private:
    JapaneseEnvironmentQuery saved_;
};

const std::string kJapaneseFace = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

}  // namespace

TEST(ColorNames, AllNamesAndTheirValues)
{
    struct Case {
        const char* name;
        ColorValue value;
    };
    const Case found[] = {
        {"clAqua", 0xFFFF00},       {"clBlack", 0},            {"clBlue", 0xFF0000},
        {"clDkGray", 0x808080},     {"clFuchsia", 0xFF00FF},   {"clGray", 0x808080},
        {"clGreen", 0x008000},      {"clLime", 0x00FF00},      {"clLtGray", 0xC0C0C0},
        {"clMaroon", 0x000080},     {"clNavy", 0x800000},      {"clOlive", 0x008080},
        {"clPurple", 0x800080},     {"clRed", 0x0000FF},       {"clSilver", 0xC0C0C0},
        {"clTeal", 0x808000},       {"clWhite", 0xFFFFFF},     {"clYellow", 0x00FFFF},
        {"clBackground", 0xFF000001}, {"clActiveCaption", 0xFF000002}, {"clInactiveCaption", 0xFF000003},
        {"clMenu", 0xFF000004},     {"clWindow", 0xFF000005},  {"clWindowFrame", 0xFF000006},
        {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008}, {"clCaptionText", 0xFF000009},
        {"clActiveBorder", 0xFF00000A}, {"clInactiveBorder", 0xFF00000B}, {"clAppWorkSpace", 0xFF00000C},
        {"clHighlight", 0xFF00000D}, {"clHightlightText", 0xFF00000E}, {"clBtnFace", 0xFF00000F},
        {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011}, {"clBtnText", 0xFF000012},
        {"clInactiveCaptionText", 0xFF000013}, {"clBtnHighlight", 0xFF000014},
    };
    ASSERT_EQ(std::size(found), 38u);
    for (const Case& c : found) {
        // Seeded with a value no color has, so a hit that writes nothing fails the next check.
        ColorValue v = 0x12345678;
        EXPECT_EQ(LookUpColorName(c.name, v), 0) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    // Lookup is exact and case-sensitive: a different case, blanks, another spelling and the empty
    // string all miss and must leave v untouched.
    for (const char* name : {"clHighlightText", "clred", " clRed", "clRed ", ""}) {
        ColorValue v = 0x12345678;
        EXPECT_EQ(LookUpColorName(name, v), 1) << name;
        EXPECT_EQ(v, 0x12345678u);
    }
}

TEST(FontSpec, FieldsApplyOneByOne)
{
    ScopedEnglishFonts english;
    stFont base;
    base.charset = 0;
    base.face = "Face";
    base.color = kClBlack;
    base.height = -12;
    base.styles = kFsUnderline;
    base.pitch = kFpVariable;

    struct Case {
        const char* spec;
        std::function<void(stFont&)> expect;  // changes from base
    };
    // Fields in order are charset, face, color, height, size, styles and pitch. A spec with no
    // comma never reaches the face field. Height %50 of -12 gives -6, and size %200 of the base
    // size 9 gives 18. Unknown names and non-numbers leave their field unchanged. Styles joined by
    // + replace the old set only when at least one name is known, and blanks around a name are
    // ignored.
    const Case cases[] = {
        {"SHIFTJIS_CHARSET,,,-12,,,", [](stFont& f) { f.charset = 128; f.face = "MS Sans Serif"; }},
        {",,,%50,,,", [](stFont& f) { f.face = "MS Sans Serif"; f.height = -6; }},
        {"SHIFTJIS_CHARSET,,clYellow,16,,fsBold,",
         [](stFont& f) { f.charset = 128; f.face = "MS Sans Serif"; f.color = 0x00FFFF; f.height = 16; f.styles = kFsBold; }},
        {"GREEK_CHARSET", [](stFont& f) { f.charset = 161; }},  // no comma: field 0 only
        {"  OEM_CHARSET  ", [](stFont& f) { f.charset = 255; }},
        {"OEM_CHARSETX,Other", [](stFont& f) { f.face = "Other"; }},
        {",,,,,fsBold+fsItalic", [](stFont& f) { f.face = "MS Sans Serif"; f.styles = kFsBold | kFsItalic; }},
        {",,,,,fsBolder", [](stFont& f) { f.face = "MS Sans Serif"; }},
        {",,,,,fsBolder+ fsStrikeOut", [](stFont& f) { f.face = "MS Sans Serif"; f.styles = kFsStrikeOut; }},
        {",,,,,,fpFixed", [](stFont& f) { f.face = "MS Sans Serif"; f.pitch = kFpFixed; }},
        {",,,,12,,", [](stFont& f) { f.face = "MS Sans Serif"; f.SetSize(12); }},
        {",,,,%200,,", [](stFont& f) { f.face = "MS Sans Serif"; f.SetSize(18); }},
        {",,clNoSuch,abc,,,", [](stFont& f) { f.face = "MS Sans Serif"; }},
    };
    for (const Case& c : cases) {
        // Both copies start from base, so each case lists only what it changes.
        stFont font = base, expected = base;
        c.expect(expected);
        ApplyFontSpec(c.spec, font);
        EXPECT_EQ(font, expected) << c.spec;
    }

    stFont tiny = base;
    tiny.height = 1;
    ApplyFontSpec(",,,%50,,,", tiny);
    EXPECT_EQ(tiny.height, 1);  // 0 becomes 1
}

// Without an installed answer the system language decides the default face;
// with one, the answer does.
TEST(FontSpec, DefaultFaceAsksTheInstalledLanguageQuery)
{
    const JapaneseEnvironmentQuery saved = SetJapaneseEnvironmentQuery(nullptr);
    EXPECT_EQ(DefaultFontFace(), "MS Sans Serif");
    {
        // Inside this block the locale is Japanese, so with no query installed the default is the
        // Japanese face.
        testsupport::ScopedLocale ja(testsupport::JapaneseLocale());
        EXPECT_EQ(DefaultFontFace(), kJapaneseFace);
        // An installed query wins over the locale.
        SetJapaneseEnvironmentQuery([] { return 0; });
        EXPECT_EQ(DefaultFontFace(), "MS Sans Serif");
    }
    SetJapaneseEnvironmentQuery([] { return 1; });
    EXPECT_EQ(DefaultFontFace(), kJapaneseFace);
    SetJapaneseEnvironmentQuery(saved);
}

TEST(FontSpec, SizeFollowsHeightAt96PixelsPerInch)
{
    stFont f;
    // At 96 pixels per inch, size is pixels × 72 / 96: 11 pixels give 8.25, reported as 8.
    EXPECT_EQ(f.height, -11);
    EXPECT_EQ(f.Size(), 8);
    // The other way, 9 × 96 / 72 = 12, stored as height -12.
    f.SetSize(9);
    EXPECT_EQ(f.height, -12);
    // A null argument is accepted, and the test only requires that the call returns.
    CopyFont(nullptr, &f);
    stFont g;
    CopyFont(&g, &f);
    EXPECT_EQ(g, f);
}
