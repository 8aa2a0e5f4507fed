/*
 * Links the cell hub to the main form. Constructing the object installs it as the hub window and
 * installs the hub, after recording the previous window and cell services; the destructor undoes
 * these steps in reverse order. Each command reaches the form through form_, a QPointer that
 * becomes null if the form is deleted, and then through its cuiMainWindow. When any link in that
 * chain is missing, the command gives a neutral answer.
 */
#include "app/hub_window.h"

#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "app/frm_main.h"
#include "app/main_window.h"
#include "model_ui/cell_hub_install.h"
#include "ui/menus/menu.h"
#include "ui/menus/tree.h"
#include "ui/sheet/cell_services.h"

cuiMainHubWindow::cuiMainHubWindow()
    : previousWindow_(InstallHubWindow(this)), previousServices_(CellServices())
{
    // previousServices_ was already read in the initializer list, so it holds the services that
    // were in place before the hub.
    InstallCellHub();
}

cuiMainHubWindow::~cuiMainHubWindow()
{
    UninstallCellHub();
    InstallCellServices(previousServices_);
    InstallHubWindow(previousWindow_);
}

// With no form, the answer is true, so callers are not blocked.
bool cuiMainHubWindow::IsMainFormEnabled() { return !form_ || form_->isEnabled(); }

void cuiMainHubWindow::CloseMainForm()
{
    if (form_)
        form_->close();
}

void cuiMainHubWindow::EditSelectedNodeLabel()
{
    cuiMainWindow* window = form_ ? form_->MainWindow() : nullptr;
    cuiTree* tree = window ? window->Tree() : nullptr;
    if (!tree)
        return;
    // Once the pop-up menu that asked for it has closed, so that the editor
    // keeps the focus. A node whose label may not change opens no editor.
    QTreeWidget* view = tree->View();
    // A zero-delay timer runs the edit only after control returns to the event loop. It is
    // parented to view, so it is dropped if the view is deleted first.
    QTimer::singleShot(0, view, [view] {
        if (QTreeWidgetItem* node = view->currentItem())
            view->editItem(node, 0);
    });
}

cuiSheet* cuiMainHubWindow::CurrentSheet()
{
    cuiMainWindow* window = form_ ? form_->MainWindow() : nullptr;
    return window ? window->Sheet() : nullptr;
}

int cuiMainHubWindow::MainMenuHandle()
{
    cuiMainWindow* window = form_ ? form_->MainWindow() : nullptr;
    // Gives 0 when there is no form, window or menu.
    return window && window->Menu() ? window->Menu()->Handle() : 0;
}

int cuiMainHubWindow::CountMainMenuSubItems(int cellId)
{
    cuiMainWindow* window = form_ ? form_->MainWindow() : nullptr;
    cuiMenu* menu = window ? window->Menu() : nullptr;
    QAction* item = menu ? menu->FindItemByCellId(nullptr, cellId) : nullptr;
    // Gives -1 for a missing menu or item, so callers can tell that apart from an item with no
    // sub-items.
    return item ? static_cast<int>(menu->SubItems(item).size()) : -1;
}
