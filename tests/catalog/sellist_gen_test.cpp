// The selection-list generator on a small source (the sections it writes and
// the faults it stops at), and the lists it put into the built-in catalogs.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/cellobj.h"
#include "catalog/gtex.h"

namespace {

namespace fs = std::filesystem;

// Runs the built sellist_gen tool as a child process on files in a fresh temporary directory.
class SelListGen : public ::testing::Test {
protected:
    static fs::path Generator()
    {
        // Found from the test binary's own path under /proc: two directories up, then
        // tools/catalog.
        return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "catalog" / "sellist_gen";
    }

    // Binary mode keeps bytes and line ends as written, so the outputs compare exactly.
    static std::string Read(const fs::path& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream buf;
        buf << f.rdbuf();
        return buf.str();
    }

    // Runs the generator; the English output, or the error text.
    int Run(const std::string& source, std::string& english, std::string& japanese)
    {
        const fs::path d = dir_.path().toStdString();
        // en.cat lacks a final line end, yet the output starts \n#GI_A\nx\n#, so the generator
        // supplies it before its own sections.
        std::ofstream(d / "en.cat", std::ios::binary) << "\n#GI_A\nx";  // no line end after the last line
        std::ofstream(d / "ja.cat", std::ios::binary) << "\n#GI_A\ny\n";
        std::ofstream(d / "sel.txt", std::ios::binary) << source;
        QProcess p;
        QStringList args;
        // The arguments are, in order: English catalog, Japanese catalog, source, English output
        // and Japanese output.
        for (const char* name : {"en.cat", "ja.cat", "sel.txt", "en.out", "ja.out"})
            args << QString::fromStdString((d / name).string());
        p.start(QString::fromStdString(Generator().string()), args);
        p.waitForFinished(30000);
        // On a nonzero exit the error text comes from standard error, and japanese stays empty.
        english = p.exitCode() == 0 ? Read(d / "en.out") : p.readAllStandardError().toStdString();
        japanese = p.exitCode() == 0 ? Read(d / "ja.out") : std::string();
        return p.exitCode();
    }

    QTemporaryDir dir_;
};

TEST_F(SelListGen, WritesTheThreeSectionsOfEachListInBothLanguages)
{
    std::string en, ja;
    // Each list yields _Style, _BasicCell and _Cells sections, and text after | reaches only the
    // Japanese output. Lists without item= index Flex0. In list C, @each 7 023 1.5 makes values 7
    // and 8 with those words as key texts, and 1:S gives value 1 the key S. C is unsorted, so
    // source order holds.
    ASSERT_EQ(Run("; a comment\n"
                  "@list GI_Sheet_Sel_A item=FlexMark_RptDup\n"
                  "0 OFF\n"
                  "2 On air | 送信中\n"
                  "@list GI_Sheet_Sel_B cols=2 sorted style=(FixedRows=0)\n"
                  "@range 3 5 Group {A}-{n-3}-{02n} | G{A}\n"
                  "@copy GI_Sheet_Sel_A\n"
                  "@list GI_Sheet_Sel_C link ansi\n"
                  "@each 7 023 1.5\n"
                  "1:S a|b \xC2\xB0\n",
                  en, ja),
              0)
        << en;
    EXPECT_EQ(en.substr(0, 10), "\n#GI_A\nx\n#");
    EXPECT_NE(en.find("#GI_Sheet_Sel_A_Style\n\n#GI_Sheet_Sel_A_BasicCell\n{($Basic)($bMn)}\n\n#GI_Sheet_Sel_A_Cells\n"
                      "{S(%FlexMark_RptDup[0])}OFF\n{S(%FlexMark_RptDup[2])}On air\n#\n"),
              std::string::npos)
        << en;
    EXPECT_NE(ja.find("{S(%FlexMark_RptDup[2])}送信中\n"), std::string::npos);
    // Sorted by value, filled column by column.
    EXPECT_NE(en.find("#GI_Sheet_Sel_B_Style\n(FixedRows=0)\n"), std::string::npos);
    // Five sorted items over two columns put 0, 2 and 3 in column 0 and 4 and 5 in column 1. A
    // spacer cell separates the columns, and the third row has only column 0.
    EXPECT_NE(en.find("#GI_Sheet_Sel_B_Cells\n"
                      "{S(%Flex0[0])}OFF|{($iSp)!S!W}|{S(%Flex0[4])}Group B-1-04\n"
                      "{S(%Flex0[2])}On air|{($iSp)!S!W}|{S(%Flex0[5])}Group C-2-05\n"
                      "{S(%Flex0[3])}Group A-0-03\n#\n"),
              std::string::npos)
        << en;
    // {A} counts letters from A over the range, {n-3} is n minus 3 and {02n} pads n to two digits.
    // So n = 5 gives Group C-2-05 and, in Japanese, GC.
    EXPECT_NE(ja.find("{S(%Flex0[5])}GC\n"), std::string::npos);
    // Key texts (escaped), markup characters escaped, the Western degree byte.
    EXPECT_NE(en.find("{S(%Flex0[7]:023)}023\n{S(%Flex0[8]:1\\.5)}1.5\n{S(%Flex0[1]:S)}a\\|b \xEF\xBD\xB0\n"),
              std::string::npos)
        << en;
}

// Each fault ends the run with a nonzero exit and a message naming it, preceded by a sel.txt:
// location.
TEST_F(SelListGen, StopsAtFaultsOfTheSource)
{
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"0 OFF\n", "before the first @list"},
        {"@list GI_X\n0 a\n@list GI_X\n0 a\n", "defined twice"},
        {"@list GI_X\nzero OFF\n", "begins with its value"},
        {"@list GI_X\n@range 5 3 x\n", "bad @range"},
        {"@list GI_X\n@range 1 3 {q}\n", "bad field"},
        {"@list GI_X\n@copy GI_Y\n", "unknown list"},
        {"@list GI_X\n0 {x}\n", "braces"},
        {"@list GI_X\n", "has no items"},
        {"@list GI_X wide\n0 a\n", "unknown list option"},
    };
    for (const Case& c : cases) {
        std::string err, unused;
        EXPECT_NE(Run(c.source, err, unused), 0) << c.source;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.source << " -> " << err;
        EXPECT_NE(err.find("sel.txt:"), std::string::npos) << err;
    }
}

// The values of a built-in list in catalog order.
std::vector<int> ListValues(cmcGTex& catalog, const std::string& key)
{
    std::vector<int> values;
    std::array<int, cmcCellObj::kCounterCount> counters{};
    for (int i = 0;; ++i) {
        std::string rest = catalog.GetLine(key + "_Cells", i);
        if (!rest.empty() && rest[0] == '#')
            break;
        while (!rest.empty()) {
            cmcCellObj cell;
            // Parse consumes one cell and returns the rest, so a line may hold several cells. Only
            // selectable cells count, which skips column spacers.
            rest = cell.Parse(rest, counters.data(), nullptr);
            if (cell.IsSelectable())
                values.push_back(cell.index);
        }
    }
    return values;
}

TEST(BuiltinSelectionLists, HoldExactlyTheValuesTheRadioAccepts)
{
    struct Case {
        const char* key;
        std::vector<int> values;
    } cases[] = {
        {"GI_Sheet_Sel_Common_GPS_Select", {0, 1, 3}},
        {"GI_Sheet_Sel_Common_Scope_Mode", {0, 1, 3}},
        {"GI_Sheet_Sel_Common_ObjTimeStamp", {1, 2}},
        {"GI_Sheet_Sel_Common_KXP_BaudRate", {2, 3, 4, 5}},
        {"GI_Sheet_Sel_Common_GpsAutoTX", {0, 3, 4, 5, 6, 7, 8}},
        {"GI_Sheet_Sel_Mch_Mode", {13, 14, 8, 9, 16}},
        {"GI_Sheet_Sel_Mch_TS_Pitch_Air_w30", {12, 18, 19, 28}},
        {"GI_Sheet_Sel_Mch_TS_Pitch_Jpn_VU_w8_33", {9, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 28}},
        {"GI_Sheet_Sel_Pch_TS", {31, 9, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 28}},
        {"GI_Sheet_Sel_Rpt_Mode", {2, 0, 1, 3}},
    };
    // Both built-in catalogs must give these values in catalog order, not sorted, as in Mch_Mode's
    // 13, 14, 8, 9, 16.
    for (CatalogTableId id : {CatalogTableId::English, CatalogTableId::Japanese}) {
        cmcGTex catalog;
        catalog.SetSource(BuiltinCatalog(id));
        // The column spacers take their cell model from the same table.
        struct ModelScope {
            // Installs the catalog as the cell-model source for this iteration. It is cleared when
            // models leaves scope, before catalog itself is destroyed.
            explicit ModelScope(cmcGTex* c) { cmcCellObj::SetModelCatalog(c); }
            ~ModelScope() { cmcCellObj::SetModelCatalog(nullptr); }
        } models(&catalog);
        for (const Case& c : cases)
            EXPECT_EQ(ListValues(catalog, c.key), c.values) << c.key;
        // Long lists: their size, the columns filled one after the other.
        EXPECT_EQ(ListValues(catalog, "GI_Sheet_Sel_Mch_TFreq").size(), 50u);
        EXPECT_EQ(ListValues(catalog, "GI_Sheet_Sel_Mch_DTCS").size(), 104u);
        EXPECT_EQ(ListValues(catalog, "GI_Sheet_Sel_SSID").size(), 43u);
        EXPECT_EQ(ListValues(catalog, "GI_Sheet_Sel_Common_APRS_Symbol").size(), 75u);
        EXPECT_EQ(ListValues(catalog, "GI_Sheet_Sel_GPS_Alarm").size(), 31u);
    }
}

}  // namespace
