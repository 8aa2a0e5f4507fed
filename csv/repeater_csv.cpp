// The repeater list: an export writes one group or the whole list; an import
// reads a file into one group or into all groups by the method the user
// chose (rpt_import_mode.h). There is no number column: where a line goes
// follows from the method.
//
//   column              field                 written                      read
//   Group No            group 0..49           g + 1                        integer; 0 is group 20; missing: none
//   Group Name          the group's name (16) FormatCsvName                the line's group name
//   Name                name (16)             FormatCsvName                ParseCsvName
//   Sub Name            sub name (8)          FormatCsvName                ParseCsvName
//   Repeater Call Sign  call sign (8)         FormatCsvCallSign            ParseCsvCallSign, FilterCsvCallSign
//   Gateway Call Sign   gateway call (8)      FormatCsvCallSign            ParseCsvCallSign
//   Frequency           Hz                    MHz; empty for 0             MHz, 0.03..1399.995, on the grid
//   Dup                 duplex                OFF DUP- DUP+ RPS            missing or unknown: unset
//   Offset              Hz                    MHz                          missing or bad: unset
//   Mode                mode                  FM FM-N DV (DD: NOT_FOUND)   FM FM-N DV D-STAR; unknown: unset
//   TONE                tone mode             FM modes only                FM types only
//   Repeater Tone       tone index            FM modes only                FM types only
//   RPT1USE             USE(FROM)             NO YES                       NO YES
//   Position            accuracy              None Approximate Exact
//   Latitude            position              degrees, six decimals
//   Longitude           position              degrees, six decimals
//   UTC Offset          minutes (32767 none)  +h:mm, --:--
// The title line is refused without "Repeater Call Sign".
#include "csv/repeater_csv.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "bus/evman.h"
#include "csv/csv_codecs.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_lists.h"
#include "csv/csv_text.h"
#include "csv/csv_validators.h"
#include "csv/rpt_import_mode.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/steps.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model/list_records.h"

namespace {

enum Slot {
    kGroupNo, kGroupName, kName, kSubName, kCall, kGateway, kFreq, kDup, kOffset,
    kMode, kTone, kToneFreq, kUseFrom, kPosition, kLatitude, kLongitude, kUtcOffset, kSlotCount
};
constexpr const char* kTitles[kSlotCount] = {
    "Group No", "Group Name", "Name", "Sub Name", "Repeater Call Sign", "Gateway Call Sign", "Frequency", "Dup",
    "Offset", "Mode", "TONE", "Repeater Tone", "RPT1USE", "Position", "Latitude", "Longitude", "UTC Offset",
};

constexpr int kSubNameLen = 8;
constexpr int kCallLen = layout::kCallLen;
constexpr std::int32_t kRptModeFm = 0;
constexpr std::int32_t kRptModeFmN = 1;
constexpr std::uint8_t kDuplexOff = 0;
constexpr std::uint8_t kDuplexMinus = 1;
constexpr std::uint8_t kDuplexRps = 3;
constexpr std::uint8_t kDuplexUnset = 0xFF;
constexpr std::int32_t kUnsetCode = static_cast<std::int32_t>(kCsvNoCode);
constexpr std::uint32_t kOffsetUnset = 0xFFFFFFFF;
constexpr std::uint32_t kLowestFreq = 30000;         // 0.03 MHz
constexpr std::uint32_t kHighestFreq = 1399995000;   // 1399.995 MHz
constexpr int kZeroGroupNumber = 20;                 // "Group No" 0 stands for group 20

indMain& Main() { return indMain::Instance(); }

bool IsFmMode(std::int32_t mode) { return mode == kRptModeFm || mode == kRptModeFmN; }

// ---- export ---------------------------------------------------------------------------

void PrepareRptCsv(stCsvInfo& request, const cmcCsvReader*, bool all)
{
    if (!all) {
        request.rangeCount = kRptCsvListLimit;
        // The group of the selected node, whether or not its sheet is open.
        request.group = TreeIdToGroupNumber(request.sheetId);
    }
    request.listLimit = kRptCsvListLimit;
}

std::string MakeRptCsvHeader(const stCsvInfo&)
{
    std::vector<std::string> titles(kTitles, kTitles + kSlotCount);
    return JoinCsvLine(titles, CsvListSeparator());
}

// The fields of the entry's line; all empty for an entry not in use.
std::vector<std::string> RptCsvFields(const datCh& r, int group, const char* groupName16)
{
    std::vector<std::string> fields(kSlotCount);
    if (r.IsInUse()) {
        const bool fm = IsFmMode(r.rptMode);
        fields[kGroupNo] = FormatCsvInteger(std::min(group + 1, layout::kRptGroupCount));
        fields[kGroupName] = FormatCsvName(groupName16, kRptGroupNameLen);
        fields[kName] = FormatCsvName(r.name, layout::kNameLen);
        fields[kSubName] = FormatCsvName(r.rptSubName, kSubNameLen);
        fields[kCall] = FormatCsvCallSign(r.rptCall);
        fields[kGateway] = FormatCsvCallSign(r.gwCall);
        fields[kFreq] = FormatCsvFrequencyOrEmpty(r.freq);
        fields[kDup] = FormatCsvRptDup(r.duplex);
        fields[kOffset] = FormatCsvOffset(r.offset);
        fields[kMode] = FormatCsvRptMode(static_cast<std::uint32_t>(r.rptMode));
        fields[kTone] = fm ? FormatCsvRptToneMode(static_cast<std::uint32_t>(r.rptTone)) : "";
        fields[kToneFreq] = fm ? FormatCsvCtcss(static_cast<std::uint32_t>(r.rptToneFreqIdx)) : "";
        fields[kUseFrom] = FormatCsvYesNo(static_cast<std::uint32_t>(r.useFrom));
        fields[kPosition] = FormatCsvAccuracy(static_cast<std::uint32_t>(r.position));
        fields[kLatitude] = FormatCsvLatitude(r.latitude);
        fields[kLongitude] = FormatCsvLongitude(r.longitude);
        fields[kUtcOffset] = FormatCsvUtcOffset(static_cast<std::int16_t>(r.utcOffset));
    }
    return fields;
}

std::string FormatRptCsvLine(const datCh& r, int group, const char* groupName16)
{
    return JoinCsvLine(RptCsvFields(r, group, groupName16), CsvListSeparator());
}

bool WriteRptCsvLines(cmcCsvWriter& file, const stCsvInfo& request)
{
    std::uint8_t* image = Main().CurrentBytes();
    const int first = request.all ? 0 : GetRptGroupFirst(image, request.group);
    const int count = request.all ? GetRptListCount(image) : GetRptGroupCount(image, request.group);
    datCh record(image);
    for (int i = first; i < first + count; ++i) {
        record.Read(kChRepeater, i);
        const int g = GetRptGroupOfIndex(image, i);
        if (!file.Write(FormatRptCsvLine(record, g, RptGroupNameAt(image, g))))
            return false;
    }
    return true;
}

// ---- import ---------------------------------------------------------------------------

bool ParseRptCsvHeader(const std::string& titleLine)
{
    ClearCsvColumns();
    for (int slot = 0; slot < kSlotCount; ++slot)
        CsvColumn(slot) = FindCsvColumn(titleLine, kTitles[slot]);
    return CsvColumn(kCall) >= 0;
}

// A present column's field, trimmed; empty also when the column is missing.
std::string Field(const stCsvLine& line, int slot) { return CsvTrim(line.Column(slot)); }

bool AllFieldsEmpty(const stCsvLine& line)
{
    for (const std::string& field : line.fields)
        if (!CsvTrim(field).empty())
            return false;
    return true;
}

void ReadRptCsvLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    switch (request.repeaterImportMode) {
    case kRptImportMerge:
        if (request.all)
            ImportRptCsvMergeAll(result, lines, request);
        else
            ImportRptCsvMergeGroup(result, lines, request);
        return;
    case kRptImportKeepUseFrom: ImportRptCsvReplace(result, lines, request, true); return;
    default: ImportRptCsvReplace(result, lines, request, false); return;
    }
}

}  // namespace

datCh GetDefaultRptCsvRecord()
{
    datCh record(Main().CurrentBytes());
    record.kind = kChRepeater;
    record.LoadDefault(kChDefaultRpt, 0);
    record.SetInUse(false);
    return record;
}

bool ParseRptCsvLine(stCsvLine& line, datCh& r, char* groupName16, int& corrections, const datCh& defaults)
{
    if (AllFieldsEmpty(line))
        return false;

    // The call sign first: it makes the entry and decides its type below.
    if (ParseCsvCallSign(line.Column(kCall), r.rptCall))
        ++corrections;
    r.SetInUse(true);
    if (FilterCsvCallSign(r.rptCall))
        ++corrections;

    r.rptGroup = -1;
    if (stCsvLine::HasColumn(kGroupNo)) {
        bool outOfRange = false;
        int n = ParseCsvInteger(line.Column(kGroupNo), &outOfRange);
        if (outOfRange && line.fault == CsvLineFault::None)
            line.fault = CsvLineFault::NumberOutOfRange;
        if (n == 0)
            n = kZeroGroupNumber;
        r.rptGroup = n - 1;  // an empty field gives -2: repaired by the check
    }
    ParseCsvNameColumn(line, kGroupName, groupName16, kRptGroupNameLen, corrections);

    if (!Field(line, kMode).empty())
        r.rptMode = static_cast<std::int32_t>(ParseCsvRptMode(line.Column(kMode)));

    if (stCsvLine::HasColumn(kFreq)) {
        const std::string text = Field(line, kFreq);
        r.freq = 0;
        if (!text.empty()) {
            const std::uint32_t f = ParseCsvFrequency(text);
            if (f < kLowestFreq || f > kHighestFreq) {
                ++corrections;
            } else {
                // The repeater list's grids: the nearer of 5 and 6.25 kHz.
                r.freq = SnapToStepGrid(f, 0, true);
                corrections += r.freq != f ? 1 : 0;
            }
        }
    }

    if (!stCsvLine::HasColumn(kDup))
        r.duplex = kDuplexUnset;
    else if (!Field(line, kDup).empty())
        r.duplex = static_cast<std::uint8_t>(ParseCsvRptDup(line.Column(kDup)));  // unknown: 0xFF, unset
    r.offset = stCsvLine::HasColumn(kOffset) ? ParseCsvOffset(line.Column(kOffset)) : kOffsetUnset;

    ParseCsvNameColumn(line, kName, r.name, layout::kNameLen, corrections);
    ParseCsvNameColumn(line, kSubName, r.rptSubName, kSubNameLen, corrections);
    if (stCsvLine::HasColumn(kGateway) && ParseCsvCallSign(line.Column(kGateway), r.gwCall))
        ++corrections;

    // Tone settings belong to FM entries; a DV line's are ignored.
    if (IsFmRptType(GetRptType(r))) {
        if (!Field(line, kTone).empty())
            r.rptTone = static_cast<std::int32_t>(ParseCsvRptToneMode(line.Column(kTone)));
        if (!Field(line, kToneFreq).empty())
            r.rptToneFreqIdx = static_cast<std::int32_t>(ParseCsvCtcss(line.Column(kToneFreq), corrections));
    }
    if (!Field(line, kUseFrom).empty())
        r.useFrom = static_cast<std::int32_t>(ParseCsvYesNo(line.Column(kUseFrom)));
    if (!Field(line, kPosition).empty())
        r.position = static_cast<std::int32_t>(ParseCsvAccuracy(line.Column(kPosition)));
    if (!Field(line, kLatitude).empty())
        ParseCsvLatitude(line.Column(kLatitude), r.latitude);
    if (!Field(line, kLongitude).empty())
        ParseCsvLongitude(line.Column(kLongitude), r.longitude);
    if (!Field(line, kUtcOffset).empty())
        r.utcOffset = ParseCsvUtcOffset(line.Column(kUtcOffset));

    CheckRptCsvRecord(r, corrections, defaults);
    return true;
}

void CheckRptCsvRecord(datCh& r, int& corrections, const datCh& d)
{
    int n = 0;
    n += CleanCsvText(r.name, layout::kNameLen) ? 1 : 0;
    n += CleanCsvText(r.rptSubName, kSubNameLen) ? 1 : 0;

    // A missing, empty or out-of-range group number: group 1.
    if (r.rptGroup < 0 || r.rptGroup >= layout::kRptGroupCount) {
        r.rptGroup = 0;
        ++n;
    }
    if (r.rptMode == kUnsetCode) {
        r.rptMode = d.rptMode;
        ++n;
    }

    const int rangeClass = GetRangeClass(r.freq);
    const std::uint32_t limit = rangeClass == 3 ? 99995000 : 59995000;
    if (r.offset > limit) {
        r.offset = GetDefaultOffset(GetDefaultChannelImage(), rangeClass);
        r.duplex = r.offset != 0 ? kDuplexMinus : kDuplexOff;
        ++n;
    } else if (SnapCsvRptOffset(r.offset)) {
        ++n;
    }
    ChooseFreqUnits(&r.freqUnit, &r.offsetUnit, r.freq, r.offset, true);

    if (r.duplex == kDuplexUnset) {
        r.duplex = r.offset != 0 ? kDuplexMinus : kDuplexOff;
        ++n;
    } else if (r.duplex == kDuplexRps) {
        r.duplex = kDuplexOff;
        ++n;
    }

    n += FilterCsvCallSign(r.gwCall) ? 1 : 0;
    if (r.gwCall[kCallLen - 1] != 'G' && r.gwCall[kCallLen - 1] != ' ') {
        r.gwCall[kCallLen - 1] = ' ';
        ++n;
    }

    const auto takeDefault = [&n](std::int32_t& value, std::int32_t fallback) {
        if (value == kUnsetCode) {
            value = fallback;
            ++n;
        }
    };
    takeDefault(r.rptTone, d.rptTone);
    takeDefault(r.rptToneFreqIdx, d.rptToneFreqIdx);
    takeDefault(r.useFrom, d.useFrom);
    takeDefault(r.position, d.position);

    if (!IsValidCsvPosition(r.latitude, true)) {
        std::memcpy(r.latitude, d.latitude, sizeof r.latitude);
        ++n;
    }
    if (!IsValidCsvPosition(r.longitude, false)) {
        std::memcpy(r.longitude, d.longitude, sizeof r.longitude);
        ++n;
    }
    const int utc = CheckCsvUtcOffset(r.utcOffset, d.utcOffset);
    if (utc != r.utcOffset) {
        r.utcOffset = utc;
        ++n;
    }
    corrections += n;

    // The entry fits its type (not a correction): a DV simplex has no
    // gateway and no duplex, an FM simplex no call signs.
    SetRptType(GetRptType(r), r);
}

std::string FormatRptCsvEntryFields(const datCh& record)
{
    const char noGroupName[kRptGroupNameLen] = {};
    std::vector<std::string> fields = RptCsvFields(record, 0, noGroupName);
    for (int kept : {kGroupNo, kGroupName, kUseFrom})
        fields[static_cast<std::size_t>(kept)].clear();
    return JoinCsvLine(fields, CsvListSeparator());
}

char* RptGroupNameAt(std::uint8_t* image, int g)
{
    return reinterpret_cast<char*>(image + layout::kRptGroupNames + kRptGroupNameLen * g);
}

bool IsBlankRptGroupName(const char* name16) { return IsBlankField(name16, kRptGroupNameLen); }

void PostRptGroupLabels()
{
    const std::uint8_t* image = Main().CurrentBytes();
    for (int g = 0; g < layout::kRptGroupCount; ++g) {
        std::string label;
        FormatRptGroupLabel(label, image, g, 0);
        cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, ChTypeToTreeId(kChRepeater, g), label);
    }
}

void RemoveRptCsvRange(std::uint8_t* image, int first, int count)
{
    // From the last entry back: the same list as removing at `first` count
    // times, without moving the rest of the range each time.
    for (int i = first + count - 1; i >= first; --i)
        RemoveRepeaterEntry(image, GetRptGroupOfIndex(image, i), i);
}

const stCsvHandler& RepeaterCsvHandler()
{
    static const stCsvHandler handler{&PrepareRptCsv, &MakeRptCsvHeader, &WriteRptCsvLines, &ParseRptCsvHeader,
                                      &ReadRptCsvLines};
    return handler;
}
