// D-STAR list order tables, DR selections, route classification and
// evaluation, and the repeater types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/cellstyle.h"
#include "catalog/gtex.h"
#include "dest_fixture.h"
#include "image/cmc_range.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/steps.h"
#include "memgroup_fixture.h"

namespace {

using namespace layout;

// Space-fills or truncates to exactly n characters, matching the fixed-width, blank-padded name
// and call fields of the image. Comparisons below pad both sides the same way, so trailing blanks
// never cause a mismatch.
std::string Pad(const std::string& s, std::size_t n)
{
    std::string p = s;
    p.resize(n, ' ');
    return p;
}

// One repeater-list row as the fixture writes it. Duplex 0 is simplex, and the tests use duplex 3
// as the RPS duplex that a channel record cannot hold.
struct Rpt {
    const char* name;
    int mode;  // 0 FM, 1 FM-N, 2 DV, 3
    const char* call;
    const char* gw;
    std::uint32_t freq;
    int duplex;
};

// A loaded image with a repeater list in one group and a your-call list.
struct RouteImage : LoadedImage {
    // The default list holds two modules (Alpha, AlphaB) behind one gateway and Beta behind
    // another. Local and LocalB have a call but no gateway, Simplex has neither, and NoDup has a
    // gateway but duplex 0. Tests refer to these by list index 0–6, so the order matters.
    explicit RouteImage(std::initializer_list<Rpt> rpts = {
                            {"Alpha", 2, "JP1YAA A", "JP1YAA G", 439010000, 1},
                            {"AlphaB", 2, "JP1YAA B", "JP1YAA G", 1293000000, 1},
                            {"Beta", 2, "JP3YBB A", "JP3YBB G", 439090000, 1},
                            {"Local", 2, "JP5YCC A", "", 439500000, 1},
                            {"Simplex", 2, "", "", 145000000, 0},
                            {"NoDup", 2, "JP6YDD A", "JP6YDD G", 439700000, 0},
                            {"LocalB", 2, "JP5YCC B", "", 439600000, 1},
                        })
    {
        // Group 0 is given the whole list, so list index i and group-0 slot i coincide for every
        // row added below.
        SetRptGroupCount(img(), 0, static_cast<int>(rpts.size()));
        int i = 0;
        for (const Rpt& r : rpts)
            Add(i++, r);
        // One your-call entry, Friend with call JA1ABC. Names are 16 bytes and calls 8, so entry n
        // lies at kUrName + 16n and kUrCall + 8n.
        SetUrListCount(img(), 1);
        std::memcpy(img() + kUrName, Pad("Friend", 16).data(), 16);
        std::memcpy(img() + kUrCall, "JA1ABC  ", 8);
        // Route names such as the Internet entry come from this English catalog.
        // TheInternetTextIsCutAtACharacterBoundary swaps the source and puts this one back at its
        // end.
        cmcGTex::Instance().Reset();
        cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
    }

    void Add(int i, const Rpt& r)
    {
        // Starts from the default repeater record, so every field not set here keeps its default
        // value.
        datCh rec(img());
        rec.Read(kChDefaultRpt, 0);
        std::memcpy(rec.name, Pad(r.name, 16).data(), 16);
        std::memcpy(rec.rptCall, Pad(r.call, 8).data(), 8);
        std::memcpy(rec.gwCall, Pad(r.gw, 8).data(), 8);
        rec.rptMode = r.mode;
        rec.freq = r.freq;
        rec.duplex = static_cast<std::uint8_t>(r.duplex);
        // A duplex row gets a 5 MHz offset and a simplex row none. AccessClassChecksTheRepeater
        // later widens one offset to test the limit.
        rec.offset = r.duplex ? 5000000 : 0;
        rec.SetInUse(true);
        rec.Write(kChRepeater, i);
    }

    // Builds a DV channel in memory only; nothing is written to the image. Calls are blank-padded
    // to 8 the way the route functions compare them.
    datCh Channel(int duplex, const char* ur, const char* rpt1, const char* rpt2)
    {
        datCh ch(img());
        ch.mode = kModeDv;
        ch.duplex = static_cast<std::uint8_t>(duplex);
        std::memcpy(ch.urCall, Pad(ur, 8).data(), 8);
        std::memcpy(ch.rpt1Call, Pad(rpt1, 8).data(), 8);
        std::memcpy(ch.rpt2Call, Pad(rpt2, 8).data(), 8);
        return ch;
    }
};

// Each row gives duplex and UR, RPT1 and RPT2 calls, then the expected class, 11-character text,
// hop count and first display name. With duplex 0, every row reads as Direct, even a gateway
// route. Two modules of one gateway give class 3 named AlphaB. A call absent from the list appends
// '?' (class 7 or 8). A UR matching the your-call list shows its name Friend, and a gateway route
// to it counts 3 hops. Routing-form UR calls work only through the gateway with duplex.
TEST(DstarRoute, ClassifyDvRouteCases)
{
    RouteImage t;
    struct Case {
        int duplex;
        const char *ur, *rpt1, *rpt2;
        int routeClass;
        const char* text;
        int hops;
        const char* name1;
    };
    const Case cases[] = {
        {0, "CQCQCQ", "", "", 1, "Direct     ", 1, "CQCQCQ"},
        {1, "CQCQCQ", "", "", 1, "Direct     ", 1, "CQCQCQ"},
        {1, "CQCQCQ", "JP1YAA A", "JP1YAA A", 2, "Single     ", 1, "CQCQCQ"},
        {1, "", "", "JP1YAA A", 2, "Single     ", 1, "CQCQCQ"},
        {1, "CQCQCQ", "JP1YAA A", "JP1YAA G", 0, "?          ", 1, ""},
        {1, "CQCQCQ", "JP1YAA A", "JP1YAA B", 3, "Asist Link ", 1, "AlphaB"},
        {1, "CQCQCQ", "JQ9ZZZ A", "JQ9ZZZ A", 7, "Single?    ", 1, "CQCQCQ"},
        {1, "JA1ABC", "JP1YAA A", "JP1YAA G", 4, "Gateway    ", 3, "Friend"},
        {1, "JA1ABC", "JP1YAA A", "JP1YAA A", 2, "Single     ", 2, "Friend"},
        {1, "JA1ABC", "JP1YAA A", "JQ9ZZZ B", 8, "Asist Link?", 2, "Friend"},
        {1, "JA1ABC", "JP1YAA G", "", 4, "Gateway    ", 3, "Friend"},  // RPT2 takes the gateway
        {0, "JA1ABC", "JP1YAA A", "JP1YAA G", 1, "Direct     ", 1, "Friend"},
        {1, "/JP3YBBA", "JP1YAA A", "JP1YAA G", 4, "Gateway    ", 1, "Beta"},
        {1, "JP1YAA", "JP1YAA A", "JP1YAA G", 4, "Gateway    ", 3, "Internet"},  // to the own gateway
        {0, "/JP3YBBA", "JP1YAA A", "JP1YAA G", 0, "?          ", 1, ""},
        {1, "/JP3YBBA", "JP1YAA A", "JP1YAA A", 0, "?          ", 1, ""},
    };
    for (const Case& c : cases) {
        // The channel is classified in place, and the route fields read back below are written by
        // ClassifyDvRoute.
        datCh ch = t.Channel(c.duplex, c.ur, c.rpt1, c.rpt2);
        ClassifyDvRoute(ch);
        const std::string what = std::string(c.ur) + "/" + c.rpt1 + "/" + c.rpt2 + " dup " + std::to_string(c.duplex);
        EXPECT_EQ(int(ch.routeClass), c.routeClass) << what;
        EXPECT_EQ(std::string(ch.routeText, 11), c.text) << what;
        EXPECT_EQ(int(ch.routeHops), c.hops) << what;
        EXPECT_EQ(std::string(ch.routeName1, 16), Pad(c.name1, 16)) << what;
        // The calls themselves stay as they were.
        EXPECT_EQ(std::string(ch.urCall, 8), Pad(c.ur, 8)) << what;
    }
}

// The copies between RPT1 and RPT2 come first; then RPT1, the access
// repeater, loses a gateway's 'G' whichever way the copy went.
TEST(DstarRoute, NormalizeDvCallsFillsTheBlanksAndKeepsRpt1OffTheGateway)
{
    RouteImage t;
    struct Case {
        const char *ur, *rpt1, *rpt2;
        const char *urOut, *rpt1Out, *rpt2Out;
    };
    // In the third row, RPT2's gateway call is copied into the empty RPT1, and RPT1 then loses the
    // G, leaving the bare call. An empty UR becomes CQCQCQ. In the last row, RPT1 already names
    // module B and is kept.
    const Case cases[] = {
        {"", "", "", "CQCQCQ", "", ""},
        {"JA1ABC", "", "JP1YAA A", "JA1ABC", "JP1YAA A", "JP1YAA A"},
        {"", "", "JP1YAA G", "CQCQCQ", "JP1YAA", "JP1YAA G"},
        {"", "JP1YAA G", "", "CQCQCQ", "JP1YAA", "JP1YAA G"},
        {"", "JP1YAA G", "JP3YBB A", "CQCQCQ", "JP1YAA", "JP3YBB A"},
        {"", "JP1YAA B", "JP1YAA G", "CQCQCQ", "JP1YAA B", "JP1YAA G"},
    };
    for (const Case& c : cases) {
        datCh ch = t.Channel(1, c.ur, c.rpt1, c.rpt2);
        NormalizeDvCalls(ch);
        const std::string what = std::string(c.ur) + "/" + c.rpt1 + "/" + c.rpt2;
        EXPECT_EQ(std::string(ch.urCall, 8), Pad(c.urOut, 8)) << what;
        EXPECT_EQ(std::string(ch.rpt1Call, 8), Pad(c.rpt1Out, 8)) << what;
        EXPECT_EQ(std::string(ch.rpt2Call, 8), Pad(c.rpt2Out, 8)) << what;
    }
}

// EvaluateDvRoute takes the access repeater and destination as 16-character names and returns an
// access class and a route code. It may rewrite the destination field in place, which is why to is
// a mutable string checked afterwards. Route codes expected here: 5 for CQCQCQ, 6 for a your-call
// entry or unknown text, 8 for the Internet text, 4 for another gateway, 2 for another module
// behind the same gateway, 1 for the same repeater or no access, and 7 for a routing-form call to
// another gateway.
TEST(DstarRoute, EvaluateDvRouteCases)
{
    RouteImage t;
    struct Case {
        const char* from;
        const char* to;
        int accessClass;
        int routeCode;
        const char* toAfter;
    };
    const Case cases[] = {
        {"", "", 0, 0, ""},
        {"", "CQCQCQ", 0, 5, "CQCQCQ"},
        {"Alpha", "CQCQCQ", 3, 5, "CQCQCQ"},
        {"Alpha", "Friend", 3, 6, "Friend"},
        {"Alpha", "Internet", 3, 8, "Internet"},
        {"Alpha", "Beta", 3, 4, "Beta"},  // a DV repeater by its name, as by its call sign
        {"Alpha", "AlphaB", 3, 2, "AlphaB"},
        {"Alpha", "Alpha", 3, 1, "Alpha"},
        {"", "Beta", 0, 1, "Beta"},               // no access repeater to route from
        {"Alpha", "JP3YBB A", 3, 4, "JP3YBB A"},  // other gateway
        {"Alpha", "JP1YAA B", 3, 2, "JP1YAA B"},  // same gateway
        {"Alpha", "JP1YAA A", 3, 1, "JP1YAA A"},  // same repeater
        {"Local", "JP1YAA A", 2, 4, "JP1YAA A"},
        {"NoDup", "JP1YAA A", 1, 4, "JP1YAA A"},
        {"Nowhere", "JP3YBB A", 4, 1, "JP3YBB A"},
        {"Alpha", "UNKNOWN1", 3, 6, "UNKNOWN1"},
        {"Alpha", "/JP1YAAB", 3, 2, "JP1YAA B"},  // routing form back to the repeater form
        {"Alpha", "/JP5YCCB", 3, 0, ""},          // route 3 clears the text
        {"Alpha", "/JP3YBBA", 3, 7, "/JP3YBBA"},
    };
    // The destination is re-padded for each row because the previous call may have rewritten it.
    for (const Case& c : cases) {
        const std::string from = Pad(c.from, 16);
        std::string to = Pad(c.to, 16);
        // Both outputs start at -1, so a path that leaves one unset fails the comparison.
        int accessClass = -1, routeCode = -1;
        EvaluateDvRoute(t.img(), from.data(), to.data(), accessClass, routeCode, false, 2);
        const std::string what = std::string(c.from) + " -> " + c.to;
        EXPECT_EQ(accessClass, c.accessClass) << what;
        EXPECT_EQ(routeCode, c.routeCode) << what;
        EXPECT_EQ(to, Pad(c.toAfter, 16)) << what;
    }
}

TEST(DstarRoute, TheInternetTextIsCutAtACharacterBoundary)
{
    RouteImage t;
    // 15 letters and a double-byte character: the character does not fit the
    // 16-character field whole and is left out, never split.
    static const char* const kLines[] = {"#GI_AppInd_YourCallSign_List_Input", "ABCDEFGHIJKLMNO\x83\x41", "#"};
    cmcGTex::Instance().Reset();
    // The three-line source replaces the whole catalog, so only this one text is available until
    // the English table is restored.
    cmcGTex::Instance().SetSource(kLines, 3);
    EXPECT_EQ(InternetRouteText(), "ABCDEFGHIJKLMNO ");
    std::string to = "ABCDEFGHIJKLMNO ";
    int accessClass = -1, routeCode = -1;
    // The destination field holds exactly the cut text followed by a space, so it is recognised as
    // the Internet route, code 8.
    EvaluateDvRoute(t.img(), Pad("Alpha", 16).data(), to.data(), accessClass, routeCode, false, 2);
    EXPECT_EQ(routeCode, 8);
    // The English catalog is restored so later tests see the same texts that RouteImage installs.
    cmcGTex::Instance().Reset();
    cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
}

TEST(DstarRoute, AccessClassChecksTheRepeater)
{
    ScopedDestination dest(0);
    RouteImage t({{"Air", 2, "JP1YAA A", "JP1YAA G", 120000000, 1},
                  {"Wide", 2, "JP3YBB A", "JP3YBB G", 439010000, 1},
                  {"Ok", 2, "JP5YCC A", "", 439010000, 1}});
    // Row 1 is read back and given a 60 MHz offset. WriteBack stores it to the slot it was read
    // from, making the offset the only reason it fails the check.
    datCh wide(t.img());
    wide.Read(kChRepeater, 1);
    wide.offset = 60000000;
    wide.WriteBack();
    // Unchecked, row 0 is a full DV access repeater (class 3). Checked, its 120 MHz air-band
    // frequency demotes it to class 1. Row 2 has no gateway, giving 2, and index 2500 past the
    // list gives 4, as an unknown name does in EvaluateDvRoute.
    EXPECT_EQ(ClassifyAccessRpt(t.img(), 0, false), 3);
    EXPECT_EQ(ClassifyAccessRpt(t.img(), 0, true), 1);  // air band
    EXPECT_EQ(ClassifyAccessRpt(t.img(), 1, true), 1);  // offset above 59,999,999 Hz
    EXPECT_EQ(ClassifyAccessRpt(t.img(), 2, true), 2);
    EXPECT_EQ(ClassifyAccessRpt(t.img(), 2500, true), 4);

    // A mode or duplex that a channel record cannot hold (mode value 3, the
    // RPS duplex) makes no access repeater, checked or not.
    RouteImage rps({{"Rps", 3, "JP7YEE A", "JP7YEE G", 439010000, 3},
                    {"DvRps", 2, "JP8YFF A", "JP8YFF G", 439010000, 3},
                    {"Mode3", 3, "JP9YGG A", "JP9YGG G", 439010000, 1}});
    // Every combination of these three records and the check flag is expected to give class 1.
    for (int i = 0; i < 3; ++i)
        for (const bool check : {false, true})
            EXPECT_EQ(ClassifyAccessRpt(rps.img(), i, check), 1) << i << " " << check;
}

// Character code of allowed[class] is '1' where that route code is permitted. Class 3 allows 1, 2
// and 4–8 but refuses 0 and 3, while classes 1 and 4 allow nothing. Code 9 lies past every row.
TEST(DstarRoute, AccessRouteTable)
{
    // Allowed route codes 0..8 per access class 0..4.
    const char* allowed[5] = {"100001100", "000000000", "011001100", "011011111", "000000000"};
    for (int accessClass = 0; accessClass < 5; ++accessClass)
        for (int code = 0; code <= 8; ++code)
            EXPECT_EQ(IsAccessRouteAllowed(accessClass, code), allowed[accessClass][code] == '1')
                << accessClass << "/" << code;
    EXPECT_FALSE(IsAccessRouteAllowed(3, 9));
    // RouteCodeToDisplay maps route 6 to 0, 2 or 3 depending on its first argument, and route 8
    // with 0 to 1.
    EXPECT_EQ(RouteCodeToDisplay(0, 8), 1);
    EXPECT_EQ(RouteCodeToDisplay(2, 6), 2);
    EXPECT_EQ(RouteCodeToDisplay(3, 6), 3);
    EXPECT_EQ(RouteCodeToDisplay(0, 6), 0);
}

// Each row starts from unused memory channel 0 and expects SetDvRouteFromSelection to mark it in
// use as DV and fill UR, RPT1 and RPT2. With rpt2Mode 0, the route decides RPT2: the gateway for
// another gateway or the Internet, the other module for the same gateway, and blank otherwise.
// Mode 3 takes the access repeater's gateway, and mode 2 takes the repeater named or call given in
// rpt2. Without access, Beta is called directly by its repeater call.
TEST(DstarRoute, ApplyDvRouteWritesTheCalls)
{
    RouteImage t;
    struct Case {
        const char* from;
        const char* to;
        int rpt2Mode;
        const char* rpt2;
        const char *ur, *rpt1, *rpt2After;
    };
    const Case cases[] = {
        {"Alpha", "", 0, "", "", "", ""},
        {"Alpha", "CQCQCQ", 0, "", "CQCQCQ", "JP1YAA A", ""},
        {"Alpha", "Beta", 0, "", "/JP3YBBA", "JP1YAA A", "JP1YAA G"},
        {"Alpha", "AlphaB", 0, "", "CQCQCQ", "JP1YAA A", "JP1YAA B"},
        {"Alpha", "Alpha", 0, "", "CQCQCQ", "JP1YAA A", ""},
        {"Alpha", "Friend", 0, "", "JA1ABC", "JP1YAA A", ""},
        {"Alpha", "Friend", 3, "", "JA1ABC", "JP1YAA A", "JP1YAA G"},
        {"Alpha", "Friend", 2, "JP3YBB A", "JA1ABC", "JP1YAA A", "JP3YBB A"},
        {"Alpha", "Friend", 2, "AlphaB", "JA1ABC", "JP1YAA A", "JP1YAA B"},  // a linked repeater by its name
        {"Alpha", "Internet", 0, "", "JP1YAA", "JP1YAA A", "JP1YAA G"},
        {"", "Beta", 0, "", "JP3YBB A", "", ""},
        {"", "CQCQCQ", 0, "", "CQCQCQ", "", ""},
    };
    for (const Case& c : cases) {
        datCh ch(t.img());
        ch.Read(kChMemory, 0);  // not in use: takes the template first
        const std::string what = std::string(c.from) + " -> " + c.to;
        EXPECT_TRUE(SetDvRouteFromSelection(ch, Pad(c.from, 16).data(), Pad(c.to, 16).data(),
                                            Pad(c.rpt2, 16).data(), c.rpt2Mode, 2))
            << what;
        EXPECT_TRUE(ch.IsInUse()) << what;
        EXPECT_EQ(ch.mode, kModeDv) << what;
        EXPECT_EQ(std::string(ch.urCall, 8), Pad(c.ur, 8)) << what;
        EXPECT_EQ(std::string(ch.rpt1Call, 8), Pad(c.rpt1, 8)) << what;
        EXPECT_EQ(std::string(ch.rpt2Call, 8), Pad(c.rpt2After, 8)) << what;
        // With an access repeater, the channel takes its 439.01 MHz frequency and its duplex,
        // converted from the repeater's duplex 1. Without one, those fields are not checked.
        if (c.from[0]) {
            EXPECT_EQ(ch.freq, 439010000u) << what;
            EXPECT_EQ(ch.duplex, RptDupToChDup(1)) << what;
        }
    }
}

// The modules of a site share a name: the repeaters chosen for the access,
// the called station and RPT2 are the ones routed through, where they carry
// the name given; otherwise the name means the first that carries it.
TEST(DstarRoute, RepeatersChosenAmongOneNameAreRoutedThrough)
{
    // Two entries share one name and differ only in module, so the name alone would pick the
    // first, module A.
    RouteImage t({{"Shinjuku", 2, "JP1YIU A", "JP1YIU G", 439410000, 1},
                  {"Shinjuku", 2, "JP1YIU B", "JP1YIU G", 434540000, 1},
                  {"Chiba", 2, "JP1YJE A", "JP1YJE G", 439170000, 1}});
    // In the first row, access entry 1 puts module B in RPT1, and the other gateway gives route 4
    // with UR in routing form. In the third row, access 0 and called 1 lie behind one gateway,
    // giving route 2 with module B in RPT2. In the last row, entry 2 does not carry the name, so
    // both ends fall back to the first entry of that name: same repeater, route 1, blank RPT2.
    struct Case {
        const char *from, *to;
        int rpt2Mode;
        const char* rpt2;
        stDvRouteEntries entries;
        int routeCode;
        const char* calls;
    } cases[] = {
        {"Shinjuku", "Chiba", 0, "", {1, kRptNotFound, kRptNotFound}, 4, "/JP1YJEA|JP1YIU B|JP1YIU G"},
        {"Chiba", "Shinjuku", 0, "", {kRptNotFound, 1, kRptNotFound}, 4, "/JP1YIUB|JP1YJE A|JP1YJE G"},
        {"Shinjuku", "Shinjuku", 0, "", {0, 1, kRptNotFound}, 2, "CQCQCQ  |JP1YIU A|JP1YIU B"},
        {"Shinjuku", "Friend", 2, "Shinjuku", {1, kRptNotFound, 0}, 6, "JA1ABC  |JP1YIU B|JP1YIU A"},
        // Chosen entries that do not carry the name given.
        {"Shinjuku", "Shinjuku", 0, "", {2, 2, kRptNotFound}, 1, "CQCQCQ  |JP1YIU A|        "},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.from) + " -> " + c.to;
        std::string to = Pad(c.to, 16);
        int accessClass = -1, routeCode = -1;
        // Both functions receive the same chosen entries, so the route code and the written calls
        // must describe the same path.
        EvaluateDvRoute(t.img(), Pad(c.from, 16).data(), to.data(), accessClass, routeCode, false, 2, c.entries);
        EXPECT_EQ(routeCode, c.routeCode) << what;
        datCh ch(t.img());
        ch.Read(kChMemory, 0);
        ASSERT_TRUE(SetDvRouteFromSelection(ch, Pad(c.from, 16).data(), Pad(c.to, 16).data(), Pad(c.rpt2, 16).data(),
                                            c.rpt2Mode, 2, c.entries))
            << what;
        EXPECT_EQ(std::string(ch.urCall, 8) + "|" + std::string(ch.rpt1Call, 8) + "|" + std::string(ch.rpt2Call, 8),
                  c.calls)
            << what;
    }
}

// Your-call entries may share a name: the entry chosen is the one called,
// with the call sign a channel holds for it where one is given; otherwise
// the name means the first entry that carries it.
TEST(DstarRoute, YourCallEntriesChosenAmongOneNameAreCalled)
{
    RouteImage t;
    // Three your-call entries: Friend/JA1XYZ at index 1 and Club/JA1CLB at index 2 join the
    // fixture's Friend/JA1ABC at 0.
    SetUrListCount(t.img(), 3);
    std::memcpy(t.img() + kUrName + 16, Pad("Friend", 16).data(), 16);
    std::memcpy(t.img() + kUrCall + 8, "JA1XYZ  ", 8);
    std::memcpy(t.img() + kUrName + 32, Pad("Club", 16).data(), 16);
    std::memcpy(t.img() + kUrCall + 16, "JA1CLB  ", 8);
    // yourCall selects the entry by index, with kUrNotFound meaning none is chosen. A held call
    // sign replaces the entry's call only when the chosen entry carries the name given; the last
    // row's Club entry falls back to the first Friend's call.
    struct Case {
        const char* from;
        int rpt2Mode;
        int yourCall;
        const char* held;
        const char* calls;
    } cases[] = {
        {"Alpha", 0, kUrNotFound, "", "JA1ABC  |JP1YAA A|        "},
        {"Alpha", 0, 1, "", "JA1XYZ  |JP1YAA A|        "},
        {"Alpha", 3, 1, "", "JA1XYZ  |JP1YAA A|JP1YAA G"},
        {"", 0, 1, "", "JA1XYZ  |        |        "},
        {"Alpha", 3, 0, "JA1ABC B", "JA1ABC B|JP1YAA A|JP1YAA G"},
        // A chosen entry of another name: the first Friend, the call sign held for the other unused.
        {"Alpha", 0, 2, "JA1CLB B", "JA1ABC  |JP1YAA A|        "},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.from) + " -> Friend " + std::to_string(c.yourCall) + " " + c.held;
        stDvRouteEntries entries;
        entries.yourCall = c.yourCall;
        entries.yourCallSign = c.held;
        datCh ch(t.img());
        ch.Read(kChMemory, 0);
        ASSERT_TRUE(SetDvRouteFromSelection(ch, Pad(c.from, 16).data(), Pad("Friend", 16).data(), Pad("", 16).data(),
                                            c.rpt2Mode, 2, entries))
            << what;
        EXPECT_EQ(std::string(ch.urCall, 8) + "|" + std::string(ch.rpt1Call, 8) + "|" + std::string(ch.rpt2Call, 8),
                  c.calls)
            << what;
    }
}

// A repeater no longer in the list, or one whose mode or duplex a channel
// record cannot hold.
TEST(DstarRoute, ARouteThroughARepeaterItCannotUseWritesNothing)
{
    // Gone is no list entry. Rps has mode 3 with RPS duplex, and DvRps has DV mode with RPS
    // duplex, so none can become a channel's route.
    RouteImage t({{"Alpha", 2, "JP1YAA A", "JP1YAA G", 439010000, 1},
                  {"Rps", 3, "JP7YEE A", "JP7YEE G", 439010000, 3},
                  {"DvRps", 2, "JP8YFF A", "JP8YFF G", 439010000, 3}});
    const struct {
        const char* from;
        int rpt2Mode;
        const char* rpt2;
        int searchMode;
    } cases[] = {{"Gone", 0, "", 2}, {"Alpha", 2, "Gone", 2}, {"Rps", 0, "", 3}, {"DvRps", 0, "", 2}};
    for (const auto& c : cases) {
        datCh ch(t.img());
        ch.Read(kChMemory, 0);
        // The copy taken before the call is what the unchanged UR call is compared against.
        const datCh before = ch;
        EXPECT_FALSE(SetDvRouteFromSelection(ch, Pad(c.from, 16).data(), Pad("Friend", 16).data(),
                                             Pad(c.rpt2, 16).data(), c.rpt2Mode, c.searchMode))
            << c.from << " " << c.rpt2;
        EXPECT_FALSE(ch.IsInUse());
        EXPECT_EQ(std::string(ch.urCall, 8), std::string(before.urCall, 8));
    }
}

// GetRptType expectations: DV with a call and duplex is 0 and DV duplex without a call is 1. FM
// duplex is 2 and FM simplex is 3, even with a call. FM-N duplex is 4 and FM-N simplex is 5. Mode
// 3 and an unused record both read as 0.
TEST(DstarRoute, RepeaterTypesAndSameRepeater)
{
    ScopedDestination dest(0);
    // Builds a record outside any image with a blank gateway call, so only mode, call, frequency
    // and duplex vary between cases.
    auto rec = [](int mode, const char* call, std::uint32_t freq, int duplex) {
        datCh r;
        r.rptMode = mode;
        std::memcpy(r.rptCall, Pad(call, 8).data(), 8);
        std::memset(r.gwCall, ' ', 8);
        r.freq = freq;
        r.duplex = static_cast<std::uint8_t>(duplex);
        return r;
    };
    struct TypeCase {
        int mode;
        const char* call;
        int duplex;
        int type;
    };
    for (const TypeCase c : {TypeCase{2, "JP1YAA A", 1, 0}, TypeCase{2, "", 1, 1}, TypeCase{0, "", 1, 2},
                             TypeCase{0, "X", 0, 3}, TypeCase{1, "", 2, 4}, TypeCase{1, "", 0, 5},
                             TypeCase{3, "", 0, 0}}) {
        EXPECT_EQ(GetRptType(rec(c.mode, c.call, 145000000, c.duplex)), c.type) << c.mode << c.call << c.duplex;
    }
    datCh unused = rec(1, "", 0, 0);
    unused.SetInUse(false);
    EXPECT_EQ(GetRptType(unused), 0);

    // A DV record with RPS duplex becomes each type; an FM-N one keeps its mode.
    for (int type = 0; type < 6; ++type) {
        // Types 4 and 5 start from an FM-N record (mode 1), the rest from DV (mode 2). Each begins
        // with RPS duplex 3 and must read back as the type set.
        datCh r = rec(type >= 4 ? 1 : 2, "", 145000000, 3);
        SetRptType(type, r);
        EXPECT_EQ(GetRptType(r), type) << type;
    }

    struct SameCase {
        datCh a, b;
        bool same;
        const char* what;
    };
    // Without a call, FM repeaters match on frequency and mode whatever their duplex. With one
    // call, a match needs the same range class, which 145 and 145.5 MHz share and 439 MHz does
    // not. DV repeaters match on the full call, module included, regardless of frequency. Two DV
    // simplex records at 0 Hz do not match.
    const SameCase cases[] = {
        {rec(0, "", 145000000, 1), rec(0, "", 145000000, 2), true, "FM repeaters without call, same frequency"},
        {rec(0, "", 145000000, 1), rec(1, "", 145000000, 1), false, "FM and FM-N without call"},
        {rec(0, "JR1ABC", 145000000, 1), rec(1, "JR1ABC", 145500000, 1), true, "same call, same range class"},
        {rec(0, "JR1ABC", 145000000, 1), rec(1, "JR1ABC", 439000000, 1), false, "same call, other range class"},
        {rec(2, "JP1YAA A", 439000000, 1), rec(2, "JP1YAA A", 1293000000, 1), true, "DV repeaters by call"},
        {rec(2, "JP1YAA A", 439000000, 1), rec(2, "JP1YAA B", 439000000, 1), false, "DV other module"},
        {rec(2, "", 439000000, 0), rec(2, "", 439000000, 0), true, "DV simplex same frequency"},
        {rec(2, "", 0, 0), rec(2, "", 0, 0), false, "DV simplex without frequency"},
        {rec(0, "", 145000000, 0), rec(0, "", 145000000, 0), true, "FM simplex"},
        {rec(0, "", 145000000, 0), rec(1, "", 145000000, 0), false, "FM and FM-N simplex"},
        {rec(2, "JP1YAA A", 439000000, 1), rec(0, "JP1YAA A", 439000000, 1), false, "DV and FM"},
    };
    // Each pair is checked both ways, so IsSameRpt must give the same answer whichever record
    // comes first.
    for (const SameCase& c : cases) {
        EXPECT_EQ(IsSameRpt(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(IsSameRpt(c.b, c.a), c.same) << c.what << " (swapped)";
    }
}

TEST(DstarRoute, LinkableRepeaters)
{
    RouteImage t;
    // Entries 0 and 1 share a gateway call, and an entry links with itself, while 0 and 2 have
    // different gateways. Entries 3 and 6 (Local, LocalB) have no gateway, and 4 (Simplex) has no
    // call. The mode-3 variant refuses even the same-gateway DV pair.
    EXPECT_TRUE(IsDvRptLinkable(t.img(), 0, 1));   // same gateway
    EXPECT_TRUE(IsDvRptLinkable(t.img(), 0, 0));
    EXPECT_FALSE(IsDvRptLinkable(t.img(), 0, 2));
    EXPECT_FALSE(IsDvRptLinkable(t.img(), 3, 6));  // no gateway
    EXPECT_FALSE(IsDvRptLinkable(t.img(), 4, 4));  // no call sign
    EXPECT_FALSE(IsMode3RptLinkable(t.img(), 0, 1));
}

TEST(DstarRoute, RepeaterOrderTablesCountsAndGateways)
{
    RouteImage t({{"A1", 2, "JP1YAA A", "JP1YAA G", 439010000, 1},
                  {"A2", 2, "JP1YAA B", "JP1YAA G", 439020000, 1},
                  {"A3", 2, "JP1YAA C", "JP1YAA G", 439030000, 1},
                  {"B1", 2, "JP3YBB A", "JP3YBB G", 439040000, 1},
                  {"C1", 2, "JP5YCC A", "", 439050000, 1}});
    std::uint8_t* img = t.img();
    // Group 0 takes the first three records and group 2 the next two, leaving group 1 empty. An
    // empty group's first index equals the next group's (3), and record 4 is slot 1 of group 2.
    SetRptGroupCount(img, 0, 3);
    SetRptGroupCount(img, 2, 2);
    EXPECT_EQ(GetRptGroupFirst(img, 1), 3);
    EXPECT_EQ(GetRptGroupFirst(img, 2), 3);
    EXPECT_EQ(GetRptGroupOfIndex(img, 4), 2);
    EXPECT_EQ(GetRptSlotInGroup(img, 4), 1);

    // The stored form has each group's first position, 0xFFFF for an empty group, and an end mark
    // after the five entries. Modules B and C of the first gateway point at entry 0 and lose their
    // own gateway call. Entry 3 points at itself, and entry 4, without a gateway, at 0xFFFF.
    BuildRptListOrder(img);
    EXPECT_EQ(GetBe16(img + kRptGroupFirst), 0);
    EXPECT_EQ(GetBe16(img + kRptGroupFirst + 2), 0xFFFF);
    EXPECT_EQ(GetBe16(img + kRptGroupFirst + 4), 3);
    EXPECT_EQ(GetBe16(img + kRptOrder + 2 * 5), 0xFFFF);
    datCh r(img);
    for (int i : {1, 2}) {
        r.Read(kChRepeater, i);
        EXPECT_EQ(r.gwIndex, 0) << i;
        EXPECT_EQ(std::string(r.gwCall, 8), "        ") << i;
    }
    EXPECT_EQ(r.Read(kChRepeater, 3).gwIndex, 3);
    EXPECT_EQ(r.Read(kChRepeater, 4).gwIndex, 0xFFFF);

    // Loading again gives every entry its gateway and the group counts.
    SetRptGroupCount(img, 0, 0);
    SetRptGroupCount(img, 2, 0);
    InitRptGroupCounts(img);
    ApplyRptListOrder(img);
    EXPECT_EQ(GetRptGroupCount(img, 0), 3);
    EXPECT_EQ(GetRptGroupCount(img, 1), 0);
    EXPECT_EQ(GetRptGroupCount(img, 2), 2);
    for (int i : {0, 1, 2})
        EXPECT_EQ(std::string(r.Read(kChRepeater, i).gwCall, 8), "JP1YAA G") << i;
    EXPECT_EQ(std::string(r.Read(kChRepeater, 3).gwCall, 8), "JP3YBB G");
    EXPECT_EQ(std::string(r.Read(kChRepeater, 4).gwCall, 8), "        ");
}

// First-position tables from a file that do not rise, or lie past the list,
// leave their groups empty: no count is negative, the sum stays within the list.
TEST(DstarRoute, DamagedFirstPositionTables)
{
    struct Case {
        const char* what;
        std::vector<int> firsts;  // groups 0.. ; 0xFFFF empty
        int total;
        std::vector<int> counts;
    };
    // In the falling row, group 1's first position 6 lies past group 2's 4, so group 1 is emptied.
    // Group 0 then runs to position 4 and group 2 takes positions 4–9, six entries. In the
    // group-0-late row, positions 2–4 give group 0 three entries.
    const Case cases[] = {
        {"rising", {0, 0xFFFF, 3}, 5, {3, 0, 2}},
        {"falling", {0, 6, 4}, 10, {4, 0, 6}},
        {"past the list", {0, 50}, 10, {10, 0}},
        {"repeated", {0, 4, 4}, 8, {4, 0, 4}},
        {"group 0 late", {2, 0xFFFF}, 5, {3, 0}},
        {"out of range", {0, 3000}, 5, {5, 0}},
    };
    for (const Case& c : cases) {
        RouteImage t({});
        std::uint8_t* img = t.img();
        // All first-position slots start at 0xFFFF, so groups past the row's list read as empty.
        std::memset(img + kRptGroupFirst, 0xFF, kRptGroupCount * 2);
        for (std::size_t g = 0; g < c.firsts.size(); ++g)
            PutBe16(img + kRptGroupFirst + 2 * g, c.firsts[g]);
        for (int p = 0; p < c.total; ++p)
            PutBe16(img + kRptOrder + 2 * p, p);
        // The end mark after total entries fixes the list length that the counts must fit in.
        PutBe16(img + kRptOrder + 2 * c.total, 0xFFFF);
        InitRptGroupCounts(img);
        for (std::size_t g = 0; g < c.counts.size(); ++g)
            EXPECT_EQ(GetRptGroupCount(img, int(g)), c.counts[g]) << c.what << " group " << g;
        EXPECT_LE(GetRptListCount(img), c.total) << c.what;
    }

    // A whole order table without an end mark counts 2,500 entries; a record
    // number past the list gives the default entry.
    RouteImage t({});
    std::uint8_t* img = t.img();
    for (int p = 0; p < kRptCount; ++p)
        PutBe16(img + kRptOrder + 2 * p, p == 7 ? 4000 : p);
    std::memset(img + kRptGroupFirst, 0xFF, kRptGroupCount * 2);
    PutBe16(img + kRptGroupFirst, 0);
    InitRptGroupCounts(img);
    EXPECT_EQ(GetRptListCount(img), kRptCount);
    ApplyRptListOrder(img);
    // The default record is read from the fixture's default image, which these steps leave
    // untouched.
    datCh def(t.defaults.Bytes());
    def.Read(kChDefaultRpt, 0);
    EXPECT_EQ(datCh(img).Read(kChRepeater, 7).freq, def.freq);
}

TEST(DstarRoute, RepeaterGroupLabel)
{
    RouteImage t({});
    // Group index 4 is printed as 05, so labels number groups from 1. With a second argument of 1
    // the label starts with a space, and with 0 it starts with the number.
    std::memcpy(t.img() + kRptGroupNames + 16 * 4, Pad("Kanto", 16).data(), 16);
    std::string label;
    FormatRptGroupLabel(label, t.img(), 4, 1);
    EXPECT_EQ(label, " 05: Kanto           ");
    FormatRptGroupLabel(label, t.img(), 49, 0);
    EXPECT_EQ(label.substr(0, 4), "50: ");
}

TEST(DstarRoute, YourCallOrderRoundTrip)
{
    RouteImage t({});
    std::uint8_t* img = t.img();
    const char* calls[3] = {"JA1AAA  ", "JA2BBB  ", "JA3CCC  "};
    for (int i = 0; i < 3; ++i)
        std::memcpy(img + kUrCall + 8 * i, calls[i], 8);
    // The radio's order: 2, 0, 1.
    const int order[4] = {2, 0, 1, 0xFFFF};
    // The stored order lists record numbers by list position and ends at 0xFFFF, so positions 0, 1
    // and 2 name records 2, 0 and 1.
    for (int p = 0; p < 4; ++p)
        PutBe16(img + kUrOrder + 2 * p, order[p]);
    InitUrListCount(img);
    EXPECT_EQ(GetUrListCount(img), 3);
    // Applying the order moves call records so that position 0 holds JA3CCC and position 2 holds
    // JA2BBB. Building the order again then writes 0, 1, 2 with the end mark at position 3.
    ApplyUrListOrder(img);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img + kUrCall), 8), calls[2]);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img + kUrCall + 16), 8), calls[1]);
    BuildUrListOrder(img);
    EXPECT_EQ(GetBe16(img + kUrOrder + 2), 1);
    EXPECT_EQ(GetBe16(img + kUrOrder + 6), 0xFFFF);
}

TEST(DstarRoute, DrSelections)
{
    RouteImage t;
    std::uint8_t* img = t.img();
    // Selections are stored big-endian at kDrSel + slot × kDrSelStride. Slot 2 is never written
    // here and reads back as -1.
    PutBe16(img + kDrSel + kDrSelFromRpt, 3);
    PutBe16(img + kDrSel + kDrSelStride + kDrSelFromRpt, 9);
    PutBe16(img + kDrSel + kDrSelStride + kDrSelToRpt, 2);
    EXPECT_EQ(GetDrFromRpt(img, 0), 3);
    EXPECT_EQ(GetDrFromRpt(img, 2), -1);
    EXPECT_EQ(GetDrToRpt(img, 1, 0), 2);
    EXPECT_TRUE(IsDrFromRpt(img, 9, 1));
    EXPECT_FALSE(IsDrToRpt(img, 0xFFFF, 0));

    // The range applies to the stored repeater number, not the slot: slot 0's 3 lies within 0–5
    // and returns to the default, while slot 1's 9 does not and stays.
    ResetDrFromRptInRange(img, 0, 5);
    EXPECT_EQ(GetDrFromRpt(img, 0), GetDrFromRpt(t.defaults.Bytes(), 0));
    EXPECT_EQ(GetDrFromRpt(img, 1), 9);
    ResetAllDrRpt(img);
    EXPECT_EQ(GetDrToRpt(img, 1, 0), 0xFFFF);
}

TEST(DstarRoute, UseFromFollowsTypeAndFrequency)
{
    ScopedDestination dest(0);
    RouteImage t({{"Dv", 2, "JP1YAA A", "JP1YAA G", 439010000, 1},
                  {"DvNoDup", 2, "JP1YAA B", "JP1YAA G", 439010000, 0},
                  {"Simplex", 2, "", "", 145000000, 0},
                  {"Air", 0, "", "", 120000000, 1}});
    std::uint8_t* img = t.img();
    // The call returns whether any record changed, so repeating it returns false. Value 1 reaches
    // the DV duplex entry and the simplex one, while the DV entry with duplex 0 and the FM
    // air-band entry stay 0.
    EXPECT_TRUE(SetRptUseFromInRange(img, 1, cmcRange<int>(0, 10)));
    EXPECT_FALSE(SetRptUseFromInRange(img, 1, cmcRange<int>(0, 10)));  // nothing left to change
    datCh r(img);
    EXPECT_EQ(r.Read(kChRepeater, 0).useFrom, 1);
    EXPECT_EQ(r.Read(kChRepeater, 1).useFrom, 0);
    EXPECT_EQ(r.Read(kChRepeater, 2).useFrom, 1);
    EXPECT_EQ(r.Read(kChRepeater, 3).useFrom, 0);
    // Range 0..0 limits the change to record 0, so record 2 keeps its 1.
    EXPECT_TRUE(SetRptUseFromInRange(img, 0, cmcRange<int>(0, 0)));
    EXPECT_EQ(r.Read(kChRepeater, 0).useFrom, 0);
    EXPECT_EQ(r.Read(kChRepeater, 2).useFrom, 1);
}

// Grey-out and key-lock decisions of the memory-channel and repeater cells,
// through the cell services the model user interface installs.
TEST(DstarRoute, CellHelpersGreyAndLockByModeAndType)
{
    // The counters are static so the captureless hook lambdas can reach them. silver counts
    // grey-outs and locked counts key locks.
    static int silver = 0, locked = 0;
    SetCellStyleHooks({[](cmcCellCapsule&) { ++silver; }, [](cmcCellCapsule&, int) { ++locked; }});
    cmcCellObj obj;
    cmcCellCapsule capsule;
    capsule.cell = &obj;
    // Resets both counters, the cell id and the display text before each call, so every
    // expectation sees only that call's effects.
    auto run = [&](int cellId, auto fn) {
        silver = locked = 0;
        obj.cellId = cellId;
        capsule.displayText.clear();
        return fn();
    };

    datCh ch;
    ch.mode = kModeFm;
    ch.toneMode = 1;  // TONE
    ch.duplex = 0;
    // In TONE mode with duplex 0, the tone-frequency cell stays active (0) while the TSQL and
    // offset cells are greyed (1).
    EXPECT_EQ(run(cell::CL_Mch_TONE_Freq, [&] { return GreyOutMchToneCell(capsule, ch); }), 0);
    EXPECT_EQ(run(cell::CL_Mch_TSQL_Freq, [&] { return GreyOutMchToneCell(capsule, ch); }), 1);
    EXPECT_EQ(silver, 1);
    EXPECT_EQ(run(cell::CL_Mch_Offset_Freq, [&] { return GreyOutMchToneCell(capsule, ch); }), 1);
    EXPECT_EQ(run(cell::CL_Mch_Digital_Sql, [&] { return GreyOutMchModeCell(capsule, ch, 0); }), 1);
    EXPECT_EQ(run(cell::CL_Mch_Decode, [&] { return DashMchModeCell(capsule, ch); }), 1);
    // For the digital code cell the helper returns 0 but still shows '---' and locks the key once;
    // run cleared both just before.
    EXPECT_EQ(run(cell::CL_Mch_Digital_Code, [&] { return DashMchModeCell(capsule, ch); }), 0);
    EXPECT_EQ(capsule.displayText, "---");
    EXPECT_EQ(locked, 1);
    // Once the channel is unused, the digital squelch cell is no longer greyed.
    ch.SetInUse(false);
    EXPECT_EQ(run(cell::CL_Mch_Digital_Sql, [&] { return GreyOutMchModeCell(capsule, ch, 0); }), 0);

    datCh rpt;
    rpt.rptMode = 2;  // DV simplex: no call sign
    std::memset(rpt.rptCall, ' ', 8);
    // For this DV record without a call, the duplex cell is disabled and locked, while the
    // frequency cell stays enabled.
    EXPECT_EQ(run(cell::CL_Repeater_List_Dup, [&] { return DisableRptCellByType(capsule, rpt, 0); }), 1);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(run(cell::CL_Repeater_List_Freq, [&] { return DisableRptCellByType(capsule, rpt, 0); }), 0);
    EXPECT_EQ(run(cell::CL_Repeater_List_Offset_Freq, [&] { return GreyOutRptCell(capsule, rpt); }), 1);
    // Setting the repeater tone value leaves the tone-frequency cell active, returning 0.
    rpt.rptTone = 2;
    EXPECT_EQ(run(cell::CL_Repeater_List_Tone_Freq, [&] { return GreyOutRptCell(capsule, rpt); }), 0);
    // Hooks are cleared so no later test calls into these lambdas.
    SetCellStyleHooks({});
}

}  // namespace
