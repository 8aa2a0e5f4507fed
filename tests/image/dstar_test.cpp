/*
 * Tests the D-STAR repeater and your-call helpers against a RecordImage: conversion to and from
 * routing form, the group counts that place repeaters in one list, the scans by call sign,
 * frequency and name, and the prebuilt index that must give the same answers as those scans. Each
 * test sets the list counts first, then writes records through datCh or raw text at layout
 * offsets, and then queries the image. Entries placed past a count act as decoys, and no lookup
 * may return them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "image/channel.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "record_fixture.h"

namespace {

TEST(RoutingForm, RepeaterCallConvertsToRoutingFormAndBack)
{
    char routing[8];
    // Routing form puts a '/' first and drops the blank before the module letter, so the eight
    // bytes hold '/', six call characters and the module. FromRoutingForm puts the blank back.
    ToRoutingForm(routing, "JP1YIU B");
    EXPECT_EQ(Field(routing, 8), "/JP1YIUB");
    char back[8];
    FromRoutingForm(back, routing);
    EXPECT_EQ(Field(back, 8), "JP1YIU B");
    // An all-blank call stays blank. It does not become a slash followed by blanks.
    ToRoutingForm(routing, "        ");
    EXPECT_EQ(Field(routing, 8), "        ");
}

TEST(RepeaterGroups, PositionsFollowTheGroupCounts)
{
    RecordImage img;
    // Group 1 is left empty. The first positions are running sums of the counts, 0, 3, 3, 5, 5, so
    // the empty group 1 starts where group 2 does.
    SetRptGroupCount(img.data(), 0, 3);
    SetRptGroupCount(img.data(), 2, 2);
    const int firsts[] = {0, 3, 3, 5, 5};
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(GetRptGroupFirst(img.data(), g), firsts[g]) << g;
    EXPECT_EQ(GetRptListCount(img.data()), 5);
    // Index 4 is group 2's first (3) plus 1, so it is slot 1 of group 2, and GetRptIndex maps (2,
    // 1) back to 4.
    EXPECT_EQ(GetRptGroupOfIndex(img.data(), 4), 2);
    EXPECT_EQ(GetRptSlotInGroup(img.data(), 4), 1);
    EXPECT_EQ(GetRptIndex(img.data(), 2, 1), 4);
    // Index 5 lies past the five listed entries, so it maps to group 50, beyond the 50 groups
    // 0..49. That group's count reads 0, and a negative group's first reads 0.
    EXPECT_EQ(GetRptGroupOfIndex(img.data(), 5), 50);
    EXPECT_EQ(GetRptGroupCount(img.data(), 50), 0);
    EXPECT_EQ(GetRptGroupFirst(img.data(), -1), 0);

    // Counts from a file are not trusted: the list never exceeds its capacity.
    for (int g = 0; g < 50; ++g)
        PutBe16(img.at(layout::kRptGroupEntries + 2 * g), 0xFFFF);
    PutBe16(img.at(layout::kUrEntries), 0xFFFF);
    // Fifty groups of 0xFFFF would add up far past the limit, yet the list count is clamped to
    // 2500. A your-call count of 0xFFFF is clamped to 300.
    EXPECT_EQ(GetRptListCount(img.data()), 2500);
    EXPECT_EQ(GetUrListCount(img.data()), 300);
}

class RepeaterLookupTest : public ::testing::Test {
protected:
    RecordImage img;

    // Starts from the default repeater record for slot i so that every other field keeps its
    // default value. It then overwrites call, gateway, the 16-byte padded name, mode, duplex and
    // frequency, and stores the record as a repeater entry.
    void Add(int i, const char* call, const char* gw, int mode, int duplex, std::uint32_t freq, const char* name)
    {
        datCh r(img.data());
        r.Read(kChDefaultRpt, i);
        std::memcpy(r.rptCall, call, 8);
        std::memcpy(r.gwCall, gw, 8);
        std::memcpy(r.name, Padded(name, 16).data(), 16);
        r.rptMode = mode;
        r.duplex = static_cast<std::uint8_t>(duplex);
        r.freq = freq;
        r.Write(kChRepeater, i);
    }

    void SetUp() override
    {
        // Only six entries are counted, so the record written to slot 6 lies outside the list.
        SetRptGroupCount(img.data(), 0, 6);
        Add(0, "JP1YIU B", "JP1YIU G", 2, 1, 439010000, "Tokyo B");
        Add(1, "JP1YIU A", "JP1YIU G", 2, 1, 434000000, "Tokyo A");
        Add(2, "JP1YIU  ", "JP1YIU G", 2, 0, 1290000000, "Tokyo none");
        Add(3, "JR1VF   ", "        ", 0, 1, 439500000, "FM one");
        Add(4, "JR1VF   ", "        ", 1, 0, 145500000, "FM two");
        Add(5, "JA3RL  C", "JA3RL  G", 3, 3, 439000000, "Mode three");
        // Beyond the list's count: never found.
        Add(6, "JH0ZZZ A", "        ", 2, 1, 439000000, "Hidden");
    }
};

TEST_F(RepeaterLookupTest, CallSignLookupsFollowTheModuleAndGatewayRules)
{
    struct Case {
        const char* what;
        int found;
        int result;
    };
    // Module A and a blank module stand for each other, and the first match in list order wins, so
    // entry 1 is found before blank entry 2. With the key flag set, FindRptByRpt2 uses the RPT1
    // module B and returns 0. With the flag clear, it falls back to the gateway rule and returns
    // 1. The call must fill exactly eight bytes: length 7 fails, and anything past eight must be
    // blank. Entry 4 has duplex 0, so the exact-frequency search misses it while the range-class
    // search at 146 MHz finds it.
    const Case cases[] = {
        {"module B", FindRptByRpt1(img.data(), "JP1YIU B", 8, 2), 0},
        {"module A matches blank or A first", FindRptByRpt1(img.data(), "JP1YIU A", 8, 2), 1},
        {"blank module matches A", FindRptByRpt1(img.data(), "JP1YIU  ", 8, 2), 1},
        {"gateway without key: module A or blank", FindRptByRpt1(img.data(), "JP1YIU G", 8, 2), 1},
        {"gateway with key", FindRptByRpt2(img.data(), "JP1YIU B", "JP1YIU G", 8, 1, 2), 0},
        {"gateway, key not used", FindRptByRpt2(img.data(), "JP1YIU B", "JP1YIU G", 8, 0, 2), 1},
        {"routing form", FindRptByGatewayRoute(img.data(), "/JP1YIUB", 8, 2), 0},
        {"not a routing form", FindRptByGatewayRoute(img.data(), "JP1YIU B", 8, 2), kRptNotFound},
        {"mode-3 gateway", FindRptByCall(img.data(), "JA3RL  G", nullptr, 8, 2, 3), 5},
        {"short length", FindRptByCall(img.data(), "JP1YIU B", nullptr, 7, 0, 2), kRptNotFound},
        {"text beyond 8", FindRptByCall(img.data(), "JP1YIU BX", nullptr, 9, 0, 2), kRptNotFound},
        {"blank beyond 8", FindRptByCall(img.data(), "JP1YIU B  ", nullptr, 10, 0, 2), 0},
        {"beyond the count", FindRptByRpt1(img.data(), "JH0ZZZ A", 8, 2), kRptNotFound},
        {"FM with duplex", FindRptByCallFreq(img.data(), "JR1VF   ", 439500000, 0, 6), 3},
        {"FM without duplex", FindRptByCallFreq(img.data(), "JR1VF   ", 145500000, 0, 6), kRptNotFound},
        {"FM by range class", FindRptByCallFreqInRange(img.data(), "JR1VF   ", 146000000, 0, 6), 4},
        {"DV by name", FindDvRptByName(img.data(), Padded("Tokyo A", 16).c_str()), 1},
        {"mode 3 not RPS", FindMode3RptByNameNotRps(img.data(), Padded("Mode three", 16).c_str()), kRptNotFound},
    };
    // Each failure reports the case's label.
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.result) << c.what;
}

// The tables the called-station picker reads answer every look-up as the
// scans do: the first entry of a name or call sign, the module rule, mode-3
// repeaters apart and without the RPS ones, nothing beyond the list's count.
TEST_F(RepeaterLookupTest, TheIndexAnswersAsTheScans)
{
    // Raising the count to 8 brings slots 6 and 7 into the list, while slot 8 stays outside.
    SetRptGroupCount(img.data(), 0, 8);
    Add(6, "JP1YIU D", "JP1YIU G", 2, 1, 440000000, "Tokyo A");     // a name again
    Add(7, "JA3RL  D", "JA3RL  G", 3, 1, 439100000, "Mode three");  // not RPS
    Add(8, "JH0ZZZ A", "        ", 2, 1, 439000000, "Hidden");      // beyond the count
    // Only two your-call entries are counted, so the third name is beyond the list.
    SetUrListCount(img.data(), 2);
    img.SetText(layout::kUrName, "Alice", 16);
    img.SetText(layout::kUrName + 16, "Alice", 16);
    img.SetText(layout::kUrName + 32, "Outside", 16);

    // The index is built after every write, so it sees the final image that the scans also read.
    const indDstarIndex index(img.data());
    // The names cover a duplicate name, a name beyond the count, a your-call name, the empty name
    // padded to blanks, and a name that is absent.
    for (const char* name :
         {"Tokyo A", "Tokyo B", "Tokyo none", "FM one", "Mode three", "Hidden", "Alice", "Outside", "", "Nowhere"}) {
        SCOPED_TRACE(name);
        const std::string n = Padded(name, 16);
        EXPECT_EQ(index.FindDvRptByName(n.c_str()), FindDvRptByName(img.data(), n.c_str()));
        EXPECT_EQ(index.FindMode3RptByName(n.c_str()), FindMode3RptByName(img.data(), n.c_str()));
        EXPECT_EQ(index.FindMode3RptByNameNotRps(n.c_str()), FindMode3RptByNameNotRps(img.data(), n.c_str()));
        EXPECT_EQ(index.FindUrByName(n.c_str()), FindUrByName(img.data(), n.c_str()));
    }
    // The calls cover modules A, blank, B and D, the gateway, an FM call, a call past the count,
    // the unused module Z and a blank call, each searched in modes 2 and 3.
    for (const char* call : {"JP1YIU A", "JP1YIU  ", "JP1YIU B", "JP1YIU D", "JP1YIU G", "JR1VF   ", "JA3RL  C",
                             "JH0ZZZ A", "JP1YIU Z", "        "}) {
        for (int mode : {2, 3}) {
            SCOPED_TRACE(std::string(call) + " mode " + std::to_string(mode));
            const std::string text = Padded(call, 16);
            EXPECT_EQ(index.FindRptByCall(text.c_str(), 16, mode),
                      FindRptByCall(img.data(), text.c_str(), nullptr, 16, 0, mode));
        }
    }
}

// The modules of a site share a name: the one chosen is found before the
// first of the name, where it carries the name and is of the kind searched.
// A name typed by hand is matched in any case, but never by folding the
// second byte of a double-byte character.
TEST_F(RepeaterLookupTest, NamesSharedOrSpeltInAnotherCase)
{
    SetRptGroupCount(img.data(), 0, 8);
    Add(6, "JP1YIU D", "JP1YIU G", 2, 1, 440000000, "Tokyo A");
    Add(7, "JP1YKK A", "        ", 2, 1, 439000000, "\x83\x41");  // a katakana letter
    SetUrListCount(img.data(), 1);
    img.SetText(layout::kUrName, "Alice", 16);
    const auto name = [](const char* text) { return Padded(text, 16); };
    struct Case {
        const char* what;
        int found;
        int result;
    } cases[] = {
        {"the chosen one of a name", FindRptByNameChosen(img.data(), name("Tokyo A").c_str(), 2, 6), 6},
        {"chosen without the name", FindRptByNameChosen(img.data(), name("Tokyo A").c_str(), 2, 0), 1},
        {"chosen of another kind", FindRptByNameChosen(img.data(), name("Mode three").c_str(), 2, 5), kRptNotFound},
        {"mode-3 chosen", FindRptByNameChosen(img.data(), name("Mode three").c_str(), 3, 5), 5},
        {"chosen beyond the count", FindRptByNameChosen(img.data(), name("Tokyo A").c_str(), 2, 8), 1},
        {"no repeater search", FindRptByNameChosen(img.data(), name("Tokyo A").c_str(), 4, 6), kRptNotFound},
        {"any case", FindRptByNameIgnoringCase(img.data(), name("tOKYO a").c_str(), 2), 1},
        {"any case, its kind", FindRptByNameIgnoringCase(img.data(), name("mode THREE").c_str(), 3), 5},
        {"any case, not another kind", FindRptByNameIgnoringCase(img.data(), name("mode three").c_str(), 2),
         kRptNotFound},
        {"a second byte as it is", FindRptByNameIgnoringCase(img.data(), name("\x83\x61").c_str(), 2), kRptNotFound},
        {"a double-byte name", FindRptByNameIgnoringCase(img.data(), name("\x83\x41").c_str(), 2), 7},
        {"your-call in any case", FindUrByNameIgnoringCase(img.data(), name("ALICE").c_str()), 0},
        {"your-call not found", FindUrByNameIgnoringCase(img.data(), name("Alicia").c_str()), kUrNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.result) << c.what;
}

TEST(YourCallLookup, ExactLooseAndTextSearches)
{
    RecordImage img;
    // Three entries are counted, so the fourth call and name at index 3 lie outside.
    SetUrListCount(img.data(), 3);
    img.SetText(layout::kUrCall, "JA1ABC", 8);
    img.SetText(layout::kUrCall + 8, "JA1XYZ B", 8);
    img.SetText(layout::kUrCall + 16, "JA1XYZ C", 8);
    img.SetText(layout::kUrName + 32, "Carol", 16);
    img.SetText(layout::kUrCall + 24, "JA9OUT", 8);  // beyond the count
    img.SetText(layout::kUrName + 48, "Outside", 16);

    EXPECT_EQ(FindUrByCall(img.data(), "JA1XYZ C", 8), 2);
    // An all-blank call matches no entry.
    EXPECT_EQ(FindUrByCall(img.data(), "        ", 8), kUrNotFound);
    EXPECT_EQ(FindUrByCallLoose(img.data(), "JA1ABC Z", 8), 0);  // a blank 8th matches any
    EXPECT_EQ(FindUrByCallLoose(img.data(), "JA1XYZ C", 8), 2);
    // A routing-form query is not matched by the loose search.
    EXPECT_EQ(FindUrByCallLoose(img.data(), "/JA1ABC", 7), kUrNotFound);
    // FindUrForText matches either a name or a call. Text found only beyond the count gives 65535.
    EXPECT_EQ(FindUrForText(img.data(), "Carol", 5), 2);
    EXPECT_EQ(FindUrForText(img.data(), "JA1ABC", 6), 0);
    EXPECT_EQ(FindUrForText(img.data(), "Outside", 7), 65535);
    EXPECT_EQ(FindUrForText(img.data(), "JA9OUT", 6), 65535);
    // Route search mode 3 is chosen for 17 and mode 2 for 16.
    EXPECT_EQ(RouteSearchMode(17), 3);
    EXPECT_EQ(RouteSearchMode(16), 2);
}

}  // namespace
