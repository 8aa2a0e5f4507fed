// The memory group and channel pickers: typed numbers, the lists they show
// and step through (names only as escaped captions), the texts they show,
// and the drawing of channel items and of the channel information.
#include <gtest/gtest.h>

#include <QPixmap>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "editor_fixture.h"
#include "image/memgroup.h"
#include "model_ui/hub/editor_keys.h"
#include "model_ui/pickers/memory_pickers.h"
#include "ui/grid/recording_canvas.h"
#include "ui/menus/flector.h"
#include "ui/menus/popup_form.h"
#include "ui/sheet/private_catalog.h"
#include "ui/sheet/sheet.h"

using namespace cell;

namespace {

// Mode values stored in channel records by these tests. Their captions show them as FM and AM-N.
constexpr int kFm = 13;
constexpr int kAmN = 9;

// One item line of a generated list, parsed as the picker's sheet parses it.
struct Item {
    int cellId;
    int index;
    std::string link;     // the link argument (key text)
    std::string caption;
    std::string rest;     // markup after the item's cell: none
};

// rfind at position 0 works as a prefix test, so only item lines are parsed and headers and "#"
// lines are skipped. Parse returns the text left after the cell's markup, which the tests expect
// to be empty.
std::vector<Item> ItemsOf(const std::vector<std::string>& lines)
{
    std::vector<Item> items;
    for (const std::string& line : lines) {
        if (line.rfind("{S(", 0) != 0)
            continue;
        cmcCellObj cell;
        const std::string rest = cell.Parse(line, nullptr, nullptr);
        items.push_back({cell.cellId, cell.index, cell.GetKeyText(), cell.GetCaption(), rest});
    }
    return items;
}

// Indexes of the list's items in the order the list holds them.
std::vector<int> IndexesOf(const std::vector<std::string>& lines)
{
    std::vector<int> out;
    for (const Item& item : ItemsOf(lines))
        out.push_back(item.index);
    return out;
}

class MemoryPickers : public EditorTest {
protected:
    // A used channel of memory group g with its mode and name.
    void AddChannel(int g, int slot, std::uint32_t freq, int mode, const std::string& name)
    {
        // The name is blank-padded to the record's full width, and a longer name is cut to that
        // width. The record is written back at the index the group and slot map to.
        datCh record = t.AddMemoryChannel(g, slot, freq);
        record.mode = static_cast<std::uint8_t>(mode);
        std::memset(record.name, ' ', sizeof record.name);
        std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name));
        record.Write(kChMemory, MemGroupSlotToIndex(g, slot));
    }
    // A channel of memory group g in use at a frequency the radio cannot take.
    void AddOutOfRangeChannel(int g, int slot)
    {
        // The channel is added at 145 MHz, then its frequency is changed to 50 MHz. The slot stays
        // in use, but the lists leave it out and its item is drawn with an error mark.
        datCh record = t.AddMemoryChannel(g, slot, 145000000);
        record.freq = 50000000;
        record.Write(kChMemory, MemGroupSlotToIndex(g, slot));
    }

    // A key on a picker cell showing `value`: what the editor did.
    struct KeyRun {
        bool changed;
        int result;
        std::int32_t value;
        std::string shown;
        int selected;
    };
    // Builds a key capsule on cell_ and runs the given editor on it. Returns whether the value
    // changed, the result code, the value after the edit, the capsule's display text and its
    // editor selection length.
    template <class Edit>
    KeyRun OnKey(int key, std::int32_t value, Edit edit)
    {
        int result = 0;
        cmcCellCapsule c = Key(cell_, key);
        const bool changed = edit(c, value, result);
        return {changed, result, value, c.displayText, c.editorSelLength};
    }
    // Calls the group editor with the same fixed arguments as Group and GroupShown, so the three
    // agree.
    KeyRun GroupKey(int key, std::int32_t group)
    {
        return OnKey(key, group, [](cmcCellCapsule& c, std::int32_t& v, int& r) {
            return EditMemGroupPickerCell(c, v, 99, false, true, 0, r);
        });
    }
    KeyRun ChannelKey(int key, std::int32_t slot, int group)
    {
        return OnKey(key, slot, [group](cmcCellCapsule& c, std::int32_t& v, int& r) {
            return EditMemChannelPickerCell(c, v, group, false, true, r);
        });
    }

    bool Group(cmcCellCapsule c, std::int32_t& group, int& result)
    {
        return EditMemGroupPickerCell(c, group, 99, false, true, 0, result);
    }
    bool Channel(cmcCellCapsule c, std::int32_t& slot, int group, int& result)
    {
        return EditMemChannelPickerCell(c, slot, group, false, true, result);
    }
    // A capsule with key 0 only asks the editor for the cell's text, so the value passed in is
    // left as it was.
    std::string GroupShown(std::int32_t group)
    {
        cmcCellCapsule c = Capsule(cell_, 0);
        int result = 0;
        EditMemGroupPickerCell(c, group, 99, false, true, 0, result);
        return c.displayText;
    }
    std::string ChannelShown(std::int32_t slot, int group)
    {
        cmcCellCapsule c = Capsule(cell_, 0);
        int result = 0;
        EditMemChannelPickerCell(c, slot, group, false, true, result);
        return c.displayText;
    }
    // The Enter list gets the grid's canvas, with which its sample is widened by modes and names.
    // The step keys' list passes none and keeps the plain sample.
    std::vector<std::string> ChannelList(int group, int current, bool forEnter = true)
    {
        return MemChannelListLines(t.img(), group, current, false, true, forEnter ? &grid_.Canvas() : nullptr);
    }
    std::vector<std::string> GroupList(int current, bool forEnter = true)
    {
        return MemGroupListLines(t.img(), current, 99, false, true, forEnter);
    }

    // Space or BackSpace on a value: the editor changes it to the next one.
    struct Step {
        int from;
        int key;
        int to;
    };
    static void ExpectStep(const Step& step, const KeyRun& run)
    {
        EXPECT_TRUE(run.changed) << step.from;
        EXPECT_EQ(run.value, step.to) << step.from;
    }

    // Every picker test edits this one cell, created once per fixture.
    cmcCellObj cell_ = Cell(CT_Null, CL_Common_HmchMrGrp);
};

// ---- The group picker ------------------------------------------------------------------

TEST_F(MemoryPickers, ATypedGroupMustHoldChannelsAndAnEmptyTextMeansNoGroup)
{
    // Group 5 is the only group with a channel, so it is the only number a typed text may pick.
    AddChannel(5, 0, 145000000, kFm, "A");
    struct Case {
        const char* typed;
        bool changed;
        int group;
    } cases[] = {
        {"", true, kNoMemGroup}, {"  ", true, kNoMemGroup}, {"5", true, 5},     {" 05 ", true, 5},
        {"7", false, 1},         {"100", false, 1},         {"-5", false, 1},   {"5a", false, 1},
        {"x", false, 1},         {"0005", false, 1},
    };
    for (const Case& k : cases) {
        std::int32_t group = 1;
        int result = 0;
        EXPECT_EQ(Group(Typed(cell_, k.typed), group, result), k.changed) << k.typed;
        EXPECT_EQ(group, k.group) << k.typed;
    }
    // The picker's answer is the picked item's index.
    std::int32_t group = 1;
    int result = 0;
    EXPECT_TRUE(Group(Answer(cell_, FlexMchGrp, 5), group, result));
    EXPECT_EQ(group, 5);
    // Only an answer from a FlexMchGrp item counts. A Flex0 answer is ignored and the group stays
    // 5.
    EXPECT_FALSE(Group(Answer(cell_, Flex0, 7), group, result));
    EXPECT_EQ(group, 5);
}

TEST_F(MemoryPickers, TheGroupShowsItsLabelOrDashesAndF2EditsItsNumber)
{
    AddChannel(5, 0, 145000000, kFm, "A");
    SetMemGroupName(t.img(), 5, "CLUB");
    // The group shows as a two-digit number, a colon and its name. No group shows as dashes.
    EXPECT_EQ(GroupShown(5), "05: CLUB");
    EXPECT_EQ(GroupShown(kNoMemGroup), "---");

    struct Case {
        int key;
        std::int32_t group;
        const char* editorText;
    } cases[] = {{editor::kKeyF2, 5, "05"}, {editor::kKeyF2, kNoMemGroup, ""}, {'4', kNoMemGroup, "4"}};
    for (const Case& k : cases) {
        const KeyRun run = GroupKey(k.key, k.group);
        EXPECT_FALSE(run.changed);
        EXPECT_EQ(run.result, editor::kResultOpenEditor);
        EXPECT_EQ(run.shown, k.editorText);
    }
    // The selection length of 2 covers the whole "05" opened for editing.
    EXPECT_EQ(GroupKey(editor::kKeyF2, 5).selected, 2);
}

TEST_F(MemoryPickers, TheGroupListHoldsNoGroupTheGroupsWithChannelsAndTheCurrentOne)
{
    AddChannel(3, 0, 145000000, kFm, "A");
    AddChannel(7, 4, 145000000, kFm, "B");
    const std::vector<std::string> lines = GroupList(12);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "#GI_Sheet_Sel_MchGroup_Style");
    EXPECT_EQ(lines[3], "#GI_Sheet_Sel_MchGroup_Cells");
    EXPECT_EQ(lines[lines.size() - 2], "#");
    // The first item, index 103, is the no-group item shown as "---". Groups 3 and 7 hold
    // channels. Group 12 is listed only because it is the current one.
    EXPECT_EQ(IndexesOf(lines), (std::vector<int>{103, 3, 7, 12}));
    const std::vector<Item> items = ItemsOf(lines);
    EXPECT_EQ(items[0].caption, "---");
    EXPECT_EQ(items[1].caption, "03:");
    // The step keys' list has the same items without captions.
    const std::vector<std::string> plain = GroupList(12, false);
    EXPECT_EQ(IndexesOf(plain), (std::vector<int>{103, 3, 7, 12}));
    EXPECT_EQ(ItemsOf(plain)[1].caption, "");

    // Space and BackSpace step through it with wrap-around.
    for (const Step& step : {Step{3, ' ', 7}, Step{7, ' ', 103}, Step{103, 8, 7}, Step{103, ' ', 3}})
        ExpectStep(step, GroupKey(step.key, step.from));
    // Enter shows the picker, the cell keeping its own text.
    const KeyRun enter = GroupKey(editor::kKeyEnter, 3);
    EXPECT_FALSE(enter.changed);
    EXPECT_EQ(enter.result, editor::kResultPopup);
    // Group 3 has no name, so its text ends at the colon.
    EXPECT_EQ(enter.shown, "03:");
}

TEST_F(MemoryPickers, GroupNamesNeverActAsFormatsOrMarkupAndLongListsAreWhole)
{
    // 100 groups, each with a channel and a full-length name of format
    // directives and markup characters: well over 5,000 bytes of list.
    const std::string name = "%s%d|{}|\\(|{}%%|";
    // Every name is exactly 16 bytes, the full name width.
    ASSERT_EQ(name.size(), 16u);
    for (int g = 0; g < 100; ++g) {
        AddChannel(g, 0, 145000000, kFm, "A");
        SetMemGroupName(t.img(), g, name);
    }
    std::string shownName = name;
    // Braces are blanked in the list's captions, so a name cannot open or close a cell there.
    std::replace(shownName.begin(), shownName.end(), '{', ' ');
    std::replace(shownName.begin(), shownName.end(), '}', ' ');

    const std::vector<std::string> lines = GroupList(kNoMemGroup);
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 1;
    EXPECT_GT(bytes, 5000u);
    const std::vector<Item> items = ItemsOf(lines);
    ASSERT_EQ(items.size(), 101u);
    for (int g = 0; g < 100; ++g) {
        // Group g is item g + 1 because item 0 is the no-group item.
        const Item& item = items[static_cast<std::size_t>(g) + 1];
        EXPECT_EQ(item.cellId, FlexMchGrp);
        EXPECT_EQ(item.index, g);
        EXPECT_EQ(item.rest, "");
        // Numbers below 10 get a leading zero.
        EXPECT_EQ(item.caption, (g < 10 ? "0" : "") + std::to_string(g) + ": " + shownName);
    }

    // The item cell shows the name as it is; the picker opens on the list.
    cmcCellObj item = Cell(CT_Null, FlexMchGrp, 42);
    cmcCellCapsule c = Capsule(item, 0);
    Run(c, 0);
    // The item cell itself shows the name unchanged, braces included.
    EXPECT_EQ(c.displayText, "42: " + name);
    EXPECT_EQ(GroupKey(editor::kKeyEnter, 42).result, editor::kResultPopup);
    EXPECT_EQ(GroupShown(42), "42: " + name);
}

// ---- The channel picker ----------------------------------------------------------------

TEST_F(MemoryPickers, ATypedChannelMustBeASlotInUseOfTheGroup)
{
    AddChannel(5, 2, 145000000, kFm, "A");
    AddChannel(5, 99, 145000000, kFm, "B");
    // The out-of-range channel in slot 4 is in use, so typing 4 is accepted even though the list
    // leaves it out.
    AddOutOfRangeChannel(5, 4);
    struct Case {
        const char* typed;
        bool changed;
        int slot;
    } cases[] = {
        {"2", true, 2},   {" 02 ", true, 2}, {"99", true, 99}, {"4", true, 4},   {"0 2", true, 2},
        {"3", false, 7},  {"100", false, 7}, {"-1", false, 7}, {"abc", false, 7}, {"", false, 7},
    };
    for (const Case& k : cases) {
        std::int32_t slot = 7;
        int result = 0;
        EXPECT_EQ(Channel(Typed(cell_, k.typed), slot, 5, result), k.changed) << k.typed;
        EXPECT_EQ(slot, k.slot) << k.typed;
    }
    std::int32_t slot = 7;
    int result = 0;
    EXPECT_TRUE(Channel(Answer(cell_, FlexMchChW, 2), slot, 5, result));
    EXPECT_EQ(slot, 2);
}

TEST_F(MemoryPickers, TheChannelShowsTwoDigitsThreeInGroup100AndDashesPastTheCallChannels)
{
    EXPECT_EQ(ChannelShown(7, 5), "07");
    EXPECT_EQ(ChannelShown(7, 101), "07");
    // Group 100 numbers its slots with three digits, while groups 5 and 101 use two.
    EXPECT_EQ(ChannelShown(7, 100), "007");
    EXPECT_EQ(ChannelShown(7, 103), "---");
    EXPECT_EQ(ChannelShown(7, 255), "---");
    // Keys do nothing past the call channels.
    EXPECT_EQ(ChannelKey(editor::kKeyEnter, 7, 103).result, 0);
    const KeyRun f2 = ChannelKey(editor::kKeyF2, 7, 5);
    EXPECT_EQ(f2.result, editor::kResultOpenEditor);
    EXPECT_EQ(f2.shown, "07");
}

TEST_F(MemoryPickers, TheChannelListHoldsTheUsedSlotsInRangeAndTheCurrentOne)
{
    AddChannel(5, 2, 145000000, kFm, "CLUB");
    AddOutOfRangeChannel(5, 4);
    AddChannel(5, 9, 433500000, kAmN, "LONGER NAME");
    // Current slot 6 is listed though unused, but out-of-range slot 4 is not.
    const std::vector<std::string> lines = ChannelList(5, 6);
    EXPECT_EQ(lines[0], "#GI_Sheet_Sel_MchCh_Style");
    EXPECT_EQ(lines[3], "#GI_Sheet_Sel_MchCh_Cells");
    EXPECT_EQ(lines[lines.size() - 2], "#");
    EXPECT_EQ(IndexesOf(lines), (std::vector<int>{2, 6, 9}));
    // An out-of-range current slot is left out too.
    EXPECT_EQ(IndexesOf(ChannelList(5, 4)), (std::vector<int>{2, 9}));

    // Every item is a wide channel item linked to the group, with the
    // sample widened by the widest mode and name for Enter only.
    for (const Item& item : ItemsOf(lines)) {
        EXPECT_EQ(item.cellId, FlexMchChW);
        EXPECT_EQ(item.link, "5");
        // Every Enter item carries one sample caption. The sample is widened by the widest mode
        // (AM-N) and the longest name in the group, so all items share column positions.
        EXPECT_EQ(item.caption, "99: 9999.999999  AM-N  (LONGER NAME) ");
        EXPECT_EQ(item.rest, "");
    }
    // The step keys' list keeps the bare sample.
    EXPECT_EQ(ItemsOf(ChannelList(5, 6, false))[0].caption, "99: 9999.999999");

    // Space on the last listed slot wraps to the first; unlisted slots are skipped.
    for (const Step& step : {Step{2, ' ', 9}, Step{9, ' ', 2}, Step{2, 8, 9}})
        ExpectStep(step, ChannelKey(step.key, step.from, 5));
    const KeyRun enter = ChannelKey(editor::kKeyEnter, 2, 5);
    EXPECT_FALSE(enter.changed);
    EXPECT_EQ(enter.result, editor::kResultPopup);
    EXPECT_EQ(enter.shown, "02");
}

TEST_F(MemoryPickers, SamplesGrowOnlyByRealModesAndNames)
{
    // No used channel: at most the current slot, its sample ended by a hard blank.
    const std::vector<Item> empty = ItemsOf(ChannelList(8, 3));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].index, 3);
    // Without a mode or name to widen it, the sample ends in a single blank.
    EXPECT_EQ(empty[0].caption, "99: 9999.999999 ");

    // A name of blanks neither shows nor widens.
    AddChannel(6, 1, 145000000, kFm, "    ");
    EXPECT_EQ(ItemsOf(ChannelList(6, 1))[0].caption, "99: 9999.999999  FM ");

    // A name of format directives and markup stays a caption.
    const std::string name = "%d%s%%|{\\(x";
    AddChannel(7, 3, 145000000, kFm, name);
    const std::vector<Item> items = ItemsOf(ChannelList(7, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].index, 3);
    EXPECT_EQ(items[1].link, "7");
    EXPECT_EQ(items[1].rest, "");
    // The "{" is blanked in the caption, while the percent signs and the backslash stay as typed.
    EXPECT_EQ(items[1].caption, "99: 9999.999999  FM  (%d%s%%| \\(x) ");
}

TEST_F(MemoryPickers, TheSpecialGroupsOfferTheirUsedChannels)
{
    // Skip channel 3 in use.
    datCh skip(t.img());
    skip.Read(kChSkip, 3);
    skip.freq = 146000000;
    skip.SetInUse(true);
    skip.Write(kChSkip, 3);
    ASSERT_FALSE(IsMemSlotUnused(t.img(), kSkipGroup, 3));
    std::vector<int> expected;
    // The expected list is every slot of the skip group in use, plus the current slot 50.
    for (int s = 0; s < 100; ++s)
        if (!IsMemSlotUnused(t.img(), kSkipGroup, s) || s == 50)
            expected.push_back(s);
    EXPECT_EQ(IndexesOf(ChannelList(kSkipGroup, 50)), expected);

    // Call channels: the used ones of four; a typed 4 is refused.
    datCh call(t.img());
    call.Read(kChCall, 1);
    call.freq = 145000000;
    call.SetInUse(true);
    call.Write(kChCall, 1);
    expected.clear();
    // The call group has slots 0-3 only, so a typed 4 is refused.
    for (int s = 0; s < 4; ++s)
        if (!IsMemSlotUnused(t.img(), kCallGroup, s))
            expected.push_back(s);
    EXPECT_EQ(IndexesOf(ChannelList(kCallGroup, 1)), expected);
    std::int32_t slot = 1;
    int result = 0;
    EXPECT_FALSE(Channel(Typed(cell_, "4"), slot, kCallGroup, result));
    EXPECT_TRUE(Channel(Typed(cell_, "1"), slot, kCallGroup, result));

    // Group 100 has no channels.
    EXPECT_TRUE(ItemsOf(ChannelList(kGroup100, 0)).empty());
    // Group 100's list is empty even with a current slot of 0, and a typed 0 is refused.
    EXPECT_FALSE(Channel(Typed(cell_, "0"), slot, kGroup100, result));
}

// ---- Drawing ----------------------------------------------------------------------------

TEST_F(MemoryPickers, AChannelItemIsDrawnInTheColumnsOfItsSample)
{
    AddChannel(5, 2, 145000000, kFm, "CLUB");
    AddOutOfRangeChannel(5, 4);
    cuiRecordingCanvas canvas;
    const cmcCellCapsule::Rect rect{0, 0, 600, 30};
    const std::string sample = "99: 9999.999999  AM-N  (LONGER NAME) ";
    const auto draw = [&](int slot, int cellId) {
        cmcCellObj item = Cell(CT_Null, cellId, slot);
        item.SetCaption(sample);
        item.SetKeyText("5");
        cmcCellCapsule c = Capsule(item, 0);
        c.canvas = &canvas;
        c.drawRect = &rect;
        c.drawScale = 1.0;
        canvas.Clear();
        Run(c, 0);
        return c;
    };
    const auto texts = [&] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
            out.emplace_back(op.text, op.x);
        return out;
    };
    // Every byte has the same width on this canvas, so a column's x is 4 plus its byte offset in
    // the sample times w.
    const int w = canvas.ByteWidth();  // every byte is as wide on this canvas
    cmcCellCapsule used = draw(2, FlexMchCh);
    EXPECT_EQ(used.displayText, "");
    // "99: " is 4 bytes, which puts the frequency at 4 + 4w. "99: 9999.999999  " is 17 bytes,
    // which puts the mode at 4 + 17w. The item draws itself, so its display text is empty.
    EXPECT_EQ(texts(), (std::vector<std::pair<std::string, int>>{
                           {"02: ", 4}, {" 145.000000", 4 + 4 * w}, {"FM", 4 + 17 * w}, {"  (CLUB)", 4 + 22 * w}}));

    // Out of range: dashes, and the wide item's error mark.
    cmcCellCapsule bad = draw(4, FlexMchChW);
    // "----." starts at 4 + 4w and is 5 bytes long, so "------" follows at 4 + 9w. Only the wide
    // item sets the error mark at position 2.
    EXPECT_EQ(texts(), (std::vector<std::pair<std::string, int>>{{"04: ", 4}, {"----.", 4 + 4 * w}, {"------", 4 + 9 * w}}));
    EXPECT_EQ(bad.markPosition, 2);
    EXPECT_TRUE(bad.stateFlags & cmcCellCapsule::kStateError);
    // An unused slot: dashes, no mark.
    cmcCellCapsule unused = draw(6, FlexMchChW);
    EXPECT_EQ(texts()[1].first, "----.");
    // An unused slot shows dashes with neither the error nor the warning flag set.
    EXPECT_FALSE(unused.stateFlags & (cmcCellCapsule::kStateError | cmcCellCapsule::kStateWarning));

    // Group 100 numbers its slot with three digits.
    cmcCellObj item = Cell(CT_Null, FlexMchCh, 7);
    item.SetCaption("999: 9999.999999");
    cmcCellCapsule c = Capsule(item, 0);
    c.canvas = &canvas;
    c.drawRect = &rect;
    canvas.Clear();
    DrawMemChannelItem(c, kGroup100, 7);
    EXPECT_EQ(texts()[0].first, "007: ");

    // Without a canvas the item shows its caption.
    cmcCellObj plain = Cell(CT_Null, FlexMchChW, 2);
    plain.SetCaption(sample);
    cmcCellCapsule query = Capsule(plain, 0);
    Run(query, 0);
    // Without a canvas the item reports its caption as its text.
    EXPECT_EQ(query.displayText, sample);
}

TEST_F(MemoryPickers, ChannelInformationShowsFrequencyModeAndNameBelow)
{
    AddChannel(5, 2, 145000000, kFm, "CLUB");
    datCh record(t.img());
    record.Read(kChMemory, MemGroupSlotToIndex(5, 2));
    cuiRecordingCanvas canvas;
    cmcCellCapsule c;
    DrawMemChannelInfo(c, canvas, 10, 20, record, true);
    const auto ops = canvas.OpsOf(cuiRecordingCanvas::OpKind::Text);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].text, " 145.000000  ");
    EXPECT_EQ(ops[1].text, "FM");
    // The mode starts one frequency-and-gap width to the right.
    EXPECT_EQ(ops[1].x, 10 + canvas.TextWidth("9999.999999  "));
    EXPECT_EQ(ops[2].text, "(CLUB)");
    EXPECT_EQ(ops[2].x, 10 + canvas.TextWidth("0"));
    // The name goes on a second line, one "W" height lower and indented by the width of "0".
    EXPECT_EQ(ops[2].y, 20 + canvas.TextHeight("W"));

    canvas.Clear();
    DrawMemChannelInfo(c, canvas, 10, 20, record, false);
    // Passing false leaves the name out, so only the frequency and the mode are drawn.
    EXPECT_EQ(canvas.OpsOf(cuiRecordingCanvas::OpKind::Text).size(), 2u);

    record.Read(kChMemory, MemGroupSlotToIndex(5, 3));
    canvas.Clear();
    DrawMemChannelInfo(c, canvas, 10, 20, record, true);
    const auto unused = canvas.OpsOf(cuiRecordingCanvas::OpKind::Text);
    ASSERT_EQ(unused.size(), 1u);
    // Slot 3 is unused and gets a single dash line.
    EXPECT_EQ(unused[0].text, "----.------");
}

TEST_F(MemoryPickers, TheChannelPickerDrawsItsItemsOffscreen)
{
    AddChannel(5, 2, 145000000, kFm, "CLUB");
    AddChannel(5, 9, 433500000, kAmN, "%s|{x}");
    cmcCellCapsule enter = Key(cell_, editor::kKeyEnter);
    cuiPrivateCatalog list(ChannelList(5, 2));
    auto* picker = new cuiFlector(enter, FlexMchChW, 2, &list, "GI_Sheet_Sel_MchCh");
    cuiGrid* grid = picker->Sheet()->Grid();
    ASSERT_NE(grid, nullptr);
    // Grabbing the form checks that the picker renders while it is not on screen.
    EXPECT_FALSE(picker->Form()->grab().isNull());

    cuiRecordingCanvas canvas;
    grid->PaintArea({0, 0, grid->viewport()->width(), grid->viewport()->height()}, &canvas);
    std::vector<std::string> texts;
    for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
        texts.push_back(op.text);
    // The item drawn on the grid shows the name with its braces and percent sign as stored, unlike
    // the list caption.
    for (const char* expected : {"02: ", " 145.000000", "  (CLUB)", "09: ", " 433.500000", "  (%s|{x})"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

}  // namespace
