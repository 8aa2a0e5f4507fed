#pragma once
// The RX history's fields in their CSV form: no units, a value that is not
// set as an empty field, one decimal (with the CSV decimal separator) where
// the value has tenths, and always the same units whatever the radio shows:
// metres, km/h, degrees Celsius, millimetres, m/s and hPa.
#include <cstdint>
#include <string>

std::string FormatCsvRxHisMessage(const char* field20);
std::string FormatCsvRxHisGpsMsg(const char* field43);
std::string FormatCsvRxHisObjItemName(const char* field9);
// Status 0..3: empty, "RPT?", "UR?", "RPT UP" (from the catalog).
std::string FormatCsvRxHisStatus(std::uint8_t status);
std::string FormatCsvRxHisBk(std::uint8_t flag);   // "*" when set
std::string FormatCsvRxHisEmr(std::uint8_t flag);  // "*" when set
// Received date and time (3 BCD bytes each) moved by the UTC offset: the
// short date, a blank and hh:nn:ss; empty unless both are valid.
std::string FormatCsvRxHisDate(const std::uint8_t* date3, const std::uint8_t* time3, int utcOffset);
std::string FormatCsvRxHisSsid(const std::uint8_t* ssid2);
std::string FormatCsvRxHisSymbol(const char* code2);
std::string FormatCsvRxHisCourse(std::uint16_t degrees);
std::string FormatCsvRxHisSpeed(std::uint16_t tenthsOfKnots);
std::string FormatCsvRxHisAltitude(std::int32_t tenthsOfFeet);
// GPS time stamp (3 BCD bytes) moved by the UTC offset.
std::string FormatCsvRxHisGpsTimestamp(const std::uint8_t* time3, int utcOffset);
// PHG codes 0..9 (directivity 0..8) and the object data type 0..3.
std::string FormatCsvRxHisPower(std::uint8_t code);
std::string FormatCsvRxHisHeight(std::uint8_t code);
std::string FormatCsvRxHisGain(std::uint8_t code);
std::string FormatCsvRxHisDirectivity(std::uint8_t code);
std::string FormatCsvRxHisDataType(std::uint8_t code);
// Weather: whole degrees Fahrenheit, hundredths of an inch, degrees, miles
// per hour, tenths of a hPa, percent.
std::string FormatCsvRxHisTemp(std::int16_t fahrenheit);
std::string FormatCsvRxHisRain(std::uint16_t hundredthsOfInch);
std::string FormatCsvRxHisWindDir(std::uint16_t degrees);
std::string FormatCsvRxHisWindSpeed(std::uint16_t mph);
std::string FormatCsvRxHisBarometric(std::uint32_t tenthsOfHpa);
std::string FormatCsvRxHisHumidity(std::uint8_t percent);
