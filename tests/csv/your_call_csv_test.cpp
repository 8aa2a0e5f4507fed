// The your-call list: the exported file byte for byte, and import fixtures
// with the list and the messages they give.
#include <cstring>

#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"

namespace {

// The node the fixture selects so that the CSV commands act on the your-call list; the number is
// used as it stands.
constexpr int kYourCallNode = 146;

class YourCallCsv : public CsvTest {
public:
    YourCallCsv() { SelectNode(kYourCallNode); }

    // "name|call" of each entry.
    std::vector<std::string> List()
    {
        // Only the first GetUrListCount entries are read, so the list's count decides what a test
        // sees. Names and calls keep their blank padding to 16 and 8 bytes.
        std::vector<std::string> list;
        datCh e(img());
        for (int i = 0; i < GetUrListCount(img()); ++i) {
            e.Read(kChYourCall, i);
            list.push_back(std::string(e.name, 16) + "|" + std::string(e.urCall, 8));
        }
        return list;
    }

    std::vector<std::string> Import(const std::string& text)
    {
        WriteFile(Path("in.csv"), text);
        ImportCsvFromFile(Path("in.csv"), false);
        // This list reports no data, overflow, discards and corrections under the GPS-style IDs.
        // Title and line errors use the general IDs.
        return Boxes({"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_TitleErr", "GI_Mess_ImportGps_NoData",
                      "GI_Mess_ImportGps_ChOver", "GI_Mess_ImportGps_Discard", "GI_Mess_ImportGps_Correct",
                      "GI_Mess_Import_LineErr"});
    }
};

TEST_F(YourCallCsv, ExportWritesTheEntriesNumberedFrom01)
{
    // Export numbers entries from 01. A comma in a name becomes a blank inside a quoted field with
    // doubled quotes. Name bytes above 0x7F pass through unchanged.
    SetYourCalls({{"Friend", "JA1ABC"}, {"Club, \"West\"", "JR1ZZZ/P"}, {"\x93\xFA\x96\x7B", "7K1XYZ"}});
    ASSERT_FALSE(ExportCsvToFile(Path("ur.csv"), false));
    EXPECT_EQ(ReadFile(Path("ur.csv")),
              "No,Name,Call Sign\r\n"
              "01,Friend,JA1ABC\r\n"
              "02,\"Club  \"\"West\"\"\",JR1ZZZ/P\r\n"
              "03,\x93\xFA\x96\x7B,7K1XYZ\r\n");

    // An empty list still writes the title line.
    SetYourCalls({});
    ASSERT_FALSE(ExportCsvToFile(Path("ur.csv"), false));
    EXPECT_EQ(ReadFile(Path("ur.csv")), "No,Name,Call Sign\r\n");
}

TEST_F(YourCallCsv, AControlByteInACallSignIsExportedAsABlankAndTheEntryComesBackWhole)
{
    // Each byte of the CR LF pair is exported as a blank, giving "JA1  AB". Re-importing that file
    // needs no correction and stores the call as written.
    SetYourCalls({{"Damaged", "JA1\r\nAB"}, {"Next", "JR1ZZZ"}});
    ASSERT_FALSE(ExportCsvToFile(Path("ur.csv"), false));
    EXPECT_EQ(ReadFile(Path("ur.csv")), "No,Name,Call Sign\r\n01,Damaged,JA1  AB\r\n02,Next,JR1ZZZ\r\n");
    EXPECT_EQ(Import(ReadFile(Path("ur.csv"))), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    EXPECT_EQ(List(), (std::vector<std::string>{"Damaged         |JA1  AB ", "Next            |JR1ZZZ  "}));
}

TEST_F(YourCallCsv, ImportFixtures)
{
    const std::string blank16(16, ' ');
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> list;
        std::vector<std::string> boxes;
    };
    // Each case starts from two old entries that no expected list contains, so each import
    // replaces the list. Entries are stored in file order, whatever the No column says.
    const Case cases[] = {
        {"lines in file order whatever their numbers; lower case and '-' cleaned without a correction",
         "No,Name,Call Sign\r\n05,Second,jr1zzz\r\n01,First,JA1-AB\r\n",
         {"Second          |JR1ZZZ  ", "First           |JA1 AB  "},
         {"GI_Mess_Confirm_ImportFile"}},
        {"no number or name column: blank names",
         "call sign\r\nJA1ABC\r\n",
         {blank16 + "|JA1ABC  "},
         {"GI_Mess_Confirm_ImportFile"}},
        {"an empty call sign discards its line",
         "No,Name,Call Sign\r\n01,Nobody,\r\n02,Ok,JA1ABC\r\n03,Dash,---\r\n",
         {"Ok              |JA1ABC  "},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Discard"}},
        {"a long name is cut and a broken character cleaned, with a correction",
         "Name,Call Sign\r\nABCDEFGHIJKLMNOPQ,JA1ABC\r\nA\x81,JA1XYZ\r\n",
         {"ABCDEFGHIJKLMNOP|JA1ABC  ", "A               |JA1XYZ  "},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"}},
        {"a name that only begins with a quote, as a writer that never quotes leaves it, is read as it stands",
         "No,Name,Call Sign\r\n01,\"Q\" 4,JA1ABC\r\n02,\"Open,JA1XYZ\r\n03,\"Club \"\"W\"\"\",JR1ZZZ\r\n",
         {"\"Q\" 4           |JA1ABC  ", "\"Open           |JA1XYZ  ", "Club \"W\"        |JR1ZZZ  "},
         {"GI_Mess_Confirm_ImportFile"}},
        {"no data lines leave the list empty", "No,Name,Call Sign\r\n", {},
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_NoData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old list is reset for every case, so one case's result cannot carry over to the
        // next.
        SetYourCalls({{"Old", "JA9OLD"}, {"Older", "JA9OLE"}});
        EXPECT_EQ(Import(c.file), c.boxes);
        EXPECT_EQ(List(), c.list);
    }
}

// 301 lines give 300 entries and the overflow box, whose text names the limit, 300. N299, the
// 300th line, is the last entry kept.
TEST_F(YourCallCsv, TheFirst300EntriesAreStoredAndTheOverflowNames300)
{
    std::string file = "No,Name,Call Sign\r\n";
    for (int i = 0; i < 301; ++i)
        file += std::to_string(i + 1) + ",N" + std::to_string(i) + ",JA1A" + std::to_string(i) + "\r\n";
    EXPECT_EQ(Import(file), (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_ChOver"}));
    EXPECT_NE(boxTexts[1].find("(300)"), std::string::npos) << boxTexts[1];
    const std::vector<std::string> list = List();
    ASSERT_EQ(list.size(), 300u);
    EXPECT_EQ(list[299], "N299            |JA1A299 ");
}

TEST_F(YourCallCsv, AMalformedLineKeepsTheOldList)
{
    SetYourCalls({{"Old", "JA9OLD"}});
    const std::vector<std::string> before = List();
    EXPECT_EQ(Import("No,Name,Call Sign\r\n01,New,JA1NEW\r\n02,Broken,JA1BAD,\r\n"),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_LineErr"}));
    EXPECT_EQ(List(), before);

    // Cancelling the question imports nothing.
    t.boxes.Answer(platform::kIdCancel);
    WriteFile(Path("in.csv"), "No,Name,Call Sign\r\n01,New,JA1NEW\r\n");
    // ImportCsvFromFile returns true when the question is cancelled, and the list is not touched.
    EXPECT_TRUE(ImportCsvFromFile(Path("in.csv"), false));
    EXPECT_EQ(List(), before);
}

}  // namespace
