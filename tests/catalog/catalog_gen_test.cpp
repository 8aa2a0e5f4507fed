// The catalog generator run on small sources: tables it makes and the faults
// in the sources that stop the build.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/build_tool.h"

namespace {

namespace fs = std::filesystem;

// Result of one run of the catalog generator.
struct GenResult {
    int exitCode;
    std::string output;  // generated C++ or the error text
};

// Each test gets its own temporary directory in dir_, where it writes the English, Japanese and
// help sources and runs the built generator on them.
class CatalogGen : public ::testing::Test {
protected:
    static fs::path Generator() { return testsupport::BuiltTool("catalog", "catalog_gen"); }

    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode writes the bytes exactly as given, with no newline translation.
        std::ofstream(fs::path(dir_.path().toStdString()) / name, std::ios::binary) << text;
    }

    // The default help source holds a single key, GI_Help, followed by a lone "#" line.
    GenResult Generate(const std::string& en, const std::string& ja, const std::string& help = "\n#GI_Help\n#\n")
    {
        Write("en.cat", en);
        Write("ja.cat", ja);
        Write("help.cat", help);
        const fs::path d = dir_.path().toStdString();
        const testsupport::ToolRun run = testsupport::RunTool(
            Generator(), {d / "en.cat", d / "ja.cat", d / "help.cat", d / "out.cpp"});
        // On success the output is the generated C++; on failure it is the error text of the run.
        return {run.exitCode, run.exitCode == 0 ? testsupport::ReadWholeFile(d / "out.cpp") : run.errors};
    }

    // Each table is a list of string names: the literals a table uses, in
    // order, each followed by a space.
    static std::string TableText(const GenResult& r, const std::string& name)
    {
        // Finds the array "linesX[] = {". Every token in it that starts with 's' and ends with ','
        // names a string constant, whose literal is then found after "const char sN[] = " and
        // appended as it stands, quotes and escapes included.
        const std::size_t b = r.output.find("lines" + name + "[] = {");
        const std::size_t e = r.output.find("};", b);
        std::string texts;
        std::istringstream in(r.output.substr(b, e - b));
        std::string tok;
        while (in >> tok) {
            // Skips the tokens that are not constant names, such as braces and type words.
            if (tok[0] != 's' || tok.back() != ',')
                continue;
            const std::string decl = "const char " + tok.substr(0, tok.size() - 1) + "[] = ";
            const std::size_t d = r.output.find(decl);
            texts += r.output.substr(d + decl.size(), r.output.find(";\n", d) - d - decl.size()) + " ";
        }
        return texts;
    }

    QTemporaryDir dir_;
};

}  // namespace

// Table A holds the Japanese text, table B the Japanese text with English menus, popup menus, tool
// bars and dialog captions, and table C the English text. All three end with the "#End_Of_Ovl" key
// that the build appends.
TEST_F(CatalogGen, TableBTakesMenusToolBarsAndDialogCaptionsFromEnglish)
{
    ASSERT_TRUE(fs::exists(Generator())) << Generator();
    const GenResult r = Generate("\n#GI_Sys_AppTitle\nTitle-en\n#GI_Menu_Main\nFile-en\n#GI_PMenu_Edit\nEdit-en\n"
                                 "#GI_ToolBar_Main\nTool-en\n#CellModel_Dlg\nDialog-en\n#GI_Dlg_Caption\nCaption-en\n"
                                 "#GI_Mess_X\nMessage-en\n",
                                 "\n#GI_Sys_AppTitle\nTitle-ja\n#GI_Menu_Main\n\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\n"
                                 "#GI_PMenu_Edit\nEdit-ja\n#GI_ToolBar_Main\nTool-ja\n#CellModel_Dlg\nDialog-ja\n"
                                 "#GI_Dlg_Caption\nCaption-ja\n#GI_Mess_X\nMessage-ja\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Japanese text is written in CP932 as octal escapes, which is why A is searched for escaped
    // bytes.
    const std::string a = TableText(r, "A"), b = TableText(r, "B"), c = TableText(r, "C");
    EXPECT_NE(a.find("\"\\203t\\203@\\203C\\203\\213\""), std::string::npos) << a;  // CP932 bytes of the menu text
    for (const char* english : {"\"File-en\"", "\"Edit-en\"", "\"Tool-en\"", "\"Caption-en\""})
        EXPECT_NE(b.find(english), std::string::npos) << english << " in " << b;
    // Cell models and dialog layouts stay Japanese, like the texts they lay out.
    for (const char* japanese : {"\"Title-ja\"", "\"Dialog-ja\"", "\"Message-ja\""})
        EXPECT_NE(b.find(japanese), std::string::npos) << japanese << " in " << b;
    EXPECT_NE(c.find("\"Message-en\""), std::string::npos);
    for (const std::string* t : {&a, &b, &c})
        EXPECT_NE(t->find("\"#End_Of_Ovl\" "), std::string::npos);
}

// Only the English source starts with a blank line before the first key. Pairing sections by key
// rather than by line position still takes only the menu from English.
TEST_F(CatalogGen, TableBPairsSectionsByKeyWhenOnlyOneFileHasLinesBeforeTheFirstKey)
{
    const GenResult r = Generate("\n#GI_Sys_AppTitle\nTitle-en\n#GI_Menu_Main\nFile-en\n#GI_Mess_X\nMessage-en\n",
                                 "#GI_Sys_AppTitle\nTitle-ja\n#GI_Menu_Main\nFile-ja\n#GI_Mess_X\nMessage-ja\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Table B in order: the Japanese title, the English menu, the Japanese message.
    EXPECT_EQ(TableText(r, "B"), "\"#GI_Sys_AppTitle\" \"Title-ja\" \"#GI_Menu_Main\" \"File-en\" \"#GI_Mess_X\" "
                     "\"Message-ja\" \"#End_Of_Ovl\" ");
}

// Each case is a faulty pair of sources. The run must fail, and its error text must contain the
// given message.
TEST_F(CatalogGen, FaultsInTheSourcesStopTheBuild)
{
    struct Case {
        const char* en;
        const char* ja;
        const char* message;
    };
    // The faults are: the same keys in a different order, a key present in only one file, a
    // repeated key, a character that has no CP932 form, a byte that cannot be read (reported by
    // file and line), and a source that already contains the end marker.
    const Case cases[] = {
        {"#GI_A\na\n#GI_B\nb\n", "#GI_B\nb\n#GI_A\na\n", "same keys in the same order"},
        {"#GI_A\na\n#GI_B\nb\n", "#GI_A\na\n", "missing from the other file"},
        {"#GI_A\na\n#GI_A\nb\n", "#GI_A\na\n#GI_A\nb\n", "already at line 1"},
        {"#GI_A\n\xC3\xA9\n", "#GI_A\na\n", "not in CP932"},  // e acute
        {"#GI_A\n\xFF\n", "#GI_A\na\n", "en.cat:2"},
        {"#GI_A\na\n#End_Of_Ovl\n", "#GI_A\na\n#End_Of_Ovl\n", "added by the build"},
    };
    for (const Case& c : cases) {
        const GenResult r = Generate(c.en, c.ja);
        EXPECT_NE(r.exitCode, 0) << c.message;
        // If the build did not fail, its output is generated C++ rather than an error, so there is
        // no message to search.
        if (r.exitCode == 0)
            continue;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}
