// Radio memories (row 2): the broadcast receiver's memories in 26 groups A..Z
// of at most 50, 500 in all, kept without gaps. A group sheet exchanges its
// own group, the "All" commands all 26. An imported memory goes to the end of
// its group: of the sheet's group, or with "All" of the group its line names.
//
// The column table below is the file's layout, in file order, with the slot
// of each title in the column table. "Bank" and "Bank Name" are read where
// "Group" and "Group Name" are missing. The radio keeps no mode with a
// memory: every memory is written as FM, and one read as AM is kept as FM.
#include <string>
#include <vector>

#include "bus/evman.h"
#include "csv/csv_codecs.h"
#include "csv/csv_lists.h"
#include "csv/csv_text.h"
#include "csv/csv_validators.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "settings/environ.h"

namespace {

enum Slot { kGroup, kBank, kGroupName, kBankName, kMode, kName, kFreq, kSkip, kSlotCount };

// What one line is written from.
struct stRadioLine {
    const datCh& record;
    int group;
    const char* groupName;  // the group's 16 bytes in the image
};

struct stColumn {
    Slot slot;
    const char* title;
    std::string (*text)(const stRadioLine&);  // null: a title that is only read
};

using L = const stRadioLine&;
// clang-format off
constexpr stColumn kColumns[] = {
    {kGroup,     "Group",      [](L l) { return FormatCsvLetter(static_cast<std::uint32_t>(l.group)); }},
    {kGroupName, "Group Name", [](L l) { return FormatCsvName(l.groupName, layout::kNameLen); }},
    {kMode,      "Mode",       [](L l) { return FormatCsvRadioMode(l.record.mode); }},
    {kName,      "Name",       [](L l) { return FormatCsvName(l.record.name, layout::kNameLen); }},
    {kFreq,      "Frequency",  [](L l) { return FormatCsvFrequency(l.record.freq); }},
    {kSkip,      "SKIP",       [](L l) { return FormatCsvRadioSkip(l.record.skip); }},
    {kBank,      "Bank",       nullptr},
    {kBankName,  "Bank Name",  nullptr},
};
// clang-format on
static_assert(std::size(kColumns) == kSlotCount);

constexpr int kGroups = layout::kRadioMemGroupCount;
constexpr std::uint32_t kFm = 0, kAm = 1;
constexpr int kFirstGroupNode = 119;  // tree node of radio group 0

indMain& Main() { return indMain::Instance(); }

char* GroupNameField(std::uint8_t* image, int g)
{
    return reinterpret_cast<char*>(image + layout::kRadioMemGroupNames + layout::kNameLen * g);
}

// The lines are counted in 500 memories: the number the range-exceeded
// message names.
void PrepareRadioCsv(stCsvInfo& request, const cmcCsvReader*, bool) { request.rangeCount = layout::kRadioMemCount; }

std::string MakeRadioHeader(const stCsvInfo&)
{
    std::vector<std::string> titles;
    for (const stColumn& column : kColumns)
        if (column.text)
            titles.emplace_back(column.title);
    return JoinCsvLine(titles, CsvListSeparator());
}

bool ParseRadioHeader(const std::string& titleLine)
{
    ClearCsvColumns();
    for (const stColumn& column : kColumns)
        CsvColumn(column.slot) = FindCsvColumn(titleLine, column.title);
    return CsvColumn(kMode) >= 0 && CsvColumn(kFreq) >= 0;
}

// ---- export ---------------------------------------------------------------------------------

std::string FormatRadioLine(const datCh& record, int group, const char* groupName)
{
    const stRadioLine source{record, group, groupName};
    std::vector<std::string> fields;
    for (const stColumn& column : kColumns)
        if (column.text)
            fields.push_back(record.IsInUse() ? column.text(source) : std::string());
    return JoinCsvLine(fields, CsvListSeparator());
}

// Every memory of each group in slot order; stops at the first failed write
// (the file is not kept then).
bool WriteRadioLines(cmcCsvWriter& file, const stCsvInfo& request)
{
    std::uint8_t* image = Main().CurrentBytes();
    const int firstGroup = request.all ? 0 : request.group;
    const int lastGroup = request.all ? kGroups - 1 : request.group;
    datCh record(image);
    for (int g = firstGroup; g <= lastGroup; ++g) {
        if (CountRadioGroupEntries(image, g) == 0)
            continue;
        const int last = GetRadioGroupLastIndex(image, g, 0);
        for (int index = GetRadioGroupFirstIndex(image, g, 0); index <= last; ++index) {
            record.Read(kChRadio, index);
            if (!file.Write(FormatRadioLine(record, g, GroupNameField(image, g))))
                return false;
        }
    }
    return true;
}

// ---- import ---------------------------------------------------------------------------------

// The column of a slot, or of its other title when it is missing.
int EitherSlot(int slot, int otherSlot) { return stCsvLine::HasColumn(slot) ? slot : otherSlot; }

// Repairs what the line left bad; false when the line must be dropped (no
// corrections are counted then).
bool CheckRadioCsvRecord(datCh& record, std::uint32_t mode, int& corrections)
{
    int changes = 0;
    if (record.radioGroup < 0 || record.radioGroup >= kGroups) {
        record.radioGroup = 0;
        ++changes;
    }
    if (mode != kFm && mode != kAm)
        return false;
    if (mode == kAm)
        ++changes;  // kept as FM
    changes += CleanCsvText(record.name, layout::kNameLen) ? 1 : 0;
    const FreqRange band = CurrentBandTables().broadcastRange;
    if (!band.Contains(record.freq))
        return false;
    const std::uint32_t step = Environ().IsDestination6() ? 50000 : 100000;
    const std::uint32_t onGrid = (record.freq + step / 2) / step * step;
    if (onGrid != record.freq) {
        record.freq = onGrid;
        ++changes;
    }
    if (record.skip == 0xFF) {
        datCh model(GetDefaultChannelImage());
        model.Read(kChDefaultBcFreq, 0);
        record.skip = model.skip;
        ++changes;
    }
    corrections += changes != 0 ? 1 : 0;
    return true;
}

// Fills the record (the default radio memory, not in use) and the line's
// group name field from one line; false when the line is rejected.
bool ParseRadioLine(const stCsvLine& line, datCh& record, char* groupName, int& discarded, int& corrected)
{
    record.radioGroup = -1;
    const int groupSlot = EitherSlot(kGroup, kBank);
    if (stCsvLine::HasColumn(groupSlot))
        record.radioGroup = static_cast<int>(ParseCsvLetter(line.Column(groupSlot)));
    int corrections = 0;
    const std::string& group = line.Column(EitherSlot(kGroupName, kBankName));
    if (ParseCsvName(group, groupName, layout::kNameLen) && group.size() > layout::kNameLen)
        ++corrections;
    const std::uint32_t mode = ParseCsvRadioMode(line.Column(kMode));
    const std::string& name = line.Column(kName);
    if (ParseCsvName(name, record.name, layout::kNameLen) && name.size() > layout::kNameLen)
        ++corrections;
    record.freq = ParseCsvFrequency(line.Column(kFreq));
    const std::uint32_t skip = ParseCsvRadioSkip(line.Column(kSkip));
    record.skip = skip > 1 ? 0xFF : static_cast<std::uint8_t>(skip);
    record.mode = static_cast<std::uint8_t>(kFm);
    if (!CheckRadioCsvRecord(record, mode, corrections)) {
        ++discarded;
        return false;
    }
    record.SetInUse(true);
    corrected += corrections;
    return true;
}

void EmptyRadioGroup(std::uint8_t* image, int g)
{
    std::fill_n(GroupNameField(image, g), layout::kNameLen, ' ');
    ClearRadioGroup(image, g);
}

void ReadRadioLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    const bool all = request.all != 0;
    if (!all && (request.group < 0 || request.group >= kGroups))
        return;  // no group sheet answered: nothing to import into
    std::uint8_t* image = Main().CurrentBytes();
    if (all) {
        ClearRadioCurrentGroup(image);
        for (int g = 0; g < kGroups; ++g)
            EmptyRadioGroup(image, g);
    } else {
        ResetRadioCurrentChIfGroup(image, request.group);
        EmptyRadioGroup(image, request.group);
    }

    datCh record(image);
    char groupName[layout::kNameLen];
    stCsvLine line;
    while (lines.Next(line)) {
        record.LoadDefault(kChDefaultBcFreq, 0);
        record.SetInUse(false);
        std::fill_n(groupName, layout::kNameLen, ' ');
        int corrected = 0;
        if (!ParseRadioLine(line, record, groupName, result.discarded, corrected))
            continue;
        const int group = all ? record.radioGroup : request.group;
        if (CountRadioMemories(image) >= layout::kRadioMemCount ||
            CountRadioGroupMemories(image, group) >= layout::kRadioMemPerGroup) {
            result.overflow = 2;
            result.stored = std::max(result.stored, 1);  // so that the overflow is reported
            break;
        }
        StoreCsvRecord(record, 0, request);
        result.corrected += corrected;
        ++result.stored;
        char* name = GroupNameField(image, group);
        if (IsBlankField(name, layout::kNameLen))
            std::copy_n(groupName, layout::kNameLen, name);
    }
    if (result.Stop(line))
        return;

    cmcEvMan& bus = cmcEvMan::Instance();
    for (int g = 0; g < kGroups; ++g) {
        std::string label;
        GetRadioGroupLabel(label, image, g, 0);
        bus.PostText(ev::SetTreeNodeText, 0, kFirstGroupNode + g, label);
    }
}

}  // namespace

const stCsvHandler& RadioCsvHandler()
{
    static const stCsvHandler handler{&PrepareRadioCsv, &MakeRadioHeader, &WriteRadioLines, &ParseRadioHeader,
                                      &ReadRadioLines};
    return handler;
}
