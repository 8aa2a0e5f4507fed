// The D-STAR cells through the hub: the repeater list's type, call sign and
// frequency rules, new entries on the row after a list's last one (and the
// full lists), the cells a repeater's type does not use, the repeaters'
// positions, the my-call-sign and transmit-message selections, and the
// repeater group names.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "dstar_fixture.h"
#include "image/dstar_route.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

constexpr int kDvRpt = 2, kFm = 0, kFmN = 1;
constexpr const char* kGroup0 = "149,RptCH  0";  // the sheet of repeater group 0
constexpr const char* kUrSheet = "146,UrCH";

class DstarCells : public DstarTest {
protected:
    // Runs cell `id` of repeater `index` (group 0) with a capsule made by `make`.
    template <class Make>
    cmcCellCapsule RunRpt(int id, int index, Make make)
    {
        listGroup = {{0, GetRptGroupCount(t.img(), 0)}};  // the open sheet shows group 0
        cell_ = Cell(CT_Rptlist, id, index);
        cmcCellCapsule c = make(cell_);
        c.paramText = kGroup0;
        Run(c);
        return c;
    }
    cmcCellCapsule PickRpt(int id, int index, int value)
    {
        return RunRpt(id, index, [&](cmcCellObj& cell) { return Answer(cell, Flex0, value); });
    }
    cmcCellCapsule TypeRpt(int id, int index, const std::string& text)
    {
        return RunRpt(id, index, [&](cmcCellObj& cell) { return Typed(cell, text); });
    }
    cmcCellCapsule KeyRpt(int id, int index, int key)
    {
        return RunRpt(id, index, [&](cmcCellObj& cell) { return Key(cell, key); });
    }
    // A cell of a page without records (my call signs, messages, group names).
    cmcCellCapsule RunPage(int id, int index, int key)
    {
        cell_ = Cell(CT_Null, id, index);
        cmcCellCapsule c = Key(cell_, key);
        Run(c);
        return c;
    }

    cmcCellObj cell_;
};

TEST_F(DstarCells, ChangingTheTypeBlanksThePlaceholderAndTakesTheDefaultTone)
{
    struct Case {
        const char* what;
        int mode;
        const char* call;
        int duplex;
        int newType;
        int modeAfter;
        const char* callAfter;
        int toneAfter;  // the record's own tone is 3
    } cases[] = {
        {"DV repeater to FM repeater", kDvRpt, "CALLSIGN", 0, 2, kFm, "", 8},
        {"DV repeater to FM simplex", kDvRpt, "CALLSIGN", 0, 3, kFm, "", 8},
        {"FM-N repeater picked as FM repeater", kFmN, "W1AW   B", 1, 2, kFmN, "W1AW   B", 3},
        {"FM repeater to DV repeater", kFm, "", 1, 0, kDvRpt, "CALLSIGN", 3},
    };
    for (const Case& k : cases) {
        SetRptGroupCount(t.img(), 0, 0);
        const int i = AddRpt(0, "", k.call, "", k.mode, 0, k.duplex);
        datCh r = Rpt(i);
        r.rptToneFreqIdx = 3;
        r.WriteBack();
        const cmcCellCapsule c = PickRpt(CL_Repeater_List_Type, i, k.newType);
        r = Rpt(i);
        EXPECT_EQ(r.rptMode, k.modeAfter) << k.what;
        EXPECT_EQ(std::string(r.rptCall, 8), Pad(k.callAfter, 8)) << k.what;
        EXPECT_EQ(r.rptToneFreqIdx, k.toneAfter) << k.what;
        EXPECT_EQ(c.keyCode, 0);
    }
}

TEST_F(DstarCells, TheFirstCallSignOfANewRepeaterNamesItsGateway)
{
    Environ().autoCorrect = 1;
    struct Case {
        int mode;
        const char* call;
        const char* gateway;
        const char* typed;
        const char* callAfter;
        const char* gatewayAfter;
    } cases[] = {
        {kDvRpt, "CALLSIGN", "", "w1aw b", "W1AW   B", "W1AW   G"},  // the placeholder: the gateway follows
        {kFm, "", "", "K1ABC C", "K1ABC  C", "K1ABC  G"},           // a blank call sign: the same
        {kDvRpt, "K1ABC  C", "", "K1XYZ C", "K1XYZ  C", ""},        // a call sign of its own: not
        {kDvRpt, "CALLSIGN", "N0GW   G", "W1AW B", "W1AW   B", "N0GW   G"},  // a gateway of its own stays
        {kDvRpt, "K1ABC  C", "K1ABC  G", "", "K1ABC  C", "K1ABC  G"},  // a DV repeater has no blank call sign
    };
    for (const Case& k : cases) {
        SetRptGroupCount(t.img(), 0, 0);
        const int i = AddRpt(0, "", k.call, k.gateway, k.mode, 439000000, 1);
        TypeRpt(CL_Repeater_List_R_Callsign_Code, i, k.typed);
        const datCh r = Rpt(i);
        EXPECT_EQ(std::string(r.rptCall, 8), Pad(k.callAfter, 8)) << k.typed;
        EXPECT_EQ(std::string(r.gwCall, 8), Pad(k.gatewayAfter, 8)) << k.typed;
    }
}

TEST_F(DstarCells, TheFirstFrequencyOfARepeaterSetsItsUseFromFlag)
{
    const int fresh = AddRpt(0, "", "W1AW   B", "", kDvRpt, 0, 0);
    const int simplex = AddRpt(0, "", "", "", kFm, 145500000, 0);
    datCh r = Rpt(simplex);
    r.useFrom = 0;
    r.WriteBack();

    TypeRpt(CL_Repeater_List_Freq, fresh, "439.41");
    r = Rpt(fresh);
    EXPECT_EQ(r.freq, 439410000u);
    EXPECT_EQ(r.useFrom, 1);
    // A frequency that changes one already set leaves the flag; an FM simplex
    // entry keeps no duplex whatever offset the new band has.
    TypeRpt(CL_Repeater_List_Freq, simplex, "439.5");
    r = Rpt(simplex);
    EXPECT_EQ(r.freq, 439500000u);
    EXPECT_EQ(r.useFrom, 0);
    EXPECT_EQ(r.duplex, 0);
    // 1,400 MHz is beyond the repeaters' range: kept at its highest frequency.
    TypeRpt(CL_Repeater_List_Freq, fresh, "1400");
    EXPECT_EQ(Rpt(fresh).freq, 1399995000u);
}

TEST_F(DstarCells, TheCellsATypeDoesNotUseShowDashesAndTakeNoKey)
{
    const int dv = AddRpt(0, "", "W1AW   B", "W1AW   G", kDvRpt, 439000000, 1);
    const int fm = AddRpt(0, "", "K1ABC  C", "", kFm, 146940000, 1, 600000);
    for (const auto& [id, index] : std::vector<std::pair<int, int>>{
             {CL_Repeater_List_Mode, dv}, {CL_Repeater_List_Tone, dv}, {CL_Repeater_List_G_Callsign_Code, fm}}) {
        const datCh before = Rpt(index);
        const cmcCellCapsule c = KeyRpt(id, index, editor::kKeySpace);
        EXPECT_EQ(c.displayText, "---") << GetCellName(id);
        EXPECT_EQ(Rpt(index).rptMode, before.rptMode);
        EXPECT_EQ(Rpt(index).rptTone, before.rptTone);
    }
    EXPECT_EQ(KeyRpt(CL_Repeater_List_Mode, fm, 0).displayText, "FM");
}

TEST_F(DstarCells, PositionsShowInThePositionFormatAreEditedAndGreyWhileNone)
{
    const int i = AddRpt(0, "", "W1AW   B", "W1AW   G", kDvRpt, 439000000, 1);
    datCh r = Rpt(i);
    const std::uint8_t lat[4] = {35, 0x9A, 0x3E, 'N'};   // 35 degrees 39.486 minutes north
    const std::uint8_t lon[4] = {139, 0xAD, 0xB2, 'E'};  // 139 degrees 44.466 minutes east
    std::memcpy(r.latitude, lat, 4);
    std::memcpy(r.longitude, lon, 4);
    r.position = 2;  // Exact
    r.WriteBack();
    // The text and the font colour of a cell as the sheet draws it.
    const auto drawn = [&](int id) {
        cuiRecordingCanvas canvas;
        canvas.SetFontColor(kClBlack);
        const cmcCellCapsule c = RunRpt(id, i, [&](cmcCellObj& cell) {
            cmcCellCapsule d = Capsule(cell, 0);
            d.canvas = &canvas;
            return d;
        });
        return std::pair{c.displayText, canvas.FontColor()};
    };

    // Texts with the degree mark between their two parts.
    const auto deg = [](const char* before, const char* after) { return std::string(before) + '\xB0' + after; };
    struct Case {
        int format;  // the position-format byte of the GPS settings
        std::string latitude;
        std::string longitude;
    } cases[] = {
        {0, deg("35", "39.48'N"), deg("139", "44.46'E")},
        {1, deg("35", "39'29\"N"), deg("139", "44'28\"E")},
        {2, deg("35.6581", "N"), deg("139.7411", "E")},
        {7, deg("35", "39.48'N"), deg("139", "44.46'E")},  // other values as 0
    };
    for (const Case& k : cases) {
        t.img()[0x3C9FB] = static_cast<std::uint8_t>(k.format);
        EXPECT_EQ(drawn(CL_Repeater_List_Latitude), std::pair(k.latitude, kClBlack)) << k.format;
        EXPECT_EQ(drawn(CL_Repeater_List_Longitude), std::pair(k.longitude, kClBlack)) << k.format;
    }

    // The GPS text field dialog's answer is written into the repeater.
    t.img()[0x3C9FB] = 0;
    RunRpt(CL_Repeater_List_Latitude, i,
           [&](cmcCellObj& cell) { return Answer(cell, Flex0, 0, deg("045", "30.00'S")); });
    RunRpt(CL_Repeater_List_Longitude, i,
           [&](cmcCellObj& cell) { return Answer(cell, Flex0, 0, deg("007", "15.50'W")); });
    const std::uint8_t south[4] = {45, 0x75, 0x30, 'S'}, west[4] = {7, 0x3C, 0x8C, 'W'};
    EXPECT_EQ(0, std::memcmp(Rpt(i).latitude, south, 4));
    EXPECT_EQ(0, std::memcmp(Rpt(i).longitude, west, 4));

    // Position None: still shown, in grey.
    r = Rpt(i);
    r.position = 0;
    r.WriteBack();
    EXPECT_EQ(drawn(CL_Repeater_List_Latitude), std::pair(deg("45", "30.00'S"), kCellSilver));
    EXPECT_EQ(drawn(CL_Repeater_List_Longitude).second, kCellSilver);
}

TEST_F(DstarCells, TheRowAfterTheLastEntryOpensANewOneUntilTheListIsFull)
{
    AddRpt(0, "", "W1AW   B", "", kDvRpt, 439000000, 1);
    // Only Enter opens a repeater, as a DV repeater with the placeholder call sign.
    KeyRpt(CL_Repeater_List_Type, 1, editor::kKeySpace);
    EXPECT_EQ(GetRptGroupCount(t.img(), 0), 1);
    EXPECT_EQ(KeyRpt(CL_Repeater_List_ChNo, 1, 0).displayText, "New");
    const cmcCellCapsule opened = KeyRpt(CL_Repeater_List_Type, 1, editor::kKeyEnter);
    EXPECT_EQ(GetRptGroupCount(t.img(), 0), 2);
    EXPECT_EQ(std::string(Rpt(1).rptCall, 8), "CALLSIGN");
    EXPECT_EQ(opened.keyCode, editor::kKeyEnter);  // the type list opens on it
    EXPECT_EQ(KeyRpt(CL_Repeater_List_ChNo, 1, 0).displayText, "1");

    // A character typed on the your-call list's new row opens an entry holding it.
    cell_ = Cell(CT_Urlist, CL_You_Callsign_Code, 0);
    cmcCellCapsule typed = Key(cell_, 'J');
    typed.paramText = kUrSheet;
    EXPECT_EQ(Run(typed), editor::kResultOpenEditor);
    EXPECT_EQ(GetUrListCount(t.img()), 1);
    EXPECT_EQ(typed.displayText, "J");

    // Full lists: the limit message, and no entry.
    SetRptGroupCount(t.img(), 0, layout::kRptCount);
    KeyRpt(CL_Repeater_List_Type, layout::kRptCount, editor::kKeyEnter);
    SetUrListCount(t.img(), layout::kUrCount);
    cmcCellObj full = Cell(CT_Urlist, CL_You_Callsign_Code, layout::kUrCount);
    cmcCellCapsule more = Key(full, 'J');
    more.paramText = kUrSheet;
    Run(more);
    EXPECT_EQ(GetRptListCount(t.img()), layout::kRptCount);
    EXPECT_EQ(GetUrListCount(t.img()), layout::kUrCount);
    ASSERT_EQ(t.boxes.Count(), 2u);
    EXPECT_EQ(t.boxes.Last().Text(), cmcGTex::Instance().GetText("GI_AppMess_MemoryErr_Overflow"));
}

TEST_F(DstarCells, MyCallSignAndMessageSelectionsFollowTheirRows)
{
    std::uint8_t* img = t.img();
    constexpr int kDv = 248464, kTm = 248465, kMessage = 230830;
    struct Case {
        const char* what;
        int cellId, row, key;
        int dv, tm;            // before
        int dvAfter, tmAfter;  // after
    } cases[] = {
        {"DV row chosen", CL_My_Callsign_Sel_DV, 4, editor::kKeySpace, 2, 0, 4, 0},
        {"DV mark taken away writes nothing", CL_My_Callsign_Sel_DV, 2, editor::kKeyBackSpace, 2, 0, 2, 0},
        {"terminal row while DV = TM moves the DV selection", CL_My_Callsign_Sel_TM, 1, editor::kKeySpace, 2, 0, 1, 0},
        {"terminal row of its own", CL_My_Callsign_Sel_TM, 5, editor::kKeySpace, 2, 4, 2, 6},
        {"DV = TM: NO names the DV call sign", CL_My_Callsign_DVeqTM, 0, editor::kKeySpace, 3, 0, 3, 4},
        {"DV = TM: YES", CL_My_Callsign_DVeqTM, 0, editor::kKeySpace, 3, 5, 3, 0},
    };
    for (const Case& k : cases) {
        img[kDv] = static_cast<std::uint8_t>(k.dv);
        img[kTm] = static_cast<std::uint8_t>(k.tm);
        RunPage(k.cellId, k.row, k.key);
        EXPECT_EQ(img[kDv], k.dvAfter) << k.what;
        EXPECT_EQ(img[kTm], k.tmAfter) << k.what;
    }
    img[kMessage] = 0;
    RunPage(CL_Tx_Message_Ch_No, 2, editor::kKeySpace);
    EXPECT_EQ(img[kMessage], 3);
    EXPECT_EQ(RunPage(CL_Tx_Message_Ch_No, 2, 0).displayText, "S");
    RunPage(CL_Tx_Message_Ch_No, 2, editor::kKeyBackSpace);  // never cleared here
    EXPECT_EQ(img[kMessage], 3);
    EXPECT_EQ(RunPage(CL_My_Callsign_ChNo, 9, 0).displayText, "M0A");
}

TEST_F(DstarCells, ARenamedRepeaterGroupRenamesItsTreeNode)
{
    cell_ = Cell(CT_Null, CL_Group_Name, 4);
    cmcCellCapsule c = Typed(cell_, "Hilltops");
    Run(c);
    DeliverPosted();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.img() + layout::kRptGroupNames + 16 * 4), 16),
              "Hilltops        ");
    const auto renamed = std::find_if(events.begin(), events.end(),
                                      [](const stEvent& e) { return e.id == ev::SetTreeNodeText; });
    ASSERT_NE(renamed, events.end());
    EXPECT_EQ(renamed->p2, 149 + 4);
    EXPECT_EQ(renamed->Text(), "05: Hilltops");
}

}  // namespace
