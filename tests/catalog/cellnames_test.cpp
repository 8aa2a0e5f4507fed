#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalog/cellnames.h"
#include "platform/fatal.h"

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
        {"", kNoCell},
    };
    for (const Case& c : cells) {
        EXPECT_EQ(GetCellIdByName(c.name), c.id) << c.name;
        if (c.id < kCellCount) {
            EXPECT_EQ(GetCellName(c.id), c.name);
        }
    }
    EXPECT_EQ(cell::CL_Mch_Name, 269);
    EXPECT_EQ(GetCellName(738), "");
    EXPECT_EQ(GetCellName(-1), "");

    const Case categories[] = {{"CT_Null", 0}, {"CT_PopupMenu", 1}, {"CT_Rptlist", 10}, {"CT_Dbg", 17}, {"", kNoCategory}};
    for (const Case& c : categories)
        EXPECT_EQ(GetCategoryIdByName(c.name), c.id) << c.name;
    EXPECT_EQ(cell::CT_Gps, 16);

    std::set<std::string> unique(CellNameTb, CellNameTb + kCellCount);
    EXPECT_EQ(unique.size(), 738u);
}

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
