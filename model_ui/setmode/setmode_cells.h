#pragma once
// The set-mode cells that follow one pattern: read one field of the memory
// image (a byte, a byte chosen by the cell's index, or one bit), hand it to
// its editor (a selection list, a number, two hex digits, a number picker)
// and write it back when the editor reports a change, with the row's
// follow-up and grey rule. Every such cell is a row of the set-mode table
// (model_ui/setmode/setmode_table.h); the cells with a case of their own are in
// model_ui/setmode/gps_setmode_cells.h and model_ui/setmode/home_scope_cells.h.
class cmcCellCaseTable;
struct stCellRun;
struct stHubServices;

void RegisterSetModeCells(cmcCellCaseTable& cases, stHubServices& services);

// Asks the sheet to redraw every cell after the run (for cells whose value
// others depend on: grey states, lists, lengths). The flag stands alone: the
// sheet takes the first of the flags it finds set, and the run's own
// one-cell flag comes before it.
void RedrawWholeSheet(stCellRun& run);
