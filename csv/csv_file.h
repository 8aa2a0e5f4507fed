#pragma once
// CSV files as the list readers and writers see them: an output file that
// replaces its target only when it is complete, and the data lines of a
// loaded file split into fields, with the faults that make a line malformed.
#include <memory>
#include <string>
#include <vector>

class QSaveFile;
class cmcLoadFile;

// Written under a temporary name in the target's folder and renamed over the
// target by Commit: a failed or abandoned export leaves the old file as it
// was. Output is buffered; any write error makes Write or Commit fail.
class cmcCsvWriter {
public:
    cmcCsvWriter();
    ~cmcCsvWriter();  // abandons an uncommitted file
    cmcCsvWriter(const cmcCsvWriter&) = delete;
    cmcCsvWriter& operator=(const cmcCsvWriter&) = delete;

    bool Open(const std::string& path);
    bool Write(const std::string& text);
    // Flushes, and renames over the target; false when anything failed.
    bool Commit();

private:
    bool Flush();

    std::unique_ptr<QSaveFile> file_;
    std::string buffer_;
    bool ok_ = false;
};

// The column table: the 0-based column of each title a list's title-line
// parser looks for, in slots of the list's own choosing (-1: absent). Each
// title-line parser clears it first; the readers of the same import use it.
constexpr int kCsvColumnSlots = 21;
int& CsvColumn(int slot);
void ClearCsvColumns();

// Why a data line cannot be read.
enum class CsvLineFault {
    None,
    TooManyFields,     // more fields than the title line
    NumberOutOfRange,  // an integer beyond the 32-bit range
};

// One data line: its number in the file (from 1) and its fields.
struct stCsvLine {
    int number = 0;
    std::vector<std::string> fields;
    CsvLineFault fault = CsvLineFault::None;

    // The field of a column (-1: none); "" when the line is shorter.
    const std::string& Field(int column) const;
    // The field of column slot `slot` of the column table.
    const std::string& Column(int slot) const;
    // Whether the column table holds slot `slot` (also when this line is
    // shorter than it).
    static bool HasColumn(int slot);
    // ParseCsvNumber of a slot's field; a number beyond 32 bits marks the
    // line NumberOutOfRange.
    int Number(int slot, int maximum);
};

// A name column (when the title line has it) into a blank-padded field of
// `width` bytes; one more correction when the text had to be cut.
void ParseCsvNameColumn(const stCsvLine& line, int slot, char* field, int width, int& corrections);

// The data lines of a loaded file (the title line is line 1), in order;
// empty lines skipped.
class cmcCsvReader {
public:
    cmcCsvReader(const cmcLoadFile& file, char separator, int titleFields);

    // The next data line; false at the end, or when the line is malformed
    // (`line` then tells the fault and its number).
    bool Next(stCsvLine& line);

private:
    const cmcLoadFile& file_;
    char separator_;
    int titleFields_;
    int index_ = 0;
};
