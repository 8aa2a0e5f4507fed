// The scan edge and scan link cells: the first edge typed on an unused row
// creates the scan edge, a step or mode that no longer fits falls back to
// "---"; a link's own row offers only the edges not yet linked, its member
// rows take no input at all, a member's name is stored in its edge, and the
// link names reach the tree.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "image/layout.h"
#include "image/steps.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

constexpr const char* kEdgeSheet = "105,0";
constexpr const char* kLink0 = "107,0";

class ScanCells : public EditorTest {
protected:
    ScanCells() { listGroup = std::pair{0, 0}; }

    datCh Edge(int e)
    {
        datCh record(t.img());
        record.Read(kChScanEdge, e);
        return record;
    }
    void PutEdge(int e, std::uint32_t low, std::uint32_t high, std::uint8_t mode, std::uint8_t step,
                 const char* name = "")
    {
        datCh record(t.img());
        record.Read(kChScanEdge, e);
        record.SetInUse(true);
        record.freqLow = low;
        record.freq = high;
        record.mode = mode;
        record.step = step;
        std::memset(record.name, ' ', sizeof record.name);
        std::memcpy(record.name, name, std::strlen(name));
        record.Write(kChScanEdge, e);
    }
    std::uint8_t* LinkSet(int link) { return t.img() + layout::kScanLinkMembers + 4 * link; }
    std::vector<std::uint8_t> LinkSetBytes(int link) { return {LinkSet(link), LinkSet(link) + 4}; }

    cmcCellCapsule Run(int category, int cellId, int index, cmcCellCapsule c, const char* param)
    {
        cell_ = Cell(category, cellId, index);
        c.cell = &cell_;
        c.paramText = param;
        result_ = HubTest::Run(c);
        return c;
    }
    cmcCellCapsule Press(int category, int cellId, int index, int key, const char* param)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        return Run(category, cellId, index, Key(cell, key), param);
    }
    cmcCellCapsule Type(int category, int cellId, int index, const std::string& text, const char* param)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        return Run(category, cellId, index, Typed(cell, text), param);
    }
    // The picker's answer: item Flex0 with the index `value`.
    cmcCellCapsule Pick(int category, int cellId, int index, int value, const char* param)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        return Run(category, cellId, index, Answer(cell, Flex0, value), param);
    }
    std::string Shown(int category, int cellId, int index, const char* param)
    {
        return Press(category, cellId, index, 0, param).displayText;
    }

    // The texts of the open picker's items.
    static std::vector<std::string> PickerTexts()
    {
        std::vector<std::string> texts;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (cuiGrid* grid : top->findChildren<cuiGrid*>()) {
                cuiRecordingCanvas canvas;
                grid->PaintArea({0, 0, grid->viewport()->width(), grid->viewport()->height()}, &canvas);
                for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
                    texts.push_back(op.text);
            }
        }
        return texts;
    }
    static void ClosePicker()
    {
        cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    cmcCellObj cell_;
    int result_ = 0;  // of the last Run
};

TEST_F(ScanCells, LowEdgeTypedOnAnUnusedRowCreatesTheEdge)
{
    ASSERT_FALSE(Edge(3).IsInUse());
    for (int id : {CL_PgSrch_Name, CL_PgSrch_Freq_Low, CL_PgSrch_Freq_High, CL_PgSrch_TS, CL_PgSrch_Mode})
        EXPECT_EQ(Shown(CT_Prog, id, 3, kEdgeSheet), "") << GetCellName(id);
    EXPECT_EQ(Shown(CT_Prog, CL_Misc_ChNo_0Base, 3, kEdgeSheet), "3");

    // Enter opens an empty editor; the typed edge snaps to the band's grid.
    EXPECT_EQ(Press(CT_Prog, CL_PgSrch_Freq_Low, 3, editor::kKeyEnter, kEdgeSheet).displayText, "");
    Type(CT_Prog, CL_PgSrch_Freq_Low, 3, "430.0126", kEdgeSheet);
    const datCh made = Edge(3);
    EXPECT_TRUE(made.IsInUse());
    EXPECT_EQ(made.freqLow, 430012500u);
    EXPECT_EQ(made.freq, 430012500u);
    EXPECT_EQ(made.mode, kModeNone);
    EXPECT_EQ(made.step, kStepNone);
    EXPECT_EQ(std::string(made.name, 16), std::string(16, ' '));
    EXPECT_EQ(Shown(CT_Prog, CL_PgSrch_Freq_High, 3, kEdgeSheet), " 430.012500");
    EXPECT_EQ(Shown(CT_Prog, CL_PgSrch_Mode, 3, kEdgeSheet), "---");
    EXPECT_EQ(Shown(CT_Prog, CL_PgSrch_TS, 3, kEdgeSheet), "---");

    // The second edge changes only itself; a name is written blank-padded.
    Type(CT_Prog, CL_PgSrch_Freq_High, 3, "440", kEdgeSheet);
    Type(CT_Prog, CL_PgSrch_Name, 3, "UHF", kEdgeSheet);
    EXPECT_EQ(Edge(3).freqLow, 430012500u);
    EXPECT_EQ(Edge(3).freq, 440000000u);
    EXPECT_EQ(std::string(Edge(3).name, 16), "UHF             ");
}

TEST_F(ScanCells, StepAndModeThatNoLongerFitFallBackAfterAnEdgeChange)
{
    struct Case {
        std::uint8_t mode, step;
        const char* low;  // typed into the low edge, then "125" into the high edge
        std::uint8_t modeAfterLow, stepAfterLow;
        std::uint8_t modeAfter, stepAfter;
    };
    // From 145 MHz both: 120..145 still reaches the two-metre band, 120..125
    // is the air band alone, where only AM and the air-band steps fit.
    const Case cases[] = {
        {kModeFm, 9, "120", kModeFm, 9, kModeNone, kStepNone},
        {kModeAm, 12, "120", kModeAm, 12, kModeAm, 12},
        {kModeDv, 9, "120", kModeDv, 9, kModeNone, kStepNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PutEdge(5, 145000000, 145000000, c.mode, c.step);
        Type(CT_Prog, CL_PgSrch_Freq_Low, 5, c.low, kEdgeSheet);
        EXPECT_EQ(Edge(5).mode, c.modeAfterLow);
        EXPECT_EQ(Edge(5).step, c.stepAfterLow);
        Type(CT_Prog, CL_PgSrch_Freq_High, 5, "125", kEdgeSheet);
        EXPECT_EQ(Edge(5).mode, c.modeAfter);
        EXPECT_EQ(Edge(5).step, c.stepAfter);
    }
    // A stored code the filter refuses keeps showing, marked.
    PutEdge(6, 120000000, 125000000, kModeFm, 9);
    const cmcCellCapsule mode = Press(CT_Prog, CL_PgSrch_Mode, 6, 0, kEdgeSheet);
    EXPECT_EQ(mode.displayText, "FM");
    EXPECT_TRUE(mode.stateFlags & cmcCellCapsule::kStateWarning);
    EXPECT_EQ(mode.markPosition, 2);
}

TEST_F(ScanCells, LinkRowOffersOnlyTheEdgesNotYetLinked)
{
    // The link's own row shows no edge, and Space opens its list.
    EXPECT_EQ(Shown(CT_Prog_Link, CL_PgLink_No, 0, kLink0), "");
    Pick(CT_Prog_Link, CL_PgLink_No, 0, 7, kLink0);
    Pick(CT_Prog_Link, CL_PgLink_No, 0, 2, kLink0);
    EXPECT_EQ(LinkSetBytes(0), (std::vector<std::uint8_t>{0x84, 0, 0, 0}));
    EXPECT_EQ(LinkSetBytes(1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // Members show in ascending order.
    EXPECT_EQ(Shown(CT_Prog_Link, CL_PgLink_No, 1, kLink0), "02");
    EXPECT_EQ(Shown(CT_Prog_Link, CL_PgLink_No, 2, kLink0), "07");
    EXPECT_EQ(Shown(CT_Prog_Link, CL_PgLink_No, 3, kLink0), "");

    EXPECT_EQ(Press(CT_Prog_Link, CL_PgLink_No, 0, editor::kKeySpace, kLink0).displayText, "");
    std::vector<std::string> offered = PickerTexts();
    ClosePicker();
    for (const char* edge : {"00", "01", "03", "13", "24"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), edge), offered.end()) << edge;
    for (const char* edge : {"02", "07", "---"})
        EXPECT_EQ(std::find(offered.begin(), offered.end(), edge), offered.end()) << edge;

    // All 25 linked: only "---" is left, and picking it changes nothing.
    std::memcpy(LinkSet(0), "\xFF\xFF\xFF\x01", 4);
    Press(CT_Prog_Link, CL_PgLink_No, 0, editor::kKeyBackSpace, kLink0);
    offered = PickerTexts();
    ClosePicker();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "---"), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "00"), offered.end());
    Pick(CT_Prog_Link, CL_PgLink_No, 0, 25, kLink0);
    EXPECT_EQ(LinkSetBytes(0), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x01}));
}

TEST_F(ScanCells, MemberRowsTakeNoKeyNoTextAndNoPick)
{
    Pick(CT_Prog_Link, CL_PgLink_No, 0, 4, kLink0);
    const std::vector<std::uint8_t> before = LinkSetBytes(0);
    const int keys[] = {editor::kKeyEnter, cmcCellCapsule::kKeyClick, editor::kKeySpace, editor::kKeyBackSpace, 'a',
                        '5', editor::kKeyF2, editor::kKeyImeStart};
    for (int key : keys) {
        EXPECT_EQ(Press(CT_Prog_Link, CL_PgLink_No, 1, key, kLink0).displayText, "04") << key;
        EXPECT_EQ(result_, kResultNone) << key;
    }
    EXPECT_TRUE(PickerTexts().empty());
    // Neither an answer that reaches a member row nor a typed text adds an edge.
    Pick(CT_Prog_Link, CL_PgLink_No, 1, 9, kLink0);
    Type(CT_Prog_Link, CL_PgLink_No, 1, "9", kLink0);
    EXPECT_EQ(LinkSetBytes(0), before);

    // Drawn in olive.
    cmcCellObj member = Cell(CT_Prog_Link, CL_PgLink_No, 1);
    cuiRecordingCanvas canvas;
    cmcCellCapsule drawn = Key(member, 0);
    drawn.paramText = kLink0;
    drawn.canvas = &canvas;
    HubTest::Run(drawn, 0);
    EXPECT_EQ(canvas.FontColor(), kCellOlive);
}

TEST_F(ScanCells, MemberNameIsStoredInItsEdgeAndItsFrequenciesOnlyShow)
{
    PutEdge(4, 144000000, 146000000, kModeFm, 9, "TWO M");
    Pick(CT_Prog_Link, CL_PgLink_No, 26, 4, "108,26");
    const char* link1 = "108,26";
    EXPECT_EQ(Shown(CT_Prog_Link, CL_Pglink_ScanName, 27, link1), "TWO M");
    EXPECT_EQ(Shown(CT_Prog_Link, CL_Pglink_Edge_A, 27, link1), "144.000000");
    EXPECT_EQ(Shown(CT_Prog_Link, CL_Pglink_Edge_B, 27, link1), "146.000000");
    for (int id : {CL_Pglink_ScanName, CL_Pglink_Edge_A, CL_Pglink_Edge_B})
        EXPECT_EQ(Shown(CT_Prog_Link, id, 26, link1), "") << GetCellName(id);

    Type(CT_Prog_Link, CL_Pglink_ScanName, 27, "HOME VHF", link1);
    EXPECT_EQ(std::string(Edge(4).name, 16), "HOME VHF        ");
    EXPECT_EQ(Edge(4).freq, 146000000u);
    EXPECT_EQ(Shown(CT_Prog, CL_PgSrch_Name, 4, kEdgeSheet), "HOME VHF");

    for (int key : {editor::kKeyEnter, int('1'), editor::kKeyF2})
        EXPECT_EQ(Press(CT_Prog_Link, CL_Pglink_Edge_A, 27, key, link1).displayText, "144.000000") << key;
    Type(CT_Prog_Link, CL_Pglink_Edge_B, 27, "147", link1);
    EXPECT_EQ(Edge(4).freq, 146000000u);

    // A linked edge that is no longer in use shows nothing.
    datCh edge = Edge(4);
    edge.SetInUse(false);
    edge.WriteBack();
    EXPECT_EQ(Shown(CT_Prog_Link, CL_Pglink_ScanName, 27, link1), "");
    EXPECT_EQ(Shown(CT_Prog_Link, CL_Pglink_Edge_A, 27, link1), "");
}

TEST_F(ScanCells, LinkNamesReachTheTree)
{
    Type(CT_Null, CL_PgLink_Name, 3, "DX WATCH", "106,0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.img() + layout::kScanLinkNames + 48), 16),
              "DX WATCH        ");
    EXPECT_EQ(Shown(CT_Null, CL_PgLink_Name, 3, "106,0"), "DX WATCH");
    ASSERT_EQ(CountEvents(ev::ScanLinkRenamed), 1);
    EXPECT_EQ(events.back().p2, 3);
    EXPECT_EQ(CountEvents(ev::RedisplayLists), 0);

    // From the tree's label editor (no grid) the list sheets re-display too.
    cmcCellObj label = Cell(CT_Null, CL_PgLink_Name, 3);
    cmcCellCapsule c = Capsule(label, 0);
    c.inputSource = 1;
    c.typedText = "NET";
    HubTest::Run(c, 13);
    EXPECT_EQ(CountEvents(ev::ScanLinkRenamed), 2);
    EXPECT_EQ(CountEvents(ev::RedisplayLists), 1);
    EXPECT_EQ(Shown(CT_Null, CL_PgLink_Name, 3, "106,0"), "NET");
}

}  // namespace
