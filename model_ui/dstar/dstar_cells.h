#pragma once
// The D-STAR cells: the your-call list (CT_Urlist), the repeater list of a
// group (CT_Rptlist) with its types, call signs and positions, the repeater
// group names, the my-call-sign and transmit-message pages. A key on the
// empty row after a list's last entry opens a new entry there.
//
// The family also installs the D-STAR dialogs as the hub's services (the
// repeater-setting and call-sign dialogs of the channel cells) and the
// repeater list's error check as the image model's repeater record check.
class cmcCellCaseTable;
struct stHubServices;

void RegisterDstarCells(cmcCellCaseTable& cases, stHubServices& services);
