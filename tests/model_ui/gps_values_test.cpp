// The texts of GPS values: dates and times in local time through the UTC
// offset (and what an offset that is not set does), the dialog's editor
// forms read back, values that are not set, and positions in each format
// with the ranges their parsers keep.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/gps.h"
#include "model_ui/editors/gps_values.h"
#include "ui/dialogs/ftext_gps.h"

namespace {

// 2020-01-01 20:00:00 UTC.
constexpr std::uint8_t kStamp[6] = {0x01, 0x01, 0x20, 0x20, 0x00, 0x00};
// UTC offset in minutes. 540 is nine hours east, so the stamp's 20:00 UTC on 1 January reads as
// 05:00 on 2 January.
constexpr std::int16_t kPlusNine = 540;

// Keeps the explicit length, so zero bytes are compared too, and a failure prints the whole record
// instead of stopping at the first zero.
std::string Bytes(const std::uint8_t* v, int n) { return std::string(reinterpret_cast<const char*>(v), n); }

// The clock of the editor forms' "now".
class FixedNow {
public:
    // The editor forms of values that are not set open on this fixed local "now", so their
    // expected texts do not depend on the real clock.
    FixedNow() { SetLocalTimeSource([] { return LocalDateTime{2021, 3, 4, 10, 11, 12}; }); }
    // Clears the fixed source when the object leaves scope, so the fixed clock lasts only for the
    // test that creates it.
    ~FixedNow() { SetLocalTimeSource({}); }
};

}  // namespace

TEST(GpsValues, DateAndTimeShowLocalTimeAndTheEditedHalfIsTakenBackToUtc)
{
    // The last argument picks the order: 0 gives year/month/day, 1 gives month/day/year and 2
    // gives day/month/year, all after the nine-hour shift.
    EXPECT_EQ(FormatGpsDate(kStamp, &kPlusNine, false, 0), "2020/01/02");
    EXPECT_EQ(FormatGpsDate(kStamp, &kPlusNine, false, 1), "01/02/2020");
    EXPECT_EQ(FormatGpsDate(kStamp, &kPlusNine, false, 2), "02/01/2020");
    // With the editor flag set, the day-first order 2 still comes out year first.
    EXPECT_EQ(FormatGpsDate(kStamp, &kPlusNine, true, 2), "2020/01/02");  // the dialog's form
    EXPECT_EQ(FormatGpsTime(kStamp, &kPlusNine, false), "05:00:00");

    // The time edited to 06:00:00 local: 21:00:00 of the same UTC day.
    std::uint8_t v[6];
    std::memcpy(v, kStamp, 6);
    // Local 06:00 on 2 January minus nine hours is 21:00 on 1 January, so only the BCD hour byte
    // changes, from 0x20 to 0x21.
    ASSERT_TRUE(ApplyGpsEditorText(v, &kPlusNine, kGpsFormatTime, "06:00:00"));
    const std::uint8_t time[6] = {0x01, 0x01, 0x20, 0x21, 0x00, 0x00};
    EXPECT_EQ(Bytes(v, 6), Bytes(time, 6));
    // The date edited to 2020/01/03 local keeps the local time 05:00.
    std::memcpy(v, kStamp, 6);
    // The text is year first even for this format. Local 2020/01/03 05:00 minus nine hours is
    // 2020/01/02 20:00 UTC, so only the day byte changes.
    ASSERT_TRUE(ApplyGpsEditorText(v, &kPlusNine, kGpsFormatDateDmy, "2020/01/03"));
    const std::uint8_t date[6] = {0x02, 0x01, 0x20, 0x20, 0x00, 0x00};
    EXPECT_EQ(Bytes(v, 6), Bytes(date, 6));

    // A negative offset subtracts; one outside -840..840 (32767: not set) moves nothing.
    const std::int16_t west = -300, unset = 32767, damaged = 900;
    // 20:00 minus five hours gives 15:00 on the same day.
    EXPECT_EQ(FormatGpsTime(kStamp, &west, false), "15:00:00");
    // 32767 lies outside -840..840, so the stored UTC date is shown unchanged.
    EXPECT_EQ(FormatGpsDate(kStamp, &unset, false, 0), "2020/01/01");
    EXPECT_EQ(FormatGpsTime(kStamp, &unset, false), "20:00:00");
    EXPECT_EQ(FormatGpsTime(kStamp, &damaged, false), "20:00:00");
    std::memcpy(v, kStamp, 6);
    // With no usable offset, the typed time is stored as it is, and the day byte is not touched.
    ASSERT_TRUE(ApplyGpsEditorText(v, &unset, kGpsFormatTime, "06:00:00"));
    EXPECT_EQ(v[3], 0x06);
    EXPECT_EQ(v[0], 0x01);
}

TEST(GpsValues, ValuesNotSetShowDashesAndOpenOnNow)
{
    // Needed because the editor forms asserted below open on the clock's value.
    FixedNow now;
    const std::uint8_t blank[6] = {0x99, 0x99, 0x99, 0x99, 0x99, 0x99};
    // The year byte's low nibble A is not a decimal digit, so this date is treated like the
    // all-0x99 record.
    const std::uint8_t badNibble[6] = {0x01, 0x01, 0x9A, 0x12, 0x00, 0x00};  // never year 2099
    for (const std::uint8_t* v : {blank, badNibble}) {
        EXPECT_EQ(FormatGpsDate(v, &kPlusNine, false, 0), "----/--/--");
        EXPECT_EQ(FormatGpsDate(v, &kPlusNine, false, 2), "--/--/----");
        // The editor form of a date that is not set shows the fixed local date.
        EXPECT_EQ(FormatGpsDate(v, &kPlusNine, true, 0), "2021/03/04");
    }
    EXPECT_EQ(FormatGpsTime(blank, &kPlusNine, false), "--:--:--");
    EXPECT_EQ(FormatGpsTime(blank, &kPlusNine, true), "10:11:12");

    // A valid time without a valid date moves on the fixed day; only the time bytes change.
    std::uint8_t timeOnly[6] = {0x99, 0x99, 0x99, 0x20, 0x00, 0x00};
    // 20:00 plus nine hours gives 05:00. With no date, there is no day to roll over.
    EXPECT_EQ(FormatGpsTime(timeOnly, &kPlusNine, false), "05:00:00");
    // Reads the stored 20:00 as local and subtracts nine hours, giving 11:00. The 0x99 date bytes
    // stay as they are.
    LocalToUtcDateTime(timeOnly, &kPlusNine);
    const std::uint8_t utc[6] = {0x99, 0x99, 0x99, 0x11, 0x00, 0x00};
    EXPECT_EQ(Bytes(timeOnly, 6), Bytes(utc, 6));
}

TEST(GpsValues, ATextThatDoesNotReadChangesNothing)
{
    const struct {
        int format;
        const char* text;
    } cases[] = {
        {kGpsFormatDateYmd, "2020/13/01"}, {kGpsFormatDateYmd, "2020/02/30"}, {kGpsFormatDateYmd, "1999/12/31"},
        {kGpsFormatDateYmd, "2020-01-02"}, {kGpsFormatDateYmd, ""},           {kGpsFormatTime, "24:00:00"},
        {kGpsFormatTime, "12:3x:00"},      {kGpsFormatHourMinute, "12:60"},
    };
    // Covers a bad month, 30 February, a year out of range, wrong separators, empty text, hour 24,
    // a non-digit and minute 60. Each must fail and leave all six bytes as they were.
    for (const auto& c : cases) {
        std::uint8_t v[6];
        std::memcpy(v, kStamp, 6);
        EXPECT_FALSE(ApplyGpsEditorText(v, &kPlusNine, c.format, c.text)) << c.text;
        EXPECT_EQ(Bytes(v, 6), Bytes(kStamp, 6)) << c.text;
    }
    // A hour/minute record is two plain binary bytes, not BCD. It is given no UTC offset
    // (nullptr).
    std::uint8_t hm[2] = {7, 5};
    EXPECT_EQ(FormatHourMinute(hm), "07:05");
    ASSERT_TRUE(ApplyGpsEditorText(hm, nullptr, kGpsFormatHourMinute, "23:59"));
    EXPECT_EQ(hm[0], 23);
    EXPECT_EQ(hm[1], 59);
    hm[0] = 25;
    // An hour out of range shows as 00:00, not dashes.
    EXPECT_EQ(FormatHourMinute(hm), "00:00");
}

TEST(GpsValues, PositionsInEveryFormat)
{
    // 35 deg 39.486 min N, 139 deg 44.463 min E.
    const std::uint8_t lat[4] = {35, 0x9A, 0x3E, 'N'};
    // Degrees byte, then big-endian thousandths of a minute, then the hemisphere letter. 0x9A3E is
    // 39486 (39.486 min) and 0xADAF is 44463 (44.463 min).
    const std::uint8_t lon[4] = {139, 0xAD, 0xAF, 'E'};
    // Degree 255 marks a position that is not set: dashes when shown, but the raw 255 in the
    // editor form.
    const std::uint8_t unset[4] = {255, 0, 0, 'N'};
    const struct {
        const std::uint8_t* position;
        int format;
        const char* shown;
        const char* editor;
    } cases[] = {
        {lat, kGpsFormatLatDms, "35\xB0" "39'29\"N", " 35\xB0" "39'29\"N"},
        {lat, kGpsFormatLatDmh, "35\xB0" "39.48'N", " 35\xB0" "39.48'N"},
        {lat, kGpsFormatLatDeg, "35.6581\xB0N", " 35.6581\xB0N"},
        {lon, kGpsFormatLonDms, "139\xB0" "44'28\"E", "139\xB0" "44'28\"E"},
        {lon, kGpsFormatLonDeg, "139.7411\xB0" "E", "139.7411\xB0" "E"},
        {unset, kGpsFormatLatDms, "--\xB0--'--\"-", " 255\xB0" "00'00\"N"},
        {unset, kGpsFormatLatDmh, "--\xB0--.--'-", " 255\xB0" "00.00'N"},
        {unset, kGpsFormatLonDeg, "---.----\xB0-", "255.0000\xB0N"},
    };
    for (const auto& c : cases) {
        // Odd format constants are taken as latitude formats.
        const bool latitude = c.format % 2 == 1;
        const auto format = latitude ? &FormatLatitude : &FormatLongitude;
        // Seconds are rounded: 0.486 min × 60 = 29.16 gives 29", and 0.463 × 60 = 27.78 gives 28".
        // Hundredths of a minute are cut (39.486 gives 39.48). Degrees are 35 + 39.486/60 =
        // 35.6581. Latitude editor texts get a leading space to match the three degree digits of a
        // longitude.
        EXPECT_EQ(format(c.position, false, c.format), c.shown) << c.format;
        EXPECT_EQ(format(c.position, true, c.format), c.editor) << c.format;
    }

    // No hemisphere (a zeroed record): not set, and a blank letter in the editor form.
    const std::uint8_t zeroed[4] = {0, 0, 0, 0};
    // A zero hemisphere byte makes the position count as not set, even though degree 0 is valid.
    EXPECT_EQ(FormatLatitude(zeroed, false, kGpsFormatLatDmh), "--\xB0--.--'-");
    EXPECT_EQ(FormatLongitude(zeroed, false, kGpsFormatLonDeg), "---.----\xB0-");
    EXPECT_EQ(FormatLongitude(zeroed, true, kGpsFormatLonDeg), "000.0000\xB0 ");

    // Minutes of the alarm area; the fraction never shows below 0.0014 degree.
    const std::uint8_t minutes[4] = {0, 0x13, 0x88, 0};  // 5.000 min
    // 5 thousandths of a minute is about 0.00008°, below the 0.0014° floor. The 0x1388 in
    // `minutes` is 5000, i.e. 5.000 min.
    const std::uint8_t tiny[4] = {0, 0x00, 0x05, 0};
    EXPECT_EQ(FormatMinutePosition(minutes, false, kGpsFormatMinSec), "05'00\"");
    EXPECT_EQ(FormatMinutePosition(minutes, false, kGpsFormatMinHundredths), "05.00'");
    EXPECT_EQ(FormatMinutePosition(tiny, false, kGpsFormatDegFraction), "0.0014\xB0");
    EXPECT_EQ(FormatMinutePosition(tiny, true, kGpsFormatDegFraction), "0.0014\xB0");
}

TEST(GpsValues, PositionTextsAreStoredOnlyWithinTheirRanges)
{
    const struct {
        int format;
        const char* text;
        bool stored;
        int degrees, thousandths;
        char hemisphere;
    } cases[] = {
        {kGpsFormatLatDms, "090\xB0" "00'00\"N", true, 90, 0, 'N'},
        {kGpsFormatLatDms, "089\xB0" "59'59\"S", true, 89, 59983, 'S'},
        {kGpsFormatLatDms, "090\xB0" "00'01\"N", false, 0, 0, 0},   // past the pole
        {kGpsFormatLatDms, "035\xB0" "60'00\"N", false, 0, 0, 0},   // minutes
        {kGpsFormatLatDms, "035\xB0" "39'60\"N", false, 0, 0, 0},   // seconds
        {kGpsFormatLatDms, "035\xB0" "39'29\"E", false, 0, 0, 0},   // a longitude's letter
        {kGpsFormatLatDms, "0a5\xB0" "39'29\"N", false, 0, 0, 0},   // not a number
        {kGpsFormatLonDmh, "180\xB0" "00.00'W", true, 180, 0, 'W'},
        {kGpsFormatLonDmh, "180\xB0" "00.01'W", false, 0, 0, 0},
        {kGpsFormatLonDmh, "139\xB0" "44.46'E", true, 139, 44460, 'E'},
        {kGpsFormatLatDeg, "035.6581\xB0N", true, 35, 39486, 'N'},
        {kGpsFormatLatDeg, "090.0001\xB0N", false, 0, 0, 0},
        {kGpsFormatMinSec, "05'00\"", true, 0, 5000, 0},
        {kGpsFormatMinHundredths, "00.08'", true, 0, 80, 0},
        {kGpsFormatDegFraction, "0.0014\xB0", true, 0, 84, 0},
        {kGpsFormatMinSec, "60'00\"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Sentinel bytes, so a rejected text can be shown to have written nothing.
        std::uint8_t p[4] = {1, 2, 3, 4};
        EXPECT_EQ(ApplyGpsEditorText(p, nullptr, c.format, c.text), c.stored) << c.text;
        if (!c.stored) {
            const std::uint8_t untouched[4] = {1, 2, 3, 4};
            EXPECT_EQ(Bytes(p, 4), Bytes(untouched, 4)) << c.text;
            continue;
        }
        EXPECT_EQ(p[0], c.degrees) << c.text;
        // Worked values: 59'59" is 59 + 59/60 = 59.983 min (59983). 0.6581° × 60 = 39.486 min
        // (39486). 0.0014° × 60 = 0.084 min (84).
        EXPECT_EQ((p[1] << 8) | p[2], c.thousandths) << c.text;
        EXPECT_EQ(p[3], static_cast<std::uint8_t>(c.hemisphere)) << c.text;
    }
}
