/*
 * Turns the markup's colour values and fonts into Qt objects. A fixed colour is split into its
 * red, green and blue bytes, while a system colour is looked up as a group and role of a palette,
 * the application's when none is given. Fonts keep face, pixel size, styles and fixed pitch.
 */
#include "catalog/gui/colorfont_qt.h"

#include <QGuiApplication>

#include "platform/codepage.h"

QColor ToQColor(ColorValue color, const QPalette& palette)
{
    // Red sits in the low byte: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    if (!IsSystemColor(color))
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                      static_cast<int>(color >> 16 & 0xFF));
    // Each system colour index maps to a palette group and role, and the row number is the index.
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // By system colour index 0..20.
    static const Role roles[] = {
        {QPalette::Active, QPalette::Dark},             // 0 scroll bar
        {QPalette::Active, QPalette::Window},           // 1 desktop background
        {QPalette::Active, QPalette::Highlight},        // 2 active caption
        {QPalette::Inactive, QPalette::Mid},            // 3 inactive caption
        {QPalette::Active, QPalette::Window},           // 4 menu
        {QPalette::Active, QPalette::Base},             // 5 window
        {QPalette::Active, QPalette::Shadow},           // 6 window frame
        {QPalette::Active, QPalette::WindowText},       // 7 menu text
        {QPalette::Active, QPalette::Text},             // 8 window text
        {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
        {QPalette::Active, QPalette::Window},           // 10 active border
        {QPalette::Inactive, QPalette::Window},         // 11 inactive border
        {QPalette::Active, QPalette::Dark},             // 12 application work space
        {QPalette::Active, QPalette::Highlight},        // 13 highlight
        {QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
        {QPalette::Active, QPalette::Button},           // 15 button face
        {QPalette::Active, QPalette::Dark},             // 16 button shadow
        {QPalette::Disabled, QPalette::Text},           // 17 grey text
        {QPalette::Active, QPalette::ButtonText},       // 18 button text
        {QPalette::Inactive, QPalette::Text},           // 19 inactive caption text
        {QPalette::Active, QPalette::Light},            // 20 button highlight
    };
    // The low 24 bits hold the index: kClWindow (5) gives the active Base colour, and any index of
    // 21 or more falls back to that same colour.
    const unsigned index = color & 0xFFFFFF;
    if (index >= std::size(roles))
        return palette.color(QPalette::Active, QPalette::Base);
    return palette.color(roles[index].group, roles[index].role);
}

// The palette is read at each call, so a palette change shows in later conversions.
QColor ToQColor(ColorValue color) { return ToQColor(color, QGuiApplication::palette()); }

QFont ToQFont(const stFont& font)
{
    // The face is stored in CP932 and must be converted before Qt can use it.
    QFont f(platform::Cp932ToQString(font.face));
    // A height of 0 becomes 1 pixel because Qt ignores a pixel size that is not positive; -11 and
    // 11 both give 11 pixels.
    f.setPixelSize(font.height == 0 ? 1 : (font.height < 0 ? -font.height : font.height));
    f.setBold(font.styles & kFsBold);
    f.setItalic(font.styles & kFsItalic);
    f.setUnderline(font.styles & kFsUnderline);
    f.setStrikeOut(font.styles & kFsStrikeOut);
    // Only a fixed pitch changes the font; default and variable pitch keep Qt's own choice.
    if (font.pitch == kFpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}
