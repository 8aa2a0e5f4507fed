/*
 * Turns the raw fields of an RX history record into CSV field texts. Numeric formatters map their
 * not-set marker (0xFF, 0xFFFF, 0x7FFF or 0xFFFFFFFF) to an empty field, convert the stored unit
 * through the numutil helpers, and print tenths with the CSV decimal separator through Tenths.
 * Text fields go through MakeCsvName, so no separator or control byte reaches the line. PHG and
 * object type codes index fixed tables. Date and time stamps are read as BCD and moved by the
 * caller's UTC offset before formatting. The functions share no state and can be called in any
 * order.
 */
#include "csv/csv_rxhis_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/gtex.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_text.h"
#include "image/gps.h"

namespace {

// Not-set markers of the 16-bit and 8-bit fields.
constexpr std::uint16_t kNone16 = 0xFFFF;
constexpr std::uint8_t kNone8 = 0xFF;

// PHG tables by code.
constexpr std::array<const char*, 10> kPower = {"0", "1", "4", "9", "16", "25", "36", "49", "64", "81"};
constexpr std::array<const char*, 10> kHeightMetres = {"3", "6", "12", "24", "49", "98", "195", "390", "780", "1561"};
constexpr std::array<const char*, 10> kGain = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::array<const char*, 9> kDirectivity = {"Omni", "45", "90", "135", "180", "225", "270", "315", "360"};
constexpr std::array<const char*, 4> kDataType = {"Live Object", "Live Item", "Killed Object", "Killed Item"};

// A code at or past the table's end gives an empty field; for example, directivity code 9 against
// its 9 entries is empty.
template <std::size_t N>
std::string TableText(const std::array<const char*, N>& table, std::uint8_t code)
{
    return code < N ? table[code] : std::string();
}

// "whole<sep>tenth" of a magnitude in tenths.
std::string Tenths(long long tenths)
{
    char text[32];
    // Expects a non-negative magnitude: FormatCsvRxHisTemp writes its own sign and passes the
    // absolute value. For example, 1234 with ',' as the separator gives "123,4".
    std::snprintf(text, sizeof text, "%lld%c%lld", tenths / 10, CsvDecimalSeparator(), tenths % 10);
    return text;
}

std::string Number(long long value) { return std::to_string(value); }

// A message field: trailing blanks removed, non-single-byte characters as
// '_', separators and control bytes as blanks.
std::string MessageText(const char* field, int width)
{
    // The field is read with blank padding and trimmed first, then double-byte characters become
    // '_' before MakeCsvName blanks separators and control bytes.
    const std::string text = TrimRightBlanks(FixedFieldToText(reinterpret_cast<const std::uint8_t*>(field), width, ' '));
    return MakeCsvName(ReplaceNonSingleByteText(text, '_'));
}

}  // namespace

std::string FormatCsvRxHisMessage(const char* field20) { return MessageText(field20, 20); }

std::string FormatCsvRxHisGpsMsg(const char* field43) { return MessageText(field43, 43); }

std::string FormatCsvRxHisObjItemName(const char* field9)
{
    // Unlike the message fields, the object or item name keeps its double-byte characters.
    return MakeCsvName(TrimRightBlanks(FixedFieldToText(reinterpret_cast<const std::uint8_t*>(field9), 9, ' ')));
}

std::string FormatCsvRxHisStatus(std::uint8_t status)
{
    constexpr std::uint8_t kLastStatus = 3;
    // Codes 0..3 pick that line of the catalog entry; any higher code gives an empty field.
    return status <= kLastStatus ? cmcGTex::Instance().GetLine("GI_CsvExp_RxHis_HeaderRptInfo", status) : std::string();
}

std::string FormatCsvRxHisBk(std::uint8_t flag) { return flag ? "*" : ""; }

std::string FormatCsvRxHisEmr(std::uint8_t flag) { return flag ? "*" : ""; }

std::string FormatCsvRxHisDate(const std::uint8_t* date3, const std::uint8_t* time3, int utcOffset)
{
    // Date and time sit in separate 3-byte fields, so they are joined into one 6-byte block in the
    // layout that ReadBcdDate and ReadBcdTime read.
    std::uint8_t block[6];
    std::memcpy(block, date3, 3);
    std::memcpy(block + 3, time3, 3);
    stCsvDateTime dt;
    // An invalid date or time, or a shift that leaves the years 1..9999, empties the whole field.
    if (!ReadBcdDate(block, dt) || !ReadBcdTime(block, dt) || !ShiftCsvDateTime(dt, utcOffset))
        return {};
    return FormatCsvDate(dt.year, dt.month, dt.day) + " " + FormatCsvTime(dt.hour, dt.minute, dt.second);
}

std::string FormatCsvRxHisSsid(const std::uint8_t* ssid2)
{
    // Both bytes 0xFF: no SSID at all.
    if (ssid2[0] == kNone8 && ssid2[1] == kNone8)
        return {};
    // A one-character SSID such as '7' followed by 0xFF gives "7"; '0' alone is written as "(-0)".
    if (ssid2[1] == kNone8)
        return ssid2[0] == '0' ? "(-0)" : MakeCsvName(std::string(1, static_cast<char>(ssid2[0])));
    return MakeCsvName(std::string(reinterpret_cast<const char*>(ssid2), 2));
}

std::string FormatCsvRxHisSymbol(const char* code2)
{
    // A first byte of 0xFF means no symbol.
    if (static_cast<std::uint8_t>(code2[0]) == kNone8)
        return {};
    constexpr int kSymbolNameWidth = 38;
    std::string name;
    GetSymbolName(code2, name, 0, kSymbolNameWidth);
    return MakeCsvName(TrimRightBlanks(name));
}

std::string FormatCsvRxHisCourse(std::uint16_t degrees) { return degrees == kNone16 ? std::string() : Number(degrees); }

std::string FormatCsvRxHisSpeed(std::uint16_t tenthsOfKnots)
{
    // The converted speed is printed as tenths.
    return tenthsOfKnots == kNone16 ? std::string() : Tenths(KnotsToKmh(tenthsOfKnots));
}

std::string FormatCsvRxHisAltitude(std::int32_t tenthsOfFeet) { return FormatCsvAltitude(tenthsOfFeet); }

std::string FormatCsvRxHisGpsTimestamp(const std::uint8_t* time3, int utcOffset)
{
    // A byte that is not BCD becomes 255, so an hour or minute holding one fails the range check
    // below.
    const auto value = [&](int i) { return IsBcdByte(time3[i]) ? BcdToByte(time3[i]) : 0xFF; };
    stCsvDateTime dt;
    dt.hour = value(0);
    dt.minute = value(1);
    // An out-of-range second only becomes 0, while a bad hour or minute empties the field.
    dt.second = value(2) >= 60 ? 0 : value(2);
    if (dt.hour >= 24 || dt.minute >= 60)
        return {};
    // The date stays at its default, so only the time of day is kept and a change of day is
    // dropped; for example, 23:30:00 with an offset of +60 gives 00:30:00.
    ShiftCsvDateTime(dt, utcOffset);  // the time of day of the result
    return FormatCsvTime(dt.hour, dt.minute, dt.second);
}

std::string FormatCsvRxHisPower(std::uint8_t code) { return TableText(kPower, code); }

std::string FormatCsvRxHisHeight(std::uint8_t code) { return TableText(kHeightMetres, code); }

std::string FormatCsvRxHisGain(std::uint8_t code) { return TableText(kGain, code); }

std::string FormatCsvRxHisDirectivity(std::uint8_t code) { return TableText(kDirectivity, code); }

std::string FormatCsvRxHisDataType(std::uint8_t code) { return TableText(kDataType, code); }

std::string FormatCsvRxHisTemp(std::int16_t fahrenheit)
{
    constexpr std::int16_t kNoTemperature = 0x7FFF;
    if (fahrenheit == kNoTemperature)
        return {};
    const int celsius = FahrenheitToTenthsCelsius(fahrenheit);
    // A blank stands in for the sign at zero or above; for example, -52 tenths gives "-5.2" and
    // 215 gives " 21.5".
    return (celsius < 0 ? "-" : " ") + Tenths(std::abs(celsius));
}

std::string FormatCsvRxHisRain(std::uint16_t hundredthsOfInch)
{
    // The converted rain amount is printed as tenths.
    return hundredthsOfInch == kNone16 ? std::string() : Tenths(HundredthsInchToTenthsMm(hundredthsOfInch));
}

std::string FormatCsvRxHisWindDir(std::uint16_t degrees) { return degrees == kNone16 ? std::string() : Number(degrees); }

std::string FormatCsvRxHisWindSpeed(std::uint16_t mph)
{
    return mph == kNone16 ? std::string() : Tenths(MphToTenthsMps(mph));
}

std::string FormatCsvRxHisBarometric(std::uint32_t tenthsOfHpa)
{
    // All bits set means no pressure reading.
    return tenthsOfHpa == 0xFFFFFFFFu ? std::string() : Tenths(tenthsOfHpa);
}

std::string FormatCsvRxHisHumidity(std::uint8_t percent)
{
    // Both 0 and 0xFF are treated as no humidity.
    return percent == 0 || percent == kNone8 ? std::string() : Number(percent);
}
