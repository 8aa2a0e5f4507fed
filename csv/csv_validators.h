#pragma once
// Small checks of imported values: each repairs one value or field of a
// record in place where it can and reports whether it changed anything, so
// the reader can count the line as corrected or reject it.
#include <cstdint>
#include <string_view>

// The trimmed text as an integer truncated toward zero (the CSV decimal
// separator allowed); -1 for an empty text or one that is not a number.
// `outOfRange`, when given, is set for a number beyond the 32-bit range
// (the result is then -1 too).
int ParseCsvInteger(std::string_view text, bool* outOfRange = nullptr);

// Every byte of the field that is not printable ASCII, a half-width
// katakana or part of a valid double-byte pair becomes a blank.
bool CleanCsvText(char* field, int width);
// The offset on the step grid of the channel frequency's band.
bool SnapCsvOffset(const std::uint32_t& channelFreq, std::uint32_t& offset);
// A repeater offset on the nearer of its 5 kHz and 6.25 kHz grid values.
bool SnapCsvRptOffset(std::uint32_t& offset);
// Letters to capitals; anything but A..Z, 0..9, '/' and blanks to blanks
// (both bytes of a double-byte character too).
bool FilterCsvCallSign(char* call8);

// Keeps a GPS date-time consistent and moves it from the file's local time
// to the UTC time the image stores (by the radio's UTC offset setting of
// the image). 1 when anything was corrected.
int CheckCsvGpsDateTime(std::uint8_t* block6, const std::uint8_t* image);
// 65535 or more than 14 hours: `otherwise`; else the offset rounded toward
// zero to whole 5 minutes.
int CheckCsvUtcOffset(int offset, int otherwise);
bool IsValidCsvPosition(const std::uint8_t* position4, bool latitude);
bool IsValidCsvAltitude(std::int32_t tenthsOfFeet);
