// The record checks and the warning-check run: counts per sheet, the tree's
// marks, and the 250 ms countdown after cell actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/numutil.h"
#include "catalog/gtex.h"
#include "image/validators.h"
#include "model/record_checks.h"
#include "model_fixture.h"
#include "settings/language.h"

namespace {

// Offset of a 16-bit big-endian value read by CheckHmchRepeater; storing 0xFFFF there must leave
// both its warning and its error check reporting nothing.
constexpr int kHmchRepeater = 0x3CA3B;

// A descriptor's fields are group, first index, last index and count, in that order.
TEST(RecordChecks, GroupsCountFiringRecordsAndEmptyListsCheckNothing)
{
    TestController t(0);
    for (int slot : {1, 4, 7})
        t.AddMemoryChannel(0, slot, 500000000);  // beyond 479 MHz: an error
    t.AddMemoryChannel(0, 9, 146520000);
    std::uint8_t* img = t.img();
    const stGroupId group0{0, 0, 99, 100};
    // With the last argument true every firing record counts: slots 1, 4 and 7 give 3, while slot
    // 9 at 146.52 MHz passes.
    EXPECT_EQ(CheckGroupRecords(img, kChMemory, group0, kCheckError, true), 3);
    // With false the test asks only for a nonzero result, not the full count of 3.
    EXPECT_NE(CheckGroupRecords(img, kChMemory, group0, kCheckError, false), 0);
    // The descriptor {0, 9, 9, 1} covers slot 9 alone, whose frequency passes, so the count is 0.
    EXPECT_EQ(CheckGroupRecords(img, kChMemory, stGroupId{0, 9, 9, 1}, kCheckError, true), 0);
    // An empty list has last -1 below first 0 and count 0, so no record is checked.
    EXPECT_EQ(CheckGroupRecords(img, kChYourCall, stGroupId{0, 0, -1, 0}, kCheckWarning, true), 0);

    // A your-call list with two equal call signs fires on the second only.
    SetUrListCount(img, 3);
    // Entries 0 and 2 get the same call sign, entry 1 a different one.
    datCh ur(img);
    for (int i = 0; i < 3; ++i) {
        ur.Read(kChYourCall, i);
        std::memcpy(ur.urCall, i == 1 ? "W1AW    " : "K1ABC   ", 8);
        ur.Write(kChYourCall, i);
    }
    // Over the whole list only index 2 fires; index 0 is the first holder of that call sign.
    EXPECT_EQ(CheckGroupRecords(img, kChYourCall, MakeYourCallGroupId(img), kCheckWarning, true), 1);
    // Indexes 0 and 1 hold two different call signs, so a descriptor ending at 1 finds no
    // duplicate.
    EXPECT_EQ(CheckGroupRecords(img, kChYourCall, stGroupId{0, 0, 1, 2}, kCheckWarning, true), 0);

    PutBe16(img + kHmchRepeater, 0xFFFF);
    EXPECT_EQ(CheckHmchRepeater(img, kCheckWarning) + CheckHmchRepeater(img, kCheckError), 0);
    // A home channel beyond its group's slots names no record of another group.
    img[0x3CA38] = 0;
    // With 0 in the byte before it and 100 slots per group, the value 104 lies past group 0's last
    // slot 99.
    PutBe16(img + 0x3CA39, 104);  // would be group 1, slot 4
    // Group 1 slot 4 gets an error frequency, so a check that mapped 104 onto it would return 1.
    t.AddMemoryChannel(1, 4, 500000000);
    EXPECT_EQ(CheckHmchMemory(img, kCheckError), 0);
    // Index 4 is group 0's own slot 4, filled above with an error frequency, so the check now
    // fires once.
    PutBe16(img + 0x3CA39, 4);
    EXPECT_EQ(CheckHmchMemory(img, kCheckError), 1);
}

// Twelve repeaters over four groups mix equal call signs across groups and modes, blank call signs
// and a zero frequency.
TEST(RecordChecks, TheRepeaterCacheAnswersAsTheDuplicateSearch)
{
    TestController t(0);
    struct Entry {
        int group;
        const char* call;
        int mode;
        std::uint32_t freq;
    } entries[] = {
        {0, "W1AW   B", 2, 446000000}, {0, "W1AW    ", 2, 447000000}, {0, "W1AW   A", 2, 447100000},
        {1, "W1AW   B", 2, 445000000}, {1, "W1AW   B", 0, 146940000}, {1, "W1AW   B", 0, 146610000},
        {2, "W1AW   B", 1, 446500000}, {2, "        ", 2, 440000000}, {2, "        ", 2, 440000000},
        {3, "W1AW   B", 3, 440000000}, {3, "K1XYZ  C", 0, 446000000}, {3, "K1XYZ  C", 0, 0},
    };
    for (const Entry& e : entries)
        t.AddRepeater(e.group, e.call, e.mode, e.freq);
    datCh record(t.img());
    std::vector<bool> searched;
    // The plain search results are taken before any cache exists and serve as the reference.
    for (int i = 0; i < GetRptListCount(t.img()); ++i)
        searched.push_back(IsRptEntryDuplicate(record.Read(kChRepeater, i)));
    // The cache is built over the image and kept alive while each index is asked again; every
    // answer must match the reference.
    const cmcRepeaterCheckCache cache(t.img());
    for (int i = 0; i < GetRptListCount(t.img()); ++i)
        EXPECT_EQ(IsRepeaterDuplicate(record.Read(kChRepeater, i)), searched[static_cast<std::size_t>(i)]) << i;
    // At least four duplicates keep the comparison from passing on an all-false list.
    EXPECT_GE(std::count(searched.begin(), searched.end(), true), 4);
}

TEST(RecordChecks, ScopeEntryZeroIsCheckedOnlyWhereTheAirBandIsAllowed)
{
    // The expected count is read from Environ() for each destination, so the test holds whichever
    // of the two allows the band.
    for (int destination : {0, 8}) {
        TestController t(destination);
        PutBe32(t.img() + 0x3E990, 1000);  // far outside every band
        EXPECT_EQ(CheckScopeFixFreq(t.img(), 0, kCheckError), Environ().IsBand1Allowed() ? 1 : 0) << destination;
    }
}

// Attaches the controller's UI and adds tree nodes whose key texts carry a node id after the sheet
// name, such as 103 and 104, which OverlayOf looks up.
class WarningCheckRun : public ::testing::Test {
protected:
    WarningCheckRun()
    {
        t.Attach();
        for (const char* call : {"GI_Sheet_TreeTop,0", "GI_Sheet_TreeTop,102", "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0",
                                 "[St_ColCut_Simplex]GI_Sheet_CallCh,104,0", "[St_Common]GI_Sheet_Common,310,0"})
            t.ui.AddNode(call);
    }
    // As a member with a default initializer, t is built before the constructor body calls Attach
    // on it.
    TestController t{0};
};

TEST_F(WarningCheckRun, CountsSheetsAndMarksTheirNodesAnErrorOverAWarning)
{
    std::uint8_t* img = t.img();
    datCh ch(img);
    ch.Read(kChSkip, 0);
    ch.freq = 500000000;  // error (and warning) on the skip sheet
    ch.SetInUse(true);
    ch.Write(kChSkip, 0);
    ch.Read(kChCall, 1);
    ch.freq = 440000000;  // call channel 1 belongs below 230 MHz: a warning
    ch.SetInUse(true);
    ch.Write(kChCall, 1);
    t.AddMemoryChannel(1, 0, 500000000);
    // Two memory group nodes are shown, so memory group 1, holding the erroneous channel, has a
    // node to mark.
    t.main().SetMemoryGroupNodeCount(2);
    // The run must clear this mark, as the check of node 0 below shows.
    t.ui.nodes[0].overlay = 1;  // a stale mark

    std::uint32_t errors = 0, warnings = 0;
    t.main().RunWarningCheck(&errors, &warnings);
    // Counts are per sheet with an error taking precedence: the skip sheet and memory group 1 make
    // 2 errors, and the skip sheet's warning is not counted again, leaving the call sheet's 1.
    EXPECT_EQ(errors, 2u);
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(t.ui.OverlayOf(103), indMain::kErrorOverlay);
    EXPECT_EQ(t.ui.OverlayOf(104), indMain::kWarningOverlay);
    EXPECT_EQ(t.ui.OverlayOf(3), indMain::kErrorOverlay);  // memory group 1
    // Memory group 0 has no records in error, so its node stays unmarked.
    EXPECT_EQ(t.ui.OverlayOf(2), indMain::kNoOverlay);
    EXPECT_EQ(t.ui.OverlayOf(0), indMain::kNoOverlay);

    // Null counters only mark; without a tree nothing runs.
    t.main().RunWarningCheck(nullptr, nullptr);
    // The run with null counters still counts as a run, making two.
    EXPECT_EQ(t.ui.checkRuns, 2);
    t.ui.tree = false;
    // Without a tree no check runs, yet the counters come back as zero although they held 2 and 1.
    t.main().RunWarningCheck(&errors, &warnings);
    EXPECT_EQ(errors + warnings, 0u);
    EXPECT_EQ(t.ui.checkRuns, 2);
}

TEST_F(WarningCheckRun, ClearsTheMarksAlsoWhenTheListChecksNothing)
{
    // A catalog whose warning-check list has no entries between its start and end markers.
    static const char* const kLines[] = {"", "#GI_WarningCheckList", "#", "#End_Of_Ovl"};
    cmcGTex& catalog = cmcGTex::Instance();
    catalog.Reset();
    catalog.SetSource(kLines, 4);
    // A mark set before the run must be cleared even though the list checks nothing.
    t.ui.nodes[2].overlay = indMain::kErrorOverlay;
    t.main().RunWarningCheck(nullptr, nullptr);
    // Resets and reselects the normal catalog so later tests do not see the reduced source.
    catalog.Reset();
    SelectCatalog(catalog, IsJapaneseLanguageOption(), IsJapaneseSystem());

    EXPECT_EQ(t.ui.checkRuns, 1);
    EXPECT_EQ(t.ui.OverlayOf(103), indMain::kNoOverlay);
}

TEST_F(WarningCheckRun, RunsOnceBetween250And300MsAfterTheLastOfQuickCellActions)
{
    std::vector<std::uint32_t> runs;
    // Ticks every 50 ms up to 600; OnTimer is called before the clock advances, so the tick
    // recorded as ms sees the clock ms after the start.
    for (std::uint32_t ms = 0; ms <= 600; ms += 50) {
        // The second request at 100 restarts the countdown; with only one run seen, the first
        // request's countdown never fired on its own.
        if (ms == 0 || ms == 100)
            t.main().RequestCheckRefresh();
        const int before = t.ui.checkRuns;
        t.main().OnTimer();
        if (t.ui.checkRuns != before)
            runs.push_back(ms);
        t.clock.Advance(50);
    }
    ASSERT_EQ(runs.size(), 1u);
    // A run recorded at 350 to 400 ms is 250 to 300 ms after the last request at 100.
    EXPECT_GE(runs[0], 350u);
    EXPECT_LE(runs[0], 400u);
    EXPECT_FALSE(t.main().IsCheckPending());
}

}  // namespace
