#pragma once
// The grid under every sheet: columns and rows of cells of their own widths
// and heights, fixed (title) columns and rows that stay in place, whole-cell
// scrolling (the left column and the top row are cells, never pixels) and one
// current cell. The grid paints nothing of a cell itself: its owner paints
// every cell (OnDrawCell), judges every move of the current cell (OnSelectCell,
// asked for programmatic moves too) and takes focus, paint, timer, cursor and
// input notifications through the closures below.
//
// Coordinates are client (viewport) pixels; columns and rows are numbered
// from 0, fixed ones included. Fixed columns and rows can never be current.
#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/grid/canvas.h"

class QMenu;

class cuiGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Draw state bits of a cell.
    static constexpr std::uint8_t kGdSelected = 0x01;
    static constexpr std::uint8_t kGdFocused = 0x02;
    static constexpr std::uint8_t kGdFixed = 0x04;
    // Timed-scroll direction bits.
    static constexpr std::uint8_t kSdLeft = 0x01;
    static constexpr std::uint8_t kSdRight = 0x02;
    static constexpr std::uint8_t kSdUp = 0x04;
    static constexpr std::uint8_t kSdDown = 0x08;
    // Options.
    static constexpr unsigned goFixedVertLine = 0x01;
    static constexpr unsigned goFixedHorzLine = 0x02;
    static constexpr unsigned goVertLine = 0x04;
    static constexpr unsigned goHorzLine = 0x08;
    static constexpr unsigned goRangeSelect = 0x10;
    static constexpr unsigned goColSizing = 0x20;
    static constexpr unsigned goThumbTracking = 0x40;
    // Mouse-tracking states (GetGridState).
    static constexpr std::uint8_t kGsNormal = 0;
    static constexpr std::uint8_t kGsSelecting = 1;
    static constexpr std::uint8_t kGsColSizing = 3;
    // Window messages the closures see, by their platform numbers.
    static constexpr unsigned WM_SETFOCUS = 0x0007;
    static constexpr unsigned WM_KILLFOCUS = 0x0008;
    static constexpr unsigned WM_PAINT = 0x000F;
    static constexpr unsigned WM_SETCURSOR = 0x0020;
    static constexpr unsigned WM_IME_STARTCOMPOSITION = 0x010D;
    static constexpr unsigned WM_TIMER = 0x0113;
    // Scroll requests (VScroll, HScroll).
    static constexpr int SB_LINEUP = 0;
    static constexpr int SB_LINEDOWN = 1;
    static constexpr int SB_PAGEUP = 2;
    static constexpr int SB_PAGEDOWN = 3;
    // The grid's own timer: drag-selection outside the cells.
    static constexpr int kSelectTimerId = 1;
    static constexpr int kSelectTimerMs = 60;
    // The angle of one wheel notch; smaller steps add up to it.
    static constexpr int kWheelNotch = 120;

    enum class ScrollBars { None, Horizontal, Vertical, Both };

    struct Message {
        unsigned id = 0;
        std::uintptr_t wParam = 0;  // WM_TIMER: the timer id
        std::intptr_t lParam = 0;
        std::intptr_t result = 0;
    };

    // Owner's closures. 1-7 are set through the setters; 8-16 are events.
    using TimedScrollFn = std::function<void(std::uint8_t direction)>;
    using NotifyFn = std::function<void()>;
    using MessageFn = std::function<bool(Message& message)>;  // true: handled
    using PaintFn = std::function<void(Message& message)>;
    using MovedFn = std::function<void(cuiGrid* sender, int from, int to)>;
    using DrawCellFn = std::function<void(cuiGrid* sender, int col, int row, const cuiRect& rect, std::uint8_t state)>;
    using EditTextFn = std::function<void(cuiGrid* sender, int col, int row, std::string& text)>;
    using SelectCellFn = std::function<void(cuiGrid* sender, int col, int row, bool& canSelect)>;
    using SetEditTextFn = std::function<void(cuiGrid* sender, int col, int row, const std::string& text)>;
    using SenderFn = std::function<void(cuiGrid* sender)>;

    MovedFn OnColumnMoved;         // 8
    DrawCellFn OnDrawCell;         // 9
    EditTextFn OnGetEditMask;      // 10
    EditTextFn OnGetEditText;      // 11
    MovedFn OnRowMoved;            // 12
    SelectCellFn OnSelectCell;     // 13
    SetEditTextFn OnSetEditText;   // 14
    SenderFn OnTopLeftChanged;     // 15
    SenderFn OnColWidthsChanged;   // 16

    // Input events, called with Qt's event before the grid's own handling;
    // an accepted key or wheel event skips the grid's handling. Mouse events
    // come after it (as the platform's grid reports them).
    std::function<void(QKeyEvent* event)> OnKeyDown;
    // A key the grid does not move on (after OnKeyDown left it): the
    // characters it types. Accepting the event keeps it from the parents.
    std::function<void(QKeyEvent* event)> OnKeyPress;
    std::function<void(QKeyEvent* event)> OnKeyUp;
    std::function<void(QMouseEvent* event)> OnMouseDown;  // also the press of a double click
    std::function<void(QMouseEvent* event)> OnMouseUp;
    std::function<void(QMouseEvent* event)> OnMouseMove;
    std::function<void(QMouseEvent* event)> OnDblClick;
    std::function<void(QWheelEvent* event, bool& handled)> OnMouseWheel;
    std::function<void(QWheelEvent* event, bool& handled)> OnMouseWheelDown;
    std::function<void(QWheelEvent* event, bool& handled)> OnMouseWheelUp;
    std::function<void(QInputMethodEvent* event)> OnInputMethod;
    std::function<void(QContextMenuEvent* event)> OnContextMenu;
    // Asked before the view scrolls (wheel, scroll bar, keys, a cell moved
    // into view); false keeps it where it is.
    std::function<bool()> OnBeforeScroll;
    // Asked when a press has taken the focus, before the grid acts on it;
    // false cancels the press (OnMouseDown still sees it).
    std::function<bool()> OnBeforePress;

    explicit cuiGrid(QWidget* parent = nullptr);
    ~cuiGrid() override;

    void SetOnWMSetFocus(NotifyFn fn) { onWMSetFocus_ = std::move(fn); }
    void SetOnWMKillFocus(NotifyFn fn) { onWMKillFocus_ = std::move(fn); }
    void SetOnWMImeStartComposition(NotifyFn fn) { onWMImeStartComposition_ = std::move(fn); }
    void SetOnTimedScroll(TimedScrollFn fn) { onTimedScroll_ = std::move(fn); }
    void SetOnWMTimer(MessageFn fn) { onWMTimer_ = std::move(fn); }
    void SetOnWMSetCursor(MessageFn fn) { onWMSetCursor_ = std::move(fn); }
    void SetOnWMPaint(PaintFn fn) { onWMPaint_ = std::move(fn); }

    // A number that stands for this grid in bus events (never 0).
    int Handle() const { return handle_; }

    // ---- Size and layout ----
    int ColCount() const { return cols_.Count(); }
    int RowCount() const { return rows_.Count(); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return cols_.fixed; }
    int FixedRows() const { return rows_.fixed; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Setting a default size gives it to every column (row).
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void SetColWidth(int col, int width);  // widths below 0 count as 0
    void SetRowHeight(int row, int height);
    // All widths (heights) at once, as many as there are columns (rows).
    void SetColWidths(const std::vector<int>& widths);
    void SetRowHeights(const std::vector<int>& heights);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);
    unsigned Options() const { return options_; }
    void SetOptions(unsigned options);
    ScrollBars GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(ScrollBars bars);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    // Background of the area outside the cells (and of cells with default drawing).
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    ColorValue FixedColor() const { return fixedColor_; }
    void SetFixedColor(ColorValue color) { fixedColor_ = color; }
    // Pixel extent of all columns (rows), grid lines included.
    int TotalWidth() const;
    int TotalHeight() const;

    // ---- Scrolling ----
    int LeftCol() const { return cols_.start; }
    int TopRow() const { return rows_.start; }
    void SetLeftCol(int col);  // limited to FixedCols .. MaxLeftCol
    void SetTopRow(int row);   // limited to FixedRows .. MaxTopRow
    // The last left column (top row) that still fills the client area.
    int MaxLeftCol() const;
    int MaxTopRow() const;
    // Non-fixed columns (rows) fully visible from the left column (top row).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // The last column (row) with any part visible.
    int LastVisibleCol() const;
    int LastVisibleRow() const;
    void VScroll(int code);  // SB_LINEUP .. SB_PAGEDOWN
    void HScroll(int code);

    // ---- Current cell ----
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Make (col, row) current: each asks SelectCell first and does nothing
    // on a veto, on a fixed cell or outside the grid. SetCol and SetRow
    // scroll the cell into view and do nothing when the value is the same.
    void SetCol(int col);
    void SetRow(int row);
    bool MoveColRow(int col, int row, bool moveAnchor, bool show);
    // Scrolls so that the cell is fully visible where it can be.
    void ScrollInView(int col, int row);

    // ---- Owner operations ----
    // The cell's rectangle; empty when the cell is scrolled out of view.
    cuiRect GetCellRect(int col, int row) const;
    // The cell under a client point; (-1, -1) when either is outside.
    void GetMouseCell(int x, int y, int& col, int& row) const;
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateGrid();
    std::uint8_t GetGridState() const { return gridState_; }
    // Ends the grid's own mouse tracking (selecting or sizing) as a release
    // of the button would, without selecting or sizing anything.
    void CancelMouseTracking();
    // Whether the width change being reported comes from the user sizing a
    // column with the mouse.
    bool SizedByUser() const { return sizedByUser_; }
    // The client point of the last mouse event.
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    // The reason of the last focus change of the grid.
    Qt::FocusReason LastFocusReason() const { return focusReason_; }
    // A dotted XOR line at client x over the whole height; drawing it again
    // at the same x removes it.
    void DrawSizingLine(int x);
    const std::vector<int>& SizingLines() const { return sizingLines_; }
    // Timers that reach OnWMTimer (and the grid's own handling) by id.
    void SetTimer(int id, int ms);
    void KillTimer(int id);
    bool HasTimer(int id) const { return timers_.count(id) != 0; }
    // Delivers a tick of timer `id` as the window's timer message would.
    void DeliverTimer(int id);

    // The canvas the grid paints and measures with; during a paint it has
    // the painter attached.
    cuiCanvas& Canvas() { return *active_; }
    // Paints the cells that meet `area` on `canvas` (the grid's own canvas
    // when null), as a paint event does.
    void PaintArea(const cuiRect& area, cuiCanvas* canvas = nullptr);
    bool IsPainting() const { return painting_; }

    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    // The width of a column changed (after a user sizing or SetColWidth).
    virtual void ColWidthsChanged();

protected:
    // Overridable grid operations: each calls its closure when set.
    virtual void DrawCell(int col, int row, const cuiRect& rect, std::uint8_t state);
    virtual bool SelectCell(int col, int row);
    virtual std::string GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const std::string& text);
    virtual std::string GetEditMask(int col, int row);
    virtual void ColumnMoved(int from, int to);
    virtual void RowMoved(int from, int to);
    virtual void TopLeftChanged();
    virtual void TimedScroll(std::uint8_t direction);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // One direction of the grid: the sizes of its columns (rows), how many
    // are fixed, the first scrolling one shown (left column, top row) and
    // the pixel extents, grid lines included.
    struct Axis {
        std::vector<int> sizes;
        int fixed = 1;
        int start = 1;
        int fixedLine = 0;  // line width after each fixed item
        int line = 0;       // and after each other one
        mutable std::vector<long long> prefix;  // prefix[i]: extent of items 0 .. i-1
        mutable bool dirty = true;

        int Count() const { return static_cast<int>(sizes.size()); }
        int Size(int i) const;
        int Extent(int i) const;
        const std::vector<long long>& Prefix() const;
        int FixedExtent() const;
        int Total() const;
        int Pos(int i) const;  // client position of item i's start
        int MaxStart(int client) const;
        int FullyVisible(int client) const;
        int LastVisible(int client) const;
        bool IsVisible(int i, int client) const;
        int Hit(int pos, int client) const;               // -1 when none
        int StartShowing(int i, int client) const;        // the start that shows item i fully where it can
        int Stepped(int code, int client) const;          // the start after an SB_ request
        void Reset(int value);                            // every size = value
        bool Store(int i, int value);                     // true when the size changed
        bool StoreAll(const std::vector<int>& values);    // true when any size changed
    };

    void TouchGeometry();
    void Initialize();
    void SyncLines();
    void UpdateScrollBars();
    void SetTopLeft(int left, int top);
    int ClientWidth() const;
    int ClientHeight() const;
    void PaintRange(int col0, int col1, int row0, int row1, const cuiRect& area);
    int SizingColumnAt(int x, int y) const;
    void HandlePress(QMouseEvent* event, bool doubleClick);
    void SelectAtPoint(int x, int y);
    void TimerMessage(int id);

    int handle_;
    Axis cols_;
    Axis rows_;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    unsigned options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    ScrollBars scrollBars_ = ScrollBars::Both;
    bool defaultDrawing_ = true;
    ColorValue color_ = kClWindow;
    ColorValue fixedColor_ = SystemColor(15);
    int col_ = 1;
    int row_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    std::uint8_t gridState_ = kGsNormal;
    int sizingCol_ = -1;
    int sizingX_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int wheelRest_ = 0;  // angle not yet scrolled
    bool composing_ = false;
    bool sizedByUser_ = false;
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
    bool painting_ = false;
    bool updatingScrollBars_ = false;
    std::vector<int> sizingLines_;
    std::map<int, int> timers_;  // our id -> Qt timer id
    std::unique_ptr<cuiCanvas> canvas_;
    cuiCanvas* active_;
    QMenu* popupMenu_ = nullptr;

    NotifyFn onWMSetFocus_;
    NotifyFn onWMKillFocus_;
    NotifyFn onWMImeStartComposition_;
    TimedScrollFn onTimedScroll_;
    MessageFn onWMTimer_;
    MessageFn onWMSetCursor_;
    PaintFn onWMPaint_;
};
