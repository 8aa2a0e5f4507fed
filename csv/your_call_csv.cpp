// The your-call-sign list: an export writes every entry; an import empties
// the list and fills it with the file's lines in file order.
//
//   column      slot  field               text
//   No          0     entry number 01..   "%02d" of index + 1 (not read)
//   Name        1     name (16)           FormatCsvName / ParseCsvName
//   Call Sign   2     call sign (8)       FormatCsvCallSign / ParseCsvCallSign
// The title line is refused without "Call Sign".
#include <string>

#include "base/textutil.h"
#include "csv/csv_codecs.h"
#include "csv/csv_lists.h"
#include "csv/csv_text.h"
#include "csv/csv_validators.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model/list_records.h"

namespace {

enum Slot { kNo, kName, kCall, kSlotCount };
constexpr const char* kTitles[kSlotCount] = {"No", "Name", "Call Sign"};

std::string MakeUrCsvHeader(const stCsvInfo&) { return MakeCsvTitleLine({kTitles[0], kTitles[1], kTitles[2]}); }

bool ParseUrCsvHeader(const std::string& titleLine)
{
    ClearCsvColumns();
    for (int slot = 0; slot < kSlotCount; ++slot)
        CsvColumn(slot) = FindCsvColumn(titleLine, kTitles[slot]);
    return CsvColumn(kCall) >= 0;
}

std::string FormatUrCsvLine(int index, const stCsvInfo& request)
{
    datCh record(indMain::Instance().CurrentBytes());
    record.Read(kChYourCall, index);
    return JoinCsvLine({FormatCsvNumber(index + request.numberBase, 2), FormatCsvName(record.name, layout::kNameLen),
                        FormatCsvCallSign(record.urCall)},
                       CsvListSeparator());
}

bool WriteUrCsvLines(cmcCsvWriter& file, const stCsvInfo& request)
{
    const int count = GetUrListCount(indMain::Instance().CurrentBytes());
    for (int i = 0; i < count; ++i)
        if (!file.Write(FormatUrCsvLine(i, request)))
            return false;
    return true;
}

// 1 when the line gives an entry, 0 when it is rejected (no call sign left).
int ParseUrCsvLine(const stCsvLine& line, datCh& record, int& discarded, int& corrected)
{
    int corrections = ParseCsvCallSign(line.Column(kCall), record.urCall) ? 1 : 0;
    record.SetInUse(true);
    FilterCsvCallSign(record.urCall);  // capitals and blanks: not a correction
    if (IsBlankField(record.urCall, layout::kCallLen)) {
        record.SetInUse(false);
        ++discarded;
        return 0;
    }
    if (stCsvLine::HasColumn(kName)) {
        const std::string& name = line.Column(kName);
        ParseCsvName(name, record.name, layout::kNameLen);
        if (TrimRightBlanks(name).size() > layout::kNameLen)
            ++corrections;
    }
    if (CleanCsvText(record.name, layout::kNameLen))
        ++corrections;
    corrected = corrections != 0 ? 1 : 0;
    return 1;
}

void ReadUrCsvLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    for (int n = GetUrListCount(image); n > 0; --n)
        RemoveYourCallEntry(image, 0);

    datCh record(image);
    int index = 0;
    stCsvLine line;
    while (lines.Next(line)) {
        record.Read(kChDefaultUr, 0);
        record.SetInUse(false);
        int corrected = 0;
        if (!ParseUrCsvLine(line, record, result.discarded, corrected))
            continue;
        if (GetUrListCount(image) >= layout::kUrCount) {
            result.overflow = 2;
            return;
        }
        StoreCsvRecord(record, index++, request);
        result.corrected += corrected;
        ++result.stored;
    }
    result.Stop(line);
}

}  // namespace

const stCsvHandler& YourCallCsvHandler()
{
    static const stCsvHandler handler{nullptr, &MakeUrCsvHeader, &WriteUrCsvLines, &ParseUrCsvHeader,
                                      &ReadUrCsvLines};
    return handler;
}
