#pragma once
// The handler rows of the list kinds (csv_frame.h): one unit per list.
#include "csv/csv_frame.h"

// Rows 0 and 1: the memory channels with their group columns (grouped),
// and the skip and call channels.
const stCsvHandler& ChannelCsvHandler(bool grouped);
// Row 2: the radio memories, per group or all 26 groups.
const stCsvHandler& RadioCsvHandler();
// Row 3: the GPS memories, by group or all, with the GPS alarm.
const stCsvHandler& GpsCsvHandler();
// Row 4: the repeater list, by group or all, by the import method chosen.
const stCsvHandler& RepeaterCsvHandler();
// Row 5: the your-call list, replaced as a whole in file order.
const stCsvHandler& YourCallCsvHandler();
// Row 6: the 25 program scan edges, by number.
const stCsvHandler& ScanEdgeCsvHandler();
// Row 7: the RX history; rows 8..11: the TX histories of kinds 14..17.
// Export only.
const stCsvHandler& RxHistoryCsvHandler();
const stCsvHandler& TxHistoryCsvHandler(int kind);
