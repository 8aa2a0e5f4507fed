#pragma once
// Section-skip conditions: sheet markup leaves lines out of a sheet by the
// destination and its band plan. A row directive ":(Only_USA 7)" drops the
// seven markup lines after it (blank and directive lines count) unless the
// destination is the one the condition names. Only the setting sheets and
// the skip and call channel sheets evaluate the conditions.
#include <optional>
#include <string_view>

// One named condition: its predicate is true when the lines that follow
// must be skipped.
struct stScrGridSectionCheckSkipFunc {
    const char* name;     // "" = an unused row
    bool (*skip)();       // null = an unused row
};

// The seven rows, in the order they are tried.
extern const stScrGridSectionCheckSkipFunc kSectionSkipTable[7];

// The inside of one "(...)" group of a directive line. The first row whose
// name begins the text and whose predicate holds gives the number of lines to
// skip: the decimal number after the first blank. nullopt when no row skips
// (also when the condition holds but no count follows it).
std::optional<int> CheckSectionSkip(std::string_view directive);
