#pragma once
// The editors of GPS values that GPS memories and the GPS settings share:
// dates, times and positions through the GPS text field dialog, altitudes,
// speeds and courses in the in-place editor, each with its unit; and the
// choices that the image's unit and position-format settings make. Same
// conventions as model_ui/editors/value_editors.h.
#include <cstdint>
#include <string>

#include "catalog/cellobj.h"

// A date, time, hour-minute or position value (6, 2 or 4 bytes) in one of the
// dialog's formats (ui/dialogs/ftext_gps.h): shown in its display form; Space, a
// digit, BackSpace, F2 and Enter open the dialog at the cell (result 1); the
// dialog's answer is stored when it reads (true).
bool EditGpsValueCell(cmcCellCapsule& capsule, std::uint8_t* value, const std::int16_t* utcOffset, int format,
                      int& result);

// Altitude in tenths of a foot (0x7FFFFFFF: not set), edited in whole metres
// (-10000..10000) or feet (-32808..32808). A text without a digit, or a cell
// that opens on a value not set, stands for "not set" ("------").
constexpr std::int32_t kAltitudeNotSet = 0x7FFFFFFF;
bool EditAltitudeCell(cmcCellCapsule& capsule, std::int32_t& altitude, bool metres, int& result);
// Speed in tenths of a knot, edited in whole km/h (unit 0 and any other
// value, 0..1850), mph (unit 1, 0..1150) or knots (unit 2, 0..999).
bool EditSpeedCell(cmcCellCapsule& capsule, std::int32_t& speed, int unit, int& result);
// A course in degrees, 0..360.
bool EditCourseCell(cmcCellCapsule& capsule, std::int32_t& course, int& result);
// The unit after the shown value, unless the in-place editor opens (result 2).
void AppendUnitText(cmcCellCapsule& capsule, const char* unit, int result);

// The settings of the image that choose lists and formats.
// Altitudes are in feet only for the units byte 1; any other value reads as
// metres, as in the received history and the PHG heights (a CSV file always
// holds metres).
bool IsAltitudeInMetres(const std::uint8_t* image);
const char* GetPhgdHeightListKey(const std::uint8_t* image);
const char* GetPhgdDirListKey();
// Dialog formats of positions by the position-format byte: latitude 7, 5 or
// 9 and longitude 8, 6 or 10 for 0, 1 or 2 (other values as 0); the
// minute-only values of the alarm area 12, 11 or 13.
int GetLatitudeFormatCode(const std::uint8_t* image);
int GetLongitudeFormatCode(const std::uint8_t* image);
int GetAlarmAreaFormatCode(const std::uint8_t* image);
