#pragma once
// The radio memory and DTMF cells. A radio-memory sheet shows one radio group
// (CT_Radio_Fm, list index group x 100 + position) with an empty row after
// its last memory, where a key makes a new memory; frequencies stay within
// the destination's broadcast band on its grid. The group names are edited
// on their own sheet and in the tree. The DTMF sheet shows the T-CALL row
// and the 16 DTMF memories with the selected channel and the DTMF speed.
class cmcCellCaseTable;
struct stHubServices;

void RegisterRadioMemoryCells(cmcCellCaseTable& cases, stHubServices& services);
