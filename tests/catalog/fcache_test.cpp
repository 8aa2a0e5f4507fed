#include <gtest/gtest.h>

#include <string>

#include "catalog/cellnames.h"
#include "catalog/fcache.h"
#include "catalog/gtex.h"
#include "catalog/scrblock.h"

namespace {

// Options of CL_Mch_Mode laid out in two columns; CL_Mch_Dup cells mixed in.
// Position order (column first): 0 FM, 2 AM, 5 DV | 1 FM-N, 2 dup-2, 9 Key.
const char* const kLines[] = {
    "#GI_Sheet_Sel_Test_Cells",
    "{(%CL_Mch_Mode[0])}FM|{(%CL_Mch_Mode[1])}FM-N",
    "",  // a row without cells
    "{(%CL_Mch_Mode[2])}AM|{(%CL_Mch_Mode[2])}AM-dup|{(%CL_Mch_Dup[0])}Dup",
    "{(@ch0=5)(%CL_Mch_Mode[@ch0])}DV|{(%CL_Mch_Mode[9]:key)}Caption",
    "#",
    "{(%CL_Mch_Mode[7])}after the end",
    "#GI_Sheet_Sel_Empty_Cells",
    "#End_Of_Ovl",
};

class FCache : public ::testing::Test {
protected:
    FCache() { cat_.SetSource(kLines, std::size(kLines)); }
    cmcGTex cat_;
};

}  // namespace

TEST_F(FCache, TextsByIndex)
{
    cmcFCache cache(&cat_);
    struct Case {
        int cellId, index;
        const char* text;
    };
    const Case cases[] = {
        {cell::CL_Mch_Mode, 0, "FM"},   {cell::CL_Mch_Mode, 1, "FM-N"}, {cell::CL_Mch_Mode, 2, "AM"},  // first in markup order
        {cell::CL_Mch_Mode, 5, "DV"},   {cell::CL_Mch_Mode, 9, "key"},  // key text before caption
        {cell::CL_Mch_Mode, 7, "error"}, {cell::CL_Mch_Mode, -1, "error"}, {cell::CL_Mch_Dup, 0, "Dup"},
        {cell::CL_Mch_Name, 0, "error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Test", c.cellId, c.index), c.text) << c.index;
    EXPECT_EQ(cache.GetText("", cell::CL_Mch_Mode, 0), "");
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Empty", cell::CL_Mch_Mode, 0), "error");
}

TEST_F(FCache, StepIndexWalksInPositionOrderAndWraps)
{
    cmcFCache cache(&cat_);
    int out = -100;
    EXPECT_EQ(cache.StepIndex("GI_Sheet_Sel_Test", cell::CL_Mch_Mode, 0, 1, out), 0);  // not loaded yet
    EXPECT_EQ(out, -100);
    cache.GetText("GI_Sheet_Sel_Test", cell::CL_Mch_Mode, 0);

    // Position order: 0, 2, 5 (column 0), 1, 2, 9 (column 1 and 2 of the rows).
    struct Case {
        int index, step, result;
    };
    const Case cases[] = {
        {0, 1, 2}, {2, 1, 5}, {5, 1, 1}, {1, 1, 2}, {9, 1, 0},   // last wraps to first
        {0, -1, 9},                                              // first wraps to last
        {5, 0, 5}, {0, 3, 1}, {0, 6, 0},
        {7, 1, 0}, {7, -1, 0}, {7, -2, 9},                       // unknown index: past the end
    };
    for (const Case& c : cases) {
        ASSERT_EQ(cache.StepIndex("GI_Sheet_Sel_Test", cell::CL_Mch_Mode, c.index, c.step, out), 1);
        EXPECT_EQ(out, c.result) << c.index << " " << c.step;
    }
    cache.GetText("GI_Sheet_Sel_Empty", cell::CL_Mch_Mode, 0);
    out = -100;
    EXPECT_EQ(cache.StepIndex("GI_Sheet_Sel_Empty", cell::CL_Mch_Mode, 0, 1, out), 0);
    EXPECT_EQ(out, -100);
}

TEST(ScrBlock, WordAndArguments)
{
    struct Case {
        const char* text;
        const char* word;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"RptCH  0", "RptCH", {"0"}},
        {"Word", "Word", {}},
        {"Cmd a , b\t,c ", "Cmd", {"a", "b", "c"}},
        {"Cmd ,", "Cmd", {"", ""}},
        {"Cmd \x83\x2c,x", "Cmd", {"\x83\x2c", "x"}},  // 0x2C as a second byte does not split
        {"", "", {}},
    };
    for (const Case& c : cases) {
        cmcScrBlock b(c.text);
        EXPECT_EQ(b.GetWord(), c.word) << c.text;
        ASSERT_EQ(b.GetArgCount(), static_cast<int>(c.args.size())) << c.text;
        for (int i = 0; i < b.GetArgCount(); ++i)
            EXPECT_EQ(b.GetArg(i), c.args[i]) << c.text;
        EXPECT_EQ(b.GetArg(b.GetArgCount()), "");
        EXPECT_EQ(b.GetArg(-1), "");
    }
}
