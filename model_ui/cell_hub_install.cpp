#include "model_ui/cell_hub_install.h"

#include "catalog/cellstyle.h"
#include "model_ui/cell_hub.h"
#include "model_ui/cell_support.h"
#include "model_ui/command_cells.h"
#include "model_ui/debug_cells.h"
#include "model_ui/dstar_cells.h"
#include "model_ui/gps_setmode_cells.h"
#include "model_ui/home_scope_cells.h"
#include "model_ui/gps_memory_cells.h"
#include "model_ui/history_cells.h"
#include "model_ui/hub_links.h"
#include "model_ui/info_cells.h"
#include "model_ui/list_edit_cells.h"
#include "model_ui/memory_cells.h"
#include "model_ui/picker_cells.h"
#include "model_ui/radio_cells.h"
#include "model_ui/scan_cells.h"
#include "model_ui/setmode_cells.h"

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
    if (CellServices() == &Hub())
        InstallCellServices(nullptr);
    SetCellStyleHooks({});
}
