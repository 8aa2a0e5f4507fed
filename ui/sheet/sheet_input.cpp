// How a sheet reacts to the user and to the rest of the program: keys,
// mouse, wheel and focus on its grid, the in-place editor, the input method
// per cell, frozen-column sizing, drag-selection over frozen columns and the
// sheet's bus listener. Everything ends in a cell execution or a move of the
// current cell.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "bus/evman.h"
#include "catalog/gui/colorfont_qt.h"
#include "settings/language.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"
#include "ui/grid/keys.h"
#include "ui/menus/menu.h"
#include "ui/sheet/sheet.h"

namespace {

// Redraw events the sheet serves besides those with names on the bus.
constexpr int kRedrawCategory = 18;      // cells whose category is p2
// kRedrawCategory and these two are mapped onto OnCellDone's flags in OnBusEvent.
constexpr int kRedrawIndexAtMost = 21;   // cells whose index is at most p2
constexpr int kRedrawIndexAtLeast = 22;  // cells whose index is at least p2

// Paging at the end and wheel scrolling act only when the grid has a vertical bar.
bool HasVerticalBar(const cuiGrid& grid)
{
    return grid.GetScrollBars() == cuiGrid::ScrollBars::Vertical || grid.GetScrollBars() == cuiGrid::ScrollBars::Both;
}

QPoint PointOf(const QMouseEvent* event) { return event->position().toPoint(); }

}  // namespace

// Every grid callback is sent on to the sheet, so this needs grid_ to be set. Key presses and
// input-method results both end in OnGridKeyPress, one code at a time.
void cuiSheet::BindGridHandlers()
{
    cuiGrid* g = grid_;
    g->OnSelectCell = [this](cuiGrid* sender, int col, int row, bool& canSelect) {
        OnSelectCell(sender, col, row, canSelect);
    };
    g->OnDrawCell = [this](cuiGrid* sender, int col, int row, const cuiRect& rect, std::uint8_t state) {
        DrawCell(sender, col, row, rect, state);
    };
    g->OnKeyDown = [this](QKeyEvent* event) { OnGridKeyDown(event); };
    g->OnKeyPress = [this](QKeyEvent* event) {
        // A press that gives no codes stays unaccepted.
        const std::vector<int> codes = keycode::TypedCodes(*event, IsJapaneseEnvironment() != 0);
        for (int code : codes)
            OnGridKeyPress(code);
        if (!codes.empty())
            event->accept();
    };
    g->OnKeyUp = [this](QKeyEvent*) { OnGridKeyUp(); };
    g->OnMouseDown = [this](QMouseEvent* event) { OnGridMouseDown(event); };
    g->OnMouseUp = [this](QMouseEvent* event) { OnGridMouseUp(event); };
    g->OnMouseMove = [this](QMouseEvent* event) { OnGridMouseMove(event); };
    g->OnDblClick = [this](QMouseEvent* event) { OnGridDblClick(PointOf(event).x(), PointOf(event).y()); };
    g->OnMouseWheel = [this](QWheelEvent*, bool& handled) { OnGridMouseWheel(handled); };
    g->OnMouseWheelDown = [this](QWheelEvent*, bool& handled) { WheelScroll(true, handled); };
    g->OnMouseWheelUp = [this](QWheelEvent*, bool& handled) { WheelScroll(false, handled); };
    g->OnInputMethod = [this](QInputMethodEvent* event) {
        // The composition goes to the editor when the cell opened it;
        // otherwise its result reaches the cell byte by byte.
        if (IsEditorVisible()) {
            QCoreApplication::sendEvent(editor_, event);
            return;
        }
        // Without an editor, each code of the committed text is executed on the current cell.
        for (int code : keycode::TextCodes(event->commitString(), IsJapaneseEnvironment() != 0))
            OnGridKeyPress(code);
        event->accept();
    };
    g->OnContextMenu = [this](QContextMenuEvent* event) { OnGridContextMenu(event); };
    // The grid scrolls only when the editor could be closed; a text still being edited stops the
    // scroll.
    g->OnBeforeScroll = [this] { return CommitBeforeMove(); };
    // The press that took the focus from a refused edit does nothing.
    g->OnBeforePress = [this] { return busy_ == 0; };
    g->OnColWidthsChanged = [this](cuiGrid*) { OnGridColWidthsChanged(); };
    g->SetOnWMSetFocus([this] { OnGridSetFocus(); });
    g->SetOnWMKillFocus([this] { OnGridKillFocus(); });
    g->SetOnWMImeStartComposition([this] { OnGridImeStart(); });
    // The timer and cursor handlers return whether they took the message.
    g->SetOnWMTimer([this](cuiGrid::Message& message) { return OnGridTimer(message); });
    g->SetOnWMSetCursor([this](cuiGrid::Message&) { return OnGridSetCursor(); });
    g->SetOnWMPaint([this](cuiGrid::Message&) { OnGridPaint(); });
    g->SetOnTimedScroll([this](std::uint8_t direction) { OnGridTimedScroll(direction); });
}

void cuiSheet::SendEditorNotice()
{
    // An empty editor notice in window text and button face colours goes out on every key down.
    cmcEvMan::Instance().SendText(ev::EditorText, static_cast<int>(kClWindowText), static_cast<int>(kClBtnFace), "");
}

// FirstFrozenCol is the first fixed column that is frozen: FixedCols 4 with frozenInEffect_ 2
// gives 2.
int cuiSheet::FirstFrozenCol() const { return grid_->FixedCols() - frozenInEffect_; }

// ---- Keys -------------------------------------------------------------------------

void cuiSheet::OnGridKeyDown(QKeyEvent* event)
{
    // Any key down first closes the editor, handing its text over.
    CloseInplaceEditor(true);
    SendEditorNotice();
    // The key presses that follow execute again, since OnGridKeyPress runs only while processKey_
    // is zero.
    processKey_ = 0;
    const int col = GetCol();
    const int row = GetRow();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // keyModifiers_ holds this key's modifiers until the method ends. Restore puts the outer value
    // back on every exit, including the unaccepted return and a nested call from the editor.
    const std::optional<Qt::KeyboardModifiers> outer = keyModifiers_;
    keyModifiers_ = mods;
    struct Restore {
        std::optional<Qt::KeyboardModifiers>& field;
        std::optional<Qt::KeyboardModifiers> value;
        ~Restore() { field = value; }
    } restore{keyModifiers_, outer};
    // Up and Down do nothing with Control alone.
    const bool ctrlOnly = mods == Qt::ControlModifier;
    // Down at the end of a sheet scrolled above its end pages the view on.
    const auto pageOnAtEnd = [&] {
        // When Down could not move the row, a page-down is queued and runs after this handler has
        // returned.
        if (GetRow() == row && HasVerticalBar(*grid_))
            QMetaObject::invokeMethod(grid_, [g = grid_] { g->VScroll(cuiGrid::SB_PAGEDOWN); }, Qt::QueuedConnection);
    };
    switch (event->key()) {
    case Qt::Key_Up:
        if (!ctrlOnly)
            MoveCurrentCell(0, -1);
        break;
    case Qt::Key_Down:
        if (!ctrlOnly) {
            MoveCurrentCell(0, 1);
            pageOnAtEnd();
        }
        break;
    case Qt::Key_Left:
        MoveCurrentCell(-1, 0);
        // A Left or Right that cannot move executes the cell with an edge code instead.
        if (GetCol() == col && GetRow() == row)
            ExecuteCell(col, row, keycode::kLeftAtEdge);
        break;
    case Qt::Key_Right:
        MoveCurrentCell(1, 0);
        if (GetCol() == col && GetRow() == row)
            ExecuteCell(col, row, keycode::kRightAtEdge);
        break;
    // Page keys move ten rows.
    case Qt::Key_PageUp: MoveCurrentCell(0, -10); break;
    case Qt::Key_PageDown:
        MoveCurrentCell(0, 10);
        pageOnAtEnd();
        break;
    // Home and End are accepted and do nothing.
    case Qt::Key_Home:
    case Qt::Key_End: break;
    default:
        // Function keys execute the current cell; other keys return unaccepted.
        if (const int code = keycode::FunctionKeyCode(event->key())) {
            ExecuteCell(col, row, code);
            break;
        }
        return;  // on to the grid, which passes its characters to OnGridKeyPress
    }
    event->accept();
}

void cuiSheet::OnGridKeyPress(int code)
{
    if (!processKey_)
        ExecuteCell(GetCol(), GetRow(), code);
}

// Releasing a key allows automatic pop-ups again; mouse presses and releases turn them off.
void cuiSheet::OnGridKeyUp() { autoPopup_ = true; }

void cuiSheet::OnGridImeStart() { ExecuteCell(GetCol(), GetRow(), cmcCellCapsule::kKeyImeStart); }

// ---- Mouse ------------------------------------------------------------------------

void cuiSheet::StopDragSelect()
{
    // Ending a drag-select also stops its timer.
    stateBits_ &= static_cast<std::uint8_t>(~kStDragSelect);
    grid_->KillTimer(kDragTimerId);
}

void cuiSheet::OnGridMouseDown(QMouseEvent* event)
{
    const QPoint p = PointOf(event);
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    const Qt::MouseButton button = event->button();
    if (busy_) {
        // The press that took the focus from a refused edit does nothing.
        autoPopup_ = false;
        StopDragSelect();
        grid_->CancelMouseTracking();
        return;
    }
    int col, borderX;
    // A left press on a frozen header border starts sizing and draws the sizing line there. A
    // double press there does nothing here; OnGridDblClick fits the column instead.
    if (button == Qt::LeftButton && HitFrozenColBorder(p.x(), p.y(), col, borderX)) {
        if (!dbl) {
            stateBits_ |= kStFrozenSizing;
            sizingCol_ = col;
            sizingX_ = borderX;
            grid_->DrawSizingLine(borderX);
        }
        return;
    }
    // In a multi-selection only the left button moves the current cell among frozen columns.
    if (frozenInEffect_ > 0 && !dbl && button != Qt::MiddleButton
        && (!(stateBits_ & kStMultiActive) || button == Qt::LeftButton)) {
        int c, r;
        grid_->GetMouseCell(p.x(), p.y(), c, r);
        if (c >= 0 && r >= grid_->FixedRows() && c >= FirstFrozenCol()) {
            // The grid cannot make a frozen column current; the sheet does,
            // with the selectable cell that the point shows.
            int target = c;
            if (FindSelectableCellLeft(target, r))
                GoToCell(target, r, true);
            // The drag timer runs as long as kStDragSelect is held, so a drag below or above the
            // view keeps scrolling.
            grid_->SetTimer(kDragTimerId, kDragTimerMs);
        }
    }
    autoPopup_ = false;
    if (button == Qt::RightButton) {
        // During a multi-selection the menu opens without a move; otherwise the cell under the
        // point is selected first, and no selectable cell means no menu. A header with a
        // column-cut menu shows that menu instead.
        const bool onCell = (stateBits_ & kStMultiActive) || SelectCellAtPoint(p.x(), p.y());
        if (colCutMenu_ && IsHeaderCell(p.x(), p.y(), true)) {
            BuildColCutPopupMenu();
            ShowPopupMenu(colCutPopup_, p);
        } else if (onCell) {
            rightClickPending_ = true;
            ShowPopupMenu(grid_->PopupMenu(), p);
        }
    } else if (!dbl) {
        // Any other single press starts a drag-select.
        stateBits_ |= kStDragSelect;
    }
}

void cuiSheet::OnGridMouseUp(QMouseEvent* event)
{
    const QPoint p = PointOf(event);
    if (stateBits_ & kStFrozenSizing) {
        // The line is drawn again at its last position, as the move handler does before each new
        // one. The width is the release point less the header cell's left edge, clamped: head.left
        // 100 and a release at 180 give 80. A release at or left of the edge leaves the width.
        grid_->DrawSizingLine(sizingX_);
        const cuiRect head = grid_->GetCellRect(sizingCol_, grid_->FixedRows() - 1);
        if (sizingX_ > head.left) {
            // userSizing_ makes OnGridColWidthsChanged limit the new width.
            userSizing_ = true;
            grid_->SetColWidth(sizingCol_, std::clamp(sizingX_ - head.left, kMinColWidth, kMaxColWidth));
            userSizing_ = false;
        }
        stateBits_ &= static_cast<std::uint8_t>(~kStFrozenSizing);
        return;
    }
    autoPopup_ = false;
    StopDragSelect();
    // In a picker a left release acts as a double-click, which executes the cell.
    if (popup_ && event->button() == Qt::LeftButton)
        OnGridDblClick(p.x(), p.y());
}

void cuiSheet::OnGridMouseMove(QMouseEvent* event)
{
    const QPoint p = PointOf(event);
    // A picker selects by hover only after a first position has been recorded and the pointer has
    // really moved.
    if (popup_ && lastMouseX_ >= 0 && (p.x() != lastMouseX_ || p.y() != lastMouseY_) && !IsEditorVisible())
        SelectCellAtPoint(p.x(), p.y());  // a picker selects by hovering
    if (stateBits_ & kStFrozenSizing) {
        grid_->DrawSizingLine(sizingX_);
        sizingX_ = p.x();
        grid_->DrawSizingLine(sizingX_);
    } else if (frozenInEffect_ > 0 && (stateBits_ & kStDragSelect) && (event->buttons() & Qt::LeftButton)
               && grid_->viewport()->rect().contains(p)) {
        int c, r;
        grid_->GetMouseCell(p.x(), p.y(), c, r);
        if (r >= grid_->FixedRows() && r < rowCount_ && (c != GetCol() || r != GetRow())) {
            // Off the leftmost scrolled column the row follows the pointer and the column stays.
            // On it, the view scrolls back to the first scrolled column and the pointed cell
            // becomes current.
            if (c != grid_->LeftCol()) {
                if (colOffset_ == 0)
                    grid_->SetTimer(kDragTimerId, kDragTimerMs);
                GoToCell(GetCol(), r, true);
            } else {
                if (colOffset_ != 0)
                    grid_->SetLeftCol(grid_->FixedCols());
                GoToCell(c, r, true);
            }
        }
    }
    lastMouseX_ = p.x();
    lastMouseY_ = p.y();
}

bool cuiSheet::OnGridTimer(cuiGrid::Message& message)
{
    // Other timers are left to the grid.
    if (message.wParam != static_cast<std::uintptr_t>(kDragTimerId))
        return false;
    // Once dragging has ended, the timer stops itself.
    if (!(stateBits_ & kStDragSelect)) {
        grid_->KillTimer(kDragTimerId);
        return true;
    }
    if (!grid_->hasFocus())
        return true;
    const int x = grid_->MouseX();
    const int y = grid_->MouseY();
    int col, row, unused;
    // The column is read at y 0, so it depends only on x; the row comes from the real y.
    grid_->GetMouseCell(x, 0, col, unused);
    grid_->GetMouseCell(x, y, unused, row);
    if (x < 0 || x >= grid_->viewport()->width() || col < FirstFrozenCol() || col < 0 || col >= colCount_)
        return true;
    // While the grid selects in scrolled columns it scrolls on its own.
    if (grid_->GetGridState() == cuiGrid::kGsSelecting && col >= grid_->FixedCols())
        return true;  // the grid scrolls by itself
    // Above the grid or over the header rows the row moves up, unless it is already the first data
    // row. Below the last fully shown row it moves down: with TopRow 10 and 5 visible rows, rows
    // 10 to 13 do nothing.
    if ((row >= 0 && row < grid_->FixedRows()) || y < 0) {
        // Over the header rows, or above the grid: up.
        if (GetRow() != grid_->FixedRows())
            MoveCurrentCell(0, -1);
    } else if (row >= 0 && row < grid_->TopRow() + grid_->VisibleRowCount() - 1) {
        // Within the rows fully in view: nothing to scroll.
    } else {
        MoveCurrentCell(0, 1);
    }
    return true;
}

void cuiSheet::OnGridTimedScroll(std::uint8_t direction)
{
    // Each direction bit gives a step; left and right together cancel to 0.
    const auto bit = [&](std::uint8_t b) { return (direction & b) ? 1 : 0; };
    MoveCurrentCell(bit(cuiGrid::kSdRight) - bit(cuiGrid::kSdLeft), bit(cuiGrid::kSdDown) - bit(cuiGrid::kSdUp));
}

bool cuiSheet::OnGridSetCursor()
{
    int col, borderX;
    // Away from a frozen border the grid chooses the cursor.
    if (!HitFrozenColBorder(grid_->MouseX(), grid_->MouseY(), col, borderX))
        return false;
    grid_->viewport()->setCursor(Qt::SplitHCursor);
    return true;
}

bool cuiSheet::HitFrozenColBorder(int x, int y, int& col, int& borderX)
{
    // Border hits need frozen columns and kColSizing, and the point must lie within the header
    // rows.
    if (frozenInEffect_ == 0 || !(styleBits_ & kColSizing) || !grid_)
        return false;
    const int headerRow = grid_->FixedRows() - 1;
    if (headerRow < 0 || x < 0 || x >= grid_->viewport()->width())
        return false;
    const cuiRect first = grid_->GetCellRect(FirstFrozenCol(), headerRow);
    if (y < 0 || y > first.bottom)
        return false;
    for (int c = FirstFrozenCol(); c < grid_->FixedCols(); ++c) {
        const int right = grid_->GetCellRect(c, headerRow).right;
        // The first frozen column whose right edge is at least x - 4 decides the hit. With the
        // right edge at 120, x from 117 to 124 hits; x 110 misses, and no later column is tried.
        if (right + 4 >= x) {
            if (right - 3 > x)
                return false;
            col = c;
            borderX = right;
            return true;
        }
    }
    return false;
}

void cuiSheet::OnGridDblClick(int x, int y)
{
    int col, row;
    grid_->GetMouseCell(x, y, col, row);
    const int first = FirstFrozenCol();
    // userSizing_ is held around the fits so that OnGridColWidthsChanged limits their widths.
    userSizing_ = true;
    if (styleBits_ & kColSizing) {
        if (col >= first && row >= 0 && row < grid_->FixedRows()) {
            const cuiRect r = grid_->GetCellRect(col, row);
            // Within 4 pixels of a header cell's left edge, the nearest visible column to the left
            // is fitted. The one just before LeftCol is swapped for the last fixed column.
            if (x < r.left + 4) {
                // The left edge: the column shown to the left of this one.
                int c = col - 1;
                while (c >= first && grid_->ColWidth(c) <= 0)
                    --c;
                if (c >= first) {
                    if (frozenInEffect_ > 0 && c == grid_->LeftCol() - 1)
                        c = grid_->FixedCols() - 1;
                    AutoFitColumn(c);
                }
            } else if (x >= r.right - 4) {
                AutoFitColumn(col);
            }
        } else if (col < 0) {
            int c = colCount_ - 1;
            while (c >= first && grid_->ColWidth(c) <= 0)
                --c;
            const cuiRect r = c >= first ? grid_->GetCellRect(c, grid_->FixedRows() > 0 ? 0 : grid_->TopRow()) : cuiRect{};
            if (!r.IsEmpty() && x >= r.right - 4 && x <= r.right + 4)
                AutoFitColumn(c);
        }
    }
    userSizing_ = false;
    // The click code is executed only when the point's cell, moved left to a selectable one, is
    // already current.
    if (col >= 0 && row >= 0 && FindSelectableCellLeft(col, row) && col == GetCol() && row == GetRow())
        ExecuteCell(col, row, cmcCellCapsule::kKeyClick);
}

// ---- Wheel ------------------------------------------------------------------------

void cuiSheet::OnGridMouseWheel(bool& handled)
{
    // A disabled window swallows the wheel.
    if (!owner_->window()->isEnabled()) {
        handled = true;
        return;
    }
    if (!popup_) {
        // A pop-up form opened from this grid keeps the sheet underneath still.
        const std::optional<cmcEvAns> answer = cmcEvMan::Instance().Ask(ev::AskPopupOwner, 0, grid_->Handle());
        // A nonzero answer marks the wheel handled, so the grid does not scroll.
        if (answer && answer->value1 != 0)
            handled = true;
    }
}

void cuiSheet::WheelScroll(bool down, bool& handled)
{
    handled = true;
    if (!HasVerticalBar(*grid_))
        return;
    // Up to three rows that count are scrolled; an unchanged TopRow means the end was reached.
    for (int counted = 0; counted < 3;) {
        const int before = grid_->TopRow();
        grid_->VScroll(down ? cuiGrid::SB_LINEDOWN : cuiGrid::SB_LINEUP);
        if (grid_->TopRow() == before)
            break;
        if (grid_->RowHeight(grid_->TopRow()) > 1)
            ++counted;  // rows of a pixel (empty separator rows) do not count
    }
}

// ---- Painting and widths ------------------------------------------------------------

void cuiSheet::OnGridPaint()
{
    if (frozenInEffect_ == 0)
        return;
    // The frozen divider goes on below the last row.
    const int col = grid_->FixedCols() - (frozenInEffect_ - frozenRequested_) - 1;
    const cuiRect r = grid_->GetCellRect(col, rowCount_ - 1);
    const cuiRect client{0, 0, grid_->viewport()->width(), grid_->viewport()->height()};
    if (r.IsEmpty() || r.top == 0 || !client.Contains(r.left, r.top) || r.right > client.right
        || r.bottom > client.bottom)
        return;
    cuiCanvas& canvas = grid_->Canvas();
    canvas.SetBrushColor(kClBlack);
    canvas.FillRect({r.right - 1, r.bottom, r.right, client.bottom});
}

void cuiSheet::OnGridColWidthsChanged()
{
    // Only widths the user sets are limited; the markup's own may be wider.
    if (!grid_->SizedByUser() && !userSizing_)
        return;
    // The limit is the viewport width left after the non-frozen fixed columns, but at least
    // kMinColWidth. With a viewport of 800 and 200 fixed, it is at most 600. While loadingWidths_
    // is set only kMaxColWidth applies.
    int hi = kMaxColWidth;
    if (!loadingWidths_) {
        int left = 0;
        for (int c = 0; c < FirstFrozenCol(); ++c)
            left += grid_->ColWidth(c);
        const int room = grid_->viewport()->width() - left;
        if (room < kMaxColWidth)
            hi = std::max(kMinColWidth, room);
    }
    const int row = grid_->FixedRows();
    for (int c = 0; c < colCount_; ++c) {
        // Only columns whose first data row holds a selectable shown cell are limited.
        if (!IsShownSelectable(GetCell(c, row)))
            continue;
        const int width = grid_->ColWidth(c);
        const int limited = std::clamp(width, kMinColWidth, hi);
        if (limited != width)
            grid_->SetColWidth(c, limited);
    }
}

// ---- Focus ------------------------------------------------------------------------

void cuiSheet::OnGridSetFocus()
{
    // Back from the grid's own pop-up menu nothing was given up.
    if (grid_->LastFocusReason() == Qt::PopupFocusReason)
        return;
    // Gaining focus rebuilds the cell's pop-up menu and input method and repaints the marks, whose
    // colours in DrawCell depend on the grid having focus.
    UpdateCellPopupMenu(GetCol(), GetRow(), true);
    UpdateImeForCell(GetCol(), GetRow());
    InvalidateMarkedCells();
}

void cuiSheet::OnGridKillFocus()
{
    // The grid's own pop-up menu takes the focus only while it shows.
    if (grid_->LastFocusReason() == Qt::PopupFocusReason)
        return;
    // Losing focus removes the cell menu and ends any drag. Sizing ends with the line drawn once
    // more at its last position.
    DeleteCellMenu();
    cmcEvMan::Instance().Send(ev::RemoveMenuSubItems, 0, kEditMenuCellId);
    cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0);
    InvalidateMarkedCells();
    if (stateBits_ & kStDragSelect) {
        grid_->CancelMouseTracking();
        StopDragSelect();
    }
    if (stateBits_ & kStFrozenSizing) {
        grid_->DrawSizingLine(sizingX_);
        stateBits_ &= static_cast<std::uint8_t>(~kStFrozenSizing);
    }
}

// ---- Input method -----------------------------------------------------------------

void cuiSheet::UpdateImeForCell(int col, int row)
{
    if (popup_ || !grid_ || !IsShownSelectable(GetCell(col, row)))
        return;
    // Nothing changes when the input method already matches the cell.
    const bool allowed = GetCell(col, row)->cellFlags & cmcCellObj::kImeAllowed;
    if (allowed == !imeDetached_)
        return;
    QInputMethod* im = QGuiApplication::inputMethod();
    // An open conversion is reset before the input method is turned off, and the input method is
    // told only while the grid has focus.
    if (!allowed && grid_->hasFocus())
        im->reset();  // an open conversion ends
    grid_->setAttribute(Qt::WA_InputMethodEnabled, allowed);
    if (grid_->hasFocus())
        im->update(Qt::ImEnabled);
    imeDetached_ = !allowed;
}

// ---- The in-place editor ------------------------------------------------------------

bool cuiSheet::IsEditorVisible() const { return editor_ && !editor_->isHidden(); }

void cuiSheet::OpenInplaceEditor(int col, int row, int textLimit)
{
    if (!grid_)
        return;
    // The editor is made once, on first use, as a hidden child of gridPanel_.
    if (!editor_) {
        editor_ = new cuiInplaceEditor(gridPanel_, IsJapaneseEnvironment() != 0);
        editor_->hide();
        editor_->OnKeyDown = [this](QKeyEvent* event) { return OnEditorKeyDown(event); };
        editor_->OnExit = [this] { OnEditorExit(); };
    }
    // The editor's input method follows the state last set for the current cell.
    editor_->setAttribute(Qt::WA_InputMethodEnabled, !imeDetached_);
    editor_->SetMaxLength(textLimit);
    ClearMarks();
    SetCurrentCell(col, row, false);
    // The cell may be scrolled out of sight (Edit from a menu): bring it back.
    grid_->ScrollInView(col, row);

    const cuiRect cell = grid_->GetCellRect(col, row);
    // Cell rectangles are in viewport coordinates; the editor lives on gridPanel_.
    const QPoint origin = grid_->viewport()->mapTo(gridPanel_, QPoint(0, 0));
    const int left = cell.left + origin.x();
    const int bottom = cell.bottom + origin.y();
    int top = cell.top + origin.y();
    int width = cell.right - cell.left;
    int height = cell.bottom - cell.top - 1;
    if (width < 1 || height < 1)
        return;  // a hidden column or row
    const cmcCellObj* c = GetCell(col, row);
    editorWraps_ = c->layoutFlags & cmcCellObj::kWrap;
    stFont font;
    ApplyCellFont(c, font);
    editor_->setFont(ToQFont(font));
    grid_->Canvas().SetFont(font);
    // A non-wrapping editor shrinks to one line placed by VAlign. With top 0, bottom 40 and a line
    // of 16: centred gives top 12, and bottom-aligned gives 23.
    const int th = grid_->Canvas().TextHeight("A");
    if (height > th && !editorWraps_) {
        if (c->VAlign() == 1)
            top += (bottom - top - th) / 2;
        else if (c->VAlign() == 2)
            top = bottom - th - 1;
        height = th;
    }
    // comb[1] units are added above and comb[2] below, each unit being the height worked out so
    // far plus one.
    if (c->combSet & 1) {
        // A combined cell edits over the rows it spans.
        const int unit = bottom - top + 1;
        height += (c->comb[1] + c->comb[2]) * unit;
        top -= c->comb[1] * unit;
    }
    // The cell's right line stays visible beside the editor.
    if (c->RightLine() != 0)
        --width;
    if (editorWraps_)
        editor_->setGeometry(left, top + 1, width, height - 1);
    else
        editor_->setGeometry(left, top, width, height);
    // The wrap width uses the same 90% as DrawCell, so the editor's breaks match the drawn text.
    editor_->SetWrapWidth(editorWraps_ ? width - width * 10 / 100 : 0);
    editor_->document()->clearUndoRedoStacks();
    editor_->show();
    editor_->raise();
    if (editor_->isVisible() && editor_->isEnabled())
        editor_->setFocus(Qt::OtherFocusReason);
    editorCol_ = col;
    editorRow_ = row;
    // Filters from an earlier edit are dropped; OpenEditorFromCapsule sets the new ones.
    keyFilter_ = nullptr;
    textCheck_ = nullptr;
    editor_->SetByteFilter({});
}

void cuiSheet::OpenEditorFromCapsule(int col, int row, const cmcCellCapsule& capsule)
{
    OpenInplaceEditor(col, row, capsule.editorTextLimit);
    if (!editor_)
        return;
    editor_->SetText(capsule.displayText);
    escapeClears_ = capsule.escapeClears != 0;
    keyFilter_ = capsule.keyFilter;
    textCheck_ = capsule.textValidator;
    if (keyFilter_)
        editor_->SetByteFilter([filter = keyFilter_](int byte, int second, int first) { return filter(byte, second, first); });
    // Line breaks of a wrapping editor are not part of its text: the
    // selection needs no allowance for them.
    editor_->SetSelection(capsule.editorCaret, capsule.editorSelLength);
}

void cuiSheet::ReopenInplaceEditor(cmcCellCapsule& capsule, int flag)
{
    // Only flag 0 reopens, and only for a capsule of the current cell.
    if (flag == 0 && grid_ && capsule.cell == GetCell(GetCol(), GetRow()))
        OpenEditorFromCapsule(GetCol(), GetRow(), capsule);
}

void cuiSheet::CloseInplaceEditor(bool focusToGrid)
{
    if (!editor_ || editor_->isHidden())
        return;
    // Moving the focus to the grid makes the editor exit, which runs EndInplaceEdit and raises
    // editsEnded_; a changed counter shows the text was handed over.
    if (focusToGrid && grid_->isVisible()) {
        const unsigned ended = editsEnded_;
        grid_->setFocus(Qt::OtherFocusReason);
        // The focus change handed the text over; the editor is as the cell
        // left it.
        if (editsEnded_ != ended)
            return;
        // Without an active window no focus change reaches the editor: the
        // text is handed over here.
        if (!editorExitSuspended_) {
            EndInplaceEdit();
            return;
        }
    }
    // With exit suspended, hiding the editor hands nothing over.
    const bool suspended = editorExitSuspended_;
    editorExitSuspended_ = true;
    if (editor_->hasFocus())
        grid_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
    editorExitSuspended_ = suspended;
}

void cuiSheet::OnEditorExit()
{
    if (!editorExitSuspended_)
        EndInplaceEdit();
}

bool cuiSheet::IsTextRejected(const std::string& text) const { return textCheck_ && textCheck_(text) == 0; }

void cuiSheet::EndInplaceEdit()
{
    // endingEdit_ stops a nested end while the cell runs.
    if (!IsEditorVisible() || endingEdit_)
        return;
    endingEdit_ = true;
    ++editsEnded_;
    const std::string text = editor_->Text();
    // The text is checked before the editor closes, and the cell receives it whether or not it is
    // rejected.
    const bool rejected = IsTextRejected(text);
    const int col = editorCol_;
    const int row = editorRow_;
    editorWraps_ = false;
    // Closed before the cell runs, so that a cell that opens the editor
    // again (a refused value) keeps it open.
    CloseInplaceEditor(false);
    ExecuteCell(col, row, cmcCellCapsule::kKeyExecute, 0, &text);
    if (rejected) {
        // Busy until the messages queued now are handled: the press that
        // moved the focus away does nothing.
        cmcEvMan::Instance().Send(ev::SheetBusy, 0, 1);
        cmcEvMan::Instance().Post(ev::SheetBusy, 0, 0);
    }
    endingEdit_ = false;
}

bool cuiSheet::CommitBeforeMove()
{
    if (IsEditorVisible())
        CloseInplaceEditor(true);
    // The move may go on only when the editor is now closed.
    return !IsEditorVisible();
}

void cuiSheet::CommitEditorWithCheck()
{
    // Rejected text keeps the editor open, with all its text selected.
    if (IsTextRejected(editor_->Text())) {
        editor_->selectAll();
        return;
    }
    CloseInplaceEditor(true);
}

bool cuiSheet::OnEditorKeyDown(QKeyEvent* event)
{
    SendEditorNotice();
    // A hidden editor passes the key to the grid.
    if (!IsEditorVisible()) {
        OnGridKeyDown(event);
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In a wrapping editor Up and Down stay with the editor.
        if (editorWraps_)
            return false;  // the caret moves between the lines
        [[fallthrough]];
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (CommitBeforeMove())
            OnGridKeyDown(event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: CommitEditorWithCheck(); return true;
    case Qt::Key_Escape:
        // Escape either empties and commits the text or closes the editor without handing anything
        // over.
        if (escapeClears_) {
            editor_->SetText(std::string());
            CommitEditorWithCheck();
        } else {
            // Cancel: nothing is committed.
            const bool suspended = editorExitSuspended_;
            editorExitSuspended_ = true;
            CloseInplaceEditor(true);
            editorExitSuspended_ = suspended;
        }
        return true;
    default: return false;
    }
}

// ---- Bus ----------------------------------------------------------------------------

void cuiSheet::OnBusEvent(const stEvent& event)
{
    cmcEvMan& bus = cmcEvMan::Instance();
    const bool asked = event.mode == stEvent::Asked;
    switch (event.id) {
    case ev::AskPopupCellObj:
        if (asked && grid_ && IsOwnPopupMenu(event.p1))
            AnswerCurrentCell();
        break;
    case ev::AskSelectedRange:
        if (asked && grid_ && !popup_) {
            int low, high;
            GetSelectedIndexRange(low, high);
            bus.AnswerPair(low, high);
        }
        break;
    case ev::AskSheetParam:
        if (asked)
            cuiMenu::AnswerContextText(paramText_);
        break;
    case ev::AskSheetCall:
        if (asked)
            cuiMenu::AnswerContextText(callText_);
        break;
    case ev::RedrawSheet:
    case kRedrawCategory:
    case ev::RedrawCellId:
    case ev::RedrawIndex:
    case kRedrawIndexAtMost:
    case kRedrawIndexAtLeast: {
        // Redraw events become a stand-alone cell carrying p2 in the field the event names, passed
        // to OnCellDone with the matching flag; RedrawSheet repaints every cell with an id.
        cmcCellObj cell;
        cell.category = event.id == kRedrawCategory ? event.p2 : 0;
        cell.cellId = event.id == ev::RedrawCellId ? event.p2 : 0;
        const bool byIndex = event.id == ev::RedrawIndex || event.id == kRedrawIndexAtMost
                             || event.id == kRedrawIndexAtLeast;
        cell.index = byIndex ? event.p2 : -1;
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        const int flags = event.id == ev::RedrawSheet        ? 0x20
                          : event.id == kRedrawCategory      ? 0x02
                          : event.id == ev::RedrawCellId     ? 0x04
                          : event.id == ev::RedrawIndex      ? 0x08
                          : event.id == kRedrawIndexAtMost   ? 0x80
                                                             : 0x40;
        OnCellDone(capsule, flags);
        break;
    }
    // EndInplaceEdit sends 1 and posts 0, so busy_ lasts until queued messages are handled.
    case ev::SheetBusy: busy_ = event.p2; break;
    case ev::AlignTopRow:
        if (grid_) {
            // The view returns to the first scrolled column, and column fixedCols_, clamped to the
            // sheet, becomes current on the same row.
            grid_->SetLeftCol(grid_->FixedCols());
            SetCurrentCell(std::min(fixedCols_, colCount_ - 1), GetRow(), false);
        }
        break;
    case ev::EndEditing:
        // Without a validator nothing is rejected, so the edit ends without the busy pair.
        textCheck_ = nullptr;
        EndInplaceEdit();
        break;
    default: break;
    }
}
