// Radio memories: exported files byte for byte, and import fixtures with the
// groups and the messages they give.
#include <QDir>

#include <cstring>

#include "csv/group_sheet.h"
#include "model/list_records.h"
#include "support/file_size_limit.h"

namespace {

// Node ids as SelectNode takes them: the group names sheet, then one sheet per group from 119, so
// GroupNode(5) is group F.
constexpr int kGroupNamesNode = 117;
int GroupNode(int g) { return 119 + g; }

// Each test starts with every radio group empty and unnamed; the sheet opened with OpenSheet is
// the one that answers the commands' group question.
class RadioCsv : public CsvGroupSheetTest {
public:
    RadioCsv()
    {
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
            ClearRadioGroup(img(), g);
            SetName(g, "");
        }
    }

    void SetName(int g, const char* name)
    {
        TextToFixedField(img() + layout::kRadioMemGroupNames + 16 * g, 16, name, ' ');
    }
    // A memory appended to group g.
    void Add(int g, std::uint32_t freq, const char* name, bool skip = false)
    {
        // Group g owns slots g*100 through g*100+99, with its memories packed at the front, so the
        // count gives the next free slot.
        const int index = g * 100 + CountRadioGroupMemories(img(), g);
        ASSERT_TRUE(InsertRadioMemory(img(), index));
        datCh m(img());
        m.Read(kChRadio, index);
        TextToFixedField(reinterpret_cast<std::uint8_t*>(m.name), 16, name, ' ');
        m.freq = freq;
        m.skip = skip ? 1 : 0;
        m.WriteBack();
    }

    // "name:" then "memory name|freq|skip" of each memory, per group with memories.
    std::string Groups()
    {
        // Groups with no memories and no name are left out, so an empty string means every group
        // is empty.
        std::string s;
        datCh m(img());
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
            const std::string name = TrimRightBlanks(
                std::string(reinterpret_cast<const char*>(img() + layout::kRadioMemGroupNames + 16 * g), 16));
            const int n = CountRadioGroupMemories(img(), g);
            if (n == 0 && name.empty())
                continue;
            // Group 0 is A. The line gives the name, then each memory in slot order.
            s += std::string(1, char('A' + g)) + "=" + name + ":";
            for (int p = 0; p < n; ++p) {
                m.Read(kChRadio, g * 100 + p);
                s += " " + TrimRightBlanks(std::string(m.name, 16)) + "|" + std::to_string(m.freq) + "|" +
                     std::to_string(m.skip);
            }
            s += "\n";
        }
        return s;
    }

    std::vector<std::string> Import(const std::string& text, bool all = false)
    {
        ImportText(text, all);
        return Shown();
    }
    std::vector<std::string> Shown()
    {
        return Boxes({"GI_Mess_Confirm_ImportFile", "GI_Mess_Confirm_ImportFile_All_Radio", "GI_Mess_Import_TitleErr",
                      "GI_Mess_ImportGps_NoData", "GI_Mess_ImportGps_ChOver", "GI_Mess_ImportGps_Discard",
                      "GI_Mess_ImportGps_Correct", "GI_Mess_Import_LineErr", "GI_Mess_FileErr_Headline"});
    }
};

TEST_F(RadioCsv, ExportWritesEveryMemoryOfAGroupInSlotOrder)
{
    // The comma becomes a blank, and the field is quoted with each quote doubled, as groupC shows.
    SetName(2, "NEWS, \"TALK\"");
    Add(2, 80000000, "NHK FM");
    Add(2, 81300000, "J-WAVE", true);
    // An empty name is written as an empty column, and in the all-groups file group A comes before
    // C.
    Add(0, 76100000, "");
    const std::string title = "Group,Group Name,Mode,Name,Frequency,SKIP\r\n";
    const std::string groupC = "C,\"NEWS  \"\"TALK\"\"\",FM,NHK FM,80.000000,OFF\r\n"
                               "C,\"NEWS  \"\"TALK\"\"\",FM,J-WAVE,81.300000,SKIP\r\n";
    OpenSheet(GroupNode(2));
    ASSERT_FALSE(ExportCsvToFile(Path("c.csv"), false));
    EXPECT_EQ(ReadFile(Path("c.csv")), title + groupC);
    OpenSheet(kGroupNamesNode);
    ASSERT_FALSE(ExportCsvToFile(Path("all.csv"), true));
    EXPECT_EQ(ReadFile(Path("all.csv")), title + "A,,FM,,76.100000,OFF\r\n" + groupC);
    // Group B has no memories, so its file holds the header alone.
    OpenSheet(GroupNode(1));
    ASSERT_FALSE(ExportCsvToFile(Path("b.csv"), false));
    EXPECT_EQ(ReadFile(Path("b.csv")), title);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RadioCsv, ImportFixtures)
{
    // The fixtures run under destination 1. The band test below shows that the destination decides
    // which frequencies are kept and how they are rounded.
    ScopedDestination destination(1);
    struct Case {
        const char* name;
        bool all;
        std::string file;
        std::string groups;
        std::vector<std::string> boxes;
    };
    const std::string title = "Group,Group Name,Mode,Name,Frequency,SKIP\r\n";
    const std::vector<std::string> ok = {"GI_Mess_Confirm_ImportFile"};
    const std::vector<std::string> allOk = {"GI_Mess_Confirm_ImportFile_All_Radio"};
    const std::vector<std::string> correct = {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"};
    // Each case starts with group F holding OLD under that name and with its sheet open, so a
    // one-group import lands in F whatever the file's group column says. The name comes from the
    // first line that has one. Under this destination, 75.9 and 108.1 are out of band, while 108.0
    // is kept.
    const Case cases[] = {
        {"a file of group C goes into group F in file order; its group column is only checked", false,
         title + "C,NEWS,FM,ONE,80.0,OFF\r\nC,,FM,TWO,76.5,SKIP\r\n7,,FM,THREE,90.0,OFF\r\n",
         "F=NEWS: ONE|80000000|0 TWO|76500000|1 THREE|90000000|0\n", correct},
        {"all groups: the lines are appended to their own groups; names from the first line of a group with one", true,
         title + "B,,FM,ONE,80.0,OFF\r\nA,FIRST,FM,TWO,81.0,OFF\r\nB,SECOND,FM,THREE,82.0,OFF\r\nB,THIRD,FM,FOUR,83.0,"
                 "OFF\r\n",
         "A=FIRST: TWO|81000000|0\nB=SECOND: ONE|80000000|0 THREE|82000000|0 FOUR|83000000|0\n", allOk},
        {"all groups: a group letter that is missing or not A..Z puts the memory into group A",
         true,
         title + "?,,FM,ONE,80.0,OFF\r\n",
         "A=: ONE|80000000|0\n",
         {"GI_Mess_Confirm_ImportFile_All_Radio", "GI_Mess_ImportGps_Correct"}},
        {"Bank and Bank Name stand for Group and Group Name", true,
         "Bank,Bank Name,Mode,Name,Frequency,SKIP\r\nZ,LAST,FM,ONE,80.0,SKIP\r\n", "Z=LAST: ONE|80000000|1\n", allOk},
        {"a mode that is missing or not FM or AM, or a frequency outside the band, discards the line",
         false,
         title + "F,,,ONE,80.0,OFF\r\nF,,DV,TWO,80.0,OFF\r\nF,,FM,THREE,75.9,OFF\r\nF,,FM,FOUR,,OFF\r\n"
                 "F,,FM,FIVE,108.1,OFF\r\nF,,FM,SIX,108.0,OFF\r\n",
         "F=: SIX|108000000|0\n",
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Discard"}},
        {"a skip that is not OFF or SKIP takes the default", false, title + "F,,FM,ONE,80.0,PSKIP\r\n",
         "F=: ONE|80000000|0\n", correct},
        {"an AM memory is kept in the group's own slots, as FM", false,
         title + "F,,AM,ONE,80.0,OFF\r\nF,,FM,TWO,81.0,OFF\r\n", "F=: ONE|80000000|0 TWO|81000000|0\n", correct},
        {"no data lines empty the group", false, title, "", {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_NoData"}},
    };
    // Every group is cleared after each case, so an all-groups case cannot leak into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetName(5, "OLD");
        Add(5, 90000000, "OLD");
        OpenSheet(GroupNode(5));
        EXPECT_EQ(Import(c.file, c.all), c.boxes);
        EXPECT_EQ(Groups(), c.groups);
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
            ClearRadioGroup(img(), g);
            SetName(g, "");
        }
    }
}

TEST_F(RadioCsv, TheBandAndGridOfTheDestinationDecideTheFrequency)
{
    OpenSheet(GroupNode(0));
    struct Case {
        int destination;
        const char* groups;
        std::vector<std::string> boxes;
    };
    // The same 87.55 is kept as is under destination 6, rounded to 87.6 and reported as corrected
    // under 1, and discarded under 0, which leaves no data.
    const Case cases[] = {
        {6, "A=: ONE|87550000|0\n", {"GI_Mess_Confirm_ImportFile"}},
        {1, "A=: ONE|87600000|0\n", {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"}},
        {0, "", {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_NoData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        ScopedDestination destination(c.destination);
        // Columns are found by their header text, so Group can come last.
        EXPECT_EQ(Import("Mode,Name,Frequency,SKIP,Group\r\nFM,ONE,87.55,OFF,A\r\n"), c.boxes);
        EXPECT_EQ(Groups(), c.groups);
    }
}

TEST_F(RadioCsv, The51stLineOfAGroupStopsTheImportNaming500)
{
    ScopedDestination destination(1);
    std::string file = "Group,Mode,Frequency,SKIP\r\n";
    // 52 lines of group D: the 51st finds the group full at 50.
    for (int i = 0; i < 52; ++i)
        file += "D,FM,80.0,OFF\r\n";
    OpenSheet(kGroupNamesNode);
    EXPECT_EQ(Import(file, true),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_All_Radio", "GI_Mess_ImportGps_ChOver"}));
    // The message names 500, not the group's 50.
    EXPECT_NE(boxTexts[1].find("(500)"), std::string::npos) << boxTexts[1];
    EXPECT_EQ(CountRadioGroupMemories(img(), 3), 50);
    // Nothing went into other groups; the whole list holds just these 50.
    EXPECT_EQ(CountRadioMemories(img()), 50);
}

TEST_F(RadioCsv, AFailedWriteStopsTheExportAndKeepsTheOldFile)
{
    // Ten groups of 50 memories make a file far larger than the 1000-byte limit below.
    for (int g = 0; g < 10; ++g)
        for (int i = 0; i < 50; ++i)
            Add(g, 76000000 + 100000 * static_cast<std::uint32_t>(i), "STATION NAME");
    OpenSheet(kGroupNamesNode);
    const std::string path = Path("all.csv");
    WriteFile(path, "the user's old file\r\n");
    {
        testsupport::ScopedFileSizeLimit limit(1000);  // the disk fills during the export
        // A true return means the export failed.
        EXPECT_TRUE(ExportCsvToFile(path, true));
    }
    EXPECT_EQ(Shown(), std::vector<std::string>{"GI_Mess_FileErr_Headline"});
    // The old file keeps its text and no other file is left in the folder, so the failed export
    // changed nothing on disk.
    EXPECT_EQ(ReadFile(path), "the user's old file\r\n");
    EXPECT_EQ(QDir(QString::fromStdString(Path(""))).entryList(QDir::Files), QStringList{"all.csv"});
}

}  // namespace
