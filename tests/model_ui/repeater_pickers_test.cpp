// The repeater group and entry items of the home channel's pickers: the group
// label, and an entry drawn as its name, call sign or frequency with the mode
// of a non-DV entry in one column behind the list's widest label.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "editor_fixture.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model_ui/repeater_pickers.h"
#include "ui/recording_canvas.h"

using namespace cell;

namespace {

constexpr int kHmchRepeater = 0x3CA3B;
constexpr int kFm = 0, kDv = 2;

class RepeaterPickers : public EditorTest {
protected:
    // A repeater appended to group g, named `name` (blank: none).
    void Add(int g, const char* name, const char* call8, int mode, std::uint32_t freq)
    {
        t.AddRepeater(g, call8, mode, freq);
        const int index = GetRptGroupFirst(t.img(), g) + GetRptGroupCount(t.img(), g) - 1;
        datCh record(t.img());
        record.Read(kChRepeater, index);
        std::memset(record.name, ' ', 16);
        std::memcpy(record.name, name, std::strlen(name));
        record.Write(kChRepeater, index);
    }
};

TEST_F(RepeaterPickers, AGroupItemShowsTheGroupsLabelOrItsCaption)
{
    std::memcpy(t.img() + layout::kRptGroupNames + layout::kNameLen * 3, "CLUB NET        ", 16);
    for (const auto& [index, shown] : std::vector<std::pair<int, std::string>>{{3, "04: CLUB NET"}, {50, "---"}}) {
        cmcCellObj item = Cell(CT_Null, FlexDrGrp, index);
        item.SetCaption("---   ");
        cmcCellCapsule c = Capsule(item, 0);
        Run(c, 0);
        EXPECT_EQ(c.displayText, shown) << index;
    }
}

TEST_F(RepeaterPickers, EntriesAreLabelledByNameCallOrFrequencyWithTheirModesInOneColumn)
{
    Add(0, "HILLTOP", "W1AW   B", kDv, 446000000);
    Add(0, "", "K1ABC  C", kFm, 146940000);
    Add(0, "", "        ", kFm, 147000000);
    Add(0, "", "K1BAD  A", kDv, 1400000000);  // beyond the repeater range
    PutBe16(t.img() + kHmchRepeater, static_cast<std::uint32_t>(GetRptGroupFirst(t.img(), 0)));

    cuiRecordingCanvas canvas;
    const int w = canvas.ByteWidth();
    const cmcCellCapsule::Rect rect{0, 0, 600, 20};
    const int labelWidth = 11 * w;
    const auto draw = [&](int cellId, int slot) {
        cmcCellObj item = Cell(CT_Null, cellId, slot);
        item.SetCaption("9999.999999  (FM-N)\\_");
        item.SetKeyText("0," + std::to_string(labelWidth));
        cmcCellCapsule c = Capsule(item, 0);
        c.canvas = &canvas;
        c.drawRect = &rect;
        canvas.Clear();
        Run(c, 0);
        std::vector<std::pair<std::string, int>> texts;
        for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
            texts.emplace_back(op.text, op.x);
        return std::make_pair(c, texts);
    };
    using Texts = std::vector<std::pair<std::string, int>>;
    const int modeX = 4 + labelWidth + 2 * w;
    EXPECT_EQ(draw(FlexDrNo, 0).second, (Texts{{"HILLTOP", 4}}));  // DV: no mode
    EXPECT_EQ(draw(FlexDrNo, 1).second, (Texts{{"K1ABC  C", 4}, {"(FM)", modeX}}));
    EXPECT_EQ(draw(FlexDrNo, 2).second, (Texts{{" 147.000000", 4}, {"(FM)", modeX}}));

    // Out of range: dashes, and the wide item's error mark on the right.
    const auto [bad, badTexts] = draw(FlexDrNoW, 3);
    EXPECT_EQ(badTexts, (Texts{{"----.", 4}, {"------", 4 + 5 * w}}));
    EXPECT_EQ(bad.markPosition, 2);
    EXPECT_TRUE(bad.stateFlags & cmcCellCapsule::kStateError);

    // Past the entries of the home repeater's group, and without a canvas:
    // the caption.
    const auto [past, pastTexts] = draw(FlexDrNoW, 4);
    EXPECT_TRUE(pastTexts.empty());
    EXPECT_EQ(past.displayText, "9999.999999  (FM-N)\\_");
    cmcCellObj plain = Cell(CT_Null, FlexDrNo, 0);
    plain.SetCaption("sample");
    cmcCellCapsule query = Capsule(plain, 0);
    Run(query, 0);
    EXPECT_EQ(query.displayText, "sample");
}

TEST_F(RepeaterPickers, TheLabelKindFollowsTheFirstFieldThatIsSet)
{
    datCh record;
    std::memset(record.name, ' ', 16);
    std::memset(record.rptCall, ' ', 8);
    record.freq = 0;
    EXPECT_EQ(GetRptLabelKind(record), 3);
    record.freq = 145000000;
    EXPECT_EQ(GetRptLabelKind(record), 2);
    std::memcpy(record.rptCall, "W1AW", 4);
    EXPECT_EQ(GetRptLabelKind(record), 1);
    std::memcpy(record.name, "N", 1);
    EXPECT_EQ(GetRptLabelKind(record), 0);
}

}  // namespace
