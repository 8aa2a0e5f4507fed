/*
 * Each executor made by NewExecutor forwards to this object's one Execute, and GetCellText runs
 * Execute on a fresh capsule without notify and reads back the display text it leaves.
 */
#include "app/placeholder_cells.h"

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"

namespace {

// Holds only a reference, so the cells object must outlive every executor it made.
class PlaceholderExecutor : public cuiCellExecutor {
public:
    explicit PlaceholderExecutor(cuiPlaceholderCells& cells) : cells_(cells) {}
    int Execute(cmcCellCapsule& capsule, int notify) override { return cells_.Execute(capsule, notify); }

private:
    cuiPlaceholderCells& cells_;
};

}  // namespace

std::unique_ptr<cuiCellExecutor> cuiPlaceholderCells::NewExecutor(cuiSheet*)
{
    return std::make_unique<PlaceholderExecutor>(*this);
}

std::string cuiPlaceholderCells::GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText)
{
    if (!cell)
        return {};
    cmcCellCapsule capsule;
    capsule.cell = cell;
    capsule.keyCode = keyCode;
    // Points into the caller's string, which stays alive until Execute returns.
    capsule.paramText = paramText.c_str();
    Execute(capsule, 0);
    return capsule.displayText;
}

int cuiPlaceholderCells::Execute(cmcCellCapsule& capsule, int notify)
{
    if (!capsule.cell)
        return 0;
    // A click is treated as the execute key, so clicking a sheet call opens the sheet just as
    // Enter does.
    if (capsule.keyCode == cmcCellCapsule::kKeyClick)
        capsule.keyCode = cmcCellCapsule::kKeyExecute;
    const int id = capsule.cell->cellId;
    // Cleared first, so the excluded ids leave no text; any other id, for example 42, shows "42
    // *Yet*".
    capsule.displayText.clear();
    if (id == cell::CallSheet) {
        if (capsule.keyCode == cmcCellCapsule::kKeyExecute && capsule.cell->HasKeyText() && hooks_.openSheet)
            hooks_.openSheet(capsule.cell->GetKeyText());
    } else if (id != cell::CL_Null && id != cell::CL_PMenu_Edit && id != cell::CL_PMenu_Init && id != kNoCell) {
        capsule.displayText = std::to_string(id) + " *Yet*";
    }
    // The redraw callback runs only with notify set and a callback present, always with the
    // argument 1.
    if (notify && capsule.redraw)
        capsule.redraw(capsule, 1);
    // A pure state or text query neither restarts the check nor tests the data.
    if ((capsule.keyCode != 0 || capsule.inputSource != 0 || capsule.popupCommand != 0) && hooks_.afterAction)
        hooks_.afterAction();
    return 0;
}
