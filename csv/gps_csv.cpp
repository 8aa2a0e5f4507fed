// GPS memories: an export writes one group or, with "All", every memory in
// group order; an import replaces the group (or all memories) with the
// file's lines in file order. The file's dates and times are local time at
// the radio's UTC offset setting; the image keeps UTC.
//
//   column      field                 written                     read
//   Group       group 0..26           OFF, A..Z                   OFF, A..Z ("Bank" when missing)
//   Group Name  the group's name (16) FormatCsvName; OFF: empty   the line's group name
//   Name        name (16)             FormatCsvName               ParseCsvName
//   Date        date bytes (BCD)      local short date            empty: unset
//   Time        time bytes (BCD)      hh:nn:ss, local             empty: unset
//   Latitude    position              degrees, six decimals       invalid: the line is discarded
//   Longitude   position              degrees, six decimals       invalid: the line is discarded
//   Altitude    tenths of a foot      metres, one decimal         beyond 10,000 m: none
//   Alarm       the alarm memory      ON, OFF                     the first ON takes the alarm
// The title line is refused without both "Latitude" and "Longitude".
#include <algorithm>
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
#include "image/channel.h"
#include "image/gps.h"
#include "image/layout.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model/list_records.h"

namespace {

enum Slot { kGroup, kBank, kGroupName, kName, kDate, kTime, kLatitude, kLongitude, kAltitude, kAlarm, kSlotCount };
constexpr const char* kTitles[kSlotCount] = {"Group",    "Bank",      "Group Name", "Name",  "Date",
                                             "Time",     "Latitude",  "Longitude",  "Altitude", "Alarm"};

constexpr int kNameLen = layout::kNameLen;
constexpr int kLastGroup = 26;              // groups 1..26 are A..Z, 0 is none
constexpr int kListLimit = layout::kGpsCount;
constexpr std::uint8_t kAlarmOnMemory = 3;  // alarm type: one GPS memory
constexpr int kNoGroup = -1;                // a file without a group column

indMain& Main() { return indMain::Instance(); }

// The name of group g (1..26) in the image; group 0 has none.
char* GroupNameAt(std::uint8_t* image, int g)
{
    return reinterpret_cast<char*>(image + layout::kGpsGroupNames + kNameLen * (g - 1));
}

void PrepareGpsCsv(stCsvInfo& request, const cmcCsvReader*, bool all)
{
    if (!all) {
        request.rangeCount = kListLimit;
        // The group of the selected node, whether or not its sheet is open.
        request.group = TreeIdToGroupNumber(request.sheetId);
    }
}

std::string MakeGpsCsvHeader(const stCsvInfo&)
{
    std::vector<std::string> titles;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (slot != kBank)
            titles.emplace_back(kTitles[slot]);
    return JoinCsvLine(titles, CsvListSeparator());
}

bool ParseGpsCsvHeader(const std::string& titleLine)
{
    ClearCsvColumns();
    for (int slot = 0; slot < kSlotCount; ++slot)
        CsvColumn(slot) = FindCsvColumn(titleLine, kTitles[slot]);
    return CsvColumn(kLatitude) >= 0 && CsvColumn(kLongitude) >= 0;
}

// ---- export ---------------------------------------------------------------------------

std::string FormatGpsCsvLine(std::uint8_t* image, const datCh& r, int positionInGroup, int group)
{
    const bool alarm = image[layout::kGpsAlarmType] == kAlarmOnMemory && image[layout::kGpsAlarmGroup] == group &&
                       GetGpsAlarmMemory(image) == positionInGroup;
    const int utcOffset = GetImageUtcOffset(image);
    return JoinCsvLine({FormatCsvGpsGroup(static_cast<std::uint32_t>(group)),
                        group == 0 ? std::string() : FormatCsvName(GroupNameAt(image, group), kNameLen),
                        FormatCsvName(r.gpsName, kNameLen), FormatCsvGpsDate(r.gpsDateTime, utcOffset),
                        FormatCsvGpsTime(r.gpsDateTime, utcOffset), FormatCsvLatitude(r.latitude),
                        FormatCsvLongitude(r.longitude), FormatCsvAltitude(r.gpsAltitude),
                        FormatCsvOnOff(alarm ? 1 : 0)},
                       CsvListSeparator());
}

bool WriteGpsCsvLines(cmcCsvWriter& file, const stCsvInfo& request)
{
    std::uint8_t* image = Main().CurrentBytes();
    const int first = request.all ? 0 : GetGpsGroupFirst(image, request.group);
    const int count = request.all ? GetGpsMemCount(image) : GetGpsGroupCount(image, request.group);
    datCh record(image);
    for (int position = first; position < first + count; ++position) {
        record.Read(kChGps, position);
        const int g = GetGpsGroupOfIndex(image, position);
        if (!file.Write(FormatGpsCsvLine(image, record, position - GetGpsGroupFirst(image, g), g)))
            return false;
    }
    return true;
}

// ---- import ---------------------------------------------------------------------------

// False when the position is not valid (the line is discarded); repairs the
// rest, adding to `corrections`.
bool CheckGpsCsvRecord(datCh& r, const stCsvInfo& request, int& corrections, const std::uint8_t* image)
{
    if (!IsValidCsvPosition(r.latitude, true) || !IsValidCsvPosition(r.longitude, false))
        return false;
    if (!IsValidCsvAltitude(r.gpsAltitude)) {
        r.gpsAltitude = kCsvNoAltitude;
        ++corrections;
    }
    corrections += CleanCsvText(r.gpsName, kNameLen) ? 1 : 0;
    corrections += CheckCsvGpsDateTime(r.gpsDateTime, image) != 0 ? 1 : 0;
    // A one-group import puts every line into its group: a group the line
    // does not name there is no fault.
    if (r.gpsGroup < 0 || r.gpsGroup > kLastGroup) {
        r.gpsGroup = 0;
        corrections += request.all ? 1 : 0;
    }
    return true;
}

// Fills the record (the default GPS memory, not in use) and the line's group
// name. False when the line is rejected. `takesAlarm`: the line is the first
// with "ON" in the alarm column (`alarmTaken`: an earlier line took it).
bool ParseGpsCsvLine(const stCsvLine& line, datCh& r, const stCsvInfo& request, bool alarmTaken, bool& takesAlarm,
                     char* groupName16, int& corrections)
{
    std::uint8_t* image = Main().CurrentBytes();
    int n = 0;
    takesAlarm = false;
    const int groupColumn = stCsvLine::HasColumn(kGroup) ? kGroup : kBank;
    r.gpsGroup = stCsvLine::HasColumn(groupColumn)
                     ? static_cast<std::int32_t>(ParseCsvGpsGroup(line.Column(groupColumn)))
                     : kNoGroup;
    ParseCsvNameColumn(line, kGroupName, groupName16, kNameLen, n);
    ParseCsvNameColumn(line, kName, r.gpsName, kNameLen, n);
    if (stCsvLine::HasColumn(kDate))
        ParseCsvGpsDate(line.Column(kDate), r.gpsDateTime);
    if (stCsvLine::HasColumn(kTime))
        ParseCsvGpsTime(line.Column(kTime), r.gpsDateTime);
    ParseCsvLatitude(line.Column(kLatitude), r.latitude);
    ParseCsvLongitude(line.Column(kLongitude), r.longitude);
    if (stCsvLine::HasColumn(kAltitude))
        r.gpsAltitude = ParseCsvAltitude(line.Column(kAltitude));
    const std::string alarm = CsvTrim(line.Column(kAlarm));
    if (!alarm.empty()) {
        const std::uint32_t v = ParseCsvOnOff(alarm);
        if (!alarmTaken && v == 1)
            takesAlarm = true;
        else if (v != 0)
            ++n;  // a second "ON", or a text that is neither
    }
    if (!CheckGpsCsvRecord(r, request, n, image)) {
        takesAlarm = false;
        return false;
    }
    r.SetInUse(true);
    corrections += n;
    return true;
}

void ReadGpsCsvLines(stCsvReadResult& result, cmcCsvReader& lines, stCsvInfo& request)
{
    std::uint8_t* image = Main().CurrentBytes();
    const int g = request.group;
    const int first = request.all ? 0 : GetGpsGroupFirst(image, g);
    const int count = request.all ? GetGpsMemCount(image) : GetGpsGroupCount(image, g);
    // Removing a memory switches an alarm on it off; one on a later memory
    // of the group follows.
    for (int n = 0; n < count; ++n)
        RemoveGpsMemory(image, GetGpsGroupOfIndex(image, first), first);
    for (int k = 1; k <= kLastGroup; ++k)
        if (request.all || k == g)
            std::memset(GroupNameAt(image, k), ' ', kNameLen);

    datCh defaults(image);
    defaults.LoadDefault(kChBlankGps, 0);
    defaults.kind = kChGps;
    defaults.SetInUse(false);
    datCh record(image);
    char groupName[kNameLen];
    bool alarmTaken = false;
    int alarmGroup = 0;
    int alarmPosition = 0;
    int position = first;
    stCsvLine line;
    while (lines.Next(line)) {
        record.CopyFrom(defaults);
        std::memset(groupName, ' ', sizeof groupName);
        int corrections = 0;
        bool takesAlarm = false;
        if (!ParseGpsCsvLine(line, record, request, alarmTaken, takesAlarm, groupName, corrections)) {
            ++result.discarded;
            continue;
        }
        if (GetGpsMemCount(image) >= kListLimit) {
            result.overflow = !request.all && GetGpsGroupCount(image, g) < kListLimit ? 1 : 2;
            result.stored = std::max(result.stored, 1);  // the overflow box, not "nothing imported"
            break;
        }
        const int lineGroup = request.all ? record.gpsGroup : g;
        if (takesAlarm) {
            // The memory goes to the end of its group.
            alarmTaken = true;
            alarmGroup = lineGroup;
            alarmPosition = GetGpsGroupCount(image, lineGroup);
        }
        StoreCsvRecord(record, position++, request);
        result.corrected += corrections != 0 ? 1 : 0;
        ++result.stored;
        if (lineGroup != 0 && IsBlankField(GroupNameAt(image, lineGroup), kNameLen))
            std::memcpy(GroupNameAt(image, lineGroup), groupName, kNameLen);
    }
    if (result.Stop(line))
        return;

    for (int k = 0; k < kLastGroup; ++k)
        cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, ChTypeToTreeId(kChGps, k + 1),
                                      FormatGpsGroupLabel(image, k, 0));
    if (alarmTaken) {
        image[layout::kGpsAlarmType] = kAlarmOnMemory;
        image[layout::kGpsAlarmGroup] = static_cast<std::uint8_t>(alarmGroup);
        SetGpsAlarmMemory(image, alarmPosition);
    }
}

}  // namespace

const stCsvHandler& GpsCsvHandler()
{
    static const stCsvHandler handler{&PrepareGpsCsv, &MakeGpsCsvHeader, &WriteGpsCsvLines, &ParseGpsCsvHeader,
                                      &ReadGpsCsvLines};
    return handler;
}
