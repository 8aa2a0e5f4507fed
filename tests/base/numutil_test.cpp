/*
 * Tests the numeric helpers: range checks and float-to-int conversion, packed BCD and nibbles, bit
 * access and bit-block moves, unit conversions, number, time and date text, and position display
 * forms. Bits and BitText turn a '0'/'1' text, bit 0 first, into four bytes through SetBit and
 * back through TestBit, so the block cases read left to right from bit 0. One test runs under a
 * decimal-comma locale to show that number text does not follow the process locale.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "base/numutil.h"
#include "support/decimal_comma.h"
#include "support/test_env.h"

namespace {

// Bits written as a text, bit 0 first: "10000001" sets bits 0 and 7.
std::array<std::uint8_t, 4> Bits(const std::string& text)
{
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < text.size(); ++i)
        SetBit(bytes.data(), static_cast<int>(i), text[i] == '1');
    return bytes;
}

std::string BitText(const std::array<std::uint8_t, 4>& bytes, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += TestBit(bytes.data(), i) ? '1' : '0';
    return s;
}

}  // namespace

TEST(NumUtilRange, UnsignedComparisonAndClamp)
{
    EXPECT_TRUE(IsInRange(5, 0, 9));
    EXPECT_FALSE(IsInRange(-1, 0, 9));  // negative is huge when unsigned
    EXPECT_TRUE(IsInRange(0xFFFFFFFFu, 0, 0xFFFFFFFFu));
    int v = -3;
    // ClampToRange returns true only when it had to change the value; 10 is already in range.
    EXPECT_TRUE(ClampToRange(0, 10, v));
    EXPECT_EQ(v, 0);
    v = 11;
    EXPECT_TRUE(ClampToRange(0, 10, v));
    EXPECT_EQ(v, 10);
    v = 10;
    EXPECT_FALSE(ClampToRange(0, 10, v));
}

TEST(NumUtilRange, FloatToIntConversionsRejectOutOfRange)
{
    std::int32_t out = 7;
    EXPECT_FALSE(TruncToInt32(3e9, out));
    EXPECT_FALSE(TruncToInt32(-2147483649.0, out));
    EXPECT_FALSE(TruncToInt32(std::nan(""), out));
    // 2147483647.5 rounds up to 2147483648, one past the int32 maximum.
    EXPECT_FALSE(RoundToInt32(2147483647.5, out));
    // Every failed conversion left out at its earlier value 7.
    EXPECT_EQ(out, 7);
    // Truncating toward zero brings -2147483648.9 to the int32 minimum, which is in range.
    EXPECT_TRUE(TruncToInt32(-2147483648.9, out));
    EXPECT_EQ(out, std::numeric_limits<std::int32_t>::min());
    // Ties round away from zero in both directions.
    EXPECT_TRUE(RoundToInt32(-2.5, out));
    EXPECT_EQ(out, -3);
    EXPECT_TRUE(RoundToInt32(2.5, out));
    EXPECT_EQ(out, 3);
}

TEST(NumUtilBcd, PackedBcdAndNibbles)
{
    std::uint8_t b[3];
    // Digits are packed two per byte, most significant first: 12345 in three bytes is 01 23 45.
    IntToBcdBytes(b, 3, 12345);
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x23);
    EXPECT_EQ(b[2], 0x45);
    EXPECT_EQ(BcdBytesToInt(b, 3), 12345u);
    EXPECT_EQ(BcdBytesToInt(b, 0), 0u);
    IntToBcdBytes(b, 2, 12345);  // the top digit does not fit
    EXPECT_EQ(b[0], 0x23);
    EXPECT_EQ(b[1], 0x45);

    EXPECT_TRUE(IsBcdByte(0x99));
    EXPECT_FALSE(IsBcdByte(0x9A));
    EXPECT_FALSE(IsBcdByte(0xA0));
    // IsPackedBcd checks only the first n bytes: the low nibble F of 0x3F fails only when n covers
    // it.
    const std::uint8_t bad[2] = {0x12, 0x3F};
    EXPECT_FALSE(IsPackedBcd(bad, 2));
    EXPECT_TRUE(IsPackedBcd(bad, 1));
    EXPECT_TRUE(IsPackedBcd(bad, 0));
    EXPECT_EQ(BcdToByte(0x59), 59);
    EXPECT_EQ(ByteToBcd(59), 0x59);
    WordToBcd2(b, 2359);
    EXPECT_EQ(b[0], 0x23);
    EXPECT_EQ(b[1], 0x59);

    // Nibble 0 is the high half of byte 0, and nibble 3 is the low half of byte 1.
    std::uint8_t n[2] = {0xAB, 0xCD};
    EXPECT_EQ(GetNibble(n, 0), 0xA);
    EXPECT_EQ(GetNibble(n, 3), 0xD);
    SetNibble(n, 2, 0x15);  // only the low 4 bits count
    SetNibble(n, 1, 0x0);
    // Clearing nibble 1 turns 0xAB into 0xA0; setting nibble 2 from 0x15 gives 0xCD a high half of
    // 5, so 0x5D.
    EXPECT_EQ(n[0], 0xA0);
    EXPECT_EQ(n[1], 0x5D);
}

TEST(NumUtilBits, BitNumberingAndReverse)
{
    std::uint8_t bytes[2] = {0, 0};
    // Bit 9 is bit 1 of byte 1, counting from the least significant bit of each byte, hence 0x02.
    SetBit(bytes, 9, 1);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_TRUE(TestBit(bytes, 9));
    SetBit(bytes, 9, 0);
    EXPECT_EQ(bytes[1], 0x00);

    std::uint32_t v = 0xF1;  // bits above n are dropped
    // Only the low four bits 0001 take part; reversed they are 1000 = 8.
    ReverseBits(v, 4);
    EXPECT_EQ(v, 0x8u);
    v = 0x1;
    ReverseBits(v, 32);
    EXPECT_EQ(v, 0x80000000u);
    v = 5;
    ReverseBits(v, 0);
    EXPECT_EQ(v, 0u);
}

TEST(NumUtilBits, BlockOperations)
{
    struct Case {
        const char* name;
        const char* before;
        int op;  // 0 insert, 1 delete, 2 carry
        int low, high, first, last, arg;
        const char* after;
    };
    // Insert shifts the bits from first upward by the block length, drops those pushed past high
    // and fills the block with arg. Delete shifts the bits above last down and fills the freed top
    // with arg. Carry moves the block one place toward the sign of arg and puts the neighbour it
    // passes on the other side. A reversed block, or one reaching outside low..high, leaves the
    // bits as they were.
    const Case cases[] = {
        {"insert ones at 2", "10000001", 0, 0, 7, 2, 3, 1, "10110000"},
        {"delete 2..3 filling 0", "10110001", 1, 0, 7, 2, 3, 0, "10000100"},
        {"delete fills top with 1", "00000000", 1, 0, 7, 0, 0, 1, "00000001"},
        {"carry 4..5 down", "00001100", 2, 0, 7, 4, 5, -1, "00011000"},
        {"carry 4..5 up", "00001101", 2, 0, 7, 4, 5, 1, "00000111"},
        {"insert within a sub-range", "11111111", 0, 2, 5, 3, 3, 0, "11101111"},
        {"first after last", "10110001", 1, 0, 7, 3, 2, 0, "10110001"},
        {"block beyond high", "10110001", 0, 0, 7, 6, 8, 1, "10110001"},
        {"block below low", "10110001", 1, 2, 7, 1, 3, 0, "10110001"},
        {"carry neighbour outside", "11000000", 2, 0, 7, 0, 1, -1, "11000000"},
    };
    // Trace of the first case: bits 2..5 of 10000001 move to 4..7, bits 6 and 7 fall off, and 2..3
    // become 1, giving 10110000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bits = Bits(c.before);
        bits[1] = 0xA5;  // bits beyond the range stay
        if (c.op == 0)
            InsertBitBlock(bits.data(), c.low, c.high, c.first, c.last, c.arg);
        else if (c.op == 1)
            DeleteBitBlock(bits.data(), c.low, c.high, c.first, c.last, c.arg);
        else
            CarryBitBlock(bits.data(), c.low, c.high, c.first, c.last, c.arg);
        EXPECT_EQ(BitText(bits, 8), c.after);
        EXPECT_EQ(bits[1], 0xA5);
    }
}

TEST(NumUtilUnits, DistanceAndSpeed)
{
    // Unit code 3 in either position yields 65535, and equal codes return the value unchanged.
    EXPECT_EQ(ConvertDistanceUnit(100, 65535, 1, 0), 185u);
    EXPECT_EQ(ConvertDistanceUnit(65535, 65535, 1, 0), 65535u);
    EXPECT_EQ(ConvertDistanceUnit(0, 65535, 1, 0), 0u);
    EXPECT_EQ(ConvertDistanceUnit(100, 65535, 3, 0), 65535u);
    EXPECT_EQ(ConvertDistanceUnit(100, 65535, 0, 3), 65535u);
    EXPECT_EQ(ConvertDistanceUnit(100, 65535, 2, 2), 100u);
    EXPECT_EQ(ConvertDistanceUnit(4000000, 0, 0, 1), 2159827u);  // no 32-bit overflow in metres
    // Results truncate: 100 knots is 185.2 km/h, and 185 km/h is 99.89 knots, so the round trip
    // gives 99.
    EXPECT_EQ(KnotsToKmh(100), 185u);
    EXPECT_EQ(KnotsToMph(100), 115u);
    EXPECT_EQ(KmhToKnots(185), 99u);
    EXPECT_EQ(MphToKnots(115), 99u);
    EXPECT_EQ(KnotsToKmh(65535), 65535u);
}

TEST(NumUtilUnits, LengthsTemperaturesAndWeather)
{
    // Feet to metres truncates (3.048 to 3), while metres to feet rounds (3280.84 to 3281); the
    // signed forms mirror this about zero.
    EXPECT_EQ(FeetToMetres(10), 3u);
    EXPECT_EQ(FeetToMetresSigned(-10), -3);
    EXPECT_EQ(MetresToFeet(1000), 3281u);
    EXPECT_EQ(MetresToFeet(3048), 10000u);
    EXPECT_EQ(MetresToFeetSigned(-1000), -3281);
    EXPECT_EQ(FeetToMetres(4000000000u), 1219200000u);  // no 32-bit overflow

    // Results are rounded tenths of a degree: 0 F is -17.78 C, so -178.
    EXPECT_EQ(FahrenheitToTenthsCelsius(212), 1000);
    EXPECT_EQ(FahrenheitToTenthsCelsius(32), 0);
    EXPECT_EQ(FahrenheitToTenthsCelsius(0), -178);
    EXPECT_EQ(FahrenheitToTenthsCelsius(-40), -400);

    EXPECT_EQ(HundredthsInchToTenthsMm(100), 254u);
    // These round: 10 mph is 4.47 m/s, or 44.7 tenths, so 45; 65535 mph gives 1054684 with no
    // 16-bit cap.
    EXPECT_EQ(MphToTenthsMps(10), 45u);
    EXPECT_EQ(MphToTenthsKmh(125), 2012u);
    EXPECT_EQ(MphToTenthsKmh(65535), 1054684u);
    EXPECT_EQ(MphToTenthsKnots(10), 87u);
    // 1013.2 mbar is 29.92 inHg and 759.96 mmHg, giving 299 tenths and 760.
    EXPECT_EQ(TenthsMbarToTenthsInHg(10132), 299u);
    EXPECT_EQ(TenthsMbarToMmHg(10132), 760u);
}

TEST(NumUtilText, TextToDoubleDef)
{
    struct Case {
        const char* text;
        double expected;
    };
    // With ',' as separator only an optional minus, digits and at most one comma are accepted;
    // '.', an exponent, a blank, an empty text or a bare sign give the default 99.
    const Case cases[] = {
        {"-1,5", -1.5}, {"12", 12.0}, {",25", 0.25}, {"1-5", 99.0}, {"1,2,3", 99.0},
        {"", 99.0},     {"-", 99.0},  {"1.5", 99.0}, {"1e5", 99.0}, {" 1", 99.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TextToDoubleDef(c.text, ',', 99.0), c.expected) << c.text;
}

TEST(NumUtilText, DoubleToTextFixed)
{
    // The third argument limits significant digits and the fourth sets the decimals: 1.23456 keeps
    // 1.23 and is then padded to five places.
    EXPECT_EQ(DoubleToTextFixed(145.5, ',', 15, 3), "145,500");
    EXPECT_EQ(DoubleToTextFixed(1.23456, '.', 3, 5), "1.23000");
    EXPECT_EQ(DoubleToTextFixed(0.005, '.', 15, 1), "0.0");
    // A negative value that rounds to zero is written without a minus sign.
    EXPECT_EQ(DoubleToTextFixed(-0.0004, '.', 15, 2), "0.00");
    EXPECT_EQ(DoubleToTextFixed(-12.5, '.', 15, 0), "-13");  // a tie rounds away from zero
    EXPECT_EQ(DoubleToTextFixed(0.125, '.', 15, 2), "0.13");
    EXPECT_EQ(DoubleToTextFixed(0.000123456, '.', 3, 6), "0.000123");
    // 99.96 at three significant digits is 100, still written with two decimals.
    EXPECT_EQ(DoubleToTextFixed(99.96, '.', 3, 2), "100.00");
    // 12345 has more integer digits than the three allowed, so the exponent form is used.
    EXPECT_EQ(DoubleToTextFixed(12345.0, '.', 3, 0).find('E') != std::string::npos, true);
}

TEST(NumUtilText, LeadingDecimalAndLeadingCNumber)
{
    struct Decimal {
        const char* text;
        double value;
    };
    // LeadingDecimal skips spaces and tabs, takes an optional sign, digits and one '.', and stops
    // at the first byte it cannot use; hex, exponents, infinity and ',' are not read, and no
    // digits gives 0.
    const Decimal decimals[] = {
        {"145.5", 145.5}, {" \t-0.6MHz", -0.6}, {"+70.7", 70.7}, {".5", 0.5},  {"5.", 5.0},  {"1.2.3", 1.2},
        {"0x64", 0.0},    {"1e9", 1.0},          {"inf", 0.0},    {"-", 0.0},   {".", 0.0},   {"", 0.0},
        {"145,5", 145.0},
    };
    for (const Decimal& c : decimals)
        EXPECT_DOUBLE_EQ(LeadingDecimal(c.text), c.value) << c.text;

    struct CNumber {
        const char* text;
        int base;
        std::optional<std::int64_t> value;
    };
    // A text with no number gives 0, while a value past 32 bits gives no value at all; base 16
    // allows a 0x or 0X prefix, and leading zeros neither mean octal nor count toward overflow.
    const CNumber numbers[] = {
        {"2", 10, 2},          {"+2", 10, 2},          {" -2x", 10, -2},        {"", 10, 0},
        {"two", 10, 0},        {"0x2", 10, 0},         {"4294967295", 10, 4294967295},
        {"4294967296", 10, {}}, {"-4294967296", 10, {}}, {"080001", 16, 0x80001}, {"0x1aF", 16, 0x1AF},
        {"0X1", 16, 1},        {"0x", 16, 0},          {"0xg", 16, 0},          {"-1", 16, -1},
        {"FFFFFFFF", 16, 0xFFFFFFFF}, {"100080001", 16, {}}, {"0000000000000000000002", 10, 2},
    };
    for (const CNumber& c : numbers)
        EXPECT_EQ(LeadingCNumber(c.text, c.base), c.value) << c.text << " in base " << c.base;
}

TEST(NumUtilText, NumbersReadAndWrittenTheSameUnderADecimalCommaLocale)
{
    testsupport::ScopedDecimalComma comma;
    // Asserting here stops the test when the decimal-comma locale could not be set up.
    ASSERT_EQ(comma.Error(), "");
    EXPECT_DOUBLE_EQ(LeadingDecimal("145.5"), 145.5);
    EXPECT_DOUBLE_EQ(TextToDoubleDef("145,5", ',', 0.0), 145.5);
    EXPECT_EQ(DoubleToTextFixed(145.5, '.', 15, 3), "145.500");
    // The exponent form also keeps '.' under the comma locale.
    EXPECT_EQ(DoubleToTextFixed(1234.5, '.', 3, 0), "1.23E+03");
}

TEST(NumUtilText, HexTextToBytes)
{
    std::uint8_t out[4] = {0, 0, 0, 0};
    // n counts hex digits, so four digits fill two bytes; 0 means success and -1 failure.
    EXPECT_EQ(HexTextToBytes(out, "0aFf", 4), 0);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(HexTextToBytes(out, "0g", 2), -1);
    EXPECT_EQ(out[0], 0x00);  // the high nibble written before the failure stays
    // An odd digit count leaves the last byte with only its high nibble: c gives 0xC0.
    EXPECT_EQ(HexTextToBytes(out, "abc", 3), 0);
    EXPECT_EQ(out[1], 0xC0);
    EXPECT_EQ(HexTextToBytes(out, "ab", 4), -1);  // text shorter than n

    char buf[8] = "xxxxxxx";
    // The copy writes no terminator, so the rest of buf keeps its x bytes, and the returned
    // pointer is just past the last copied byte.
    char* end = CopyCharsReturnEnd(buf, "abc");
    EXPECT_EQ(end, buf + 3);
    EXPECT_EQ(std::string(buf), "abcxxxx");

    EXPECT_EQ(GetDegreeSign(true), "\xDF");
    EXPECT_EQ(GetDegreeSign(false), "\xB0");
}

TEST(NumUtilText, TimesAndDates)
{
    double t = -1;
    // A time comes back as a fraction of a day: 12:00 is 0.5.
    EXPECT_TRUE(TryTextToTime(t, "12:00"));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_TRUE(TryTextToTime(t, "6:00:36 PM"));
    EXPECT_DOUBLE_EQ(t, (18 * 3600 + 36) / 86400.0);
    // 12 am is read as hour 0, so 12:30 am is 30 minutes past midnight.
    EXPECT_TRUE(TryTextToTime(t, "12:30 am"));
    EXPECT_DOUBLE_EQ(t, 30 * 60 / 86400.0);
    // Each rejected text sets t to 0 and returns false; 13 with PM is rejected as well.
    for (const char* bad : {"", "25:00", "12:60", "12", "1:2:3:4", "ab:cd", "13:00 PM"}) {
        t = -1;
        EXPECT_FALSE(TryTextToTime(t, bad)) << bad;
        EXPECT_EQ(t, 0.0);
    }

    double d = -1;
    // Dates are day counts, with 2000/01/02 being day 36527.
    EXPECT_TRUE(TryTextToDate(d, "2000/01/02"));  // default format yyyy/MM/dd
    EXPECT_DOUBLE_EQ(d, 36527.0);
    // A date that parses to day 0 is still reported as failure.
    EXPECT_FALSE(TryTextToDate(d, "1899/12/30"));  // parses to 0
    EXPECT_EQ(d, 0.0);
    EXPECT_FALSE(TryTextToDate(d, "2001/02/29"));
    EXPECT_FALSE(TryTextToDate(d, "2001/13/01"));
    EXPECT_FALSE(TryTextToDate(d, "2001/01/01/01"));
    {
        platform::SystemLocale us;
        us.shortDateFormat = "M/d/yy";
        testsupport::ScopedLocale scoped(us);
        // Under the short format M/d/yy the two-digit year 99 is read as 2099.
        EXPECT_TRUE(TryTextToDate(d, "12/31/99"));
        EXPECT_DOUBLE_EQ(d, EncodeDate(2099, 12, 31));
    }
    int y, m, day;
    EXPECT_FALSE(DecodeDate(1e300, y, m, day));
    EXPECT_FALSE(DecodeDate(std::nan(""), y, m, day));
    EXPECT_TRUE(DecodeDate(EncodeDate(1, 1, 1), y, m, day));
    EXPECT_EQ(y, 1);
    // The time fraction is ignored, so noon on 9999/12/31 still decodes to year 9999.
    EXPECT_TRUE(DecodeDate(EncodeDate(9999, 12, 31) + 0.5, y, m, day));
    EXPECT_EQ(y, 9999);
    EXPECT_TRUE(DecodeDate(EncodeDate(2024, 2, 29) + 0.75, y, m, day));
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(day, 29);
}

TEST(NumUtilPosition, DisplayForms)
{
    struct Case {
        unsigned m;
        int dmsMin, dmsSec, hundMin, hund, decHigh, decLow;
    };
    const Case cases[] = {
        {12345, 12, 21, 12, 34, 20, 58},
        {59999, 59, 59, 59, 99, 99, 99},
        {30000, 30, 0, 30, 0, 50, 0},
        {12992, 13, 0, 12, 99, 21, 65},  // 59.5 s rounds into the next minute
        {0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        // The position is degrees, a 16-bit big-endian value and a hemisphere byte; the value
        // reads as thousandths of a minute, so 12345 is 12.345 minutes.
        const std::uint8_t pos[4] = {35, static_cast<std::uint8_t>(c.m >> 8), static_cast<std::uint8_t>(c.m), 'N'};
        std::uint8_t out[4];
        // Trace for 12345: 0.345 * 60 = 20.7 s rounds to 21; hundredths truncate to 34; 12.345 /
        // 60 = 0.20575 degree gives 20 and 58.
        PositionToDegMinSec(out, pos);
        // Degrees stay 35 in every case: at 59.999 minutes the seconds stop at 59 and do not
        // carry.
        EXPECT_EQ(out[0], 35);
        EXPECT_EQ(out[1], c.dmsMin);
        EXPECT_EQ(out[2], c.dmsSec);
        EXPECT_EQ(out[3], 'N');
        PositionToDegMinHundredths(out, pos);
        EXPECT_EQ(out[1], c.hundMin);
        EXPECT_EQ(out[2], c.hund);
        PositionToDecimalDegrees(out, pos);
        EXPECT_EQ(out[1], c.decHigh);
        EXPECT_EQ(out[2], c.decLow);
        EXPECT_EQ(out[3], 'N');
    }

    // Seconds become three digits of a minute: 59 / 60 = 0.9833, so 983; an empty text gives 000.
    EXPECT_EQ(SecondsToMinuteFractionText("59"), "983");
    EXPECT_EQ(SecondsToMinuteFractionText("30"), "500");
    EXPECT_EQ(SecondsToMinuteFractionText(""), "000");
    std::string s;
    // The reverse reads the text as a fraction: 0.345 * 60 = 20.7 gives 21 and returns 0, while
    // 0.9999 * 60 = 59.994 gives 60, written 00 with a return of 1.
    EXPECT_EQ(MinuteFractionToSecondsText(s, "3450"), 0);
    EXPECT_EQ(s, "21");
    EXPECT_EQ(MinuteFractionToSecondsText(s, "9999"), 1);
    EXPECT_EQ(s, "00");
    EXPECT_EQ(MinuteFractionToSecondsText(s, ""), 0);
    EXPECT_EQ(s, "00");
}
