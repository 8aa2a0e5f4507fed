// The sheet's pop-up menus: the cell pop-up menu that follows the current
// cell (mirrored into the main menu's Edit item) and the column-cut menu of
// the header cells. Both run the chosen item as a pop-up command of the
// current cell.
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

#include "bus/evman.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu.h"
#include "ui/sheet/sheet.h"

QMenu* cuiSheet::NewGridPopupMenu()
{
    auto* popup = new QMenu(grid_);
    QObject::connect(popup, &QMenu::aboutToShow, grid_, [this] { OnGridPopup(); });
    return popup;
}

// A menu that is replaced may be the one that is closing or whose command
// runs: it goes from the event loop.
void cuiSheet::DisposeMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->hide();
    menu->deleteLater();
}

void cuiSheet::ShowPopupMenu(QMenu* menu, const QPoint& at)
{
    if (menu && !menu->isEmpty())
        menu->popup(grid_->viewport()->mapToGlobal(at));
}

void cuiSheet::OnGridContextMenu(QContextMenuEvent* event)
{
    // Mouse presses show their menus themselves; the keyboard's menu key
    // opens the cell's menu under the current cell.
    event->accept();
    if (event->reason() != QContextMenuEvent::Keyboard || !autoPopup_)
        return;
    const cuiRect r = grid_->GetCellRect(GetCol(), GetRow());
    ShowPopupMenu(grid_->PopupMenu(), QPoint(r.left, r.bottom));
}

void cuiSheet::DeleteCellMenu() { cellMenu_.reset(); }

bool cuiSheet::IsOwnPopupMenu(int handle) const
{
    return handle != 0
           && ((cellMenu_ && handle == cellMenu_->RootHandle())
               || (colCutCellMenu_ && handle == colCutCellMenu_->RootHandle()));
}

void cuiSheet::AnswerCurrentCell() { cuiMenu::AnswerContextCell(*GetCell(GetCol(), GetRow())); }

void cuiSheet::UpdateCellPopupMenu(int col, int row, bool force)
{
    cmcEvMan& bus = cmcEvMan::Instance();
    const cmcCellObj* cell = grid_ ? GetCell(col, row) : nullptr;
    const std::string name = cell ? cell->GetPopupMenuName(0) : std::string();
    if (!cell || IsPrinting() || !grid_->hasFocus() || (!force && (cell == menuCell_ || name == menuName_ || name.empty()))) {
        bus.Send(ev::RefreshMenus, 0, 0);
        return;
    }
    menuCell_ = cell;
    menuName_ = name;
    DeleteCellMenu();
    bus.Send(ev::RemoveMenuSubItems, 0, kEditMenuCellId);
    QMenu* popup = NewGridPopupMenu();
    DisposeMenu(grid_->PopupMenu());
    grid_->SetPopupMenu(popup);
    if (!name.empty()) {
        cellMenu_ = std::make_unique<cuiMenu>(grid_, popup, catalog_, name,
                                              [this](QAction* item) { OnPopupMenuCommand(cuiMenu::ItemCell(item)); });
        cellMenu_->Build();
        bus.SendText(ev::FillMenuItem, cellMenu_->Handle(), kEditMenuCellId, name);
    }
    bus.Send(ev::RefreshMenus, 0, 0);
}

void cuiSheet::BuildColCutPopupMenu()
{
    const std::string name = GetCell(GetCol(), GetRow())->GetPopupMenuName(1);
    colCutCellMenu_.reset();
    DisposeMenu(colCutPopup_);
    colCutPopup_ = new QMenu(grid_);
    if (!name.empty()) {
        // The menu is its own owner: only the cell menu's shortcuts act on the grid.
        colCutCellMenu_ = std::make_unique<cuiMenu>(colCutPopup_, colCutPopup_, catalog_, name, [this](QAction* item) {
            OnPopupMenuCommand(cuiMenu::ItemCell(item));
        });
        colCutCellMenu_->Build();
    }
    cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0);
}

void cuiSheet::OnPopupMenuCommand(const cmcCellObj* itemCell)
{
    if (itemCell)
        ExecuteCell(GetCol(), GetRow(), 0, itemCell->cellId);
}

void cuiSheet::OnGridPopup()
{
    int col, row;
    const QPoint p = grid_->viewport()->mapFromGlobal(QCursor::pos());
    grid_->GetMouseCell(p.x(), p.y(), col, row);
    const bool header = rightClickPending_ && colCutMenu_ && IsHeaderCell(col, row, false);
    rightClickPending_ = false;
    if (!header) {
        col = GetCol();
        row = GetRow();
    }
    UpdateCellPopupMenu(col, row, false);
    UpdateImeForCell(col, row);
}
