// The merge import of the repeater list: lines update the entries they
// describe where they are, new repeaters find their groups, duplicates are
// discarded, and what the user set in the list stays.
#include "repeater_csv_fixture.h"

namespace {

using RepeaterMerge = RepeaterCsvTest;

const std::vector<std::string> kMerged{"GI_Mess_Confirm_ImportFile_Merge"};

int DrField(int band, int field) { return layout::kDrSel + layout::kDrSelStride * band + field; }

TEST_F(RepeaterMerge, MergingAnExportOfTheListChangesNothing)
{
    SetGroupName(0, "Tokyo");
    SetGroupName(2, "Osaka");
    // With a DV simplex entry without a frequency (no repeater is the same
    // as it) and a DV repeater listed in two groups.
    Add({{0, "JP1YIU A", 2, 439010000, 1, 5000000, "Shinjuku", 1},
         {0, "", 2, 145000000, 0, 0, "Simplex", 0},
         {0, "", 2, 0, 0, 0, "No frequency", 0},
         {0, "JR1VF", 0, 145300000, 2, 600000, "FM club", 1},
         {0, "", 0, 146520000, 0, 0, "FM call", 0},
         {2, "JP3YHH A", 2, 434150000, 1, 5000000, "Umeda", 0},
         {2, "", 0, 146520000, 0, 0, "FM call 2", 1},
         {2, "", 2, 0, 0, 0, "No frequency", 1},
         {2, "JP1YIU A", 2, 439010000, 1, 5000000, "Shinjuku", 0}});
    SetHmchRepeater(img(), 4);
    // The DR selections name entries of both groups.
    PutBe16(img() + DrField(0, layout::kDrSelFromRpt), 8);
    PutBe16(img() + DrField(0, layout::kDrSelToRpt), 2);
    PutBe16(img() + DrField(1, layout::kDrSelFromRpt), 0);
    PutBe16(img() + DrField(1, layout::kDrSelToRpt), 7);
    SelectNode(kFirstGroupNode + 2);
    ASSERT_FALSE(ExportCsvToFile(Path("all.csv"), true));
    const cmcEeprom before = t.main().CurrentImage();

    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(Import(ReadFile(Path("all.csv")), kRptImportMerge, true), kMerged);
        EXPECT_TRUE(t.main().CurrentImage().IsEqual(before)) << List().size() << " entries";
    }

    ASSERT_FALSE(ExportCsvToFile(Path("osaka.csv"), false));
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(Import(ReadFile(Path("osaka.csv")), kRptImportMerge, false), kMerged);
        EXPECT_TRUE(t.main().CurrentImage().IsEqual(before)) << List().size() << " entries";
    }
}

TEST_F(RepeaterMerge, ALineUpdatesItsRepeaterInPlaceKeepingUseFromAndGroup)
{
    Add({{0, "JP1YIU A", 2, 439010000, 1, 5000000, "Old name", 1}, {1, "JP1YIU B"}});
    PutBe16(img() + DrField(0, layout::kDrSelFromRpt), 0);
    PutBe16(img() + DrField(0, layout::kDrSelToRpt), 1);
    // Named with group 2 and USE(FROM) NO: the entry stays in group 1 with YES.
    const std::string file = kTitle + Line("2", "JP1YIU A", "439.020000", "DUP-", "5.000000", "DV", "NO", "", "New name");
    EXPECT_EQ(Import(file, kRptImportMerge, true), kMerged);
    EXPECT_EQ(List(), (std::vector<std::string>{"1 JP1YIU A 439020000-1-5000000 m2 u1 New name",
                                                "2 JP1YIU B 439010000-1-5000000 m2 u0 "}));
    // No entry moved: the DR selections still name theirs.
    EXPECT_EQ(GetDrFromRpt(img(), 0), 0);
    EXPECT_EQ(GetDrToRpt(img(), 0, 0), 1);

    // A one-group merge into group 2 does not take a repeater of group 1.
    SelectNode(kFirstGroupNode + 1);
    EXPECT_EQ(Import(file, kRptImportMerge, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_Merge", "GI_Mess_ImportGps_NoData"}));
    EXPECT_EQ(List().size(), 2u);
}

TEST_F(RepeaterMerge, SecondLinesOfAUniqueRepeaterAreDiscardedSimplexLinesTakeTheNextEntry)
{
    Add({{0, "", 0, 146520000, 0, 0, "Simplex", 0}, {0, "JP1YIU A"}});
    const std::string file = kTitle + Line("1", "JP1YIU A", "439.030000") + Line("1", "JP1YIU A", "439.040000") +
                             Line("1", "", "146.520000", "OFF", "0.000000", "FM", "NO", "", "First") +
                             Line("1", "", "146.520000", "OFF", "0.000000", "FM", "NO", "", "Second");
    for (bool all : {true, false}) {
        SCOPED_TRACE(all);
        EXPECT_EQ(Import(file, kRptImportMerge, all),
                  (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_Merge", "GI_Mess_ImportGps_Discard"}));
        EXPECT_EQ(List(), (std::vector<std::string>{"1  146520000-0-0 m0 u0 First",
                                                    "1 JP1YIU A 439030000-1-5000000 m2 u0 ",
                                                    "1  146520000-0-0 m0 u0 Second"}));
        // Again: each simplex line takes its own entry.
    }
}

TEST_F(RepeaterMerge, NewRepeatersFindTheirGroupsByNameOrNumber)
{
    // Into an empty list: the A lines go to the group number of the first A
    // line, which takes the name; B to its own number.
    std::string file = kTitle + Line("5", "JA1AAA A", "439.010000", "DUP-", "5.000000", "DV", "NO", "A") +
                       Line("7", "JA1BBB A", "439.010000", "DUP-", "5.000000", "DV", "NO", "B") +
                       Line("9", "JA1AAC A", "439.010000", "DUP-", "5.000000", "DV", "NO", "A");
    EXPECT_EQ(Import(file, kRptImportMerge, true), kMerged);
    EXPECT_EQ(List(), (std::vector<std::string>{"5 JA1AAA A 439010000-1-5000000 m2 u0 ",
                                                "5 JA1AAC A 439010000-1-5000000 m2 u0 ",
                                                "7 JA1BBB A 439010000-1-5000000 m2 u0 "}));
    EXPECT_EQ(GroupName(4), "A");
    EXPECT_EQ(GroupName(6), "B");
    EXPECT_EQ(GroupName(8), "");

    // New repeaters whose group name is unknown and whose group number's
    // group has entries or a name wait for the end: named ones take the
    // first unnamed empty group with the others of their name, nameless
    // ones with the others of their group number.
    Add({{0, "JA1OLD A"}});
    SetGroupName(1, "Named");
    const auto line = [](const char* groupNo, const char* call, const char* groupName) {
        return Line(groupNo, call, "439.010000", "DUP-", "5.000000", "DV", "NO", groupName);
    };
    file = kTitle + line("1", "JA1CCC A", "C") + line("2", "JA1DDD A", "D") + line("5", "JA1CCD A", "C") +
           line("2", "JA1EEE A", "") + line("7", "JA1FFF A", "") + line("2", "JA1EEF A", "");
    EXPECT_EQ(Import(file, kRptImportMerge, true), kMerged);
    EXPECT_EQ(List(), (std::vector<std::string>{
                          "1 JA1OLD A 439010000-1-5000000 m2 u0 ", "3 JA1CCC A 439010000-1-5000000 m2 u0 ",
                          "3 JA1CCD A 439010000-1-5000000 m2 u0 ", "4 JA1DDD A 439010000-1-5000000 m2 u0 ",
                          "5 JA1AAA A 439010000-1-5000000 m2 u0 ", "5 JA1AAC A 439010000-1-5000000 m2 u0 ",
                          "6 JA1EEE A 439010000-1-5000000 m2 u0 ", "6 JA1EEF A 439010000-1-5000000 m2 u0 ",
                          "7 JA1BBB A 439010000-1-5000000 m2 u0 ", "8 JA1FFF A 439010000-1-5000000 m2 u0 "}));
    EXPECT_EQ(GroupName(2), "C");
    EXPECT_EQ(GroupName(3), "D");
    EXPECT_EQ(GroupName(5), "");
}

TEST_F(RepeaterMerge, WithNoFreeGroupLeftTheyGoToGroup50)
{
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetGroupName(g, ("G" + std::to_string(g + 1)).c_str());
    EXPECT_EQ(Import(kTitle + Line("1", "JA1ZZZ A", "439.010000", "DUP-", "5.000000", "DV", "NO", "Z"),
                     kRptImportMerge, true),
              kMerged);
    EXPECT_EQ(List(), std::vector<std::string>{"50 JA1ZZZ A 439010000-1-5000000 m2 u0 "});
    EXPECT_EQ(GroupName(49), "G50");
}

TEST_F(RepeaterMerge, TheHomeChannelsDrRepeaterStaysOnItsRepeater)
{
    Add({{0, "JP1YIU A"}, {3, "JP1YIU B"}});
    SetHmchRepeater(img(), 1);
    EXPECT_EQ(Import(kTitle + Line("1", "JA1NEW A") + Line("1", "JA1NEW B") + Line("4", "JP1YIU B", "439.020000"),
                     kRptImportMerge, true),
              kMerged);
    EXPECT_EQ(List()[3], "4 JP1YIU B 439020000-1-5000000 m2 u0 ");
    EXPECT_EQ(GetHmchRepeater(img()), 3);

    SelectNode(kFirstGroupNode);
    EXPECT_EQ(Import(kTitle + Line("1", "JA1NEW C"), kRptImportMerge, false), kMerged);
    EXPECT_EQ(GetHmchRepeater(img()), 4);
}

TEST_F(RepeaterMerge, AFullListTakesNoNewRepeaterButStillTheUpdates)
{
    for (int i = 0; i < 2500; ++i)
        Add({{i / 50, ("JA" + std::to_string(100000 + i)).c_str()}});
    const std::string file = kTitle + Line("1", "JA1NEW A") + Line("1", "JA100000", "439.020000");
    EXPECT_EQ(Import(file, kRptImportMerge, true),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_Merge", "GI_Mess_ImportGps_ChOver"}));
    EXPECT_EQ(List()[0], "1 JA100000 439020000-1-5000000 m2 u0 ");
    EXPECT_EQ(GetRptListCount(img()), 2500);

    // Only new repeaters: still the overflow, not "nothing imported".
    EXPECT_EQ(Import(kTitle + Line("1", "JA1NEW A"), kRptImportMerge, false),
              (std::vector<std::string>{"GI_Mess_Confirm_ImportFile_Merge", "GI_Mess_ImportGps_NoChSpace"}));
}

}  // namespace
