#pragma once
// Editors of plain numbers, fixed-point frequencies, hexadecimal bytes and
// values chosen from catalog lists, and the integer picker (a list of numbers
// written as catalog markup into a private catalog when Enter is pressed and
// shown in a drop-down picker). Same conventions as model_ui/editors/value_editors.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/cellobj.h"

class cmcGTex;

// A signed value within low..high, shown with a display offset (and a "+"
// before a positive shown value with the plus-sign flag), typed rounded to a
// multiple of the step and clamped, stepped with wrap-around.
bool EditIntCell(cmcCellCapsule& capsule, std::int32_t& value, int low, int high, int displayOffset, int step,
                 bool plusSign, int& result);
// EditIntCell on a byte (offset 0, step 1, no sign).
bool EditByteCell(cmcCellCapsule& capsule, std::uint8_t& value, int low, int high, int& result);
// EditIntCell with offset 0, step 1, no sign.
bool EditIntRangeCell(cmcCellCapsule& capsule, std::int32_t& value, int low, int high, int& result);
// Bytes shown as two upper-case hex digits each; typed digits fill from the
// right; the first byte is clamped into low..high and steps with wrap-around.
bool EditHexCell(cmcCellCapsule& capsule, std::uint8_t* bytes, int low, int high, int byteCount, int& result);
// A fixed-point value (stored = shown x 10^scale) shown with `decimals`
// decimals after an integer part `width` characters wide, typed within
// low..high (shown units). With the unsigned flag a negative or digit-less
// text changes nothing; with the not-set flag the editor opens empty.
bool EditDecimalCell(cmcCellCapsule& capsule, std::int32_t& value, int scale, int decimals, int width, double low,
                     double high, bool unsignedFlag, bool notSet, int& result);
// Frequencies in hertz shown in megahertz (scale 6).
bool EditFreqCell(cmcCellCapsule& capsule, std::uint32_t& value, int scale, int decimals, int width, double lowMHz,
                  double highMHz, bool notSet, int& result);
// As EditFreqCell, 0 meaning no frequency: an empty text stores 0, and 0
// shows as nothing unless the show-zero flag is set.
bool EditOptionalFreqCell(cmcCellCapsule& capsule, std::uint32_t& value, int scale, int decimals, int width,
                          double lowMHz, double highMHz, bool unsignedFlag, bool notSet, bool showZero, int& result);

// Match modes of EditCatalogListCell.
constexpr int kListMatchNearest = 0;  // typed text selects the numerically nearest item
constexpr int kListMatchNone = 3;     // typed text is not matched

// A value chosen from the items (cells `itemCellId`) of a catalog list; in
// match mode 0 a typed number selects the nearest item (the first of equally
// near ones).
bool EditCatalogListCell(cmcCellCapsule& capsule, const std::string& listKey, std::int32_t& value, int matchMode,
                         int itemCellId, int& result);
// The item nearest to a number among the list's items in catalog order
// (lines top to bottom, cells left to right); the first item when none is
// nearer. False when the list has no item.
bool FindNearestListItem(const std::string& listKey, int itemCellId, double number, int& index,
                         cmcGTex& catalog);

// Enter opens a picker of the numbers low..high (by step, shown with the
// offset, top to bottom or, with the reverse flag, bottom to top, aligned by
// the markup alignment character); any other key as EditIntCell.
bool EditIntPickerCell(cmcCellCapsule& capsule, std::int32_t& value, int low, int high, int displayOffset, int step,
                       char alignChar, bool reverse, bool plusSign, int& result);
// A text for the caption of a picker item in cell markup: backslash and "|"
// escaped, outer blanks as hard blanks, braces (which markup cannot escape)
// as blanks; so a user's text (a name) never changes the markup it stands in.
std::string PickerItemCaption(std::string_view text);
// The integer picker's catalog lines.
std::vector<std::string> IntPickerLines(int low, int high, int displayOffset, int step, char alignChar, bool reverse,
                                        bool plusSign);
