#pragma once
// The command cells: the main menu and tool bar (cells 22-63), the tree's
// pop-up menu (79-88), the tree nodes that open sheets (CallSheet) and the
// states of the sheets' pop-up menu items (215-240), whose actions run in
// the hub's pop-up pre-switch. Executed with key code 13 a command acts;
// with any key code it reports its state through the cell's state bits, so
// a click both acts and refreshes its item.
#include "model/group_id.h"
#include "model_ui/hub/cell_hub.h"

// The column-cut commands: the view option bit of a main-menu cell (column
// 0) or pop-up cell (column 1); kNoColCutBit when the cell has none.
constexpr int kColCutMainColumn = 0;
constexpr int kColCutPopupColumn = 1;
constexpr int kNoColCutBit = 8;
int ColCutBitOf(int cellId, int column);
// The cell's hidden bit from the hide rule of its row (cleared when the
// cell has no row or its row no rule).
void ApplyColCutHideRule(cmcCellObj& cell, int column);
// Inverts the command's view option and has the open sheet built again.
void ToggleColCutOf(int cellId, int column);
// Inverts the name-column freeze and has the open sheet built again.
void ToggleNameFixation();
// USE(FROM) of every used repeater of the group's range; the sheet redraws
// when anything changed.
void SetRptUseFromAll(int flag, const stGroupId& group);

void RegisterCommandCells(cmcCellCaseTable& cases, stHubServices& services);
