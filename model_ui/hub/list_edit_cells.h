#pragma once
// The row commands of the sheets' pop-up menus and the memory-group
// operations of the tree, made reachable from the cell hub: the hub's
// pop-up pre-switch runs the list edit command, the tree's group commands
// and the group-name cell run the group operations.
class cmcCellCaseTable;
struct stHubServices;

void RegisterListEditCommands(cmcCellCaseTable& cases, stHubServices& services);
