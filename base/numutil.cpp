/*
 * Gathers numeric helpers: range checks and double-to-int32 conversion, packed BCD, nibble and bit
 * access with block edits over a bit range, unit conversions in rounded integer arithmetic,
 * parsing of times, dates and numbers from text, fixed-point formatting, hex text and position
 * conversions. Positions are four bytes whose middle two hold minutes times 1000, high byte first;
 * the outer two are copied through. Dates are doubles counting days from 1899-12-30, and
 * TryTextToTime yields a fraction of a day.
 */
#include "base/numutil.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/textutil.h"
#include "platform/locale.h"

// ---- Ranges ---------------------------------------------------------------

bool IsInRange(std::uint32_t v, std::uint32_t low, std::uint32_t high)
{
    return low <= v && v <= high;
}

bool ClampToRange(int low, int high, int& v)
{
    if (v < low) {
        v = low;
        return true;
    }
    if (v > high) {
        v = high;
        return true;
    }
    return false;
}

bool TruncToInt32(double value, std::int32_t& out)
{
    // Both bounds are exact doubles; NaN fails both comparisons.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    // Truncation toward zero keeps every passing value inside int32: -2147483648.9 becomes
    // -2147483648 and 2147483647.9 becomes 2147483647.
    out = static_cast<std::int32_t>(value);
    return true;
}

bool RoundToInt32(double value, std::int32_t& out)
{
    // std::round sends halves away from zero, so 2.5 gives 3 and -2.5 gives -3; the bound check
    // then runs on the rounded value.
    return TruncToInt32(std::round(value), out);
}

// ---- Packed BCD and nibbles -------------------------------------------------

bool IsBcdByte(std::uint8_t b)
{
    // Both nibbles must be decimal digits: 0x59 passes, 0x5A fails.
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

bool IsPackedBcd(const std::uint8_t* bytes, int n)
{
    for (int i = 0; i < n; ++i)
        if (!IsBcdByte(bytes[i]))
            return false;
    return true;
}

int BcdToByte(std::uint8_t b)
{
    // No validity check here: 0x42 gives 42, but 0x0A gives 10.
    return (b >> 4) * 10 + (b & 0x0F);
}

std::uint8_t ByteToBcd(int v)
{
    return static_cast<std::uint8_t>((v / 10) * 16 + v % 10);
}

void WordToBcd2(std::uint8_t* out, int v)
{
    // Four decimal digits, high pair first: 1234 gives 0x12, 0x34.
    out[0] = ByteToBcd(v / 100);
    out[1] = ByteToBcd(v % 100);
}

std::uint32_t BcdBytesToInt(const std::uint8_t* bytes, int n)
{
    std::uint32_t value = 0;
    // The first byte holds the most significant pair: 0x12, 0x34 gives 1234.
    for (int i = 0; i < n; ++i)
        value = value * 100 + static_cast<std::uint32_t>(BcdToByte(bytes[i]));
    return value;
}

void IntToBcdBytes(std::uint8_t* dst, int n, std::uint32_t value)
{
    if (n < 1)
        return;
    // The field is zeroed, then filled from the last byte backwards, and digits that do not fit
    // are dropped: n = 2 and 12345 give 0x23, 0x45.
    std::fill(dst, dst + n, 0);
    for (int i = n - 1; i >= 0 && value != 0; --i) {
        dst[i] = static_cast<std::uint8_t>((value % 10) | (((value / 10) % 10) << 4));
        value /= 100;
    }
}

int GetNibble(const std::uint8_t* bytes, int i)
{
    const std::uint8_t b = bytes[i / 2];
    // An even index picks the high nibble: in 0xAB nibble 0 is 0xA and nibble 1 is 0xB.
    return (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

void SetNibble(std::uint8_t* bytes, int i, int v)
{
    std::uint8_t& b = bytes[i / 2];
    const int n = v & 0x0F;
    if (i % 2 == 0)
        b = static_cast<std::uint8_t>((b & 0x0F) | (n << 4));
    else
        b = static_cast<std::uint8_t>((b & 0xF0) | n);
}

// ---- Bit sets ---------------------------------------------------------------

bool TestBit(const std::uint8_t* bytes, int i)
{
    // Bits are numbered from the least significant bit of each byte: bit 9 is bit 1 of byte 1.
    return (bytes[i / 8] >> (i % 8)) & 1;
}

void SetBit(std::uint8_t* bytes, int i, int on)
{
    const auto mask = static_cast<std::uint8_t>(1u << (i % 8));
    if (on)
        bytes[i / 8] |= mask;
    else
        bytes[i / 8] &= static_cast<std::uint8_t>(~mask);
}

void ReverseBits(std::uint32_t& value, int n)
{
    // Mirrors the low n bits and clears the rest: n = 4 turns 0b0001 into 0b1000, and n of 0 or
    // less yields 0.
    n = std::min(n, 32);
    std::uint32_t result = 0;
    for (int i = 0; i < n; ++i)
        if (value & (1u << i))
            result |= 1u << (n - 1 - i);
    value = result;
}

namespace {

bool IsBlockInRange(int low, int high, int first, int last)
{
    // first and low are checked for negatives before IsInRange, which takes unsigned values and
    // would read a negative int as a huge number; last - first + 1 >= 1 requires last >= first.
    return first >= 0 && low >= 0 && last - first + 1 >= 1
        && IsInRange(first, low, high) && IsInRange(last, low, high);
}

std::vector<std::uint8_t> ReadBits(const std::uint8_t* bits, int low, int high)
{
    std::vector<std::uint8_t> list;
    // One byte per bit, element k holding bit low + k; each block edit reads the whole low..high
    // range, edits this list and writes it back, so bits outside the range stay as they were.
    list.reserve(high - low + 1);
    for (int i = low; i <= high; ++i)
        list.push_back(TestBit(bits, i) ? 1 : 0);
    return list;
}

void WriteBits(std::uint8_t* bits, int low, const std::vector<std::uint8_t>& list)
{
    for (std::size_t k = 0; k < list.size(); ++k)
        SetBit(bits, low + static_cast<int>(k), list[k]);
}

}  // namespace

void CarryBitBlock(std::uint8_t* bits, int low, int high, int first, int last, int dir)
{
    if (!IsBlockInRange(low, high, first, last))
        return;
    // Moves the block one place toward dir and puts the displaced neighbour bit on the block's
    // other side; nothing moves if that neighbour lies outside low..high.
    const int neighbour = dir < 0 ? first - 1 : last + 1;
    if (neighbour < low || neighbour > high)
        return;
    auto list = ReadBits(bits, low, high);
    const auto b = list.begin();
    // With first 2 and last 4, dir < 0 leaves bits 1..4 holding old bits 2, 3, 4, 1, and dir > 0
    // leaves bits 2..5 holding old bits 5, 2, 3, 4.
    if (dir < 0)  // neighbour goes behind the block
        std::rotate(b + (neighbour - low), b + (first - low), b + (last - low) + 1);
    else          // neighbour goes in front of the block
        std::rotate(b + (first - low), b + (neighbour - low), b + (neighbour - low) + 1);
    WriteBits(bits, low, list);
}

void InsertBitBlock(std::uint8_t* bits, int low, int high, int first, int last, int value)
{
    if (!IsBlockInRange(low, high, first, last))
        return;
    auto list = ReadBits(bits, low, high);
    const std::size_t length = list.size();
    // Bits pushed past high are lost when the list is cut back to its length: first 2, last 3 in
    // 0..7 moves bits 2..5 to 4..7 and drops 6 and 7.
    list.insert(list.begin() + (first - low), last - first + 1, value ? 1 : 0);
    list.resize(length);
    WriteBits(bits, low, list);
}

void DeleteBitBlock(std::uint8_t* bits, int low, int high, int first, int last, int value)
{
    if (!IsBlockInRange(low, high, first, last))
        return;
    auto list = ReadBits(bits, low, high);
    list.erase(list.begin() + (first - low), list.begin() + (last - low) + 1);
    // The removed bits are replaced at the high end, so the range keeps its length.
    list.insert(list.end(), last - first + 1, value ? 1 : 0);
    WriteBits(bits, low, list);
}

// ---- Units ------------------------------------------------------------------

std::uint32_t ConvertDistanceUnit(std::uint32_t value, std::uint32_t invalid, int from, int to)
{
    // Metres per unit, indexed by unit number 0..2; the 64-bit product is divided and truncated,
    // so 10 of unit 1 in unit 0 gives 18520 / 1000 = 18.
    static const std::uint32_t kMetres[] = {1000, 1852, 1609};
    // Zero and the invalid marker pass through unchanged, as does any value when both units are
    // the same, even an unknown unit.
    if (value == 0 || value == invalid || from == to)
        return value;
    if (from < 0 || from > 2 || to < 0 || to > 2)
        return invalid;
    return static_cast<std::uint32_t>(std::uint64_t{value} * kMetres[from] / kMetres[to]);
}

// 65535 is passed as the invalid marker for these speed conversions.
std::uint32_t KnotsToKmh(std::uint32_t v) { return ConvertDistanceUnit(v, 65535, kUnitNauticalMile, kUnitKm); }
std::uint32_t KnotsToMph(std::uint32_t v) { return ConvertDistanceUnit(v, 65535, kUnitNauticalMile, kUnitStatuteMile); }
std::uint32_t KmhToKnots(std::uint32_t v) { return ConvertDistanceUnit(v, 65535, kUnitKm, kUnitNauticalMile); }
std::uint32_t MphToKnots(std::uint32_t v) { return ConvertDistanceUnit(v, 65535, kUnitStatuteMile, kUnitNauticalMile); }

std::uint32_t FeetToMetres(std::uint32_t v)
{
    // Multiplies by 0.3048 with rounding, splitting v at 10000 so the partial products stay within
    // 32 bits: 12345 gives 3048 + 715 = 3763.
    return (v / 10000) * 3048 + ((v % 10000) * 3048 + 5000) / 10000;
}

std::uint32_t MetresToFeet(std::uint32_t v)
{
    // Multiplies by 3.2808399 (32808.399 per 10000) with rounding, with v split into q and r at
    // 10000: 10000 gives 32808.
    const std::uint32_t q = v / 10000;
    const std::uint32_t r = v % 10000;
    const std::uint32_t t = 8399 * q;
    return 32800 * q + t / 1000 + (10 * (t % 1000) + 32800 * r + (8399 * r + 500) / 1000 + 5000) / 10000;
}

namespace {

std::uint32_t Magnitude(std::int32_t v)
{
    // Subtracting in unsigned gives the magnitude of INT32_MIN, 2147483648, without signed
    // overflow.
    return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}

std::int32_t WithSign(std::uint32_t magnitude, std::int32_t sign)
{
    return sign < 0 ? static_cast<std::int32_t>(0u - magnitude) : static_cast<std::int32_t>(magnitude);
}

}  // namespace

// Converts the magnitude and reapplies the sign, so rounding is symmetric about zero: -12345 gives
// -3763.
std::int32_t FeetToMetresSigned(std::int32_t v) { return WithSign(FeetToMetres(Magnitude(v)), v); }
std::int32_t MetresToFeetSigned(std::int32_t v) { return WithSign(MetresToFeet(Magnitude(v)), v); }

int FahrenheitToTenthsCelsius(std::int16_t f)
{
    // q is hundredths of a degree, truncated toward zero; adding or subtracting 5 before the
    // truncating division by 10 rounds half away from zero: 100 gives 3777, then 378, and 0 gives
    // -1777, then -178.
    const int q = (f - 32) * 500 / 9;
    return f >= 32 ? (q + 5) / 10 : (q - 5) / 10;
}

// Factor 2.54 with rounding: 100 hundredths of an inch give 254 tenths of a millimetre.
std::uint32_t HundredthsInchToTenthsMm(std::uint16_t v) { return (254u * v + 50) / 100; }
// Factor 4.47 with rounding: 10 gives 45.
std::uint32_t MphToTenthsMps(std::uint16_t v) { return (447u * v + 50) / 100; }
// v x 1609.344 truncated, in exact integer arithmetic.
std::uint32_t MphToTenthsKmh(std::uint16_t v)
{
    // The product needs 64 bits, since 65535 x 1609344 exceeds 32 bits; the second step rounds to
    // hundreds: 60 gives 96560, then 966.
    return static_cast<std::uint32_t>((std::uint64_t{v} * 1609344 / 1000 + 50) / 100);
}
// Factor 0.869 with rounding: 10 gives 87.
std::uint32_t MphToTenthsKnots(std::uint16_t v) { return (869u * v + 50) / 100; }
std::uint32_t TenthsMbarToTenthsInHg(std::uint32_t v)
{
    // Factor 0.02953 with rounding: 10132 gives 299.
    return static_cast<std::uint32_t>((2953ull * v + 50000) / 100000);
}
std::uint32_t TenthsMbarToMmHg(std::uint32_t v)
{
    // Factor 0.07501, which is 0.7501 per whole millibar, with rounding: 10132 gives 760.
    return static_cast<std::uint32_t>((7501ull * v + 50000) / 100000);
}

// ---- Texts and numbers ------------------------------------------------------

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpaces(std::string_view s)
{
    // Only spaces and tabs are trimmed.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads 1..4 digits at pos into v.
bool ReadNumber(std::string_view s, std::size_t& pos, int& v, std::size_t maxDigits = 4)
{
    const std::size_t start = pos;
    v = 0;
    // Stops after maxDigits digits and fails if another digit follows, so with maxDigits 2 the
    // text 123 fails; pos is left after the digits read.
    while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxDigits)
        v = v * 10 + (s[pos++] - '0');
    return pos > start && (pos == s.size() || !IsDigit(s[pos]));
}

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counts years from March so the leap day falls last in the year; 1970-01-01 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Day 0 of the encoded dates is 1899-12-30, 25569 days before 1970-01-01.
constexpr std::int64_t kDaysFrom1899To1970 = 25569;

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

double EncodeDate(int year, int month, int day)
{
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
                               + kDaysFrom1899To1970);
}

bool DecodeDate(double value, int& year, int& month, int& day)
{
    // 0001-01-01 .. 9999-12-31, checked before the cast.
    if (!(value >= -693593.0 && value < 2958466.0))
        return false;
    // floor drops the time of day, so 25569.75 decodes as 1970-01-01; the rest inverts
    // DaysFromCivil, with months counted from March.
    std::int64_t z = static_cast<std::int64_t>(std::floor(value)) - kDaysFrom1899To1970 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the civil year after their March-based year.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
    return true;
}

bool TryTextToTime(double& out, std::string_view text)
{
    out = 0;
    std::string_view s = TrimSpaces(text);
    int half = 0;  // 1 AM, 2 PM
    // An AM or PM suffix is matched ignoring case and removed together with the spaces before it.
    if (s.size() >= 2) {
        const std::string_view tail = s.substr(s.size() - 2);
        if (EqualsIgnoringAsciiCase(tail, "AM") || EqualsIgnoringAsciiCase(tail, "PM")) {
            half = EqualsIgnoringAsciiCase(tail, "AM") ? 1 : 2;
            s = TrimSpaces(s.substr(0, s.size() - 2));
        }
    }
    std::size_t pos = 0;
    int h = 0, m = 0, sec = 0;
    // Hours, minutes and optional seconds take one or two digits each, separated by colons.
    if (!ReadNumber(s, pos, h, 2) || pos >= s.size() || s[pos++] != ':' || !ReadNumber(s, pos, m, 2))
        return false;
    if (pos < s.size()) {
        if (s[pos++] != ':' || !ReadNumber(s, pos, sec, 2) || pos != s.size())
            return false;
    }
    if (half != 0) {
        if (h < 1 || h > 12)
            return false;
        // 12 AM becomes 0 and 12 PM stays 12; other PM hours gain 12.
        h = h % 12 + (half == 2 ? 12 : 0);
    }
    if (h > 23 || m > 59 || sec > 59)
        return false;
    // A fraction of a day: 18:00 gives 0.75.
    out = (h * 3600 + m * 60 + sec) / 86400.0;
    return true;
}

bool TryTextToDate(double& out, std::string_view text)
{
    out = 0;
    // Order of year, month and day from the locale's short date format.
    const std::string& format = platform::GetSystemLocale().shortDateFormat;
    std::string order;
    char formatSep = 0;
    // The first y, M and d letters of the format give the field order, and the first other
    // character apart from spaces and apostrophes gives its separator; lowercase m is not a month
    // letter. For dd.MM.yyyy the order is dmy and the separator a dot.
    for (char c : format) {
        const char k = (c == 'y' || c == 'Y') ? 'y' : (c == 'M') ? 'm' : (c == 'd' || c == 'D') ? 'd' : 0;
        if (k != 0 && order.find(k) == std::string::npos)
            order += k;
        else if (k == 0 && formatSep == 0 && c != ' ' && c != '\'')
            formatSep = c;
    }
    // Without all three letters the order falls back to year, month, day.
    if (order.size() != 3)
        order = "ymd";

    const std::string_view s = TrimSpaces(text);
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t pos = 0;
    char sep = 0;
    while (true) {
        // A part that is missing or longer than four digits fails, as does a separator after the
        // third part.
        if (count == 3 || !ReadNumber(s, pos, parts[count]))
            return false;
        ++count;
        if (pos == s.size())
            break;
        const char c = s[pos++];
        if (sep == 0) {
            // The first separator may be the locale's, a slash, a dash or a dot, and later
            // separators must repeat it.
            if (c != formatSep && c != '/' && c != '-' && c != '.')
                return false;
            sep = c;
        } else if (c != sep) {
            return false;
        }
    }
    int year = -1, month = 0, day = 0;
    if (count == 3) {
        for (int i = 0; i < 3; ++i) {
            const char k = order[i];
            (k == 'y' ? year : k == 'm' ? month : day) = parts[i];
        }
        // Years below 100 are read as 2000 plus the year, so 3.4.25 in dmy order is 3 April 2025.
        if (year < 100)
            year += 2000;
    } else if (count == 2) {  // month and day of the current year
        std::string md = order;
        // Two parts keep the locale's month and day order with the year removed.
        md.erase(md.find('y'), 1);
        for (int i = 0; i < 2; ++i)
            (md[i] == 'm' ? month : day) = parts[i];
        // The year comes from the system clock's date, taken in UTC.
        const auto today = std::chrono::year_month_day(
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        year = static_cast<int>(today.year());
    } else {
        return false;
    }
    // The day is checked against the month's length, including Gregorian leap years.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = EncodeDate(year, month, day);
    // Fails for the one date that encodes as 0, 1899-12-30.
    return std::lround(out) != 0;
}

double TextToDoubleDef(std::string_view text, char sep, double def)
{
    std::string s(text);
    // Only digits, sep and a leading minus are accepted, and sep becomes a dot for from_chars; a
    // dot that is not sep, a plus, an exponent or a space yields def. With sep ',', -12,5 gives
    // -12.5 and 1.5 gives def.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == sep)
            s[i] = '.';
        else if (!(IsDigit(c) || (c == '-' && i == 0)))
            return def;
    }
    double value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // Empty text, a lone minus or two separators fail here and also yield def.
    if (ec != std::errc() || ptr != end)
        return def;
    return value;
}

namespace {

// White space as the C library counts it in the "C" locale.
std::string_view SkipCSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    return text.substr(i);
}

}  // namespace

double LeadingDecimal(std::string_view text)
{
    text = SkipCSpace(text);
    std::size_t i = 0;
    // Reads an optional sign, digits and an optional fraction, stopping at the first other
    // character, with no exponent: "  -3.5kg" gives -3.5, and text without digits gives 0.
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return 0.0;
    double value = 0;
    // The sign is skipped and applied by hand, since from_chars rejects a leading plus.
    std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    return negative ? -value : value;
}

std::optional<std::int64_t> LeadingCNumber(std::string_view text, int base)
{
    text = SkipCSpace(text);
    // After white space and an optional sign, reads hex digits when base is 16, else decimal
    // digits, up to the first other character; no digits gives 0.
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // A "0x" counts as the prefix only when a hex digit follows it; else the
    // number is the "0".
    if (base == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigitValue(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = base == 16 ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (d < 0)
            break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Checked after each digit, so the magnitude never exceeds 0xFFFFFFFF and cannot overflow;
        // the sign is applied afterwards, so -4294967295 is accepted.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    const auto v = static_cast<std::int64_t>(value);
    return negative ? -v : v;
}

std::string DoubleToTextFixed(double value, char sep, int precision, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Significant digits are held to 1..18 and decimals to 0..18.
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);

    // Rounded to `precision` significant digits: d.ddd e exponent.
    char sci[64];
    const auto sciEnd = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, precision - 1).ptr;
    const std::string_view sv(sci, static_cast<std::size_t>(sciEnd - sci));
    const std::size_t epos = sv.find('e');
    // The exponent is read back from the scientific text, so 1.23e+05 gives 5; LeadingCNumber
    // accepts the plus sign.
    const int exponent = value == 0 ? 0 : static_cast<int>(LeadingCNumber(sv.substr(epos + 1), 10).value_or(0));

    std::string result;
    // An integer part longer than precision cannot be written in fixed form, so the scientific
    // text is returned with E: 123456 at precision 3 gives 1.23E+05, with sep as the point.
    if (exponent + 1 > precision) {
        result.assign(sv);
        for (char& c : result) {
            if (c == '.')
                c = sep;
            else if (c == 'e')
                c = 'E';
        }
        return result;
    }
    // When the wanted decimals end within the significant digits, to_chars formats the fixed text
    // directly.
    if (exponent + 1 + digits <= precision) {
        // The decimals cut before the significant digits end: one rounding.
        // A tie at the last decimal rounds away from zero, as in decimal
        // arithmetic, not to even.
        const double scaled = value * std::pow(10.0, digits);
        // Below 2^52 a scaled fraction of exactly 0.5 is an exact tie; moving value one step away
        // from zero makes to_chars round away, so 0.125 with 2 decimals gives 0.13.
        if (std::fabs(scaled) < 4503599627370496.0 && std::fabs(scaled - std::trunc(scaled)) == 0.5)
            value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
        char fixed[400];
        const auto fixedEnd = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, digits).ptr;
        result.assign(fixed, fixedEnd);
    } else {
        // Pad the significant digits with zeros up to `digits` decimals.
        std::string mantissa;
        // Otherwise the rounded digits of the scientific text are placed around the point and
        // padded with zeros: 1234.5678 at precision 6 with 4 decimals gives 1234.5700, and
        // 0.000123456 at precision 3 with 8 decimals gives 0.00012300.
        for (char c : sv.substr(0, epos))
            if (IsDigit(c))
                mantissa += c;
        std::string intPart, fracPart;
        if (exponent >= 0) {
            intPart = mantissa.substr(0, exponent + 1);
            fracPart = mantissa.substr(exponent + 1);
        } else {
            intPart = "0";
            fracPart = std::string(-exponent - 1, '0') + mantissa;
        }
        fracPart.resize(digits, '0');
        result = (value < 0 ? "-" : "") + intPart + (digits > 0 ? "." + fracPart : "");
    }
    if (result[0] == '-' && result.find_first_of("123456789") == std::string::npos)
        result.erase(0, 1);  // no "-0.00"
    const std::size_t dot = result.find('.');
    if (dot != std::string::npos)
        result[dot] = sep;
    return result;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int HexTextToBytes(std::uint8_t* out, std::string_view text, int n)
{
    // n counts hex digits, at most 255, written into (n + 1) / 2 bytes, high nibble first: A1F
    // with n 3 gives 0xA1, 0xF0.
    n = std::clamp(n, 0, 255);
    for (int i = 0; i < n; ++i) {
        const char c = i < static_cast<int>(text.size()) ? text[i] : '\0';
        // A non-hex character, or text shorter than n, returns -1 and leaves the bytes already
        // written.
        const int v = HexDigitValue(c);
        if (v < 0)
            return -1;
        std::uint8_t& b = out[i / 2];
        if (i % 2 == 0)
            b = static_cast<std::uint8_t>(v << 4);
        else
            b = static_cast<std::uint8_t>(b | v);
    }
    return 0;
}

void AppendHexBytes(std::string& out, const std::uint8_t* bytes, std::size_t n)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
}

char* CopyCharsReturnEnd(char* dst, const char* src)
{
    // Copies up to but not including the terminator and returns the end, so calls can be chained.
    while (*src)
        *dst++ = *src++;
    return dst;
}

std::string GetDegreeSign(bool flag)
{
    return std::string(1, static_cast<char>(flag ? 0xDF : 0xB0));
}

// ---- Positions ----------------------------------------------------------------

namespace {

unsigned StoredMinutes(const std::uint8_t* pos)
{
    // Bytes 1 and 2, high byte first, hold minutes times 1000.
    return (static_cast<unsigned>(pos[1]) << 8) | pos[2];
}

// Value of up to `count` leading digit characters (others count as 0).
unsigned DigitsValue(std::string_view in, std::size_t count)
{
    unsigned v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Missing or non-digit characters count as 0, so "7" with count 2 gives 70.
        const char c = i < in.size() ? in[i] : '0';
        v = v * 10 + (IsDigit(c) ? static_cast<unsigned>(c - '0') : 0);
    }
    return v;
}

}  // namespace

void PositionToDegMinSec(std::uint8_t* out, const std::uint8_t* pos)
{
    const unsigned m = StoredMinutes(pos);
    unsigned minutes = m / 1000;
    std::uint8_t bcd[2];
    // The thousandths of a minute become four digits of ten-thousandths for
    // MinuteFractionToSecondsText: m = 12500 gives 12 minutes and 5000, then 30 seconds.
    WordToBcd2(bcd, static_cast<int>((m % 1000) * 10));
    const char fraction[4] = {static_cast<char>('0' + (bcd[0] >> 4)), static_cast<char>('0' + (bcd[0] & 0x0F)),
                              static_cast<char>('0' + (bcd[1] >> 4)), static_cast<char>('0' + (bcd[1] & 0x0F))};
    std::string secondsText;
    unsigned seconds = 0;
    // A carry means the seconds rounded to 60: m = 12999 becomes 13 minutes 0 seconds, and at 59
    // minutes the result stops at 59 minutes 59 seconds.
    if (MinuteFractionToSecondsText(secondsText, std::string_view(fraction, 4)) == 1) {
        if (minutes >= 59) {
            minutes = 59;
            seconds = 59;
        } else {
            ++minutes;
        }
    } else {
        seconds = DigitsValue(secondsText, 2);
    }
    out[0] = pos[0];
    out[1] = static_cast<std::uint8_t>(minutes);
    out[2] = static_cast<std::uint8_t>(seconds);
    out[3] = pos[3];
}

void PositionToDegMinHundredths(std::uint8_t* out, const std::uint8_t* pos)
{
    const unsigned m = StoredMinutes(pos);
    out[0] = pos[0];
    out[1] = static_cast<std::uint8_t>(m / 1000);
    // Thousandths are truncated to hundredths: m = 12345 gives 12 and 34.
    out[2] = static_cast<std::uint8_t>((m % 1000) / 10);
    out[3] = pos[3];
}

void PositionToDecimalDegrees(std::uint8_t* out, const std::uint8_t* pos)
{
    const unsigned m = StoredMinutes(pos);
    // m / 6 is ten-thousandths of a degree, rounded and capped at 9999, then split into two bytes
    // of 0..99: m = 30000 gives 5000, stored as 50 and 0.
    const unsigned d = std::min((10 * m / 6 + 5) / 10, 9999u);
    out[0] = pos[0];
    out[1] = static_cast<std::uint8_t>(d / 100);
    out[2] = static_cast<std::uint8_t>(d % 100);
    out[3] = pos[3];
}

std::string SecondsToMinuteFractionText(std::string_view in)
{
    if (in.empty())
        return "000";
    char buf[16];
    // Two digits of seconds become thousandths of a minute, truncated: 30 gives 500 and 59 gives
    // 983.
    std::snprintf(buf, sizeof buf, "%03u", 1000 * DigitsValue(in, 2) / 60);
    return buf;
}

int MinuteFractionToSecondsText(std::string& out, std::string_view in)
{
    if (in.empty()) {
        out = "00";
        return 0;
    }
    // t counts half seconds from four digits of ten-thousandths of a minute; adding the odd half
    // rounds half up: 5000 gives t = 60 and 30 seconds.
    const unsigned t = 60 * DigitsValue(in, 4) / 5000;
    const unsigned seconds = t / 2 + t % 2;
    // Rounding up to 60 returns 1 with 00 so the caller carries into the minutes: 9990 gives t =
    // 119, then 60.
    if (seconds >= 60) {
        out = "00";
        return 1;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", seconds);
    out = buf;
    return 0;
}
