// Memory, skip and call channels: exported files byte for byte, and import
// fixtures with the channels and the messages they give.
#include <QDir>

#include <cstring>

#include "catalog/cellnames.h"
#include "csv/group_sheet.h"
#include "image/steps.h"
#include "model/list_refs.h"
#include "support/file_size_limit.h"

namespace {

constexpr int kSkipNode = 103;
constexpr int kCallNode = 104;
// Tree node of memory group g.
int GroupNode(int g) { return g + indMain::kFirstGroupNode; }

// Puts memory channels into the image, imports text and files into the open sheet, and reads
// groups back as strings with the boxes shown.
class ChannelCsv : public CsvGroupSheetTest {
public:
    // Ten empty groups before each test.
    ChannelCsv() { InsertMemGroups(img(), 0, 10); }

    // A channel in use at group g, slot s, from its band's template.
    datCh& Put(int g, int slot, std::uint32_t freq, std::uint8_t mode, const char* name = "")
    {
        record = t.AddMemoryChannel(g, slot, freq);
        record.mode = mode;
        // The name is padded with blanks to 16 bytes.
        std::memset(record.name, ' ', 16);
        std::memcpy(record.name, name, std::strlen(name));
        record.Write(kChMemory, g * 100 + slot);
        return record;
    }
    // Writes the changes made through the reference that Put returned.
    void Save() { record.WriteAndReread(); }

    // "slot:name|freq|mode" of the channels in use of group g (or of the skip
    // or call list), one a line; `detail` adds the fields the mode uses.
    std::string Group(int g, bool detail = false)
    {
        // kSkipGroup and kCallGroup select the skip and call lists; MemGroupSlotToIndex maps the
        // slot for each kind.
        const int kind = g == kSkipGroup ? kChSkip : g == kCallGroup ? kChCall : kChMemory;
        std::string s;
        datCh r(img());
        for (int slot = 0; slot < 100; ++slot) {
            if (!r.Read(kind, MemGroupSlotToIndex(g, slot)).IsInUse())
                continue;
            // Names are trimmed of right blanks, so a cut name shows with its bytes only.
            s += std::to_string(slot) + ":" + TrimRightBlanks(std::string(r.name, 16)) + "|" + std::to_string(r.freq) +
                 "|" + std::to_string(r.mode);
            if (detail) {
                s += "|" + std::to_string(r.duplex) + "," + std::to_string(r.offset) + "," + std::to_string(r.step) +
                     "," + std::to_string(r.skip);
                // FM lines also carry cancelFreq, so the canceller cases can check it.
                if (r.mode == kModeFm || r.mode == kModeFmN)
                    s += "|" + std::to_string(r.toneMode) + "," + std::to_string(r.toneFreqIdx) + "," +
                         std::to_string(r.tsqlFreqIdx) + "," + std::to_string(r.dtcsCode) + "," +
                         std::to_string(r.dtcsPolarity) + "," + std::to_string(r.cancelFreq);
                if (r.mode == kModeDv)
                    s += "|" + std::to_string(r.dvSql) + "," + std::to_string(r.dvCsqlCode) + "," +
                         std::string(r.urCall, 8) + "," + std::string(r.rpt1Call, 8) + "," + std::string(r.rpt2Call, 8);
            }
            s += "\n";
        }
        return s;
    }

    // Imports `text` into the open sheet, as one group or with the "All" import, and returns the
    // boxes it showed.
    std::vector<std::string> Import(const std::string& text, bool all = false)
    {
        ImportText(text, all);
        return Shown();
    }
    // The boxes shown since the last call, by their catalog keys.
    std::vector<std::string> Shown()
    {
        // The keys of the boxes the tests look for, confirmations and the import and file errors.
        return Boxes({"GI_Mess_Confirm_ImportFile", "GI_Mess_Confirm_ImportFile_All_Mch", "GI_Mess_Import_TitleErr",
                      "GI_Mess_Import_NoData", "GI_Mess_Import_NoChSpace", "GI_Mess_Import_ChOver",
                      "GI_Mess_Import_GrpChOver", "GI_Mess_Import_Discard", "GI_Mess_Import_Correct",
                      "GI_Mess_Import_LineErr", "GI_Mess_FileErr_Headline"});
    }

    datCh record;
};

TEST_F(ChannelCsv, ExportWritesTheChannelsInUseWithTheColumnsOfTheirModes)
{
    // The comma in the group name comes out as a blank in the file.
    SetMemGroupName(img(), 5, "REPEATERS, VHF");
    // The quotes are doubled and the whole name quoted in the file.
    datCh& fm = Put(5, 0, 145500000, kModeFm, "LOCAL \"FM\"");
    fm.duplex = 1;
    fm.toneMode = 2;
    fm.toneFreqIdx = 12;
    fm.tsqlFreqIdx = 13;
    Save();
    datCh& dv = Put(5, 3, 439010000, kModeDv, "DV RPT");
    std::memcpy(dv.rpt1Call, "JP1YIU B", 8);
    std::memcpy(dv.rpt2Call, "JP1YIU G", 8);
    dv.dvSql = 4;
    dv.dvCsqlCode = 12;
    Save();
    Put(5, 7, 129000000, kModeAm, "AIR");
    Put(5, 9, 146000000, kModeFmN, "NARROW");
    // Group 0, slot 99, unnamed: in the "All" export it comes before group 5.
    Put(0, 99, 433000000, kModeFm);
    // Title and lines end in CRLF.
    const std::string title =
        "Group No,Group Name,CH No,Name,Frequency,Dup,Offset,TS,Mode,SKIP,TONE,Repeater Tone,TSQL Frequency,"
        "DTCS Code,DTCS Polarity,DV SQL,DV CSQL Code,Your Call Sign,RPT1 Call Sign,RPT2 Call Sign\r\n";
    // Group and channel numbers have two digits; frequencies and offsets are in MHz with six
    // decimals; columns a mode does not use are empty.
    const std::string group5 =
        "05,REPEATERS  VHF,00,\"LOCAL \"\"FM\"\"\",145.500000,DUP-,0.600000,5kHz,FM,OFF,TSQL,100.0Hz,103.5Hz,023,"
        "BOTH N,,,,,\r\n"
        "05,REPEATERS  VHF,03,DV RPT,439.010000,OFF,5.000000,5kHz,DV,OFF,,,,,,CSQL,12,CQCQCQ,JP1YIU B,JP1YIU G\r\n"
        "05,REPEATERS  VHF,07,AIR,129.000000,OFF,0.000000,25kHz,AM,OFF,,,,,,,,,,\r\n"
        "05,REPEATERS  VHF,09,NARROW,146.000000,OFF,0.600000,5kHz,FM-N,OFF,OFF,88.5Hz,88.5Hz,023,BOTH N,,,,,\r\n";

    OpenSheet(GroupNode(5));
    ASSERT_FALSE(ExportCsvToFile(Path("g5.csv"), false));
    EXPECT_EQ(ReadFile(Path("g5.csv")), title + group5);
    // All groups: the empty ones are left out.
    ASSERT_FALSE(ExportCsvToFile(Path("all.csv"), true));
    EXPECT_EQ(ReadFile(Path("all.csv")),
              title + "00,,99,,433.000000,OFF,5.000000,5kHz,FM,OFF,OFF,88.5Hz,88.5Hz,023,BOTH N,,,,,\r\n" + group5);
    OpenSheet(GroupNode(6));
    ASSERT_FALSE(ExportCsvToFile(Path("g6.csv"), false));
    // An empty group exports its title line alone.
    EXPECT_EQ(ReadFile(Path("g6.csv")), title);

    // The skip and call lists have no group columns; destination 8 adds the
    // canceller column.
    ScopedDestination japan(8);
    datCh call(img());
    // All four call channels are marked unused, so only channel 2 is exported.
    for (int i = 0; i < 4; ++i) {
        call.Read(kChCall, i);
        call.SetInUse(false);
        call.WriteBack();
    }
    call.Read(kChCall, 2);
    call.freq = 433000000;
    call.mode = kModeFm;
    // Tone mode 10 is written as TRAIN1, and the canceller as 2500Hz.
    call.toneMode = 10;
    call.cancelFreq = 2500;
    call.SetInUse(true);
    call.WriteBack();
    OpenSheet(kCallNode);
    ASSERT_FALSE(ExportCsvToFile(Path("call.csv"), false));
    EXPECT_EQ(ReadFile(Path("call.csv")),
              "CH No,Name,Frequency,Dup,Offset,TS,Mode,SKIP,TONE,Repeater Tone,TSQL Frequency,DTCS Code,"
              "DTCS Polarity,Canceller Frequency,DV SQL,DV CSQL Code,Your Call Sign,RPT1 Call Sign,RPT2 Call Sign\r\n"
              "02,,433.000000,OFF,0.000000,5kHz,FM,OFF,TRAIN1,88.5Hz,88.5Hz,023,BOTH N,2500Hz,,,,,\r\n");
    OpenSheet(kSkipNode);
    ASSERT_FALSE(ExportCsvToFile(Path("skip.csv"), false));
    const std::string skip = ReadFile(Path("skip.csv"));
    // The skip list starts with CH No: it has no group columns.
    EXPECT_EQ(skip.substr(0, 7), "CH No,N");
    EXPECT_EQ(skip.find('\n'), skip.size() - 1);  // the title line alone
    // No export showed a box.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ChannelCsv, AGroupFileImportedIntoAnotherGroupKeepsItsChannelNumbers)
{
    SetMemGroupName(img(), 5, "FIVE");
    Put(5, 0, 145500000, kModeFm, "A");
    Put(5, 42, 439010000, kModeDv, "B");
    Put(5, 99, 129000000, kModeAm, "C");
    Put(7, 1, 433000000, kModeFm, "OLD");
    OpenSheet(GroupNode(5));
    ASSERT_FALSE(ExportCsvToFile(Path("g5.csv"), false));
    // Group 5 as stored before the import, for the check on group 7 afterwards.
    const std::string five = Group(5, true);

    OpenSheet(GroupNode(7));
    // Group 7 loses its OLD channel and takes slots 0, 42 and 99 from the file.
    ASSERT_FALSE(ImportCsvFromFile(Path("g5.csv"), false));
    EXPECT_EQ(Shown(), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    EXPECT_EQ(Group(7, true), five);
    // The group name comes from the file and is padded with blanks to 16 bytes.
    EXPECT_EQ(GetMemGroupNameText(img(), 7), "FIVE            ");
    // The group the file came from is unchanged, and no group is added.
    EXPECT_EQ(Group(5, true), five);
    EXPECT_EQ(GetMemGroupCount(img()), 10);
}

TEST_F(ChannelCsv, ImportFixtures)
{
    struct Case {
        const char* name;
        std::string file;
        std::string group7;  // Group(7, true) afterwards
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> ok = {"GI_Mess_Confirm_ImportFile"};
    const std::vector<std::string> discard = {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Discard"};
    const std::vector<std::string> correct = {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Correct"};
    // Fields a 145 MHz FM channel keeps from its template when the file doesn't set them: duplex
    // 0, offset 600000, step 9, skip 0, then tone mode 0, tone and TSQL index 8, DTCS 0, polarity
    // 2, canceller 2280.
    const std::string fmTemplate = "|0,600000,9,0|0,8,8,0,2,2280\n";
    const Case cases[] = {
        {"columns in any order and case; missing ones keep the band's template",
         " frequency ,ch no,NAME,x\r\n145.5,3,TWO M,?\r\n", "3:TWO M|145500000|13" + fmTemplate, ok},
        {"a CH No that is no number discards; one outside 00..99 is skipped; no frequency leaves the slot empty",
         "CH No,Frequency\r\nx,145.5\r\n100,145.5\r\n04,\r\n05,  \r\n06,145.5\r\n", "6:|145500000|13" + fmTemplate,
         discard},
        {"a frequency outside 108..479 MHz or unreadable discards its line",
         "CH No,Frequency\r\n1,107.995\r\n2,479.005\r\n3,14x.5\r\n4,146\r\n", "4:|146000000|13" + fmTemplate, discard},
        {"a frequency off the grid is fitted to its band's steps", "CH No,Frequency\r\n1,145.5012\r\n",
         "1:|145500000|13" + fmTemplate, correct},
        {"a mode of -, unknown or not allowed on the band discards; Auto and AM-N are corrected",
         "CH No,Frequency,Mode\r\n1,145.5,-\r\n2,145.5,SSB\r\n3,145.5,AM\r\n4,145.5,Auto\r\n5,250.0,AM-N\r\n"
         "6,129.0,s-am(u)\r\n7,129.0,FM\r\n",
         "4:|145500000|13" + fmTemplate + "5:|250000000|8|0,0,9,0\n6:|129000000|8|0,0,18,0\n",
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_Discard", "GI_Mess_Import_Correct"}},
        {"duplex, offset, step and skip are read; bad ones become the template's",
         "CH No,Frequency,Dup,Offset,TS,SKIP\r\n1,145.5,DUP+,1.2,10kHz,PSKIP\r\n2,145.5,DUP,60,-,X\r\n"
         "3,145.5,DUP-,0.6013,,\r\n",
         "1:|145500000|13|2,1200000,14,3|0,8,8,0,2,2280\n2:|145500000|13" + fmTemplate +
             "3:|145500000|13|1,600000,9,0|0,8,8,0,2,2280\n",
         correct},
        {"the FM columns are read on FM lines, the DV ones ignored there",
         "CH No,Frequency,Mode,TONE,Repeater Tone,TSQL Frequency,DTCS Code,DTCS Polarity,DV SQL,Your Call Sign\r\n"
         "1,145.5,FM-N,DTCS-R,100.0Hz,103.5Hz,754,TR-RN,CSQL,JA1ABC\r\n",
         "1:|145500000|14|0,600000,9,0|5,12,13,103,4,2280\n", ok},
        {"the DV columns are read on DV lines, the FM ones ignored there; RPT1 loses a gateway's G beside RPT2",
         "CH No,Frequency,Mode,TONE,DV SQL,DV CSQL Code,Your Call Sign,RPT1 Call Sign,RPT2 Call Sign\r\n"
         "1,439.01,DV,TSQL,DSQL,99,ja1abc,JP1YIU G,JP1YIU A\r\n2,439.01,DV,,,100,,,\r\n",
         "1:|439010000|16|0,5000000,9,0|2,99,JA1ABC  ,JP1YIU  ,JP1YIU A\n"
         "2:|439010000|16|0,5000000,9,0|0,0,        ,        ,        \n",
         correct},
        {"TRAIN1 is refused outside destination 8; a tone is fitted to the nearest",
         "CH No,Frequency,TONE,Repeater Tone,TSQL Frequency\r\n1,145.5,TRAIN1,88.4hz,88.5\r\n",
         "1:|145500000|13|0,600000,9,0|0,8,8,0,2,2280\n", correct},
        {"a name longer than 16 bytes is cut", "CH No,Frequency,Name\r\n1,145.5,ABCDEFGHIJKLMNOPQ\r\n",
         "1:ABCDEFGHIJKLMNOP|145500000|13" + fmTemplate, correct},
        {"a file naming two groups is stored in file order, its numbers ignored",
         "Group No,CH No,Frequency\r\n01,50,145.5\r\n02,50,146.0\r\n01,50,\r\n03,50,430.0\r\n",
         "0:|145500000|13" + fmTemplate + "1:|146000000|13" + fmTemplate +
             "2:|430000000|13|0,5000000,9,0|0,8,8,0,2,2280\n",
         ok},
        {"without CH No the lines fill the group in file order", "Frequency\r\n145.5\r\n\r\n146.0\r\n",
         "0:|145500000|13" + fmTemplate + "1:|146000000|13" + fmTemplate, ok},
        {"no data lines empty the group",
         "CH No,Frequency\r\n",
         "",
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_NoData"}},
    };
    // Each case starts with OLD at slot 1 of group 7; no expected result holds it, so the import
    // empties the group before it stores lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(7, 1, 433000000, kModeFm, "OLD");
        OpenSheet(GroupNode(7));
        EXPECT_EQ(Import(c.file), c.boxes);
        EXPECT_EQ(Group(7, true), c.group7);
    }
}

TEST_F(ChannelCsv, DestinationEightKeepsTrainTonesAndReadsTheCanceller)
{
    // Destination 8 accepts the train tones and the Canceller Frequency column.
    ScopedDestination japan(8);
    OpenSheet(GroupNode(7));
    struct Case {
        const char* line;
        const char* channel;  // Group(7, true)
        bool corrected;
    };
    // 2284Hz is fitted to 2280 with a correction; with TSQL the canceller stays 2280 and a
    // correction is shown even when the column holds 2280.
    const Case cases[] = {
        {"1,433.0,TRAIN1,2284Hz", "1:|433000000|13|0,5000000,9,0|10,8,8,0,2,2280\n", true},
        {"1,433.0,TRAIN2,2500hz", "1:|433000000|13|0,5000000,9,0|11,8,8,0,2,2500\n", false},
        {"1,433.0,TSQL,250Hz", "1:|433000000|13|0,5000000,9,0|2,8,8,0,2,2280\n", true},
        {"1,433.0,TSQL,2280", "1:|433000000|13|0,5000000,9,0|2,8,8,0,2,2280\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> boxes =
            Import(std::string("CH No,Frequency,TONE,Canceller Frequency\r\n") + c.line + "\r\n");
        // One box is the confirmation, a second the correction.
        EXPECT_EQ(boxes.size(), c.corrected ? 2u : 1u);
        EXPECT_EQ(Group(7, true), c.channel);
    }
}

TEST_F(ChannelCsv, AllGroupsImportPlacesTheLinesByTheirGroupColumns)
{
    SetMemGroupName(img(), 2, "OLD NAME");
    Put(9, 0, 145500000, kModeFm, "NINE");
    OpenSheet(GroupNode(2));
    // Every group as "number=name[channels]", so groups that vanish or are added show.
    const auto groups = [&] {
        std::string s;
        for (int g = 0; g < GetMemGroupCount(img()); ++g)
            s += std::to_string(g) + "=" + TrimRightBlanks(GetMemGroupNameText(img(), g)) + "[" + Group(g) + "]";
        return s;
    };
    struct Case {
        const char* name;
        std::string file;
        std::string groups;
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> ok = {"GI_Mess_Confirm_ImportFile_All_Mch"};
    // In the first case the line without a frequency leaves slot 7 empty, and groups 2 and 9 lose
    // their old name and channel.
    const Case cases[] = {
        {"by Group No and CH No; the highest group decides how many groups remain; names from the first line with one",
         "Group No,Group Name,CH No,Frequency\r\n03,,5,145.5\r\n03,HIGH,6,146.0\r\n01,LOW,0,430.0\r\n03,OTHER,7,\r\n",
         "0=[]1=LOW[0:|430000000|13\n]2=[]3=HIGH[5:|145500000|13\n6:|146000000|13\n]", ok},
        {"a Group No outside 00..99 or no number discards its line",
         "Group No,CH No,Frequency\r\n100,0,145.5\r\nA,0,145.5\r\n0,1,145.5\r\n",
         "0=[1:|145500000|13\n]",
         {"GI_Mess_Confirm_ImportFile_All_Mch", "GI_Mess_Import_Discard"}},
        {"without Group No every line goes to group 0", "CH No,Frequency\r\n5,145.5\r\n2,146.0\r\n",
         "0=[2:|146000000|13\n5:|145500000|13\n]", ok},
        {"nothing stored leaves no group",
         "CH No,Frequency\r\n5,\r\n",
         "",
         {"GI_Mess_Confirm_ImportFile_All_Mch", "GI_Mess_Import_NoData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(c.file, true), c.boxes);
        EXPECT_EQ(groups(), c.groups);
        // The tree keeps one node for each group left after the import.
        EXPECT_EQ(t.main().GetGroupNodeCount(), GetMemGroupCount(img()));
    }

    // Without both columns the lines fill group 0, then group 1, 100 each.
    std::string file = "Frequency\r\n";
    // 150 lines: 100 to group 0, 50 to group 1, two groups in all.
    for (int i = 0; i < 150; ++i)
        file += "145.5\r\n";
    EXPECT_EQ(Import(file, true), ok);
    EXPECT_EQ(GetMemGroupCount(img()), 2);
    EXPECT_EQ(GetMemGroupChCount(img(), 0), 100);
    EXPECT_EQ(GetMemGroupChCount(img(), 1), 50);
}

TEST_F(ChannelCsv, OverflowsStopOrDropLinesAndNameTheLimit)
{
    // A title line and n copies of `line`, all ending in CRLF.
    const auto lines = [](const char* title, int n, const std::string& line) {
        std::string file = std::string(title) + "\r\n";
        for (int i = 0; i < n; ++i)
            file += line + "\r\n";
        return file;
    };
    struct Case {
        const char* name;
        bool all;
        std::string file;
        std::vector<std::string> boxes;
        const char* limit;   // in the overflow box
        int group0, group1;  // channels afterwards
    };
    // The second case imports only into group 0, so group 1 keeps the 100 channels of the first
    // case.
    const Case cases[] = {
        {"all groups in file order: the 1,001st line stops the import",
         true,
         lines("Frequency", 1001, "145.5"),
         {"GI_Mess_Confirm_ImportFile_All_Mch", "GI_Mess_Import_ChOver"},
         "(1000)",
         100,
         100},
        {"one group in file order: the 101st line stops the import",
         false,
         lines("Frequency", 101, "145.5"),
         {"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_ChOver"},
         "(100)",
         100,
         100},
        {"a full group drops its further lines; the other groups go on",
         true,
         lines("Group No,Frequency", 101, "0,145.5") + "1,146.0\r\n",
         {"GI_Mess_Confirm_ImportFile_All_Mch", "GI_Mess_Import_GrpChOver"},
         "(100)",
         100,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSheet(GroupNode(0));
        EXPECT_EQ(Import(c.file, c.all), c.boxes);
        // The second box is the overflow box; its text must name the limit.
        EXPECT_NE(boxTexts[1].find(c.limit), std::string::npos) << boxTexts[1];
        EXPECT_EQ(GetMemGroupChCount(img(), 0), c.group0);
        EXPECT_EQ(GetMemGroupChCount(img(), 1), c.group1);
    }

    // The pool runs out: 950 channels lie in other groups.
    InsertMemGroups(img(), 10, 1);
    for (int g = 0; g <= 10; ++g)
        if (g != 7)
            AllocMemSlots(img(), g, 0, g == 10 ? 50 : 100);
    OpenSheet(GroupNode(7));
    EXPECT_EQ(Import(lines("Frequency", 60, "145.5")),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_NoChSpace"}));
    // The 60 lines stop at 50 and the pool is full.
    EXPECT_EQ(GetMemGroupChCount(img(), 7), 50);
    EXPECT_EQ(GetMemChTotal(img()), 1000);
}

TEST_F(ChannelCsv, SkipAndCallListsTakeTheirOwnNumbers)
{
    OpenSheet(kCallNode);
    // The call list has entries 00 to 03; the line numbered 04 is skipped without a box.
    EXPECT_EQ(Import("CH No,Frequency,Name\r\n00,145.5,ZERO\r\n03,146.0,THREE\r\n04,430.0,FOUR\r\n"),
              std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    EXPECT_EQ(Group(kCallGroup), "0:ZERO|145500000|13\n3:THREE|146000000|13\n");
    // Five lines without CH No: the fifth stops the import, and the box names the limit of 4.
    EXPECT_EQ(Import("Frequency\r\n145.5\r\n145.5\r\n145.5\r\n145.5\r\n146.0\r\n"),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_ChOver"}));
    EXPECT_NE(boxTexts[1].find("(4)"), std::string::npos) << boxTexts[1];
    EXPECT_EQ(CountUsedCallChs(img()), 4);

    // A memory-channel file goes into the skip list by its numbers.
    Put(3, 10, 145500000, kModeFm, "TEN");
    Put(3, 99, 146000000, kModeFm, "LAST");
    OpenSheet(GroupNode(3));
    ASSERT_FALSE(ExportCsvToFile(Path("g3.csv"), false));
    OpenSheet(kSkipNode);
    ASSERT_FALSE(ImportCsvFromFile(Path("g3.csv"), false));
    EXPECT_EQ(Shown(), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    EXPECT_EQ(Group(kSkipGroup), "10:TEN|145500000|13\n99:LAST|146000000|13\n");
    ASSERT_FALSE(ExportCsvToFile(Path("skip.csv"), false));
    EXPECT_EQ(ReadFile(Path("skip.csv")).substr(0, 50), "CH No,Name,Frequency,Dup,Offset,TS,Mode,SKIP,TONE,");
}

TEST_F(ChannelCsv, MenuStatesOfAGroupSheet)
{
    // One letter an item: E shown and enabled, D shown and disabled, h hidden and enabled, x
    // hidden and disabled.
    const auto states = [&] {
        std::string s;
        for (int id = cell::CL_Menu_File_Import; id <= cell::CL_Menu_File_Export_SubMenu_Bank; ++id) {
            const stCsvMenuState state = GetCsvMenuState(id);
            s += state.hidden ? (state.disabled ? 'x' : 'h') : (state.disabled ? 'D' : 'E');
        }
        return s;
    };
    OpenSheet(GroupNode(5));
    EXPECT_EQ(states(), "hEEEhxDDDx");  // no channel anywhere: only imports
    Put(6, 0, 145500000, kModeFm);
    EXPECT_EQ(states(), "hEEEhxEEDx");  // "All" exports channels of other groups
    Put(5, 0, 145500000, kModeFm);
    EXPECT_EQ(states(), "hEEEhhEEEh");
}

TEST_F(ChannelCsv, AFailedWriteStopsTheExportAndKeepsTheOldFile)
{
    // 1,000 channels make the "All" file larger than the limit below.
    for (int g = 0; g < 10; ++g)
        for (int slot = 0; slot < 100; ++slot)
            Put(g, slot, 145000000 + 5000 * static_cast<std::uint32_t>(slot), kModeFm, "CHANNEL");
    OpenSheet(GroupNode(0));
    const std::string path = Path("all.csv");
    WriteFile(path, "the user's old file\r\n");
    {
        // Writes beyond 1,000 bytes fail while the limit is in scope.
        testsupport::ScopedFileSizeLimit limit(1000);  // the disk fills during the export
        // A true result means the export failed.
        EXPECT_TRUE(ExportCsvToFile(path, true));
    }
    EXPECT_EQ(Shown(), std::vector<std::string>{"GI_Mess_FileErr_Headline"});
    EXPECT_EQ(ReadFile(path), "the user's old file\r\n");
    // No other file is left in the folder, only the old one.
    EXPECT_EQ(QDir(QString::fromStdString(Path(""))).entryList(QDir::Files), QStringList{"all.csv"});
}

TEST_F(ChannelCsv, AMalformedLineLeavesEveryGroupAsItWas)
{
    Put(9, 4, 145500000, kModeFm, "KEEP");
    SetMemGroupName(img(), 9, "NINE");
    // Ten group nodes, so the check below can show that none were removed.
    t.main().SetMemoryGroupNodeCount(10);
    const cmcEeprom before = t.main().CurrentImage();
    OpenSheet(GroupNode(2));
    EXPECT_EQ(Import("Group No,CH No,Frequency\r\n0,1,145.5\r\n1,2,146.0,\r\n", true),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_All_Mch", "GI_Mess_Import_LineErr"}));
    EXPECT_EQ(boxTexts[1].rfind("Line 3 of the file", 0), 0u) << boxTexts[1];
    // The image is unchanged, group 9's channel and name included.
    EXPECT_TRUE(t.main().CurrentImage().IsEqual(before));
    EXPECT_EQ(t.main().GetGroupNodeCount(), 10);
}

}  // namespace
