#pragma once
// The repeater entries as the home channel's pickers show them: a group item
// labelled with the group's number and name, and an entry drawn as its label
// (name, else call sign, else frequency) with its mode in one column behind
// the widest label of the list. Group numbers 0..49; 50 means no group.
class cmcCellCaseTable;
class cmcCellCapsule;
struct datCh;
struct stHubServices;

// How an entry is labelled: 0 by its name, 1 by its call sign (no name),
// 2 by its frequency (neither), 3 by dashes (no frequency either).
int GetRptLabelKind(const datCh& record);

// While an item cell is drawn: the entry at `slot` of repeater group `group`,
// its label at the left of the column the cell's caption (the list's sample)
// lays out; with the mode flag the mode of a non-DV entry in parentheses at
// the label's start plus the list's label width (the second comma field of
// the cell's link argument) and two blanks. Dashes for an unused entry, one
// out of range, or a slot outside the group.
void DrawRptEntryItem(cmcCellCapsule& capsule, int group, int slot, bool modeFlag);

// The item cells of the group and entry lists.
void RegisterRepeaterPickerCells(cmcCellCaseTable& cases, stHubServices& services);
