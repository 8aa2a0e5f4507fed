/*
 * Gives every transmit and received history cell its text from one table. Each entry pairs a cell
 * id with a function that formats one field of the record; some also read the image for the
 * radio's unit, position-format and UTC offset settings. RegisterHistoryCells sends every listed
 * id to HistoryCell, which finds the id's entry and sets the shown text. No path writes to the
 * record or the image.
 */
#include "model_ui/cells/history_cells.h"

#include <string>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/gps.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model_ui/editors/gps_editors.h"
#include "model_ui/editors/gps_values.h"
#include "model_ui/editors/rxhis_format.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "settings/language.h"

using namespace cell;

namespace {

// Unit settings of the image that the received history follows.
constexpr int kAltitudeUnit = 0x3C9FC;
constexpr int kSpeedUnit = 0x3CA0C;
constexpr int kTemperatureUnit = 0x3CA53;
constexpr int kPressureUnit = 0x3CA54;
constexpr int kRainUnit = 0x3CA55;
constexpr int kWindSpeedUnit = 0x3CA56;

// Widths of the fixed, blank-padded text fields as they are stored in the record.
constexpr int kCallLen = layout::kCallLen;
constexpr int kNameLen = layout::kNameLen;
// Width of the received caller's suffix field.
constexpr int kNoteLen = 4;

using HistoryText = std::string (*)(const datCh& r, const std::uint8_t* image);

// A text field without trailing blanks.
std::string Text(const char* field, int width)
{
    // The trailing blank padding is removed, so a field of only blanks shows as an empty string.
    return TrimRightBlanks(FixedFieldToText(reinterpret_cast<const std::uint8_t*>(field), width, ' '));
}

// Hertz become megahertz before formatting, e.g. 439500000 Hz gives 439.5.
std::string Frequency(std::uint32_t hz) { return DoubleToTextFixed(hz * 0.000001, '.', 11, 6); }

// The radio's UTC offset setting, used by the date and GPS timestamp cells to show local time.
std::int16_t UtcOffset(const std::uint8_t* image) { return GetUtcOffsetSetting(image); }

// ---- transmit histories: the call sign, and what its list entry holds ------------------------

std::string TxCallSign(const datCh& r, const std::uint8_t*) { return Text(r.histCall, kCallLen); }

std::string TxName(const datCh& r, const std::uint8_t*)
{
    // histFound says whether the call sign was found in a list entry; without it the entry's
    // fields (name, frequency, duplex, offset) stay blank.
    return r.histFound ? FilterJapaneseText(Text(r.name, kNameLen)) : std::string();
}

std::string TxListFrequency(const datCh& r, const std::uint8_t*)
{
    // Also blank when the found entry holds frequency 0.
    return r.histFound && r.freq != 0 ? Frequency(r.freq) : std::string();
}

// A call sent from FM carries its frequency, in the list or not.
std::string TxOwnFrequency(const datCh& r, const std::uint8_t*) { return r.freq != 0 ? Frequency(r.freq) : std::string(); }

std::string TxDuplex(const datCh& r, const std::uint8_t*)
{
    // The stored duplex value is shown as the item text of the repeater duplex list.
    return r.histFound ? GetCatalogListItemText("GI_Sheet_Sel_Rpt_Dup", FlexMark_RptDup, r.duplex, cmcGTex::Instance())
                       : std::string();
}

// Unlike the frequency, an offset of 0 is still shown once the entry was found.
std::string TxOffset(const datCh& r, const std::uint8_t*) { return r.histFound ? Frequency(r.offset) : std::string(); }

// ---- the received-call history ---------------------------------------------------------------

bool KanaAsUnderscore() { return AllowsJapaneseText() == 0; }

// The DV and FM transmit histories share most formatters; only the frequency differs, since an FM
// call shows its own frequency whether or not it was found.
const struct {
    int cellId;
    HistoryText text;
} kHistoryCells[] = {
    {CL_TxHisFromDv_Callsign, &TxCallSign},
    {CL_TxHisFromDv_Name, &TxName},
    {CL_TxHisFromDv_Freq, &TxListFrequency},
    {CL_TxHisFromDv_Dup, &TxDuplex},
    {CL_TxHisFromDv_Offset, &TxOffset},
    {CL_TxHisFromFm_Callsign, &TxCallSign},
    {CL_TxHisFromFm_Name, &TxName},
    {CL_TxHisFromFm_Freq, &TxOwnFrequency},
    {CL_TxHisFromFm_Dup, &TxDuplex},
    {CL_TxHisFromFm_Offset, &TxOffset},
    {CL_TxHisToDv_Callsign, &TxCallSign},
    {CL_TxHisToDv_Name, &TxName},
    {CL_TxHisRef_Callsign, &TxCallSign},

    {CL_RxHis_Caller, [](const datCh& r, const std::uint8_t*) { return Text(r.rxCaller, kCallLen); }},
    {CL_RxHis_Caller2, [](const datCh& r, const std::uint8_t*) { return Text(r.rxCallerSuffix, kNoteLen); }},
    {CL_RxHis_Called, [](const datCh& r, const std::uint8_t*) { return Text(r.rxCalled, kCallLen); }},
    {CL_RxHis_RPT1, [](const datCh& r, const std::uint8_t*) { return Text(r.rxRpt1, kCallLen); }},
    {CL_RxHis_RPT2, [](const datCh& r, const std::uint8_t*) { return Text(r.rxRpt2, kCallLen); }},
    {CL_RxHis_Freq, [](const datCh& r, const std::uint8_t*) { return r.rxFreq ? Frequency(r.rxFreq) : std::string(); }},
    {CL_RxHis_Message,
     [](const datCh& r, const std::uint8_t*) { return FormatRxHisMessage(r.rxMessage, KanaAsUnderscore()); }},
    {CL_RxHis_Status, [](const datCh& r, const std::uint8_t*) { return FormatRxHisStatus(r.rxStatus); }},
    {CL_RxHis_Date,
     [](const datCh& r, const std::uint8_t* image) {
         // The received date and time are shifted by the UTC offset and ordered by the program's
         // date order.
         return FormatRxHisDate(r.rxDate, r.rxTime, UtcOffset(image), indMain::Instance().GetDateOrder());
     }},
    {CL_RxHis_BK, [](const datCh& r, const std::uint8_t*) { return FormatRxHisBk(r.rxBk); }},
    {CL_RxHis_EMR, [](const datCh& r, const std::uint8_t*) { return FormatRxHisEmr(r.rxEmr); }},
    {CL_RxHis_Latitude,
     [](const datCh& r, const std::uint8_t* image) {
         return FormatLatitude(r.rxLatitude, false, GetLatitudeFormatCode(image));
     }},
    {CL_RxHis_Longitude,
     [](const datCh& r, const std::uint8_t* image) {
         return FormatLongitude(r.rxLongitude, false, GetLongitudeFormatCode(image));
     }},
    {CL_RxHis_Altitude,
     [](const datCh& r, const std::uint8_t* image) {
         // The altitude is read as a signed 32-bit value, and the altitude unit byte picks the
         // unit it is shown in.
         return FormatRxHisAltitude(static_cast<std::int32_t>(r.rxAltitude), image[kAltitudeUnit]);
     }},
    {CL_RxHis_SSID, [](const datCh& r, const std::uint8_t*) { return FormatRxHisSsid(r.rxSsid); }},
    {CL_RxHis_Symbol, [](const datCh& r, const std::uint8_t*) { return FormatRxHisSymbol(r.rxSymbol); }},
    {CL_RxHis_Course,
     [](const datCh& r, const std::uint8_t*) { return FormatRxHisCourse(static_cast<std::uint16_t>(r.rxCourse)); }},
    {CL_RxHis_Speed,
     [](const datCh& r, const std::uint8_t* image) {
         // The course and speed fields are read as unsigned 16-bit values; the speed unit byte
         // sets the speed's display unit.
         return FormatRxHisSpeed(static_cast<std::uint16_t>(r.rxSpeed), image[kSpeedUnit]);
     }},
    {CL_RxHis_Power, [](const datCh& r, const std::uint8_t*) { return FormatRxHisPower(r.rxPower); }},
    {CL_RxHis_Height,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisHeight(r.rxHeight, image[kAltitudeUnit]); }},
    {CL_RxHis_Gain, [](const datCh& r, const std::uint8_t*) { return FormatRxHisGain(r.rxGain); }},
    {CL_RxHis_Directivity, [](const datCh& r, const std::uint8_t*) { return FormatRxHisDirectivity(r.rxDirectivity); }},
    {CL_RxHis_ObjItemName, [](const datCh& r, const std::uint8_t*) { return FormatRxHisObjItemName(r.rxObjectName); }},
    {CL_RxHis_DataType, [](const datCh& r, const std::uint8_t*) { return FormatRxHisDataType(r.rxObjectFlag); }},
    {CL_RxHis_Temp,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisTemp(r.rxTemperature, image[kTemperatureUnit]); }},
    {CL_RxHis_Rain,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisRain(r.rxRain[0], image[kRainUnit]); }},
    {CL_RxHis_Rain24,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisRain(r.rxRain[1], image[kRainUnit]); }},
    {CL_RxHis_RainMidnight,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisRain(r.rxRain[2], image[kRainUnit]); }},
    {CL_RxHis_WindDir, [](const datCh& r, const std::uint8_t*) { return FormatRxHisWindDir(r.rxWind[0]); }},
    {CL_RxHis_WindSpeed,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisWindSpeed(r.rxWind[1], image[kWindSpeedUnit]); }},
    {CL_RxHis_GustSpeed,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisWindSpeed(r.rxWind[2], image[kWindSpeedUnit]); }},
    {CL_RxHis_Barometric,
     [](const datCh& r, const std::uint8_t* image) {
         // Pressure is shown in the unit set by the pressure unit byte of the image.
         return FormatRxHisBarometric(r.rxBarometric, image[kPressureUnit]);
     }},
    {CL_RxHis_Humidity, [](const datCh& r, const std::uint8_t*) { return FormatRxHisHumidity(r.rxHumidity); }},
    {CL_RxHis_GpsTimestamp,
     [](const datCh& r, const std::uint8_t* image) { return FormatRxHisGpsTimestamp(r.rxTimeStamp, UtcOffset(image)); }},
    {CL_RxHis_GpsMsg,
     [](const datCh& r, const std::uint8_t*) { return FormatRxHisGpsMsg(r.rxGpsMessage, KanaAsUnderscore()); }},
};

// Every history cell: the text of its field; an empty slot shows nothing.
void HistoryCell(stCellRun& run)
{
    // For a slot not in use the capsule's text is left as handed in.
    if (!run.record.IsInUse())
        return;
    // Linear search; the first entry with the cell's id gives the text, and an id missing from the
    // table leaves the text unchanged.
    for (const auto& cell : kHistoryCells)
        if (cell.cellId == run.cellId) {
            run.capsule.displayText = cell.text(run.record, run.image);
            return;
        }
}

}  // namespace

void RegisterHistoryCells(cmcCellCaseTable& cases, stHubServices&)
{
    // Every id in the table goes to the same case; HistoryCell picks the formatter by run.cellId.
    for (const auto& cell : kHistoryCells)
        cases.Register(cell.cellId, &HistoryCell);
}
