// The memory channel cells: what a row shows in each mode, the pending name
// waiting for the row's frequency, the call channels' frequency limits, the
// tone-mode filter and the tuning-step list, a tone mode outside the table,
// the group operation cells and the channel limit.
#include <gtest/gtest.h>

#include <cstring>

#include "editor_fixture.h"
#include "image/steps.h"
#include "model_ui/cells/memory_cells.h"
#include "model_ui/hub/cell_support.h"
#include "support/decimal_comma.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

constexpr const char* kGroup0 = "2,0";

class MemoryCells : public EditorTest {
protected:
    MemoryCells() { listGroup = std::pair{0, 0}; }

    // A channel of group 0 in `slot`.
    datCh& Channel(int slot, std::uint32_t freq, std::uint8_t mode, const char* name = "")
    {
        AddMemoryChannelTo(t.img(), 0, slot, freq, mode, name);
        return Reread(slot);
    }
    datCh& Reread(int slot, int kind = kChMemory)
    {
        record_ = datCh(t.img());
        record_.Read(kind, slot);
        return record_;
    }

    // The display text of a cell of row `slot` (a grid's state query).
    std::string Shown(int category, int cellId, int slot, const char* param = kGroup0)
    {
        cmcCellObj cell = Cell(category, cellId, slot);
        cmcCellCapsule c = Key(cell, 0);
        c.paramText = param;
        Run(c, 0);
        return c.displayText;
    }
    cmcCellCapsule Act(cmcCellObj& cell, cmcCellCapsule c, const char* param = kGroup0)
    {
        c.cell = &cell;
        c.paramText = param;
        Run(c);
        return c;
    }

    datCh record_;
};

}  // namespace

TEST_F(MemoryCells, RowsShowTheirFieldsAndDashWhatTheModeDoesNotUse)
{
    Channel(0, 145000000, kModeFm, "REPEATER");
    Channel(1, 145500000, kModeAm, "AM");
    Channel(2, 439000000, kModeDv, "DSTAR");
    struct Case {
        int slot;
        int cellId;
        const char* text;
    };
    const Case cases[] = {
        {0, CL_Misc_MchNo, "0"},
        {0, CL_Mch_Name, "REPEATER"},
        {0, CL_Mch_Freq, " 145.000000"},
        {0, CL_Mch_Mode, "FM"},
        {0, CL_Mch_Decode, "OFF"},
        {0, CL_Mch_Digital_Sql, "---"},
        {0, CL_Mch_DYou_Callsign, "---"},
        {1, CL_Mch_Mode, "AM"},
        {1, CL_Mch_Decode, "---"},
        {1, CL_Mch_TONE_Freq, "---"},
        {1, CL_Mch_Air_Freq, "---"},
        {1, CL_Mch_Digital_Code, "---"},
        {1, CL_Mch_DRpt1_Callsign, "---"},
        {2, CL_Mch_Digital_Sql, "OFF"},
        {2, CL_Mch_DTCS, "---"},
        {3, CL_Misc_MchNo, "3"},  // an empty row keeps its number and shows nothing else
        {3, CL_Mch_Name, ""},
        {3, CL_Mch_Freq, ""},
        {3, CL_Mch_Mode, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(CT_Conv, c.cellId, c.slot), c.text) << GetCellName(c.cellId) << " of row " << c.slot;

    // Keys on a dashed cell do nothing.
    cmcCellObj tone = Cell(CT_Conv, CL_Mch_TONE_Freq, 1);
    const std::uint8_t before = Reread(1).toneFreqIdx;
    const cmcCellCapsule spaced = Act(tone, Key(tone, ' '));
    EXPECT_EQ(spaced.displayText, "---");
    EXPECT_EQ(Reread(1).toneFreqIdx, before);
}

TEST_F(MemoryCells, NameOnAnEmptyRowWaitsForTheFrequencyAndEscapeEndsIt)
{
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name, 7);
    cmcCellObj freq = Cell(CT_Conv, CL_Mch_Freq, 7);
    Act(name, Typed(name, "CLUB"));
    EXPECT_TRUE(t.main().IsInputPending());
    EXPECT_EQ(t.main().GetPendingText(), "CLUB");
    EXPECT_FALSE(Reread(7).IsInUse());
    EXPECT_EQ(Shown(CT_Conv, CL_Mch_Name, 7), "CLUB");
    t.ui.editPending = true;  // the sheet moves on to the row's frequency editor
    DeliverPosted();
    ASSERT_EQ(CountEvents(ev::PendingChannelInput), 1);
    std::int32_t words[6] = {};
    std::memcpy(words, events.back().data.data(), sizeof words);
    EXPECT_EQ(std::vector<std::int32_t>(words, words + 6),
              (std::vector<std::int32_t>{CT_Conv, 7, CL_Mch_Name, 0, 0, kChMemory}));

    // The frequency editor opens empty; Escape there commits an empty text.
    const cmcCellCapsule opened = Act(freq, Key(freq, 13));
    EXPECT_EQ(opened.displayText, "");
    EXPECT_EQ(opened.escapeClears, 1);
    Act(freq, Typed(freq, "145.52"));
    const datCh& made = Reread(7);
    EXPECT_TRUE(made.IsInUse());
    EXPECT_EQ(made.freq, 145520000u);
    EXPECT_EQ(std::string(made.name, 16), "CLUB            ");
    EXPECT_FALSE(t.main().IsInputPending());
    EXPECT_EQ(GetMemGroupChCount(t.img(), 0), 1);

    // A second name, then Escape in the frequency editor (an empty text) or a
    // text without a number: the name no longer waits and no channel is made.
    cmcCellObj name8 = Cell(CT_Conv, CL_Mch_Name, 8);
    cmcCellObj freq8 = Cell(CT_Conv, CL_Mch_Freq, 8);
    for (const char* typed : {"", "abc"}) {
        Act(name8, Typed(name8, "GONE"));
        ASSERT_TRUE(t.main().IsInputPending());
        Act(freq8, Typed(freq8, typed));
        EXPECT_FALSE(t.main().IsInputPending()) << '"' << typed << '"';
        EXPECT_FALSE(Reread(8).IsInUse()) << '"' << typed << '"';
        EXPECT_EQ(GetMemGroupChCount(t.img(), 0), 1);
    }

    // A name typed on a used row is written at once.
    Act(name, Typed(name, "NEW NAME"));
    EXPECT_EQ(std::string(Reread(7).name, 16), "NEW NAME        ");
}

TEST_F(MemoryCells, TypedDecimalsReadTheSameUnderADecimalCommaLocale)
{
    testsupport::ScopedDecimalComma comma;
    ASSERT_EQ(comma.Error(), "");
    struct Case {
        int cellId;
        const char* typed;
        std::uint32_t datCh::*field;  // or the tone index when null
        std::uint32_t value;
    };
    const Case cases[] = {
        {CL_Mch_Freq, "145.5", &datCh::freq, 145500000},
        {CL_Mch_Offset_Freq, "0.6", &datCh::offset, 600000},
        {CL_Mch_TONE_Freq, "70.7", nullptr, 2},  // 71.9 Hz, the nearest
        // Neither a hex number nor an exponent: "0x64" is 0 and "1e9" is 1, nearest 67.0 Hz.
        {CL_Mch_TONE_Freq, "0x64", nullptr, 0},
        {CL_Mch_TONE_Freq, "1e9", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        datCh record = Channel(0, 145000000, kModeFm);
        record.toneFreqIdx = 5;  // 82.5 Hz, which no case gives
        record.WriteBack();
        cmcCellObj cell = Cell(CT_Conv, c.cellId, 0);
        Act(cell, Typed(cell, c.typed));
        const datCh& typed = Reread(0);
        EXPECT_EQ(c.field ? typed.*c.field : typed.toneFreqIdx, c.value);
    }
    Channel(0, 145000000, kModeFm);
    cmcCellObj freq = Cell(CT_Conv, CL_Mch_Freq, 0);
    Act(freq, Typed(freq, "145.5"));
    EXPECT_EQ(Shown(CT_Conv, CL_Mch_Freq, 0), " 145.500000");
}

TEST_F(MemoryCells, CallChannelsKeepTheirBandLimits)
{
    struct Case {
        int index;
        const char* typed;
        std::uint32_t freq;
    };
    const Case cases[] = {{1, "300", 229995000}, {0, "144.5", 144500000}, {2, "150", 230000000},
                          {3, "500", 479000000}};
    for (const Case& c : cases) {
        cmcCellObj freq = Cell(CT_Call, CL_Mch_Freq, c.index);
        Act(freq, Typed(freq, c.typed), "104,0");
        const datCh& record = Reread(c.index, kChCall);
        EXPECT_TRUE(record.IsInUse()) << c.index;
        EXPECT_EQ(record.freq, c.freq) << c.typed << " on call channel " << c.index;
    }
}

TEST_F(MemoryCells, ToneModeFilterAndStepListFollowDestinationAndChannel)
{
    datCh used = Channel(0, 145000000, kModeFm);
    datCh unused(t.img());
    unused.Read(kChMemory, 50);
    EXPECT_TRUE(CanSetToneMode(9, used));
    EXPECT_FALSE(CanSetToneMode(10, used));
    EXPECT_FALSE(CanSetToneMode(11, used));
    EXPECT_TRUE(CanSetToneMode(11, unused));

    struct Case {
        int destination;
        std::uint32_t freq;
        int step;
        const char* list;
    };
    const Case cases[] = {
        {0, 120000000, 12, "GI_Sheet_Sel_Mch_TS_Pitch_Air"},
        {0, 120000000, 9, "GI_Sheet_Sel_Mch_TS_Pitch_Air_w5"},
        {0, 120000000, 24, "GI_Sheet_Sel_Mch_TS_Pitch_Air_w200"},
        {0, 145000000, 12, "GI_Sheet_Sel_Mch_TS_Pitch_Exp_VU_w8_33"},  // 8.33k kept outside the air band
        {0, 145000000, 28, "GI_Sheet_Sel_Mch_TS_Pitch_Exp_VU_wAuto"},
        {0, 145000000, 9, "GI_Sheet_Sel_Mch_TS_Pitch_Exp_VU"},
        {8, 145000000, 12, "GI_Sheet_Sel_Mch_TS_Pitch_Jpn_VU_w8_33"},
        {8, 145000000, 28, "GI_Sheet_Sel_Mch_TS_Pitch_Jpn_VU"},
    };
    for (const Case& c : cases) {
        ScopedDestination destination(c.destination);
        datCh record = used;
        record.freq = c.freq;
        record.step = static_cast<std::uint8_t>(c.step);
        EXPECT_EQ(MemoryChannelStepList(record), c.list) << c.freq << " step " << c.step;
        if (c.destination == 8) {
            EXPECT_TRUE(CanSetToneMode(10, used));
        }
    }
}

TEST_F(MemoryCells, ToneModeOutsideTheTableLeavesEveryToneCellNotApplicable)
{
    for (std::uint8_t mode : {std::uint8_t(13), std::uint8_t(255)}) {
        datCh record = Channel(0, 145000000, kModeFm);
        record.toneMode = mode;
        record.WriteBack();
        for (int id : {CL_Mch_TONE_Freq, CL_Mch_TSQL_Freq, CL_Mch_DTCS, CL_Mch_DTCS_Polarity, CL_Mch_Air_Freq}) {
            cmcCellObj cell = Cell(CT_Conv, id, 0);
            cuiRecordingCanvas canvas;
            cmcCellCapsule c = Key(cell, 0);
            c.paramText = kGroup0;
            c.canvas = &canvas;
            Run(c, 0);
            EXPECT_EQ(canvas.FontColor(), kCellSilver) << GetCellName(id) << " with tone mode " << int(mode);
            EXPECT_NE(c.displayText, "---") << GetCellName(id);
        }
        // The tone-mode cell names no mode and Space steps to one of the table.
        EXPECT_EQ(Shown(CT_Conv, CL_Mch_Decode, 0), "");
        cmcCellObj decode = Cell(CT_Conv, CL_Mch_Decode, 0);
        Act(decode, Key(decode, ' '));
        EXPECT_LT(Reread(0).toneMode, 13);
    }
}

TEST_F(MemoryCells, ModeChangePostsColumnCutsAndMarksWhatTheDestinationRefuses)
{
    Channel(0, 145000000, kModeFm);
    cmcCellObj mode = Cell(CT_Conv, CL_Mch_Mode, 0);
    Act(mode, Answer(mode, CL_FlexMark_Mode, kModeDv));
    EXPECT_EQ(Reread(0).mode, kModeDv);
    DeliverPosted();
    EXPECT_EQ(CountEvents(ev::RecomputeColumnCuts), 1);

    // A stored mode the destination does not allow keeps showing, with a warning.
    datCh record = Reread(0);
    record.freq = 120000000;  // the air band takes AM only
    record.WriteBack();
    cmcCellObj shown = Cell(CT_Conv, CL_Mch_Mode, 0);
    cmcCellCapsule c = Key(shown, 0);
    c.paramText = kGroup0;
    Run(c, 0);
    EXPECT_EQ(c.displayText, "DV");
    EXPECT_TRUE(c.stateFlags & cmcCellCapsule::kStateWarning);
    EXPECT_EQ(c.markPosition, 2);
}

TEST_F(MemoryCells, GroupOperationRowsShowNamesAndCounts)
{
    for (int slot = 0; slot < 3; ++slot)
        t.AddMemoryChannel(1, slot, 145000000);
    SetMemGroupName(t.img(), 1, "HOME            ");
    const char* param = "1,0";
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Name, 1, param), "HOME");
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Used, 1, param), "3");
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Used, 0, param), "0");
    // The row after the last group: no name, no count; the totals still show.
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Name, 2, param), "");
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Used, 2, param), "");
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Total, 2, param), "3");
    EXPECT_EQ(Shown(CT_MchGroup, CL_Mch_GrpOpe_Remine, 2, param), "997");

    // A rename: the group's tree node takes the new label.
    cmcCellObj name = Cell(CT_MchGroup, CL_Mch_GrpOpe_Name, 1);
    Act(name, Typed(name, "CLUB"), param);
    EXPECT_EQ(GetMemGroupNameText(t.img(), 1), "CLUB            ");
    DeliverPosted();
    ASSERT_EQ(CountEvents(ev::SetTreeNodeText), 1);
    EXPECT_EQ(events.back().p2, 3);
    EXPECT_EQ(events.back().Text(), "01: CLUB            ");
}

TEST_F(MemoryCells, AtTheChannelLimitAnEmptyRowStaysEmpty)
{
    for (int g = 0; g < 10; ++g)
        for (int slot = 0; slot < 100; ++slot)
            t.AddMemoryChannel(g, slot, 145000000);
    SetMemSlot(t.img(), 0, 5, kNoChannel);  // a gap in group 0, with no channel to fill it
    listGroup = std::pair{0, 0};
    ASSERT_EQ(GetMemChTotal(t.img()), 1000);
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name, 5);
    cmcCellObj freq = Cell(CT_Conv, CL_Mch_Freq, 5);
    Act(name, Typed(name, "FULL"));
    EXPECT_FALSE(t.main().IsInputPending());
    ASSERT_EQ(t.boxes.Count(), 1u);
    EXPECT_NE(t.boxes.Last().Text().find("1,000"), std::string::npos);
    Act(freq, Typed(freq, "145"));
    EXPECT_EQ(t.boxes.Count(), 2u);
    EXPECT_TRUE(IsMemSlotUnused(t.img(), 0, 5));
}

