// The frame: a failed export keeps the old file, and the states of the ten
// CSV menu cells by the selected sheet.
#include <QDir>

#include <cstring>

#include "catalog/cellnames.h"
#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "support/file_size_limit.h"

namespace {

using namespace cell;
using CsvFrame = CsvTest;

TEST_F(CsvFrame, AFailedExportShowsTheFileErrorAndKeepsTheOldFile)
{
    SelectNode(105);
    SetEdge(0, "", 144000000, 146000000, 9, 13);
    const std::string path = Path("edges.csv");
    WriteFile(path, "the user's old file\r\n");
    const std::string folder = GetLastCsvFolder();  // of an earlier test, if any
    {
        testsupport::ScopedFileSizeLimit limit(100);  // the 25 lines need more: the disk is full
        EXPECT_TRUE(ExportCsvToFile(path, false));
    }
    ASSERT_EQ(Boxes({"GI_Mess_FileErr_Headline"}), std::vector<std::string>{"GI_Mess_FileErr_Headline"});
    EXPECT_NE(boxTexts[0].find("Writing to the file failed"), std::string::npos) << boxTexts[0];
    EXPECT_EQ(ReadFile(path), "the user's old file\r\n");
    EXPECT_EQ(QDir(QString::fromStdString(Path(""))).entryList(QDir::Files), QStringList{"edges.csv"});
    EXPECT_EQ(GetLastCsvFolder(), folder);

    EXPECT_TRUE(ExportCsvToFile(Path("no such folder/edges.csv"), false));
    ASSERT_EQ(Boxes({"GI_Mess_FileErr_Headline"}), std::vector<std::string>{"GI_Mess_FileErr_Headline"});
    EXPECT_NE(boxTexts[0].find("cannot be opened or created"), std::string::npos) << boxTexts[0];

    EXPECT_FALSE(ExportCsvToFile(path, false));
    EXPECT_EQ(ReadFile(path).substr(0, 6), "No,Nam");
    EXPECT_EQ(GetLastCsvFolder(), Folder());
    EXPECT_EQ(Environ().currentDirectory, Folder());
}

TEST_F(CsvFrame, MenuCellsFollowTheSelectedSheet)
{
    // Per cell, Import .. Import Bank, Export .. Export Bank: 'E' enabled,
    // 'D' disabled, 'h' hidden and enabled, 'x' hidden and disabled.
    const auto states = [&] {
        std::string s;
        for (int id = CL_Menu_File_Import; id <= CL_Menu_File_Export_SubMenu_Bank; ++id) {
            const stCsvMenuState state = GetCsvMenuState(id);
            s += state.hidden ? (state.disabled ? 'x' : 'h') : (state.disabled ? 'D' : 'E');
        }
        return s;
    };
    struct Case {
        int node;
        const char* states;
    };
    ClearEdges();
    const Case empty[] = {
        {105, "ExxhhDxxxx"},  // scan edges, none in use
        {146, "ExxhhDxxxx"},  // your-call list, empty
        {216, "DxxxxExxhh"},  // RX history: export only
        {210, "DxxxxExxhh"},
        {322, "DxxxxDxxxx"},  // no sheet
        // An overview node: "Import" > "All" even without data, "Export"
        // > "All" only with data.
        {102, "xEEDxxDDDx"},
        {117, "xEEDxxDDDx"},
        {103, "ExxhhDxxxx"},  // skip channels, none in use
    };
    for (const Case& c : empty) {
        SelectNode(c.node);
        EXPECT_EQ(states(), c.states) << c.node;
    }
    SetEdge(3, "", 144000000, 146000000, 9, 13);
    SetUrListCount(img(), 1);
    SelectNode(105);
    EXPECT_EQ(states(), "ExxhhExxhh");
    SelectNode(146);
    EXPECT_EQ(states(), "ExxhhExxhh");
    EXPECT_FALSE(GetCsvMenuState(CL_Menu_File_New).disabled);
}

}  // namespace
