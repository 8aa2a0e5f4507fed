// The GPS value editors with their units, the image settings that choose
// formats and lists, and the received history's display texts: units, values
// not received, codes outside the radio's tables, offsets and dates.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "image/layout.h"
#include "model_ui/editors/gps_editors.h"
#include "model_ui/editors/rxhis_format.h"
#include "ui/dialogs/ftext_gps.h"

using namespace cell;

namespace {

// The fixture builds one altitude cell once and reuses it for every capsule, so each call differs
// only in its key, typed text and the unit flag.
class GpsEditors : public EditorTest {
protected:
    cmcCellObj cell_ = Cell(CT_Null, CL_Common_ObjPosAlt);

    // The altitude cell after one call: display text, result and change.
    struct Shown {
        std::string text;
        int result;
        bool changed;
    };
    // Takes the capsule by value, so the display text read back is whatever EditAltitudeCell wrote
    // into this copy; altitude is both read and written, which lets a test chain calls on one
    // stored value.
    Shown Altitude(cmcCellCapsule c, std::int32_t& altitude, bool metres)
    {
        int result = 0;
        const bool changed = EditAltitudeCell(c, altitude, metres, result);
        return {c.displayText, result, changed};
    }
};

}  // namespace

TEST_F(GpsEditors, AltitudeInWholeFeetOrMetresAndNotSet)
{
    // 12345 tenths is 1234.5 ft, shown rounded as 1235ft; in metres 1234.5 × 0.3048 ≈ 376.3, shown
    // as 376m.
    std::int32_t altitude = 12345;  // tenths of a foot
    EXPECT_EQ(Altitude(Key(cell_, 0), altitude, false).text, "1235ft");
    EXPECT_EQ(Altitude(Key(cell_, 0), altitude, true).text, "376m");
    altitude = -12345;
    EXPECT_EQ(Altitude(Key(cell_, 0), altitude, false).text, "-1235ft");

    // Not set: dashes; Enter opens an empty editor, '-' one holding it.
    altitude = kAltitudeNotSet;
    EXPECT_EQ(Altitude(Key(cell_, 0), altitude, false).text, "------ft");
    // Key 13 is Enter; a result of 2 together with an empty text is how the not-set value reaches
    // the in-place editor.
    const Shown enter = Altitude(Key(cell_, 13), altitude, false);
    EXPECT_EQ(enter.result, 2);
    EXPECT_EQ(enter.text, "");
    EXPECT_EQ(Altitude(Key(cell_, '-'), altitude, false).text, "-");
    // A text without a digit keeps it not set (reported as a change).
    for (const char* typed : {"-", ""}) {
        const Shown kept = Altitude(Typed(cell_, typed), altitude, false);
        EXPECT_TRUE(kept.changed) << typed;
        EXPECT_EQ(altitude, kAltitudeNotSet) << typed;
    }
    // -123 m is stored in tenths of a foot; beyond the limit is clamped.
    EXPECT_TRUE(Altitude(Typed(cell_, "-123"), altitude, true).changed);
    // -123 m ÷ 0.3048 ≈ -403.5 ft, stored as -4035 tenths of a foot; showing it again in metres
    // gives back -123m.
    EXPECT_EQ(altitude, -4035);
    EXPECT_EQ(Altitude(Key(cell_, 0), altitude, true).text, "-123m");
    Altitude(Typed(cell_, "40000"), altitude, false);
    // 40000 ft lies past the limit, so it is clamped to 328080 tenths, that is 32808.0 ft, about
    // 10 km.
    EXPECT_EQ(altitude, 328080);
    EXPECT_TRUE(Altitude(Typed(cell_, "---"), altitude, false).changed);
    EXPECT_EQ(altitude, kAltitudeNotSet);
}

TEST_F(GpsEditors, SpeedAndCourseKeepTheirRanges)
{
    struct Case {
        int unit;
        const char* typed;
        std::int32_t stored;  // tenths of a knot
        const char* shown;
    };
    // Each case types a speed in its unit, checks the stored value in tenths of a knot, then shows
    // it again; 999 kt is stored as 9990.
    const Case cases[] = {
        {0, "2000", 9989, "1850km/h"},  // clamped to 1850 km/h
        {1, "2000", 9991, "1150mph"},
        {2, "1000", 9990, "999kt"},
        {2, "12", 120, "12kt"},
    };
    for (const Case& c : cases) {
        std::int32_t speed = 0;
        int result = 0;
        cmcCellCapsule typed = Typed(cell_, c.typed);
        EXPECT_TRUE(EditSpeedCell(typed, speed, c.unit, result)) << c.typed;
        EXPECT_EQ(speed, c.stored) << c.unit << " " << c.typed;
        cmcCellCapsule shown = Key(cell_, 0);
        EditSpeedCell(shown, speed, c.unit, result);
        EXPECT_EQ(shown.displayText, c.shown);
    }
    std::int32_t course = 0;
    int result = 0;
    // 361 degrees is clamped to 360, so both typed texts end with the same stored course.
    for (const auto& [typed, stored] : {std::pair{"360", 360}, std::pair{"361", 360}}) {
        cmcCellCapsule c = Typed(cell_, typed);
        EditCourseCell(c, course, result);
        EXPECT_EQ(course, stored) << typed;
    }
    cmcCellCapsule shown = Key(cell_, 0);
    EditCourseCell(shown, course, result);
    // The shown course carries the degree sign as byte 0xB0, while the text for the in-place
    // editor below drops it.
    EXPECT_EQ(shown.displayText, "360\xB0");
    // The in-place editor opens on the number alone.
    cmcCellCapsule enter = Key(cell_, 13);
    result = 0;
    EditCourseCell(enter, course, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(enter.displayText, "360");
}

TEST_F(GpsEditors, ImageSettingsChooseFormatsAndLists)
{
    std::uint8_t* image = t.img();
    const struct {
        int positionFormat;
        int latitude, alarmArea;
    } cases[] = {{0, kGpsFormatLatDmh, kGpsFormatMinHundredths},
                 {1, kGpsFormatLatDms, kGpsFormatMinSec},
                 {2, kGpsFormatLatDeg, kGpsFormatDegFraction},
                 {7, kGpsFormatLatDmh, kGpsFormatMinHundredths}};
    for (const auto& c : cases) {
        image[0x3C9FB] = static_cast<std::uint8_t>(c.positionFormat);
        EXPECT_EQ(GetLatitudeFormatCode(image), c.latitude);
        // Each longitude code is exactly one above its latitude code for the same setting.
        EXPECT_EQ(GetLongitudeFormatCode(image), c.latitude + 1);
        EXPECT_EQ(GetAlarmAreaFormatCode(image), c.alarmArea);
    }
    // Value 1 at this byte selects the feet list; 2 stands for every other value, which selects
    // metres.
    image[0x3C9FC] = 1;
    EXPECT_STREQ(GetPhgdHeightListKey(image), "GI_Sheet_Sel_Common_PhgdHeight_ft");
    image[0x3C9FC] = 2;  // any other value: metres
    EXPECT_STREQ(GetPhgdHeightListKey(image), "GI_Sheet_Sel_Common_PhgdHeight_m");
    EXPECT_STREQ(GetPhgdDirListKey(), "GI_Sheet_Sel_Common_PhgdDir");
}

TEST_F(GpsEditors, ReceivedHistoryTextsCarryTheirUnits)
{
    const struct {
        std::string shown, expected;
    } cases[] = {
        {FormatRxHisAltitude(12345, 1), "1235ft"},
        {FormatRxHisAltitude(12345, 0), "376m"},
        {FormatRxHisAltitude(0x7FFFFFFF, 0), "------"},
        {FormatRxHisTemp(68, 0), " 20.0\xB0" "C"},
        {FormatRxHisTemp(14, 0), "-10.0\xB0" "C"},
        {FormatRxHisTemp(68, 1), "68\xB0" "F"},
        {FormatRxHisTemp(0x7FFF, 0), "---"},
        {FormatRxHisRain(123, 1), "1.23in"},
        {FormatRxHisRain(123, 0), "31.2mm"},
        {FormatRxHisBarometric(10132, 0), "1013hPa"},
        {FormatRxHisBarometric(10132, 1), "1013mbar"},
        {FormatRxHisBarometric(10132, 3), "29.9inHg"},
        {FormatRxHisBarometric(0xFFFFFFFF, 3), "----"},
        {FormatRxHisSpeed(100, 0), "18.5km/h"},
        {FormatRxHisSpeed(100, 2), "10.0kt"},
        {FormatRxHisSpeed(0xFFFF, 2), "---"},
        {FormatRxHisWindSpeed(10, 0), "4.5m/s"},
        {FormatRxHisWindSpeed(10, 2), "10mph"},
        {FormatRxHisCourse(90), "90\xB0"},
        {FormatRxHisCourse(0xFFFF), "---"},
        {FormatRxHisHumidity(0), "--"},
        {FormatRxHisHumidity(0xFF), "--"},
        {FormatRxHisHumidity(55), "55%"},
        // PHG codes; a code outside the tables is not indexed.
        {FormatRxHisPower(3), "9W"},
        {FormatRxHisPower(10), "--"},
        {FormatRxHisHeight(9, 1), "5120ft"},
        {FormatRxHisHeight(9, 0), "1561m"},
        {FormatRxHisHeight(200, 0), "--"},
        {FormatRxHisGain(10), "-"},
        {FormatRxHisDirectivity(0), "Omni"},
        {FormatRxHisDirectivity(2), "90\xB0 E"},
        {FormatRxHisDirectivity(9), "---"},
        {FormatRxHisDataType(2), "(KILLED)"},
        {FormatRxHisDataType(0xFF), ""},
        {FormatRxHisStatus(3), "RPT UP"},
        {FormatRxHisStatus(4), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected);

    // Each SSID is two bytes, where 0xFF marks an unused position.
    const std::uint8_t ssids[][2] = {{'0', 0xFF}, {0xFF, 0xFF}, {'9', 0xFF}, {'1', '5'}};
    const char* shown[] = {"(-0)", "---", "9", "15"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FormatRxHisSsid(ssids[i]), shown[i]);
}

TEST_F(GpsEditors, ReceivedTimesMoveByTheOffsetAndDashWhenNotValid)
{
    // Times are BCD bytes of hour, minute and second; the second argument is an offset in minutes.
    const std::uint8_t stamp[3] = {0x23, 0x30, 0x00};
    // Adding 60 minutes to 23:30 runs past midnight and wraps to 00:30.
    EXPECT_EQ(FormatRxHisGpsTimestamp(stamp, 60), "00:30:00");
    EXPECT_EQ(FormatRxHisGpsTimestamp(stamp, 32767), "23:30:00");  // not set
    const std::uint8_t badSecond[3] = {0x23, 0x30, 0x61};
    // A second of 0x61 is out of range, yet only the seconds fall back to 00 while the hour and
    // minute are kept.
    EXPECT_EQ(FormatRxHisGpsTimestamp(badSecond, 0), "23:30:00");
    const std::uint8_t badHour[3] = {0x24, 0x30, 0x00};
    const std::uint8_t badNibble[3] = {0x2A, 0x30, 0x00};
    // An hour of 0x24, or a nibble above 9, makes the whole time dashes.
    EXPECT_EQ(FormatRxHisGpsTimestamp(badHour, 0), "--:--:--");
    EXPECT_EQ(FormatRxHisGpsTimestamp(badNibble, 0), "--:--:--");

    const std::uint8_t date[3] = {0x01, 0x01, 0x20}, time[3] = {0x20, 0x00, 0x00};
    // Date bytes are BCD day, month and year; 20:00 UTC plus 540 minutes gives 05:00 on the next
    // day, written year first for order 0 and day first for order 2.
    EXPECT_EQ(FormatRxHisDate(date, time, 540, 0), "2020/01/02 05:00:00");
    EXPECT_EQ(FormatRxHisDate(date, time, 540, 2), "02/01/2020 05:00:00");
    const std::uint8_t badDate[3] = {0x01, 0x0A, 0x20};
    // A month nibble of 0x0A makes the date invalid; the dashes follow the layout of the chosen
    // order.
    EXPECT_EQ(FormatRxHisDate(badDate, time, 540, 0), "----/--/-- --:--:--");
    EXPECT_EQ(FormatRxHisDate(badDate, time, 540, 1), "--/--/---- --:--:--");
}
