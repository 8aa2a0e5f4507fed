// Running a sheet's cells: the capsule a cell is executed with, what the
// sheet does with the handler's answer, the selected index range, and the
// repaint of the cells a finished action touched.
#include <QThread>

#include <algorithm>

#include "bus/evman.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"
#include "ui/sheet/sheet.h"

namespace {

// Range flags of a capsule.
constexpr std::uint8_t kRangeMultiActive = 0x02;  // in: a multi-selection is active
constexpr std::uint8_t kRangeSelect = 0x04;       // out: select the capsule's index range

}  // namespace

// The cell rectangle is copied into lastCellRect_, a member, so that the capsule's two rectangle
// pointers stay valid after this returns. Its redraw and edit callbacks lead back to OnCellDone
// and ReopenInplaceEditor. The current flag is set only for the current cell.
void cuiSheet::FillCellCapsule(int col, int row, cmcCellCapsule& capsule)
{
    capsule.Clear();
    capsule.callerCapsule = callerCapsule_.get();
    capsule.ownerControl = grid_;
    capsule.targetControl = grid_;
    capsule.cell = GetCell(col, row);
    const cuiRect r = grid_->GetCellRect(col, row);
    lastCellRect_ = {r.left, r.top, r.right, r.bottom};
    capsule.drawRect = &lastCellRect_;
    capsule.cellRect = &lastCellRect_;
    capsule.redraw = [this](cmcCellCapsule& c, int flags) { OnCellDone(c, flags); };
    capsule.edit = [this](cmcCellCapsule& c) { ReopenInplaceEditor(c, 0); };
    capsule.stateFlags = static_cast<std::uint8_t>((col == GetCol() && row == GetRow() ? cmcCellCapsule::kStateCurrent : 0)
                                                   | (IsPrinting() ? cmcCellCapsule::kStatePrinting : 0));
    capsule.callText = callText_.c_str();
    capsule.paramText = paramText_.c_str();
    capsule.sheet = this;
    // During a multi-selection the handler receives the selected index range and may answer with
    // kRangeSelect.
    if (stateBits_ & kStMultiActive) {
        capsule.rangeFlags |= kRangeMultiActive;
        GetSelectedIndexRange(capsule.firstIndex, capsule.lastIndex);
    }
}

void cuiSheet::RepeatPause(int ms)
{
    // The viewport is repainted at once so that the result of each repeated pass shows before the
    // calling thread sleeps.
    grid_->viewport()->repaint();
    QThread::msleep(static_cast<unsigned long>(ms));
}

void cuiSheet::ExecuteCell(int col, int row, int keyCode, int popupCommand, const std::string* text)
{
    if (!grid_ || !cellHandler_)
        return;
    // A picker takes only the execute and click codes.
    if (popup_ && keyCode != cmcCellCapsule::kKeyExecute && keyCode != cmcCellCapsule::kKeyClick)
        return;  // a picker takes only a pick
    cmcCellCapsule capsule;
    int pause = kRepeatPauseMs;
    // The handler runs again as long as it sets repeatKey, up to kMaxRepeatPasses times. Each
    // pause is kRepeatPauseStepMs shorter than the one before; once it reaches zero or less, the
    // passes follow without a pause.
    for (int pass = 0; pass < kMaxRepeatPasses; ++pass) {
        // The capsule is refilled on each pass, so its current-cell flag and range follow any move
        // the last pass made.
        FillCellCapsule(col, row, capsule);
        capsule.keyCode = keyCode;
        capsule.popupCommand = popupCommand;
        // Typed text goes only to the first pass, as inputSource 1 with no key code; later passes
        // get the repeat key.
        if (text && pass == 0) {
            capsule.inputSource = 1;
            capsule.keyCode = 0;
            capsule.typedText = *text;
        }
        // In a picker the handler runs once, on a copy of the caller's capsule, and the picker's
        // owner is hidden. No kRangeSelect can come back, so the plain reselection below follows.
        if (popup_) {
            // The pick goes to the cell that opened the picker, with this
            // cell's capsule as its caller.
            cmcCellCapsule pick;
            if (callerCapsule_)
                pick = *callerCapsule_;
            pick.callerCapsule = &capsule;
            pick.inputSource = 2;
            pick.keyCode = 0;
            cellHandler_(pick, 1);
            if (owner_)
                owner_->hide();
            break;
        }
        const int result = cellHandler_(capsule, 1);
        // The handler may move the current cell by ids; col and row follow, so the editor and the
        // range below use the new cell. If no cell matches, nothing moves.
        if (capsule.moveRequest) {
            SelectCellByIds(capsule.moveCategory, capsule.moveCellId, capsule.moveIndex);
            col = GetCol();
            row = GetRow();
        }
        // A result of 1 clears the marks, and 2 opens the editor with the capsule's text, caret
        // and filters.
        if (result == 1)
            ClearMarks();
        else if (result == 2)
            OpenEditorFromCapsule(col, row, capsule);
        if (capsule.repeatKey == 0)
            break;
        keyCode = capsule.repeatKey;
        popupCommand = 0;
        if (pause > 0) {
            RepeatPause(pause);
            pause -= kRepeatPauseStepMs;
        }
    }

    // Every cell that has the executed cell's id and an index from firstIndex to lastIndex gets
    // marked. The anchor is the end opposite the executed cell: with range 3 to 7 and executed
    // index 3, anchorRow_ becomes the last row holding index 7.
    if (multiSelect_ != kMultiOff && (capsule.rangeFlags & kRangeSelect)) {
        // Select every cell of the executed cell's id within the range.
        ClearMarks();
        const cmcCellObj* executed = GetCell(col, row);
        const int low = capsule.firstIndex;
        const int high = capsule.lastIndex;
        const int anchorIndex = executed->index == low ? high : low;
        for (int r = 0; r < rowCount_; ++r) {
            for (int c = 0; c < colCount_; ++c) {
                const cmcCellObj* cell = GetCell(c, r);
                if (cell->cellId != executed->cellId || cell->index < low || cell->index > high)
                    continue;
                SetCellMark(c, r, true);
                if (cell->index == anchorIndex)
                    anchorRow_ = r;
            }
        }
        stateBits_ |= kStMultiActive;
        UpdateLineMarks();
    } else {
        ClearMarks();
        SelectCell(GetCol(), GetRow());
    }
    cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0);
    cmcEvMan::Instance().Post(ev::CellEditState, 0, 0);
}

void cuiSheet::GetSelectedIndexRange(int& low, int& high)
{
    // Indexes are read from the first frozen column, clamped into the sheet. With FixedCols 3 and
    // frozenInEffect_ 1 that is column 2.
    const int c = std::clamp(grid_->FixedCols() - frozenInEffect_, 0, colCount_ - 1);
    const int current = GetCell(c, GetRow())->index;
    // Without a multi-selection, or with an anchor row outside the sheet, the range is only the
    // current row's index.
    if ((stateBits_ & kStMultiActive) && anchorRow_ >= 0 && anchorRow_ < rowCount_) {
        const int anchor = GetCell(c, anchorRow_)->index;
        low = std::min(anchor, current);
        high = std::max(anchor, current);
    } else {
        low = high = current;
    }
}

void cuiSheet::SelectCellByIds(int category, int cellId, int index)
{
    // The first match in row order becomes current; with no match nothing changes.
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const cmcCellObj* cell = GetCell(c, r);
            if (IsShownSelectable(cell) && cell->category == category && cell->cellId == cellId
                && cell->index == index) {
                SetCurrentCell(c, r, false);
                return;
            }
        }
    }
}

bool cuiSheet::SelectCellAtPoint(int x, int y, bool testOnly)
{
    int col, row;
    grid_->GetMouseCell(x, y, col, row);
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        return false;
    // A cell that is not selectable is allowed when a selectable cell is found to its left, and
    // col is then moved to that cell before GoToCell.
    if (!IsShownSelectable(GetCell(col, row)) && !FindSelectableCellLeft(col, row))
        return false;
    if (!testOnly)
        GoToCell(col, row, false);
    return true;
}

bool cuiSheet::IsHeaderCell(int x, int y, bool isPoint)
{
    // With isPoint the coordinates are pixels; otherwise they are already a column and a row. Only
    // the fixed rows count as header.
    int col = x, row = y;
    if (isPoint)
        grid_->GetMouseCell(x, y, col, row);
    return col >= 0 && col < colCount_ && row >= 0 && row < grid_->FixedRows();
}

void cuiSheet::InvalidateMarkedCells()
{
    if (!grid_)
        return;
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c) {
            const std::uint8_t marks = GetCellId(c, r)->marks;
            // Only multi-select cells that are marked or line-marked are repainted.
            if ((marks & clsSheetCellId::kMultiSelect)
                && (marks & (clsSheetCellId::kMarked | clsSheetCellId::kLineMarked)))
                grid_->InvalidateCell(c, r);
        }
}

void cuiSheet::OnCellDone(cmcCellCapsule& capsule, int flags)
{
    if (!grid_ || cells_.empty() || !capsule.cell)
        return;
    const cmcCellObj& C = *capsule.cell;
    // A cell is repainted when any of the given flags selects it: a cell
    // that asks for itself and for the whole sheet gets the whole sheet.
    const auto matches = [&](const cmcCellObj& X) {
        // The index tests need a category on the finished cell and an id on the tested one. Flag
        // 0x10 takes the neighbouring indexes, one either side, of the same category, and 0x20
        // takes every cell with an id.
        const bool indexed = C.category != kNoCategory && X.cellId != kNoCell;
        return ((flags & 0x02) && X.category == C.category) || ((flags & 0x04) && X.cellId == C.cellId)
               || ((flags & 0x08) && indexed && X.index == C.index)
               || ((flags & 0x80) && indexed && X.index <= C.index)
               || ((flags & 0x40) && indexed && X.index >= C.index)
               || ((flags & 0x01) && X.cellId == C.cellId && X.index == C.index)
               || ((flags & 0x10) && X.index >= C.index - 1 && X.index <= C.index + 1 && X.category == C.category
                   && X.cellId != kNoCell)
               || ((flags & 0x20) && X.cellId != kNoCell);
    };
    // The visible area: the fixed rows and columns and the scrolled ones on
    // screen, one more each way.
    const int lastRow = std::min(grid_->LastVisibleRow() + 1, rowCount_ - 1);
    // The limits reach one row and one column past the last visible ones, clamped to the sheet.
    const int lastCol = std::min(grid_->LastVisibleCol() + 1, colCount_ - 1);
    // Fixed rows and columns always count; scrolled ones count from the first on screen, so rows
    // scrolled off above are skipped.
    const auto visible = [](int i, int fixed, int start) { return i < fixed || i >= start; };
    for (int r = 0; r <= lastRow; ++r) {
        if (!visible(r, grid_->FixedRows(), grid_->TopRow()))
            continue;
        for (int c = 0; c <= lastCol; ++c)
            if (visible(c, grid_->FixedCols(), grid_->LeftCol()) && matches(GetCellId(c, r)->cell))
                grid_->InvalidateCell(c, r);
    }
}

int cuiSheet::CalcTextTop(const cuiRect& rect, int vAlign, double s, int textHeight)
{
    // Top alignment sits one scaled pixel below the top, rounded: s 1.5 gives top + 2. Centring a
    // 12-pixel text in rows 0 to 21 gives (22 - 12) / 2 = 5. Any other value aligns to the bottom,
    // s above it.
    switch (vAlign) {
    case 0: return static_cast<int>(rect.top + 1.0 * s + 0.5);
    case 1: return rect.top + (rect.bottom - rect.top + 1 - textHeight) / 2;
    default: return static_cast<int>(rect.bottom - textHeight - s + 0.5);
    }
}

int cuiSheet::CalcTextLeft(const cuiRect& rect, int hAlign, double s, int textWidth)
{
    // Left and right alignments keep 4 scaled pixels from the edge. Right-aligning 30 pixels in 0
    // to 100 at scale 1 gives 101 - 30 - 4 + 0.5, truncated to 67.
    switch (hAlign) {
    case 0: return static_cast<int>(rect.left + 4.0 * s + 0.5);
    case 1: return rect.left + (rect.right - rect.left + 1 - textWidth) / 2;
    default: return static_cast<int>(rect.right + 1 - textWidth - 4.0 * s + 0.5);
    }
}
