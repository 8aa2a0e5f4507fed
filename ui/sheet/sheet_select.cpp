// The sheet's current cell, its moves over the selectable cells, the
// selection marks and the cell geometry that drawing asks about.
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

#include "bus/evman.h"
#include "platform/fatal.h"
#include "ui/grid/grid.h"
#include "ui/sheet/sheet.h"

// Cells are stored row by row, so with colCount_ 5 the cell at col 2, row 3 sits at index 3*5+2 =
// 17; an empty table or any index outside the sheet is fatal, not clamped.
clsSheetCellId* cuiSheet::GetCellId(int col, int row)
{
    if (cells_.empty() || col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        platform::Fatal("Illegal Cell selection");
    return &cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

// The grid's column minus colOffset_ gives the sheet's column: grid column 5 with offset 4 is
// sheet column 1, a fixed column the grid cannot hold as current.
int cuiSheet::GetCol() const { return grid_ ? grid_->Col() - colOffset_ : 0; }
int cuiSheet::GetRow() const { return grid_ ? grid_->Row() : 0; }

void cuiSheet::ApplyCellFont(const cmcCellObj* cell, stFont& font) const
{
    // The cell's own font wins, then the basic cell's font, and otherwise a default-constructed
    // stFont.
    if (const stFont* own = cell->GetFont())
        font = *own;
    else if (basicCell_ && basicCell_->GetFont())
        font = *basicCell_->GetFont();
    else
        font = stFont();
}

// ---- Making a cell current --------------------------------------------------------

namespace {

// Gives -1, 0 or 1, the one-cell step in a direction.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// GoToCell scrolls the cell into view through the grid's column and row;
// SetCurrentCell sets both at once without scrolling. A column the grid
// treats as fixed cannot be its current column: the grid's first scrolling
// column stands in for it and the sheet keeps the difference as its column
// offset (GoToCell maps the frozen columns, SetCurrentCell every fixed one).
void cuiSheet::PlaceCurrentCell(int col, int row, bool force, bool scroll)
{
    if (!force && col == GetCol() && row == GetRow())
        return;
    // SelectCell runs while GetCol and GetRow still give the old cell, which it needs as one
    // corner of a shift-extended selection.
    SelectCell(col, row);
    const int oldOffset = colOffset_;
    const int oldGridCol = grid_->Col();
    const int oldGridRow = grid_->Row();
    const int fixed = grid_->FixedCols();
    int gridCol = col;
    colOffset_ = 0;
    // Scrolling maps only the frozen columns, [fixed - frozenInEffect_, fixed), and setting
    // directly maps every fixed column, [0, fixed). With fixed 3, frozen 2, LeftCol 5 and col 1,
    // the grid goes to column 5 and colOffset_ becomes 4.
    if (col >= (scroll ? fixed - frozenInEffect_ : 0) && col < fixed) {
        gridCol = grid_->LeftCol();
        colOffset_ = gridCol - col;
        // A non-zero offset means the grid's own select notice carries the wrong column, so the
        // sheet repeats it below with its own column.
        if (colOffset_ != 0)
            reNotify_ = 1;
    }
    if (scroll) {
        // While kStSettingCell is set, OnSelectCell skips its selectability check, marking and row
        // repaint for the column change; the row change that follows gets the full handling.
        stateBits_ |= kStSettingCell;
        grid_->SetCol(gridCol);
        stateBits_ &= ~kStSettingCell;
        grid_->SetRow(row);
    } else if (!grid_->MoveColRow(gridCol, row, true, false)) {
        // Refused (a fixed row, or the veto): the sheet's cell stays as well.
        colOffset_ = oldOffset;
        reNotify_ = 0;
        return;
    }
    bool canSelect = true;
    // reNotify_ is cleared before the call, because OnSelectCell skips all its work while it is
    // set.
    if (reNotify_) {
        reNotify_ = 0;
        OnSelectCell(nullptr, col, row, canSelect);
    } else if (colOffset_ == 0 && oldOffset != 0 && grid_->Col() == oldGridCol && grid_->Row() == oldGridRow) {
        OnSelectCell(nullptr, col, row, canSelect);
    }
    UpdateCellPopupMenu(col, row, false);
    UpdateImeForCell(col, row);
}

void cuiSheet::GoToCell(int col, int row, bool force) { PlaceCurrentCell(col, row, force, true); }

void cuiSheet::SetCurrentCell(int col, int row, bool force) { PlaceCurrentCell(col, row, force, false); }

void cuiSheet::RestorePosition(int col, int row, int leftCol, int topRow)
{
    // The column is tried first, then its right neighbour (its left one at the last column), then
    // every column further left. With colCount_ 4 and col 3 unusable, columns 2, 1 and 0 are
    // checked.
    const auto selectable = [&](int c) { return c >= 0 && c < colCount_ && IsShownSelectable(GetCell(c, row)); };
    int found = -1;
    if (selectable(col)) {
        found = col;
    } else {
        const int next = col + 1 < colCount_ ? col + 1 : col - 1;
        if (selectable(next))
            found = next;
        for (int c = col - 1; found < 0 && c >= 0; --c)
            if (selectable(c))
                found = c;
    }
    if (found < 0)
        return;
    // The saved left column is restored only when the saved column itself was found, and never
    // below the fixed columns.
    if (found == col)
        grid_->SetLeftCol(std::max(leftCol, grid_->FixedCols()));
    grid_->SetTopRow(topRow);
    SetCurrentCell(found, row, false);
}

void cuiSheet::MoveCurrentCell(int dx, int dy)
{
    int sx = Sign(dx);
    int sy = Sign(dy);
    if (sx != 0)
        dy = sy = 0;  // a horizontal move wins
    // Wrapping is only for single steps in a pop-up sheet without scroll bars; otherwise a move
    // stops at the edge.
    const bool wrap = std::abs(dx) <= 1 && std::abs(dy) <= 1 && popup_
                      && grid_->GetScrollBars() == cuiGrid::ScrollBars::None;
    int cc = GetCol();
    int cr = GetRow();
    const auto inside = [&](int c, int r) { return c >= 0 && c < colCount_ && r >= 0 && r < rowCount_; };
    const auto selectable = [&](int c, int r) { return IsShownSelectable(GetCell(c, r)); };
    const bool moving = dx != 0 || dy != 0;
    // Each pass moves one cell in the chosen direction, so dx 3 means three selectable cells on,
    // each found from the last.
    while (dx != 0 || dy != 0) {
        // Straight on to the next selectable cell.
        bool found = false;
        for (int c = cc, r = cr;;) {
            c += sx;
            r += sy;
            if (wrap) {
                // Adding the count first keeps the modulo non-negative: with colCount_ 4, column
                // -1 becomes 3. A full lap back to the start ends the search.
                c = (c + colCount_) % colCount_;
                r = (r + rowCount_) % rowCount_;
                if (c == cc && r == cr)
                    break;
            } else if (!inside(c, r)) {
                break;
            }
            if (selectable(c, r)) {
                cc = c;
                cr = r;
                found = true;
                break;
            }
        }
        // Else the nearest selectable cell of the next columns (rows) on.
        if (!found && !popup_) {
            // On a horizontal step the search keeps to the remembered row and looks, column by
            // column, for the selectable row nearest it. A vertical step does the same with
            // columns. Pop-up sheets skip this, so the cell stays put.
            const int startCol = (sx == 0 ? rememberedCol_ : cc) + sx;
            const int startRow = (sy == 0 ? rememberedRow_ : cr) + sy;
            for (int c = startCol, r = startRow; inside(c, r); c += sx, r += sy) {
                if (sx != 0) {
                    int best = -1;
                    for (int rr = 0; rr < rowCount_; ++rr)
                        if (selectable(c, rr) && (best < 0 || std::abs(rr - startRow) < std::abs(best - startRow)))
                            best = rr;
                    if (best >= 0)
                        r = best;
                } else {
                    int best = -1;
                    for (int cc2 = 0; cc2 < colCount_; ++cc2)
                        if (selectable(cc2, r) && (best < 0 || std::abs(cc2 - startCol) < std::abs(best - startCol)))
                            best = cc2;
                    if (best >= 0)
                        c = best;
                }
                if (selectable(c, r)) {
                    cc = c;
                    cr = r;
                    break;
                }
            }
        }
        // These remembered coordinates persist across calls and seed the cross-axis target of the
        // next nearest-cell search.
        rememberedCol_ = cc;
        rememberedRow_ = cr;
        dx -= sx;
        dy -= sy;
    }
    // A zero move skips GoToCell, but the view reset below still applies.
    if (moving)
        GoToCell(cc, cr, false);
    // At the first selectable column (row) the view goes fully left (up).
    if (cc <= firstSelCol_ && (frozenInEffect_ == 0 || cc >= grid_->FixedCols()))
        grid_->SetLeftCol(grid_->FixedCols());
    if (cr <= firstSelRow_)
        grid_->SetTopRow(grid_->FixedRows());
}

// ---- Selection marks -----------------------------------------------------------------

void cuiSheet::SelectCell(int col, int row)
{
    // A stored modifier set overrides the live keyboard state.
    const Qt::KeyboardModifiers mods = keyModifiers_.value_or(QGuiApplication::keyboardModifiers());
    const bool extend = (mods & Qt::ShiftModifier) || (stateBits_ & kStDragSelect);
    const int cc = GetCol();
    const int cr = GetRow();
    const clsSheetCellId* cur = GetCellId(cc, cr);
    const clsSheetCellId* to = GetCellId(col, row);
    // Extending needs both the old and the new cell to allow multi-selection, and either
    // multi-selection enabled and a different target, or a selection already active.
    const bool bothMulti = ((multiSelect_ != kMultiOff && (col != cc || row != cr)) || (stateBits_ & kStMultiActive))
                           && (cur->marks & clsSheetCellId::kMultiSelect) && (to->marks & clsSheetCellId::kMultiSelect);
    // The anchor resets unless a multi-selection is being extended from an existing anchor; a
    // negative anchor means there is none.
    if (!bothMulti || !extend || anchorCol_ < 0) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    if (extend && bothMulti) {
        // The walk covers the anchor, the old cell and the target, so cells left behind are
        // cleared. With anchor (1,1), old (4,3) and target (2,2), columns 1 to 4 and rows 1 to 3
        // are visited, and only columns 1 to 2 of rows 1 to 2 stay marked.
        const int c0 = std::min({anchorCol_, cc, col});
        const int c1 = std::min(std::max({anchorCol_, cc, col}), colCount_ - 1);
        const int r0 = std::min({anchorRow_, cr, row});
        const int r1 = std::min(std::max({anchorRow_, cr, row}), rowCount_ - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                SetCellMark(c, r,
                            c >= std::min(anchorCol_, col) && c <= std::max(anchorCol_, col)
                                && r >= std::min(anchorRow_, row) && r <= std::max(anchorRow_, row));
        stateBits_ |= kStMultiActive;
    } else if (!(stateBits_ & kStMultiActive)) {
        // Without an active multi-selection only the old cell loses its marks.
        SetCellMark(cc, cr, false);
        SetLineMark(cc, cr, false);
    } else {
        ClearMarks();
    }
    SetCellMark(col, row, true);
    UpdateLineMarks();
}

void cuiSheet::SetCellMark(int col, int row, bool on)
{
    clsSheetCellId* entry = GetCellId(col, row);
    const bool marked = entry->marks & clsSheetCellId::kMarked;
    // A hidden cell is never marked but may be unmarked. Only a selectable cell toggles its mark,
    // and only a shown cell repaints.
    if (marked == on || (on && !entry->cell.IsShown()))
        return;
    if (entry->cell.IsSelectable())
        entry->marks ^= clsSheetCellId::kMarked;
    if (entry->cell.IsShown())
        InvalidateSheetCell(col, row);
}

void cuiSheet::SetLineMark(int col, int row, bool on)
{
    clsSheetCellId* entry = GetCellId(col, row);
    if (static_cast<bool>(entry->marks & clsSheetCellId::kLineMarked) == on)
        return;
    entry->marks ^= clsSheetCellId::kLineMarked;
    InvalidateSheetCell(col, row);
}

void cuiSheet::UpdateLineMarks()
{
    // Line marks exist only for line-mode multi-selection.
    if (!(stateBits_ & kStMultiActive) || multiSelect_ != kMultiLine)
        return;
    const int first = std::max(0, grid_->FixedCols() - frozenInEffect_);
    for (int r = 0; r < rowCount_; ++r) {
        bool any = false;
        for (int c = 0; c < colCount_ && !any; ++c)
            any = GetCellId(c, r)->marks & clsSheetCellId::kMarked;
        for (int c = first; c < colCount_; ++c)
            SetLineMark(c, r, any);
    }
}

void cuiSheet::ClearMarks()
{
    if (!(stateBits_ & kStMultiActive))
        return;
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c)
            SetCellMark(c, r, false);
    UpdateLineMarks();
    stateBits_ &= ~kStMultiActive;
}

bool cuiSheet::IsCellSelected(const clsSheetCellId* entry)
{
    // A multi-select cell counts as selected when it carries either mark; any other cell counts
    // only when it is current.
    if ((entry->marks & clsSheetCellId::kMultiSelect)
        && (entry->marks & (clsSheetCellId::kMarked | clsSheetCellId::kLineMarked)))
        return true;
    return entry == GetCellId(GetCol(), GetRow());
}

void cuiSheet::InvalidateSheetCell(int col, int row)
{
    if (!grid_)
        return;
    grid_->InvalidateCell(col, row);
    // Cells to the right flagged kTrails repaint too, up to the first one that is not.
    for (int c = col + 1; c < colCount_ && (GetCell(c, row)->cellFlags & cmcCellObj::kTrails); ++c)
        grid_->InvalidateCell(c, row);
}

// ---- Cell geometry ---------------------------------------------------------------------

bool cuiSheet::IsJoinedToRight(int col, int row)
{
    for (int c = col + 1; c < colCount_; ++c) {
        const cmcCellObj* cell = GetCell(c, row);
        const bool joined = cell->layoutFlags & cmcCellObj::kJoinLeft;
        // Hidden cells joined to their left are passed over. The first shown cell decides by its
        // own kJoinLeft, and a hidden cell that is not joined ends the chain.
        if (cell->IsShown())
            return joined;
        if (!joined)
            return false;
    }
    return false;
}

int cuiSheet::GetRightLineMark(int col, int row)
{
    // The line comes from the last hidden cell after col, so a shown cell spanning hidden ones
    // takes the right edge of the span.
    int mark = GetCell(col, row)->RightLine();
    for (int c = col + 1; c < colCount_; ++c) {
        const cmcCellObj* cell = GetCell(c, row);
        if (cell->IsShown())
            break;
        mark = cell->RightLine();
    }
    return mark;
}

bool cuiSheet::FindSelectableCellLeft(int& col, int row)
{
    for (int c = col; c >= 0; --c) {
        const cmcCellObj* cell = GetCell(c, row);
        if (IsShownSelectable(cell)) {
            col = c;
            return true;
        }
        // The walk goes left only through trailing cells; a non-trailing, non-selectable cell ends
        // it with false.
        if (!(cell->cellFlags & cmcCellObj::kTrails))
            return false;
    }
    return false;
}

// ---- The grid's select handler ------------------------------------------------------

void cuiSheet::OnSelectCell(cuiGrid* sender, int col, int row, bool& canSelect)
{
    // Kept before any change, so the old row can be repainted.
    const int oldRow = GetRow();
    // With reNotify_ set, PlaceCurrentCell repeats the notice afterwards with the sheet's own
    // column.
    if (!reNotify_) {
        SendEditorNotice();
        if (!(stateBits_ & kStSettingCell)) {
            clsSheetCellId* entry = GetCellId(col, row);
            canSelect = IsShownSelectable(&entry->cell)
                        && (!(stateBits_ & kStMultiActive) || (entry->marks & clsSheetCellId::kMultiSelect));
            OnCellSelecting(&entry->cell);
            // An editor notice is posted only when the target differs from the current cell.
            if (col != GetCol() || row != GetRow()) {
                const cmcCellObj::Ids ids = entry->cell.GetIds();
                cmcEvMan::Instance().PostData(ev::EditorNotify, &ids, static_cast<int>(sizeof ids));
            }
            UpdateCellPopupMenu(col, row, false);
            UpdateImeForCell(col, row);
            SelectCell(col, row);
            // A scrolling column is its own grid column, so no offset remains.
            if (col >= grid_->FixedCols())
                colOffset_ = 0;
        }
        CloseInplaceEditor(true);
    }
    // The current row may be tinted: both rows repaint.
    if (!(stateBits_ & kStSettingCell) && !popup_ && row != oldRow && canSelect) {
        grid_->InvalidateRow(oldRow);
        grid_->InvalidateRow(row);
    }
    (void)sender;
}
