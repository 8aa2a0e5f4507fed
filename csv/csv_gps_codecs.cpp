/*
 * Converts the GPS fields of the lists between CSV text and the image's byte forms: BCD date and
 * time blocks, four-byte positions, altitudes and UTC offsets. Parsers trim the text and read
 * numbers with the separator from CsvDecimalSeparator. Empty or rejected input leaves a fill value
 * or a sentinel instead of raising an error. Dates and times being written out are shifted by a
 * UTC offset in minutes through ShiftCsvDateTime, then formatted in the user's date order and
 * separator.
 */
#include "csv/csv_gps_codecs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "base/numutil.h"
#include "csv/csv_text.h"
#include "image/gps.h"
#include "model/indmain.h"

namespace {

constexpr std::int16_t kNoUtcOffset = 32767;
// Passed as TextToDoubleDef's default and compared exactly with its result to spot unreadable
// text.
constexpr double kNotANumber = 4294967295.0;
constexpr std::int64_t kSecondsPerDay = 86400;

void FillPart(std::uint8_t* bytes3, std::uint8_t value) { std::memset(bytes3, value, 3); }

// Decimal degrees -> position bytes, limit 90 or 180.
void ParseDegrees(std::string_view text, std::uint8_t* position4, double limit, char positive, char negative)
{
    // Every byte is 0xFF until a value is accepted, so empty, unreadable or out-of-limit text
    // leaves that fill, which FormatDegrees reads as no position.
    std::memset(position4, 0xFF, 4);
    const std::string s = CsvTrim(text);
    if (s.empty())
        return;
    double value = TextToDoubleDef(s, CsvDecimalSeparator(), kNotANumber);
    if (value == kNotANumber || !(value >= -limit && value <= limit))
        return;
    char letter = positive;
    // A typed "-0" still gets the negative letter.
    if (value < 0 || (value == 0 && s[0] == '-')) {
        letter = negative;
        value = -value;
    }
    // Half a millionth rounds to the six decimals FormatDegrees writes: 35.685383 becomes 35
    // degrees and 41123 thousandths of a minute, which formats back to 35.685383.
    value += 0.0000005;
    std::int32_t degrees = 0, thousandths = 0;
    TruncToInt32(value, degrees);                      // 0..180 by the limit above
    TruncToInt32((value - degrees) * 60000, thousandths);  // 0..59999
    position4[0] = static_cast<std::uint8_t>(degrees);
    PutBe16(position4 + 1, static_cast<std::uint32_t>(thousandths));
    position4[3] = static_cast<std::uint8_t>(letter);
}

// Six decimals of degrees + thousandths / 60000, in integer arithmetic:
// millionths of a degree are x * 50 / 3 (never a tie), rounded.
std::string FormatDegrees(const std::uint8_t* position4, char negative)
{
    if (position4[0] == 0xFF)
        return {};
    // Thousandths of a minute in all: 35 degrees and 41123 give 2141123, and (214112300 + 3) / 6 =
    // 35685383 millionths, written 35.685383.
    const std::uint64_t x = position4[0] * 60000ull + GetBe16(position4 + 1);
    const std::uint64_t millionths = (100 * x + 3) / 6;
    char text[40];
    // Degrees and minutes are stored unsigned; the hemisphere letter alone supplies the sign.
    std::snprintf(text, sizeof text, "%s%llu%c%06llu", position4[3] == negative ? "-" : "",
                  static_cast<unsigned long long>(millionths / 1000000), CsvDecimalSeparator(),
                  static_cast<unsigned long long>(millionths % 1000000));
    return text;
}

std::int64_t ToSeconds(const stCsvDateTime& dt)
{
    const auto days = static_cast<std::int64_t>(EncodeDate(dt.year, dt.month, dt.day));
    return days * kSecondsPerDay + dt.hour * 3600 + dt.minute * 60 + dt.second;
}

}  // namespace

int GetImageUtcOffset(const std::uint8_t* image) { return UtcShiftMinutes(GetUtcOffsetSetting(image)); }

bool IsValidCsvDate(int year, int month, int day)
{
    // Quick range checks come first; after them, the date is accepted only when encoding and
    // decoding it gives back the same three values.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999)
        return false;
    int y = 0, m = 0, d = 0;
    return DecodeDate(EncodeDate(year, month, day), y, m, d) && y == year && m == month && d == day;
}

bool IsValidCsvTime(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool ShiftCsvDateTime(stCsvDateTime& dt, int minutes)
{
    const std::int64_t seconds = ToSeconds(dt) + std::int64_t(minutes) * 60;
    // Floor division, so times before midnight land on the previous day: -60 seconds gives day -1
    // and 86340 seconds, 23:59:00.
    const std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
    const std::int64_t tod = seconds - days * kSecondsPerDay;
    stCsvDateTime out;
    if (!DecodeDate(static_cast<double>(days), out.year, out.month, out.day))
        return false;
    out.hour = static_cast<int>(tod / 3600);
    out.minute = static_cast<int>(tod / 60 % 60);
    out.second = static_cast<int>(tod % 60);
    dt = out;
    return true;
}

std::string FormatCsvDate(int year, int month, int day)
{
    const cuiMain& main = indMain::Instance();
    char separator = '/';
    // The separator is the first character of the short date format that is not y, m or d; '/'
    // when there is none.
    for (char c : main.GetShortDateFormat())
        if (c != 'y' && c != 'm' && c != 'd') {
            separator = c;
            break;
        }
    char text[32];
    // Order 1 writes month, day, year; order 2 day, month, year; any other order year, month, day.
    switch (main.GetDateOrder()) {
    case 1: std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", month, separator, day, separator, year); break;
    case 2: std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day, separator, month, separator, year); break;
    default: std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, separator, month, separator, day); break;
    }
    return text;
}

std::string FormatCsvTime(int hour, int minute, int second)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

bool ReadBcdDate(const std::uint8_t* block, stCsvDateTime& dt)
{
    if (!IsPackedBcd(block, 3))
        return false;
    // Bytes 0 to 2 hold the day, the month and the year within 2000..2099, each in BCD.
    const int day = BcdToByte(block[0]), month = BcdToByte(block[1]), year = 2000 + BcdToByte(block[2]);
    if (!IsValidCsvDate(year, month, day))
        return false;
    dt.year = year;
    dt.month = month;
    dt.day = day;
    return true;
}

bool ReadBcdTime(const std::uint8_t* block, stCsvDateTime& dt)
{
    // The time sits in bytes 3 to 5 of the same six-byte block.
    if (!IsPackedBcd(block + 3, 3))
        return false;
    const int hour = BcdToByte(block[3]), minute = BcdToByte(block[4]), second = BcdToByte(block[5]);
    if (!IsValidCsvTime(hour, minute, second))
        return false;
    dt.hour = hour;
    dt.minute = minute;
    dt.second = second;
    return true;
}

void ParseCsvGpsDate(std::string_view text, std::uint8_t* block6)
{
    const std::string s = CsvTrim(text);
    if (s.empty()) {
        // An empty date and a rejected one fill the three date bytes with different values, 0x99
        // and 0xFF, and leave the time bytes alone.
        FillPart(block6, 0x99);
        return;
    }
    double value = 0;
    int year = 0, month = 0, day = 0;
    // Only years that a two-digit BCD year on the 2000 base can hold are kept.
    if (!TryTextToDate(value, s) || !DecodeDate(value, year, month, day) || year < 2000 || year > 2099) {
        FillPart(block6, 0xFF);
        return;
    }
    block6[0] = ByteToBcd(day);
    block6[1] = ByteToBcd(month);
    block6[2] = ByteToBcd(year % 100);
}

void ParseCsvGpsTime(std::string_view text, std::uint8_t* block6)
{
    const std::string s = CsvTrim(text);
    if (s.empty()) {
        FillPart(block6 + 3, 0x99);
        return;
    }
    double value = 0;
    std::int32_t seconds = 0;
    // The day fraction becomes whole seconds; a value that rounds to 86400 or more is rejected.
    if (!TryTextToTime(value, s) || !RoundToInt32(value * kSecondsPerDay, seconds) || seconds < 0 ||
        seconds >= kSecondsPerDay) {
        FillPart(block6 + 3, 0xFF);
        return;
    }
    block6[3] = ByteToBcd(seconds / 3600);
    block6[4] = ByteToBcd(seconds / 60 % 60);
    block6[5] = ByteToBcd(seconds % 60);
}

std::string FormatCsvGpsDate(const std::uint8_t* block6, int utcOffset)
{
    stCsvDateTime dt;
    if (!ReadBcdDate(block6, dt))
        return {};
    // With a valid time the offset can move the date to the day before or after; a block with no
    // valid time keeps the stored date.
    if (ReadBcdTime(block6, dt) && !ShiftCsvDateTime(dt, utcOffset))
        return {};
    return FormatCsvDate(dt.year, dt.month, dt.day);
}

std::string FormatCsvGpsTime(const std::uint8_t* block6, int utcOffset)
{
    stCsvDateTime dt;
    if (!ReadBcdTime(block6, dt))
        return {};
    ShiftCsvDateTime(dt, utcOffset);  // on the fixed day 2000/01/01: wraps around midnight
    return FormatCsvTime(dt.hour, dt.minute, dt.second);
}

void ParseCsvLatitude(std::string_view text, std::uint8_t* position4) { ParseDegrees(text, position4, 90, 'N', 'S'); }

void ParseCsvLongitude(std::string_view text, std::uint8_t* position4) { ParseDegrees(text, position4, 180, 'E', 'W'); }

std::string FormatCsvLatitude(const std::uint8_t* position4) { return FormatDegrees(position4, 'S'); }

std::string FormatCsvLongitude(const std::uint8_t* position4) { return FormatDegrees(position4, 'W'); }

std::int32_t ParseCsvAltitude(std::string_view text)
{
    const std::string s = CsvTrim(text);
    if (s.empty())
        return kCsvNoAltitude;
    const double metres = TextToDoubleDef(s, CsvDecimalSeparator(), kNotANumber);
    if (metres == kNotANumber)
        return kCsvNoAltitude;
    // Tenths of a metre, rounded half away from zero (so that a negative
    // altitude written again reads back the same), and kept well inside the
    // range the conversion to feet takes: anything beyond is far outside the
    // radio's altitudes.
    constexpr double kLimit = 100000000.0;
    std::int32_t tenths = 0;
    if (!(std::fabs(metres * 10) < kLimit) || !RoundToInt32(metres * 10, tenths))
        return kCsvAltitudeOutOfRange;
    // The tenths of a metre are converted to the signed tenths of feet the image keeps.
    return MetresToFeetSigned(tenths);
}

std::string FormatCsvAltitude(std::int32_t tenthsOfFeet)
{
    if (tenthsOfFeet == kCsvNoAltitude)
        return {};
    const std::int32_t metres = FeetToMetresSigned(tenthsOfFeet);
    // Sign and magnitude are written apart so that tenths below zero show correctly: -5 tenths
    // gives -0.5 and -123 gives -12.3.
    const long long magnitude = std::llabs(static_cast<long long>(metres));
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld%c%lld", metres < 0 ? "-" : "", magnitude / 10, CsvDecimalSeparator(),
                  magnitude % 10);
    return text;
}

int ParseCsvUtcOffset(std::string_view text)
{
    constexpr int kInvalid = 65535;
    std::string s = CsvTrim(text);
    // Fewer than three characters cannot hold a time; 65535 marks text that cannot be read, and
    // 32767 marks the explicit "--:--" of no offset.
    if (s.size() < 3)
        return kInvalid;
    if (s == "--:--")
        return kNoUtcOffset;
    bool negative = false;
    if (s[0] < '0' || s[0] > '9') {
        if (s[0] != '+' && s[0] != '-')
            return kInvalid;
        negative = s[0] == '-';
        // After the sign the rest is trimmed again, so "+ 09:00" reads like "+09:00"; read as
        // 0.375 of a day, that gives 32400 seconds and 540 minutes.
        s = CsvTrim(std::string_view(s).substr(1));
        if (s.size() < 3)
            return kInvalid;
    }
    double value = 0;
    std::int32_t seconds = 0;
    if (!TryTextToTime(value, s) || !RoundToInt32(value * kSecondsPerDay, seconds))
        return kInvalid;
    const int minutes = seconds / 60;  // hours and minutes; seconds do not count
    return negative ? -minutes : minutes;
}

std::string FormatCsvUtcOffset(std::int16_t minutes)
{
    if (minutes == kNoUtcOffset)
        return "--:--";
    const int magnitude = std::abs(static_cast<int>(minutes));
    char text[16];
    // Zero gets no sign: 0 gives 0:00, -330 gives -5:30 and 540 gives +9:00.
    std::snprintf(text, sizeof text, "%s%d:%02d", minutes > 0 ? "+" : minutes < 0 ? "-" : "", magnitude / 60,
                  magnitude % 60);
    return text;
}
