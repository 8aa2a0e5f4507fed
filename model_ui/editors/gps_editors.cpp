/*
 * Cell editors for GPS values: the date, time and position text, altitude, speed and course, and
 * the image settings that choose their units and formats. Date, time and position are edited in a
 * text dialog whose answer comes back as a Flex0 pick; altitude, speed and course are converted to
 * whole display units, edited by EditIntCell, then converted back to the stored units.
 * AppendUnitText adds the unit after the shown number unless an editor is opening.
 */
#include "model_ui/editors/gps_editors.h"

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "model/indmain.h"
#include "model/main_ui.h"
#include "model_ui/editors/gps_values.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "platform/msgbox.h"
#include "settings/language.h"
#include "settings/msgbox.h"
#include "ui/dialogs/ftext_gps.h"

using namespace editor;

namespace {

// Settings of the image (offsets into the memory image).
constexpr int kPositionFormat = 0x3C9FB;  // 0 degrees and minutes, 1 with seconds, 2 decimal degrees
constexpr int kAltitudeUnit = 0x3C9FC;    // 0 metres, 1 feet

// The same height in the two units: 10000 m is about 32808 ft.
constexpr int kFeetLimit = 32808;
constexpr int kMetresLimit = 10000;

// Why a date or time of the dialog was not stored: in UTC it leaves the
// years the value holds.
void ShowYearsMessage()
{
    cuiMainUi* ui = indMain::Instance().GetUi();
    ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr,
                      GetCatalogText(cmcGTex::Instance(), "GI_AppMess_GpsDateOutOfRange"),
                      platform::kMbOk | platform::kMbIconExclamation);
}

// Tenths to whole units, halves away from zero.
std::int32_t RoundTenths(long long tenths)
{
    // Example: 25 gives 3, −25 gives −3, 24 gives 2.
    return static_cast<std::int32_t>(tenths > 0 ? (tenths + 5) / 10 : (tenths - 5) / 10);
}

}  // namespace

bool EditGpsValueCell(cmcCellCapsule& capsule, std::uint8_t* value, const std::int16_t* utcOffset, int format,
                      int& result)
{
    bool changed = false;
    if (IsPickOf(capsule, cell::Flex0)) {
        // A date or time the value cannot hold leaves changed false, and only then is the years
        // check made.
        changed = ApplyGpsEditorText(value, utcOffset, format, capsule.typedText);
        // A date or time that the value cannot hold in UTC is not dropped silently.
        if (!changed && IsGpsTextOutsideYears(value, utcOffset, format, capsule.typedText))
            ShowYearsMessage();
    }
    // Keys open the dialog only on a grid key press (input source 0) once the value is shown.
    if (!ShowValue(capsule, GpsDisplayText(value, utcOffset, format)) || capsule.inputSource != 0)
        return changed;
    const int key = capsule.keyCode;
    if (key == kKeySpace || IsDigitKey(key) || key == kKeyBackSpace || key == kKeyF2 || key == kKeyEnter) {
        // The dialog starts from the current value's text; the key that opened it is not passed
        // on.
        new cuiFTextGps(capsule, GpsEditorText(value, utcOffset, format), format);  // deletes itself
        result = kResultPopup;
    }
    return changed;
}

bool EditAltitudeCell(cmcCellCapsule& capsule, std::int32_t& altitude, bool metres, int& result)
{
    const bool typed = capsule.inputSource == 1;
    // Typed input counts as a value only when KeepDigitsAndText leaves something; otherwise the
    // stored altitude decides.
    const bool set = typed ? !KeepDigitsAndText(capsule.typedText, "").empty() : altitude != kAltitudeNotSet;
    bool changed = false;
    std::int32_t stored = altitude;
    if (set) {
        const int limit = metres ? kMetresLimit : kFeetLimit;
        std::int32_t whole = 0;
        if (altitude != kAltitudeNotSet)
            whole = RoundTenths(metres ? FeetToMetresSigned(altitude) : altitude);
        if (EditIntCell(capsule, whole, -limit, limit, 0, 1, false, result)) {
            // Back to tenths, and to feet for a metre display, so a metre value need not give back
            // the exact tenths it came from.
            stored = whole * 10;
            if (metres)
                stored = MetresToFeetSigned(stored);
            changed = true;
        }
    } else {
        // Typed text with no digits clears the altitude to not set.
        if (typed) {
            stored = kAltitudeNotSet;
            changed = true;
        }
        if (ShowValue(capsule, "------") && capsule.inputSource == 0) {
            int key = capsule.keyCode;
            // F2, Space and Backspace act as Enter on the dashes.
            if (key == kKeyF2 || key == kKeySpace || key == kKeyBackSpace)
                key = kKeyEnter;
            if (key == kKeyEnter) {
                // An empty editor: the dashes are no number to edit.
                capsule.displayText.clear();
                OpenEditorOnText(capsule, result, false);
            } else if (IsDigitKey(key) || key == '-') {
                OpenEditorWithKey(capsule, key, result);
            }
        }
    }
    // After the dashes too, unless the editor opens.
    AppendUnitText(capsule, metres ? "m" : "ft", result);
    // The altitude is written only on a change, never from the not-set display alone.
    if (changed)
        altitude = stored;
    return changed;
}

bool EditSpeedCell(cmcCellCapsule& capsule, std::int32_t& speed, int unit, int& result)
{
    // Negative speeds show as 0; the stored speed is in tenths of a knot.
    const auto knots = static_cast<std::uint32_t>(speed < 0 ? 0 : speed);
    // Highest whole speeds: 1850 km/h, 1150 mph, 999 kt.
    int high = 1850;
    std::uint32_t tenths = KnotsToKmh(knots);
    const char* text = "km/h";
    if (unit == 1) {
        high = 1150;
        tenths = KnotsToMph(knots);
        text = "mph";
    } else if (unit == 2) {
        high = 999;
        tenths = knots;
        text = "kt";
    }
    // Halves round up: 125 tenths show as 13.
    auto whole = static_cast<std::int32_t>((tenths + 5) / 10);
    const bool changed = EditIntCell(capsule, whole, 0, high, 0, 1, false, result);
    const auto back = static_cast<std::uint32_t>(whole) * 10;
    AppendUnitText(capsule, text, result);
    if (changed)
        speed = static_cast<std::int32_t>(unit == 1 ? MphToKnots(back) : unit == 2 ? back : KmhToKnots(back));
    return changed;
}

bool EditCourseCell(cmcCellCapsule& capsule, std::int32_t& course, int& result)
{
    constexpr int kFullCircle = 360;
    // 0 to 360 inclusive.
    const bool changed = EditIntCell(capsule, course, 0, kFullCircle, 0, 1, false, result);
    AppendUnitText(capsule, GetDegreeSign(IsJapaneseEnvironment() != 0).c_str(), result);
    return changed;
}

void AppendUnitText(cmcCellCapsule& capsule, const char* unit, int result)
{
    if (unit && result != kResultOpenEditor)
        capsule.displayText += unit;
}

// Any unit byte other than 1 means metres.
bool IsAltitudeInMetres(const std::uint8_t* image) { return image[kAltitudeUnit] != 1; }

const char* GetPhgdHeightListKey(const std::uint8_t* image)
{
    return IsAltitudeInMetres(image) ? "GI_Sheet_Sel_Common_PhgdHeight_m" : "GI_Sheet_Sel_Common_PhgdHeight_ft";
}

const char* GetPhgdDirListKey()
{
    return IsJapaneseEnvironment() ? "GI_Sheet_Sel_Common_PhgdDir_JPN" : "GI_Sheet_Sel_Common_PhgdDir";
}

int GetLatitudeFormatCode(const std::uint8_t* image)
{
    // 1 gives the seconds form, 2 decimal degrees, and 0 or any other byte degrees and minutes.
    switch (image[kPositionFormat]) {
    case 1: return kGpsFormatLatDms;
    case 2: return kGpsFormatLatDeg;
    default: return kGpsFormatLatDmh;
    }
}

// Each longitude code is the latitude code of the same format plus one.
int GetLongitudeFormatCode(const std::uint8_t* image) { return GetLatitudeFormatCode(image) + 1; }

int GetAlarmAreaFormatCode(const std::uint8_t* image)
{
    // The alarm-area format follows the same position-format byte.
    switch (image[kPositionFormat]) {
    case 1: return kGpsFormatMinSec;
    case 2: return kGpsFormatDegFraction;
    default: return kGpsFormatMinHundredths;
    }
}
