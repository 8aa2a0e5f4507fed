// The numeric editors, the catalog-list editor, the integer picker and the
// bit-mask editor.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "editor_fixture.h"
#include "model_ui/editors/bitmask_editor.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_tables.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

// Fixture whose key, typed-text and answer helpers all target the one cell_, so each test only
// names the key or text it feeds to an editor.
class Numbers : public EditorTest {
protected:
    cmcCellCapsule Key(int key) { return EditorTest::Key(cell_, key); }
    cmcCellCapsule Typed(const std::string& text) { return EditorTest::Typed(cell_, text); }
    cmcCellCapsule Answer(int itemCellId, int index, const std::string& text = {})
    {
        return EditorTest::Answer(cell_, itemCellId, index, text);
    }

    // Every helper uses this cell; tests that read display text build a keyless capsule on it with
    // Capsule(cell_, 0).
    cmcCellObj cell_ = Cell(CT_Null, CL_Common_RadioLevel);
};

// The range is 300..3000 with step 10 throughout. Typed "305" stores 310, "12" clamps up to 300
// and "9999" clamps down to 3000. Text that is not a number, and empty text, report no change and
// leave 1000.
TEST_F(Numbers, IntegersRoundToTheStepClampAndWrap)
{
    struct Typing {
        const char* text;
        int offset;
        bool changed;
        std::int32_t value;
    } typings[] = {{"305", 0, true, 310}, {"12", 0, true, 300}, {"9999", 0, true, 3000},
                   {"abc", 0, false, 1000}, {"", 0, false, 1000}};
    for (const Typing& t : typings) {
        std::int32_t value = 1000;
        cmcCellCapsule c = Typed(t.text);
        int result = 0;
        EXPECT_EQ(EditIntCell(c, value, 300, 3000, t.offset, 10, false, result), t.changed) << t.text;
        EXPECT_EQ(value, t.value) << t.text;
    }
    // Keys move by one step and wrap. Space at the top 3000 goes to the bottom 300, key 8 at 300
    // goes back to 3000, and space at 1000 gives 1010.
    struct Step {
        std::int32_t from;
        int key;
        std::int32_t to;
    } steps[] = {{3000, ' ', 300}, {300, 8, 3000}, {1000, ' ', 1010}};
    for (const Step& s : steps) {
        std::int32_t value = s.from;
        cmcCellCapsule c = Key(s.key);
        int result = 0;
        EXPECT_TRUE(EditIntCell(c, value, 300, 3000, 0, 10, false, result));
        EXPECT_EQ(value, s.to);
    }
    // The weather channel shows 1..10 for 0..9.
    std::int32_t wx = 0;
    // A keyless capsule reads displayText. With offset 1 the stored 0 reads "1", and typed "10"
    // has the offset taken off again, so it stores 9, the top of 0..9.
    cmcCellCapsule shown = Capsule(cell_, 0);
    int result = 0;
    EditIntCell(shown, wx, 0, 9, 1, 1, false, result);
    EXPECT_EQ(shown.displayText, "1");
    cmcCellCapsule ten = Typed("10");
    EXPECT_TRUE(EditIntCell(ten, wx, 0, 9, 1, 1, false, result));
    EXPECT_EQ(wx, 9);
    // The byte editor wraps the same way: space at the top 9 gives the bottom 0.
    std::uint8_t level = 9;
    cmcCellCapsule up = Key(' ');
    EXPECT_TRUE(EditByteCell(up, level, 0, 9, result));
    EXPECT_EQ(level, 0);
}

// The range is 0x02..0xDF, starting from 0x10. "1" is 0x01 and clamps up to 0x02, and "ff" clamps
// down to 0xDF. "abc" stores 0xAB, so characters past the second are not used. Lower case is read
// as hex, and "x" still reports a change and stores the bottom 0x02.
TEST_F(Numbers, HexBytesFillFromTheRightAndClamp)
{
    struct Typing {
        const char* text;
        std::uint8_t value;
    } typings[] = {{"1", 0x02}, {"ff", 0xDF}, {"abc", 0xAB}, {"x", 0x02}, {"7e", 0x7E}};
    for (const Typing& t : typings) {
        std::uint8_t byte = 0x10;
        cmcCellCapsule c = Typed(t.text);
        int result = 0;
        EXPECT_TRUE(EditHexCell(c, &byte, 0x02, 0xDF, 1, result)) << t.text;
        EXPECT_EQ(byte, t.value) << t.text;
    }
    // Space at the top wraps to the bottom, and key 8 at the bottom wraps back to the top; the
    // value shows as two upper-case hex digits.
    std::uint8_t byte = 0xDF;
    cmcCellCapsule space = Key(' ');
    int result = 0;
    EXPECT_TRUE(EditHexCell(space, &byte, 0x02, 0xDF, 1, result));
    EXPECT_EQ(byte, 0x02);
    cmcCellCapsule back = Key(8);
    EditHexCell(back, &byte, 0x02, 0xDF, 1, result);
    EXPECT_EQ(byte, 0xDF);
    cmcCellCapsule shown = Capsule(cell_, 0);
    EditHexCell(shown, &byte, 0x02, 0xDF, 1, result);
    EXPECT_EQ(shown.displayText, "DF");
}

// Typed text is in megahertz and the stored value in hertz, so "145.5" becomes 145500000. The
// range 108..479 clamps "500" to 479000000 and "1" to 108000000. A seventh decimal is dropped, and
// empty text reports no change.
TEST_F(Numbers, FrequenciesAreTypedInMegahertzAndShownWithTheirDecimals)
{
    struct Typing {
        const char* text;
        bool changed;
        std::uint32_t value;
    } typings[] = {{"145.5", true, 145500000}, {"500", true, 479000000}, {"1", true, 108000000},
                   {"145.0000004", true, 145000000}, {"", false, 150000000}};
    for (const Typing& t : typings) {
        std::uint32_t hz = 150000000;
        cmcCellCapsule c = Typed(t.text);
        int result = 0;
        EXPECT_EQ(EditFreqCell(c, hz, 6, 6, 4, 108.0, 479.0, false, result), t.changed) << t.text;
        EXPECT_EQ(hz, t.value) << t.text;
    }
    // Width 4 pads the integer part to four characters. Decimals are cut, not rounded: 145559999
    // with two decimals shows "145.55", not "145.56". The last row checks that a value above 2^31
    // still prints as 3000.
    struct Shown {
        std::uint32_t hz;
        int decimals, width;
        const char* text;
    } shown[] = {{145500000, 6, 4, " 145.500000"}, {145550000, 1, 3, "145.5"}, {145559999, 2, 3, "145.55"},
                 {3000000000u, 6, 4, "3000.000000"}};
    for (const Shown& s : shown) {
        std::uint32_t hz = s.hz;
        cmcCellCapsule c = Capsule(cell_, 0);
        int result = 0;
        EditFreqCell(c, hz, 6, s.decimals, s.width, 0.0, 4000.0, false, result);
        EXPECT_EQ(c.displayText, s.text);
    }
    // '.' selects the decimals; a not-set value opens on zeros or empty.
    std::uint32_t hz = 0;
    // With the not-set flag true and hz 0, '.' opens the editor (result 2) on "0.000000" with the
    // caret at 2, just after the point. Enter opens it on empty text instead.
    cmcCellCapsule dot = Key('.');
    int result = 0;
    EditFreqCell(dot, hz, 6, 6, 4, 108.0, 479.0, true, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dot.displayText, "0.000000");
    EXPECT_EQ(dot.editorCaret, 2);
    cmcCellCapsule enter = Key(13);
    EditFreqCell(enter, hz, 6, 6, 4, 108.0, 479.0, true, result);
    EXPECT_EQ(enter.displayText, "");
}

// Zero means none here, and the last flag decides whether it shows as empty or as zeros padded to
// width 4. A negative value is refused and keeps 145 MHz. Empty text is accepted and stores 0. A
// digit key opens the editor on that digit.
TEST_F(Numbers, OptionalFrequenciesTakeZeroForNone)
{
    std::uint32_t hz = 0;
    cmcCellCapsule shown = Capsule(cell_, 0);
    int result = 0;
    EditOptionalFreqCell(shown, hz, 6, 6, 4, 0.03, 1399.995, true, false, false, result);
    EXPECT_EQ(shown.displayText, "");
    EditOptionalFreqCell(shown, hz, 6, 6, 4, 0.03, 1399.995, true, false, true, result);
    EXPECT_EQ(shown.displayText, "   0.000000");
    hz = 145000000;
    cmcCellCapsule minus = Typed("-5");
    EXPECT_FALSE(EditOptionalFreqCell(minus, hz, 6, 6, 4, 0.03, 1399.995, true, false, false, result));
    EXPECT_EQ(hz, 145000000u);
    cmcCellCapsule empty = Typed("");
    EXPECT_TRUE(EditOptionalFreqCell(empty, hz, 6, 6, 4, 0.03, 1399.995, true, false, false, result));
    EXPECT_EQ(hz, 0u);
    cmcCellCapsule digit = Key('4');
    EditOptionalFreqCell(digit, hz, 6, 6, 4, 0.03, 1399.995, true, false, false, result);
    EXPECT_EQ(digit.displayText, "4");
}

// Every case starts from index 30 and must report a change. In the tone list "100" hits index 12
// exactly, "98" takes the nearer 97.4 at index 11, and "88.4" takes 88.5 at index 8. Non-numeric
// "tone" lands on index 0. The DTCS list shows three-digit codes, so "24" becomes "023".
TEST_F(Numbers, CatalogListsTakeTheNearestItemOfATypedNumber)
{
    struct Case {
        const char* list;
        const char* typed;
        std::int32_t index;
        const char* shown;
    } cases[] = {
        {"GI_Sheet_Sel_Mch_TFreq", "100", 12, "100.0"},
        {"GI_Sheet_Sel_Mch_TFreq", "98", 11, "97.4"},
        {"GI_Sheet_Sel_Mch_TFreq", "88.4", 8, "88.5"},
        {"GI_Sheet_Sel_Mch_TFreq", "tone", 0, "67.0"},
        {"GI_Sheet_Sel_Mch_DTCS", "24", 0, "023"},
        {"GI_Sheet_Sel_Mch_DTCS", "754", 103, "754"},
    };
    for (const Case& c : cases) {
        std::int32_t value = 30;
        cmcCellCapsule typed = Typed(c.typed);
        int result = 0;
        EXPECT_TRUE(EditCatalogListCell(typed, c.list, value, kListMatchNearest, Flex0, result)) << c.typed;
        EXPECT_EQ(value, c.index) << c.typed;
        cmcCellCapsule shown = Capsule(cell_, 0);
        EditCatalogListCell(shown, c.list, value, kListMatchNearest, Flex0, result);
        EXPECT_EQ(shown.displayText, c.shown);
    }
    // A digit opens an empty field, F2 one on the current item.
    std::int32_t value = 12;
    // Key '9' opens the editor (result 2) on just "9". Key 0x7100, the test's F2, opens it on the
    // current item's text, "100.0" for index 12.
    cmcCellCapsule digit = Key('9');
    int result = 0;
    EditCatalogListCell(digit, "GI_Sheet_Sel_Mch_TFreq", value, kListMatchNearest, Flex0, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(digit.displayText, "9");
    cmcCellCapsule f2 = Key(0x7100);
    result = 0;
    EditCatalogListCell(f2, "GI_Sheet_Sel_Mch_TFreq", value, kListMatchNearest, Flex0, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(f2.displayText, "100.0");
    // Match mode 3 matches no typed text; its keys step the list.
    std::int32_t step = 18;
    // kListMatchNone ignores typed text and returns false. Space moves index 18 to 28, so a step
    // here is not one index.
    cmcCellCapsule typed = Typed("5");
    EXPECT_FALSE(EditCatalogListCell(typed, "GI_Sheet_Sel_Mch_TS_Pitch_Air", step, kListMatchNone, CL_FlexMark_Ts,
                                     result));
    cmcCellCapsule space = Key(' ');
    EXPECT_TRUE(EditCatalogListCell(space, "GI_Sheet_Sel_Mch_TS_Pitch_Air", step, kListMatchNone, CL_FlexMark_Ts,
                                    result));
    EXPECT_EQ(step, 28);
}

// Values 0..10 with offset -5 give 4 header lines, 11 value lines and 2 trailer lines. Index 10
// comes first as "+5" and index 0 last as "-5", so the shown value is index plus offset, signed.
TEST_F(Numbers, IntegerPickerListsTheValuesAndAPickStoresTheValue)
{
    const auto lines = IntPickerLines(0, 10, -5, 1, '>', true, true);
    ASSERT_EQ(lines.size(), 4u + 11u + 2u);
    EXPECT_EQ(lines[0], "#GI_Sheet_Sel_IntFlector_Style");
    EXPECT_EQ(lines[2], "{($Basic)($bMn)}");
    EXPECT_EQ(lines[4], "{>S(%Flex0[10])}+5");
    EXPECT_EQ(lines[9], "{>S(%Flex0[5])}0");
    EXPECT_EQ(lines[14], "{>S(%Flex0[0])}-5");
    EXPECT_EQ(lines.back(), "#End_Of_Ovl");
    // Right-aligned in the width of the largest number; blanks hard.
    EXPECT_EQ(IntPickerLines(0, 100, 0, 50, '>', false, false)[4], "{>S(%Flex0[0])}\\_\\_0");
    // With '>' the "0" above is padded to the three characters of "100" by two hard blanks; with
    // '<' it gets no padding.
    EXPECT_EQ(IntPickerLines(0, 100, 0, 50, '<', false, false)[4], "{<S(%Flex0[0])}0");

    // Enter from 5 returns false with result 1, which opens the picker. An answer of item 0 stores
    // 0, space at the top 10 wraps to 0, and a stored 10 shows as "+5".
    std::int32_t level = 5;
    cmcCellCapsule enter = Key(13);
    int result = 0;
    EXPECT_FALSE(EditIntPickerCell(enter, level, 0, 10, -5, 1, '>', true, true, result));
    EXPECT_EQ(result, 1);
    cmcCellCapsule pick = Answer(Flex0, 0);
    EXPECT_TRUE(EditIntPickerCell(pick, level, 0, 10, -5, 1, '>', true, true, result));
    EXPECT_EQ(level, 0);
    level = 10;
    cmcCellCapsule space = Key(' ');
    EXPECT_TRUE(EditIntPickerCell(space, level, 0, 10, -5, 1, '>', true, true, result));
    EXPECT_EQ(level, 0);
    cmcCellCapsule shown = Capsule(cell_, 0);
    level = 10;
    EditIntPickerCell(shown, level, 0, 10, -5, 1, '>', true, true, result);
    EXPECT_EQ(shown.displayText, "+5");
}

// For 10..19 and 20..29, group first+k sits at bit 9-k: '3' names 13, so k is 3 and the bit is 6,
// and groups 21 and 23 are bits 8 and 6. Space sets all ten bits when none is set and clears them
// otherwise; key 8 inverts them. For 100..101, 'A' or 'a' is bit 7 and 'S' is bit 6. The return
// value must be true exactly when the value changes.
TEST_F(Numbers, GroupLinksToggleByKeysAndKeepOtherBitsOut)
{
    struct Case {
        int first, last;
        std::int32_t from;
        int key;
        std::int32_t to;
    } cases[] = {
        {20, 29, 0, ' ', 0x3FF},                            // none set: all ten
        {20, 29, 0x3FF, ' ', 0},                            // any set: all clear
        {20, 29, (1 << 8) | (1 << 6), 8, 0x3FF & ~((1 << 8) | (1 << 6))},  // 21 and 23 set: inverted
        {10, 19, 0, '3', 1 << 6},                           // '3' names group 13
        {10, 19, 0, 'A', 0},                                // a letter names nothing here
        {100, 101, 0, 'S', 1 << 6},                         // S: group 101
        {100, 101, 0, 'a', 1 << 7},                         // A: group 100
        {100, 101, 0, '3', 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = c.from;
        cmcCellCapsule k = Key(c.key);
        int result = 0;
        EXPECT_EQ(EditBitMaskCell(k, value, c.first, c.last, kBitsStyleGroupLink, nullptr, result), c.to != c.from)
            << c.first << " key " << c.key;
        EXPECT_EQ(value, c.to) << c.first << " key " << c.key;
    }
    // F2 does nothing on the group links.
    std::int32_t value = 5;
    // F2 neither changes the value nor asks to open anything.
    cmcCellCapsule f2 = Key(0x7100);
    int result = 0;
    EXPECT_FALSE(EditBitMaskCell(f2, value, 20, 29, kBitsStyleGroupLink, nullptr, result));
    EXPECT_EQ(result, 0);
}

// With A and S set on 100..101, only one text, "S", is drawn. Group 20 alone draws "20" and
// records nine line operations.
TEST_F(Numbers, GroupLinksDrawTheirSetNumbersButNeverTheALink)
{
    cuiRecordingCanvas canvas;
    const cmcCellCapsule::Rect rect{0, 0, 300, 20};
    cmcCellCapsule c = Capsule(cell_, 0);
    c.canvas = &canvas;
    c.drawRect = &rect;
    // Bits 7 and 6 are A and S, matching the key cases of the previous test.
    std::int32_t value = (1 << 7) | (1 << 6);  // A and S set
    int result = 0;
    EditBitMaskCell(c, value, 100, 101, kBitsStyleGroupLink, nullptr, result);
    const auto texts = canvas.OpsOf(cuiRecordingCanvas::OpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "S");
    canvas.Clear();
    value = 1 << 9;  // group 20 of 20..29
    EditBitMaskCell(c, value, 20, 29, kBitsStyleGroupLink, nullptr, result);
    EXPECT_EQ(canvas.OpsOf(cuiRecordingCanvas::OpKind::Text).at(0).text, "20");
    EXPECT_EQ(canvas.OpsOf(cuiRecordingCanvas::OpKind::Line).size(), 9u);
}

TEST_F(Numbers, SentenceCellsOpenTheDialogAndShowTheirNames)
{
    // Item i of the sentence list is bit 7-i, so bits 7 and 5 show "RMC, VTG" and no bits show
    // "OFF", each with a trailing newline.
    std::int32_t log = 0;
    cmcCellCapsule shown = Capsule(cell_, 0);
    int result = 0;
    EditBitMaskCell(shown, log, 1, 4, kBitsStyleGpsLog, "GI_Sheet_FBitsR_GpsLogSentence", result);
    EXPECT_EQ(shown.displayText, "OFF\n");
    log = (1 << 7) | (1 << 5);  // items 0 and 2
    EditBitMaskCell(shown, log, 1, 4, kBitsStyleGpsLog, "GI_Sheet_FBitsR_GpsLogSentence", result);
    EXPECT_EQ(shown.displayText, "RMC, VTG\n");

    // Key 8, F2 and a letter are all ignored, giving false and result 0; only space, like Enter,
    // opens the dialog with result 1.
    for (int key : {8, 0x7100, int{'a'}}) {
        std::int32_t tx = 1 << 7;
        cmcCellCapsule k = Key(key);
        result = 0;
        EXPECT_FALSE(EditBitMaskCell(k, tx, 1, 6, kBitsStyleGpsTx, "GI_Sheet_FBitsR_GpsTxSentence", result));
        EXPECT_EQ(result, 0) << key;
    }
    std::int32_t tx = 1 << 7;
    cmcCellCapsule space = Key(' ');
    EditBitMaskCell(space, tx, 1, 6, kBitsStyleGpsTx, "GI_Sheet_FBitsR_GpsTxSentence", result);
    EXPECT_EQ(result, 1) << "Space opens the dialog like Enter";

    // The dialog's answer is the work value; bits outside the six items come back as 0.
    const std::uint32_t work = BitMaskToWork(0xFF, 1, 6) | 0xFFu;
    // The six items fill bits 7..2, so an answer with every work bit set comes back as 0xFC, with
    // bits 1 and 0 cleared.
    cmcCellCapsule answer = Answer(Flex0, 0, std::to_string(work));
    EXPECT_TRUE(EditBitMaskCell(answer, tx, 1, 6, kBitsStyleGpsTx, "GI_Sheet_FBitsR_GpsTxSentence", result));
    EXPECT_EQ(tx, 0xFC);
}

}  // namespace
