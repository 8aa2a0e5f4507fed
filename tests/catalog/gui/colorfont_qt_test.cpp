/*
 * Tests the Qt conversions. kClWindow is read from the palette's active Base role, and an RGB
 * color passes through unchanged. ToQFont turns the face, height -12 and style flags into family,
 * pixel size 12, bold and strike-out.
 */
#include <gtest/gtest.h>

#include <QPalette>

#include <string>

#include "catalog/gui/colorfont_qt.h"
#include "support/gui/qapp.h"

namespace {

const std::string kJapaneseFace = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

}  // namespace

TEST(FontSpec, ConvertsToQt)
{
    testsupport::EnsureQApp();
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(kClWindow, pal), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(RgbColor(10, 20, 30), pal), QColor(10, 20, 30));

    stFont f;
    f.face = kJapaneseFace;
    f.height = -12;
    f.styles = kFsBold | kFsStrikeOut;
    const QFont q = ToQFont(f);
    EXPECT_EQ(q.family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    EXPECT_EQ(q.pixelSize(), 12);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_FALSE(q.italic());
}
