/*
 * Converts GPS values between their stored bytes and the texts of the sheets and of the GPS text
 * field dialog. Dates and times are read from BCD, moved to local time by the offset's shift in
 * minutes and formatted. Editor texts are read back, completed with the other half of the value as
 * the editor shows it, moved back to UTC and stored only when the UTC year lies in 2000..2099.
 * Positions are formatted from the degree byte, the minutes x 1000 and the hemisphere letter
 * through the PositionTo* conversions, and parsed by fixed columns of the editor form.
 * GpsEditorText, GpsDisplayText and ApplyGpsEditorText each choose their work by the dialog's
 * format code.
 */
#include "model_ui/editors/gps_values.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "base/numutil.h"
#include "base/textutil.h"
#include "image/gps.h"
#include "settings/language.h"
#include "ui/dialogs/ftext_gps.h"

using namespace std::chrono;

namespace {

// The degree byte that marks a position as not set; the display form then shows dashes instead of
// numbers.
constexpr std::uint8_t kNoDegrees = 255;
// Also the exclusive bound of the minutes x 1000 field, and the size of one degree when
// ParseLatLongText compares a whole angle with 90 or 180 degrees.
constexpr int kMinuteLimit = 60000;  // minutes x 1000 of a whole degree
// The day that carries a time whose date is not valid through the offset.
constexpr sys_days kTimeOnlyDay = 2006y / April / 10;

// A null offset means no shift; any other offset is turned into minutes by UtcShiftMinutes.
int ShiftOf(const std::int16_t* utcOffset) { return utcOffset ? UtcShiftMinutes(*utcOffset) : 0; }

// Always takes three ints, so formats that use fewer pass 0 for the rest; snprintf cuts the text
// at 31 characters.
std::string Printf(const char* format, int a, int b, int c)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The local date-time of a value whose date and time are both valid.
std::optional<sys_seconds> LocalDateTimeOf(const std::uint8_t* value, const std::int16_t* utcOffset)
{
    // Both halves must read: a value with only a valid time gives nullopt here, whereas
    // FormatGpsTime still shows it on kTimeOnlyDay. A shift of 540 minutes turns 23:30 UTC into
    // 08:30 of the next day.
    sys_days date;
    seconds time;
    if (!BcdDateToDateTime(value, date) || !BcdTimeToDateTime(value, time))
        return std::nullopt;
    return date + time + minutes{ShiftOf(utcOffset)};
}

// The local date the editor form shows: the value's own, or today's when the
// value has no valid date and time.
year_month_day EditorDateOf(const std::uint8_t* value, const std::int16_t* utcOffset)
{
    // The local day comes from the shifted moment, so it can differ from the stored UTC date when
    // the shift crosses midnight.
    if (const std::optional<sys_seconds> local = LocalDateTimeOf(value, utcOffset))
        return year_month_day{floor<days>(*local)};
    // No valid date and time: the editor starts from the local clock's date.
    const LocalDateTime now = GetLocalNow();
    return year{now.year} / month{static_cast<unsigned>(now.month)} / day{static_cast<unsigned>(now.day)};
}

std::string TimeOfDayText(sys_seconds t)
{
    // Subtracting the local midnight leaves the time of day, so hms stays within
    // 00:00:00..23:59:59.
    const hh_mm_ss<seconds> hms{t - floor<days>(t)};
    return Printf("%02d:%02d:%02d", static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
}

// The digits of columns from..to (1-based) as a number; nullopt when one is
// missing or not a digit.
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t to)
{
    // Only the end column is checked against the size; from is 1-based and must be at least 1.
    // Digits("12:34:56", 4, 5) gives 34.
    if (to > text.size())
        return std::nullopt;
    int n = 0;
    for (std::size_t i = from - 1; i < to; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The dialog's date "yyyy/mm/dd" (a year 2000..2099) and time "hh:nn:ss".
std::optional<year_month_day> ReadDateText(std::string_view text)
{
    // Digits guards short texts on its own, so reading before the size check is harmless; the
    // slashes must sit in columns 5 and 8. ymd.ok() then rejects month 13 or a day beyond the
    // month's end.
    const std::optional<int> y = Digits(text, 1, 4), m = Digits(text, 6, 7), d = Digits(text, 9, 10);
    if (text.size() != 10 || text[4] != '/' || text[7] != '/' || !y || !m || !d || *y < 2000 || *y > 2099)
        return std::nullopt;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    return ymd.ok() ? std::optional(ymd) : std::nullopt;
}

std::optional<seconds> ReadTimeText(std::string_view text)
{
    const std::optional<int> h = Digits(text, 1, 2), m = Digits(text, 4, 5), s = Digits(text, 7, 8);
    // Colons in columns 3 and 6; hours above 23 and minutes or seconds above 59 are rejected.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !h || !m || !s || *h > 23 || *m > 59 || *s > 59)
        return std::nullopt;
    return seconds{*h * 3600 + *m * 60 + *s};
}

// Seconds (two digits, below 60) as thousandths of a minute.
std::optional<int> SecondsAsThousandths(std::string_view text, std::size_t from)
{
    // Digits only checks the two columns; SecondsToMinuteFractionText turns those same two
    // characters into the fraction that LeadingInt reads.
    const std::optional<int> seconds = Digits(text, from, from + 1);
    if (!seconds || *seconds >= 60)
        return std::nullopt;
    return LeadingInt(SecondsToMinuteFractionText(text.substr(from - 1, 2)));
}

// ---- positions -----------------------------------------------------------------------

enum class PositionForm { DegMinSec, DegMinHundredths, DecimalDegrees };

// Every code other than the four DMS and DMH ones, position or not, falls to DecimalDegrees, so
// callers test IsPositionFormat first.
PositionForm FormOf(int format)
{
    switch (format) {
    case kGpsFormatLatDms:
    case kGpsFormatLonDms: return PositionForm::DegMinSec;
    case kGpsFormatLatDmh:
    case kGpsFormatLonDmh: return PositionForm::DegMinHundredths;
    default: return PositionForm::DecimalDegrees;
    }
}

// Relies on the position codes being contiguous; ParseLatLongText's odd-code test for latitude
// relies on the same numbering.
bool IsPositionFormat(int format) { return format >= kGpsFormatLatDms && format <= kGpsFormatLonDeg; }

std::string DegreeMark(bool editor)
{
    // The editor form uses the dialog's one-character degree mark; the display form asks
    // GetDegreeSign, which depends on the Japanese environment.
    return editor ? std::string(1, kGpsEditorDegree) : GetDegreeSign(IsJapaneseEnvironment() != 0);
}

// The hemisphere letter of a position; a blank for a byte that is no
// printable character (0 in zeroed or damaged records).
char HemisphereOf(const std::uint8_t* position)
{
    // Byte 3 holds the letter; only printable ASCII is kept.
    const std::uint8_t letter = position[3];
    return letter >= 0x20 && letter < 0x7F ? static_cast<char>(letter) : ' ';
}

std::string FormatPosition(const std::uint8_t* position, bool editor, int format, bool latitude)
{
    // A format that is no position gives an empty text.
    if (!IsPositionFormat(format))
        return {};
    const std::string mark = DegreeMark(editor);
    // Latitudes show two degree digits and longitudes three; the dashes of a value that is not set
    // use the same width.
    const int width = latitude ? 2 : 3;
    const PositionForm form = FormOf(format);
    const char hemisphere = HemisphereOf(position);
    // Not set: no degrees, or no hemisphere to show.
    if (!editor && (position[0] == kNoDegrees || hemisphere == ' ')) {
        const std::string degrees(static_cast<std::size_t>(width), '-');
        switch (form) {
        case PositionForm::DegMinSec: return degrees + mark + "--'--\"-";
        case PositionForm::DegMinHundredths: return degrees + mark + "--.--'-";
        case PositionForm::DecimalDegrees: return degrees + ".----" + mark + "-";
        }
    }
    // The PositionTo* conversions fill v; only v[1] and v[2] are used, the degrees coming straight
    // from position[0].
    std::uint8_t v[4];
    // The editor form skips the not-set branch above and shows the bytes as they are, with a
    // leading blank for latitudes.
    std::string text = editor && latitude ? " " : "";
    // The star takes width as the field width and position[0] as the value; the trailing 0 is
    // unused.
    text += Printf("%0*d", width, position[0], 0);
    switch (form) {
    case PositionForm::DegMinSec:
        PositionToDegMinSec(v, position);
        return text + mark + Printf("%02d'%02d\"", v[1], v[2], 0) + hemisphere;
    case PositionForm::DegMinHundredths:
        PositionToDegMinHundredths(v, position);
        return text + mark + Printf("%02d.%02d'", v[1], v[2], 0) + hemisphere;
    case PositionForm::DecimalDegrees:
        PositionToDecimalDegrees(v, position);
        // The decimal form puts the four fraction digits before the degree mark, e.g. "035.5000"
        // followed by the mark and hemisphere.
        return text + Printf(".%02d%02d", v[1], v[2], 0) + mark + hemisphere;
    }
    // Reached only if the switch falls through; every PositionForm value returns above.
    return {};
}

// The minutes x 1000 go big-endian into bytes 1..2 through PutBe16; the parsers keep them below
// 60000, which fits 16 bits.
void StorePosition(std::uint8_t* position, int degrees, int thousandths, char hemisphere)
{
    position[0] = static_cast<std::uint8_t>(degrees);
    PutBe16(position + 1, static_cast<std::uint32_t>(thousandths));
    position[3] = static_cast<std::uint8_t>(hemisphere);
}

}  // namespace

// ---- dates and times ---------------------------------------------------------------------

std::string FormatGpsDate(const std::uint8_t* value6, const std::int16_t* utcOffset, bool editor, int dateOrder)
{
    // Only the display form shows dashes; the editor form goes on to EditorDateOf, which uses
    // today's date.
    if (!editor && !LocalDateTimeOf(value6, utcOffset))
        return dateOrder == 0 ? "----/--/--" : "--/--/----";
    const year_month_day ymd = EditorDateOf(value6, utcOffset);
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // The editor always uses yyyy/mm/dd, the only form ReadDateText reads back.
    if (editor || dateOrder == 0)
        return Printf("%04d/%02d/%02d", y, m, d);
    // Order 1 is month first; any other order puts the day first.
    return dateOrder == 1 ? Printf("%02d/%02d/%04d", m, d, y) : Printf("%02d/%02d/%04d", d, m, y);
}

std::string FormatGpsTime(const std::uint8_t* value6, const std::int16_t* utcOffset, bool editor)
{
    seconds time;
    // A valid time with an invalid date is shifted on kTimeOnlyDay, so only its time of day is
    // shown even when the shift crosses midnight.
    if (BcdTimeToDateTime(value6, time)) {
        sys_days date;
        if (!BcdDateToDateTime(value6, date))
            date = kTimeOnlyDay;
        return TimeOfDayText(date + time + minutes{ShiftOf(utcOffset)});
    }
    if (!editor)
        return "--:--:--";
    // The editor form of a value without a valid time starts from the local clock.
    const LocalDateTime now = GetLocalNow();
    return Printf("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

std::string FormatHourMinute(const std::uint8_t* value2)
{
    // Either byte out of range makes both show as 00.
    const bool valid = value2[0] < 24 && value2[1] < 60;
    return Printf("%02d:%02d", valid ? value2[0] : 0, valid ? value2[1] : 0, 0);
}

bool ParseBcdDate(std::uint8_t* value6, std::string_view text)
{
    const std::optional<year_month_day> ymd = ReadDateText(text);
    if (!ymd)
        return false;
    // Only the date half is written; the time bytes stay as they were.
    DateToBcdDate(value6, *ymd);
    return true;
}

bool ParseBcdTime(std::uint8_t* value6, std::string_view text)
{
    const std::optional<seconds> time = ReadTimeText(text);
    if (!time)
        return false;
    // Only the time half is written; the date bytes stay as they were.
    TimeToBcdTime(value6, *time);
    return true;
}

bool ParseHourMinute(std::uint8_t* value2, std::string_view text)
{
    const std::optional<int> h = Digits(text, 1, 2), m = Digits(text, 4, 5);
    // Exactly five characters with the colon in column 3.
    if (text.size() != 5 || text[2] != ':' || !h || !m || *h > 23 || *m > 59)
        return false;
    value2[0] = static_cast<std::uint8_t>(*h);
    value2[1] = static_cast<std::uint8_t>(*m);
    return true;
}

// The shift is subtracted from the local date-time; with a shift of 120 minutes, local 01:00
// becomes 23:00 UTC and a dated value also moves back one day. Without a valid time nothing
// changes.
void LocalToUtcDateTime(std::uint8_t* value6, const std::int16_t* utcOffset)
{
    const minutes shift{ShiftOf(utcOffset)};
    seconds time;
    if (!BcdTimeToDateTime(value6, time))
        return;
    sys_days date;
    const bool dated = BcdDateToDateTime(value6, date);
    // An undated value is moved on kTimeOnlyDay and only its new time of day is written, so its
    // date bytes stay untouched.
    const sys_seconds utc = (dated ? date : kTimeOnlyDay) + time - shift;
    const sys_days utcDay = floor<days>(utc);
    if (dated)
        DateToBcdDate(value6, utcDay);
    TimeToBcdTime(value6, utc - utcDay);
}

// ---- positions ---------------------------------------------------------------------------

std::string FormatLatitude(const std::uint8_t* position, bool editor, int format)
{
    return FormatPosition(position, editor, format, true);
}

std::string FormatLongitude(const std::uint8_t* position, bool editor, int format)
{
    return FormatPosition(position, editor, format, false);
}

// Only the minutes are shown, from v[1] and v[2]; bytes 0 and 3 are ignored, and other formats
// give an empty text.
std::string FormatMinutePosition(const std::uint8_t* position, bool editor, int format)
{
    std::uint8_t v[4];
    switch (format) {
    case kGpsFormatMinSec: PositionToDegMinSec(v, position); return Printf("%02d'%02d\"", v[1], v[2], 0);
    case kGpsFormatMinHundredths: PositionToDegMinHundredths(v, position); return Printf("%02d.%02d'", v[1], v[2], 0);
    case kGpsFormatDegFraction: {
        PositionToDecimalDegrees(v, position);
        constexpr int kSmallest = 14;  // the smallest fraction the radio takes
        // The two pairs form a four-digit fraction of a degree, raised to at least 14, so 0 shows
        // as "0.0014".
        const int decimals = std::max(v[1] * 100 + v[2], kSmallest);
        return Printf("0.%02d%02d", decimals / 100, decimals % 100, 0) + DegreeMark(editor);
    }
    default: return {};
    }
}

bool ParseLatLongText(std::uint8_t* position, std::string_view text, int format)
{
    if (!IsPositionFormat(format))
        return false;
    // Latitude codes are odd, longitude codes even.
    const bool latitude = format % 2 == 1;
    // Columns 1..3 must all be digits; column 4 holds the degree mark or, in the decimal form, the
    // point, and is not checked.
    const std::optional<int> degrees = Digits(text, 1, 3);
    std::optional<int> thousandths;
    // DMS "ddd°mm'ss\"H" and DMH "ddd°mm.hh'H" put the hemisphere in column 11; the separators
    // between the fields are not checked.
    std::size_t hemisphereColumn = 11;
    switch (FormOf(format)) {
    case PositionForm::DegMinSec: {
        const std::optional<int> minutes = Digits(text, 5, 6), fraction = SecondsAsThousandths(text, 8);
        if (minutes && fraction)
            thousandths = *minutes * 1000 + *fraction;
        break;
    }
    case PositionForm::DegMinHundredths: {
        const std::optional<int> minutes = Digits(text, 5, 6), hundredths = Digits(text, 8, 9);
        if (minutes && hundredths)
            thousandths = *minutes * 1000 + *hundredths * 10;
        break;
    }
    case PositionForm::DecimalDegrees:
        if (const std::optional<int> decimals = Digits(text, 5, 8))
            thousandths = *decimals * 6;
        // The decimal form "ddd.dddd°H" is one column shorter.
        hemisphereColumn = 10;
        break;
    }
    if (!degrees || !thousandths || text.size() < hemisphereColumn)
        return false;
    const char hemisphere = text[hemisphereColumn - 1];
    const int limit = latitude ? 90 : 180;
    const bool hemisphereFits = latitude ? hemisphere == 'N' || hemisphere == 'S' : hemisphere == 'E' || hemisphere == 'W';
    // The whole angle may reach the limit but not pass it: 90 degrees with 0 thousandths is
    // stored, 90 degrees with 10 thousandths is refused. A hemisphere letter of the other axis is
    // refused as well.
    if (!hemisphereFits || *thousandths >= kMinuteLimit || *degrees * kMinuteLimit + *thousandths > limit * kMinuteLimit)
        return false;
    StorePosition(position, *degrees, *thousandths, hemisphere);
    return true;
}

bool ParseMinutePositionText(std::uint8_t* position, std::string_view text, int format)
{
    // The minute-only forms read minutes from columns 1..2 and the fraction from column 4 on.
    std::optional<int> thousandths;
    switch (format) {
    case kGpsFormatMinSec: {
        const std::optional<int> minutes = Digits(text, 1, 2), fraction = SecondsAsThousandths(text, 4);
        if (minutes && fraction)
            thousandths = *minutes * 1000 + *fraction;
        break;
    }
    case kGpsFormatMinHundredths: {
        const std::optional<int> minutes = Digits(text, 1, 2), hundredths = Digits(text, 4, 5);
        if (minutes && hundredths)
            thousandths = *minutes * 1000 + *hundredths * 10;
        break;
    }
    case kGpsFormatDegFraction:
        // Column 3 on, after "0."; those two leading characters are not checked.
        if (const std::optional<int> decimals = Digits(text, 3, 6))
            thousandths = *decimals * 6;
        break;
    default: return false;
    }
    if (!thousandths || *thousandths >= kMinuteLimit)
        return false;
    // Degrees and hemisphere are stored as 0.
    StorePosition(position, 0, *thousandths, 0);
    return true;
}

// ---- the dialog's values -------------------------------------------------------------------

namespace {

bool IsDateTimeFormat(int format)
{
    return format == kGpsFormatDateYmd || format == kGpsFormatDateMdy || format == kGpsFormatDateDmy ||
           format == kGpsFormatTime;
}

// The UTC date-time that a date or time of the dialog makes with the other
// half of the value as the editor shows it (local time, whatever its year);
// nullopt when the text does not read.
std::optional<sys_seconds> UtcOfDateTimeText(const std::uint8_t* value, const std::int16_t* utcOffset, int format,
                                             std::string_view text)
{
    // Every format other than the time counts as a date; callers pass only the date-time codes.
    const bool date = format != kGpsFormatTime;
    // A typed date is joined with the time the editor shows, itself the current time when the
    // stored time is invalid; a typed time is joined with the editor's date, today when none is
    // valid.
    const std::optional<year_month_day> localDate = date ? ReadDateText(text) : EditorDateOf(value, utcOffset);
    const std::optional<seconds> localTime =
        date ? ReadTimeText(FormatGpsTime(value, utcOffset, true)) : ReadTimeText(text);
    if (!localDate || !localTime)
        return std::nullopt;
    // The local moment goes back to UTC: with a shift of 540 minutes, a typed time of 05:00 gives
    // 20:00 of the previous UTC day.
    return sys_days{*localDate} + *localTime - minutes{ShiftOf(utcOffset)};
}

// The two-digit year of the value holds the years 2000..2099.
bool FitsBcdYears(sys_seconds utc)
{
    // The year is checked after the shift, so a local date early in the year 2000 with a positive
    // shift can fall into 1999 and be refused.
    const year y = year_month_day{floor<days>(utc)}.year();
    return y >= year{2000} && y <= year{2099};
}

}  // namespace

// False both for other formats and for a text that does not read, so a caller can tell "outside
// the years" apart from "unreadable".
bool IsGpsTextOutsideYears(const std::uint8_t* value, const std::int16_t* utcOffset, int format, std::string_view text)
{
    if (!IsDateTimeFormat(format))
        return false;
    const std::optional<sys_seconds> utc = UtcOfDateTimeText(value, utcOffset, format, text);
    return utc && !FitsBcdYears(*utc);
}

bool ApplyGpsEditorText(std::uint8_t* value, const std::int16_t* utcOffset, int format, std::string_view text)
{
    switch (format) {
    case kGpsFormatDateYmd:
    case kGpsFormatDateMdy:
    case kGpsFormatDateDmy:
    case kGpsFormatTime: {
        // Both halves are written back even when only one was typed, because the shift may move
        // the date as well as the time.
        const std::optional<sys_seconds> utc = UtcOfDateTimeText(value, utcOffset, format, text);
        if (!utc || !FitsBcdYears(*utc))
            return false;
        const sys_days utcDay = floor<days>(*utc);
        DateToBcdDate(value, utcDay);
        TimeToBcdTime(value, *utc - utcDay);
        return true;
    }
    case kGpsFormatHourMinute: return ParseHourMinute(value, text);
    case kGpsFormatMinSec:
    case kGpsFormatMinHundredths:
    case kGpsFormatDegFraction: return ParseMinutePositionText(value, text, format);
    // Codes not handled above, including those that are no positions, go to ParseLatLongText,
    // which refuses the latter.
    default: return ParseLatLongText(value, text, format);
    }
}

namespace {

// The date order passed to FormatGpsDate is the format code itself.
std::string GpsText(const std::uint8_t* value, const std::int16_t* utcOffset, int format, bool editor)
{
    switch (format) {
    case kGpsFormatDateYmd:
    case kGpsFormatDateMdy:
    case kGpsFormatDateDmy: return FormatGpsDate(value, utcOffset, editor, format);
    case kGpsFormatTime: return FormatGpsTime(value, utcOffset, editor);
    case kGpsFormatHourMinute: return FormatHourMinute(value);
    case kGpsFormatLatDms:
    case kGpsFormatLatDmh:
    case kGpsFormatLatDeg: return FormatLatitude(value, editor, format);
    case kGpsFormatLonDms:
    case kGpsFormatLonDmh:
    case kGpsFormatLonDeg: return FormatLongitude(value, editor, format);
    default: return FormatMinutePosition(value, editor, format);
    }
}

}  // namespace

// The form that ApplyGpsEditorText reads back for the same format.
std::string GpsEditorText(const std::uint8_t* value, const std::int16_t* utcOffset, int format)
{
    return GpsText(value, utcOffset, format, true);
}

// Uses dashes for values that are not set, where the editor form shows today or the current time.
std::string GpsDisplayText(const std::uint8_t* value, const std::int16_t* utcOffset, int format)
{
    return GpsText(value, utcOffset, format, false);
}
