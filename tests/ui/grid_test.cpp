// The grid: geometry, whole-cell scrolling, the select veto, mouse selection
// with timed scrolling, column sizing and painting through the closures.
#include <gtest/gtest.h>

#include <QFrame>
#include <QScrollBar>
#include <QTest>

#include <tuple>
#include <vector>

#include "support/gui/qapp.h"
#include "ui/grid/grid.h"
#include "ui/grid/recording_canvas.h"

namespace {

// 10 columns of 50 px and 100 rows of 20 px, one fixed column and row, in a
// 300 x 200 client area without scroll bars: columns 0 | 1..5 show, rows 0 | 1..9.
class GridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }

    void SetUp() override
    {
        grid.setFrameShape(QFrame::NoFrame);
        grid.SetScrollBars(cuiGrid::ScrollBars::None);
        grid.SetOptions(cuiGrid::goThumbTracking);
        grid.SetColCount(10);
        grid.SetRowCount(100);
        grid.SetDefaultColWidth(50);
        grid.SetDefaultRowHeight(20);
        grid.resize(300, 200);
        grid.show();
    }

    cuiGrid grid;
};

TEST_F(GridTest, CellRectanglesAndHitTestFollowTheScrolledCells)
{
    EXPECT_EQ(grid.GetCellRect(0, 0), (cuiRect{0, 0, 50, 20}));
    EXPECT_EQ(grid.GetCellRect(2, 3), (cuiRect{100, 60, 150, 80}));
    EXPECT_TRUE(grid.GetCellRect(6, 1).IsEmpty());  // starts at the client's edge: not visible
    grid.SetColWidth(5, 80);                         // partly visible: the whole rectangle
    EXPECT_EQ(grid.GetCellRect(5, 1), (cuiRect{250, 20, 330, 40}));
    grid.SetColWidth(5, 50);

    grid.SetTopRow(10);
    grid.SetLeftCol(3);
    EXPECT_EQ(grid.GetCellRect(3, 10), (cuiRect{50, 20, 100, 40}));
    EXPECT_EQ(grid.GetCellRect(0, 10), (cuiRect{0, 20, 50, 40}));  // fixed column stays
    EXPECT_EQ(grid.GetCellRect(3, 0), (cuiRect{50, 0, 100, 20}));  // fixed row stays
    EXPECT_TRUE(grid.GetCellRect(2, 10).IsEmpty());                 // scrolled out

    grid.SetColWidth(4, 0);  // a hidden column takes no room and no hits
    const std::vector<std::tuple<int, int, int, int>> hits = {
        {10, 10, 0, 0}, {55, 25, 3, 10}, {99, 39, 3, 10}, {100, 45, 5, 11},
        {-1, 25, -1, -1}, {55, -3, -1, -1}, {55, 500, -1, -1}, {700, 25, -1, -1},
    };
    for (const auto& [x, y, col, row] : hits) {
        int c = 0, r = 0;
        grid.GetMouseCell(x, y, c, r);
        EXPECT_EQ(c, col) << x << "," << y;
        EXPECT_EQ(r, row) << x << "," << y;
    }
    // Past the last column the column is -1, and then the row is -1 too.
    grid.SetColCount(4);
    int c = 0, r = 0;
    grid.GetMouseCell(260, 25, c, r);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
}

TEST_F(GridTest, ScrollsByWholeCellsWithinTheLastFullPage)
{
    // 9 data rows fit below the fixed row: the last top row shows rows 91..99.
    EXPECT_EQ(grid.VisibleRowCount(), 9);
    EXPECT_EQ(grid.MaxTopRow(), 91);
    grid.SetTopRow(500);
    EXPECT_EQ(grid.TopRow(), 91);
    grid.SetTopRow(0);
    EXPECT_EQ(grid.TopRow(), 1);  // never into the fixed rows

    grid.VScroll(cuiGrid::SB_PAGEDOWN);
    EXPECT_EQ(grid.TopRow(), 10);
    grid.VScroll(cuiGrid::SB_LINEDOWN);
    EXPECT_EQ(grid.TopRow(), 11);
    grid.VScroll(cuiGrid::SB_PAGEUP);
    EXPECT_EQ(grid.TopRow(), 2);

    // A row of 1 pixel scrolls as one cell; a tall last row limits the end.
    grid.SetRowHeight(2, 1);
    grid.SetRowHeight(99, 150);
    EXPECT_EQ(grid.MaxTopRow(), 98);  // 98 (20) + 99 (150) fit in 180
    grid.SetRowHeight(99, 500);
    EXPECT_EQ(grid.MaxTopRow(), 99);  // taller than the area: it still scrolls to it

    int changes = 0;
    grid.OnTopLeftChanged = [&](cuiGrid*) { ++changes; };
    grid.SetLeftCol(4);
    EXPECT_EQ(grid.LeftCol(), 4);
    EXPECT_EQ(grid.MaxLeftCol(), 5);  // 5..9 fill 250 px
    grid.SetLeftCol(4);
    EXPECT_EQ(changes, 1);

    // The scroll bar's position is the top row, both ways.
    grid.SetScrollBars(cuiGrid::ScrollBars::Vertical);
    grid.SetTopRow(30);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 30);
    grid.verticalScrollBar()->setValue(40);
    EXPECT_EQ(grid.TopRow(), 40);
    EXPECT_EQ(grid.verticalScrollBar()->minimum(), 1);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), grid.MaxTopRow());
}

TEST_F(GridTest, EveryMoveOfTheCurrentCellAsksTheVeto)
{
    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    grid.OnSelectCell = [&](cuiGrid* sender, int col, int row, bool& canSelect) {
        EXPECT_EQ(sender, &grid);
        asked.emplace_back(col, row);
        canSelect = allow;
    };
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);

    EXPECT_FALSE(grid.MoveColRow(3, 4, true, true));
    grid.SetRow(50);
    grid.SetCol(2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 4}, {1, 50}, {2, 1}}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.TopRow(), 1);  // a refused move does not scroll either

    // Fixed cells and cells outside the grid are refused without asking.
    asked.clear();
    allow = true;
    EXPECT_FALSE(grid.MoveColRow(0, 5, true, true));
    EXPECT_FALSE(grid.MoveColRow(3, 0, true, true));
    EXPECT_FALSE(grid.MoveColRow(10, 5, true, true));
    EXPECT_TRUE(asked.empty());

    // Allowed: the cell becomes current and, when asked to, scrolls into view.
    EXPECT_TRUE(grid.MoveColRow(3, 50, true, false));
    EXPECT_EQ(grid.TopRow(), 1);
    grid.SetRow(60);
    EXPECT_EQ(grid.Row(), 60);
    EXPECT_EQ(grid.TopRow(), 52);  // 60 is the last fully visible row
    grid.SetRow(60);               // the same row: nothing asked
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(GridTest, ClickAndDragMoveTheCurrentCellAndScrollOutside)
{
    QWidget* vp = grid.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(120, 50));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.GetGridState(), cuiGrid::kGsSelecting);
    EXPECT_TRUE(grid.HasTimer(cuiGrid::kSelectTimerId));

    QTest::mouseMove(vp, QPoint(170, 90));
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 4);

    // Below the client area each tick scrolls one row down.
    QMouseEvent below(QEvent::MouseMove, QPointF(170, 260), QPointF(), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(vp, &below);
    grid.DeliverTimer(cuiGrid::kSelectTimerId);
    grid.DeliverTimer(cuiGrid::kSelectTimerId);
    EXPECT_EQ(grid.Row(), 6);

    // The owner's timed scroll replaces the grid's step.
    std::vector<int> directions;
    grid.SetOnTimedScroll([&](std::uint8_t d) { directions.push_back(d); });
    grid.DeliverTimer(cuiGrid::kSelectTimerId);
    EXPECT_EQ(directions, std::vector<int>{cuiGrid::kSdDown});
    EXPECT_EQ(grid.Row(), 6);

    // A timer closure that handles its own timer keeps it from the grid;
    // one that returns false leaves the grid's timer to the grid.
    std::vector<std::uintptr_t> ticks;
    grid.SetOnWMTimer([&](cuiGrid::Message& m) {
        ticks.push_back(m.wParam);
        return m.wParam == 100;
    });
    grid.DeliverTimer(100);
    grid.DeliverTimer(cuiGrid::kSelectTimerId);
    EXPECT_EQ(ticks, (std::vector<std::uintptr_t>{100, 1}));
    EXPECT_EQ(directions.size(), 2u);

    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(70, 30));
    EXPECT_EQ(grid.GetGridState(), cuiGrid::kGsNormal);
    EXPECT_FALSE(grid.HasTimer(cuiGrid::kSelectTimerId));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);  // released over row 1 of the view (top row 1)

    // A click on a fixed cell moves nothing.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(10, 50));
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridTest, ColumnsAreSizedOnTheFixedRowsOnly)
{
    grid.SetOptions(cuiGrid::goColSizing);
    int changed = 0;
    grid.OnColWidthsChanged = [&](cuiGrid*) { ++changed; };
    QWidget* vp = grid.viewport();

    // On a data row the border is just a cell.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(99, 50));
    EXPECT_EQ(grid.GetGridState(), cuiGrid::kGsSelecting);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(99, 50));

    // On the fixed row the right border of column 1 is dragged to x = 130.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(99, 10));
    EXPECT_EQ(grid.GetGridState(), cuiGrid::kGsColSizing);
    EXPECT_EQ(grid.SizingLines(), std::vector<int>{99});
    QTest::mouseMove(vp, QPoint(130, 10));
    EXPECT_EQ(grid.SizingLines(), std::vector<int>{130});
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(130, 10));
    EXPECT_TRUE(grid.SizingLines().empty());
    EXPECT_EQ(grid.ColWidth(1), 80);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(grid.GetCellRect(2, 1).left, 130);

    // Drawing the sizing line twice at one x leaves nothing.
    grid.DrawSizingLine(40);
    grid.DrawSizingLine(40);
    EXPECT_TRUE(grid.SizingLines().empty());
}

TEST_F(GridTest, PaintsOnlyThroughTheOwnerAndTheFixedCellsLast)
{
    grid.SetDefaultDrawing(false);
    grid.SetColor(RgbColor(1, 2, 3));
    cuiRecordingCanvas canvas;
    grid.PaintArea({0, 0, 300, 200}, &canvas);
    // No closure, no default drawing: only the area beyond the cells is filled
    // (the columns end exactly at 300, the rows at 200: nothing at all).
    EXPECT_TRUE(canvas.OpsOf(cuiRecordingCanvas::OpKind::Fill).empty());

    std::vector<std::tuple<int, int, std::uint8_t>> drawn;
    grid.OnDrawCell = [&](cuiGrid*, int col, int row, const cuiRect& rect, std::uint8_t state) {
        EXPECT_EQ(rect, grid.GetCellRect(col, row));
        EXPECT_TRUE(grid.IsPainting());
        EXPECT_EQ(&grid.Canvas(), &canvas);
        drawn.emplace_back(col, row, state);
    };
    grid.SetColWidth(3, 0);
    grid.SetColCount(5);
    grid.PaintArea({0, 0, 300, 200}, &canvas);
    // 4 shown columns (3 is hidden) x 10 rows.
    ASSERT_EQ(drawn.size(), 40u);
    EXPECT_EQ(drawn.front(), std::make_tuple(1, 1, cuiGrid::kGdSelected));
    EXPECT_EQ(drawn.back(), std::make_tuple(0, 0, cuiGrid::kGdFixed));
    // Beyond the last column (x 200..300) the grid's colour shows.
    const auto fills = canvas.OpsOf(cuiRecordingCanvas::OpKind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (cuiRect{200, 0, 300, 200}));
    EXPECT_EQ(fills[0].color, RgbColor(1, 2, 3));

    // Only the cells meeting the area are asked.
    drawn.clear();
    grid.PaintArea({60, 25, 70, 30}, &canvas);
    EXPECT_EQ(drawn, (std::vector<std::tuple<int, int, std::uint8_t>>{{1, 1, cuiGrid::kGdSelected}}));
    EXPECT_FALSE(grid.IsPainting());
}

}  // namespace
