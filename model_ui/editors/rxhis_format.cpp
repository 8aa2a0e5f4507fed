/*
 * Turns the raw fields of a received-call history record into the texts its sheet shows. Each
 * formatter first checks the field's not-received marker and returns dashes. Otherwise it converts
 * the value into the unit picked by the setting byte, using the numutil conversions, and appends
 * the unit text. Values kept in tenths go through Tenths, and the degree sign comes from Degree.
 * BCD date and time go through the GPS formatters together with the UTC offset. The functions keep
 * no state of their own; the status text is read from the shared catalog.
 */
#include "model_ui/editors/rxhis_format.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/gtex.h"
#include "image/gps.h"
#include "model_ui/editors/gps_values.h"
#include "settings/language.h"

using namespace std::chrono;

namespace {

// Not-received markers: a field holding one of these values shows as dashes.
constexpr std::uint8_t kNone8 = 0xFF;
constexpr std::uint16_t kNone16 = 0xFFFF;
constexpr std::int32_t kNoAltitude = 0x7FFFFFFF;
constexpr std::int16_t kNoTemperature = 0x7FFF;
constexpr std::uint32_t kNoPressure = 0xFFFFFFFF;
// Highest status with a catalog line; FormatRxHisStatus returns an empty text above it.
constexpr std::uint8_t kLastStatus = 3;
constexpr int kSymbolNameWidth = 38;

// PHG tables by code.
constexpr std::array<int, 10> kPowerWatts = {0, 1, 4, 9, 16, 25, 36, 49, 64, 81};
// Height per code in metres and in feet, indexed by the same code; FormatRxHisHeight picks one by
// unit, e.g. code 3 shows 24m or 80ft.
constexpr std::array<int, 10> kHeightMetres = {3, 6, 12, 24, 49, 98, 195, 390, 780, 1561};
constexpr std::array<int, 10> kHeightFeet = {10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120};
constexpr int kGainCodes = 10;
constexpr int kDirectivityCodes = 9;  // 0 omnidirectional, 1..8 every 45 degrees
// Name after the angle per directivity code; entry 0 is unused because code 0 shows the
// omnidirectional text instead.
constexpr std::array<const char*, kDirectivityCodes> kDirectionNames = {"", "NE", "E", "SE", "S", "SW", "W", "NW", "N"};
// "Omnidirectional" in the Japanese language option, CP932.
constexpr const char* kOmniJapanese = "\x96\xB3\x8E\x77\x8C\xFC";
// Data type codes 2 and 3 add the killed mark; codes 0 and 1 show nothing.
constexpr std::array<const char*, 4> kDataTypeTexts = {"", "", "(KILLED)", "(KILLED)"};

// The degree sign follows the Japanese environment check, while the omnidirectional and symbol
// texts follow the Japanese language option.
std::string Degree() { return GetDegreeSign(IsJapaneseEnvironment() != 0); }

// "whole.tenth" of a magnitude in tenths.
std::string Tenths(long long tenths)
{
    char text[32];
    // Whole part and last digit by division and remainder, e.g. 123 gives 12.3; FormatRxHisTemp
    // passes a magnitude and writes the sign itself.
    std::snprintf(text, sizeof text, "%lld.%lld", tenths / 10, tenths % 10);
    return text;
}

std::string FieldText(const char* field, int width)
{
    return TrimRightBlanks(FixedFieldToText(reinterpret_cast<const std::uint8_t*>(field), width, ' '));
}

std::string MessageText(const char* field, int width, bool kanaAsUnderscore)
{
    // Bytes that are not single-byte characters become '_' first; half-width katakana are replaced
    // only when asked.
    std::string text = ReplaceNonSingleByteText(FieldText(field, width), '_');
    return kanaAsUnderscore ? ReplaceHalfWidthKanaText(text, '_') : text;
}

// Digits of a BCD byte; -1 when a nibble is above 9.
int BcdValue(std::uint8_t b) { return IsBcdByte(b) ? BcdToByte(b) : -1; }

std::string TimeOfDay(sys_seconds t)
{
    // floor<days> keeps the time of day within 0..24 h even when a negative shift moves the moment
    // before the epoch, so it wraps to the previous day.
    const hh_mm_ss<seconds> hms{t - floor<days>(t)};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return text;
}

}  // namespace

std::string FormatRxHisMessage(const char* field20, bool kanaAsUnderscore)
{
    return MessageText(field20, 20, kanaAsUnderscore);
}

std::string FormatRxHisGpsMsg(const char* field43, bool kanaAsUnderscore)
{
    return MessageText(field43, 43, kanaAsUnderscore);
}

std::string FormatRxHisObjItemName(const char* field9) { return FieldText(field9, 9); }

std::string FormatRxHisStatus(std::uint8_t status)
{
    // Codes up to kLastStatus pick the catalog line of that index; other codes give an empty text.
    return status <= kLastStatus ? cmcGTex::Instance().GetLine("GI_CsvExp_RxHis_HeaderRptInfo", status) : std::string();
}

std::string FormatRxHisBk(std::uint8_t flag) { return flag ? "*" : ""; }

std::string FormatRxHisEmr(std::uint8_t flag) { return flag ? "*" : ""; }

std::string FormatRxHisDate(const std::uint8_t* date3, const std::uint8_t* time3, int utcOffset, int dateOrder)
{
    // Date and time are joined into one six-byte BCD buffer, the form read by both the validity
    // checks and the GPS formatters.
    const std::uint8_t value[6] = {date3[0], date3[1], date3[2], time3[0], time3[1], time3[2]};
    sys_days date;
    seconds time;
    // The converted date and time only validate the bytes; the text itself comes from the GPS
    // formatters, which receive the offset.
    if (!BcdDateToDateTime(value, date) || !BcdTimeToDateTime(value, time))
        return dateOrder == 0 ? "----/--/-- --:--:--" : "--/--/---- --:--:--";
    const auto offset = static_cast<std::int16_t>(utcOffset);
    return FormatGpsDate(value, &offset, false, dateOrder) + " " + FormatGpsTime(value, &offset, false);
}

std::string FormatRxHisGpsTimestamp(const std::uint8_t* time3, int utcOffset)
{
    // Each byte must be valid BCD; an invalid hour or minute gives dashes, while an invalid second
    // is taken as 0.
    const int hour = BcdValue(time3[0]), minute = BcdValue(time3[1]), second = BcdValue(time3[2]);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return "--:--:--";
    const int s = second < 0 || second > 59 ? 0 : second;
    // Example: 23:30:15 with a shift of 540 minutes gives 08:30:15 of the next day, shown as the
    // time of day only.
    return TimeOfDay(sys_seconds{seconds{hour * 3600 + minute * 60 + s}} + minutes{UtcShiftMinutes(utcOffset)});
}

std::string FormatRxHisSsid(const std::uint8_t* ssid2)
{
    // Both bytes 0xFF means no SSID. If only the second is 0xFF, the SSID is one character, and
    // '0' shows as (-0). Otherwise both bytes are shown.
    if (ssid2[0] == kNone8 && ssid2[1] == kNone8)
        return "---";
    if (ssid2[1] == kNone8)
        return ssid2[0] == '0' ? "(-0)" : std::string(1, static_cast<char>(ssid2[0]));
    return std::string(reinterpret_cast<const char*>(ssid2), 2);
}

std::string FormatRxHisSymbol(const char* code2)
{
    if (static_cast<std::uint8_t>(code2[0]) == kNone8)
        return "---";
    std::string name;
    GetSymbolName(code2, name, IsJapaneseLanguageOption(), kSymbolNameWidth);
    return TrimRightBlanks(name);
}

std::string FormatRxHisAltitude(std::int32_t tenthsOfFeet, int unit)
{
    if (tenthsOfFeet == kNoAltitude)
        return "------";
    const bool feet = unit == 1;
    const long long tenths = feet ? tenthsOfFeet : FeetToMetresSigned(tenthsOfFeet);
    // Rounds the magnitude half up and then restores the sign, e.g. -125 tenths gives -13.
    const long long whole = (std::llabs(tenths) + 5) / 10;
    return (tenths < 0 ? "-" : "") + std::to_string(whole) + (feet ? "ft" : "m");
}

std::string FormatRxHisCourse(std::uint16_t degrees)
{
    return degrees == kNone16 ? "---" : std::to_string(degrees) + Degree();
}

std::string FormatRxHisWindDir(std::uint16_t degrees) { return FormatRxHisCourse(degrees); }

std::string FormatRxHisSpeed(std::uint16_t tenthsOfKnots, int unit)
{
    if (tenthsOfKnots == kNone16)
        return "---";
    switch (unit) {
    // Unit 2 shows the stored tenths of a knot unconverted; unit 1 converts to mph and any other
    // unit to km/h.
    case 1: return Tenths(KnotsToMph(tenthsOfKnots)) + "mph";
    case 2: return Tenths(tenthsOfKnots) + "kt";
    default: return Tenths(KnotsToKmh(tenthsOfKnots)) + "km/h";
    }
}

std::string FormatRxHisPower(std::uint8_t code)
{
    // The watt table holds the square of the code, e.g. code 3 shows 9W.
    return code < kPowerWatts.size() ? std::to_string(kPowerWatts[code]) + "W" : "--";
}

std::string FormatRxHisHeight(std::uint8_t code, int unit)
{
    if (code >= kHeightMetres.size())
        return "--";
    return unit == 1 ? std::to_string(kHeightFeet[code]) + "ft" : std::to_string(kHeightMetres[code]) + "m";
}

std::string FormatRxHisGain(std::uint8_t code) { return code < kGainCodes ? std::to_string(code) + "dB" : "-"; }

std::string FormatRxHisDirectivity(std::uint8_t code)
{
    if (code >= kDirectivityCodes)
        return "---";
    if (code == 0)
        return IsJapaneseLanguageOption() ? kOmniJapanese : "Omni";
    // Code n points n x 45 degrees, e.g. code 2 shows 90, the degree sign, then E.
    return std::to_string(45 * code) + Degree() + " " + kDirectionNames[code];
}

std::string FormatRxHisDataType(std::uint8_t code) { return code < kDataTypeTexts.size() ? kDataTypeTexts[code] : ""; }

std::string FormatRxHisTemp(std::int16_t fahrenheit, int unit)
{
    if (fahrenheit == kNoTemperature)
        return "---";
    if (unit != 0)
        return std::to_string(fahrenheit) + Degree() + "F";
    const int celsius = FahrenheitToTenthsCelsius(fahrenheit);
    // A non-negative value gets a blank where the minus would go, and the tenths are formatted
    // from the magnitude.
    return (celsius < 0 ? "-" : " ") + Tenths(std::abs(celsius)) + Degree() + "C";
}

std::string FormatRxHisRain(std::uint16_t hundredthsOfInch, int unit)
{
    if (hundredthsOfInch == kNone16)
        return "---";
    // Millimetres go through tenths; inches show the stored hundredths with two decimals, e.g. 125
    // gives 1.25in.
    if (unit == 0)
        return Tenths(HundredthsInchToTenthsMm(hundredthsOfInch)) + "mm";
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", hundredthsOfInch / 100, hundredthsOfInch % 100);
    return std::string(text) + "in";
}

std::string FormatRxHisWindSpeed(std::uint16_t mph, int unit)
{
    if (mph == kNone16)
        return "---";
    switch (unit) {
    // Units 0, 1 and 3 convert the stored mph to tenths; unit 2 and any other show the raw value
    // with mph.
    case 0: return Tenths(MphToTenthsMps(mph)) + "m/s";
    case 1: return Tenths(MphToTenthsKmh(mph)) + "km/h";
    case 3: return Tenths(MphToTenthsKnots(mph)) + "kt";
    default: return std::to_string(mph) + "mph";
    }
}

std::string FormatRxHisBarometric(std::uint32_t tenthsOfHpa, int unit)
{
    if (tenthsOfHpa == kNoPressure)
        return "----";
    switch (unit) {
    case 3: return Tenths(TenthsMbarToTenthsInHg(tenthsOfHpa)) + "inHg";
    case 2: return std::to_string(TenthsMbarToMmHg(tenthsOfHpa)) + "mmHg";
    default:
        // The value is widened before adding 5 so that values near the top of the 32-bit range
        // cannot wrap. It is rounded to whole units, e.g. 10135 gives 1014, and shown as mbar for
        // unit 1, hPa otherwise.
        return std::to_string((static_cast<unsigned long long>(tenthsOfHpa) + 5) / 10) + (unit == 1 ? "mbar" : "hPa");
    }
}

std::string FormatRxHisHumidity(std::uint8_t percent)
{
    // Both 0 and 0xFF count as not received.
    return percent == 0 || percent == kNone8 ? "--" : std::to_string(percent) + "%";
}
