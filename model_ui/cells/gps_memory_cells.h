#pragma once
// The GPS memory cells: the fields of a GPS memory row (category CT_Gps, one
// sheet per GPS group: 0 without a group, 1..26 the groups A..Z), the GPS
// alarm marker of a row and the names of the groups A..Z. A key on the empty
// row after a group's last memory makes a new memory there. Dates, times and
// positions are edited in the GPS text field dialog; dates and times are
// stored in UTC and shown in local time through the radio's UTC offset.
class cmcCellCaseTable;
struct stHubServices;

void RegisterGpsMemoryCells(cmcCellCaseTable& cases, stHubServices& services);
