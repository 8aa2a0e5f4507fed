#pragma once
// The program scan edge and scan link cells. A scan edge row (CT_Prog, 25
// edges) holds a pair of frequencies with a name, a tuning step and a mode;
// the first frequency typed on an unused row creates the edge. A scan link
// (CT_Prog_Link) is a named set of scan edges, shown as 26 rows: on the
// link's own row (position 0) an edge is picked to join the link, the rows
// below list its members, the name of each editable, the rest display only.
class cmcCellCaseTable;
struct stHubServices;

void RegisterScanEdgeCells(cmcCellCaseTable& cases, stHubServices& services);
