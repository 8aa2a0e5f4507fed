/*
 * Draws a scrollable grid of cells on a Qt scroll area and turns mouse, key, wheel and timer input
 * into moves of a current cell and a scroll position. Two Axis records, one for columns and one
 * for rows, hold the sizes, the count of fixed items, the first scrolled item and the grid line
 * widths, plus a prefix sum of extents that is rebuilt only when marked dirty; every position, hit
 * test and scroll limit is read from those sums. Size, count, line and option changes, and
 * resizes, go through TouchGeometry, which keeps the fixed counts, the current cell, the anchor
 * and the scroll start inside the new limits. Scrolling goes through SetTopLeft and cell moves go
 * through MoveColRow, so the owner's OnBeforeScroll and OnSelectCell hooks can refuse either one.
 * The On... hooks and the onWM... handlers either run before the grid's own handling or replace
 * it.
 */
#include "ui/grid/grid.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// Hands each grid a distinct handle from one counter shared by all grids: the first grid gets 1,
// the next 2, and so on.
int NextHandle()
{
    static int last = 0;
    return ++last;
}

}  // namespace

cuiGrid::cuiGrid(QWidget* parent)
    : QAbstractScrollArea(parent), handle_(NextHandle()), canvas_(MakeScreenCanvas()), active_(canvas_.get())
{
    // The grid starts with 5 columns and 5 rows of the default sizes. SyncLines runs before
    // UpdateScrollBars so that the first scroll ranges already count the grid lines.
    cols_.sizes.assign(5, defaultColWidth_);
    rows_.sizes.assign(5, defaultRowHeight_);
    SyncLines();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    // Background filling is off because PaintArea fills the area beyond the last column and row
    // itself.
    viewport()->setAutoFillBackground(false);
    UpdateScrollBars();
}

cuiGrid::~cuiGrid()
{
    // timers_ maps the grid's own timer ids to Qt timer ids; each Qt timer still running is
    // stopped here.
    for (const auto& [id, qtId] : timers_)
        killTimer(qtId);
}

// ---- Axis -------------------------------------------------------------------------

namespace {

// Clamps a 64-bit pixel position into a safe int range.
int ToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); }

}  // namespace

// Any index outside the axis has size 0, so callers may pass -1 or Count() without a check.
int cuiGrid::Axis::Size(int i) const { return i >= 0 && i < Count() ? sizes[static_cast<std::size_t>(i)] : 0; }

// The extent is the size plus the line after it, and fixed items use the fixed line width: a size
// of 64 with a line of 1 gives 65.
int cuiGrid::Axis::Extent(int i) const { return Size(i) + (i < fixed ? fixedLine : line); }

const std::vector<long long>& cuiGrid::Axis::Prefix() const
{
    if (dirty) {
        prefix.assign(sizes.size() + 1, 0);
        for (int i = 0; i < Count(); ++i)
            prefix[static_cast<std::size_t>(i) + 1] = prefix[static_cast<std::size_t>(i)] + Extent(i);
        dirty = false;
    }
    return prefix;
}

int cuiGrid::Axis::FixedExtent() const { return ToInt(Prefix()[static_cast<std::size_t>(fixed)]); }

int cuiGrid::Axis::Total() const { return ToInt(Prefix().back()); }

// Fixed items sit at their prefix. A scrolled item is shifted so that item `start` begins right
// after the fixed extent. Example: prefix {0,65,130,195}, fixed 1, start 2: Pos(2) = 65+130-130 =
// 65 and Pos(3) = 130, while the hidden item 1 gets 0.
int cuiGrid::Axis::Pos(int i) const
{
    const std::vector<long long>& p = Prefix();
    if (i < fixed)
        return ToInt(p[static_cast<std::size_t>(i)]);
    return ToInt(p[static_cast<std::size_t>(fixed)] + p[static_cast<std::size_t>(i)] - p[static_cast<std::size_t>(start)]);
}

int cuiGrid::Axis::MaxStart(int client) const
{
    // The first start from which every later item fits.
    const std::vector<long long>& p = Prefix();
    // need is the prefix from which the rest of the items fit in the scrolling space. Example:
    // prefix {0,65,130,195,260}, fixed 1, client 150: the space is 85, need is 175, and
    // lower_bound gives 3. From start 2 the items would span 130 px and not fit. When everything
    // fits, lower_bound gives 0 and the clamp raises it to fixed.
    const long long need = p.back() - std::max(0, client - FixedExtent());
    const int first = static_cast<int>(std::lower_bound(p.begin(), p.end(), need) - p.begin());
    return std::clamp(first, fixed, std::max(fixed, Count() - 1));
}

int cuiGrid::Axis::FullyVisible(int client) const
{
    const std::vector<long long>& p = Prefix();
    const long long limit = p[static_cast<std::size_t>(start)] + std::max(0, client - FixedExtent());
    // upper_bound finds the first boundary past the visible limit, and one less gives the last
    // item end that still fits. Example: start 1, client 150, fixed extent 65: the limit is 150,
    // the boundaries from index 2 are {130,195,260}, so end is 2 and one item is fully shown.
    const int end = static_cast<int>(std::upper_bound(p.begin() + start + 1, p.end(), limit) - p.begin()) - 1;
    return std::max(0, end - start);
}

int cuiGrid::Axis::LastVisible(int client) const
{
    // The last item that starts before the client's end.
    const std::vector<long long>& p = Prefix();
    const long long limit = p[static_cast<std::size_t>(start)] + std::max(0, client - FixedExtent());
    // lower_bound over the item starts gives the first item starting at or past the limit, and one
    // less is the last item that is partly shown. In the same example, item 2 starts at 130 < 150,
    // so it is the last visible one. The result is never below start, even when the client is
    // narrower than the fixed part.
    const int last = static_cast<int>(std::lower_bound(p.begin() + start, p.begin() + Count(), limit) - p.begin()) - 1;
    return std::max(last, start);
}

bool cuiGrid::Axis::IsVisible(int i, int client) const
{
    if (i < 0 || i >= Count())
        return false;
    // Fixed items always count as visible. Items between fixed and start are scrolled away.
    return i < fixed || (i >= start && i <= LastVisible(client));
}

int cuiGrid::Axis::Hit(int pos, int client) const
{
    if (pos < 0 || pos >= client)
        return -1;
    // In the scrolling part, the pixel is turned into a prefix coordinate by adding p[start].
    // upper_bound then picks the item with p[item] <= at < p[item+1]. A grid line pixel belongs to
    // the item before the line, and items of size 0 share their prefix with the next item, so they
    // are skipped. A point past the total gives -1.
    const std::vector<long long>& p = Prefix();
    const int fixedExtent = FixedExtent();
    const bool inFixed = pos < fixedExtent;
    const int from = inFixed ? 0 : start;
    const long long at = inFixed ? pos : p[static_cast<std::size_t>(start)] + (pos - fixedExtent);
    // The item whose [start, end) holds the point; items of no extent hold nothing.
    const auto it = std::upper_bound(p.begin() + from, p.end(), at);
    const int item = static_cast<int>(it - p.begin()) - 1;
    if (it == p.end() || item < from || (inFixed && item >= fixed))
        return -1;
    return item;
}

int cuiGrid::Axis::StartShowing(int i, int client) const
{
    // Returns the start that brings item i fully into view with the least scrolling. Fixed or
    // out-of-range items leave the start as it is, and an item before start becomes the new start.
    if (i < fixed || i >= Count())
        return start;
    if (i < start)
        return i;
    const std::vector<long long>& p = Prefix();
    const long long avail = std::max(0, client - FixedExtent());
    const long long end = p[static_cast<std::size_t>(i) + 1];
    if (end - p[static_cast<std::size_t>(start)] <= avail)
        return start;
    // This is the first start whose item begins at or after end-avail, capped at i so that an item
    // wider than the space shows its own start. Example: prefix {0,65,130,195,260}, fixed 1, start
    // 1, client 150, i 3: end-avail = 175, which gives 3.
    const int first = static_cast<int>(std::lower_bound(p.begin(), p.end(), end - avail) - p.begin());
    return std::min(first, i);
}

int cuiGrid::Axis::Stepped(int code, int client) const
{
    // The page is the count of fully visible items, at least 1, so a page step always moves. The
    // result is not clamped; SetTopLeft clamps it.
    const int page = std::max(1, FullyVisible(client));
    switch (code) {
    case SB_LINEUP: return start - 1;
    case SB_LINEDOWN: return start + 1;
    case SB_PAGEUP: return start - page;
    case SB_PAGEDOWN: return start + page;
    default: return start;
    }
}

void cuiGrid::Axis::Reset(int value)
{
    // Every item gets the value; the count stays the same.
    std::fill(sizes.begin(), sizes.end(), value);
    dirty = true;
}

bool cuiGrid::Axis::Store(int i, int value)
{
    if (i < 0 || i >= Count())
        return false;
    // Negative sizes become 0. The function returns true only on a real change, so callers skip
    // the relayout and the notifications when nothing changed.
    value = std::max(0, value);
    if (sizes[static_cast<std::size_t>(i)] == value)
        return false;
    sizes[static_cast<std::size_t>(i)] = value;
    dirty = true;
    return true;
}

bool cuiGrid::Axis::StoreAll(const std::vector<int>& values)
{
    bool changed = false;
    // Only the first min(Count(), values.size()) items are set: the rest keep their sizes, and
    // extra values are ignored.
    for (int i = 0; i < Count() && i < static_cast<int>(values.size()); ++i) {
        const int value = std::max(0, values[static_cast<std::size_t>(i)]);
        changed = changed || sizes[static_cast<std::size_t>(i)] != value;
        sizes[static_cast<std::size_t>(i)] = value;
    }
    dirty = dirty || changed;
    return changed;
}

// ---- Geometry --------------------------------------------------------------------

void cuiGrid::TouchGeometry()
{
    // Both prefixes are marked dirty first, because MaxLeftCol and MaxTopRow below read them. The
    // fixed counts are clamped to Count()-1 so that at least one scrolling item remains.
    cols_.dirty = rows_.dirty = true;
    // Keep the fixed counts, the scroll position and the current cell valid.
    cols_.fixed = std::clamp(cols_.fixed, 0, ColCount() - 1);
    rows_.fixed = std::clamp(rows_.fixed, 0, RowCount() - 1);
    col_ = std::clamp(col_, cols_.fixed, ColCount() - 1);
    row_ = std::clamp(row_, rows_.fixed, RowCount() - 1);
    anchorCol_ = std::clamp(anchorCol_, cols_.fixed, ColCount() - 1);
    anchorRow_ = std::clamp(anchorRow_, rows_.fixed, RowCount() - 1);
    // Unlike SetTopLeft, this path asks OnBeforeScroll nothing: a layout change can't be refused,
    // but TopLeftChanged still reports the new start.
    const int left = std::clamp(cols_.start, cols_.fixed, MaxLeftCol());
    const int top = std::clamp(rows_.start, rows_.fixed, MaxTopRow());
    if (left != cols_.start || top != rows_.start) {
        cols_.start = left;
        rows_.start = top;
        TopLeftChanged();
    }
    UpdateScrollBars();
    viewport()->update();
}

void cuiGrid::SyncLines()
{
    // Vertical lines add to the column extents and horizontal lines to the row extents; a line
    // that is switched off adds 0. This does not mark the prefixes dirty, so callers follow it
    // with TouchGeometry.
    cols_.fixedLine = (options_ & goFixedVertLine) ? gridLineWidth_ : 0;
    cols_.line = (options_ & goVertLine) ? gridLineWidth_ : 0;
    rows_.fixedLine = (options_ & goFixedHorzLine) ? gridLineWidth_ : 0;
    rows_.line = (options_ & goHorzLine) ? gridLineWidth_ : 0;
}

int cuiGrid::ClientWidth() const { return viewport()->width(); }
int cuiGrid::ClientHeight() const { return viewport()->height(); }
int cuiGrid::TotalWidth() const { return cols_.Total(); }
int cuiGrid::TotalHeight() const { return rows_.Total(); }
int cuiGrid::MaxLeftCol() const { return cols_.MaxStart(ClientWidth()); }
int cuiGrid::MaxTopRow() const { return rows_.MaxStart(ClientHeight()); }
int cuiGrid::VisibleColCount() const { return cols_.FullyVisible(ClientWidth()); }
int cuiGrid::VisibleRowCount() const { return rows_.FullyVisible(ClientHeight()); }
int cuiGrid::LastVisibleCol() const { return cols_.LastVisible(ClientWidth()); }
int cuiGrid::LastVisibleRow() const { return rows_.LastVisible(ClientHeight()); }

cuiRect cuiGrid::GetCellRect(int col, int row) const
{
    // Returns an empty rect for a cell that is scrolled away or out of range. The rect leaves out
    // the grid line, and the last, partly shown cell may reach past the client.
    if (!cols_.IsVisible(col, ClientWidth()) || !rows_.IsVisible(row, ClientHeight()))
        return {};
    const int x = cols_.Pos(col);
    const int y = rows_.Pos(row);
    return {x, y, x + ColWidth(col), y + RowHeight(row)};
}

void cuiGrid::GetMouseCell(int x, int y, int& col, int& row) const
{
    col = cols_.Hit(x, ClientWidth());
    row = rows_.Hit(y, ClientHeight());
    // A miss on either axis reports both as -1.
    if (col < 0 || row < 0)
        col = row = -1;
}

// ---- Sizes -------------------------------------------------------------------------

void cuiGrid::SetColCount(int count)
{
    // There is always at least one column. New columns get the default width, and existing columns
    // keep theirs.
    count = std::max(1, count);
    if (count == ColCount())
        return;
    cols_.sizes.resize(static_cast<std::size_t>(count), defaultColWidth_);
    TouchGeometry();
}

void cuiGrid::SetRowCount(int count)
{
    count = std::max(1, count);
    if (count == RowCount())
        return;
    rows_.sizes.resize(static_cast<std::size_t>(count), defaultRowHeight_);
    TouchGeometry();
}

// New fixed counts start the grid over: scrolled to the start, the current
// cell at the first scrolling cell (a layout change, not a move: no veto).
void cuiGrid::Initialize()
{
    // The fixed counts are clamped before they become the start, so at least one scrolling item is
    // left.
    cols_.fixed = std::clamp(cols_.fixed, 0, ColCount() - 1);
    rows_.fixed = std::clamp(rows_.fixed, 0, RowCount() - 1);
    const bool moved = cols_.start != cols_.fixed || rows_.start != rows_.fixed;
    cols_.start = col_ = anchorCol_ = cols_.fixed;
    rows_.start = row_ = anchorRow_ = rows_.fixed;
    // Start equals fixed, which lies inside the range that TouchGeometry clamps to, so
    // TouchGeometry reports no second change.
    if (moved)
        TopLeftChanged();
    TouchGeometry();
}

void cuiGrid::SetFixedCols(int count)
{
    // Any call, even with the same count, resets the scroll position and the current cell through
    // Initialize.
    cols_.fixed = std::max(0, count);
    Initialize();
}

void cuiGrid::SetFixedRows(int count)
{
    rows_.fixed = std::max(0, count);
    Initialize();
}

void cuiGrid::SetDefaultColWidth(int width)
{
    // Every column is reset, not only new ones. Column size changes notify ColWidthsChanged, and
    // the row setters have no such notice.
    defaultColWidth_ = std::max(0, width);
    cols_.Reset(defaultColWidth_);
    TouchGeometry();
    ColWidthsChanged();
}

void cuiGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(0, height);
    rows_.Reset(defaultRowHeight_);
    TouchGeometry();
}

int cuiGrid::ColWidth(int col) const { return cols_.Size(col); }
int cuiGrid::RowHeight(int row) const { return rows_.Size(row); }

void cuiGrid::SetColWidth(int col, int width)
{
    // sizedByUser_ is true only while a mouse resize calls this, so ColWidthsChanged handlers can
    // tell a drag from a set by code.
    if (!cols_.Store(col, width))
        return;
    TouchGeometry();
    ColWidthsChanged();
}

void cuiGrid::SetRowHeight(int row, int height)
{
    if (rows_.Store(row, height))
        TouchGeometry();
}

void cuiGrid::SetColWidths(const std::vector<int>& widths)
{
    if (!cols_.StoreAll(widths))
        return;
    TouchGeometry();
    ColWidthsChanged();
}

void cuiGrid::SetRowHeights(const std::vector<int>& heights)
{
    if (rows_.StoreAll(heights))
        TouchGeometry();
}

void cuiGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = std::max(0, width);
    SyncLines();
    TouchGeometry();
}

void cuiGrid::SetOptions(unsigned options)
{
    options_ = options;
    // With tracking off, the bar's value, and so scrollContentsBy, changes only when the thumb is
    // released.
    verticalScrollBar()->setTracking(options_ & goThumbTracking);
    horizontalScrollBar()->setTracking(options_ & goThumbTracking);
    SyncLines();
    TouchGeometry();
}

void cuiGrid::SetScrollBars(ScrollBars bars)
{
    scrollBars_ = bars;
    const bool h = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool v = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    // Bars appear only on the allowed sides, and there only when the range needs them.
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void cuiGrid::SetColor(ColorValue color)
{
    color_ = color;
    viewport()->update();
}

// ---- Scrolling -------------------------------------------------------------------

void cuiGrid::UpdateScrollBars()
{
    // The bar values are item indices, not pixels: the range runs from the fixed count to
    // MaxStart, and the page is the count of fully visible items. The flag keeps setValue's
    // scrollContentsBy from calling back into SetTopLeft.
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(rows_.fixed, MaxTopRow());
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setValue(rows_.start);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(cols_.fixed, MaxLeftCol());
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setValue(cols_.start);
    updatingScrollBars_ = false;
}

void cuiGrid::SetTopLeft(int left, int top)
{
    // The lambda clamps left and top in place and reports whether the start would stay the same.
    const auto unchanged = [&] {
        left = std::clamp(left, cols_.fixed, MaxLeftCol());
        top = std::clamp(top, rows_.fixed, MaxTopRow());
        return left == cols_.start && top == rows_.start;
    };
    if (unchanged())
        return;
    if (OnBeforeScroll && !OnBeforeScroll()) {
        UpdateScrollBars();  // a dragged bar goes back
        return;
    }
    // The lambda runs again because OnBeforeScroll may have changed counts or sizes, and so the
    // limits.
    if (unchanged())  // the owner's work changed the grid
        return;
    // The start is set before the bars and the repaint, and TopLeftChanged comes last so that its
    // handler sees the new geometry.
    cols_.start = left;
    rows_.start = top;
    UpdateScrollBars();
    viewport()->update();
    TopLeftChanged();
}

void cuiGrid::SetLeftCol(int col) { SetTopLeft(col, rows_.start); }
void cuiGrid::SetTopRow(int row) { SetTopLeft(cols_.start, row); }
// code is one of the SB_ scroll codes; any other code keeps the row.
void cuiGrid::VScroll(int code) { SetTopRow(rows_.Stepped(code, ClientHeight())); }
void cuiGrid::HScroll(int code) { SetLeftCol(cols_.Stepped(code, ClientWidth())); }

void cuiGrid::ScrollInView(int col, int row)
{
    // Both axes move in one call, so OnBeforeScroll is asked only once.
    SetTopLeft(cols_.StartShowing(col, ClientWidth()), rows_.StartShowing(row, ClientHeight()));
}

void cuiGrid::scrollContentsBy(int, int)
{
    // Qt calls this when a bar's value changes. The pixel deltas are ignored because the values
    // are item indices, and calls caused by UpdateScrollBars itself are skipped.
    if (!updatingScrollBars_)
        SetTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void cuiGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes MaxStart and the visible counts.
    TouchGeometry();
}

// ---- Current cell ----------------------------------------------------------------

bool cuiGrid::MoveColRow(int col, int row, bool moveAnchor, bool show)
{
    // Fixed cells can never become current. SelectCell may refuse before any state changes.
    if (col < cols_.fixed || row < rows_.fixed || col >= ColCount() || row >= RowCount())
        return false;
    if (!SelectCell(col, row))
        return false;
    // The old row is kept so that the row being left is repainted too.
    const int oldRow = row_;
    col_ = col;
    row_ = row;
    // Without goRangeSelect, the anchor always follows the current cell.
    if (moveAnchor || !(options_ & goRangeSelect)) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    if (show)
        ScrollInView(col, row);
    // A sheet may draw more of a row than the current cell as selected
    // (cells trailing it, a tinted current row): the rows repaint whole.
    InvalidateRow(oldRow);
    InvalidateRow(row);
    return true;
}

void cuiGrid::SetCol(int col)
{
    // Only a real change moves the cell; the anchor follows, the cell is scrolled into view, and a
    // refusal by SelectCell leaves everything as it was.
    if (col != col_)
        MoveColRow(col, row_, true, true);
}

void cuiGrid::SetRow(int row)
{
    if (row != row_)
        MoveColRow(col_, row, true, true);
}

// ---- Invalidation ----------------------------------------------------------------

void cuiGrid::InvalidateCell(int col, int row)
{
    // Cells that are not on screen cause no repaint.
    const cuiRect r = GetCellRect(col, row);
    if (!r.IsEmpty())
        viewport()->update(r.left, r.top, r.Width(), r.Height());
}

void cuiGrid::InvalidateRow(int row)
{
    if (!rows_.IsVisible(row, ClientHeight()))
        return;
    const int y = rows_.Pos(row);
    // The repaint covers the whole client width, fixed columns included, over the row's height
    // without its line.
    viewport()->update(0, y, ClientWidth(), RowHeight(row));
}

void cuiGrid::InvalidateGrid() { viewport()->update(); }

void cuiGrid::DrawSizingLine(int x)
{
    // Each call toggles x: a position drawn twice disappears, as with XOR drawing. Mouse moves
    // call this in pairs, once to remove the old x and once to add the new one.
    const auto it = std::find(sizingLines_.begin(), sizingLines_.end(), x);
    if (it != sizingLines_.end())
        sizingLines_.erase(it);
    else
        sizingLines_.push_back(x);
    viewport()->update(x, 0, 1, ClientHeight());
}

// ---- Painting --------------------------------------------------------------------

void cuiGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    canvas_->Begin(&painter);
    const QRect r = event->rect();
    // Qt's right() and bottom() are inclusive, so +1 gives the exclusive edges cuiRect uses: a
    // 100x50 rect at 0,0 gives right 100.
    PaintArea({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    canvas_->End();
}

// Rows and columns of size 0, or outside the area, are skipped. With fixed 0 the range 0..-1
// paints nothing.
void cuiGrid::PaintRange(int col0, int col1, int row0, int row1, const cuiRect& area)
{
    cuiCanvas& canvas = Canvas();
    const bool focused = hasFocus();
    for (int r = row0; r <= row1; ++r) {
        const int y = rows_.Pos(r);
        const int h = RowHeight(r);
        if (h <= 0 || y >= area.bottom || y + h <= area.top)
            continue;
        for (int c = col0; c <= col1; ++c) {
            const int w = ColWidth(c);
            const int x = cols_.Pos(c);
            if (w <= 0)
                continue;
            const cuiRect rect{x, y, x + w, y + h};
            if (!rect.Intersects(area))
                continue;
            // A cell in a fixed row or a fixed column is drawn as fixed. Only the current cell is
            // selected, and it is focused only while the grid has focus.
            const bool fixed = c < cols_.fixed || r < rows_.fixed;
            std::uint8_t state = fixed ? kGdFixed : 0;
            if (!fixed && c == col_ && r == row_)
                state |= focused ? (kGdSelected | kGdFocused) : kGdSelected;
            // The background is filled before DrawCell and the lines are drawn after it, so owner
            // drawing sits between the two.
            if (defaultDrawing_) {
                canvas.SetBrushColor(fixed ? fixedColor_ : color_);
                canvas.FillRect(rect);
            }
            DrawCell(c, r, rect, state);
            if (defaultDrawing_) {
                const bool vline = options_ & (fixed ? goFixedVertLine : goVertLine);
                const bool hline = options_ & (fixed ? goFixedHorzLine : goHorzLine);
                canvas.SetBrushColor(SystemColor(16));
                // Lines lie along the right and bottom edges in the grid line width, and each is
                // lengthened by that width so that the corners meet.
                if (vline && gridLineWidth_ > 0)
                    canvas.FillRect({rect.right, rect.top, rect.right + gridLineWidth_, rect.bottom + gridLineWidth_});
                if (hline && gridLineWidth_ > 0)
                    canvas.FillRect({rect.left, rect.bottom, rect.right + gridLineWidth_, rect.bottom + gridLineWidth_});
            }
        }
    }
}

void cuiGrid::PaintArea(const cuiRect& area, cuiCanvas* canvas)
{
    // A canvas passed in replaces the active one for this call, so Canvas() returns it; the saved
    // canvas is restored at the end.
    cuiCanvas* saved = active_;
    if (canvas)
        active_ = canvas;
    painting_ = true;
    cuiCanvas& cv = Canvas();
    const int cw = ClientWidth();
    const int ch = ClientHeight();
    // The fixed extents are limited to the client so that the clip rects stay inside it.
    const int fw = std::min(cols_.FixedExtent(), cw);
    const int fh = std::min(rows_.FixedExtent(), ch);
    const int lastCol = LastVisibleCol();
    const int lastRow = LastVisibleRow();

    // Scrolling cells first, so that the fixed columns and rows (frozen
    // ones too) are never painted over by a cell that reaches into them.
    cv.SetClipRect(cuiRect{fw, fh, cw, ch});
    PaintRange(cols_.start, lastCol, rows_.start, lastRow, area);
    cv.SetClipRect(cuiRect{fw, 0, cw, fh});
    // Then the fixed rows over the scrolling columns, then the fixed columns over the scrolling
    // rows, and last the corner where both are fixed.
    PaintRange(cols_.start, lastCol, 0, rows_.fixed - 1, area);
    cv.SetClipRect(cuiRect{0, fh, fw, ch});
    PaintRange(0, cols_.fixed - 1, rows_.start, lastRow, area);
    cv.SetClipRect(cuiRect{0, 0, fw, fh});
    PaintRange(0, cols_.fixed - 1, 0, rows_.fixed - 1, area);
    cv.SetClipRect(std::nullopt);

    // The area beyond the last column and row.
    const int right = lastCol >= 0 ? cols_.Pos(lastCol) + cols_.Extent(lastCol) : 0;
    const int bottom = lastRow >= 0 ? rows_.Pos(lastRow) + rows_.Extent(lastRow) : 0;
    cv.SetBrushColor(color_);
    // The strip on the right reaches only down to the last row, so it does not overlap the strip
    // below.
    if (right < cw && area.Intersects({right, 0, cw, std::min(bottom, ch)}))
        cv.FillRect({right, 0, cw, std::min(bottom, ch)});
    if (bottom < ch && area.Intersects({0, bottom, cw, ch}))
        cv.FillRect({0, bottom, cw, ch});

    if (!sizingLines_.empty()) {
        // Sizing lines are drawn last, with a dotted XOR pen over what was painted, and the pen is
        // set back to black afterwards.
        cv.SetPen(RgbColor(255, 255, 255), 1, cuiCanvas::PenStyle::Dot, cuiCanvas::PenMode::Xor);
        for (int x : sizingLines_) {
            cv.MoveTo(x, 0);
            cv.LineTo(x, ch);
        }
        cv.SetPen(kClBlack);
    }

    if (onWMPaint_) {
        // The handler runs while painting_ is set and the chosen canvas is active, so anything it
        // draws goes to the same canvas.
        Message message{WM_PAINT};
        onWMPaint_(message);
    }
    painting_ = false;
    active_ = saved;
}

// ---- Overridable operations ------------------------------------------------------

void cuiGrid::DrawCell(int col, int row, const cuiRect& rect, std::uint8_t state)
{
    // With no handler, the cell shows only what PaintRange draws around it.
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

bool cuiGrid::SelectCell(int col, int row)
{
    bool canSelect = true;
    // The handler may clear canSelect to refuse; with no handler every cell may be selected.
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

std::string cuiGrid::GetEditText(int col, int row)
{
    std::string text;
    // With no handler, the text is empty.
    if (OnGetEditText)
        OnGetEditText(this, col, row, text);
    return text;
}

void cuiGrid::SetEditText(int col, int row, const std::string& text)
{
    if (OnSetEditText)
        OnSetEditText(this, col, row, text);
}

std::string cuiGrid::GetEditMask(int col, int row)
{
    std::string text;
    if (OnGetEditMask)
        OnGetEditMask(this, col, row, text);
    return text;
}

void cuiGrid::ColumnMoved(int from, int to)
{
    if (OnColumnMoved)
        OnColumnMoved(this, from, to);
}

void cuiGrid::RowMoved(int from, int to)
{
    if (OnRowMoved)
        OnRowMoved(this, from, to);
}

void cuiGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void cuiGrid::ColWidthsChanged()
{
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}

void cuiGrid::TimedScroll(std::uint8_t direction)
{
    // A handler replaces the default stepping entirely.
    if (onTimedScroll_) {
        onTimedScroll_(direction);
        return;
    }
    // One cell in each direction, within the scrolling cells.
    int col = col_;
    int row = row_;
    if ((direction & kSdLeft) && col > cols_.fixed)
        --col;
    if ((direction & kSdRight) && col < ColCount() - 1)
        ++col;
    if ((direction & kSdUp) && row > rows_.fixed)
        --row;
    if ((direction & kSdDown) && row < RowCount() - 1)
        ++row;
    if (col != col_ || row != row_)
        MoveColRow(col, row, true, true);
}

// ---- Timers ------------------------------------------------------------------------

void cuiGrid::SetTimer(int id, int ms)
{
    // There is only one Qt timer per id: a running timer with the same id is stopped first, and
    // the interval is at least 1 ms.
    KillTimer(id);
    timers_[id] = startTimer(std::max(1, ms));
}

void cuiGrid::KillTimer(int id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    killTimer(it->second);
    timers_.erase(it);
}

void cuiGrid::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            // Ticks of timers this grid did not start go on to the base class.
            TimerMessage(id);
            return;
        }
    }
    QAbstractScrollArea::timerEvent(event);
}

// Runs the same path as a real tick, without a Qt timer.
void cuiGrid::DeliverTimer(int id) { TimerMessage(id); }

void cuiGrid::TimerMessage(int id)
{
    Message message{WM_TIMER, static_cast<std::uintptr_t>(id)};
    // onWMTimer_ sees each tick first, and returning true ends the tick.
    if (onWMTimer_ && onWMTimer_(message))
        return;
    if (id != kSelectTimerId || gridState_ != kGsSelecting)
        return;
    // Selecting with the mouse outside the cells scrolls towards it.
    std::uint8_t direction = 0;
    // The left side scrolls as soon as the mouse is over the fixed columns, while the right side
    // scrolls only past the client. Example: with a fixed extent of 65, a mouse at x 30 gives
    // kSdLeft.
    if (mouseX_ < cols_.FixedExtent())
        direction |= kSdLeft;
    else if (mouseX_ > ClientWidth())
        direction |= kSdRight;
    if (mouseY_ < rows_.FixedExtent())
        direction |= kSdUp;
    else if (mouseY_ > ClientHeight())
        direction |= kSdDown;
    if (direction)
        TimedScroll(direction);
}

// ---- Focus and input -------------------------------------------------------------

void cuiGrid::focusInEvent(QFocusEvent* event)
{
    // The current row is repainted because the focused state of the current cell depends on
    // hasFocus.
    focusReason_ = event->reason();
    if (onWMSetFocus_)
        onWMSetFocus_();
    QAbstractScrollArea::focusInEvent(event);
    InvalidateRow(row_);
}

void cuiGrid::focusOutEvent(QFocusEvent* event)
{
    focusReason_ = event->reason();
    if (onWMKillFocus_)
        onWMKillFocus_();
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateRow(row_);
}

void cuiGrid::keyPressEvent(QKeyEvent* event)
{
    // OnKeyDown gets the key first with its accepted flag cleared; if it accepts the key, nothing
    // more happens.
    if (OnKeyDown) {
        event->setAccepted(false);
        OnKeyDown(event);
        if (event->isAccepted())
            return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A page is the count of fully visible rows, at least 1.
    const int page = std::max(1, VisibleRowCount());
    int col = col_;
    int row = row_;
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home:
        col = cols_.fixed;
        if (ctrl)
            row = rows_.fixed;
        break;
    case Qt::Key_End:
        col = ColCount() - 1;
        if (ctrl)
            row = RowCount() - 1;
        break;
    // Other keys are ignored, so they may reach the parent, and OnKeyPress is called with them.
    default:
        event->ignore();
        if (OnKeyPress)
            OnKeyPress(event);
        return;
    }
    // Moves stay within the scrolling cells. The key is accepted even when the cell is already at
    // the edge.
    col = std::clamp(col, cols_.fixed, ColCount() - 1);
    row = std::clamp(row, rows_.fixed, RowCount() - 1);
    if (col != col_ || row != row_)
        MoveColRow(col, row, true, true);
    event->accept();
}

void cuiGrid::keyReleaseEvent(QKeyEvent* event)
{
    // OnKeyUp gets the release first; the base class sees it only if the handler leaves it
    // unaccepted.
    if (OnKeyUp) {
        event->setAccepted(false);
        OnKeyUp(event);
        if (event->isAccepted())
            return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

int cuiGrid::SizingColumnAt(int x, int y) const
{
    // Columns can be sized only with goColSizing and only in the band of the fixed rows; with no
    // fixed rows this returns -1.
    if (!(options_ & goColSizing) || y < 0 || y >= rows_.FixedExtent())
        return -1;
    const int last = LastVisibleCol();
    for (int c = cols_.start; c <= last; ++c) {
        const int right = cols_.Pos(c) + ColWidth(c);
        // The hot zone runs from 3 px left to 2 px right of the column's right edge: an edge at
        // 130 takes x from 127 to 132. Only the scrolled visible columns are checked, and the
        // first match wins.
        if (x >= right - 3 && x <= right + 2)
            return c;
    }
    return -1;
}

void cuiGrid::SelectAtPoint(int x, int y)
{
    int col, row;
    GetMouseCell(x, y, col, row);
    // Only scrolling cells are hit, and the anchor moves too, so a drag moves the current cell.
    if (col >= cols_.fixed && row >= rows_.fixed)
        MoveColRow(col, row, true, true);
}

void cuiGrid::HandlePress(QMouseEvent* event, bool doubleClick)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    mouseX_ = x;
    mouseY_ = y;
    // Taking the focus may end an edit whose cell refuses its text (the
    // application gives the focus to a clicked grid before the press comes).
    const auto cancelled = [&] {
        // A false result from OnBeforePress cancels the press, and OnMouseDown is still told about
        // it.
        if (!OnBeforePress || OnBeforePress())
            return false;
        if (OnMouseDown)
            OnMouseDown(event);
        return true;
    };
    if (cancelled())
        return;
    // The check runs again after taking the focus, because the focus handlers may refuse to let go
    // of an edit.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (cancelled())
        return;
    // With the left button, a double click only calls OnDblClick, a press in a sizing zone starts
    // a column resize, and a press on a scrolling cell moves there and starts the select timer.
    // Other buttons only reach OnMouseDown.
    if (event->button() == Qt::LeftButton) {
        if (doubleClick) {
            if (OnDblClick)
                OnDblClick(event);
        } else if (const int c = SizingColumnAt(x, y); c >= 0) {
            gridState_ = kGsColSizing;
            sizingCol_ = c;
            sizingX_ = x;
            DrawSizingLine(x);
        } else {
            int col, row;
            GetMouseCell(x, y, col, row);
            if (col >= cols_.fixed && row >= rows_.fixed) {
                MoveColRow(col, row, true, true);
                gridState_ = kGsSelecting;
                SetTimer(kSelectTimerId, kSelectTimerMs);
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(event);
}

void cuiGrid::mousePressEvent(QMouseEvent* event) { HandlePress(event, false); }

void cuiGrid::mouseDoubleClickEvent(QMouseEvent* event) { HandlePress(event, true); }

void cuiGrid::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    mouseX_ = x;
    mouseY_ = y;
    // While sizing, the line at the old x is erased and a line at the new x is drawn.
    if (gridState_ == kGsColSizing) {
        DrawSizingLine(sizingX_);
        sizingX_ = x;
        DrawSizingLine(sizingX_);
    } else if (gridState_ == kGsSelecting) {
        SelectAtPoint(x, y);
    } else {
        Message message{WM_SETCURSOR};
        // onWMSetCursor_ may set the cursor itself; otherwise the split cursor shows over a sizing
        // zone.
        if (!onWMSetCursor_ || !onWMSetCursor_(message))
            viewport()->setCursor(SizingColumnAt(x, y) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    if (OnMouseMove)
        OnMouseMove(event);
}

void cuiGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    mouseX_ = x;
    mouseY_ = y;
    if (gridState_ == kGsSelecting) {
        SelectAtPoint(x, y);
        KillTimer(kSelectTimerId);
    } else if (gridState_ == kGsColSizing) {
        DrawSizingLine(sizingX_);
        // The new width runs from the column's left edge to the release point: a column at 65
        // released at 140 gets 75. Widths of 1 px or less are dropped.
        const int width = sizingX_ - cols_.Pos(sizingCol_);
        // The state is reset before SetColWidth so that its handlers see a normal grid.
        gridState_ = kGsNormal;
        if (width > 1) {
            sizedByUser_ = true;
            SetColWidth(sizingCol_, width);
            sizedByUser_ = false;
        }
    }
    gridState_ = kGsNormal;
    if (OnMouseUp)
        OnMouseUp(event);
}

void cuiGrid::wheelEvent(QWheelEvent* event)
{
    // The wheel event is always accepted, so it never scrolls a parent. A true handled flag from
    // OnMouseWheel ends the handling.
    event->accept();
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(event, handled);
    if (handled)
        return;
    // Touchpads and fine wheels send parts of a notch: they add up, and each
    // whole notch scrolls once.
    wheelRest_ += event->angleDelta().y();
    // Each whole notch in the running sum moves the current row by one, down for negative deltas,
    // and the rest carries over to the next event. A handler may set done to keep its notch from
    // moving the row.
    while (std::abs(wheelRest_) >= kWheelNotch) {
        const bool down = wheelRest_ < 0;
        wheelRest_ += down ? kWheelNotch : -kWheelNotch;
        bool done = false;
        if (down && OnMouseWheelDown)
            OnMouseWheelDown(event, done);
        else if (!down && OnMouseWheelUp)
            OnMouseWheelUp(event, done);
        if (!done)
            SetRow(std::clamp(row_ + (down ? 1 : -1), rows_.fixed, RowCount() - 1));
    }
}

void cuiGrid::CancelMouseTracking()
{
    // A sizing line is erased without resizing the column, and the select timer stops.
    if (gridState_ == kGsColSizing)
        DrawSizingLine(sizingX_);
    KillTimer(kSelectTimerId);
    gridState_ = kGsNormal;
}

void cuiGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a handler the event is ignored, so Qt may pass it to the parent.
    if (OnContextMenu)
        OnContextMenu(event);
    else
        event->ignore();
}

void cuiGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // The start hook fires once per composition, on the first non-empty preedit; an empty preedit,
    // whether a commit or a cancel, ends the composition.
    if (!composing_ && !event->preeditString().isEmpty()) {
        composing_ = true;
        if (onWMImeStartComposition_)
            onWMImeStartComposition_();
    }
    if (event->preeditString().isEmpty())
        composing_ = false;
    if (OnInputMethod)
        OnInputMethod(event);
    else
        event->ignore();
}
