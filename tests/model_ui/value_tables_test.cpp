// The model's value tables: text-cell rules and the rule-driven editor, the
// call-sign rows, bit-field styles and their checks, scan-link numbering, and
// step fitting of frequencies and offsets.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/cellnames.h"
#include "editor_fixture.h"
#include "model/channel_fix.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/editors/value_tables.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

// Keyed hands tests a capsule that carries a pressed key, while the fixture's Capsule(cell, 0)
// builds a text-only query; the two give different display text for the same cell.
class ValueTables : public EditorTest {
protected:
    cmcCellCapsule Keyed(cmcCellObj& cell, int key) { return Key(cell, key); }
};

// Each case starts from DefaultTextLetterInfo, so CL_Null, which has no row, still gets the
// conversions; FindTextLetterInfo overrides it for cells that have one.
TEST(TextLetterRule, ConvertsAndChecksTypedTextByTheCellsRule)
{
    struct Case {
        int cellId;
        const char* typed;
        int width;
        bool accepted;
        const char* stored;
    } cases[] = {
        // Free text keeps double-byte characters and lower case; invalid bytes become blanks.
        {CL_Mch_Name, "ab\x82\xA0x\x81", 16, true, "ab\x82\xA0x"},
        {CL_Mch_Name, "a\x01" "b  ", 16, true, "a b"},
        // Upper case, punctuation refused as blanks (none allowed).
        {CL_Common_TxPicReceiver, "ja1a-b/c", 8, true, "JA1A B C"},
        {CL_You_Callsign_Code, "", 8, false, ""},
        {CL_You_Callsign_Code, "  ", 8, false, ""},
        {CL_Repeater_List_R_Callsign_Code, "", 8, true, ""},
        {CL_My_Callsign_Code, "ja1yoe/p", 8, true, "JA1YOE/P"},
        // Two characters at least, blanks deleted before counting.
        {CL_Common_AprsSymbolEdit_1, "/", 2, false, ""},
        {CL_Common_AprsSymbolEdit_1, "/ >", 2, true, "/>"},
        // Too long: cut, never inside a double-byte character.
        {CL_Mch_Name, "ABCDEFGHIJKLMNOPQ", 16, true, "ABCDEFGHIJKLMNOP"},
        {CL_Mch_Name, "ABCDEFGHIJKLMNO\x82\xA0", 16, true, "ABCDEFGHIJKLMNO"},
        // A cell without a row: conversions run, the empty text is refused.
        {CL_Null, "\x82\x60" "b", 16, true, "Ab"},
        {CL_Null, "", 16, false, ""},
    };
    for (const Case& c : cases) {
        stCopTextLetterInfo rule = DefaultTextLetterInfo();
        FindTextLetterInfo(c.cellId, &rule);
        std::string text = c.typed;
        EXPECT_EQ(ApplyTextLetterRule(text, rule, c.width), c.accepted) << c.cellId << " " << c.typed;
        // A refused text must come back byte for byte, so "  " for the You call sign stays two
        // blanks and is not trimmed.
        EXPECT_EQ(text, c.accepted ? c.stored : c.typed) << c.cellId << " (a refused text is left as typed)";
    }
    // The table holds exactly 40 rows, so adding or removing a cell rule changes this count.
    EXPECT_EQ(TextLetterInfoTb().size(), 40u);
    stCopTextLetterInfo untouched;
    // A miss writes nothing into the output, so cellId keeps the 0 it started with.
    EXPECT_FALSE(FindTextLetterInfo(CL_Mch_Freq, &untouched));
    EXPECT_EQ(untouched.cellId, 0);
}

TEST_F(ValueTables, RuleEditorOpensTheEditorOnlyForCharactersTheRuleAllows)
{
    cmcCellObj call = Cell(CT_Urlist, CL_You_Callsign_Code);
    struct Case {
        int key;
        int result;
        const char* shown;
    } cases[] = {{'#', 0, "JA1YOE"}, {'/', 2, "/"}, {'a', 2, "a"}, {' ', 2, "JA1YOE"}, {0x7100, 2, "JA1YOE"}};
    for (const Case& c : cases) {
        std::string text = "JA1YOE  ";
        cmcCellCapsule capsule = Keyed(call, c.key);
        int result = 0;
        // EditTextCell returns false in every case, because opening the editor stores no text.
        EXPECT_FALSE(EditTextCell(capsule, text, 8, result));
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_EQ(capsule.displayText, c.shown) << c.key;
        if (c.result == 2) {
            EXPECT_EQ(capsule.editorTextLimit, 8) << "call signs limit the editor to the field";
        }
    }
    // A name takes any character and sets no limit.
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name);
    std::string text = "x";
    cmcCellCapsule capsule = Keyed(name, '#');
    int result = 0;
    EditTextCell(capsule, text, 16, result);
    EXPECT_EQ(result, 2);
    // A name is limited to 1024, not to its 16-byte field.
    EXPECT_EQ(capsule.editorTextLimit, 1024);
}

TEST_F(ValueTables, TextOnlyQueriesShowJapaneseTextOnlyWhereItMayBeShown)
{
    // With languageOption 0, a query capsule shows each byte of a double-byte character as '=', so
    // the single double-byte character in "A\x82\xA0" shows as "==".
    Environ().languageOption = 0;
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name);
    std::string text = "A\x82\xA0";
    cmcCellCapsule query = Capsule(name, 0);
    int result = 0;
    EditTextCell(query, text, 16, result);
    EXPECT_EQ(query.displayText, "A==");
    // A keyed capsule, even with key 0, keeps the bytes as they are.
    cmcCellCapsule drawn = Keyed(name, 0);
    EditTextCell(drawn, text, 16, result);
    EXPECT_EQ(drawn.displayText, "A\x82\xA0");
}

TEST(ModuleLetterRows, OnlyTheCallSignCellsAlignAndTheGatewayCellOnlyAFinalG)
{
    // An id without a row, such as 0 or a name cell, falls back to the plain editor.
    EXPECT_EQ(GetTextCellEditor(CL_My_Callsign2_Code), &EditCallSignTextCell);
    EXPECT_EQ(GetTextCellEditor(CL_Mch_Name), &EditPlainTextCell);
    EXPECT_EQ(GetTextCellEditor(0), &EditPlainTextCell);
    EXPECT_EQ(GetModuleLetterAlign(CL_My_Callsign2_Code), 0);
    EXPECT_EQ(GetModuleLetterAlign(CL_You_Callsign_Code), 1);
    EXPECT_EQ(GetModuleLetterGatewayOnly(CL_Repeater_List_G_Callsign_Code), 1);
    EXPECT_EQ(GetModuleLetterGatewayOnly(CL_Repeater_List_R_Callsign_Code), 0);
    EXPECT_EQ(GetModuleLetterAlign(CL_Mch_Name), 0);
}

TEST(BitsStyles, SentenceChecksAndStylesAboveEightCountAsEight)
{
    // Position p sets bit 26 - p, so position 1 is bit 25 and positions 1 to 4 give bits 25 to 22.
    const auto work = [](std::initializer_list<int> positions) {
        std::uint32_t v = 0;
        for (int p : positions)
            v |= 1u << (26 - p);
        return v;
    };
    // The GPS TX check over items 1 to 6 accepts one to four set positions. An empty set and a set
    // of five are both invalid.
    EXPECT_EQ(IsGpsTxSentenceSetInvalid(work({}), 1, 6), 1);
    EXPECT_EQ(IsGpsTxSentenceSetInvalid(work({1, 2, 3, 4}), 1, 6), 0);
    EXPECT_EQ(IsGpsTxSentenceSetInvalid(work({1, 2, 3, 4, 5}), 1, 6), 1);
    EXPECT_EQ(IsGpsTxSentenceSetInvalid(work({7}), 1, 6), 1) << "a position outside the items does not count";
    EXPECT_EQ(IsGpsLogSentenceSetInvalid(work({}), 1, 4), 1);
    EXPECT_EQ(IsGpsLogSentenceSetInvalid(work({1, 2, 3, 4}), 1, 4), 0);
    EXPECT_EQ(GetBitsRInfo(kBitsStyleGpsTx).check, &IsGpsTxSentenceSetInvalid);
    EXPECT_EQ(GetBitsRInfo(kBitsStyleGroupLink).keyTogglesItem, 1);
    EXPECT_STREQ(GetBitsRInfo(kBitsStyleGroupLink).sample, "99");
    // Any style above 8 returns the very same entry as style 8, not a copy.
    EXPECT_EQ(&GetBitsRInfo(20), &GetBitsRInfo(8));
}

TEST(BitsStyles, DrawnItemsStandInColumnsWithLinesForTheClearOnes)
{
    cuiRecordingCanvas canvas;  // 6 px a byte, 14 px a line at the default font
    const cmcCellCapsule::Rect rect{10, 0, 200, 30};
    cmcCellCapsule capsule;
    capsule.canvas = &canvas;
    capsule.drawRect = &rect;
    // The three items fill three columns. The empty middle one is drawn as a line, so exactly two
    // texts and one line are recorded.
    DrawBitsRCell(capsule, {"20", "", "S"}, kBitsStyleGroupLink);
    const auto texts = canvas.OpsOf(cuiRecordingCanvas::OpKind::Text);
    const auto lines = canvas.OpsOf(cuiRecordingCanvas::OpKind::Line);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(lines.size(), 1u);
    const int w = canvas.TextWidth("99");
    const int gap = canvas.TextWidth("9");
    // Every column is as wide as the style's sample "99", with a gap of one "9" between columns.
    // At 6 px a byte that gives w = 12 and gap = 6. The first text starts at 14, 4 px inside the
    // rect's left edge of 10. The line runs from 32 to 44, and "S" is centred in the third column
    // at 14 + 36 + 3 = 53.
    EXPECT_EQ(texts[0].x, 14);
    EXPECT_EQ(lines[0].x, 14 + w + gap);
    EXPECT_EQ(lines[0].x2, 14 + 2 * w + gap);
    EXPECT_EQ(texts[1].x, 14 + 2 * (w + gap) + (w - canvas.TextWidth("S")) / 2);
}

TEST(ScanLinks, RowsCountTwentySixPerLink)
{
    // Row 53 lies in link 2 at position 1, and GetScanLinkIndex(2, 0) leads back to row 53. For
    // this row, the position GetScanLinkIndex takes is one less than the one GetScanLinkPosition
    // reports.
    EXPECT_EQ(GetScanLinkNumber(53), 2);
    EXPECT_EQ(GetScanLinkPosition(53), 1);
    EXPECT_EQ(GetScanLinkIndex(2, 0), 53);
    // The image is filled with blanks, and link 3's name sits in the 16 bytes at 0xDFD0 + 16 * 3.
    // The label therefore shows "AIRBAND" followed by nine blanks.
    std::vector<std::uint8_t> image(0x40000, ' ');
    std::memcpy(image.data() + 0xDFD0 + 16 * 3, "AIRBAND", 7);
    // With true, the number is padded to two columns. With false, it starts at once.
    EXPECT_EQ(GetScanLinkLabel(image.data(), 3, true), " 3: AIRBAND         ");
    EXPECT_EQ(GetScanLinkLabel(image.data(), 3, false).substr(0, 3), "3: ");
}

TEST(StepFitting, FrequenciesGoToTheNearestPointOfTheirBandsGrid)
{
    ScopedDestination destination(0);
    struct Case {
        std::uint32_t in;
        int band;
        bool noAir;
        std::uint32_t out;
    } cases[] = {
        {145002500, 3, false, 145005000},  // half a 5 kHz step rounds up
        {145006000, 3, false, 145006250},  // 6.25 kHz is nearer
        {145012600, 3, false, 145012500},
        {145013750, 3, false, 145015000},  // a tie: 5 kHz wins
        {118001000, 1, false, 118000000},  // the air band: 8.33 kHz
        {118004166, 1, false, 118000000},
        {118004167, 1, false, 118008333},
        {118005000, 1, false, 118008333},
        {118005000, 1, true, 118005000},   // repeater values: 5 or 6.25 kHz only
        {144049999, 3, false, 144050000},  // the next 50 kHz point
        {4294967295u, 3, false, 4294962500u},  // no wrap at the top of 32 bits
    };
    // Each input goes to the nearest allowed point. For example, 145006000 lies 1000 from
    // 145005000 on the 5 kHz grid but only 250 from 145006250 on the 6.25 kHz grid. On the air
    // band, the midpoint 4166.5 separates 118004166 from 118004167.
    for (const Case& c : cases)
        EXPECT_EQ(SnapToStepGrid(c.in, c.band, c.noAir), c.out) << c.in;
    EXPECT_EQ(SnapRepeaterFrequency(118005000), 118005000u);
    EXPECT_EQ(SnapRepeaterOffset(605000), 605000u);
    // An offset follows the grid of the channel's band, not its own value.
    EXPECT_EQ(SnapOffsetFrequency(118100000, 605000), 608333u);
    EXPECT_EQ(SnapOffsetFrequency(145000000, 605000), 605000u);
    // The grid arithmetic does not wrap for remainders of any size.
    EXPECT_EQ(RoundToStepGrid(500000000, 10), 500000000u);
    EXPECT_EQ(RoundToStepGrid(4294967295u, 6), 4294966666u);
    EXPECT_EQ(RoundToStepGrid(4294967295u, 8), 4294962500u);
}

}  // namespace
