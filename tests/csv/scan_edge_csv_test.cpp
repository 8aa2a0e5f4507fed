// Program scan edges: the exported file byte for byte, and import fixtures
// with the edges and the messages they give.
#include <cstring>

#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "image/steps.h"

namespace {

// The node the fixture selects so that the CSV export and import commands below act on the
// scan-edge list; the number is used as it stands.
constexpr int kScanEdgeNode = 105;

class ScanEdgeCsv : public CsvTest {
public:
    // Selecting the node in the constructor puts every test of this suite on the same list before
    // its body runs.
    ScanEdgeCsv() { SelectNode(kScanEdgeNode); }

    // "name low-high step mode" of an edge in use, "-" otherwise.
    std::string Edge(int i)
    {
        // A fresh datCh on the fixture's image reads one edge record, so each call sees what the
        // last import or SetEdge left there.
        datCh e(img());
        e.Read(kChScanEdge, i);
        if (!e.IsInUse())
            return "-";
        // Only trailing blanks are trimmed from the 16-byte name, so an edge with an empty name
        // starts with a blank, as in " 144000000-146000000 9 13".
        return TrimRightBlanks(std::string(e.name, 16)) + " " + std::to_string(e.freqLow) + "-" +
               std::to_string(e.freq) + " " + std::to_string(e.step) + " " + std::to_string(e.mode);
    }

    std::vector<std::string> Import(const std::string& text)
    {
        // The text is written as raw bytes, so a case can carry a byte-order mark, bare line ends
        // or blank lines exactly as given.
        WriteFile(Path("in.csv"), text);
        ImportCsvFromFile(Path("in.csv"), false);
        // Only boxes among these IDs come back, in the order they were shown; in every case below
        // the confirmation question comes first.
        return Boxes({"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_TitleErr", "GI_Mess_Import_NoData",
                      "GI_Mess_Import_ChOver", "GI_Mess_Import_Discard", "GI_Mess_Import_Correct",
                      "GI_Mess_Import_LineErr"});
    }
};

TEST_F(ScanEdgeCsv, ExportWritesAll25NumbersWithTheEdgesInUse)
{
    SetEdge(0, "AIR, \"BAND\"", 118000000, 136991666, kStepNone, kModeAm);
    SetEdge(2, "2M", 144000000, 146000000, 9, kModeFm);
    ASSERT_FALSE(ExportCsvToFile(Path("edges.csv"), false));
    std::string expected =
        "No,Name,Frequency Low,Frequency High,TS,Mode\r\n"
        "00,\"AIR  \"\"BAND\"\"\",118.000000,136.991666,-,AM\r\n"
        "01,,,,,\r\n"
        "02,2M,144.000000,146.000000,5kHz,FM\r\n";
    // Every number from 00 to 24 gets a two-digit row. A row for an unused edge keeps its number
    // and has five empty fields.
    for (int i = 3; i < 25; ++i)
        expected += (i < 10 ? "0" : "") + std::to_string(i) + ",,,,,\r\n";
    EXPECT_EQ(ReadFile(Path("edges.csv")), expected);
    // A successful export remembers the folder it wrote into.
    EXPECT_EQ(GetLastCsvFolder(), Folder());

    // Under a decimal comma the list separator is ';'.
    UseLocale(',', ',', "yyyy/MM/dd");
    // With a decimal comma, both the field separator and the decimal point of the frequencies
    // change. The comparison stops before row 03, because the rows after it only repeat the
    // empty-row form.
    ASSERT_FALSE(ExportCsvToFile(Path("edges.csv"), false));
    const std::string text = ReadFile(Path("edges.csv"));
    EXPECT_EQ(text.substr(0, text.find("\r\n03")),
              "No;Name;Frequency Low;Frequency High;TS;Mode\r\n"
              "00;\"AIR  \"\"BAND\"\"\";118,000000;136,991666;-;AM\r\n"
              "01;;;;;\r\n"
              "02;2M;144,000000;146,000000;5kHz;FM");
    // An export that succeeds shows no message box.
    EXPECT_TRUE(Boxes({}).empty());
}

TEST_F(ScanEdgeCsv, ImportFixtures)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::pair<int, std::string>> edges;  // edges in use after the import
        std::vector<std::string> boxes;
    };
    const std::string title = "No,Name,Frequency Low,Frequency High,TS,Mode\r\n";
    // In the expected strings, step 31 and mode 25 are what a missing or unknown TS and Mode
    // store; the SNAP case shows this. Mode 13 is what "FM" stores.
    const Case cases[] = {
        {"columns in any order, case and blanks; unknown columns ignored",
         "Extra,  frequency HIGH , NO,mode,Frequency Low,name\r\nx,146.0,3,FM,144.0,TWO M\r\n",
         {{3, "TWO M 144000000-146000000 31 13"}},
         {"GI_Mess_Confirm_ImportFile"}},
        {"empty lines skipped; a line of blanks read as empty edge; only a low edge leaves it empty",
         title + "\r\n\r\n01,,144.0,146.0,5kHz,FM\r\n  \r\n02,X,144.0,,,\r\n",
         {{1, " 144000000-146000000 9 13"}},
         {"GI_Mess_Confirm_ImportFile"}},
        {"a number outside 00..24 or unreadable is skipped without a count",
         title + "25,A,144.0,146.0,,\r\nxx,B,144.0,146.0,,\r\n-1,C,144.0,146.0,,\r\n04,D,144.0,146.0,,\r\n",
         {{4, "D 144000000-146000000 31 25"}},
         {"GI_Mess_Confirm_ImportFile"}},
        {"an edge outside 108..479 MHz discards its line",
         title + "00,LOW,100.0,146.0,,\r\n01,HIGH,144.0,480.0,,\r\n02,OK,144.0,146.0,,\r\n",
         {{2, "OK 144000000-146000000 31 25"}},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Discard"}},
        {"a frequency off the step grid is snapped; unknown steps and modes become -",
         title + "00,SNAP,144.0012,146.0,7kHz,XM\r\n",
         {{0, "SNAP 144000000-146000000 31 25"}},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Correct"}},
        {"an alternative AM text is AM with a correction",
         title + "00,AIR,118.0,136.0,,S-AM(D)\r\n",
         {{0, "AIR 118000000-136000000 31 8"}},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Correct"}},
        {"a name longer than 16 bytes is cut with a correction",
         title + "00,ABCDEFGHIJKLMNOPQ,144.0,146.0,,\r\n",
         {{0, "ABCDEFGHIJKLMNOP 144000000-146000000 31 25"}},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Correct"}},
        {"no data lines empty the list", title, {}, {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_NoData"}},
        {"a byte-order mark before the title line is skipped", "\xEF\xBB\xBF" + title + "00,A,144.0,146.0,,\r\n",
         {{0, "A 144000000-146000000 31 25"}},
         {"GI_Mess_Confirm_ImportFile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Edge 7 is refilled before every case and no case expects it, so each import is shown to
        // replace the whole list, not merge into it.
        SetEdge(7, "OLD", 430000000, 440000000, 14, kModeFm);
        EXPECT_EQ(Import(c.file), c.boxes);
        // All 25 edges are checked, so an edge written under the wrong number also fails.
        for (int i = 0; i < 25; ++i) {
            std::string expected = "-";
            for (const auto& [index, edge] : c.edges)
                if (index == i)
                    expected = edge;
            EXPECT_EQ(Edge(i), expected) << i;
        }
    }
}

// Without a No column, lines fill edges 0, 1, 2 and on in file order. The 26th line has no place,
// so the overflow box appears, and its text names the capacity, 25.
TEST_F(ScanEdgeCsv, FileWithoutNumbersFillsInFileOrderAndStopsAfter25)
{
    std::string file = "Frequency Low,Frequency High\r\n";
    for (int i = 0; i < 26; ++i)
        file += "144.0,146.0\r\n";
    EXPECT_EQ(Import(file), (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_ChOver"}));
    EXPECT_NE(boxTexts[1].find("(25)"), std::string::npos) << boxTexts[1];
    EXPECT_EQ(Edge(24), " 144000000-146000000 31 25");
}

TEST_F(ScanEdgeCsv, RefusedFilesLeaveTheEdgesAsTheyWere)
{
    SetEdge(7, "OLD", 430000000, 440000000, 14, kModeFm);
    // Renders all 25 edges as one string, so the state after a refused import can be compared with
    // the state before it.
    const auto edges = [&] {
        std::string all;
        for (int i = 0; i < 25; ++i)
            all += Edge(i) + "\n";
        return all;
    };
    const std::string before = edges();
    const std::string title = "No,Name,Frequency Low,Frequency High,TS,Mode\r\n";
    struct Case {
        const char* name;
        std::string file;
        const char* box;
        int line;            // the line the message names
        const char* reason;  // and the reason it gives
    };
    const Case cases[] = {
        {"written under the other list separator", "No;Name;Frequency Low;Frequency High\r\n00;A;144.0;146.0\r\n",
         "GI_Mess_Import_TitleErr", 0, ""},
        {"an empty first line", "\r\n" + title + "00,A,144.0,146.0,,\r\n", "GI_Mess_Import_TitleErr", 0, ""},
        {"a key column missing", "No,Name,Frequency Low\r\n", "GI_Mess_Import_TitleErr", 0, ""},
        {"more fields than titles", title + "\r\n00,A,144.0,146.0,,,\r\n", "GI_Mess_Import_LineErr", 3,
         "it has more fields than the title line"},
        {"a number beyond 32 bits", title + "00,A,144.0,146.0,,\r\n4294967296,B,144.0,146.0,,\r\n",
         "GI_Mess_Import_LineErr", 3, "a number in it is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> boxes = Import(c.file);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], "GI_Mess_Confirm_ImportFile");
        EXPECT_EQ(boxes[1], c.box);
        // A line of 0 marks the title errors, whose message names no line.
        if (c.line != 0) {
            // rfind with start position 0 can only match at the start, so this checks that the
            // message begins with the line reference.
            EXPECT_EQ(boxTexts[1].rfind("Line " + std::to_string(c.line) + " of the file", 0), 0u) << boxTexts[1];
            EXPECT_NE(boxTexts[1].find(c.reason), std::string::npos) << boxTexts[1];
        }
        // After each refused file, every edge reads as before, including OLD at edge 7.
        EXPECT_EQ(edges(), before);
    }
}

}  // namespace
