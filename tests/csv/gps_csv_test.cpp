// GPS memories: the exported file byte for byte (local dates and times, the
// alarm mark), import fixtures with the list, the alarm and the messages
// they give, and the round trip of dates and times.
#include <array>
#include <cstdio>
#include <cstring>

#include "base/numutil.h"
#include "csv/csv_codecs.h"
#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "csv/csv_gps_codecs.h"
#include "image/gps.h"
#include "model/list_records.h"

namespace {

constexpr int kAllNode = 250;       // the GPS group list
// Group g (1 for A up to 26 for Z) is node kFirstGroupNode + g, so kFirstGroupNode + 3 is the
// sheet of group C. Group 0 holds the memories with no group, which the file writes as OFF.
constexpr int kFirstGroupNode = 252;  // no group; A..Z follow

// The helpers read and write the GPS area of the fixture image directly, so each expectation
// checks the bytes an import or export left, not what a sheet shows.
class GpsCsv : public CsvTest {
public:
    GpsCsv()
    {
        // Removing index 0 until the count reaches zero empties the list whatever the groups hold.
        // The group of index 0 is looked up again on each pass because the removal needs it.
        while (GetGpsMemCount(img()) > 0)
            RemoveGpsMemory(img(), GetGpsGroupOfIndex(img(), 0), 0);
        for (int g = 1; g <= 26; ++g)
            SetGroupName(g, "");
        // Type 0 is what an import with no ON line leaves; SetAlarm sets 3, the type an ON line
        // gives.
        img()[layout::kGpsAlarmType] = 0;
        // With 540 here, a stored 03:00 UTC is exported as 12:00, and an imported local 02:00 is
        // stored as 17:00 of the day before.
        PutBe16(img() + layout::kUtcOffset, 540);
        SelectNode(kAllNode);
    }

    void SetGroupName(int g, const char* name)
    {
        // Group names are 16-byte, blank-padded fields; group 1 takes the first slot of the table.
        TextToFixedField(img() + layout::kGpsGroupNames + 16 * (g - 1), 16, name, ' ');
    }
    std::string GroupName(int g)
    {
        // Only trailing blanks are dropped, so a comma that the export turned into a blank still
        // shows here as an inner blank.
        return TrimRightBlanks(std::string(reinterpret_cast<char*>(img() + layout::kGpsGroupNames + 16 * (g - 1)), 16));
    }

    // A memory at the end of group g; date-time bytes in UTC.
    void Add(int g, const char* name, const char* latitude, const char* longitude,
             std::array<std::uint8_t, 6> dateTime = {0x99, 0x99, 0x99, 0x99, 0x99, 0x99},
             std::int32_t altitude = kCsvNoAltitude)
    {
        // The list is kept in group order, so the slot one past the group's last memory is where a
        // new one goes; memories of later groups move up by one.
        const int at = GetGpsGroupFirst(img(), g) + GetGpsGroupCount(img(), g);
        // ASSERT_TRUE in a void helper only leaves the helper. The test goes on, so a failed
        // insert shows up in the later expectations instead.
        ASSERT_TRUE(InsertGpsMemory(img(), g, at));
        datCh r(img());
        r.Read(kChGps, at);
        r.SetInUse(true);
        TextToFixedField(reinterpret_cast<std::uint8_t*>(r.gpsName), 16, name, ' ');
        ParseCsvLatitude(latitude, r.latitude);
        ParseCsvLongitude(longitude, r.longitude);
        // The six bytes are BCD day, month, year, hour, minute, second in UTC: 02 01 11 99 99 99
        // exports as the date 2011/01/02 with no time. All 0x99 means no date.
        std::memcpy(r.gpsDateTime, dateTime.data(), 6);
        r.gpsAltitude = altitude;
        r.Write(kChGps, at);
    }

    // "group name latitude longitude date-time-bytes altitude" per memory;
    // the group as the file writes it.
    std::vector<std::string> List()
    {
        std::vector<std::string> list;
        datCh r(img());
        for (int i = 0; i < GetGpsMemCount(img()); ++i) {
            r.Read(kChGps, i);
            char dt[16];
            // Printing the bytes in hex shows the BCD digits as they are, so six 0x99 bytes read
            // 999999999999, which is kNoDate.
            std::snprintf(dt, sizeof dt, "%02X%02X%02X%02X%02X%02X", r.gpsDateTime[0], r.gpsDateTime[1],
                          r.gpsDateTime[2], r.gpsDateTime[3], r.gpsDateTime[4], r.gpsDateTime[5]);
            // Group 0 prints as OFF and any other group as its letter, the same form the file's
            // group column uses, so expected rows read like the file.
            list.push_back(FormatCsvGpsGroup(static_cast<std::uint32_t>(r.gpsGroup)) + " " +
                           TrimRightBlanks(std::string(r.gpsName, 16)) + " " + FormatCsvLatitude(r.latitude) + " " +
                           FormatCsvLongitude(r.longitude) + " " + dt + " " + std::to_string(r.gpsAltitude));
        }
        return list;
    }
    // "type group position" of the GPS alarm.
    std::string Alarm()
    {
        // Type, group and position within the group, read straight from the image, so a test sees
        // where an import left or moved the alarm.
        return std::to_string(img()[layout::kGpsAlarmType]) + " " + std::to_string(img()[layout::kGpsAlarmGroup]) +
               " " + std::to_string(GetGpsAlarmMemory(img()));
    }
    void SetAlarm(int group, int position)
    {
        // Type 3 makes a fixture's expected "3 g p" tell which memory holds the alarm.
        img()[layout::kGpsAlarmType] = 3;
        img()[layout::kGpsAlarmGroup] = static_cast<std::uint8_t>(group);
        SetGpsAlarmMemory(img(), position);
    }

    std::vector<std::string> Import(const std::string& text, bool all)
    {
        // The file is rewritten on each call, so one path serves every import. The result is
        // compared with message ids in the order the boxes were shown.
        WriteFile(Path("gps.csv"), text);
        ImportCsvFromFile(Path("gps.csv"), all);
        return Boxes({"GI_Mess_Confirm_ImportFile", "GI_Mess_Confirm_ImportFile_All_Gps", "GI_Mess_Import_TitleErr",
                      "GI_Mess_ImportGps_NoData", "GI_Mess_ImportGps_NoChSpace", "GI_Mess_ImportGps_ChOver",
                      "GI_Mess_ImportGps_Discard", "GI_Mess_ImportGps_Correct"});
    }
};

// The header the exporter writes. Fixtures that start with it give every column, so only their
// data lines differ.
constexpr const char* kTitle = "Group,Group Name,Name,Date,Time,Latitude,Longitude,Altitude,Alarm\r\n";
// List's form for the all-0x99 date bytes that Add uses by default.
const std::string kNoDate = "999999999999";
const std::string kNone = std::to_string(kCsvNoAltitude);

TEST_F(GpsCsv, ExportWritesLocalDatesTimesAndTheAlarmMark)
{
    // The comma is written as a blank, so the file holds "Peaks  Japan", and that is also the name
    // that comes back after the import below.
    SetGroupName(3, "Peaks, Japan");
    // Home is in group 0, so it comes first, as OFF, with its 03:00 UTC written as 12:00 local.
    Add(0, "Home", "35.6895", "139.6917", {0x10, 0x10, 0x10, 0x03, 0x00, 0x00}, ParseCsvAltitude("1000.0"));
    Add(3, "Fuji", "35.36", "138.7275");
    Add(3, "Kita", "35.674", "-138.238", {0x02, 0x01, 0x11, 0x99, 0x99, 0x99});
    SetAlarm(3, 0);

    const std::string group =
        "C,Peaks  Japan,Fuji,,,35.360000,138.727500,,ON\r\n"
        "C,Peaks  Japan,Kita,2011/01/02,,35.674000,-138.238000,,OFF\r\n";
    // A false return means the export succeeded.
    ASSERT_FALSE(ExportCsvToFile(Path("all.csv"), true));
    EXPECT_EQ(ReadFile(Path("all.csv")),
              kTitle + std::string("OFF,,Home,2010/10/10,12:00:00,35.689500,139.691700,1000.0,OFF\r\n") + group);
    // With group C's sheet selected and all false, only group C's lines are written.
    SelectNode(kFirstGroupNode + 3);
    ASSERT_FALSE(ExportCsvToFile(Path("c.csv"), false));
    EXPECT_EQ(ReadFile(Path("c.csv")), kTitle + group);

    // Back in: the same list and alarm (a date without a time is reported
    // as corrected, unchanged).
    const std::vector<std::string> before = List();
    SelectNode(kAllNode);
    // The "All" question is asked because all is true; Kita's date without a time gives the only
    // Correct report.
    EXPECT_EQ(Import(ReadFile(Path("all.csv")), true),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_All_Gps", "GI_Mess_ImportGps_Correct"}));
    EXPECT_EQ(List(), before);
    // Fuji's ON line takes the alarm: type 3, group 3, position 0.
    EXPECT_EQ(Alarm(), "3 3 0");
    EXPECT_EQ(GroupName(3), "Peaks  Japan");
}

TEST_F(GpsCsv, ImportFixtures)
{
    // Date and time are empty, so every line built from this keeps the all-0x99 date.
    const std::string fuji = ",,,35.360000,138.727500,";  // no date or time
    struct Case {
        const char* name;
        bool all;
        std::string file;
        std::vector<std::string> list;
        std::string alarm;
        std::vector<std::string> boxes;
    };
    // Each case starts from memory Old in group C holding the alarm, so the cases show what an
    // import replaces. The alarm ends at 0 0 0 unless a line says ON, and only the first ON line
    // takes it. 10000.0 m is kept as 328084, while 10000.1 m becomes no altitude. Lines without a
    // valid latitude, such as an empty one or 91, are dropped, and a local 2010/01/01 02:00 is
    // stored as 311209170000, nine hours earlier.
    const Case cases[] = {
        {"groups from a Bank column", true, "Bank,Name,Latitude,Longitude\r\nB,One,35.36,138.7275\r\nOFF,Two,1,2\r\n",
         {"OFF Two 1.000000 2.000000 " + kNoDate + " " + kNone, "B One 35.360000 138.727500 " + kNoDate + " " + kNone},
         "0 0 0", {"GI_Mess_Confirm_ImportFile_All_Gps"}},
        {"no group column: no group, corrected", true, "Name,Latitude,Longitude\r\nOne,35.36,138.7275\r\n",
         {"OFF One 35.360000 138.727500 " + kNoDate + " " + kNone}, "0 0 0",
         {"GI_Mess_Confirm_ImportFile_All_Gps", "GI_Mess_ImportGps_Correct"}},
        {"a one-group import ignores the group column", false,
         std::string(kTitle) + "A,,One" + fuji + ",\r\nA,,Two" + fuji + ",\r\n",
         {"C One 35.360000 138.727500 " + kNoDate + " " + kNone, "C Two 35.360000 138.727500 " + kNoDate + " " + kNone},
         "0 0 0", {"GI_Mess_Confirm_ImportFile"}},
        {"the first ON takes the alarm, a second is corrected", false,
         std::string(kTitle) + "C,,One" + fuji + ",OFF\r\nC,,Two" + fuji + ",ON\r\nC,,Three" + fuji + ",ON\r\n",
         {"C One 35.360000 138.727500 " + kNoDate + " " + kNone, "C Two 35.360000 138.727500 " + kNoDate + " " + kNone,
          "C Three 35.360000 138.727500 " + kNoDate + " " + kNone},
         "3 3 1", {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"}},
        {"10,000.0 m is kept, 10,000.1 m is no altitude", false,
         std::string(kTitle) + "C,,One" + fuji + "10000.0,\r\nC,,Two" + fuji + "10000.1,\r\n",
         {"C One 35.360000 138.727500 " + kNoDate + " 328084", "C Two 35.360000 138.727500 " + kNoDate + " " + kNone},
         "0 0 0", {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"}},
        {"a line without a valid position is discarded", false,
         std::string(kTitle) + "C,,One,,,,138.7275,,\r\nC,,Two,,,91,138.7275,,\r\nC,,Three" + fuji + ",\r\n",
         {"C Three 35.360000 138.727500 " + kNoDate + " " + kNone}, "0 0 0",
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Discard"}},
        {"local date and time are stored in UTC", false,
         std::string(kTitle) + "C,,One,2010/01/01,02:00:00,35.360000,138.727500,,\r\n",
         {"C One 35.360000 138.727500 311209170000 " + kNone}, "0 0 0", {"GI_Mess_Confirm_ImportFile"}},
        {"no data lines empty the group", false, kTitle, {}, "0 0 0",
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_NoData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied between cases, but the alarm and the group names carry over, which
        // is why the alarm is set again before each import.
        while (GetGpsMemCount(img()) > 0)
            RemoveGpsMemory(img(), GetGpsGroupOfIndex(img(), 0), 0);
        Add(3, "Old", "1", "1");
        SetAlarm(3, 0);
        // The one-group cases import into group C's sheet, which is why their A lines land in C.
        SelectNode(c.all ? kAllNode : kFirstGroupNode + 3);
        EXPECT_EQ(Import(c.file, c.all), c.boxes);
        EXPECT_EQ(List(), c.list);
        EXPECT_EQ(Alarm(), c.alarm);
    }
}

TEST_F(GpsCsv, AOneGroupImportLeavesTheOtherGroupsAndTheirAlarm)
{
    SetGroupName(1, "Alpha");
    SetGroupName(3, "Peaks");
    Add(1, "A1", "1", "1");
    Add(3, "C1", "1", "1");
    Add(4, "D1", "1", "1");
    Add(4, "D2", "1", "1");
    SetAlarm(4, 1);
    SelectNode(kFirstGroupNode + 3);
    // Group C gets the file's two lines in place of C1, so the list reads A1, N1, N2, D1, D2 and
    // N2 sits at index 2.
    EXPECT_EQ(Import(std::string(kTitle) + "C,New,N1,,,2,2,,\r\nC,Newer,N2,,,2,2,,\r\n", false),
              std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    EXPECT_EQ(List().size(), 5u);
    EXPECT_EQ(List()[2], "C N2 2.000000 2.000000 " + kNoDate + " " + kNone);
    // Group D's alarm stays on its second memory because only group C was replaced.
    EXPECT_EQ(Alarm(), "3 4 1");
    EXPECT_EQ(GroupName(1), "Alpha");
    EXPECT_EQ(GroupName(3), "New");  // the group's name came from the file

    // A file without a Longitude column is refused with the title error before anything is
    // written, so all five memories remain.
    EXPECT_EQ(Import("Name,Latitude\r\nX,1\r\n", false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_TitleErr"}));
    EXPECT_EQ(List().size(), 5u);
}

TEST_F(GpsCsv, AFullListStopsTheImport)
{
    std::string file = kTitle;
    // 301 lines against a list that takes 300, so the last line is the one that overflows.
    for (int i = 0; i < 301; ++i)
        file += "A,,M" + std::to_string(i) + ",,,1,1,,\r\n";
    EXPECT_EQ(Import(file, true),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_All_Gps", "GI_Mess_ImportGps_ChOver"}));
    // The box text names the limit; boxTexts[1] is the second box shown, after the question.
    EXPECT_NE(boxTexts[1].find("(300)"), std::string::npos) << boxTexts[1];
    EXPECT_EQ(GetGpsMemCount(img()), 300);

    // Into group B while A holds 300: nothing fits, the group had room.
    SetAlarm(1, 5);
    SelectNode(kFirstGroupNode + 2);
    // Group B is empty but the list already holds 300, so the ON line cannot be stored, and the
    // report is about space rather than overflow.
    EXPECT_EQ(Import(std::string(kTitle) + "B,,X,,,1,1,,ON\r\n", false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_NoChSpace"}));
    EXPECT_EQ(GetGpsGroupCount(img(), 2), 0);
    EXPECT_EQ(Alarm(), "3 1 5");  // the line that found the list full does not take the alarm
}

}  // namespace
