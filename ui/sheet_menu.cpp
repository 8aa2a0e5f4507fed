// The sheet's pop-up menus: the cell pop-up menu that follows the current
// cell (mirrored into the main menu's Edit item) and the column-cut menu of
// the header cells.
#include <QCursor>
#include <QMenu>

#include "bus/evman.h"
#include "ui/grid.h"
#include "ui/sheet.h"

void cuiSheet::ShowPopupMenu(QMenu* menu, const QPoint& at)
{
    // Nothing pops up for a null or empty menu; at is in grid viewport coordinates and is mapped
    // to screen coordinates here.
    if (menu && !menu->isEmpty())
        menu->popup(grid_->viewport()->mapToGlobal(at));
}

void cuiSheet::DeleteCellMenu() {}

bool cuiSheet::IsOwnPopupMenu(int) const { return false; }

void cuiSheet::AnswerCurrentCell() {}

void cuiSheet::UpdateCellPopupMenu(int col, int row, bool force)
{
    cmcEvMan& bus = cmcEvMan::Instance();
    // With no grid, while printing, or when the grid lacks focus, no menu is rebuilt and the menus
    // are only refreshed.
    if (!grid_ || IsPrinting() || !grid_->hasFocus()) {
        bus.Send(ev::RefreshMenus, 0, 0);
        return;
    }
    const cmcCellObj* cell = GetCell(col, row);
    const std::string name = cell->GetPopupMenuName(0);
    // Unless forced, skip the rebuild when the cell, or its menu name, matches the last one, or
    // when the cell names no menu.
    if (!force && (cell == menuCell_ || name == menuName_ || name.empty())) {
        bus.Send(ev::RefreshMenus, 0, 0);
        return;
    }
    // Store the cell and name first, so a repeat call for them takes the early return.
    menuCell_ = cell;
    menuName_ = name;
    DeleteCellMenu();
    bus.Send(ev::RemoveMenuSubItems, 0, kEditMenuCellId);
    bus.Send(ev::RefreshMenus, 0, 0);
}

void cuiSheet::BuildColCutPopupMenu() { cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0); }

void cuiSheet::OnPopupMenuCommand(const cmcCellObj* itemCell)
{
    // The item's cellId runs against the current cell, not against the cell under the mouse.
    if (itemCell)
        ExecuteCell(GetCol(), GetRow(), 0, itemCell->cellId);
}

void cuiSheet::OnGridPopup()
{
    int col, row;
    const QPoint p = grid_->viewport()->mapFromGlobal(QCursor::pos());
    grid_->GetMouseCell(p.x(), p.y(), col, row);
    // A pending right-click on a header, with a column-cut menu present, uses the cell under the
    // mouse; other cases use the current cell.
    if (rightClickPending_ && colCutMenu_ && IsHeaderCell(col, row, false)) {
        rightClickPending_ = false;
        UpdateCellPopupMenu(col, row, false);
        UpdateImeForCell(col, row);
        return;
    }
    rightClickPending_ = false;
    UpdateCellPopupMenu(GetCol(), GetRow(), false);
    UpdateImeForCell(GetCol(), GetRow());
}
