// The call histories, export only: each list is written from its first
// entry up to the first position not in use.
//
// TX histories (kinds 14..17):
//   From (DV), From (FM)   Call Sign, Name, Frequency, Dup, Offset
//   To                     Call Sign, Name
//   Reflector              Call Sign
// The call sign is always written; the other fields only when the call sign
// was found in the lists (the found entry's values), else left empty.
//
// RX history (kind 18): the 36 titles of "GI_CsvTitle_RxHis", the fields in
// the order of FormatRxHisCsvLine below.
#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "csv/csv_codecs.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_lists.h"
#include "csv/csv_rxhis_text.h"
#include "csv/csv_text.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/layout.h"
#include "model/indmain.h"

namespace {

// Must equal both the number of catalog titles read and the number of fields FormatRxHisCsvLine
// joins, or the header and lines would have different column counts.
constexpr int kRxHisColumns = 36;

// Every record is read from the current image's bytes.
std::uint8_t* Image() { return indMain::Instance().CurrentBytes(); }

// Writes the kind's entries up to the first one not in use.
bool WriteHistory(cmcCsvWriter& file, int kind, std::string (*formatLine)(const datCh& record))
{
    // One record object is reused; each Read overwrites it with the entry at that index.
    datCh record(Image());
    for (int i = 0; i < GetChTypeCount(kind); ++i) {
        record.Read(kind, i);
        // Entries after the first unused one are never written, even if some are in use. Example:
        // entries 0 and 1 in use and 2 unused give two lines.
        if (!record.IsInUse())
            break;
        // A failed write stops at once, and the remaining entries are not written.
        if (!file.Write(formatLine(record)))
            return false;
    }
    return true;
}

// ---- RX history ------------------------------------------------------------------------

std::string MakeRxHisCsvHeader(const stCsvInfo&)
{
    cmcGTex& catalog = cmcGTex::Instance();
    std::vector<std::string> titles;
    for (int i = 0; i < kRxHisColumns; ++i)
        titles.push_back(catalog.GetLine("GI_CsvTitle_RxHis", i));
    // The titles are joined with the same separator as the data lines.
    return JoinCsvLine(titles, CsvListSeparator());
}

std::string FormatRxHisCsvLine(const datCh& r)
{
    // Read once, the offset shifts both the received date and the GPS timestamp.
    const int utcOffset = GetImageUtcOffset(r.image);
    // There are 36 fields in title order. The three rain values come in sequence, wind index 0 is
    // the direction and indexes 1 and 2 are speeds. Altitude is made signed, while course and
    // speed are narrowed to 16 bits before formatting.
    return JoinCsvLine(
        {
            FormatCsvFrequency(r.rxFreq),
            FormatCsvMode(r.rxMode),
            FormatCsvCallSign(r.rxCaller),
            FormatCsvShortField(r.rxCallerSuffix),
            FormatCsvCallSign(r.rxCalled),
            FormatCsvCallSign(r.rxRpt1),
            FormatCsvCallSign(r.rxRpt2),
            FormatCsvRxHisMessage(r.rxMessage),
            FormatCsvRxHisStatus(r.rxStatus),
            FormatCsvRxHisDate(r.rxDate, r.rxTime, utcOffset),
            FormatCsvRxHisBk(r.rxBk),
            FormatCsvRxHisEmr(r.rxEmr),
            FormatCsvLatitude(r.rxLatitude),
            FormatCsvLongitude(r.rxLongitude),
            FormatCsvRxHisAltitude(static_cast<std::int32_t>(r.rxAltitude)),
            FormatCsvRxHisSsid(r.rxSsid),
            FormatCsvRxHisSymbol(r.rxSymbol),
            FormatCsvRxHisCourse(static_cast<std::uint16_t>(r.rxCourse)),
            FormatCsvRxHisSpeed(static_cast<std::uint16_t>(r.rxSpeed)),
            FormatCsvRxHisPower(r.rxPower),
            FormatCsvRxHisHeight(r.rxHeight),
            FormatCsvRxHisGain(r.rxGain),
            FormatCsvRxHisDirectivity(r.rxDirectivity),
            FormatCsvRxHisObjItemName(r.rxObjectName),
            FormatCsvRxHisDataType(r.rxObjectFlag),
            FormatCsvRxHisTemp(r.rxTemperature),
            FormatCsvRxHisRain(r.rxRain[0]),
            FormatCsvRxHisRain(r.rxRain[1]),
            FormatCsvRxHisRain(r.rxRain[2]),
            FormatCsvRxHisWindDir(r.rxWind[0]),
            FormatCsvRxHisWindSpeed(r.rxWind[1]),
            FormatCsvRxHisWindSpeed(r.rxWind[2]),
            FormatCsvRxHisBarometric(r.rxBarometric),
            FormatCsvRxHisHumidity(r.rxHumidity),
            FormatCsvRxHisGpsTimestamp(r.rxTimeStamp, utcOffset),
            FormatCsvRxHisGpsMsg(r.rxGpsMessage),
        },
        CsvListSeparator());
}

// The RX history uses the shared loop with its own kind and line formatter.
bool WriteRxHisCsvLines(cmcCsvWriter& file, const stCsvInfo&) { return WriteHistory(file, kChRxHis, &FormatRxHisCsvLine); }

// ---- TX histories ----------------------------------------------------------------------

std::string MakeTxHisCsvHeader(const stCsvInfo&)
{
    // Five titles match the five fields of FormatTxHisCsvLine, which the two From lists share.
    return MakeCsvTitleLine({"Call Sign", "Name", "Frequency", "Dup", "Offset"});
}

std::string MakeTxHisToCsvHeader(const stCsvInfo&) { return MakeCsvTitleLine({"Call Sign", "Name"}); }

std::string MakeTxHisRefCsvHeader(const stCsvInfo&) { return MakeCsvTitleLine({"Call Sign"}); }

std::string FormatTxHisCsvLine(const datCh& r)
{
    // The call sign is always the first field, whether or not the lists knew it.
    std::vector<std::string> fields{FormatCsvCallSign(r.histCall)};
    if (r.histFound) {
        fields.push_back(FormatCsvName(r.name, layout::kNameLen));
        fields.push_back(FormatCsvFrequencyOrEmpty(r.freq));
        fields.push_back(FormatCsvDup(r.duplex));
        fields.push_back(FormatCsvOffset(r.offset));
    } else {
        // Pads with four empty fields so the line keeps the five header columns. Example: an
        // unknown "JA1XYZ" is written as the call sign followed by four empty fields.
        fields.resize(5);
    }
    return JoinCsvLine(fields, CsvListSeparator());
}

std::string FormatTxHisToCsvLine(const datCh& r)
{
    // The To line always has two fields; the name is left empty when the call sign was not found.
    return JoinCsvLine({FormatCsvCallSign(r.histCall), r.histFound ? FormatCsvName(r.name, layout::kNameLen) : ""},
                       CsvListSeparator());
}

// Reflector lines carry only the call sign, so found or not makes no difference.
std::string FormatTxHisRefCsvLine(const datCh& r) { return JoinCsvLine({FormatCsvCallSign(r.histCall)}, CsvListSeparator()); }

bool WriteTxHisFromDvCsvLines(cmcCsvWriter& file, const stCsvInfo&)
{
    // The DV and FM From lists differ only in the kind passed to the shared loop.
    return WriteHistory(file, kChTxHisFromDv, &FormatTxHisCsvLine);
}

bool WriteTxHisFromFmCsvLines(cmcCsvWriter& file, const stCsvInfo&)
{
    return WriteHistory(file, kChTxHisFromFm, &FormatTxHisCsvLine);
}

bool WriteTxHisToCsvLines(cmcCsvWriter& file, const stCsvInfo&) { return WriteHistory(file, kChTxHisTo, &FormatTxHisToCsvLine); }

bool WriteTxHisRefCsvLines(cmcCsvWriter& file, const stCsvInfo&)
{
    return WriteHistory(file, kChTxHisReflector, &FormatTxHisRefCsvLine);
}

}  // namespace

const stCsvHandler& RxHistoryCsvHandler()
{
    // Only the header maker and the line writer are set; the prepare, header-parse and read
    // members are null.
    static const stCsvHandler handler{nullptr, &MakeRxHisCsvHeader, &WriteRxHisCsvLines, nullptr, nullptr};
    return handler;
}

const stCsvHandler& TxHistoryCsvHandler(int kind)
{
    // The four handlers are built once on the first call and returned by reference afterwards.
    static const stCsvHandler fromDv{nullptr, &MakeTxHisCsvHeader, &WriteTxHisFromDvCsvLines, nullptr, nullptr};
    static const stCsvHandler fromFm{nullptr, &MakeTxHisCsvHeader, &WriteTxHisFromFmCsvLines, nullptr, nullptr};
    static const stCsvHandler to{nullptr, &MakeTxHisToCsvHeader, &WriteTxHisToCsvLines, nullptr, nullptr};
    static const stCsvHandler reflector{nullptr, &MakeTxHisRefCsvHeader, &WriteTxHisRefCsvLines, nullptr, nullptr};
    switch (kind) {
    case kChTxHisFromDv: return fromDv;
    case kChTxHisFromFm: return fromFm;
    case kChTxHisTo: return to;
    // Any kind other than the three named returns the reflector handler.
    default: return reflector;
    }
}
