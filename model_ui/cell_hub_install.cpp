/*
 * Puts the cell families and the hub together in one process-wide setup. InstallCellHub registers
 * every family of kCellFamilies into the shared case table once per process, then installs the hub
 * as the cell services and sets the style hooks. UninstallCellHub undoes only the services and
 * hooks, so the registered cases stay and a later install registers nothing again.
 */
#include "model_ui/cell_hub_install.h"

#include "catalog/cellstyle.h"
#include "model_ui/cells/gps_memory_cells.h"
#include "model_ui/cells/history_cells.h"
#include "model_ui/cells/memory_cells.h"
#include "model_ui/cells/picker_cells.h"
#include "model_ui/cells/radio_cells.h"
#include "model_ui/cells/scan_cells.h"
#include "model_ui/commands/command_cells.h"
#include "model_ui/commands/debug_cells.h"
#include "model_ui/commands/info_cells.h"
#include "model_ui/dstar/dstar_cells.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/hub_links.h"
#include "model_ui/hub/list_edit_cells.h"
#include "model_ui/setmode/gps_setmode_cells.h"
#include "model_ui/setmode/home_scope_cells.h"
#include "model_ui/setmode/setmode_cells.h"

namespace {

// The cell families. A family of later cells adds its line here.
constexpr CellFamily kCellFamilies[] = {
    &RegisterCommandCells,
    &RegisterPickerCells,
    &RegisterMemoryChannelCells,
    &RegisterInfoCells,
    &RegisterSetModeCells,
    &RegisterGpsSetModeCells,
    &RegisterHomeScopeCells,
    &RegisterGpsMemoryCells,
    &RegisterHistoryCells,
    &RegisterScanEdgeCells,
    &RegisterRadioMemoryCells,
    &RegisterDebugCells,
    &RegisterDstarCells,
    &RegisterListEditCommands,
};

iuiCellHub& Hub()
{
    // A function-local static is built on first use and is the same object on every call, so the
    // pointer check in UninstallCellHub can match it.
    static iuiCellHub hub;
    return hub;
}

}  // namespace

std::unique_ptr<cuiCellExecutor> iuiCellHub::NewExecutor(cuiSheet* sheet)
{
    return std::make_unique<indActiveCell>(sheet);
}

std::string iuiCellHub::GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText)
{
    return ::GetCellText(cell, keyCode, paramText);
}

void InstallCellHub()
{
    // The lambda runs only on the first call, so calling InstallCellHub again never registers a
    // case twice.
    static const bool registered = [] {
        for (CellFamily family : kCellFamilies)
            family(CellCases(), HubServices());
        return true;
    }();
    (void)registered;
    InstallCellServices(&Hub());
    SetCellStyleHooks({&SetCellFontSilver, &DisableCellKeys});
}

void UninstallCellHub()
{
    // Services that another installer put in place are left alone.
    if (CellServices() == &Hub())
        InstallCellServices(nullptr);
    SetCellStyleHooks({});
}
