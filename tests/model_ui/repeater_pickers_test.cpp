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
#include "dstar_fixture.h"
#include "editor_fixture.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model/record_checks.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/pickers/repeater_pickers.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

// Mode codes passed to Add; FM entries draw "(FM)" and DV entries draw no mode.
constexpr int kFm = 0, kDv = 2;

// Fixture for picker items whose repeater records are built straight into the image.
class RepeaterPickers : public EditorTest {
protected:
    // A repeater appended to group g, named `name` (blank: none).
    void Add(int g, const char* name, const char* call8, int mode, std::uint32_t freq)
    {
        t.AddRepeater(g, call8, mode, freq);
        // The new record is the last of group g, at first + count - 1, so it is found only after
        // AddRepeater has raised the count.
        const int index = GetRptGroupFirst(t.img(), g) + GetRptGroupCount(t.img(), g) - 1;
        datCh record(t.img());
        record.Read(kChRepeater, index);
        // Blanking all 16 bytes first leaves a shorter name space-padded, and an empty name leaves
        // the record unnamed.
        std::memset(record.name, ' ', 16);
        std::memcpy(record.name, name, std::strlen(name));
        record.Write(kChRepeater, index);
    }
};

// Slot 3, named CLUB NET, shows as "04: CLUB NET": the number counts from one and the name's
// trailing blanks are gone. Index 50 falls back to the caption, whose trailing blanks are also
// dropped.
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
    // Group 0 gets four entries: a named DV entry, an FM entry with only a call sign, a blank FM
    // entry at 147 MHz and a DV entry at 1.4 GHz.
    Add(0, "HILLTOP", "W1AW   B", kDv, 446000000);
    Add(0, "", "K1ABC  C", kFm, 146940000);
    Add(0, "", "        ", kFm, 147000000);
    Add(0, "", "K1BAD  A", kDv, 1400000000);  // beyond the repeater range
    // Home is set to group 0's first record, so the items below draw that group's slots.
    PutBe16(t.img() + layout::kHmchRepeater, static_cast<std::uint32_t>(GetRptGroupFirst(t.img(), 0)));

    cuiRecordingCanvas canvas;
    const int w = canvas.ByteWidth();
    const cmcCellCapsule::Rect rect{0, 0, 600, 20};
    // The label column is 11 byte widths and is handed to each item in its key text. The mode
    // starts two byte widths past the column, and every text begins at x 4.
    const int labelWidth = 11 * w;
    const auto draw = [&](int cellId, int slot) {
        cmcCellObj item = Cell(CT_Null, cellId, slot);
        // The caption is the widest label the list uses, and it is also what an item with nothing
        // to draw shows.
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
    // A name wins over a call sign, and a call sign wins over a frequency; DV entries draw no
    // mode.
    EXPECT_EQ(draw(FlexDrNo, 0).second, (Texts{{"HILLTOP", 4}}));  // DV: no mode
    EXPECT_EQ(draw(FlexDrNo, 1).second, (Texts{{"K1ABC  C", 4}, {"(FM)", modeX}}));
    EXPECT_EQ(draw(FlexDrNo, 2).second, (Texts{{" 147.000000", 4}, {"(FM)", modeX}}));

    // Out of range: dashes, and the wide item's error mark on the right.
    const auto [bad, badTexts] = draw(FlexDrNoW, 3);
    // The 1.4 GHz entry draws dashes for its frequency, split at the point with the decimal part 5
    // byte widths in, and flags an error with mark position 2.
    EXPECT_EQ(badTexts, (Texts{{"----.", 4}, {"------", 4 + 5 * w}}));
    EXPECT_EQ(bad.markPosition, 2);
    EXPECT_TRUE(bad.stateFlags & cmcCellCapsule::kStateError);

    // Past the entries of the home repeater's group, and without a canvas:
    // the caption.
    const auto [past, pastTexts] = draw(FlexDrNoW, 4);
    // Slot 4 is past group 0's four entries, so nothing is drawn and the caption becomes the
    // display text, as it does for an item run without a canvas.
    EXPECT_TRUE(pastTexts.empty());
    EXPECT_EQ(past.displayText, "9999.999999  (FM-N)\\_");
    cmcCellObj plain = Cell(CT_Null, FlexDrNo, 0);
    plain.SetCaption("sample");
    cmcCellCapsule query = Capsule(plain, 0);
    Run(query, 0);
    EXPECT_EQ(query.displayText, "sample");
}

// The kind is 0 for a name, 1 for a call sign, 2 for a frequency and 3 for none, judged in that
// order. Setting the fields from freq upward moves it down one step at a time.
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

// The pickers as the home channel's DR repeater cells use them.
class RepeaterPickerCells : public DstarTest {
protected:
    // Group 2 holds, in slots 0..2, an entry without a frequency, one out of range and a usable
    // one. Groups 0 and 49 hold one usable entry each, and group 1 holds none.
    RepeaterPickerCells()
    {
        AddRpt(0, "Alpha", "JP1YAA A", "JP1YAA G", 2, 439010000, 1, 5000000);
        AddRpt(2, "Nowhere", "JP2YAA A", "", 2, 0, 1);                    // no frequency: not usable
        AddRpt(2, "Far", "JP2YBB A", "", 2, 1400000000, 1);               // out of range
        AddRpt(2, "Beta", "JP2YCC A", "JP2YCC G", 2, 439200000, 1, 5000000);
        AddRpt(49, "Last", "JP9YAA A", "", 0, 145300000, 1, 600000);
    }
    // The home repeater's stored 16-bit big-endian index, which is 0xFFFF for none.
    int Home() { return static_cast<int>(GetBe16(t.img() + layout::kHmchRepeater)); }
    cmcCellCapsule Pick(int cellId, int itemCellId, int index)
    {
        cell_ = Cell(CT_Null, cellId);
        cmcCellCapsule c = Answer(cell_, itemCellId, index);
        Run(c);
        return c;
    }

    cmcCellObj cell_;
};

// Typed numbers count from one: "1" is group 0, "50" is group 49 and " 03 " is group 2. A number
// past 50, zero, group 1 (which has no entries) and non-numbers leave 7; empty text picks no
// group.
TEST_F(RepeaterPickerCells, ATypedGroupNumberCountsFromOneAndNamesAGroupWithEntries)
{
    struct Case {
        const char* typed;
        int group;  // after, from 7
    } cases[] = {{"1", 0}, {"50", 49}, {" 03 ", 2}, {"51", 7}, {"0", 7}, {"2", 7}, {"x", 7}, {"", kNoRptGroup}};
    for (const Case& k : cases) {
        cmcCellObj cell = Cell(CT_Null, CL_Common_HmchDrGrp);
        cmcCellCapsule c = Typed(cell, k.typed);
        std::int32_t group = 7;
        int result = 0;
        EditRptGroupPickerCell(c, group, 49, false, true, 0, result);
        EXPECT_EQ(group, k.group) << '"' << k.typed << '"';
    }
}

TEST_F(RepeaterPickerCells, TheGroupListOffersGroupsWithUsableEntriesAndF2EditsTheNumberFromOne)
{
    // Group 5 gets an entry with no frequency, so it has entries but none usable.
    AddRpt(5, "Dead", "JP5YAA A", "", 2, 0, 1);  // an entry, none usable
    std::memcpy(t.img() + layout::kRptGroupNames + layout::kNameLen * 2, "CLUB NET        ", 16);
    std::vector<int> indexes;
    std::vector<std::string> captions;
    // Only item lines, starting "{S(", are parsed. Expected are "---" first, then groups 0, 2 and
    // 49 with usable entries, plus the current group 7 though it has none; group 5 is left out.
    for (const std::string& line : RptGroupListLines(t.img(), 7, 49, false, true, true)) {
        if (line.rfind("{S(", 0) != 0)
            continue;
        cmcCellObj item;
        item.Parse(line, nullptr, nullptr);
        indexes.push_back(item.index);
        captions.push_back(item.GetCaption());
    }
    // "---" first, then the groups with usable entries and the current one.
    EXPECT_EQ(indexes, (std::vector<int>{kNoRptGroup, 0, 2, 7, 49}));
    ASSERT_EQ(captions.size(), 5u);
    EXPECT_EQ(captions[0], "---");
    // Group 2's label is its number from one plus its name, after a blank.
    EXPECT_EQ(captions[2], " 03: CLUB NET");  // the label after a blank

    // A typed group needs entries, not usable ones.
    cmcCellObj cell = Cell(CT_Null, CL_Common_HmchDrGrp);
    std::int32_t group = 7;
    int result = 0;
    // Typed "6" still reaches group 5, because typing only needs entries, not usable ones.
    cmcCellCapsule typed = Typed(cell, "6");
    EXPECT_TRUE(EditRptGroupPickerCell(typed, group, 49, false, true, 0, result));
    EXPECT_EQ(group, 5);

    struct Case {
        std::int32_t group;
        const char* editorText;
    } cases[] = {{2, "03"}, {49, "50"}, {kNoRptGroup, ""}};
    // F2 opens the editor on the two-digit number from one, or on empty text for no group, and
    // reports no change.
    for (const Case& k : cases) {
        cmcCellCapsule c = Key(cell, editor::kKeyF2);
        group = k.group;
        result = 0;
        EXPECT_FALSE(EditRptGroupPickerCell(c, group, 49, false, true, 0, result));
        EXPECT_EQ(result, editor::kResultOpenEditor) << k.group;
        EXPECT_EQ(c.displayText, k.editorText) << k.group;
    }
}

TEST_F(RepeaterPickerCells, TheEntryListHoldsTheCurrentEntryAndTheUsableOnesInRange)
{
    // Collects which of group 2's slots 0..2 appear as wide entry items in the list built for the
    // given current slot.
    const auto listedSlots = [&](int current) {
        std::vector<int> listed;
        for (const std::string& line : RptEntryListLines(t.img(), 2, current, false, true, nullptr))
            for (int slot = 0; slot < 3; ++slot)
                if (line.find("FlexDrNoW[" + std::to_string(slot) + "]:2,") != std::string::npos)
                    listed.push_back(slot);
        return listed;
    };
    // Slot 0, without a frequency, is listed only while it is current; slot 1, out of range, is
    // never listed; slot 2 always is.
    EXPECT_EQ(listedSlots(0), (std::vector<int>{0, 2}));  // the current one without frequency, and Beta
    EXPECT_EQ(listedSlots(1), (std::vector<int>{2}));     // out of range: never, also as the current one
    EXPECT_EQ(listedSlots(2), (std::vector<int>{2}));

    // An entry is only picked, never typed.
    cmcCellObj cell = Cell(CT_Null, CL_Common_HmchDrNo);
    cmcCellCapsule digit = Key(cell, '2');
    std::int32_t slot = 0;
    int result = 0;
    // A digit key is ignored, giving false and result 0.
    EXPECT_FALSE(EditRptEntryPickerCell(digit, slot, 2, false, true, result));
    EXPECT_EQ(result, 0);
}

TEST_F(RepeaterPickerCells, TheHomeRepeaterFollowsTheGroupAndEntryPicked)
{
    // Group 03: its first usable repeater, past the one without frequency.
    Pick(CL_Common_HmchDrGrp, FlexDrGrp, 2);
    EXPECT_EQ(Home(), GetRptIndex(t.img(), 2, 2));
    // The entry moves the index by the change of slot.
    Pick(CL_Common_HmchDrNo, FlexDrNoW, 0);
    EXPECT_EQ(Home(), GetRptIndex(t.img(), 2, 0));
    // Slot 0 is now home though it is unusable, so the entry cell carries the warning flag.
    cmcCellObj info = Cell(CT_Null, CL_Common_HmchDrNo);
    cmcCellCapsule marks = Capsule(info, 0);
    Run(marks);
    EXPECT_TRUE(marks.stateFlags & cmcCellCapsule::kStateWarning);  // not usable for DR
    // "---" clears it.
    Pick(CL_Common_HmchDrGrp, FlexDrGrp, kNoRptGroup);
    // Picking no group writes 0xFFFF, and the group cell shows "---".
    EXPECT_EQ(Home(), 0xFFFF);
    cmcCellObj group = Cell(CT_Null, CL_Common_HmchDrGrp);
    cmcCellCapsule shown = Capsule(group, 0);
    Run(shown);
    EXPECT_EQ(shown.displayText, "---");
}

TEST_F(RepeaterPickerCells, AStoredIndexBeyondTheListNamesNoRepeater)
{
    cuiRecordingCanvas canvas;
    const cmcCellCapsule::Rect rect{0, 0, 300, 40};
    // Indexes past the records, including 0xFFFE and 0xFFFF, raise neither check, show no group,
    // flag nothing and draw no info text; the stored value stays unchanged.
    for (const int stored : {2500, 0xFFFE, 0xFFFF}) {
        SCOPED_TRACE(stored);
        PutBe16(t.img() + layout::kHmchRepeater, static_cast<std::uint32_t>(stored));
        EXPECT_EQ(CheckHmchRepeater(t.img(), kCheckWarning) + CheckHmchRepeater(t.img(), kCheckError), 0);
        cmcCellObj group = Cell(CT_Null, CL_Common_HmchDrGrp);
        cmcCellCapsule shown = Capsule(group, 0);
        Run(shown);
        EXPECT_EQ(shown.displayText, "---");
        cmcCellObj entry = Cell(CT_Null, CL_Common_HmchDrNo);
        cmcCellCapsule marks = Capsule(entry, 0);
        Run(marks);
        EXPECT_EQ(marks.stateFlags & (cmcCellCapsule::kStateWarning | cmcCellCapsule::kStateError), 0);
        // The information line draws nothing, not an empty record's dashes.
        cmcCellObj info = Cell(CT_Null, CL_Common_HmchDrInfo);
        cmcCellCapsule drawn = Capsule(info, 0);
        canvas.Clear();
        drawn.canvas = &canvas;
        drawn.drawRect = &rect;
        drawn.cellRect = &rect;
        Run(drawn);
        EXPECT_TRUE(canvas.OpsOf(cuiRecordingCanvas::OpKind::Text).empty());
        EXPECT_EQ(Home(), stored) << "shown as none, left as stored";
    }
}

TEST_F(RepeaterPickerCells, TheInformationLineShowsCallSignFrequencyAndMode)
{
    cuiRecordingCanvas canvas;
    const auto texts = [&](int index) {
        datCh record(t.img());
        record.Read(kChRepeater, index);
        canvas.Clear();
        cmcCellObj cell = Cell(CT_Null, CL_Common_HmchDrInfo);
        cmcCellCapsule c = Capsule(cell, 0);
        DrawRptInfo(c, canvas, 0, 0, record);
        std::vector<std::string> drawn;
        for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
            drawn.push_back(op.text);
        return drawn;
    };
    // Each record draws its call sign, its frequency with two trailing blanks, and its mode. Out
    // of range, the frequency becomes dashes; index 2400, not in use, draws only dashes.
    EXPECT_EQ(texts(GetRptIndex(t.img(), 49, 0)), (std::vector<std::string>{"JP9YAA A", " 145.300000  ", "FM"}));
    EXPECT_EQ(texts(GetRptIndex(t.img(), 2, 1)), (std::vector<std::string>{"JP2YBB A", "----.------  ", "DV"}));
    EXPECT_EQ(texts(2400), (std::vector<std::string>{"----.------"}));  // not in use
}

}  // namespace
