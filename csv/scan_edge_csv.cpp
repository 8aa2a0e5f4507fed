// Program scan edges: all 25 positions are written, one line each; an edge
// not in use has only its number. Import finds edges by their number, or
// takes the lines in file order when the file has no "No" column.
//
//   column            slot  field                     text
//   No                0     position                  "%02d"
//   Name              1     name (16)                 FormatCsvName
//   Frequency Low     2     low edge, Hz              FormatCsvFrequency
//   Frequency High    3     high edge, Hz             FormatCsvFrequency
//   TS                4     tuning step               FormatCsvTs
//   Mode              5     mode                      FormatCsvMode
// The title line is refused without both frequency columns.
#include <string>
#include <vector>

#include "csv/csv_codecs.h"
#include "csv/csv_lists.h"
#include "csv/csv_text.h"
#include "csv/csv_validators.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/steps.h"
#include "model/indmain.h"

namespace {

enum Slot { kNo, kName, kFreqLow, kFreqHigh, kTs, kMode, kSlotCount };
constexpr const char* kTitles[kSlotCount] = {"No", "Name", "Frequency Low", "Frequency High", "TS", "Mode"};

constexpr std::uint32_t kLowestEdge = 108000000;
constexpr std::uint32_t kHighestEdge = 479000000;
constexpr int kNoPosition = 65535;

void PrepareScanEdgeCsv(stCsvInfo& request, const cmcCsvReader* lines, bool)
{
    request.sequential = lines && !stCsvLine::HasColumn(kNo);
}

std::string MakeScanEdgeHeader(const stCsvInfo&)
{
    return MakeCsvTitleLine({kTitles[0], kTitles[1], kTitles[2], kTitles[3], kTitles[4], kTitles[5]});
}

bool ParseScanEdgeHeader(const std::string& titleLine)
{
    ClearCsvColumns();
    for (int slot = 0; slot < kSlotCount; ++slot)
        CsvColumn(slot) = FindCsvColumn(titleLine, kTitles[slot]);
    return CsvColumn(kFreqLow) >= 0 && CsvColumn(kFreqHigh) >= 0;
}

std::string FormatScanEdgeLine(const datCh& record, int position, const stCsvInfo& request)
{
    std::vector<std::string> fields{FormatCsvNumber(request.numberBase + position, 2)};
    if (record.IsInUse()) {
        fields.push_back(FormatCsvName(record.name, layout::kNameLen));
        fields.push_back(FormatCsvFrequency(record.freqLow));
        fields.push_back(FormatCsvFrequency(record.freq));
        fields.push_back(FormatCsvTs(record.step));
        fields.push_back(FormatCsvMode(record.mode));
    } else {
        fields.resize(kSlotCount);
    }
    return JoinCsvLine(fields, CsvListSeparator());
}

bool WriteScanEdgeLines(cmcCsvWriter& file, const stCsvInfo& request)
{
    datCh record(indMain::Instance().CurrentBytes());
    for (int position = 0; position < layout::kScanEdgeCount; ++position) {
        record.Read(kChScanEdge, position);
        if (!file.Write(FormatScanEdgeLine(record, position, request)))
            return false;
    }
    return true;
}

// An edge frequency: false when it is outside the edges' range; snapped to
// its band's grid (a change counts as a correction).
bool ParseEdge(const std::string& text, std::uint32_t& hz, int& corrections)
{
    hz = ParseCsvFrequency(text);
    if (hz < kLowestEdge || hz > kHighestEdge)
        return false;
    const std::uint32_t snapped = SnapFrequency(hz);
    corrections += snapped != hz ? 1 : 0;
    hz = snapped;
    return true;
}

// Unknown or refused steps and modes become "-"; the name loses bytes that
// are no characters. Never rejects the line.
void CheckScanEdgeCsvRecord(datCh& record, int& corrections)
{
    int changes = CleanCsvText(record.name, layout::kNameLen) ? 1 : 0;
    if (record.step == 0xFF || !CanSetScanEdgeTs(record.step, record)) {
        record.step = kStepNone;
        ++changes;
    }
    if (record.mode == 0xFF || !CanSetScanEdgeMode(record.mode, record)) {
        record.mode = kModeNone;
        ++changes;
    }
    corrections += changes;
}

// Fills the record from the line; the position it names (kNoPosition when
// unreadable). A rejected line counts as discarded and leaves the record
// not in use.
int ParseScanEdgeLine(stCsvLine& line, datCh& record, int& discarded, int& corrected, const stCsvInfo& request)
{
    const int position = request.sequential ? record.index : line.Number(kNo, 0);
    if (position < request.firstIndex || position > request.groupCapacity - 1)
        return position;
    record.SetInUse(false);

    int corrections = 0;
    const auto reject = [&] {
        record.SetInUse(false);
        ++discarded;
        return position;
    };
    const std::string low = CsvTrim(line.Column(kFreqLow));
    if (low.empty())
        return position;
    if (!ParseEdge(low, record.freqLow, corrections))
        return reject();
    record.SetInUse(true);
    record.step = kStepNone;
    record.mode = kModeNone;

    const std::string high = CsvTrim(line.Column(kFreqHigh));
    if (high.empty()) {
        record.SetInUse(false);
        return position;
    }
    if (!ParseEdge(high, record.freq, corrections))
        return reject();

    if (!CsvTrim(line.Column(kTs)).empty())
        record.step = static_cast<std::uint8_t>(ParseCsvTs(line.Column(kTs)));
    if (!CsvTrim(line.Column(kMode)).empty())
        record.mode = static_cast<std::uint8_t>(ParseCsvMode(line.Column(kMode), corrections));
    const std::string& name = line.Column(kName);
    if (ParseCsvName(name, record.name, layout::kNameLen) && name.size() > layout::kNameLen)
        ++corrections;
    CheckScanEdgeCsvRecord(record, corrections);
    corrected += corrections != 0 ? 1 : 0;
    return position;
}

void ReadScanEdgeLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    int running = request.numberBase;
    datCh record(indMain::Instance().CurrentBytes());
    ClearCsvTargetRange(request);
    stCsvLine line;
    while (lines.Next(line)) {
        record.Clear();
        record.kind = kChScanEdge;
        record.SetInUse(false);
        if (request.sequential)
            record.index = running;
        int position = ParseScanEdgeLine(line, record, result.discarded, result.corrected, request);
        if (result.Stop(line))
            return;
        if (position != kNoPosition && position >= request.numberBase)
            position -= request.numberBase;
        if (position > request.lastIndex) {
            if (request.sequential) {
                result.overflow = 2;
                return;
            }
            continue;
        }
        if (record.IsInUse()) {
            StoreCsvRecord(record, position, request);
            ++running;
            ++result.stored;
        }
    }
    result.Stop(line);
}

}  // namespace

const stCsvHandler& ScanEdgeCsvHandler()
{
    static const stCsvHandler handler{&PrepareScanEdgeCsv, &MakeScanEdgeHeader, &WriteScanEdgeLines,
                                      &ParseScanEdgeHeader, &ReadScanEdgeLines};
    return handler;
}
