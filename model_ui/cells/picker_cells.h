#pragma once
// The cells of the drop-down pickers and of the bit-field dialog, and what
// the value editors lend the hub: list items show their caption (the mode and
// step marks also warn of a value the owner row may not take), an address
// item is drawn as an address, the dialog's quarter pillars are drawn; the
// D-STAR call-sign commit of channel rows. The group, channel and entry items
// of the memory and repeater pickers come from model_ui/pickers/memory_pickers.h and
// model_ui/pickers/repeater_pickers.h.
class cmcCellCaseTable;
struct stHubServices;

void RegisterPickerCells(cmcCellCaseTable& cases, stHubServices& services);
