// Drawing sheet cells on a recording canvas: what is hidden draws nothing,
// the colours of selected, tinted and printed cells, the silver tail, wrapping,
// joined cells, lines and the error and warning marks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "catalog/cellnames.h"
#include "sheet_fixture.h"
#include "ui/grid/grid.h"
#include "ui/grid/imagelist.h"

namespace {

using Kind = cuiRecordingCanvas::OpKind;
using Op = cuiRecordingCanvas::Op;

// Metrics of the recording canvas with the basic font: 6 px a byte, 13 px a
// line. Columns: 0..32, 32..76, 76..108, 108..146, 146..172; rows 15 px high.
const char* const kCatalog[] = {
    "#GI_Sheet_Draw_Style",
    "(FixedRows=1)(ColorSelectLine)",
    "#GI_Sheet_Draw_BasicCell",
    "{<-}",
    "#GI_Sheet_Draw_Cells",
    "{WH}Head|{W}Joined|{+W}Join|{W}Right|{W}Cut",
    "{(%CT_Conv.CL_Mch_Name[0])SH}a|{T}b|{(%CT_Conv.CL_Mch_Freq[0])S>(Color=clYellow)BX}c|{(%CT_Conv.CL_Mch_Mode[0])SQ=}d|{(%CT_Conv.CL_Mch_Mode[9])S}e",
    "{(%CT_Conv.CL_Mch_Name[1])SH}a|{T}b|{(%CT_Conv.CL_Mch_Freq[1])S}c|{(%CT_Conv.CL_Mch_Mode[1])S}d|{S}e",
    "#GI_Sheet_Fz_Style",
    "(FixedRows=1)(FixedCols=1)(FreezeCols=1)",
    "#GI_Sheet_Fz_BasicCell",
    "{S}",
    "#GI_Sheet_Fz_Cells",
    "{!SWH}No|{!SW}Name|{!SW}Freq",
    "{!SWH}1|{(%CT_Conv.CL_Mch_Name[0])W}n|{(%CT_Conv.CL_Mch_Freq[0])W}f",
    "#END",
};

constexpr ColorValue kSilver = RgbColor(0xC0, 0xC0, 0xC0);
constexpr ColorValue kGrey = RgbColor(0x80, 0x80, 0x80);
constexpr ColorValue kDarkGrey = RgbColor(0x60, 0x60, 0x60);
constexpr ColorValue kWhite = RgbColor(255, 255, 255);
constexpr ColorValue kYellow = RgbColor(255, 255, 0);

class SheetDraw : public SheetTest {
protected:
    SheetDraw() : SheetTest(kCatalog, std::size(kCatalog)), marks_(16, 16)
    {
        for (int i = 0; i < 7; ++i)
            marks_.Add(QImage(16, 16, QImage::Format_ARGB32));
        markImages_ = &marks_;
    }

    // The operations of drawing one cell on the sheet's own canvas.
    static std::vector<Op> Draw(cuiSheet& sheet, int col, int row, std::uint8_t state = 0)
    {
        cuiRecordingCanvas& canvas = CanvasOf(sheet);
        canvas.Clear();
        sheet.DrawCell(sheet.Grid(), col, row, sheet.Grid()->GetCellRect(col, row), state);
        return canvas.Ops();
    }
    static std::vector<Op> Of(const std::vector<Op>& ops, Kind kind)
    {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }

    cuiImageList marks_;
};

TEST_F(SheetDraw, HiddenColumnsAndRowsDrawNothing)
{
    auto sheet = Make("GI_Sheet_Draw");
    cuiGrid* grid = sheet->Grid();
    const cuiRect rect = grid->GetCellRect(2, 1);
    grid->SetColWidth(2, 0);
    sheet->DrawCell(grid, 2, 1, rect, 0);
    grid->SetColWidth(2, 32);
    grid->SetRowHeight(2, 0);
    sheet->DrawCell(grid, 2, 2, rect, 0);
    EXPECT_TRUE(CanvasOf(*sheet).Ops().empty());

    // With every column right of it hidden, the "X" cell has no right line:
    // its fills are the background and the bottom line only.
    grid->SetColWidth(3, 0);
    grid->SetColWidth(4, 0);
    const auto fills = Of(Draw(*sheet, 2, 1), Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].rect, (cuiRect{76, 29, 108, 30}));
    EXPECT_EQ(fills[1].color, kGrey);
    grid->SetColWidth(4, 26);
    const auto withLine = Of(Draw(*sheet, 2, 1), Kind::Fill);
    ASSERT_EQ(withLine.size(), 3u);
    EXPECT_EQ(withLine[2].rect, (cuiRect{107, 15, 108, 30}));
}

TEST_F(SheetDraw, SelectedCellsTintsAndTheIgnoredGridState)
{
    auto sheet = Make("GI_Sheet_Draw");
    ASSERT_EQ(sheet->GetCol(), 0);
    ASSERT_EQ(sheet->GetRow(), 1);
    const ColorValue dark = sheet->DarkTint();
    const ColorValue light = sheet->LightTint();
    EXPECT_EQ(dark, cuiSheet::DarkTintOf(0x000000, 0xFFFFFF));
    EXPECT_EQ(cuiSheet::DarkTintOf(0x000000, 0xFFFFFF), RgbColor(0xBF, 0xBF, 0xBF));
    EXPECT_EQ(cuiSheet::LightTintOf(RgbColor(8, 0, 0), RgbColor(0, 0, 16)), RgbColor(1, 0, 14));

    // Current cell without focus: the dark tint; a silver text turns to window colour there.
    hub_.report = [](cmcCellCapsule& c) { c.canvas->SetFontColor(kSilver); };
    auto ops = Draw(*sheet, 0, 1);
    EXPECT_EQ(ops[0].kind, Kind::Fill);
    EXPECT_EQ(ops[0].color, dark);
    EXPECT_EQ(Of(ops, Kind::Text).at(0).color, kClWindow);
    hub_.report = nullptr;

    // The cell trailing the current one is drawn selected with it.
    EXPECT_EQ(Draw(*sheet, 1, 1)[0].color, dark);
    // The rest of the current row is tinted; other rows keep their colour.
    EXPECT_EQ(Draw(*sheet, 3, 1)[0].color, light);
    EXPECT_EQ(Draw(*sheet, 2, 1)[0].color, light);  // the tint wins over the cell colour
    EXPECT_EQ(Draw(*sheet, 3, 2)[0].color, kClWindow);
    // The grid's draw state counts for nothing.
    EXPECT_EQ(Draw(*sheet, 3, 2, cuiGrid::kGdSelected | cuiGrid::kGdFocused)[0].color, kClWindow);

    // A pop-up sheet shows its selection as active: highlight and its text colour.
    sheet->SetPopupMode(true);
    ops = Draw(*sheet, 0, 1);
    EXPECT_EQ(ops[0].color, cuiSheet::kClHighlight);
    EXPECT_EQ(Of(ops, Kind::Text).at(0).color, cuiSheet::kClHighlightText);
    EXPECT_EQ(Draw(*sheet, 3, 1)[0].color, kClWindow);  // no row tint in a pop-up

    // While the in-place editor shows, the selected cell is white.
    struct Editing : cuiSheet {
        using cuiSheet::cuiSheet;
        bool IsEditorVisible() const override { return true; }
    } editing(&owner_, nullptr, 0, 0, &catalog_, "GI_Sheet_Draw", nullptr);
    BuildShown(editing);
    EXPECT_EQ(Draw(editing, 0, 1)[0].color, kWhite);
}

TEST_F(SheetDraw, PrintingFillsColouredCellsDarkWithWhiteTextAndLeavesWhiteOnesBlank)
{
    cuiRecordingCanvas printer(96);
    auto sheet = Make("GI_Sheet_Draw", false);
    sheet->SetPrinter(&printer);
    BuildShown(*sheet);
    cuiGrid* grid = sheet->Grid();

    printer.Clear();
    sheet->DrawCell(grid, 2, 1, grid->GetCellRect(2, 1), 0);
    auto fills = printer.OpsOf(Kind::Fill);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].color, kDarkGrey);
    EXPECT_EQ(fills[1].color, kWhite);  // bottom line
    EXPECT_EQ(fills[2].color, kWhite);  // right line
    EXPECT_EQ(printer.OpsOf(Kind::Text).at(0).color, kWhite);

    printer.Clear();
    sheet->DrawCell(grid, 3, 2, grid->GetCellRect(3, 2), 0);
    EXPECT_TRUE(printer.OpsOf(Kind::Fill).empty());
    EXPECT_EQ(printer.OpsOf(Kind::Text).at(0).color, kClBlack);
    EXPECT_TRUE(CanvasOf(*sheet).Ops().empty());  // nothing went to the screen's canvas
}

TEST_F(SheetDraw, SilverTailAfterTheNormalLengthNeverHalfACharacter)
{
    auto sheet = Make("GI_Sheet_Draw");
    const struct {
        std::string text;
        int normal;
        std::vector<std::pair<std::string, ColorValue>> drawn;
    } cases[] = {
        {"ABCDEFGH", 5, {{"ABCDEFGH", kSilver}, {"ABCDE", kClWindowText}}},
        {"ABCDEFGH", -1, {{"ABCDEFGH", kClWindowText}}},
        {"ABCDEFGH", 0, {{"ABCDEFGH", kSilver}}},
        {"ABCDEFGH", 8, {{"ABCDEFGH", kClWindowText}}},
        {"AB\x82\xA0" "CD", 3, {{"AB\x82\xA0" "CD", kSilver}, {"AB", kClWindowText}}},
        {"AB\nCDEF", 4, {{"AB", kClWindowText}, {"CDEF", kSilver}, {"CD", kClWindowText}}},
    };
    for (const auto& c : cases) {
        hub_.report = [&](cmcCellCapsule& capsule) {
            capsule.displayText = c.text;
            capsule.normalColorLength = c.normal;
        };
        const auto texts = Of(Draw(*sheet, 3, 2), Kind::Text);
        std::vector<std::pair<std::string, ColorValue>> drawn;
        for (const Op& t : texts)
            drawn.emplace_back(t.text, t.color);
        EXPECT_EQ(drawn, c.drawn) << c.text << " " << c.normal;
    }
}

TEST_F(SheetDraw, WrappingBreaksBetweenCharactersOnly)
{
    auto sheet = Make("GI_Sheet_Draw");
    cuiGrid* grid = sheet->Grid();
    grid->SetRowHeight(1, 60);
    const std::string kana = "\x82\xA0";  // one double-byte character, 12 px
    hub_.report = [&](cmcCellCapsule& c) { c.displayText = kana + kana + "a" + kana; };

    grid->SetColWidth(3, 34);  // limit 31: two characters and a byte fit
    auto texts = Of(Draw(*sheet, 3, 1), Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, kana + kana + "a");
    EXPECT_EQ(texts[1].text, kana);
    EXPECT_EQ(texts[1].y - texts[0].y, 13);

    grid->SetColWidth(3, 10);  // limit 9: even the first character is too wide
    texts = Of(Draw(*sheet, 3, 1), Kind::Text);
    std::vector<std::string> lines;
    for (const Op& t : texts)
        lines.push_back(t.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"", kana, kana, "a", kana}));
}

TEST_F(SheetDraw, TextPlacementAndClipping)
{
    auto sheet = Make("GI_Sheet_Draw");
    // Left, vertically centred: x = left + 4, y = top + (15 + 1 - 13) / 2.
    auto texts = Of(Draw(*sheet, 3, 2), Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "V1");
    EXPECT_EQ(texts[0].x, 108 + 4);
    EXPECT_EQ(texts[0].y, 30 + 1);
    EXPECT_FALSE(texts[0].clipped);
    // Right-aligned: x = left + (width + 1 - text width) - 4.
    texts = Of(Draw(*sheet, 2, 1), Kind::Text);
    EXPECT_EQ(texts[0].x, 76 + (32 + 1 - 12) - 4);
    // Too wide: clipped to the cell, never left of it.
    hub_.report = [](cmcCellCapsule& c) { c.displayText = "a text much wider than the cell"; };
    texts = Of(Draw(*sheet, 3, 2), Kind::Text);
    EXPECT_TRUE(texts[0].clipped);
    EXPECT_EQ(texts[0].rect, (cuiRect{108, 30, 146, 45}));
}

TEST_F(SheetDraw, JoinedCellsDrawTheirHeadAcrossTheJoin)
{
    auto sheet = Make("GI_Sheet_Draw");
    const auto ops = Draw(*sheet, 2, 0);
    // The background is the cell's own; the text is the head's, from the head's left edge.
    EXPECT_EQ(Of(ops, Kind::Fill).at(0).rect, (cuiRect{76, 0, 108, 15}));
    const auto texts = Of(ops, Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Joined");
    EXPECT_EQ(texts[0].x, 32 + 4);
    // The head is joined to its right: it draws no right line even with "X".
    EXPECT_TRUE(sheet->IsJoinedToRight(1, 0));
    EXPECT_FALSE(sheet->IsJoinedToRight(2, 0));
}

TEST_F(SheetDraw, MarksGoAfterTheTextOrToTheirSide)
{
    auto sheet = Make("GI_Sheet_Draw");
    // Error mark after an unclipped text: at the end of the text.
    hub_.report = [](cmcCellCapsule& c) { c.stateFlags |= cmcCellCapsule::kStateError; };
    auto images = Of(Draw(*sheet, 3, 2), Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].index, 6);
    EXPECT_EQ(images[0].x, 108 + 4 + 12);
    EXPECT_EQ(images[0].y, 45 - 16 - 1);

    // Warning after a clipped text: at the right edge, not where another
    // cell's text left the pen.
    hub_.report = [](cmcCellCapsule& c) { c.stateFlags |= cmcCellCapsule::kStateWarning; };
    Draw(*sheet, 0, 2);  // leaves the pen at x 16
    hub_.report = [](cmcCellCapsule& c) {
        c.displayText = "far too wide for the cell";
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    };
    images = Of(Draw(*sheet, 3, 2), Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].index, 5);
    EXPECT_EQ(images[0].x, 146 - 16 - 1);

    // A right-aligned cell has its mark on the left; mode 2 on the right.
    images = Of(Draw(*sheet, 2, 1), Kind::Image);
    EXPECT_EQ(images.at(0).x, 76 + 16 / 8);
    hub_.report = [](cmcCellCapsule& c) {
        c.stateFlags |= cmcCellCapsule::kStateWarning;
        c.markPosition = 2;
    };
    EXPECT_EQ(Of(Draw(*sheet, 2, 1), Kind::Image).at(0).x, 108 - 16 - 1);
}

TEST_F(SheetDraw, PrintedMarksAreShapes)
{
    cuiRecordingCanvas printer(96);
    auto sheet = Make("GI_Sheet_Draw", false);
    sheet->SetPrinter(&printer);
    BuildShown(*sheet);
    cuiGrid* grid = sheet->Grid();
    grid->SetRowHeight(2, 32);  // mark size 16: h 8, e 2
    const cuiRect rect = grid->GetCellRect(3, 2);
    hub_.report = [](cmcCellCapsule& c) {
        c.stateFlags |= cmcCellCapsule::kStateError;
        c.markPosition = 1;
    };
    printer.Clear();
    sheet->DrawCell(grid, 3, 2, rect, 0);
    auto shapes = printer.OpsOf(Kind::Polygon);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(shapes[0].points.size(), 12u);
    const int ox = rect.left + 2;
    const int oy = rect.bottom - 16 - 2;
    EXPECT_EQ(shapes[0].points[0], (cuiPoint{ox + 2, oy}));
    EXPECT_EQ(shapes[0].points[4], (cuiPoint{ox + 10, oy + 8}));
    EXPECT_EQ(shapes[0].color, kClBlack);
    EXPECT_TRUE(printer.OpsOf(Kind::Image).empty());

    hub_.report = [](cmcCellCapsule& c) {
        c.stateFlags |= cmcCellCapsule::kStateWarning;
        c.markPosition = 1;
    };
    printer.Clear();
    sheet->DrawCell(grid, 3, 2, rect, 0);
    shapes = printer.OpsOf(Kind::Polygon);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].points, (std::vector<cuiPoint>{{ox + 8, oy}, {ox + 15, oy + 15}, {ox, oy + 15}}));
    EXPECT_EQ(shapes[0].color, kWhite);
    EXPECT_EQ(shapes[0].penWidth, 2);
    EXPECT_EQ(shapes[2].points[3], (cuiPoint{ox + 8 - 1, oy + 2 + 12}));
}

TEST_F(SheetDraw, FrozenDividerIsABlackLine)
{
    auto sheet = Make("GI_Sheet_Fz");
    ASSERT_EQ(sheet->Grid()->FixedCols(), 2);
    const auto fills = Of(Draw(*sheet, 1, 1), Kind::Fill);
    const cuiRect rect = sheet->Grid()->GetCellRect(1, 1);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].rect, (cuiRect{rect.right - 1, rect.top, rect.right, rect.bottom}));
    EXPECT_EQ(fills[1].color, kClBlack);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(SheetDraw, NeighboursRepaintWhenTheSelectionMovesNeverFromPainting)
{
    auto sheet = Make("GI_Sheet_Draw");
    cuiGrid* grid = sheet->Grid();
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    cuiRecordingCanvas& canvas = CanvasOf(*sheet);

    // One paint draws what it must and asks for no other.
    counter.paints = 0;
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);

    // Moving down repaints the trailing cell of the new current cell, drawn
    // selected as the current cell is.
    canvas.Clear();
    sheet->MoveCurrentCell(0, 1);
    ASSERT_EQ(sheet->GetRow(), 2);
    QCoreApplication::processEvents();
    const auto colourAt = [&](const cuiRect& rect) {
        std::optional<ColorValue> colour;
        for (const Op& op : canvas.OpsOf(Kind::Fill))
            if (op.rect == rect)
                colour = op.color;
        return colour;
    };
    const auto current = colourAt(grid->GetCellRect(0, 2));
    ASSERT_TRUE(current.has_value());
    EXPECT_NE(*current, kClWindow);
    EXPECT_EQ(colourAt(grid->GetCellRect(1, 2)), current);
    EXPECT_EQ(colourAt(grid->GetCellRect(1, 1)), std::optional<ColorValue>(kClWindow));  // the old row, no longer current
}

}  // namespace
