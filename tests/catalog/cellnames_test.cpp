/*
 * Checks the generated cell and category name tables. A name's id is its position in its list,
 * GetCellName maps an id back to its name and gives "" out of range, and an unknown name throws
 * platform::FatalError with a fixed message. The last test runs the name generator on small lists,
 * checking both its numbered output and the file-and-line errors that stop it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "catalog/cellnames.h"
#include "platform/fatal.h"
#include "support/build_tool.h"

// The cases sample the table from its first id (0) to its last (738); the empty name stands for
// any unknown name and expects kNoCell.
TEST(CellNames, IdsAreTablePositions)
{
    struct Case {
        const char* name;
        int id;
    };
    const Case cells[] = {
        {"CL_Null", 0},           {"Flex0", 1},
        {"CL_Menu_File_New", 22}, {"CallSheet", 106},
        {"CL_Check_MemoryCH", 107}, {"CL_Check_CommonSet", 190},
        {"CL_PMenu_NoItem", 215}, {"CL_PMenu_Edit", 216},
        {"CL_ColCut", 243},       {"CL_Mch_Name", 269},
        {"CL_Gps_ChNo", 430},     {"CL_Common_GPS_Select", 439},
        {"CL_Debug_SysFreq", 678}, {"CL_Misc_DbgSysNo", 737},
        {"CL_Top_TreeTopHint", 738},
        {"", kNoCell},
    };
    for (const Case& c : cells) {
        EXPECT_EQ(GetCellIdByName(c.name), c.id) << c.name;
        // Only real ids map back, so the kNoCell case is skipped here.
        if (c.id < kCellCount) {
            EXPECT_EQ(GetCellName(c.id), c.name);
        }
    }
    EXPECT_EQ(cell::CL_Mch_Name, 269);
    // With 739 cells the last id is 738, so 739 is just past the end and, like -1, gives an empty
    // name.
    EXPECT_EQ(GetCellName(739), "");
    EXPECT_EQ(GetCellName(-1), "");

    const Case categories[] = {{"CT_Null", 0}, {"CT_PopupMenu", 1}, {"CT_Rptlist", 10}, {"CT_Dbg", 17}, {"", kNoCategory}};
    for (const Case& c : categories)
        EXPECT_EQ(GetCategoryIdByName(c.name), c.id) << c.name;
    EXPECT_EQ(cell::CT_Gps, 16);

    // A set of all the names the same size as the table shows that no name repeats.
    std::set<std::string> unique(CellNameTb, CellNameTb + kCellCount);
    EXPECT_EQ(unique.size(), 739u);
}

// Cell lookup accepts only cell names and category lookup only category names, and case matters:
// "CL_null" is not "CL_Null".
TEST(CellNames, UnknownNamesAreFatal)
{
    struct Case {
        bool category;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {false, "CL_null", "Cannot use the specified cell.\n'CL_null'"},
        {false, "CT_Conv", "Cannot use the specified cell.\n'CT_Conv'"},
        {true, "CT_Nothing", "Cannot use the specified category.\n'CT_Nothing'"},
        {true, "CL_Null", "Cannot use the specified category.\n'CL_Null'"},
    };
    for (const Case& c : cases) {
        try {
            c.category ? GetCategoryIdByName(c.name) : GetCellIdByName(c.name);
            ADD_FAILURE() << c.name;
        } catch (const platform::FatalError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The generator of the names: ids are positions in each list, and faults in
// the list stop the build, naming the line.
TEST(CellNames, GeneratorNumbersEachListAndRefusesBadNames)
{
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path d = dir.path().toStdString();
    // Each call overwrites names.txt and runs the generator into out.h and out.cpp.
    auto generate = [&](const std::string& list) {
        std::ofstream(d / "names.txt", std::ios::binary) << list;
        return testsupport::RunTool(testsupport::BuiltTool("cellnames", "cellnames_gen"),
                                    {d / "names.txt", d / "out.h", d / "out.cpp"});
    };

    const testsupport::ToolRun ok =
        generate("# comment\n[categories]\nCT_A\nCT_B\n\n[cells]\n  CL_X  \nFlex0\nCL_Y\n");
    ASSERT_EQ(ok.exitCode, 0) << ok.errors;
    const std::string header = testsupport::ReadWholeFile(d / "out.h");
    for (const char* text : {"kCellCount = 3;", "kNoCell = 3;", "kCategoryCount = 2;", "kNoCategory = 2;",
                             "CT_B = 1,", "CL_X = 0,", "Flex0 = 1,", "CL_Y = 2,"})
        EXPECT_NE(header.find(text), std::string::npos) << text;
    const std::string tables = testsupport::ReadWholeFile(d / "out.cpp");
    EXPECT_NE(tables.find("CellNameTb[kCellCount] = {\n    \"CL_X\",\n    \"Flex0\",\n    \"CL_Y\",\n};"),
              std::string::npos)
        << tables;

    struct Case {
        const char* list;
        const char* message;
    };
    // The faults are: a duplicate within one section or across the two sections, a hyphen, a
    // leading digit, a name before the first section, and a list with no cells section.
    const Case faults[] = {
        {"[categories]\nCT_A\n[cells]\nCL_X\nCL_X\n", "names.txt:5: error: name CL_X already at line 4"},
        {"[categories]\nCL_X\n[cells]\nCL_X\n", "name CL_X already at line 2"},
        {"[categories]\nCT_A\n[cells]\nCL-X\n", "names.txt:4: error: \"CL-X\" is not an identifier"},
        {"[categories]\nCT_A\n[cells]\n1CL\n", "is not an identifier"},
        {"CL_X\n[categories]\nCT_A\n[cells]\nCL_Y\n", "names.txt:1: error: a name before the first section"},
        {"[categories]\nCT_A\n", "need names"},
    };
    for (const Case& c : faults) {
        const testsupport::ToolRun r = generate(c.list);
        EXPECT_NE(r.exitCode, 0) << c.list;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}
