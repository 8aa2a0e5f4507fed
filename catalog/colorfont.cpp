/*
 * Turns the names in a cell font spec into values and applies them to a font. ApplyFontSpec splits
 * the spec on commas and hands the fields, in fixed order, to one step each: charset, face,
 * colour, height, size, styles, pitch. A later step sees what the earlier ones set, so a size
 * field overrides the height field. Names are matched against small tables, colour names through a
 * hash table built on first use, and points and heights convert through a rounding MulDiv.
 */
#include "catalog/colorfont.h"

#include <cmath>
#include <utility>

#include "base/hashtab.h"
#include "base/textutil.h"
#include "platform/locale.h"

namespace {

struct NamedColor {
    const char* name;
    ColorValue value;
};

const NamedColor kColorNames[] = {
    {"clAqua", RgbColor(0, 255, 255)},
    {"clBlack", RgbColor(0, 0, 0)},
    {"clBlue", RgbColor(0, 0, 255)},
    {"clDkGray", RgbColor(128, 128, 128)},
    {"clFuchsia", RgbColor(255, 0, 255)},
    {"clGray", RgbColor(128, 128, 128)},
    {"clGreen", RgbColor(0, 128, 0)},
    {"clLime", RgbColor(0, 255, 0)},
    {"clLtGray", RgbColor(192, 192, 192)},
    {"clMaroon", RgbColor(128, 0, 0)},
    {"clNavy", RgbColor(0, 0, 128)},
    {"clOlive", RgbColor(128, 128, 0)},
    {"clPurple", RgbColor(128, 0, 128)},
    {"clRed", RgbColor(255, 0, 0)},
    {"clSilver", RgbColor(192, 192, 192)},
    {"clTeal", RgbColor(0, 128, 128)},
    {"clWhite", RgbColor(255, 255, 255)},
    {"clYellow", RgbColor(255, 255, 0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHightlightText", SystemColor(14)},  // the catalogs' spelling
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
};

struct NamedValue {
    const char* name;
    int value;
};

const NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},        {"SHIFTJIS_CHARSET", 128},   {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},     {"GB2312_CHARSET", 134},     {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},     {"TURKISH_CHARSET", 162},    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},    {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},   {"THAI_CHARSET", 222},       {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

const NamedValue kStyles[] = {
    {"fsBold", kFsBold}, {"fsItalic", kFsItalic}, {"fsUnderline", kFsUnderline}, {"fsStrikeOut", kFsStrikeOut}};

const NamedValue kPitches[] = {{"fpDefault", kFpDefault}, {"fpVariable", kFpVariable}, {"fpFixed", kFpFixed}};

// Blanks skipped, the text starts with `name` and only blanks follow.
bool MatchesName(std::string_view field, const char* name)
{
    field = SkipBlanks(field);
    const std::string_view n(name);
    if (field.substr(0, n.size()) != n)
        return false;
    // The tail after the name must be blank, so " fsBold " matches but "fsBoldX" does not.
    return SkipBlanks(field.substr(n.size())).empty();
}

template <std::size_t N>
const NamedValue* MatchList(std::string_view field, const NamedValue (&list)[N])
{
    for (const NamedValue& v : list)
        if (MatchesName(field, v.name))
            return &v;
    return nullptr;
}

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // Done in double so that a * b cannot overflow int before the division.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// "%n": current x n / 100 (truncating, 0 becomes 1); else the integer.
int ScaledValue(std::string_view field, int current)
{
    field = SkipBlanks(field);
    if (!field.empty() && field[0] == '%') {
        // The product is formed in 64 bits and truncated toward zero: current -16 with "%150"
        // gives -24, and current 3 with "%10" gives 0, which becomes 1.
        const int h = static_cast<int>(static_cast<long long>(current) * LeadingInt(field.substr(1)) / 100);
        return h == 0 ? 1 : h;
    }
    return LeadingInt(field);
}

cmcHash& ColorTable()
{
    static cmcHash table(101);
    static bool filled = false;
    // Filled once on the first look-up; later calls reuse the table.
    if (!filled) {
        filled = true;
        for (const NamedColor& c : kColorNames)
            table.Add(c.name, static_cast<std::int32_t>(c.value));
    }
    return table;
}

}  // namespace

int LookUpColorName(const std::string& name, ColorValue& color)
{
    const cmcHash::Entry* e = ColorTable().Find(name);
    // Returns 1 and leaves color untouched for an unknown name, or 0 after storing the value.
    if (!e)
        return 1;
    color = static_cast<ColorValue>(e->value);
    return 0;
}

// SetSize stores a negative height for a positive point size and Size negates it back, each
// rounding through MulDiv.
int stFont::Size() const { return -MulDiv(height, 72, kPixelsPerInch); }

void stFont::SetSize(int points) { height = -MulDiv(points, kPixelsPerInch, 72); }

void CopyFont(stFont* dst, const stFont* src)
{
    if (dst && src)
        *dst = *src;
}

namespace {

JapaneseEnvironmentQuery g_japaneseQuery = nullptr;

bool IsJapaneseForFonts()
{
    // An installed query overrides the system locale's Japanese setting.
    return g_japaneseQuery ? g_japaneseQuery() != 0 : platform::GetSystemLocale().japanese;
}

}  // namespace

JapaneseEnvironmentQuery SetJapaneseEnvironmentQuery(JapaneseEnvironmentQuery query)
{
    // Returns the previous query so a caller can restore it; null brings back the locale check.
    return std::exchange(g_japaneseQuery, query);
}

std::string DefaultFontFace()
{
    // "ＭＳ Ｐゴシック" in CP932.
    return IsJapaneseForFonts() ? std::string("\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e")
                                   : std::string("MS Sans Serif");
}

void ApplyFontCharset(std::string_view field, stFont& font)
{
    if (const NamedValue* v = MatchList(field, kCharsets))
        font.charset = v->value;
}

void ApplyFontFace(std::string_view field, stFont& font)
{
    // Reset to the default first, so a blank face field yields the default face rather than
    // keeping the previous one.
    font.face = DefaultFontFace();
    const std::string_view face = SkipBlanks(field);
    if (!face.empty())
        font.face = std::string(face);
}

// An unknown colour name leaves the font colour as it was.
void ApplyFontColor(std::string_view field, stFont& font) { LookUpColorName(std::string(field), font.color); }

void ApplyFontHeight(std::string_view field, stFont& font)
{
    const int h = ScaledValue(field, font.height);
    // A result of 0 keeps the current height; a percentage result is never 0.
    if (h != 0)
        font.height = h;
}

void ApplyFontSize(std::string_view field, stFont& font)
{
    // The size is scaled in points and converted back to a height, so "%200" doubles the point
    // size before rounding.
    const int s = ScaledValue(field, font.Size());
    if (s != 0)
        font.SetSize(s);
}

void ApplyFontStyles(std::string_view field, stFont& font)
{
    bool matched = false;
    for (int n = 0;; ++n) {
        const std::optional<std::string> part = GetField(field, '+', n);
        if (!part)
            break;
        const NamedValue* v = MatchList(*part, kStyles);
        if (!v)
            continue;
        // The old styles are cleared only once a part names a known style, so a field with no
        // known style keeps them; "fsBold+fsItalic" sets exactly those two.
        if (!matched) {
            matched = true;
            font.styles = 0;
        }
        font.styles |= static_cast<unsigned>(v->value);
    }
}

void ApplyFontPitch(std::string_view field, stFont& font)
{
    if (const NamedValue* v = MatchList(field, kPitches))
        font.pitch = v->value;
}

void ApplyFontSpec(std::string_view spec, stFont& font, int pixelsPerInch)
{
    using Step = void (*)(std::string_view, stFont&);
    static const Step steps[] = {ApplyFontCharset, ApplyFontFace,   ApplyFontColor, ApplyFontHeight,
                                 ApplyFontSize,    ApplyFontStyles, ApplyFontPitch};
    constexpr int kHeightField = 3;
    constexpr int kSizeField = 4;
    bool fixesHeight = false;
    // Reading stops at the first missing field, leaving the later attributes as they were; only
    // seven fields are read.
    for (int n = 0; n < 7; ++n) {
        const std::optional<std::string> field = GetField(spec, ',', n);
        if (!field)
            break;
        if (n == kHeightField || n == kSizeField) {
            const std::string_view value = SkipBlanks(*field);
            // Only a fixed, non-zero height or size triggers the rescale below; a percentage alone
            // does not.
            fixesHeight = fixesHeight || (!value.empty() && value[0] != '%' && LeadingInt(value) != 0);
        }
        steps[n](*field, font);
    }
    // Rescaling happens after all steps: at twice kPixelsPerInch a fixed height of -16 becomes
    // -32.
    if (fixesHeight && pixelsPerInch != stFont::kPixelsPerInch)
        font.height = MulDiv(font.height, pixelsPerInch, stFont::kPixelsPerInch);
}
