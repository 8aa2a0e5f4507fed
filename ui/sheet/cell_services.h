#pragma once
// What the sheet framework asks of the model's user interface: the cell
// executor that gives every cell id its behaviour, and the display text of a
// cell. The model's cell hub implements these and installs them at start-up;
// tests install a fake.
#include <memory>
#include <string>

class cmcCellCapsule;
class cmcCellObj;
class cuiSheet;

// Runs the case of a capsule's cell id. With key code 0 it only reports the
// cell's state (display text, normal-colour length, marks); with notify not
// 0 it calls the capsule's completion callback with its redraw flags.
class cuiCellExecutor {
public:
    virtual ~cuiCellExecutor() = default;
    virtual int Execute(cmcCellCapsule& capsule, int notify) = 0;
};

class cuiCellServices {
public:
    virtual ~cuiCellServices() = default;
    // The executor that a sheet owns (null sheet: one for a single execution).
    virtual std::unique_ptr<cuiCellExecutor> NewExecutor(cuiSheet* sheet) = 0;
    // The display text of a cell, run without notification; "" for a null cell.
    virtual std::string GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText) = 0;
};

// The installed services, or null before start-up installs them.
cuiCellServices* CellServices();
// Installs `services` (null: none) and returns the previous ones.
cuiCellServices* InstallCellServices(cuiCellServices* services);
