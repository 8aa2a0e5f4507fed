// Memory channels (row 0, with the group columns) and skip and call channels
// (row 1). Both rows share the columns, the title-line parser, the line
// parser with its check and the writer; they differ in the title line and the
// reader. Only channels in use are written. On import every line starts from
// the template channel of its frequency's band: a missing or empty column
// keeps the band's value, a bad value is replaced by it (a correction), and a
// line without a usable frequency or mode is dropped.
//
// The column table below is the file's layout: the columns in file order,
// each with its slot in the column table, when its cell is filled and its
// text. "FM" counts FM-N in, "DV" is DV alone; in the other modes both sets
// stay empty. The group columns belong to row 0, the canceller column to
// destination 8. A file of either row is read by both.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "bus/evman.h"
#include "csv/csv_codecs.h"
#include "csv/csv_lists.h"
#include "csv/csv_text.h"
#include "csv/csv_validators.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "model/channel_fix.h"
#include "model/indmain.h"
#include "model/list_refs.h"
#include "settings/environ.h"

namespace {

// clang-format off
enum Slot {
    kChNo, kGroupNo, kGroupName, kName, kFreq, kDup, kOffset, kTs, kMode, kSkip, kTone, kRptTone, kTsql,
    kDtcs, kPolarity, kCanceller, kDvSql, kDvCode, kUrCall, kRpt1Call, kRpt2Call, kSlotCount
};
// clang-format on

// What one line is written from.
struct stLineSource {
    const datCh& record;
    int group;
    const std::string& groupName;  // the group's 16 bytes
    int number;                    // the CH No written
};

enum class When { Group, Always, InUse, Fm, Dv };

struct stColumn {
    Slot slot;
    const char* title;
    When when;
    std::string (*text)(const stLineSource&);
};

constexpr int kNameLen = layout::kNameLen;
using S = const stLineSource&;
// clang-format off
constexpr stColumn kColumns[] = {
    {kGroupNo,   "Group No",            When::Group,  [](S s) { return FormatCsvNumber(s.group, 2); }},
    {kGroupName, "Group Name",          When::Group,  [](S s) { return FormatCsvName(s.groupName.data(), kNameLen); }},
    {kChNo,      "CH No",               When::Always, [](S s) { return FormatCsvNumber(s.number, 2); }},
    {kName,      "Name",                When::InUse,  [](S s) { return FormatCsvName(s.record.name, kNameLen); }},
    {kFreq,      "Frequency",           When::InUse,  [](S s) { return FormatCsvFrequency(s.record.freq); }},
    {kDup,       "Dup",                 When::InUse,  [](S s) { return FormatCsvDup(s.record.duplex); }},
    {kOffset,    "Offset",              When::InUse,  [](S s) { return FormatCsvOffset(s.record.offset); }},
    {kTs,        "TS",                  When::InUse,  [](S s) { return FormatCsvTs(s.record.step); }},
    {kMode,      "Mode",                When::InUse,  [](S s) { return FormatCsvMode(s.record.mode); }},
    {kSkip,      "SKIP",                When::InUse,  [](S s) { return FormatCsvSkip(s.record.skip); }},
    {kTone,      "TONE",                When::Fm,     [](S s) { return FormatCsvToneMode(s.record.toneMode); }},
    {kRptTone,   "Repeater Tone",       When::Fm,     [](S s) { return FormatCsvCtcss(s.record.toneFreqIdx); }},
    {kTsql,      "TSQL Frequency",      When::Fm,     [](S s) { return FormatCsvCtcss(s.record.tsqlFreqIdx); }},
    {kDtcs,      "DTCS Code",           When::Fm,     [](S s) { return FormatCsvDtcs(s.record.dtcsCode); }},
    {kPolarity,  "DTCS Polarity",       When::Fm,     [](S s) { return FormatCsvPolarity(s.record.dtcsPolarity); }},
    {kCanceller, "Canceller Frequency", When::Fm,     [](S s) { return FormatCsvCanceller(s.record.cancelFreq); }},
    {kDvSql,     "DV SQL",              When::Dv,     [](S s) { return FormatCsvDvSql(s.record.dvSql); }},
    {kDvCode,    "DV CSQL Code",        When::Dv,     [](S s) { return FormatCsvNumber(s.record.dvCsqlCode, 0); }},
    {kUrCall,    "Your Call Sign",      When::Dv,     [](S s) { return FormatCsvCallSign(s.record.urCall); }},
    {kRpt1Call,  "RPT1 Call Sign",      When::Dv,     [](S s) { return FormatCsvCallSign(s.record.rpt1Call); }},
    {kRpt2Call,  "RPT2 Call Sign",      When::Dv,     [](S s) { return FormatCsvCallSign(s.record.rpt2Call); }},
};
// clang-format on
static_assert(std::size(kColumns) == kSlotCount);

constexpr std::uint32_t kLowestFreq = 108000000;  // channels lie within 108..479 MHz
constexpr std::uint32_t kHighestFreq = 479000000;
constexpr std::uint32_t kHighestOffset = 59999999;
constexpr int kNoNumber = 65535;        // a channel number that is not one
constexpr std::uint8_t kUnread = 0xFF;  // a byte value whose text was not understood
constexpr int kFirstTrainTone = 10;     // TRAIN1 and TRAIN2: tone modes of destination 8
constexpr int kHighestDvCode = 99;
constexpr int kCancellerLow = 300, kCancellerHigh = 3000;
constexpr int kHmchClear = 223;  // the row command the home channel is corrected for: Clear

indMain& Main() { return indMain::Instance(); }

bool IsColumnWritten(const stColumn& column, bool grouped, const stCsvInfo& request)
{
    return (column.when != When::Group || grouped) && (column.slot != kCanceller || request.canceller);
}

// The mode that chooses the FM and DV columns: the narrow modes count as their
// wide ones.
int ColumnMode(int mode)
{
    switch (mode) {
    case kModeAmN: return kModeAm;
    case kModeFmN: return kModeFm;
    case 21: return 20;
    default: return mode;
    }
}

bool IsCellFilled(When when, const datCh& record)
{
    switch (when) {
    case When::Group:
    case When::Always: return true;
    case When::InUse: return record.IsInUse();
    case When::Fm: return record.IsInUse() && ColumnMode(record.mode) == kModeFm;
    case When::Dv: return record.IsInUse() && ColumnMode(record.mode) == kModeDv;
    }
    return false;
}

// ---- Prepare and title line -----------------------------------------------------------------

// True when the "Group No" fields of the data lines name more than one group
// (numbers compared as numbers, other texts letter case aside).
bool HasSeveralCsvGroups(const cmcCsvReader& lines)
{
    cmcCsvReader scan = lines;
    stCsvLine line;
    bool number = false, text = false;
    int firstNumber = 0;
    std::string firstText;
    while (scan.Next(line)) {
        const std::string field = TrimRightBlanks(line.Column(kGroupNo));
        const int n = ParseCsvNumber(field, 0);
        if (n != kNoNumber) {
            if (text || (number && n != firstNumber))
                return true;
            number = true;
            firstNumber = n;
        } else {
            const std::string t = field.empty() ? std::string(" ") : CsvLowerCase(field);
            if (number || (text && t != firstText))
                return true;
            text = true;
            firstText = t;
        }
    }
    return false;
}

void PrepareChannelCsv(stCsvInfo& request, const cmcCsvReader* lines, bool all)
{
    request.skipColumn = 1;
    request.canceller = Environ().IsDestination8();
    request.trainRejection = 0;
    if (all)
        request.groupCapacity = layout::kMemGroupSlotCount;
    request.noGroupColumn = 0;
    request.sequential = 0;
    if (!lines)
        return;
    request.sequential = !stCsvLine::HasColumn(kChNo);
    if (all)
        request.noGroupColumn = !stCsvLine::HasColumn(kGroupNo);
    else if (stCsvLine::HasColumn(kChNo) && stCsvLine::HasColumn(kGroupNo))
        request.sequential = HasSeveralCsvGroups(*lines);
}

std::string MakeHeader(bool grouped, const stCsvInfo& request)
{
    std::vector<std::string> titles;
    for (const stColumn& column : kColumns)
        if (IsColumnWritten(column, grouped, request))
            titles.emplace_back(column.title);
    return JoinCsvLine(titles, CsvListSeparator());
}

std::string MakeGroupChannelHeader(const stCsvInfo& request) { return MakeHeader(true, request); }
std::string MakeChannelHeader(const stCsvInfo& request) { return MakeHeader(false, request); }

// Accepted with a "Frequency" column; every other column is optional.
bool ParseChannelHeader(const std::string& titleLine)
{
    ClearCsvColumns();
    for (const stColumn& column : kColumns)
        CsvColumn(column.slot) = FindCsvColumn(titleLine, column.title);
    return CsvColumn(kFreq) >= 0;
}

// ---- export ---------------------------------------------------------------------------------

std::string FormatChannelLine(const datCh& record, int position, const std::string& groupName, const stCsvInfo& request)
{
    const bool grouped = request.all || request.kind == kChMemory;
    const stLineSource source{record, request.group, groupName, request.numberBase + position};
    std::vector<std::string> fields;
    fields.reserve(kSlotCount);
    for (const stColumn& column : kColumns)
        if (IsColumnWritten(column, grouped, request))
            fields.push_back(IsCellFilled(column.when, record) ? column.text(source) : std::string());
    return JoinCsvLine(fields, CsvListSeparator());
}

// Stops at the first failed write: the rest of the file would be written
// around a hole, and the file is not kept anyway.
bool WriteChannelLines(cmcCsvWriter& file, const stCsvInfo& request)
{
    std::uint8_t* image = Main().CurrentBytes();
    stCsvInfo group = request;
    const int firstGroup = request.all ? 0 : request.group;
    const int lastGroup = request.all ? GetMemGroupCount(image) - 1 : request.group;
    datCh record(image);
    for (int g = firstGroup; g <= lastGroup; ++g) {
        group.group = g;
        std::string name(layout::kNameLen, ' ');
        if (request.kind == kChMemory) {
            if (GetMemGroupChCount(image, g) == 0)
                continue;
            name = GetMemGroupNameText(image, g);
        }
        for (int n = request.firstIndex; n < request.firstIndex + request.groupCapacity; ++n) {
            ReadCsvRecord(record, group, n);
            if (record.IsInUse() && !file.Write(FormatChannelLine(record, n, name, group)))
                return false;
        }
    }
    return true;
}

// ---- import of one line ---------------------------------------------------------------------

std::uint8_t ToByte(std::uint32_t code) { return code > 0xFF ? kUnread : static_cast<std::uint8_t>(code); }

// The trimmed field of a slot; false when it is empty (or the column absent).
bool Given(const stCsvLine& line, int slot, std::string& text)
{
    text = CsvTrim(line.Column(slot));
    return !text.empty();
}

// The mode of the line on the record, which holds the band's template: false
// when the line must be dropped.
bool ReadMode(const stCsvLine& line, datCh& record, int& corrections)
{
    const std::uint8_t templateMode = record.mode;
    std::uint32_t mode = templateMode;
    std::string text;
    if (Given(line, kMode, text)) {
        mode = ParseCsvMode(text, corrections);
        if (mode == kCsvNoCode || mode == kModeNone)
            return false;
    }
    if (!CanSetChMode(static_cast<int>(mode), record)) {
        constexpr std::uint32_t kModeAuto = 24;
        if (mode == kModeAuto) {
            mode = templateMode;
        } else if (mode == kModeAmN && CanSetChMode(kModeAm, record)) {
            mode = kModeAm;
        } else {
            return false;
        }
        ++corrections;
    }
    record.mode = static_cast<std::uint8_t>(mode);
    return true;
}

// The columns of the line after the frequency; false when the line must be
// dropped.
bool ReadChannelFields(stCsvLine& line, datCh& record, const stCsvInfo& request, int& corrections)
{
    if (!ReadMode(line, record, corrections))
        return false;
    const std::string& name = line.Column(kName);
    if (ParseCsvName(name, record.name, layout::kNameLen) && name.size() > layout::kNameLen)
        ++corrections;

    std::string text;
    if (Given(line, kDup, text))
        record.duplex = ToByte(ParseCsvDup(text));
    if (Given(line, kOffset, text))
        record.offset = ParseCsvOffset(text);
    if (Given(line, kTs, text)) {
        const std::uint32_t step = ParseCsvTs(text);
        record.step = step == kStepNone ? kUnread : ToByte(step);
    }
    if (request.skipColumn && Given(line, kSkip, text))
        record.skip = ToByte(ParseCsvSkip(text));

    if (record.mode == kModeFm || record.mode == kModeFmN) {
        if (Given(line, kTone, text))
            record.toneMode = ToByte(ParseCsvToneMode(text, request.trainRejection != 0));
        if (Given(line, kRptTone, text))
            record.toneFreqIdx = ToByte(ParseCsvCtcss(text, corrections));
        if (Given(line, kTsql, text))
            record.tsqlFreqIdx = ToByte(ParseCsvCtcss(text, corrections));
        if (Given(line, kDtcs, text))
            record.dtcsCode = ToByte(ParseCsvDtcs(text));
        if (Given(line, kPolarity, text))
            record.dtcsPolarity = ToByte(ParseCsvPolarity(text));
        if (request.canceller && Given(line, kCanceller, text))
            record.cancelFreq = static_cast<std::uint16_t>(ParseCsvCanceller(text));
    } else if (record.mode == kModeDv) {
        if (Given(line, kDvSql, text))
            record.dvSql = ToByte(ParseCsvDvSql(text));
        if (Given(line, kDvCode, text))
            record.dvCsqlCode = ToByte(static_cast<std::uint32_t>(line.Number(kDvCode, 0xFF)));
        const std::pair<Slot, char*> calls[] = {
            {kUrCall, record.urCall}, {kRpt1Call, record.rpt1Call}, {kRpt2Call, record.rpt2Call}};
        for (const auto& [slot, field] : calls)
            if (stCsvLine::HasColumn(slot) && ParseCsvCallSign(line.Column(slot), field))
                ++corrections;
    }
    return true;
}

// Replaces or repairs the values the line left bad, from the template of the
// record's frequency; one correction when anything changed. Never rejects.
void CheckChannelCsvRecord(datCh& record, const stCsvInfo& request, int& corrections)
{
    const datCh model = NewTemplateChannel(record.freq);
    int changes = 0;
    const auto take = [&changes](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            ++changes;
        }
    };
    if (record.duplex == kUnread)
        take(record.duplex, model.duplex);
    if (record.offset > kHighestOffset)
        take(record.offset, model.offset);
    else
        changes += SnapCsvOffset(record.freq, record.offset) ? 1 : 0;
    if (record.step == kUnread || !CanSetChTs(record.step, record))
        take(record.step, model.step);
    changes += CleanCsvText(record.name, layout::kNameLen) ? 1 : 0;
    if (request.skipColumn && record.skip == kUnread)
        take(record.skip, model.skip);

    const bool trainAllowed = !request.trainRejection && request.canceller;
    if (record.toneMode == kUnread || (record.toneMode >= kFirstTrainTone && !trainAllowed))
        take(record.toneMode, model.toneMode);
    if (record.toneFreqIdx == kUnread)
        take(record.toneFreqIdx, model.toneFreqIdx);
    if (record.tsqlFreqIdx == kUnread)
        take(record.tsqlFreqIdx, model.tsqlFreqIdx);
    if (record.dtcsCode == kUnread)
        take(record.dtcsCode, model.dtcsCode);
    if (record.dtcsPolarity == kUnread)
        take(record.dtcsPolarity, model.dtcsPolarity);
    if (request.canceller) {
        const int canceller = record.cancelFreq;
        if (canceller >= kCancellerLow && canceller <= kCancellerHigh)
            take(record.cancelFreq, static_cast<std::uint16_t>(NormalizeCancellerFrequency(canceller)));
        else
            take(record.cancelFreq, model.cancelFreq);
    }

    if (record.dvSql == kUnread)
        take(record.dvSql, model.dvSql);
    if (record.dvCsqlCode > kHighestDvCode)
        take(record.dvCsqlCode, model.dvCsqlCode);
    for (char* call : {record.urCall, record.rpt1Call, record.rpt2Call})
        changes += FilterCsvCallSign(call) ? 1 : 0;
    // A gateway (RPT1 ending in 'G') cannot be the access repeater of a route.
    char& rpt1Last = record.rpt1Call[layout::kCallLen - 1];
    if (!record.IsRpt2CallBlank() && rpt1Last == 'G') {
        rpt1Last = ' ';
        ++changes;
    }
    corrections += changes != 0 ? 1 : 0;
}

// Fills the record (not in use on entry) from one line and returns the
// channel number the line names: the record's index with the sequential
// flag, else its "CH No" (kNoNumber when that is not a number). A number
// outside the range returns at once; an empty frequency leaves the channel
// empty; a rejected line counts as discarded.
int ParseChannelLine(stCsvLine& line, datCh& record, const stCsvInfo& request, int& discarded, int& corrected)
{
    const int number = request.sequential ? record.index : line.Number(kChNo, 0);
    if (number < request.firstIndex || number > request.groupCapacity - 1)
        return number;
    std::string text;
    if (!Given(line, kFreq, text))
        return number;

    int corrections = 0;
    bool accepted = false;
    const std::uint32_t hz = ParseCsvFrequency(text);
    if (hz >= kLowestFreq && hz <= kHighestFreq) {
        const std::uint32_t snapped = SnapFrequency(hz);
        corrections += snapped != hz ? 1 : 0;
        record.CopyContents(NewTemplateChannel(snapped));
        record.SetInUse(true);
        record.freq = snapped;
        accepted = ReadChannelFields(line, record, request, corrections);
    }
    if (!accepted) {
        record.SetInUse(false);
        ++(request.listFlag ? discarded : corrected);
        return number;
    }
    CheckChannelCsvRecord(record, request, corrections);
    corrected += corrections != 0 ? 1 : 0;
    return number;
}

// ---- import of a memory-channel file --------------------------------------------------------

void EmptyMemoryGroup(std::uint8_t* image, int g, int slots)
{
    DeleteMemSlots(image, g, 0, slots);
    SetMemGroupName(image, g, std::string());
    ResetMemGroupCurrentCh(image, g);
}

// The lines of a memory-channel file into one group, or into all groups by
// their "Group No" (in file order, 100 a group, without that column).
void ReadGroupChannelLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    constexpr int kGroups = layout::kMemGroupCount;
    const int capacity = request.groupCapacity;
    const bool all = request.all != 0;
    if (!all && !IsMemGroup(request.group))
        return;  // no group sheet answered: nothing to import into
    std::uint8_t* image = Main().CurrentBytes();
    std::array<int, kGroups> counters{};
    std::array<std::string, kGroups> names{};

    if (all) {
        for (int g = 0; g < kGroups; ++g)
            EmptyMemoryGroup(image, g, capacity);
        ClearBandCurrentGroups(image);
    } else {
        EmptyMemoryGroup(image, request.group, capacity);
    }

    datCh record(image);
    int running = 0;  // the group of a file without "Group No", filled in order
    int highest = -1;
    stCsvLine line;
    while (lines.Next(line)) {
        record.Clear();
        record.kind = kChMemory;
        record.SetInUse(false);
        int group = request.group;
        if (all && request.noGroupColumn) {
            group = running;
        } else if (all) {
            group = line.Number(kGroupNo, 0);
            if (result.Stop(line))
                return;
            if (group >= kGroups) {
                ++result.discarded;
                continue;
            }
        }
        if (group >= kGroups) {  // the file fills more than all groups in order
            result.overflow = 2;
            break;
        }
        if (request.sequential)
            record.index = counters[static_cast<std::size_t>(group)];
        int discarded = 0, corrected = 0;
        int number = ParseChannelLine(line, record, request, discarded, corrected);
        if (result.Stop(line))
            return;
        if (number != kNoNumber)
            number -= request.numberBase;
        if (number >= capacity) {
            if (request.sequential) {
                if (result.stored >= request.rangeCount) {
                    result.overflow = 2;
                    break;
                }
                result.overflow = 3;
            } else if (number == kNoNumber) {
                ++result.discarded;
            }
            continue;
        }

        // The first name given for a group names it, also on a line whose
        // channel stays empty.
        std::string& groupName = names[static_cast<std::size_t>(group)];
        if (groupName.empty() && stCsvLine::HasColumn(kGroupName)) {
            std::string name;
            const bool fitted = ParseCsvNameText(line.Column(kGroupName), name, layout::kNameLen);
            if (!name.empty()) {
                groupName = name;
                result.corrected += fitted ? 1 : 0;
            }
        }

        if (!record.IsInUse()) {
            result.discarded += discarded;
            continue;
        }
        if (GetMemSlot(image, group, number) == kNoChannel &&
            (GetMemChTotal(image) >= layout::kMemChCount || AllocMemSlotsAndRefresh(image, group, number, 1) == 0)) {
            result.overflow = result.stored >= request.rangeCount ? 2 : 1;
            result.stored = std::max(result.stored, 1);  // so that the overflow is reported
            break;
        }
        record.Write(kChMemory, MemGroupSlotToIndex(group, number));
        highest = std::max(highest, group);
        result.corrected += corrected;
        ++result.stored;
        if (++counters[static_cast<std::size_t>(group)] >= capacity && request.noGroupColumn && request.sequential)
            ++running;
    }
    if (result.Stop(line))
        return;

    int firstGroup = request.group, lastGroup = request.group;
    if (all) {
        SetMemGroupCount(image, highest + 1);
        Main().SetMemoryGroupNodeCount(highest + 1);
        firstGroup = 0;
        lastGroup = highest;
    }
    for (int g = firstGroup; g <= lastGroup; ++g)
        SetMemGroupName(image, g, names[static_cast<std::size_t>(g)]);
    cmcEvMan& bus = cmcEvMan::Instance();
    bus.Post(ev::RefreshGroupNodes, 0, 0);
    bus.Send(ev::RedisplayLists, 0, 0);
    if (all)
        Main().DropGroupSheetPositions(0);
    CorrectHmchMemory(image, kHmchClear, 0, layout::kMemGroupSlotCount - 1, all ? kGroups : 1, true,
                      all ? 0 : request.group, all ? kGroups - 1 : request.group, -1, -1, -1, -1);
}

// ---- import of a skip or call channel file --------------------------------------------------

void ReadChannelLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    std::uint8_t* image = Main().CurrentBytes();
    ClearCsvTargetRange(request);
    if (request.kind == kChCall)
        MarkAllBandsCallChDirty(image);
    else
        ResetMemGroupCurrentCh(image, kSkipGroup);

    int running = request.numberBase;
    datCh record(image);
    stCsvLine line;
    while (lines.Next(line)) {
        record.Clear();
        record.kind = request.kind;
        record.SetInUse(false);
        if (request.sequential)
            record.index = running;
        int number = ParseChannelLine(line, record, request, result.discarded, result.corrected);
        if (result.Stop(line))
            return;
        if (number != kNoNumber && number >= request.numberBase)
            number -= request.numberBase;
        if (number > request.lastIndex) {
            if (request.sequential) {
                result.overflow = 2;
                break;
            }
            if (number == kNoNumber)
                ++result.discarded;
            continue;
        }
        if (record.IsInUse()) {
            StoreCsvRecord(record, number, request);
            ++running;
            ++result.stored;
        }
    }
    if (result.Stop(line))
        return;
    CorrectHmchMemory(image, kHmchClear, kGroup100, kCallGroup, 1, true, request.group, request.group, -1, -1, -1, -1);
}

}  // namespace

const stCsvHandler& ChannelCsvHandler(bool grouped)
{
    static const stCsvHandler groupRow{&PrepareChannelCsv, &MakeGroupChannelHeader, &WriteChannelLines,
                                       &ParseChannelHeader, &ReadGroupChannelLines};
    static const stCsvHandler listRow{&PrepareChannelCsv, &MakeChannelHeader, &WriteChannelLines, &ParseChannelHeader,
                                      &ReadChannelLines};
    return grouped ? groupRow : listRow;
}
