#pragma once
// The texts of GPS values: dates and times (6 BCD bytes in UTC, image/gps.h)
// shown in local time through the radio's UTC offset, hour-minute pairs (two
// plain bytes) and positions (4 bytes: degrees, 255 not set; minutes x 1000,
// big-endian; hemisphere letter). Each has a display form (sheets) and an
// editor form (the GPS text field dialog, ui/dialogs/ftext_gps.h, whose formats the
// `format` arguments name); the parsers read the editor forms back.
//
// A UTC offset is passed by address, null where none applies; an offset
// outside -840..840 (32767: not set) moves nothing.
#include <cstdint>
#include <string>
#include <string_view>

// Dates: the editor form "yyyy/mm/dd"; the display form by date order (0
// yyyy/mm/dd, 1 mm/dd/yyyy, any other dd/mm/yyyy). A value without a valid
// date and time shows dashes, or in the editor form today's local date.
std::string FormatGpsDate(const std::uint8_t* value6, const std::int16_t* utcOffset, bool editor, int dateOrder);
// Times "hh:nn:ss": a valid time without a valid date is moved on the fixed
// day 2006/04/10. An invalid one shows dashes, or in the editor form the
// current local time.
std::string FormatGpsTime(const std::uint8_t* value6, const std::int16_t* utcOffset, bool editor);
// "hh:nn" of two plain bytes; "00:00" when they form no time.
std::string FormatHourMinute(const std::uint8_t* value2);

// Positions in formats 5..10 (latitude 5, 7, 9; longitude 6, 8, 10). The
// latitude's editor form starts with a blank so that both share columns.
std::string FormatLatitude(const std::uint8_t* position, bool editor, int format);
std::string FormatLongitude(const std::uint8_t* position, bool editor, int format);
// Minutes of an angle in formats 11..13 (bytes 0 and 3 unused).
std::string FormatMinutePosition(const std::uint8_t* position, bool editor, int format);

// The parsers store only a text that reads completely and lies in range
// (degrees up to 90 or 180 with the hemisphere of the format, minutes below
// 60); they return whether they stored.
bool ParseLatLongText(std::uint8_t* position, std::string_view text, int format);
bool ParseMinutePositionText(std::uint8_t* position, std::string_view text, int format);
// "yyyy/mm/dd" (years 2000..2099) into bytes 0..2; "hh:nn:ss" into bytes 3..5.
bool ParseBcdDate(std::uint8_t* value6, std::string_view text);
bool ParseBcdTime(std::uint8_t* value6, std::string_view text);
// "hh:nn" into two plain bytes.
bool ParseHourMinute(std::uint8_t* value2, std::string_view text);
// A value holding local time becomes UTC: the whole date-time, or the time
// alone (on the fixed day) when only the time is valid.
void LocalToUtcDateTime(std::uint8_t* value6, const std::int16_t* utcOffset);

// A value of the dialog (its text in the format) into the stored bytes;
// false, with the bytes unchanged, when the text does not read or, for a
// date or time, when the date-time it makes lies outside the years
// 2000..2099 in UTC. A date or time is completed by the other half of the
// value in local time as the editor shows it, whatever its year.
bool ApplyGpsEditorText(std::uint8_t* value, const std::int16_t* utcOffset, int format, std::string_view text);
// True when a date or time of the dialog reads but makes a UTC date-time
// outside 2000..2099, which the value cannot hold.
bool IsGpsTextOutsideYears(const std::uint8_t* value, const std::int16_t* utcOffset, int format, std::string_view text);
// The dialog's form of a stored value, and its display form.
std::string GpsEditorText(const std::uint8_t* value, const std::int16_t* utcOffset, int format);
std::string GpsDisplayText(const std::uint8_t* value, const std::int16_t* utcOffset, int format);
