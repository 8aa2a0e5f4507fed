#pragma once
// The call history cells: the four transmit histories (call signs sent from
// DV and FM, sent to, and reflectors; with the repeater or your-call entry
// a call sign was found in) and the received-call history with its D-STAR
// header, message and position report. They only show: no key changes the
// image. The received history follows the radio's unit, position-format
// and UTC offset settings and the program's date order.
class cmcCellCaseTable;
struct stHubServices;

void RegisterHistoryCells(cmcCellCaseTable& cases, stHubServices& services);
