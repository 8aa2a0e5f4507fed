#pragma once
// Start-up of the cell hub: every cell family registers its cases and fills
// its service slots, the sheets, menus, tool bar and tree run their cells
// through the hub (ui/sheet/cell_services.h), and the cell helpers of the lower
// layers grey cells out and lock their keys through it (catalog/cellstyle.h).
#include <memory>
#include <string>

#include "ui/sheet/cell_services.h"

class cmcCellObj;
class cuiSheet;

// The cell services of the hub: an indActiveCell per sheet or per one-off run.
class iuiCellHub : public cuiCellServices {
public:
    std::unique_ptr<cuiCellExecutor> NewExecutor(cuiSheet* sheet) override;
    std::string GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText) override;
};

// Installs the hub (again: nothing new is registered).
void InstallCellHub();
// Removes the hub's services and styling (the registered cases stay).
void UninstallCellHub();
