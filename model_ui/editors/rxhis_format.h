#pragma once
// The received-call history's fields as its sheet shows them: the unit the
// radio's settings choose after the value, dashes for what the call did not
// carry, the degree sign of the language. (The history's CSV file writes the
// same fields in fixed units without unit texts; that form lives with the
// CSV files.)
//
// Unit arguments are the setting bytes: altitude and PHG height 1 feet, else
// metres; speed 1 mph, 2 knots, else km/h; temperature 0 Celsius, else
// Fahrenheit; rain 0 millimetres, else inches; wind 0 m/s, 1 km/h, 3 knots,
// else mph; pressure 1 mbar, 2 mmHg, 3 inHg, else hPa.
#include <cstdint>
#include <string>

// Texts of the call: trailing blanks removed, a byte that is no single-byte
// character shown as '_' (with `kanaAsUnderscore` also half-width katakana).
std::string FormatRxHisMessage(const char* field20, bool kanaAsUnderscore);
std::string FormatRxHisGpsMsg(const char* field43, bool kanaAsUnderscore);
std::string FormatRxHisObjItemName(const char* field9);
// The repeater status 0..3 from the catalog ("" for other values); "*" for a set flag.
std::string FormatRxHisStatus(std::uint8_t status);
std::string FormatRxHisBk(std::uint8_t flag);
std::string FormatRxHisEmr(std::uint8_t flag);
// Received date and time (3 BCD bytes each, UTC) in local time, in the
// pattern of the date order (0 yyyy/mm/dd, 1 mm/dd/yyyy, else dd/mm/yyyy,
// then hh:nn:ss); the pattern in dashes when either is not valid.
std::string FormatRxHisDate(const std::uint8_t* date3, const std::uint8_t* time3, int utcOffset, int dateOrder);
// The GPS time stamp (3 BCD bytes hour, minute, second, UTC) as the local
// time of day.
std::string FormatRxHisGpsTimestamp(const std::uint8_t* time3, int utcOffset);

std::string FormatRxHisSsid(const std::uint8_t* ssid2);
std::string FormatRxHisSymbol(const char* code2);
std::string FormatRxHisAltitude(std::int32_t tenthsOfFeet, int unit);
std::string FormatRxHisCourse(std::uint16_t degrees);
std::string FormatRxHisSpeed(std::uint16_t tenthsOfKnots, int unit);
// PHG codes 0..9 (directivity 0..8) and the object's data type 0..3; other
// codes show as not received.
std::string FormatRxHisPower(std::uint8_t code);
std::string FormatRxHisHeight(std::uint8_t code, int unit);
std::string FormatRxHisGain(std::uint8_t code);
std::string FormatRxHisDirectivity(std::uint8_t code);
std::string FormatRxHisDataType(std::uint8_t code);
// Weather: whole degrees Fahrenheit, hundredths of an inch, degrees, miles
// per hour, tenths of a hectopascal, percent.
std::string FormatRxHisTemp(std::int16_t fahrenheit, int unit);
std::string FormatRxHisRain(std::uint16_t hundredthsOfInch, int unit);
std::string FormatRxHisWindDir(std::uint16_t degrees);
std::string FormatRxHisWindSpeed(std::uint16_t mph, int unit);
std::string FormatRxHisBarometric(std::uint32_t tenthsOfHpa, int unit);
std::string FormatRxHisHumidity(std::uint8_t percent);
