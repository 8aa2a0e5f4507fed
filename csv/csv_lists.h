#pragma once
// The handler rows of the list kinds (csv_frame.h): one unit per list.
#include "csv/csv_frame.h"

// Row 5: the your-call list, replaced as a whole in file order.
const stCsvHandler& YourCallCsvHandler();
// Row 6: the 25 program scan edges, by number.
const stCsvHandler& ScanEdgeCsvHandler();
// Row 7: the RX history; rows 8..11: the TX histories of kinds 14..17.
// Export only.
const stCsvHandler& RxHistoryCsvHandler();
const stCsvHandler& TxHistoryCsvHandler(int kind);
