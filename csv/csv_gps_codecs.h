#pragma once
// Field codecs of positions, altitudes, GPS dates and times and UTC offsets,
// and the date-time arithmetic they share with the record checks.
//
// A date-time block is 6 packed-BCD bytes: day, month, year - 2000, hour,
// minute, second. A date or time part of 0x99 bytes is not set; 0xFF bytes
// mark a text that was not a valid date or time. A position is 4 bytes:
// whole degrees (255: none), thousandths of a minute (big-endian 16 bits),
// hemisphere letter.
#include <cstdint>
#include <string>
#include <string_view>

// The minutes by which the radio's UTC offset setting moves times: 0 when
// it is not set (32767) or out of the radio's range.
int GetImageUtcOffset(const std::uint8_t* image);

// A civil date and time of day.
struct stCsvDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
bool IsValidCsvDate(int year, int month, int day);
bool IsValidCsvTime(int hour, int minute, int second);
// The date-time moved by `minutes` (negative: back); false when the result
// leaves the years 1..9999.
bool ShiftCsvDateTime(stCsvDateTime& dt, int minutes);
// The date in the controller's short date order and separator, and the time
// as hh:nn:ss.
std::string FormatCsvDate(int year, int month, int day);
std::string FormatCsvTime(int hour, int minute, int second);

// Reads date bytes 0..2 / time bytes 3..5 of a block: false unless the
// three bytes are packed BCD forming a valid date (2000 + year) or time.
bool ReadBcdDate(const std::uint8_t* block, stCsvDateTime& dt);
bool ReadBcdTime(const std::uint8_t* block, stCsvDateTime& dt);

// Date texts in the locale's short date format (years 2000..2099) and
// times of day; empty: 0x99 bytes, invalid: 0xFF bytes.
void ParseCsvGpsDate(std::string_view text, std::uint8_t* block6);
void ParseCsvGpsTime(std::string_view text, std::uint8_t* block6);
// The image's date-time moved by the radio's UTC offset to local time. A
// date without a valid time is written as it is stored: the file gives it
// back unmoved, so an export and import leave it where it was.
std::string FormatCsvGpsDate(const std::uint8_t* block6, int utcOffset);
std::string FormatCsvGpsTime(const std::uint8_t* block6, int utcOffset);

// Decimal degrees, negative for south and west; the field stays 0xFF for an
// empty, invalid or out-of-range text. Formatted with six decimals.
void ParseCsvLatitude(std::string_view text, std::uint8_t* position4);
void ParseCsvLongitude(std::string_view text, std::uint8_t* position4);
std::string FormatCsvLatitude(const std::uint8_t* position4);
std::string FormatCsvLongitude(const std::uint8_t* position4);

// Altitude in metres (one decimal) <-> tenths of a foot; 0x7FFFFFFF is no
// altitude (an empty or invalid text). A value beyond any altitude the
// record check accepts reads as kCsvAltitudeOutOfRange.
constexpr std::int32_t kCsvNoAltitude = 0x7FFFFFFF;
constexpr std::int32_t kCsvAltitudeOutOfRange = INT32_MIN;
std::int32_t ParseCsvAltitude(std::string_view text);
std::string FormatCsvAltitude(std::int32_t tenthsOfFeet);

// UTC offset "+h:mm" / "-h:mm" in minutes; "--:--" gives 32767 (none),
// anything else that does not read 65535.
int ParseCsvUtcOffset(std::string_view text);
std::string FormatCsvUtcOffset(std::int16_t minutes);
