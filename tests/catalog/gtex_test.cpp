/*
 * Tests cmcGTex, a catalog whose sections begin at #Key lines. Line i of a section is the i-th
 * line after its key line. SetSource takes a table once until Reset. An #End_Of_Ovl line ends the
 * searchable keys, and a missing key raises platform::FatalError with a fixed message. The last
 * two tests cover the free helpers that format and join catalog text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "platform/fatal.h"

namespace {

// A key is everything after '#', trailing blank included. A lone '#' is not a key, and #Hidden
// lies past the end marker.
const char* const kLines[] = {
    "",
    "#Alpha",
    "a0",
    "a1",
    "#",
    "a3",
    "#Beta",
    "b0",
    "",
    "#Gamma ",  // blanks belong to the key
    "g0",
    "#End_Of_Ovl",
    "#Hidden",
    "h0",
};

// Returns the FatalError text, or a marker when GetLine does not throw, so a missing failure shows
// up as a mismatch instead of stopping the test.
std::string FatalMessage(cmcGTex& cat, const std::string& key, int index)
{
    try {
        cat.GetLine(key, index);
    } catch (const platform::FatalError& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace

TEST(GTex, LinesOfSections)
{
    cmcGTex cat;
    ASSERT_TRUE(cat.SetSource(kLines, std::size(kLines)));
    struct Case {
        const char* key;
        int index;
        const char* line;
    };
    // Out of order on purpose: backward reads restart at the section start.
    const Case cases[] = {
        {"Alpha", 0, "a0"},   {"Alpha", 3, "a3"},  {"Alpha", 1, "a1"},
        {"Alpha", 2, "#"},    // a lone "#" is an ordinary line
        {"Alpha", 4, "#Beta"},  // one past the section: the next key line
        {"Beta", 1, ""},      {"Beta", 0, "b0"},   {"Gamma ", 0, "g0"},
        {"Gamma ", 1, "#End_Of_Ovl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cat.GetLine(c.key, c.index), c.line) << c.key << " " << c.index;
    EXPECT_EQ(cat.GetText("Beta"), "b0");
}

TEST(GTex, MissingKeysAreFatalWithTheCatalogMessage)
{
    cmcGTex cat;
    cat.SetSource(kLines, std::size(kLines));
    const std::string msg = "GTEX Error !\nThe index 'Hidden' was not found.";
    EXPECT_EQ(FatalMessage(cat, "Hidden", 0), msg);  // after "#End_Of_Ovl"
    // Keys match the whole text after '#', so Gamma without its trailing blank is missing, and the
    // end marker itself is no key.
    EXPECT_EQ(FatalMessage(cat, "Gamma", 0), "GTEX Error !\nThe index 'Gamma' was not found.");
    EXPECT_EQ(FatalMessage(cat, "End_Of_Ovl", 2), "GTEX Error !\nThe index 'End_Of_Ovl' was not found.");
    // HasKey answers the same question without throwing.
    EXPECT_FALSE(cat.HasKey("Hidden"));
    EXPECT_TRUE(cat.HasKey("Beta"));

    cmcGTex empty;  // no source
    EXPECT_EQ(FatalMessage(empty, "Alpha", 0), "GTEX Error !\nThe index 'Alpha' was not found.");
}

TEST(GTex, TableWithoutEndMarkerEndsWithItsLastLine)
{
    const char* const lines[] = {"#K", "k0", "#L"};
    cmcGTex cat;
    cat.SetSource(lines, std::size(lines));
    EXPECT_EQ(cat.GetLine("K", 1), "#L");
    EXPECT_EQ(FatalMessage(cat, "L", 0), "GTEX Error !\nThe index 'L' was not found.");  // past the end
    EXPECT_EQ(FatalMessage(cat, "M", 0), "GTEX Error !\nThe index 'M' was not found.");
}

TEST(GTex, KeyFoundFarDownMovesToTheFront)
{
    std::vector<std::string> text;
    for (int i = 0; i < 15; ++i) {
        text.push_back("#K" + std::to_string(i));
        text.push_back("v" + std::to_string(i));
    }
    // Filled only after text is complete, since growing text could move the strings these pointers
    // refer to.
    std::vector<const char*> lines;
    for (const std::string& s : text)
        lines.push_back(s.c_str());
    cmcGTex cat;
    cat.SetSource(lines.data(), lines.size());
    EXPECT_EQ(cat.GetText("K14"), "v14");  // indexes everything
    EXPECT_EQ(cat.GetText("K10"), "v10");  // step 10: stays
    EXPECT_EQ(cat.IndexKeys().front(), "K0");
    EXPECT_EQ(cat.GetText("K11"), "v11");  // the twelfth key: step 11, moves
    // The index now holds K11, then K0 through K10, then K12 to K14; only the found key moved.
    const auto index = cat.IndexKeys();
    const std::vector<std::string> keys(index.begin(), index.end());
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys[0], "K11");
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(keys[i + 1], "K" + std::to_string(i));  // the others keep their order
    EXPECT_EQ(keys[12], "K12");
}

TEST(GTex, SourceIsTakenOnceUntilReset)
{
    const char* const other[] = {"#Alpha", "other"};
    cmcGTex cat;
    EXPECT_TRUE(cat.SetSource(kLines, std::size(kLines)));
    // A second source is refused with false, and the first stays in use.
    EXPECT_FALSE(cat.SetSource(other, std::size(other)));
    EXPECT_EQ(cat.GetText("Alpha"), "a0");
    // Reset drops the source so a new one can be taken.
    cat.Reset();
    EXPECT_TRUE(cat.SetSource(other, std::size(other)));
    EXPECT_EQ(cat.GetText("Alpha"), "other");
}

TEST(GTex, LongLinesAreCutTo8191Bytes)
{
    const std::string longLine(9000, 'x');
    const char* const lines[] = {"#L", longLine.c_str()};
    cmcGTex cat;
    cat.SetSource(lines, std::size(lines));
    EXPECT_EQ(cat.GetText("L").size(), 8191u);
}

TEST(GTex, FormatCatalogTextSubstitutesOnlyCheckedDirectives)
{
    struct Case {
        const char* format;
        std::initializer_list<CatalogArg> args;
        const char* expected;
    };
    // Only %s, %d, %Nd and %% are replaced, taking arguments in order. Inserted text is not
    // scanned again, and a directive with no argument left stays as written. Extra arguments are
    // dropped, an integer fills %s, and a number wider than its width prints whole, as 12345 under
    // %2d.
    const Case cases[] = {
        {"File '%s' line %d", {std::string("a%s%n.vqd"), 12LL}, "File 'a%s%n.vqd' line 12"},
        {"%d%%", {-5LL}, "-5%"},
        {"%s and %s", {std::string("one")}, "one and %s"},  // missing argument
        {"%n %x %5d %", {std::string("x")}, "%n %x %5d %"},  // other directives stay
        {"plain", {std::string("extra")}, "plain"},
        {"%s", {7LL}, "7"},
        {"(Remain %4d CH)", {412LL}, "(Remain  412 CH)"},  // a width pads a number
        {"%2d|%2d", {12345LL, 7LL}, "12345| 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCatalogText(c.format, c.args), c.expected) << c.format;
}

TEST(GTex, CatalogTextJoinsTheSectionUpToTheNextKey)
{
    static const char* const lines[] = {"#First", "one", "", "three", "#Second", "only", "#End_Of_Ovl"};
    cmcGTex catalog;
    catalog.SetSource(lines, std::size(lines));
    // Lines up to the next key line are joined with \n, with empty lines kept.
    EXPECT_EQ(GetCatalogText(catalog, "First"), "one\n\nthree");
    EXPECT_EQ(GetCatalogText(catalog, "Second"), "only");
    EXPECT_THROW(GetCatalogText(catalog, "Missing"), platform::FatalError);
}
