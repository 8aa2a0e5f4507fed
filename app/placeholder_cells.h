#pragma once
// Stand-in for the model's cell hub until the cell behaviours are built:
// every cell with an id shows its number followed by " *Yet*" and does
// nothing on keys, as an undefined cell does in the hub. Two things of the
// hub's frame are kept so that the window works: a tree node's sheet call
// (`CallSheet` with Enter or a click) opens its sheet, and an action that
// carries a key, a typed text or a pop-up command ends with the controller's
// warning-check restart and modified test.
#include <functional>
#include <memory>
#include <string>

#include "ui/cell_services.h"

class cuiPlaceholderCells : public cuiCellServices {
public:
    struct Hooks {
        std::function<void(const std::string& call)> openSheet;
        std::function<void()> afterAction;
    };

    explicit cuiPlaceholderCells(Hooks hooks) : hooks_(std::move(hooks)) {}

    std::unique_ptr<cuiCellExecutor> NewExecutor(cuiSheet* sheet) override;
    std::string GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText) override;

    // One execution: display text, sheet call, the completion callback
    // (with notify), then the controller's part of the tail.
    int Execute(cmcCellCapsule& capsule, int notify);

private:
    Hooks hooks_;
};
