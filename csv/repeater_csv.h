#pragma once
// The repeater list's CSV file as its three import methods share it: the
// line parser and record check, the default entry every line starts from,
// the group names, and the import methods themselves (replace in
// repeater_csv_replace.cpp, merge in repeater_csv_merge.cpp).
#include <cstdint>
#include <string>

#include "csv/csv_frame.h"
#include "image/channel.h"
#include "image/layout.h"

constexpr int kRptCsvListLimit = layout::kRptCount;
constexpr int kRptGroupNameLen = layout::kNameLen;

// The default repeater entry of the destination, not in use: every line
// starts from it and the check takes unset values from it.
datCh GetDefaultRptCsvRecord();

// One data line into `record` (the default entry, not in use) and the
// line's group name (16 bytes, blank-padded). False for a line whose fields
// are all empty: it describes no repeater and is skipped. Otherwise the line
// is always accepted: every bad value is repaired, and `corrections` counts
// the repairs. A number beyond 32 bits marks the line malformed.
bool ParseRptCsvLine(stCsvLine& line, datCh& record, char* groupName16, int& corrections, const datCh& defaults);
// Repairs the record (never rejects it): adds the repairs to `corrections`.
void CheckRptCsvRecord(datCh& record, int& corrections, const datCh& defaults);
// The fields of the entry's line that a merge takes from a line: all but the
// group's number and name and USE(FROM), which the entry keeps. An entry
// and a line with the same text are the same entry, whatever its type.
std::string FormatRptCsvEntryFields(const datCh& record);

// The 16-byte name of group g in the image.
char* RptGroupNameAt(std::uint8_t* image, int g);
bool IsBlankRptGroupName(const char* name16);
// Tells the tree the labels of the 50 group nodes.
void PostRptGroupLabels();

// Removes `count` entries from list index `first` on (the home channel's
// DR repeater and the DR selections follow, as for single removes).
void RemoveRptCsvRange(std::uint8_t* image, int first, int count);

// The methods: replace the range (keeping the USE(FROM) flags of the
// repeaters that stay, or not), or merge the file into the list.
void ImportRptCsvReplace(stCsvReadResult& result, cmcCsvReader& lines, const stCsvInfo& request, bool keepUseFrom);
void ImportRptCsvMergeAll(stCsvReadResult& result, cmcCsvReader& lines, const stCsvInfo& request);
void ImportRptCsvMergeGroup(stCsvReadResult& result, cmcCsvReader& lines, const stCsvInfo& request);
