#pragma once
// The cell hub: every menu item, tool-bar button, tree node, pop-up menu item
// and grid cell carries a cell (category, cell id, index), and every action
// on it, every question about its state and its text, is one run of
// indActiveCell::Execute with the cell's capsule.
//
// A run reads the row's record, lets the two pre-switches act (pop-up
// commands, rows that hold no record), runs the case of the cell id and ends
// with the common tail (DR selection resets, the completion callback, and
// for anything but a pure state or text query the warning-check restart and
// the modified test).
//
// The cases live in a table from cell id to handler. Each family of cells
// registers its cases in its own unit (a CellFamily, listed once in
// model_ui/cell_hub_install.cpp); an id nobody registered shows its number followed
// by " *Yet*".
#include <array>
#include <cstdint>
#include <string>

#include "catalog/cellnames.h"
#include "image/channel.h"
#include "model/group_id.h"
#include "ui/sheet/cell_services.h"

class cmcCellCapsule;
class cmcCellObj;
class cuiSheet;
struct stHubServices;

// State bits of a cell object that a state query sets for menus and the tool
// bar (its user flags 0..3).
constexpr int kCellChecked = 0;
constexpr int kCellHidden = 1;
constexpr int kCellDisabled = 2;
constexpr int kCellCaptionSet = 3;

// Redraw flags of a run (the sheet's completion callback redraws the cells
// that match).
constexpr int kRedrawCell = 1;
constexpr int kRedrawCategory = 2;
constexpr int kRedrawCellId = 4;
constexpr int kRedrawRow = 8;
constexpr int kRedrawNearRows = 16;
constexpr int kRedrawAll = 32;
constexpr int kRedrawFromRow = 64;
constexpr int kRedrawUpToRow = 128;

// Results of a run for the sheet.
constexpr int kResultNone = 0;
constexpr int kResultEndSelection = 1;
constexpr int kResultOpenEditor = 2;

// One execution as the cases see it.
struct stCellRun {
    stCellRun(cmcCellCapsule& c, cuiSheet* owner);

    cmcCellCapsule& capsule;
    cuiSheet* sheet;        // the executor's sheet; null for a one-off executor
    cmcCellObj& cell;       // the capsule's cell object
    std::uint8_t* image;    // the controller's current image
    int category = kNoCategory;
    int cellId = kNoCell;
    int index = 0;
    int kind = 0;           // list kind of the row
    int treeId = -1;        // field 0 of the parameter text
    stGroupId group;        // the rows the sheet shows
    bool rowEmpty = false;  // the row lies past the used entries of its list
    // False when the row has no record: no list kind, or the memory group of
    // the row is not known (no sheet answered the group question).
    bool hasRecord = false;
    datCh record;
    int low = -1;           // the sheet's selected index range (pop-up items)
    int high = -1;
    int result = kResultNone;
    int resultFlags = kRedrawCell;
    bool handled = false;
    // Set by cases; acted on by the tail.
    bool resetDrUr = false;
    bool resetDrRpt = false;
    bool radioChanged = false;
    // Destination predicates, taken once.
    bool dest0 = false, dest3 = false, dest6 = false, dest8 = false;

    int KeyCode() const;
    bool IsExecute() const;  // key code 13 (Enter, a click, a menu or tool-bar click)
    // Redirect: the sheet selects cell `cellId` of this row and runs it with
    // the current key code; this run's own case is skipped.
    void RedirectTo(int cellId);
    // The run's cell object state bits.
    void SetState(int bit, bool on);
};

using CellCase = void (*)(stCellRun& run);

class cmcCellCaseTable {
public:
    // A cell id registered twice is fatal (two families claim one cell).
    void Register(int cellId, CellCase handler);
    void Register(int firstId, int lastId, CellCase handler);
    // The registered case; null for the default.
    CellCase Find(int cellId) const;
    bool IsRegistered(int cellId) const { return Find(cellId) != nullptr; }
    void Clear() { cases_.fill(nullptr); }

private:
    std::array<CellCase, kCellCount + 1> cases_{};
};

// The hub's table of cases.
cmcCellCaseTable& CellCases();

// A family registers its cases and fills its service slots.
using CellFamily = void (*)(cmcCellCaseTable& cases, stHubServices& services);

class indActiveCell : public cuiCellExecutor {
public:
    indActiveCell() = default;
    explicit indActiveCell(cuiSheet* sheet) : sheet_(sheet) {}

    // Runs the capsule's cell; notify not 0 lets it call the capsule's
    // completion callback. Returns 0, 1 (end the multi-selection) or 2 (open
    // the in-place editor with the display text).
    int Execute(cmcCellCapsule& capsule, int notify) override;

    cuiSheet* Sheet() const { return sheet_; }

private:
    cuiSheet* sheet_ = nullptr;
};

// One run of a cell (null: 0) with a key code and without notification.
int ExecuteCell(cmcCellObj* cell, int keyCode);
// The display text of a cell (null: ""), run without notification.
std::string GetCellText(cmcCellObj* cell, int keyCode, const std::string& paramText);

// The text of an id without behaviour: "<id> *Yet*".
std::string UndefinedCellText(int cellId);
