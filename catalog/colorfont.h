#pragma once
// Colour names and font specifications as the catalogs and the cell markup
// write them. Colours are 32-bit values with red in the low byte; a value with
// the top byte 0xFF stands for a system colour by its index (the colour the
// desktop uses for that screen element). The font is our own plain type; the
// widget code converts both to Qt (catalog/gui/colorfont_qt.h).
#include <cstdint>
#include <string>
#include <string_view>

using ColorValue = std::uint32_t;

constexpr ColorValue RgbColor(int r, int g, int b)
{
    return static_cast<ColorValue>(r) | static_cast<ColorValue>(g) << 8 | static_cast<ColorValue>(b) << 16;
}
constexpr ColorValue SystemColor(int index) { return 0xFF000000u | static_cast<ColorValue>(index); }
constexpr bool IsSystemColor(ColorValue c) { return (c & 0xFF000000u) == 0xFF000000u; }

constexpr ColorValue kClWindow = SystemColor(5);
constexpr ColorValue kClWindowText = SystemColor(8);
constexpr ColorValue kClBlack = RgbColor(0, 0, 0);

// 0 and the colour stored when `name` (exactly) is one of the 38 colour
// names; 1 and `color` unchanged otherwise.
int LookUpColorName(const std::string& name, ColorValue& color);

enum FontStyle : unsigned {
    kFsBold = 1,
    kFsItalic = 2,
    kFsUnderline = 4,
    kFsStrikeOut = 8,
};

enum FontPitch : int { kFpDefault = 0, kFpVariable = 1, kFpFixed = 2 };

// A font as the markup describes it. Height in font units (negative: the
// character height in pixels); the size in points follows from the height at
// 96 pixels per inch, as on the original platform.
struct stFont {
    static constexpr int kPixelsPerInch = 96;

    int charset = 1;  // DEFAULT_CHARSET
    std::string face = "MS Sans Serif";
    ColorValue color = kClWindowText;
    int height = -11;
    unsigned styles = 0;
    int pitch = kFpDefault;

    int Size() const;
    void SetSize(int points);

    bool operator==(const stFont&) const = default;
};

// dst takes every attribute of src (nothing when either is null).
void CopyFont(stFont* dst, const stFont* src);

// Applies a font specification of up to seven comma-separated fields:
// character set, face, colour, height ("%n" = percentage), size ("%n"),
// styles joined by "+", pitch. Empty fields change nothing, except that
// field 1 always resets the face to the default face first.
// A height or size that the font text fixes (not a percentage) is meant
// for the screen: for a device of another resolution the font's height is
// then scaled to it, so that the text keeps its size there.
void ApplyFontSpec(std::string_view spec, stFont& font, int pixelsPerInch = stFont::kPixelsPerInch);
void ApplyFontCharset(std::string_view field, stFont& font);
void ApplyFontFace(std::string_view field, stFont& font);
void ApplyFontColor(std::string_view field, stFont& font);
void ApplyFontHeight(std::string_view field, stFont& font);
void ApplyFontSize(std::string_view field, stFont& font);
void ApplyFontStyles(std::string_view field, stFont& font);
void ApplyFontPitch(std::string_view field, stFont& font);

// The default face: a Japanese one in a Japanese environment.
std::string DefaultFontFace();
// How DefaultFontFace learns whether the environment is Japanese (nonzero).
// The settings install their answer (IsJapaneseEnvironment) when the settings
// object is first used; until then, and with null, the system language
// decides. Returns the previous query.
using JapaneseEnvironmentQuery = int (*)();
JapaneseEnvironmentQuery SetJapaneseEnvironmentQuery(JapaneseEnvironmentQuery query);
