// Cell support routines: home-channel references, the transmit picture,
// keys and colours of a cell, aligned texts, typed-text filters, selection
// lists of a catalog and the debug window's byte editor.
#include <gtest/gtest.h>

#include <cstring>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "hub_fixture.h"
#include "model_ui/hub/cell_support.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

// Tests that read the image through `t` run on this fixture; the others need no hub and are plain
// `TEST` cases.
class CellSupport : public HubTest {};

}  // namespace

TEST(CellSupportHome, ShiftsWrapAndIgnoreWhatTheyDoNotMove)
{
    // A zeroed buffer large enough for every offset written below is enough, because the shift
    // routines take only a raw image pointer.
    std::vector<std::uint8_t> image(0x40000, 0);
    std::uint8_t* img = image.data();
    // Starting the 16-bit field at 0 and shifting by -1 checks the wrap: 0 - 1 comes back as
    // 65535, not clamped at 0.
    PutBe16(img + 0x3CA39, 0);
    ShiftHmchMemory(img, 0, -1);
    EXPECT_EQ(GetBe16(img + 0x3CA39), 65535);
    // With the flag at 1 only the byte at 0x3CA38 moves, so 98 + 3 gives 101.
    img[0x3CA38] = 98;
    ShiftHmchMemory(img, 1, 3);
    EXPECT_EQ(img[0x3CA38], 101);
    EXPECT_EQ(GetBe16(img + 0x3CA39), 65535) << "the group flag moves the group alone";
    // A zero shift leaves the value as it is, even at the top of its range.
    ShiftHmchMemory(img, 0, 0);
    EXPECT_EQ(GetBe16(img + 0x3CA39), 65535);

    PutBe16(img + 0x3CA3B, 10);
    // With the flag at 1 the repeater field is not moved, so 10 stays 10; with 0 a shift of -11
    // gives 10 - 11 = -1, which wraps to 65535.
    ShiftHmchRepeater(img, 1, 5);
    EXPECT_EQ(GetBe16(img + 0x3CA3B), 10);
    ShiftHmchRepeater(img, 0, -11);
    EXPECT_EQ(GetBe16(img + 0x3CA3B), 65535);
}

TEST_F(CellSupport, PictureNamesLoseTheirFinalExtensionOnly)
{
    struct Case {
        // The copy below stops at 28 bytes, so a 28-byte name leaves the field without a
        // terminating zero and the formatter must stop at the field's width.
        const char* name;  // up to 28 bytes; longer is the whole field
        bool reTx;
        const char* shown;
    } cases[] = {
        {"", false, "---"},
        {"IMG_0001.JPG", false, "IMG_0001"},
        {"IMG_0001.JPG", true, "(RE TX) IMG_0001"},
        {"IMG.JPG_2.JPG", false, "IMG.JPG_2"},      // the extension's text earlier in the name stays
        {"A.JPG.JPG", false, "A.JPG"},
        {"PHOTO", false, "PHOTO"},
        {"DIR.X\\PIC", false, "DIR.X\\PIC"},       // a dot before the folder separator
        {"C:PIC.BMP", false, "C:PIC"},
        {"X.\x83\x5CY", false, "X"},                // 0x5C inside a double-byte character separates nothing
        {"ABCDEFGHIJKLMNOPQRSTUVWX.JPG", false, "ABCDEFGHIJKLMNOPQRSTUVWX"},  // 28 bytes, no zero
    };
    std::uint8_t* img = t.img();
    for (const Case& k : cases) {
        // All 28 bytes are cleared each round, so the tail of a longer earlier name cannot show
        // through a shorter one.
        std::memset(img + 0x3CF37, 0, 28);
        std::memcpy(img + 0x3CF37, k.name, std::min<std::size_t>(std::strlen(k.name), 28));
        // A nonzero flag byte puts "(RE TX) " before the shown name.
        img[0x3CF53] = k.reTx;
        EXPECT_EQ(FormatTxPictureText(img), k.shown) << k.name;
    }

    // These fields first get values that differ from their cleared ones, so the checks prove that
    // `ClearTxPicture` writes them: name and flag become 0, the byte at 0x3CF54 becomes 0xFF and
    // the 32-bit field becomes 0.
    img[0x3CF54] = 0;
    PutBe32(img + 0x3CF55, 0x12345678);
    ClearTxPicture(img);
    EXPECT_EQ(img[0x3CF37], 0);
    EXPECT_EQ(img[0x3CF53], 0);
    EXPECT_EQ(img[0x3CF54], 0xFF);
    EXPECT_EQ(GetBe32(img + 0x3CF55), 0u);
    // Marking the change only sets the byte at 0x3CF35 to 1.
    MarkPictureSettingsChanged(img);
    EXPECT_EQ(img[0x3CF35], 1);
}

TEST(CellSupportKeys, LockedCellsKeepVirtualKeysAndClicks)
{
    // Plain keys from 8 up to 126 ('a' is 97) are cleared to 0; 127 and codes of 0x100 and above
    // are kept, and 0 stays 0.
    struct Case {
        int key;
        int after;
    } cases[] = {{'a', 0}, {13, 0}, {8, 0}, {32, 0}, {126, 0}, {127, 127}, {0x100, 0x100}, {0x7100, 0x7100},
                 {0x2500, 0x2500}, {0, 0}};
    for (const Case& k : cases) {
        // A fresh capsule for each case keeps one case's key from carrying over to the next.
        cmcCellCapsule c;
        c.keyCode = k.key;
        ClearCellKey(c);
        EXPECT_EQ(c.keyCode, k.after) << k.key;
    }
    // The recording canvas lets the test read back the font colour that each call sets.
    cuiRecordingCanvas canvas;
    canvas.SetFontColor(kClBlack);
    cmcCellCapsule drawn;
    drawn.canvas = &canvas;
    drawn.keyCode = 'x';
    // With 0 the key is still cleared, but the colour stays black; with 1 the colour turns olive
    // as well.
    DisableCellKeys(drawn, 0);
    EXPECT_EQ(canvas.FontColor(), kClBlack);
    EXPECT_EQ(drawn.keyCode, 0);
    DisableCellKeys(drawn, 1);
    EXPECT_EQ(canvas.FontColor(), kCellOlive);
    // `SetCellFontSilver` changes the colour only.
    SetCellFontSilver(drawn);
    EXPECT_EQ(canvas.FontColor(), kCellSilver);
}

TEST(CellSupportText, AlignedTextsLineUpWithTheirReference)
{
    cmcCellObj cell;
    cell.layoutFlags = 2;  // right-aligned
    cmcCellCapsule c;
    c.cell = &cell;
    // With no canvas nothing is drawn and the text is stored as the display text.
    DrawCellTextAligned(c, "12", nullptr);
    EXPECT_EQ(c.displayText, "12") << "without a canvas the text is the display text";

    cuiRecordingCanvas canvas;
    const cmcCellCapsule::Rect rect{0, 0, 100, 20};
    c.canvas = &canvas;
    c.drawRect = &rect;
    c.displayText.clear();
    const std::string reference = "123456";
    // With a canvas and a rectangle the text is drawn once and the display text is left empty.
    DrawCellTextAligned(c, "12", &reference);
    const auto texts = canvas.OpsOf(cuiRecordingCanvas::OpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12");
    // The x position uses the reference's width rather than the width of "12", so "12" is placed
    // as if it were "123456".
    EXPECT_EQ(texts[0].x, CalcTextLeft(rect, 2, 1.0, canvas.TextWidth(reference)));
    EXPECT_EQ(c.displayText, "");
    // Fixed numbers pin the arithmetic: alignment 0 with factor 2.0 and width 10 gives a left of 8
    // in this rectangle, and alignment 2 with height 14 gives a top of 5.
    EXPECT_EQ(CalcTextLeft(rect, 0, 2.0, 10), 8);
    EXPECT_EQ(CalcTextTop(rect, 2, 1.0, 14), 5);
}

TEST(CellSupportText, TypedNumbersAreFilteredAndRounded)
{
    // Halves round away from zero (12.5 gives 13, -12.5 gives -13), commas are skipped, letters
    // are dropped so "COM3" gives 3, and text with no digit gives 0; of "1234567890" only the
    // first nine digits count.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"12.5", 13}, {"-12.5", -13}, {"1,234", 1234}, {"abc", 0}, {"1234567890", 123456789},
                 {"COM3", 3}, {"", 0}, {"-", 0}, {"0.49", 0}};
    for (const Case& k : cases)
        EXPECT_EQ(ParseRoundedInt(k.text), k.value) << k.text;

    // A double-byte character goes whole, even when its second byte is a digit letter.
    EXPECT_EQ(KeepDigitsAndText("1\x82\x60" "a-2\x88\x9f", "a"), "1a2");
    // `KeepDigitsAnd` edits in place, so it needs a writable array; ':' is allowed and kept, while
    // 'x' is removed.
    char buffer[] = "12:3x";
    KeepDigitsAnd(buffer, ":");
    EXPECT_STREQ(buffer, "12:3");
}

TEST(CellSupportLists, ItemsAreFoundAndSteppedColumnByColumn)
{
    // The section runs from "#GI_Test_List_Cells" to the next "#", and each "|" starts another
    // column; the first column is values 1, 2 and 3 and the second is 4 and 5. Value 9 is tagged
    // with CL_SP1, not Flex0.
    static const char* const kLines[] = {
        "",
        "#GI_Test_List_Cells",
        "{(%Flex0[1])}One|{(%Flex0[4])}Four|{(%CL_SP1[9])}Other",
        "{(%Flex0[2]:KEY2)}Two|{(%Flex0[5])}Five",
        "{(%Flex0[3])}Three",
        "#",
        "#GI_Empty_List_Cells",
        "#",
        "#End_Of_Ovl",
    };
    cmcGTex catalog;
    // The catalog reads these lines from memory instead of from a file.
    catalog.SetSource(kLines, std::size(kLines));

    // A ":KEY2" after the value is returned in place of the item's text "Two".
    EXPECT_EQ(GetCatalogListItemText("GI_Test_List", Flex0, 2, catalog), "KEY2");
    EXPECT_EQ(GetCatalogListItemText("GI_Test_List", Flex0, 4, catalog), "Four");
    // Value 9 belongs to another cell, so a Flex0 lookup finds nothing and returns an empty
    // string.
    EXPECT_EQ(GetCatalogListItemText("GI_Test_List", Flex0, 9, catalog), "");

    // Stepping follows 1, 2, 3, 4, 5 down the first column and then the second, wrapping at both
    // ends; a value no item has steps to the first item forward and to the last item back.
    struct Case {
        int value;
        bool forward;
        int next;
    } cases[] = {
        {1, false, 5},  // back from the first item: the last of the second column
        {5, true, 1},   // on from the last: the first
        {3, true, 4},   // from the first column into the second
        {4, false, 3},
        {7, true, 1},   // a value no item has
        {7, false, 5},
    };
    for (const Case& k : cases) {
        cmcCellObj out;
        ASSERT_TRUE(StepCatalogListItem("GI_Test_List", Flex0, k.value, k.forward, out, catalog));
        EXPECT_EQ(out.index, k.next) << k.value << (k.forward ? " forward" : " back");
        EXPECT_EQ(out.cellId, Flex0);
    }
    cmcCellObj out;
    // A section with no items gives false, and no item to step to.
    EXPECT_FALSE(StepCatalogListItem("GI_Empty_List", Flex0, 1, true, out, catalog));
}

TEST(CellSupportDebug, TheByteEditorTakesOneOrTwoHexDigits)
{
    // Source 1 reads up to two hex digits and stops at the first other character, so "3g" gives 3;
    // with no hex digit the value stays 0x55 and false is returned. For source 2, 20709376 = 79 ×
    // 2^18, so the byte at bits 18..25 is 79, or 0x4F.
    struct Case {
        int inputSource;
        const char* typed;
        std::uint32_t value;
        bool changed;
    } cases[] = {
        {1, "a", 0x0A, true}, {1, "3g", 0x03, true}, {1, "1F", 0x1F, true}, {1, "xyz", 0x55, false},
        {2, "20709376", 0x4F, true},  // the bit dialog's answer: the byte at bits 18..25
        {0, "", 0x55, false},
    };
    for (const Case& k : cases) {
        cmcCellCapsule c;
        c.inputSource = k.inputSource;
        c.typedText = k.typed;
        // Each case starts from 0x55, so an unchanged value can be told apart from an edited one.
        std::uint32_t value = 0x55;
        int result = 0;
        EXPECT_EQ(EditImageByteHexCell(c, value, 0x55, 1, 8, result), k.changed) << k.typed;
        EXPECT_EQ(value, k.value) << k.typed;
        // The display text always shows the resulting value as two upper-case hex digits, whether
        // or not it changed.
        char shown[8];
        std::snprintf(shown, sizeof shown, "%02X", k.value);
        EXPECT_EQ(c.displayText, shown);
    }
    // On a grid a hexadecimal key opens the editor with it.
    QObject grid;
    cmcCellCapsule key;
    key.targetControl = &grid;
    key.keyCode = 'b';
    std::uint32_t value = 0;
    int result = 0;
    // With a target control set, the key does not edit the value; result 2 and the key itself as
    // the display text are what the test checks.
    EditImageByteHexCell(key, value, 0, 1, 8, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(key.displayText, "b");
}
