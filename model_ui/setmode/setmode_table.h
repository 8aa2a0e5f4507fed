#pragma once
// The set-mode cell table: one row per value cell of the six setting sheets
// (and per set-mode cell that no sheet places), with the field of the memory
// image it edits, its editor and its rules. The
// rows are generated at build time from data/cells/setmode.txt (which
// describes the format) by tools/setmode.
#include <cstdint>
#include <span>

enum class SetModeField : std::uint8_t {
    Own,   // the cell has its own case
    Byte,  // a byte (of `count` bytes chosen by the cell's index)
    Bit,   // one bit of a byte
};

enum class SetModeEditor : std::uint8_t {
    None,    // Own rows
    List,    // a selection list of the catalog
    Number,  // a decimal number low..high, shown with the offset
    Hex,     // two hexadecimal digits low..high
    Picker,  // a number low..high with a picker, highest value first, signed
};

// Which alternative list (or field) applies instead of the row's own.
enum class SetModeVariant : std::uint8_t {
    None,
    JapaneseSystem,       // altListKey on a Japanese system (or where texts show as Japanese)
    JapaneseEnvironment,  // altListKey in a Japanese environment
    FeetUnits,            // altListKey when the units byte is 1
    Destination,          // own field and list on destination 0, the
                          // alternative ones on 3 and 8, none elsewhere
};

enum class SetModeFilter : std::uint8_t {
    None,
    GpsAutoTx,  // the automatic transmit interval the sentence settings allow
};

// What follows a stored change.
enum class SetModeAfter : std::uint8_t {
    None,
    RedrawAll,       // other cells depend on the value
    PictureChanged,  // the picture settings are marked changed
    GpsSentences,    // the GPS transmit state is fixed; redraw when it changed
};

struct stSetModeRow {
    int cellId;
    int sheet;  // position of the row's sheet in SetModeSheetKeys(); -1: on no sheet
    SetModeField field;
    int address;  // -1 for Own rows
    int count;    // bytes the cell's index chooses from; 1: not indexed
    int bit;      // the bit of a Bit field
    SetModeEditor editor;
    const char* listKey;  // List: the list's catalog key
    int low, high;        // Number, Hex, Picker
    int displayOffset;    // Number, Picker
    SetModeVariant variant;
    int altAddress;  // Destination: the field on destinations 3 and 8
    const char* altListKey;
    SetModeFilter filter;
    SetModeAfter after;
    int greyAddress;   // -1: never grey
    bool greyIndexed;  // the grey test reads the byte of the cell's index
    int greyValue;     // grey unless the byte holds this value
};

// The rows in the order of their sheets, the sheets in the order of
// SetModeSheetKeys(), then the rows of cells no sheet places.
std::span<const stSetModeRow> SetModeTable();
// The catalog keys of the six sheets.
std::span<const char* const> SetModeSheetKeys();
// The row of a cell id; null when the cell is not a set-mode cell.
const stSetModeRow* FindSetModeRow(int cellId);
