// The repeater list: the exported file byte for byte, the line parser and
// check through import fixtures, the two replacing methods with their
// overflow, USE(FROM) and home-channel rules, and the method question.
#include "repeater_csv_fixture.h"

namespace {

using RepeaterCsv = RepeaterCsvTest;

// Checks the exported text byte for byte: exporting one group writes the title line and that
// group's lines, exporting all groups writes every group in order, and an empty group gives the
// title line alone. The expected group name shows the comma of "Kanto, East;" written as a blank
// and the semicolon gone.
TEST_F(RepeaterCsv, ExportWritesTheGroupsLinesWithTheirGroupNumberAndName)
{
    SetGroupName(0, "Other");
    SetGroupName(1, "Kanto, East;");
    Add({{0, "JA1ZZZ B"}});
    Add({{1, "JP1YIU A", 2, 439010000, 1, 5000000, "Tokyo", 1},
         {1, "JR1VF", 0, 145300000, 2, 600000, "Club", 0},
         {1, "", 3, 1293000000, 3, 0, "Digital data", 0}});
    // stRpt has no fields for the sub name, gateway call, position, coordinates, UTC offset or
    // tone, so those are written into the stored records directly. Index 1 is the Tokyo entry
    // because Add places group 0's entry first and group 1's three after it.
    datCh r(img());
    r.Read(kChRepeater, 1);
    TextToFixedField(reinterpret_cast<std::uint8_t*>(r.rptSubName), 8, "Shinjuku", ' ');
    TextToFixedField(reinterpret_cast<std::uint8_t*>(r.gwCall), 8, "JP1YIU G", ' ');
    r.position = 2;
    ParseCsvLatitude("35.6895", r.latitude);
    ParseCsvLongitude("-139.6917", r.longitude);
    // A value of 540 appears as "+9:00" in the expected line: 540 minutes is nine hours.
    r.utcOffset = 540;
    r.WriteBack();
    r.Read(kChRepeater, 2);
    // This pair of values is what the FM club line exports as "TSQL,88.5Hz".
    r.rptTone = 2;
    r.rptToneFreqIdx = 8;
    r.WriteBack();

    // Node kFirstGroupNode + 1 is group 2, so only its three lines are expected. A false return is
    // what a completed export gives here.
    SelectNode(kFirstGroupNode + 1);
    ASSERT_FALSE(ExportCsvToFile(Path("g2.csv"), false));
    // The expected lines show duplex 1 written as DUP-, 2 as DUP+ and 3 as RPS, mode 3 as
    // NOT_FOUND, and an entry with no coordinates as 0.000000 and -0.000000.
    const std::string lines =
        "2,Kanto  East,Tokyo,Shinjuku,JP1YIU A,JP1YIU G,439.010000,DUP-,5.000000,DV,,,YES,Exact,35.689500,-139.691700,+9:00\r\n"
        "2,Kanto  East,Club,,JR1VF,,145.300000,DUP+,0.600000,FM,TSQL,88.5Hz,NO,None,0.000000,-0.000000,--:--\r\n"
        "2,Kanto  East,Digital data,,,,1293.000000,RPS,0.000000,NOT_FOUND,,,NO,None,0.000000,-0.000000,--:--\r\n";
    EXPECT_EQ(ReadFile(Path("g2.csv")), kTitle + lines);

    ASSERT_FALSE(ExportCsvToFile(Path("all.csv"), true));
    EXPECT_EQ(ReadFile(Path("all.csv")),
              kTitle + std::string("1,Other,,,JA1ZZZ B,,439.010000,DUP-,5.000000,DV,,,NO,None,0.000000,-0.000000,--:--\r\n") +
                  lines);

    SelectNode(kFirstGroupNode + 5);  // an empty group: the title line only
    ASSERT_FALSE(ExportCsvToFile(Path("g6.csv"), false));
    EXPECT_EQ(ReadFile(Path("g6.csv")), kTitle);
}

// Each case imports into a list holding one old entry in group 1, using the rewrite method over
// all groups. The old entry never appears in the expected list, so the list holds only what the
// file gave. The Correct box is expected only for cases where the parser had to change a value.
TEST_F(RepeaterCsv, ImportFixtures)
{
    const std::string fm = "JR1VF";
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::string> list;
        bool corrected;
    };
    // In the expected texts the group is counted from 1, and an empty call sign leaves two blanks
    // in a row. The snapping case is an example: 439.012000 MHz becomes 439012500 Hz. Group No 0
    // and an empty Dup are accepted without the Correct box.
    const Case cases[] = {
        {"Group No 0 is group 20", Line("0", "JP1YIU A"), {"20 JP1YIU A 439010000-1-5000000 m2 u0 "}, false},
        {"an empty Group No is group 1", Line("", "JP1YIU A"), {"1 JP1YIU A 439010000-1-5000000 m2 u0 "}, true},
        {"Group No 51 is group 1", Line("51", "JP1YIU A"), {"1 JP1YIU A 439010000-1-5000000 m2 u0 "}, true},
        {"a negative Group No is group 1", Line("-4", "JP1YIU A"), {"1 JP1YIU A 439010000-1-5000000 m2 u0 "}, true},
        {"a frequency below 0.03 MHz is 0", Line("3", "JP1YIU A", "0.020000"), {"3 JP1YIU A 0-1-5000000 m2 u0 "}, true},
        {"a frequency above 1399.995 MHz is 0", Line("3", "JP1YIU A", "1400.000000"),
         {"3 JP1YIU A 0-1-5000000 m2 u0 "}, true},
        {"a frequency off both grids is snapped", Line("3", "JP1YIU A", "439.012000"),
         {"3 JP1YIU A 439012500-1-5000000 m2 u0 "}, true},
        {"RPS is OFF", Line("3", "JP1YIU A", "439.010000", "RPS", "0.000000"),
         {"3 JP1YIU A 439010000-0-0 m2 u0 "}, true},
        {"an offset beyond 59.995 MHz is the band's default", Line("3", fm, "145.300000", "DUP+", "60.000000", "FM"),
         {"3 JR1VF 145300000-1-600000 m0 u0 "}, true},
        {"an empty Dup keeps the default entry's", Line("3", "JP1YIU A", "439.010000", "", "0.000000"),
         {"3 JP1YIU A 439010000-0-0 m2 u0 "}, false},
        {"D-STAR is DV", Line("3", "JP1YIU A", "439.010000", "DUP-", "5.000000", "D-STAR"),
         {"3 JP1YIU A 439010000-1-5000000 m2 u0 "}, false},
        {"an unknown mode is DV", Line("3", "JP1YIU A", "439.010000", "DUP-", "5.000000", "DD"),
         {"3 JP1YIU A 439010000-1-5000000 m2 u0 "}, true},
        {"an FM simplex loses its call sign", Line("3", fm, "145.300000", "OFF", "0.000000", "FM"),
         {"3  145300000-0-0 m0 u0 "}, false},
        {"lower-case call signs are written in capitals", Line("3", "jp1yiu a"),
         {"3 JP1YIU A 439010000-1-5000000 m2 u0 "}, true},
        {"lines with no field at all are skipped", ",,,,\r\n" + Line("3", "JP1YIU A") + ",,,,,,,,,,,,,,,,\r\n",
         {"3 JP1YIU A 439010000-1-5000000 m2 u0 "}, false},
    };
    // Tags any failure with the case's name, because every case shares the same checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Add({{0, "JA9OLD A"}});
        std::vector<std::string> boxes{"GI_Mess_Confirm_ImportFile"};
        if (c.corrected)
            boxes.push_back("GI_Mess_ImportGps_Correct");
        EXPECT_EQ(Import(kTitle + c.lines, kRptImportRewrite, true), boxes);
        EXPECT_EQ(List(), c.list);
    }
}

TEST_F(RepeaterCsv, MissingColumnsAreRepairedAndTheTitleNeedsTheCallSign)
{
    // No Dup: the duplex follows the offset. No Group No in a one-group
    // import: the selected group, still reported as corrected.
    SelectNode(kFirstGroupNode + 4);
    EXPECT_EQ(Import("Repeater Call Sign,Frequency,Offset,Mode\r\nJP1YIU A,439.010000,5.000000,DV\r\n"
                     "JP1YIU B,439.010000,0.000000,DV\r\n",
                     kRptImportRewrite, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"}));
    // Group 5 is the selected node kFirstGroupNode + 4. The offsets 5.000000 and 0.000000 give
    // duplex 1 and duplex 0 respectively.
    EXPECT_EQ(List(), (std::vector<std::string>{"5 JP1YIU A 439010000-1-5000000 m2 u0 ",
                                                "5 JP1YIU B 439010000-0-0 m2 u0 "}));

    // A gateway call whose last character is not G, and tone settings of
    // a DV line (ignored).
    EXPECT_EQ(Import("Repeater Call Sign,Gateway Call Sign,Frequency,Dup,Offset,Mode,TONE,Repeater Tone\r\n"
                     "JP1YIU A,JP1YIU B,439.010000,DUP-,5.000000,DV,TSQL,100.0Hz\r\n",
                     kRptImportRewrite, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_Correct"}));
    datCh r(img());
    r.Read(kChRepeater, 0);
    // The stored gateway call keeps the first seven characters, "JP1YIU", and its last character B
    // becomes a blank.
    EXPECT_EQ(std::string(r.gwCall, 8), "JP1YIU  ");
    EXPECT_EQ(r.rptTone, 0);
    // The line's TSQL and 100.0Hz change neither tone field: the tone stays 0 and the index stays
    // at 8.
    EXPECT_EQ(r.rptToneFreqIdx, 8);

    // A title line without Repeater Call Sign gets the title error box. The list keeps the single
    // entry left by the previous import.
    EXPECT_EQ(Import("Group No,Name,Frequency\r\n1,Tokyo,439.010000\r\n", kRptImportRewrite, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_Import_TitleErr"}));
    EXPECT_EQ(List().size(), 1u);
}

// Importing 2600 lines into group 3 (node kFirstGroupNode + 2) stops at 2500 entries. The 2500th
// entry is JA102499, built from 100000 + 2499.
TEST_F(RepeaterCsv, RewriteStopsAtTheFullListWithTheOverflowOfTheGroupOrTheList)
{
    std::string file = kTitle;
    for (int i = 0; i < 2600; ++i)
        file += Line("1", "JA" + std::to_string(100000 + i));
    SelectNode(kFirstGroupNode + 2);
    EXPECT_EQ(Import(file, kRptImportRewrite, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_ChOver"}));
    // boxTexts[1] is the text of the second box, the overflow box, which must include the limit.
    EXPECT_NE(boxTexts[1].find("(2500)"), std::string::npos) << boxTexts[1];
    ASSERT_EQ(GetRptGroupCount(img(), 2), 2500);
    EXPECT_EQ(List()[2499], "3 JA102499 439010000-1-5000000 m2 u0 ");

    // Other groups hold 2,400: 100 lines fit and the group had room.
    SetRptGroupCount(img(), 2, 0);
    // Only the counts are set here, not the records. With 1200 + 1200 = 2400 entries held
    // elsewhere, the list has 100 places left, so the NoChSpace box is expected instead of ChOver.
    SetRptGroupCount(img(), 0, 1200);
    SetRptGroupCount(img(), 7, 1200);
    EXPECT_EQ(Import(file, kRptImportRewrite, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile", "GI_Mess_ImportGps_NoChSpace"}));
    EXPECT_EQ(GetRptGroupCount(img(), 2), 100);
    EXPECT_EQ(GetRptListCount(img()), 2500);
}

// The replaced group 4 held A with USE(FROM) 1 and B with 0, and the file gives each of them the
// opposite flag. Keeping USE(FROM) restores the old flags. JA1NEW A is a new entry, so the file's
// YES stands. The old C in group 5 is left as it was.
TEST_F(RepeaterCsv, KeepUseFromGivesTheReplacedRepeatersTheirOldFlags)
{
    Add({{3, "JP1YIU A", 2, 439010000, 1, 5000000, "", 1},
         {3, "JP1YIU B", 2, 439010000, 1, 5000000, "", 0},
         {4, "JP1YIU C", 2, 439010000, 1, 5000000, "", 1}});
    const std::string file = kTitle + Line("4", "JP1YIU A", "439.010000", "DUP-", "5.000000", "DV", "NO") +
                             Line("4", "JA1NEW A", "439.010000", "DUP-", "5.000000", "DV", "YES") +
                             Line("4", "JP1YIU B", "439.010000", "DUP-", "5.000000", "DV", "YES") +
                             Line("4", "JP1YIU C", "439.010000", "DUP-", "5.000000", "DV", "NO");
    const std::vector<std::string> kept{"4 JP1YIU A 439010000-1-5000000 m2 u1 ", "4 JA1NEW A 439010000-1-5000000 m2 u1 ",
                                        "4 JP1YIU B 439010000-1-5000000 m2 u0 ", "4 JP1YIU C 439010000-1-5000000 m2 u0 ",
                                        "5 JP1YIU C 439010000-1-5000000 m2 u1 "};
    SelectNode(kFirstGroupNode + 3);
    EXPECT_EQ(Import(file, kRptImportKeepUseFrom, false), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    // C was not in the replaced group: the file's flag stands.
    EXPECT_EQ(List(), kept);

    // Rewriting with the same file applies the file's flags instead, so A becomes 0 and B becomes
    // 1.
    EXPECT_EQ(Import(file, kRptImportRewrite, false), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    EXPECT_EQ(List()[0], "4 JP1YIU A 439010000-1-5000000 m2 u0 ");
    EXPECT_EQ(List()[2], "4 JP1YIU B 439010000-1-5000000 m2 u1 ");
}

// Traces the home channel's repeater index through rewrites of group 1. Group 1 holds A (index 0)
// and B (index 1), and group 2 holds C (index 2).
TEST_F(RepeaterCsv, TheHomeChannelsDrRepeaterFollowsItsRepeater)
{
    Add({{0, "JP1YIU A"}, {0, "JP1YIU B"}, {1, "JP1YIU C"}});
    const auto import = [&](int g, const std::string& lines) {
        SelectNode(kFirstGroupNode + g);
        EXPECT_EQ(Import(kTitle + lines, kRptImportRewrite, false), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
    };

    SetHmchRepeater(img(), 1);  // B
    import(0, Line("1", "JA1NEW A") + Line("1", "JA1NEW B") + Line("1", "JP1YIU B"));
    // The file gives group 1 three entries, so B, written last, is now at index 2.
    EXPECT_EQ(GetHmchRepeater(img()), 2);

    SetHmchRepeater(img(), 3);  // C, after the imported group: moved by the group's growth
    import(0, Line("1", "JP1YIU B"));
    // Group 1 shrinks to a single entry, so C moves from index 3 to index 1.
    EXPECT_EQ(GetHmchRepeater(img()), 1);

    SetHmchRepeater(img(), 0);  // B, in a group the import does not touch
    import(1, Line("2", "JA1NEW C"));
    EXPECT_EQ(GetHmchRepeater(img()), 0);

    import(0, Line("1", "JA1NEW D"));  // gone from the file
    // B is not in the file, so the index returns to 65535, the value the fixture starts with.
    EXPECT_EQ(GetHmchRepeater(img()), 65535);
}

// When the question is cancelled, nothing is imported and no box is shown. A merge shows its own
// confirm box instead of the plain import one.
TEST_F(RepeaterCsv, TheMethodIsAskedFirstAndAMergeHasItsOwnQuestion)
{
    Add({{0, "JP1YIU A"}});
    const std::string file = kTitle + Line("1", "JA1NEW A");
    question.ok = false;
    EXPECT_TRUE(Import(file, kRptImportRewrite, false).empty());
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(List(), std::vector<std::string>{"1 JP1YIU A 439010000-1-5000000 m2 u0 "});

    question.ok = true;
    EXPECT_EQ(Import(file, kRptImportMerge, false),
              std::vector<std::string>{"GI_Mess_Confirm_ImportFile_Merge"});
    EXPECT_EQ(List().size(), 2u);

    // Other lists are imported without it.
    SelectNode(146);
    Import("No,Name,Call Sign\r\n", kRptImportMerge, false);
    // The count stays at 2 from the merge above, so importing into node 146 did not ask the
    // question.
    EXPECT_EQ(question.asked, 2);

    // Without an installed question a plain box names the stored method.
    SetRptImportModeQuestion(nullptr);
    SelectNode(kFirstGroupNode);
    Environ().repeaterImport = kRptImportKeepUseFrom;
    // The queued Cancel answers the box that names the stored method. The list therefore keeps its
    // two entries, while the call still returns true.
    t.boxes.Answer(platform::kIdCancel);
    WriteFile(Path("rpt.csv"), file);
    EXPECT_TRUE(ImportCsvFromFile(Path("rpt.csv"), false));
    EXPECT_EQ(Boxes({}), std::vector<std::string>{
                             cmcGTex::Instance().GetLine("GI_Mess_Confirm_RptImportMode", kRptImportKeepUseFrom)});
    EXPECT_EQ(List().size(), 2u);
    // Puts the scripted question back as the installed one, as it was before this test cleared it.
    SetRptImportModeQuestion(&question);
}

}  // namespace

namespace {

TEST_F(RepeaterCsv, MenuCellsOfTheRepeaterAndGpsLists)
{
    // Per cell, Import .. Import Bank, Export .. Export Bank: 'E' enabled,
    // 'D' disabled, 'h' hidden and enabled, 'x' hidden and disabled.
    const auto states = [&](int node) {
        SelectNode(node);
        std::string s;
        for (int id = cell::CL_Menu_File_Import; id <= cell::CL_Menu_File_Export_SubMenu_Bank; ++id) {
            const stCsvMenuState state = GetCsvMenuState(id);
            s += state.hidden ? (state.disabled ? 'x' : 'h') : (state.disabled ? 'D' : 'E');
        }
        return s;
    };
    // Empties the GPS list so that both lists start the test without data.
    while (GetGpsMemCount(img()) > 0)
        RemoveGpsMemory(img(), GetGpsGroupOfIndex(img(), 0), 0);
    for (int node : {147, 250})  // the group lists: "All" only, export once there is data
        EXPECT_EQ(states(node), "xEEDxxDDDx") << node;
    for (int node : {150, 253})  // a group
        EXPECT_EQ(states(node), "hEEEhxDDDx") << node;

    Add({{1, "JP1YIU A"}});
    // Adds one GPS memory so that the GPS list, like the repeater list, has data.
    ASSERT_TRUE(InsertGpsMemory(img(), 1, 0));
    for (int node : {147, 250})
        EXPECT_EQ(states(node), "xEEDxxEEDx") << node;
    for (int node : {150, 253})
        EXPECT_EQ(states(node), "hEEEhhEEEh") << node;
    // Node 151 is group 3 of the repeater list, which has no entries. Export stays enabled there
    // only for "All".
    EXPECT_EQ(states(151), "hEEEhxEEDx");  // an empty group of a list with data
}

}  // namespace

namespace {

// The keys that find the same repeater in one pass agree with IsSameRpt.
TEST(RptSameKey, EqualKeysExactlyForTheSameRepeater)
{
    // For every ordered pair of the 18 records, IsSameRpt must agree with the keys. Two records
    // are the same only when both have a key and the keys are equal, so a record without a key
    // matches nothing, not even itself.
    struct Entry {
        const char* call;
        int mode;
        std::uint8_t duplex;
        std::uint32_t freq;
    };
    const Entry entries[] = {
        {"JP1YIU A", 2, 1, 439010000}, {"JP1YIU A", 2, 0, 145000000}, {"JP1YIU B", 2, 1, 439010000},
        {"", 2, 0, 145000000},         {"", 2, 0, 145000000},         {"", 2, 0, 433000000},
        {"", 2, 0, 0},                 {"", 2, 0, 0},                 {"JR1VF", 0, 1, 145300000},
        {"JR1VF", 1, 2, 146300000},    {"JR1VF", 0, 1, 439300000},    {"", 0, 1, 145300000},
        {"", 0, 2, 145300000},         {"", 1, 1, 145300000},         {"", 0, 0, 145300000},
        {"", 1, 0, 145300000},         {"JP1YIU A", 3, 3, 1293000000}, {"JP1YIU A", 0, 1, 145000000},
    };
    std::vector<datCh> records;
    for (const Entry& e : entries) {
        // A default record is marked in use before its fields are set.
        datCh r;
        r.SetInUse(true);
        TextToFixedField(reinterpret_cast<std::uint8_t*>(r.rptCall), 8, e.call, ' ');
        r.rptMode = e.mode;
        r.duplex = e.duplex;
        r.freq = e.freq;
        records.push_back(r);
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t k = 0; k < records.size(); ++k) {
            const std::optional<std::string> a = MakeRptSameKey(records[i]), b = MakeRptSameKey(records[k]);
            EXPECT_EQ(IsSameRpt(records[i], records[k]), a && b && *a == *b) << i << " " << k;
        }
}

}  // namespace
