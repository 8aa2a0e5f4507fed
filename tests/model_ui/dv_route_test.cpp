// What the D-STAR dialogs compute, apart from their widgets: the DR route
// of the Repeater Setting dialog (stored routes taken over or not, refused
// combinations, OK on a route the dialog does not allow) and the lists of
// the Call Sign Setting dialog by mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/gtex.h"
#include "dstar_fixture.h"
#include "image/dstar_route.h"
#include "image/steps.h"
#include "model_ui/dstar/dv_call_lists.h"
#include "model_ui/dstar/dv_route.h"

namespace {

constexpr int kDvRpt = 2, kFm = 0;

// The source row of a source code.
int SourceRow(const indDvCallLists& lists, int code)
{
    const std::vector<int>& codes = lists.SourceCodes();
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
}

class DvRoute : public DstarTest {
protected:
    DvRoute()
    {
        AddRpt(0, "Alpha", "JP1YAA A", "JP1YAA G", kDvRpt, 439010000, 1, 5000000);   // with a gateway
        AddRpt(0, "Local", "JP5YCC A", "", kDvRpt, 439500000, 1, 5000000);           // without
        AddRpt(0, "Simplex", "", "", kDvRpt, 145000000, 0);                          // no duplex
        AddRpt(0, "", "JP6YDD A", "JP6YDD G", kDvRpt, 439700000, 1, 5000000);        // no name
        AddRpt(1, "FM only", "K1ABC  C", "", kFm, 146940000, 1, 600000);
        AddYourCall("Friend", "JA1ABC");
    }

    datCh Channel(const char* ur, const char* rpt1, const char* rpt2) { return DvChannel(145500000, ur, rpt1, rpt2); }
    indDvCallLists Lists(int mode, int searchMode = kDvSearchDv, const char* access = "")
    {
        return indDvCallLists(t.img(), mode, kModeDv, searchMode, ToDvField<16>(access), true);
    }
};

TEST_F(DvRoute, ARouteThroughRepeatersNotInTheListOpensEmpty)
{
    datCh channel = Channel("JA1ABC", "XX1XXX A", "XX2XXX B");
    ASSERT_EQ(channel.routeClass, 8u);  // assist link through repeaters the list lacks
    indDvRoute route(t.img(), true);
    route.Begin(channel);
    EXPECT_FALSE(route.TookOverStoredRoute());
    EXPECT_EQ(route.AccessText(), "");
    EXPECT_EQ(route.CalledText(), "CQCQCQ");
    EXPECT_EQ(Calls(route.Work()), "CQCQCQ  |        |        ");
}

TEST_F(DvRoute, AnAccessRepeaterThatCannotMakeTheRouteResetsTheCalledStation)
{
    indDvRoute route(t.img(), true);
    route.Begin(Channel("", "", ""));
    route.TypeCalled("JP1YAA A");
    const int searchMode = route.SearchMode(), routeCode = route.RouteCode();
    route.SetSearchMode(kDvSearchDv);  // as the access picker sets it
    route.TakeAccess(ToDvField<16>("Local"), searchMode, routeCode);
    EXPECT_EQ(route.AccessClass(), 2);  // no gateway: no call through another gateway
    EXPECT_EQ(route.CalledText(), "CQCQCQ");
    EXPECT_EQ(Calls(route.Work()), "CQCQCQ  |JP5YCC A|        ");
}

TEST_F(DvRoute, OkOnARouteTheDialogDoesNotAllowLeavesBlankCallSignsAndTheChannelsFrequency)
{
    datCh channel = Channel("", "", "");
    indDvRoute route(t.img(), true);
    route.Begin(channel);
    route.SetSearchMode(kDvSearchDv);
    route.TakeAccess(ToDvField<16>("Local"), kDvSearchNone, 5);
    EXPECT_EQ(route.Work().freq, 439500000u);  // the access repeater's, while the route holds
    route.TypeCalled("/JP3YBBA");              // a gateway call through a repeater without one
    EXPECT_FALSE(IsAccessRouteAllowed(route.AccessClass(), route.RouteCode()));
    EXPECT_TRUE(route.Finish(channel));
    EXPECT_EQ(Calls(channel), "        |        |        ");
    EXPECT_EQ(channel.freq, 145500000u);
}

TEST_F(DvRoute, TheSourcesAndNamesFollowTheMode)
{
    // RPT1: "not used" instead of "CQCQCQ" and the your-call list; it gives blanks.
    indDvCallLists rpt1 = Lists(kDvModeRpt1);
    ASSERT_GE(rpt1.Sources().size(), 2u);
    EXPECT_EQ(rpt1.SourceCodes()[0], kDvSourceNotUsed);
    EXPECT_EQ(rpt1.SourceCodes()[1], kDvSourceAllRepeaters);
    rpt1.SelectSource(0);
    EXPECT_TRUE(rpt1.OkEnabled());
    EXPECT_EQ(DvFieldText(rpt1.Result()), "");

    // The called station with the mode-3 repeaters: the internet comes last.
    indDvCallLists called = Lists(kDvModeCalled, kDvSearchMode3);
    EXPECT_EQ(called.SourceCodes().back(), kDvSourceInternet);
    called.SelectSource(static_cast<int>(called.Sources().size()) - 1);
    EXPECT_EQ(std::string(called.Result().data(), 16), InternetRouteText());
    EXPECT_EQ(Lists(kDvModeCalled).SourceCodes().back(), kDvSourceFirstGroup + 49);

    // The access repeater: DV repeaters with a duplex only, a nameless one
    // under its call sign; a group of FM repeaters only shows the placeholder.
    indDvCallLists access = Lists(kDvModeAccess);
    access.SelectSource(2);  // group 01
    EXPECT_EQ(access.Names(), (std::vector<std::string>{"Alpha", "Local", "JP6YDD A"}));
    access.SelectName(2);
    EXPECT_EQ(DvFieldText(access.Result()), "JP6YDD A");
    access.SelectSource(3);  // group 02
    EXPECT_TRUE(access.NamesPlaceholder());
    EXPECT_FALSE(access.OkEnabled());
    EXPECT_EQ(access.Names(), (std::vector<std::string>{"---"}));
}

TEST_F(DvRoute, TheCurrentValueIsPreselected)
{
    struct Case {
        int mode;
        const char* value;
        const char* rpt1;
        int source;
        std::string name;
        std::string call;
    } cases[] = {
        {kDvModeUr, "JA1ABC", "", kDvSourceYourCall, "Friend", "JA1ABC"},
        {kDvModeRpt2, "JP1YAA G", "JP1YAA A", kDvSourceFirstGroup, "Alpha", "JP1YAA G"},  // its gateway row
        {kDvModeRpt1, "JP5YCC A", "", kDvSourceFirstGroup, "Local", "JP5YCC A"},
        {kDvModeRpt1, "ZZ9ZZZ A", "", kDvSourceNotUsed, "---", "---"},                     // not found
        {kDvModeAccess, "Alpha", "", kDvSourceFirstGroup, "Alpha", "JP1YAA A"},
    };
    for (const Case& k : cases) {
        indDvCallLists lists = Lists(k.mode);
        const DvCall8 rpt1 = ToDvField<8>(k.rpt1);
        lists.Preselect(ToDvField<16>(k.value), &rpt1);
        EXPECT_EQ(lists.CurrentSource(), k.source) << k.value;
        const std::string name = lists.Names().empty() ? "" : lists.Names()[std::max(lists.NameRow(), 0)];
        const std::string call = lists.Calls().empty() ? "" : lists.Calls()[std::max(lists.CallRow(), 0)];
        EXPECT_EQ(name, k.name) << k.value;
        EXPECT_EQ(call, k.call) << k.value;
    }
}

}  // namespace

namespace {

class NamedRoutes : public NamedRptTest {
protected:
    indDvCallLists Lists(int mode, const char* access)
    {
        return indDvCallLists(t.img(), mode, kModeDv, kDvSearchDv, ToDvField<16>(access), true);
    }
    // The access repeater from its picker, as the dialog takes it.
    static void PickAccess(indDvRoute& route, const char* name)
    {
        const int searchMode = route.SearchMode(), routeCode = route.RouteCode();
        route.SetSearchMode(kDvSearchDv);
        route.TakeAccess(ToDvField<16>(name), searchMode, routeCode);
    }
    static void PickCalled(indDvRoute& route, const std::string& text)
    {
        route.TakeCalled(ToDvField<16>(text), route.SearchMode(), route.RouteCode());
    }
};

// Every route is made through Shinjuku from a channel without one, then
// reopened twice: on the record the dialog wrote and on the same call signs
// as a radio stores them. Each reopening takes the route over and OK
// without a change writes the same bytes.
TEST_F(NamedRoutes, RoutesToNamedRepeatersAreMadeByNameAndTakenOverOnReopen)
{
    const std::string internet = DvFieldText(ToDvField<16>(InternetRouteText()));
    const std::string same = cmcGTex::Instance().GetLine("GI_AppInd_Call_Sign_DR_Rpt2", 0);
    const std::string gateway = cmcGTex::Instance().GetLine("GI_AppInd_Call_Sign_DR_Rpt2", 1);
    // The access repeater is the same-repeater entry, not a linked one.
    const std::vector<std::string> linkable = {same, "Shinjuku B", gateway};
    struct Case {
        const char* what;
        std::string called;
        bool typed;
        int rpt2Entry;  // taken in the Repeater Select dialog, -1 none
        const char *ur, *rpt1, *rpt2;
        std::string calledShown;
        std::vector<std::string> rpt2Choices;
        std::string rpt2Shown;
    } cases[] = {
        {"gateway CQ picked", "Chiba", false, -1, "/JP1YJEA", "JP1YIU A", "JP1YIU G", "Chiba", {}, ""},
        {"gateway CQ typed by name", "Chiba", true, -1, "/JP1YJEA", "JP1YIU A", "JP1YIU G", "Chiba", {}, ""},
        {"gateway CQ typed by call", "JP1YJE A", true, -1, "/JP1YJEA", "JP1YIU A", "JP1YIU G", "Chiba", {}, ""},
        {"linked CQ picked", "Shinjuku B", false, -1, "CQCQCQ", "JP1YIU A", "JP1YIU B", "Shinjuku B", {}, ""},
        {"linked CQ typed by call", "JP1YIU B", true, -1, "CQCQCQ", "JP1YIU A", "JP1YIU B", "Shinjuku B", {}, ""},
        {"internet", InternetRouteText(), false, -1, "JP1YIU", "JP1YIU A", "JP1YIU G", internet, {gateway}, gateway},
        {"this repeater only", "Friend", false, 0, "JA1ABC", "JP1YIU A", "", "Friend", linkable, same},
    };
    for (const Case& k : cases) {
        const std::string calls = Pad(k.ur, 8) + "|" + Pad(k.rpt1, 8) + "|" + Pad(k.rpt2, 8);
        datCh channel = ShinjukuChannel("", "", "");
        indDvRoute made(t.img(), true);
        made.Begin(channel);
        PickAccess(made, "Shinjuku");
        if (k.typed)
            made.TypeCalled(k.called);
        else
            PickCalled(made, k.called);
        if (k.rpt2Entry >= 0)
            made.ChooseRpt2(k.rpt2Entry);
        EXPECT_EQ(Calls(made.Work()), calls) << k.what;
        ASSERT_TRUE(made.Finish(channel)) << k.what;
        channel.Write(kChSkip, 0);
        const std::string bytes = StoredChannelBytes();

        for (const bool fromRadio : {false, true}) {
            const std::string what = std::string(k.what) + (fromRadio ? ", as a radio stores it" : "");
            if (fromRadio)
                ShinjukuChannel(k.ur, k.rpt1, k.rpt2);
            datCh stored = StoredChannel();
            indDvRoute reopened(t.img(), true);
            reopened.Begin(stored);
            EXPECT_TRUE(reopened.TookOverStoredRoute()) << what;
            EXPECT_EQ(reopened.AccessText(), "Shinjuku") << what;
            EXPECT_EQ(reopened.CalledText(), k.calledShown) << what;
            EXPECT_EQ(reopened.Rpt2Choices(), k.rpt2Choices) << what;
            EXPECT_EQ(reopened.Rpt2Shown(), k.rpt2Shown) << what;
            EXPECT_EQ(Calls(reopened.Work()), calls) << what;
            ASSERT_TRUE(reopened.Finish(stored)) << what;
            stored.Write(kChSkip, 0);
            EXPECT_EQ(StoredChannelBytes(), bytes) << what;
        }
    }
}

TEST_F(NamedRoutes, TheCalledStationPickerListsTheNamedRepeatersTheAccessRepeaterAllows)
{
    struct Case {
        const char* access;
        int source;
        std::vector<std::string> names;
    } cases[] = {
        // Shinjuku itself, Chiba through the gateways, Shinjuku B on the same
        // gateway; not Ome, which has no gateway to be reached through.
        {"Shinjuku", kDvSourceAllRepeaters, {"Shinjuku", "Chiba", "Shinjuku B"}},
        {"Shinjuku", kDvSourceFirstGroup + 1, {"Shinjuku B"}},
        // Without a gateway only its own repeater is reached.
        {"Ome", kDvSourceAllRepeaters, {"Ome"}},
        // No access repeater: only "CQCQCQ" and your-call entries make a route.
        {"", kDvSourceAllRepeaters, {"---"}},
    };
    for (const Case& k : cases) {
        indDvCallLists called = Lists(kDvModeCalled, k.access);
        called.SelectSource(SourceRow(called, k.source));
        EXPECT_EQ(called.Names(), k.names) << k.access << " " << k.source;
    }

    // The called repeater of a stored route is preselected in its group.
    indDvCallLists called = Lists(kDvModeCalled, "Shinjuku");
    called.Preselect(ToDvField<16>("Chiba"), nullptr);
    EXPECT_EQ(called.CurrentSource(), kDvSourceFirstGroup);
    ASSERT_GE(called.NameRow(), 0);
    EXPECT_EQ(called.Names()[static_cast<std::size_t>(called.NameRow())], "Chiba");
}

// Mode value 3 and the RPS duplex come only from a file or the radio; a
// channel record holds neither.
TEST_F(NamedRoutes, ARepeaterWhoseModeOrDuplexAChannelCannotHoldIsNoAccessRepeater)
{
    AddRpt(1, "Rps", "JP1YRP A", "JP1YRP G", 3, 439350000, 3, 5000000);
    AddRpt(1, "Dv Rps", "JP1YRQ A", "JP1YRQ G", kRptModeDv, 439370000, 3, 5000000);
    indDvCallLists access = Lists(kDvModeAccess, "");
    access.SelectSource(SourceRow(access, kDvSourceAllRepeaters));
    EXPECT_EQ(access.Names(), (std::vector<std::string>{"Shinjuku", "Chiba", "Shinjuku B", "Ome"}));

    // Named all the same, neither gives the channel a code its record cannot hold.
    const struct {
        const char* name;
        int searchMode;
    } cases[] = {{"Rps", kDvSearchMode3}, {"Dv Rps", kDvSearchDv}};
    for (const auto& k : cases) {
        datCh channel = ShinjukuChannel("", "", "");
        indDvRoute route(t.img(), true);
        route.Begin(channel);
        const int searchMode = route.SearchMode(), routeCode = route.RouteCode();
        route.SetSearchMode(k.searchMode);
        route.TakeAccess(ToDvField<16>(k.name), searchMode, routeCode);
        if (route.Finish(channel))
            channel.Write(kChSkip, 0);
        datCh back(t.img());
        back.Read(kChSkip, 0);
        EXPECT_EQ(back.mode, kModeDv) << k.name;
        EXPECT_EQ(back.duplex, 1) << k.name;
    }
}

TEST_F(NamedRoutes, OkWithNothingChosenAddsNoChannelToAnUnusedRow)
{
    datCh row(t.img());
    row.Read(kChSkip, 1);
    ASSERT_FALSE(row.IsInUse());
    ClassifyDvRoute(row);
    indDvRoute route(t.img(), true);
    route.Begin(row);
    EXPECT_FALSE(route.Finish(row));
    EXPECT_FALSE(row.IsInUse());

    // An access repeater gives the new channel its frequency.
    PickAccess(route, "Shinjuku");
    EXPECT_TRUE(route.Finish(row));
    EXPECT_TRUE(row.IsInUse());
    EXPECT_EQ(row.freq, kShinjukuFreq);
    EXPECT_EQ(Calls(row), "CQCQCQ  |JP1YIU A|        ");
}

}  // namespace

namespace {

class SharedNames : public SharedNameRptTest {
protected:
    indDvCallLists Lists(int mode, const indDvRoute& route)
    {
        return indDvCallLists(t.img(), mode, kModeDv, route.SearchMode(), route.AccessName(), true,
                              route.AccessEntry());
    }
    // The name row `row` of a source picked, as the picker's OK gives it to the route.
    void Pick(indDvRoute& route, int mode, int source, int row)
    {
        indDvCallLists lists = Lists(mode, route);
        lists.SelectSource(SourceRow(lists, source));
        lists.SelectName(row);
        const int searchMode = route.SearchMode(), routeCode = route.RouteCode();
        if (mode == kDvModeAccess) {
            route.SetSearchMode(lists.ResultSearchMode());
            route.TakeAccess(lists.Result(), searchMode, routeCode, lists.ResultEntry());
        } else {
            route.TakeCalled(lists.Result(), searchMode, routeCode, lists.ResultEntry(), lists.ResultYourCall());
        }
    }
    // The call sign of the row a picker opens on.
    std::string Preselected(int mode, const indDvRoute& route)
    {
        indDvCallLists lists = Lists(mode, route);
        if (mode == kDvModeAccess)
            lists.Preselect(route.AccessName(), nullptr, route.AccessEntry());
        else
            lists.Preselect(route.Called(), nullptr, route.CalledEntry(), route.CalledYourCall());
        return lists.CallRow() < 0 ? "" : lists.Calls()[static_cast<std::size_t>(lists.CallRow())];
    }
    std::string Shown(const indDvRoute& route)
    {
        return route.UrText() + "|" + route.Rpt1Text() + "|" + route.Rpt2Text();
    }
};

// Every kind of route as a radio stores it, through the second module of a
// name as much as the first, to the second your-call entry of a name and to
// a UR with a module letter that its your-call entry lacks: reopened, the
// dialog names the entries the call signs name, the pickers open on them,
// and OK without a change writes the same bytes.
TEST_F(SharedNames, EveryRouteReopensOnTheEntriesItsCallSignsName)
{
    const std::string same = cmcGTex::Instance().GetLine("GI_AppInd_Call_Sign_DR_Rpt2", 0);
    const std::string gateway = cmcGTex::Instance().GetLine("GI_AppInd_Call_Sign_DR_Rpt2", 1);
    const std::string internet = DvFieldText(ToDvField<16>(InternetRouteText()));
    struct Case {
        const char* what;
        const char *ur, *rpt1, *rpt2;
        const char *access, *called;
        std::string rpt2Shown;
        const char* calledRow = nullptr;  // the call sign the called picker opens on, where checked
    } cases[] = {
        {"gateway, access second, called second", "/JP1YJEB", "JP1YIU B", "JP1YIU G", "Shinjuku", "Chiba", ""},
        {"gateway to the second", "/JP1YIUB", "JP1YJE A", "JP1YJE G", "Chiba", "Shinjuku", ""},
        {"linked to the second", "CQCQCQ", "JP1YIU A", "JP1YIU B", "Shinjuku", "Shinjuku", ""},
        {"linked from the second", "CQCQCQ", "JP1YIU B", "JP1YIU A", "Shinjuku", "Shinjuku", ""},
        {"this repeater only, CQ", "CQCQCQ", "JP1YIU B", "", "Shinjuku", "CQCQCQ", ""},
        {"this repeater only, your-call", "JA1ABC", "JP1YIU B", "", "Shinjuku", "Friend", same},
        {"your-call via the first", "JA1ABC", "JP1YIU B", "JP1YIU A", "Shinjuku", "Friend", "Shinjuku"},
        {"your-call via the second", "JA1ABC", "JP1YIU A", "JP1YIU B", "Shinjuku", "Friend", "Shinjuku"},
        {"your-call via the gateway", "JA1ABC", "JP1YIU B", "JP1YIU G", "Shinjuku", "Friend", gateway},
        {"internet", "JP1YIU", "JP1YIU B", "JP1YIU G", "Shinjuku", internet.c_str(), gateway},
        {"second your-call, no repeater", "JA1XYZ", "", "", "", "Friend", "", "JA1XYZ"},
        {"second your-call, this repeater only", "JA1XYZ", "JP1YIU B", "", "Shinjuku", "Friend", same, "JA1XYZ"},
        {"second your-call via the gateway", "JA1XYZ", "JP1YIU B", "JP1YIU G", "Shinjuku", "Friend", gateway, "JA1XYZ"},
        {"second your-call via the first", "JA1XYZ", "JP1YIU B", "JP1YIU A", "Shinjuku", "Friend", "Shinjuku",
         "JA1XYZ"},
        {"module your-call, no repeater", "JA1ABC B", "", "", "", "Friend", "", "JA1ABC"},
        {"module your-call, this repeater only", "JA1ABC B", "JP1YIU B", "", "Shinjuku", "Friend", same, "JA1ABC"},
        {"module your-call via the gateway", "JA1ABC B", "JP1YIU B", "JP1YIU G", "Shinjuku", "Friend", gateway,
         "JA1ABC"},
        {"module your-call via the first", "JA1ABC B", "JP1YIU B", "JP1YIU A", "Shinjuku", "Friend", "Shinjuku",
         "JA1ABC"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        datCh channel = k.rpt1[0] ? SiteChannel(k.ur, k.rpt1, k.rpt2) : DvChannel(439410000, k.ur, "", "");
        const std::string bytes = StoredChannelBytes();
        indDvRoute route(t.img(), true);
        route.Begin(channel);
        EXPECT_TRUE(route.TookOverStoredRoute());
        EXPECT_EQ(route.AccessText(), k.access);
        EXPECT_EQ(route.CalledText(), k.called);
        EXPECT_EQ(route.Rpt2Shown(), k.rpt2Shown);
        EXPECT_EQ(Shown(route), TrimRightBlanks(k.ur) + "|" + k.rpt1 + "|" + k.rpt2);
        // The pickers open on the same entries.
        EXPECT_EQ(Preselected(kDvModeAccess, route), k.rpt1);
        if (k.calledRow) {
            EXPECT_EQ(Preselected(kDvModeCalled, route), k.calledRow);
        }
        ASSERT_TRUE(route.Finish(channel));
        channel.Write(kChSkip, 0);
        EXPECT_EQ(StoredChannelBytes(), bytes);
    }
}

// The pickers list both modules of a name; the row picked is the repeater
// routed to, and the pickers reopen on it.
TEST_F(SharedNames, TheModulePickedIsTheOneRoutedTo)
{
    datCh channel = SiteChannel("", "", "");
    indDvRoute route(t.img(), true);
    route.Begin(channel);
    indDvCallLists access = Lists(kDvModeAccess, route);
    access.SelectSource(SourceRow(access, kDvSourceFirstGroup));
    EXPECT_EQ(access.Names(), (std::vector<std::string>{"Shinjuku", "Shinjuku"}));

    Pick(route, kDvModeAccess, kDvSourceFirstGroup, 1);
    EXPECT_EQ(route.AccessEntry(), shinjukuB);
    EXPECT_EQ(route.Work().freq, 434540000u);
    EXPECT_EQ(Preselected(kDvModeAccess, route), "JP1YIU B");

    struct Case {
        int source, row;
        const char* calls;
        const char* preselected;
    } cases[] = {
        {kDvSourceFirstGroup + 1, 1, "/JP1YJEB|JP1YIU B|JP1YIU G", "JP1YJE B"},  // the second Chiba
        {kDvSourceFirstGroup + 1, 0, "/JP1YJEA|JP1YIU B|JP1YIU G", "JP1YJE A"},
        {kDvSourceFirstGroup, 0, "CQCQCQ|JP1YIU B|JP1YIU A", "JP1YIU A"},  // the first Shinjuku, linked
        {kDvSourceFirstGroup, 1, "CQCQCQ|JP1YIU B|", "JP1YIU B"},          // the access repeater itself
        {kDvSourceAllRepeaters, 3, "/JP1YJEB|JP1YIU B|JP1YIU G", "JP1YJE B"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.calls);
        Pick(route, kDvModeCalled, k.source, k.row);
        EXPECT_EQ(Shown(route), k.calls);
        EXPECT_EQ(Preselected(kDvModeCalled, route), k.preselected);
    }
}

// Linked repeaters of one name are separate RPT2 choices; the one taken
// stays taken when the choices are made again on reopening.
TEST_F(SharedNames, LinkedRepeatersOfOneNameAreSeparateRpt2Choices)
{
    AddRpt(2, "Shinjuku", "JP1YIU C", "JP1YIU G", kRptModeDv, 434600000, 1, kOffset);
    datCh channel = SiteChannel("JA1ABC", "JP1YIU A", "JP1YIU C");
    const std::string bytes = StoredChannelBytes();
    indDvRoute route(t.img(), true);
    route.Begin(channel);
    ASSERT_EQ(route.Rpt2Choices().size(), 4u);  // this repeater only, B, C, the gateway
    EXPECT_EQ(route.Rpt2Choices()[1], "Shinjuku");
    EXPECT_EQ(route.Rpt2Choices()[2], "Shinjuku");
    EXPECT_EQ(route.ChosenRpt2(), 2);
    EXPECT_EQ(Shown(route), "JA1ABC|JP1YIU A|JP1YIU C");
    route.ChooseRpt2(1);
    EXPECT_EQ(Shown(route), "JA1ABC|JP1YIU A|JP1YIU B");
    route.ChooseRpt2(2);
    ASSERT_TRUE(route.Finish(channel));
    channel.Write(kChSkip, 0);
    EXPECT_EQ(StoredChannelBytes(), bytes);
}

// The your-call entry picked among those of a name is the one called, also
// after the access repeater changes, and the picker reopens on it; a UR kept
// as the channel holds it stays so too. A name typed by hand means the first
// entry of the name.
TEST_F(SharedNames, TheYourCallEntryPickedIsTheOneCalled)
{
    datCh channel = SiteChannel("", "", "");
    indDvRoute route(t.img(), true);
    route.Begin(channel);
    Pick(route, kDvModeAccess, kDvSourceFirstGroup, 0);
    indDvCallLists called = Lists(kDvModeCalled, route);
    called.SelectSource(SourceRow(called, kDvSourceYourCall));
    EXPECT_EQ(called.Names(), (std::vector<std::string>{"Friend", "Friend"}));

    Pick(route, kDvModeCalled, kDvSourceYourCall, 1);
    EXPECT_EQ(Shown(route), "JA1XYZ|JP1YIU A|JP1YIU G");
    EXPECT_EQ(Preselected(kDvModeCalled, route), "JA1XYZ");
    Pick(route, kDvModeAccess, kDvSourceFirstGroup, 1);
    EXPECT_EQ(Shown(route), "JA1XYZ|JP1YIU B|JP1YIU G");
    Pick(route, kDvModeCalled, kDvSourceYourCall, 0);
    EXPECT_EQ(Shown(route), "JA1ABC|JP1YIU B|JP1YIU G");
    Pick(route, kDvModeCalled, kDvSourceYourCall, 1);
    route.TypeCalled("Friend");
    EXPECT_EQ(Shown(route), "JA1ABC|JP1YIU B|JP1YIU G");

    datCh stored = SiteChannel("JA1ABC B", "JP1YIU A", "JP1YIU G");
    indDvRoute reopened(t.img(), true);
    reopened.Begin(stored);
    Pick(reopened, kDvModeAccess, kDvSourceFirstGroup, 1);
    EXPECT_EQ(Shown(reopened), "JA1ABC B|JP1YIU B|JP1YIU G");
}

// A called station typed by hand: a call sign in small letters is the
// repeater's, a name in another case the entry's, as the list spells them;
// what names nothing stays a your-call text; a shared name means the first.
TEST_F(SharedNames, TypedTextNamesTheEntryWhateverTheCase)
{
    AddRpt(2, "Chiba Ekimae", "JP1YJF A", "JP1YJF G", kRptModeDv, 439250000, 1, kOffset);
    struct Case {
        const char* typed;
        const char* calls;
    } cases[] = {
        {"JP1YJE A", "/JP1YJEA|JP1YIU A|JP1YIU G"},
        {"jp1yje a", "/JP1YJEA|JP1YIU A|JP1YIU G"},
        {"jp1yje b", "/JP1YJEB|JP1YIU A|JP1YIU G"},
        {"/jp1yjeb", "/JP1YJEB|JP1YIU A|JP1YIU G"},
        {"Chiba Ekimae", "/JP1YJFA|JP1YIU A|JP1YIU G"},
        {"chiba ekimae", "/JP1YJFA|JP1YIU A|JP1YIU G"},
        {"CHIBA", "/JP1YJEA|JP1YIU A|JP1YIU G"},
        {"jp1yiu b", "CQCQCQ|JP1YIU A|JP1YIU B"},
        {"shinjuku", "CQCQCQ|JP1YIU A|"},
        {"cqcqcq", "CQCQCQ|JP1YIU A|"},
        {"friend", "JA1ABC|JP1YIU A|JP1YIU G"},
        {"ja1xyz", "JA1XYZ|JP1YIU A|JP1YIU G"},
        {"chiba west", "CHIBA WE|JP1YIU A|JP1YIU G"},
    };
    datCh channel = SiteChannel("", "", "");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        indDvRoute route(t.img(), true);
        route.Begin(channel);
        Pick(route, kDvModeAccess, kDvSourceFirstGroup, 0);
        route.TypeCalled(k.typed);
        EXPECT_EQ(Shown(route), k.calls);
    }
}

}  // namespace
