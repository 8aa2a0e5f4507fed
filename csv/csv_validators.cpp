/*
 * Repairs or checks single values of an imported record in place, and most fixers report whether
 * they changed anything. CheckCsvGpsDateTime carries the most logic. It resolves a 6-byte BCD
 * date-time block: unreadable or invalid parts become 0x99 bytes, and a valid local date-time is
 * moved back by the image's UTC offset and written again as BCD UTC. WriteDate, WriteTime,
 * IsUnsetPart and IsDateInRange serve only that check.
 */
#include "csv/csv_validators.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/numutil.h"
#include "base/textutil.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_text.h"
#include "model/channel_fix.h"

namespace {

// The BCD byte that marks a date or time part as not set.
constexpr std::uint8_t kUnset = 0x99;
// 840 minutes; an offset of 841 or more is refused.
constexpr int kMaxUtcOffsetMinutes = 14 * 60;
constexpr std::int32_t kMaxAltitude = 328084;  // 10,000.0 m in tenths of a foot

// A part counts as unset only when all three bytes are 0x99.
bool IsUnsetPart(const std::uint8_t* bytes3) { return bytes3[0] == kUnset && bytes3[1] == kUnset && bytes3[2] == kUnset; }

void WriteDate(std::uint8_t* block6, const stCsvDateTime& dt)
{
    block6[0] = ByteToBcd(dt.day);
    block6[1] = ByteToBcd(dt.month);
    // Only the two year digits are stored, so the year must stay in 2000..2099.
    block6[2] = ByteToBcd(dt.year % 100);
}

void WriteTime(std::uint8_t* block6, const stCsvDateTime& dt)
{
    block6[3] = ByteToBcd(dt.hour);
    block6[4] = ByteToBcd(dt.minute);
    block6[5] = ByteToBcd(dt.second);
}

// 2000/01/02 up to and including 2099/12/30: the dates the radio keeps.
bool IsDateInRange(const stCsvDateTime& dt)
{
    // The bounds lie one day inside the century, so a shift of less than a day keeps the year
    // within 2000..2099 and year % 100 correct.
    const double date = EncodeDate(dt.year, dt.month, dt.day);
    return date >= EncodeDate(2000, 1, 2) && date <= EncodeDate(2099, 12, 30);
}

}  // namespace

int ParseCsvInteger(std::string_view text, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    const std::string s = CsvTrim(text);
    // TextToDoubleDef returns this value when the text does not read, so a text that really is
    // 4294967295 also counts as not a number.
    constexpr double kNotANumber = 4294967295.0;
    const double value = TextToDoubleDef(s, CsvDecimalSeparator(), kNotANumber);
    if (s.empty() || value == kNotANumber)
        return -1;
    std::int32_t result = 0;
    // Truncation toward zero: "3,7" with ',' as the separator gives 3, and "-2.9" gives -2.
    if (!TruncToInt32(value, result)) {
        if (outOfRange)
            *outOfRange = true;
        return -1;
    }
    return result;
}

bool CleanCsvText(char* field, int width) { return ReplaceInvalidSjis(field, width, ' '); }

bool SnapCsvOffset(const std::uint32_t& channelFreq, std::uint32_t& offset)
{
    const std::uint32_t snapped = SnapOffsetFrequency(channelFreq, offset);
    const bool changed = snapped != offset;
    offset = snapped;
    return changed;
}

bool SnapCsvRptOffset(std::uint32_t& offset)
{
    const std::uint32_t snapped = SnapToStepGrid(offset, 0, true);
    const bool changed = snapped != offset;
    offset = snapped;
    return changed;
}

bool FilterCsvCallSign(char* call8)
{
    bool changed = false;
    // All 8 bytes are filtered; the field is fixed width with no terminator. For example, "ab-1"
    // becomes "AB 1".
    for (int i = 0; i < 8; ++i) {
        const auto c = static_cast<unsigned char>(call8[i]);
        char out = ' ';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == ' ')
            out = static_cast<char>(c);
        else if (c >= 'a' && c <= 'z')
            out = static_cast<char>(c - ('a' - 'A'));
        changed |= out != call8[i];
        call8[i] = out;
    }
    return changed;
}

int CheckCsvGpsDateTime(std::uint8_t* block6, const std::uint8_t* image)
{
    // Time bytes that are not BCD unset the whole block, counted as a correction.
    if (!IsPackedBcd(block6 + 3, 3)) {
        std::memset(block6, kUnset, 6);
        return 1;
    }
    const int hour = BcdToByte(block6[3]), minute = BcdToByte(block6[4]), second = BcdToByte(block6[5]);
    // With the time unset, a BCD date is kept as it stands, unshifted, and still reports 1 unless
    // the date is unset too.
    if (hour == 99 && minute == 99 && second == 99) {
        if (!IsPackedBcd(block6, 3)) {
            std::memset(block6, kUnset, 3);
            return 1;
        }
        return IsUnsetPart(block6) ? 0 : 1;  // a date without a time counts as corrected
    }

    int result = 0;
    bool dateSet = true;
    // A non-BCD date is unset here, but the time is still checked and shifted below.
    if (!IsPackedBcd(block6, 3)) {
        std::memset(block6, kUnset, 3);
        result = 1;
        dateSet = false;
    } else if (IsUnsetPart(block6)) {
        dateSet = false;
    }
    // An invalid time clears the date too.
    if (!IsValidCsvTime(hour, minute, second)) {
        std::memset(block6, kUnset, 6);
        return 1;
    }

    stCsvDateTime dt;
    dt.hour = hour;
    dt.minute = minute;
    dt.second = second;
    const int offset = GetImageUtcOffset(image);
    if (dateSet) {
        dt.day = BcdToByte(block6[0]);
        dt.month = BcdToByte(block6[1]);
        dt.year = 2000 + BcdToByte(block6[2]);
        // An impossible calendar date, such as day 31 of month 2, drops only the date and leaves
        // the time unshifted.
        if (!IsValidCsvDate(dt.year, dt.month, dt.day)) {
            std::memset(block6, kUnset, 3);
            return 1;
        }
        if (!IsDateInRange(dt)) {
            std::memset(block6, kUnset, 6);
            return 1;
        }
        // The file holds local time, so the offset is subtracted; for example, local 08:30 at +540
        // becomes 23:30 of the previous day, and both the date and the time are rewritten.
        ShiftCsvDateTime(dt, -offset);
        WriteDate(block6, dt);
        WriteTime(block6, dt);
        return 0;
    }
    // No date: the time alone moves, on a fixed day; a change of day is lost.
    dt.year = 2000;
    dt.month = 10;
    dt.day = 10;
    ShiftCsvDateTime(dt, -offset);
    WriteTime(block6, dt);
    return result;
}

int CheckCsvUtcOffset(int offset, int otherwise)
{
    // 65535 is what the offset parser gives for an unreadable text.
    if (offset == 65535)
        return otherwise;
    const int magnitude = std::abs(offset);
    if (magnitude > kMaxUtcOffsetMinutes)
        return otherwise;
    // The offset is rounded toward zero to whole 5 minutes: -127 becomes -125, and 62 becomes 60.
    const int rounded = magnitude - magnitude % 5;
    return offset < 0 ? -rounded : rounded;
}

bool IsValidCsvPosition(const std::uint8_t* position4, bool latitude)
{
    const int degrees = position4[0];
    const char letter = static_cast<char>(position4[3]);
    // The degrees byte 255 (no position) fails both limits.
    const bool degreesOk = latitude ? degrees <= 90 : degrees <= 180;
    const bool letterOk = latitude ? (letter == 'N' || letter == 'S') : (letter == 'E' || letter == 'W');
    // Thousandths of a minute reach at most 59.999 minutes.
    return degreesOk && letterOk && GetBe16(position4 + 1) <= 59999;
}

bool IsValidCsvAltitude(std::int32_t tenthsOfFeet)
{
    // No altitude is accepted; otherwise the value must lie within ±10,000 m.
    return tenthsOfFeet == kCsvNoAltitude ||
           (tenthsOfFeet >= -kMaxAltitude && tenthsOfFeet <= kMaxAltitude);
}
