#pragma once
// Conversion of the markup's colours and fonts to Qt.
#include <QColor>
#include <QFont>
#include <QPalette>

#include "catalog/colorfont.h"

// A fixed colour as it is; a system colour as the palette's colour for the
// matching screen element.
QColor ToQColor(ColorValue color, const QPalette& palette);
QColor ToQColor(ColorValue color);  // with the application's palette

// Face, pixel size (the height's magnitude), styles and pitch; the colour is
// not part of a QFont (use ToQColor(font.color)).
QFont ToQFont(const stFont& font);
