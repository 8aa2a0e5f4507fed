#pragma once
// What every CSV list kind shares: the request record of one import or
// export, the handler table with the operations of each kind, the export and
// import runs with their messages, the column look-up by title and the
// record operations of the readers.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "csv/csv_file.h"

struct datCh;

// One import or export command.
struct stCsvInfo {
    int sheetId = 0;            // tree node id of the selected node (322: none)
    int kind = 0;               // list kind; an overview node stands for its groups
    std::uint8_t packed = 0;    // lists kept without gaps: kinds 8, 10, 12, 13
    std::uint8_t listFlag = 0;  // the kind's list flag: rejected lines count as discarded
    int numberBase = 0;         // the number written for the first record: 1 for kinds 13..18
    int firstIndex = 0;
    int lastIndex = 0;
    int groupCapacity = 0;      // records per group ("a group was exceeded" shows it)
    int rangeCount = 0;         // records the range holds ("the range was exceeded" shows it)
    int listLimit = 0;
    int group = 0;              // the sheet's group, -1 for all groups
    std::uint8_t all = 0;       // one of the "All" commands
    int repeaterImportMode = 0;
    std::uint8_t skipColumn = 0;
    std::uint8_t canceller = 0;
    std::uint8_t trainRejection = 0;
    std::uint8_t noGroupColumn = 0;
    std::uint8_t sequential = 0;  // lines stored in file order, the number column ignored
};

// What an import did. Overflow: 0 none, 1 no free record left, 2 more
// records than the range holds, 3 a group overflowed.
struct stCsvReadResult {
    int overflow = 0;
    int discarded = 0;
    int corrected = 0;
    int stored = 0;
    // A malformed line stops the import; nothing of it is kept.
    int badLine = 0;  // its number in the file, 0 when none
    CsvLineFault fault = CsvLineFault::None;

    // Records the line's fault; true when there is one (the reader stops).
    bool Stop(const stCsvLine& line);
};

// The operations of one list kind; a kind may lack any of them.
struct stCsvHandler {
    // Completes the request; `lines` is null on export.
    void (*prepare)(stCsvInfo& request, const cmcCsvReader* lines, bool all) = nullptr;
    // The title line, line end included.
    std::string (*makeHeader)(const stCsvInfo& request) = nullptr;
    // False when a write failed.
    bool (*writeLines)(cmcCsvWriter& file, const stCsvInfo& request) = nullptr;
    // False when a key column is missing; fills the column table.
    bool (*parseHeader)(const std::string& titleLine) = nullptr;
    // Reads every data line into the current image.
    void (*readLines)(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request) = nullptr;

    bool CanExport() const { return makeHeader && writeLines; }
    bool CanImport() const { return parseHeader && readLines; }
};

constexpr int kCsvHandlerRows = 12;
const stCsvHandler& GetCsvHandler(int row);

// The request of the selected sheet.
void BuildCsvInfo(stCsvInfo& request, bool all);
// The handler row of the request's kind (1 when not listed) and the key of
// the import question (may be null).
void GetCsvHandlerRow(int& row, std::string* confirmKey, const stCsvInfo& request);

// Writes the request's list to `path`. On a failure it shows the file error
// and the old file stays as it was; false then.
bool ExportCsvFile(const std::string& path, stCsvInfo& request, int row);
// Reads `path` into the current image and shows the result; false (and the
// image unchanged) when the file cannot be read, its title line is refused
// or a line is malformed.
bool RunCsvImport(const std::string& path, stCsvInfo& request, int row);
// The result boxes: the first message set for lists with gaps (general),
// the second for packed lists.
void ShowCsvImportResult(bool general, const stCsvReadResult& result, const stCsvInfo& request);

// The 0-based column whose trimmed title equals `title`, letter case aside;
// -1 when none.
int FindCsvColumn(const std::string& titleLine, const std::string& title);
// The title line of fixed titles joined by the separator, line end included.
std::string MakeCsvTitleLine(std::initializer_list<const char*> titles);

// ---- records ---------------------------------------------------------------------------

// The record index of list position n; false for kind 0.
bool GetCsvRecordIndex(int& index, const stCsvInfo& request, int n);
// The record at position n, or a cleared record not in use.
void ReadCsvRecord(datCh& record, const stCsvInfo& request, int n);
// The template channel of the frequency's band, from the default image: what
// an imported channel starts from.
datCh NewTemplateChannel(std::uint32_t freq);
// Writes one imported record at `index`; 2 (stored). A radio memory goes to
// the end of its group (the record's own with the all flag, else the
// request's; `index` is not used); 0 when the group has no room.
int StoreCsvRecord(datCh& record, int index, const stCsvInfo& request);
// Empties the request's range before an import.
void ClearCsvTargetRange(const stCsvInfo& request);
