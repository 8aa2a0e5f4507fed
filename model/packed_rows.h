#pragma once
// Row commands of the packed lists, whose entries follow each other without
// gaps (radio memories, your call signs, repeaters, GPS memories), and of the
// call histories. Delete removes entries and Insert adds default entries one
// by one at the first selected row, within the lists' limits (a full list
// stops an insert with its limit message; what was inserted stays). GPS rows
// carry the GPS alarm with them when moved and drop it when cleared. History
// rows are deleted from the row tables only; the records stay.
#include "image/cmc_range.h"

class cmcCellCapsule;
struct datCh;

void DeleteRadioRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void DeleteYourCallRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void DeleteRepeaterRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group);
void DeleteGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group);

void InsertRadioRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void InsertYourCallRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void InsertRepeaterRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group);
void InsertGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group);

// GPS rows of group `group` (0 no group, 1..26 A..Z).
void ClearGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group);
void CarryGpsRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int group, int direction);

// A history's row table in the image: one byte per row, 255 when empty.
struct stHistoryTable {
    int address;
    int size;
};
// The row table of TX history kind 14..17; {0, 0} for any other kind.
stHistoryTable TxHistoryTableOf(int kind);
// TX history: entry n names the record shown in row n. The rows' entries go,
// the rows below close up, empty rows come in at the end.
void DeleteTxHistoryRows(cmcCellCapsule& capsule, datCh& row, int table, int size);
// RX history: entry n names the row record n is shown in. The records shown
// in the rows are freed and the rows below close up.
void DeleteRxHistoryRows(cmcCellCapsule& capsule, datCh& row, int table, int size);
