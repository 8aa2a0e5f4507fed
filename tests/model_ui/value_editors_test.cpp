// The value editors of data cells: two-digit numbers, UTC offsets, DTMF
// codes, selection lists (plain, by item cell, filtered, and their picker),
// text and call-sign cells, fixed-text fields, D-STAR call signs and the
// ellipsis of long texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "editor_fixture.h"
#include "image/memgroup.h"
#include "model_ui/editors/value_editors.h"
#include "support/scripted_msgbox.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

// Each test drives one editor from value_editors.h with capsules from the EditorTest fixture (a
// typed text, a key, a picker or dialog answer, or a plain display capsule) and checks what the
// editor leaves behind: the stored value, its bool return, the result code and the capsule's
// displayText. Across the tests a printable key starts in-cell typing with result 2, Enter on a
// picker cell gives result 1 without changing the value, and a display capsule only formats the
// stored value. The last tests cover the channel-pool check with its message box and busy events,
// the ellipsis cut of long texts, and two small byte routines.
class Editors : public EditorTest {
protected:
    // The answer of a picker: the picked item as the caller capsule.
    cmcCellCapsule Picked(cmcCellObj& cell, cmcCellObj& item) { return Answer(cell, item.cellId, item.index); }

    // Shared by the tests below that need only some cell for their capsules; the selection tests
    // pair it with the GPS select list and its Flex0 items.
    cmcCellObj cell_ = Cell(CT_Null, CL_Common_GPS_Select);
};

TEST_F(Editors, TwoDigitCellsTakeOneOrTwoDigitsAndWrap)
{
    struct Typing {
        const char* text;
        bool changed;
        std::uint32_t value;
    } typings[] = {{"7", true, 7}, {"07", true, 7}, {"99", true, 99}, {"123", false, 42}, {"7a", false, 42},
                   {"", false, 42}};
    for (const Typing& t : typings) {
        std::uint32_t value = 42;
        cmcCellCapsule c = Typed(cell_, t.text);
        int result = 0;
        EXPECT_EQ(EditTwoDigitCell(c, value, result), t.changed) << t.text;
        EXPECT_EQ(value, t.value) << t.text;
    }
    struct Step {
        std::uint32_t from;
        int key;
        std::uint32_t to;
    } steps[] = {{0, 8, 99}, {99, ' ', 0}, {5, ' ', 6}, {150, ' ', 0}, {150, 8, 99}};
    for (const Step& s : steps) {
        std::uint32_t value = s.from;
        cmcCellCapsule c = Key(cell_, s.key);
        int result = 0;
        EXPECT_TRUE(EditTwoDigitCell(c, value, result));
        EXPECT_EQ(value, s.to) << s.from << " " << s.key;
    }
    std::uint32_t value = 5;
    cmcCellCapsule c = Key(cell_, '3');
    int result = 0;
    EditTwoDigitCell(c, value, result);
    // A digit key starts typing rather than setting the value: result 2, the key shown as the text
    // and the caret after it.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(c.displayText, "3");
    EXPECT_EQ(c.editorCaret, 1);
    cmcCellCapsule shown = Capsule(cell_, 0);
    EditTwoDigitCell(shown, value, result);
    // A display capsule pads to two digits, and the editor also sets the cell's horizontal
    // alignment to 2.
    EXPECT_EQ(shown.displayText, "05");
    EXPECT_EQ(cell_.HAlign(), 2);
    // A stored value out of range shows as it is.
    value = 150;
    shown = Capsule(cell_, 0);
    EditTwoDigitCell(shown, value, result);
    EXPECT_EQ(shown.displayText, "150");
}

TEST_F(Editors, UtcOffsetsAreTypedInHoursAndMinutesOfFive)
{
    struct Typing {
        const char* text;
        bool dash;
        bool changed;
        std::int16_t value;
        const char* shown;
    } typings[] = {
        {"+9", false, true, 540, "+9:00"},   {"-5:30", false, true, -330, "-5:30"}, {"5:57", false, true, 355, "+5:55"},
        {"5:58", false, false, 100, "+1:40"}, {"14:05", false, false, 100, "+1:40"}, {"12:345", false, false, 100, "+1:40"},
        {"0", false, true, 0, "0:00"},        {"", true, true, kUtcOffsetNotSet, "--:--"},
        {"--:--x", true, true, kUtcOffsetNotSet, "--:--"}, {"14:00", false, true, 840, "+14:00"},
    };
    for (const Typing& t : typings) {
        std::int16_t minutes = 100;
        cmcCellCapsule c = Typed(cell_, t.text);
        int result = 0;
        EXPECT_EQ(EditUtcOffsetCell(c, minutes, result, t.dash), t.changed) << t.text;
        EXPECT_EQ(minutes, t.value) << t.text;
        cmcCellCapsule shown = Capsule(cell_, 0);
        EditUtcOffsetCell(shown, minutes, result, t.dash);
        EXPECT_EQ(shown.displayText, t.shown) << t.text;
    }
    struct Step {
        std::int16_t from;
        int key;
        std::int16_t to;
    } steps[] = {{-840, 8, 840}, {840, ' ', -840}, {kUtcOffsetNotSet, ' ', -840}, {kUtcOffsetNotSet, 8, -840},
                 {0, ' ', 5}};
    for (const Step& s : steps) {
        std::int16_t minutes = s.from;
        cmcCellCapsule c = Key(cell_, s.key);
        int result = 0;
        EXPECT_TRUE(EditUtcOffsetCell(c, minutes, result, false));
        EXPECT_EQ(minutes, s.to) << s.from;
    }
}

TEST_F(Editors, DtmfCodesKeepTheirDigitsUpToTheCapacity)
{
    std::uint8_t digits[24];
    // 0xFF marks unused digit slots, so the fill shows which slots the editor writes.
    std::memset(digits, 0xFF, sizeof digits);
    cmcCellCapsule typed = Typed(cell_, "12ab*# x");
    int result = 0;
    EXPECT_TRUE(EditDtmfCodeCell(typed, digits, 24, result));
    // Digits keep their value, A and B become 10 and 11, '*' 14 and '#' 15; the space and 'x' are
    // dropped and the slot after the last digit is left at 0xFF.
    const std::uint8_t want[] = {1, 2, 10, 11, 14, 15, 0xFF};
    EXPECT_EQ(std::memcmp(digits, want, sizeof want), 0);
    cmcCellCapsule shown = Capsule(cell_, 0);
    EditDtmfCodeCell(shown, digits, 24, result);
    EXPECT_EQ(shown.displayText, "12AB*#");

    cmcCellCapsule longer = Typed(cell_, std::string(30, '9'));
    EditDtmfCodeCell(longer, digits, 24, result);
    // Thirty typed nines fill exactly the 24 slots of the capacity; the rest are cut off.
    EXPECT_EQ(std::count(digits, digits + 24, 9), 24);
    cmcCellCapsule empty = Typed(cell_, "");
    EditDtmfCodeCell(empty, digits, 24, result);
    // An empty text clears the code: all 24 slots go back to 0xFF.
    EXPECT_EQ(std::count(digits, digits + 24, 0xFF), 24);

    cmcCellCapsule star = Key(cell_, '*');
    EditDtmfCodeCell(star, digits, 24, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(star.displayText, "*");
}

TEST_F(Editors, SelectionListsStepWithWrapAndShowErrorForAValueWithoutItem)
{
    const std::string list = "GI_Sheet_Sel_Common_GPS_Select";  // 0 OFF, 1 ON, 3 Manual
    struct Step {
        std::uint32_t from;
        int key;
        std::uint32_t to;
    } steps[] = {{1, ' ', 3}, {3, ' ', 0}, {0, 8, 3}, {2, ' ', 0}, {2, 8, 0}};
    for (const Step& s : steps) {
        std::uint32_t value = s.from;
        cmcCellCapsule c = Key(cell_, s.key);
        int result = 0;
        EXPECT_TRUE(EditSelectionCell(c, list, value, result)) << s.from;
        EXPECT_EQ(value, s.to) << s.from << " key " << s.key;
    }
    std::uint32_t value = 2;
    cmcCellCapsule shown = Capsule(cell_, 0);
    int result = 0;
    EXPECT_FALSE(EditSelectionCell(shown, list, value, result));
    // Showing a value that has no list item returns false and puts "error" in the cell.
    EXPECT_EQ(shown.displayText, "error");
    value = 3;
    EditSelectionCell(shown, list, value, result);
    EXPECT_EQ(shown.displayText, "Manual");

    // Another item cell: a value without item shows nothing.
    cmcCellObj mode = Cell(CT_Conv, CL_Mch_Mode);
    std::uint32_t code = 77;
    cmcCellCapsule other = Capsule(mode, 0);
    // With an item cell other than Flex0, the same missing item leaves the text empty instead of
    // "error".
    EditSelectionCellById(other, "GI_Sheet_Sel_Mch_Mode", code, CL_FlexMark_Mode, result);
    EXPECT_EQ(other.displayText, "");
}

TEST_F(Editors, EnterOpensThePickerOnTheCurrentItemAndAPickSetsTheValue)
{
    std::uint32_t value = 1;
    cmcCellCapsule enter = Key(cell_, 13);
    int result = 0;
    EXPECT_FALSE(EditSelectionCell(enter, "GI_Sheet_Sel_Common_GPS_Select", value, result));
    // Enter returns false with result 1 and the value untouched; the value changes only when the
    // picker's answer arrives.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, 1u);

    cmcCellObj item = Cell(CT_Null, Flex0, 3);
    // The answer carries the picked Flex0 item, and its index 3 becomes the value.
    cmcCellCapsule pick = Picked(cell_, item);
    EXPECT_TRUE(EditSelectionCell(pick, "GI_Sheet_Sel_Common_GPS_Select", value, result));
    EXPECT_EQ(value, 3u);
    // An answer from another kind of item is not taken.
    cmcCellObj other = Cell(CT_Null, FlexMchGrp, 0);
    cmcCellCapsule foreign = Picked(cell_, other);
    EXPECT_FALSE(EditSelectionCell(foreign, "GI_Sheet_Sel_Common_GPS_Select", value, result));
    EXPECT_EQ(value, 3u);
}

// Admits the even values only.
bool EvenOnly(int candidate, const void*) { return candidate % 2 == 0; }

TEST_F(Editors, FilteredListsKeepTheCurrentValueAndTheItemsTheFilterAdmits)
{
    const auto lines = FilteredListLines(cmcGTex::Instance(), "GI_Sheet_Sel_Mch_Mode", &EvenOnly, 13, nullptr);
    std::string items;
    for (const std::string& line : lines)
        if (line.find("CL_FlexMark_Mode[") != std::string::npos)
            items += line.substr(line.find('[') + 1, line.find(']') - line.find('[') - 1) + " ";
    // The current 13 is listed although EvenOnly refuses it, then the admitted items in the list's
    // own order, so 8 comes after 14.
    EXPECT_EQ(items, "13 14 8 16 ");
    EXPECT_EQ(lines.front(), "#GI_Sheet_Sel_Mch_Mode_Style");
    // The filtered lines open with the list's style line, and a "#" line comes just before the
    // last.
    EXPECT_EQ(lines[lines.size() - 2], "#");

    cmcCellObj mode = Cell(CT_Conv, CL_Mch_Mode);
    std::uint32_t value = 13;  // refused by the filter, still shown and kept
    cmcCellCapsule shown = Capsule(mode, 0);
    int result = 0;
    EXPECT_FALSE(EditFilteredSelectionCell(shown, "GI_Sheet_Sel_Mch_Mode", &EvenOnly, value, nullptr,
                                           CL_FlexMark_Mode, result));
    // The refused 13 is still shown by its item text, and the display capsule returns false.
    EXPECT_EQ(shown.displayText, "FM");
    cmcCellCapsule step = Key(mode, ' ');
    EXPECT_TRUE(EditFilteredSelectionCell(step, "GI_Sheet_Sel_Mch_Mode", &EvenOnly, value, nullptr, CL_FlexMark_Mode,
                                          result));
    EXPECT_EQ(value, 14u);
    step = Key(mode, ' ');
    EditFilteredSelectionCell(step, "GI_Sheet_Sel_Mch_Mode", &EvenOnly, value, nullptr, CL_FlexMark_Mode, result);
    EXPECT_EQ(value, 8u) << "9 (AM-N) is left out";
    // The picker of a filtered list outlives the list the editor made.
    cmcCellCapsule enter = Key(mode, 13);
    EditFilteredSelectionCell(enter, "GI_Sheet_Sel_Mch_Mode", &EvenOnly, value, nullptr, CL_FlexMark_Mode, result);
    EXPECT_EQ(result, 1);
    QCoreApplication::processEvents();
    // No expectation follows: delivering queued events and sending a redraw with the picker open
    // must simply complete.
    cmcEvMan::Instance().Send(ev::RedrawSheet, 0, 0);
}

TEST_F(Editors, CallSignsAlignTheirModuleLetterOnlyForTypedInputWithAutoCorrect)
{
    struct Case {
        int cellId;
        bool autoCorrect;
        const char* typed;
        const char* stored;
    } cases[] = {
        {CL_My_Callsign_Code, true, "JA1 A", "JA1    A"},
        {CL_My_Callsign_Code, true, "JA1ABC B", "JA1ABC B"},
        {CL_My_Callsign_Code, true, "JA1ABC", "JA1ABC  "},
        {CL_My_Callsign_Code, false, "JA1 A", "JA1 A   "},
        {CL_Repeater_List_G_Callsign_Code, true, "JA1AB G", "JA1AB  G"},
        {CL_Repeater_List_G_Callsign_Code, true, "JA1AB C", "JA1AB C "},
        {CL_My_Callsign2_Code, true, "A B", "A B"},
    };
    for (const Case& c : cases) {
        Environ().autoCorrect = c.autoCorrect ? 1 : 0;
        cmcCellObj cell = Cell(CT_Null, c.cellId);
        std::string text;
        cmcCellCapsule typed = Typed(cell, c.typed);
        int result = 0;
        EXPECT_TRUE(EditTextCell(typed, text, c.cellId == CL_My_Callsign2_Code ? 4 : 8, result)) << c.typed;
        EXPECT_EQ(text, c.stored) << c.cellId << " " << c.typed;
    }
    // A dialog's answer is not aligned.
    Environ().autoCorrect = 1;
    cmcCellObj cell = Cell(CT_Null, CL_My_Callsign_Code);
    std::string text;
    cmcCellCapsule answer = Typed(cell, "JA1 A");
    // inputSource 2 marks the capsule as a dialog answer: the text is only padded to eight bytes,
    // with no letter moved.
    answer.inputSource = 2;
    int result = 0;
    EditTextCell(answer, text, 8, result);
    EXPECT_EQ(text, "JA1 A   ");
}

TEST_F(Editors, FixedTextFieldsTakeHalfWidthTextWithoutKatakana)
{
    std::uint8_t field[10];
    // Every byte starts as 'x', so the check shows that the editor writes all ten: the kept text,
    // then spaces.
    std::memset(field, 'x', sizeof field);
    cmcCellCapsule typed = Typed(cell_, "\x82\x60\xB1" "b");  // full-width A, a half-width katakana, b
    int result = 0;
    EXPECT_TRUE(EditFixedTextCell(typed, field, 10, result));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 10), "Ab        ");
    cmcCellCapsule shown = Key(cell_, 'q');
    EditFixedTextCell(shown, field, 10, result);
    // A printable key starts typing (result 2) and shows the key without storing it.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(shown.displayText, "q");
}

TEST_F(Editors, DStarCallSignsOfChannelsAreTypedOrGoToTheRepeaterDialog)
{
    Environ().autoCorrect = 1;
    char field[8];
    std::memcpy(field, "CQCQCQ  ", 8);
    cmcCellObj ur = Cell(CT_Conv, CL_Mch_DYou_Callsign);
    cmcCellCapsule typed = Typed(ur, "ja1yoe#b");
    int result = 0;
    EXPECT_TRUE(EditDvCallSignField(typed, field, false, false, true, result));
    // With autoCorrect the text is upper-cased and '#' stored as a space, giving "JA1YOE B".
    EXPECT_EQ(std::string(field, 8), "JA1YOE B");
    cmcCellCapsule bad = Typed(ur, "a1 b");
    EditDvCallSignField(bad, field, false, false, true, result);
    // A short call sign with a letter gets that letter moved to the eighth byte: "A1     B".
    EXPECT_EQ(std::string(field, 8), "A1     B");

    struct Case {
        int key;
        bool dialog, inUse, greyed;
        bool returns;
        int result;
    } cases[] = {
        {13, true, true, false, true, 1},    // Enter asks for the dialog
        {'a', true, false, false, true, 1},  // any key on an unused channel too
        {'a', true, true, false, false, 2},  // a typed key on a used one edits
        {13, false, true, false, false, 2},
        {'#', false, true, false, false, 0},
        {'a', false, true, true, false, 0},  // a greyed cell is not edited
    };
    for (const Case& c : cases) {
        cmcCellCapsule k = Key(ur, c.key);
        int r = 0;
        // Arguments after the field are greyed, dialog and in-use, in that order; a true return
        // goes with result 1, the cases that ask for the dialog.
        EXPECT_EQ(EditDvCallSignField(k, field, c.greyed, c.dialog, c.inUse, r), c.returns) << c.key;
        EXPECT_EQ(r, c.result) << c.key << " dialog " << c.dialog;
    }
}

TEST_F(Editors, AFullChannelPoolIsReportedWhileTheSheetIsBusy)
{
    // The box's own event loop delivers what was queued before it opened.
    struct LoopingBox : testsupport::ScriptedMessageBox {
        std::function<void()> onShow;
        int Show(const platform::MessageBoxRequest& request) override
        {
            onShow();
            return ScriptedMessageBox::Show(request);
        }
    } boxes;
    // The edit-state (p1) and sheet-busy (p2) events in the order delivered.
    const auto busyEvents = [this] {
        std::vector<std::pair<int, int>> seen;
        for (const stEvent& e : events) {
            if (e.id == ev::CellEditState)
                seen.emplace_back(e.id, e.p1);
            if (e.id == ev::SheetBusy)
                seen.emplace_back(e.id, e.p2);
        }
        return seen;
    };
    std::vector<std::pair<int, int>> atBox;
    // Delivering what was posted as the box opens records the busy events visible while it is on
    // screen.
    boxes.onShow = [&] {
        DeliverPosted();
        atBox = busyEvents();
    };

    std::uint8_t* img = t.img();
    // 99 channels in each of the ten groups still leave room: the check passes with no box and no
    // events.
    for (int g = 0; g < 10; ++g)
        SetMemGroupChCount(img, g, 99);
    EXPECT_TRUE(CheckMemChannelSpace(img));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(busyEvents().empty());

    for (int g = 0; g < 10; ++g)
        SetMemGroupChCount(img, g, 100);
    EXPECT_FALSE(CheckMemChannelSpace(img));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().Text(), cmcGTex::Instance().GetText("GI_AppMess_ChErr_Overflow"));
    // While the box is shown, the edit state and busy-on events have already arrived.
    EXPECT_EQ(atBox, (std::vector<std::pair<int, int>>{{ev::CellEditState, 1}, {ev::SheetBusy, 1}}));
    DeliverPosted();
    EXPECT_EQ(busyEvents(),
              (std::vector<std::pair<int, int>>{{ev::CellEditState, 1}, {ev::SheetBusy, 1}, {ev::SheetBusy, 0}}));
}

TEST_F(Editors, LongTextsEndInAnEllipsisCutByWholeCharacters)
{
    cuiRecordingCanvas canvas;  // 6 px a byte
    const cmcCellCapsule::Rect rect{0, 0, 60, 20};
    cmcCellObj name = Cell(CT_Conv, CL_Mch_Name);
    cmcCellCapsule c = Capsule(name, 0);
    c.canvas = &canvas;
    c.drawRect = &rect;
    // Room: 60 - 4 - 1 = 55 px, 9 bytes. The 6th character is double-byte:
    // a cut after 6 bytes must take it whole.
    ShowTextWithEllipsis(c, "ABCDE\x82\xA0XYZ");
    // Nine bytes of room hold "ABCDE" and "..." (8 bytes); keeping the double-byte character too
    // would need 10, so it is dropped whole.
    EXPECT_EQ(c.displayText, "ABCDE...");
    c.displayText = "old";
    ShowTextWithEllipsis(c, "ABCDEFGH");
    // Eight bytes fit the nine of room, so the text is shown whole, replacing "old".
    EXPECT_EQ(c.displayText, "ABCDEFGH");
    const cmcCellCapsule::Rect narrow{0, 0, 10, 20};
    c.drawRect = &narrow;
    c.displayText = "old";
    // The narrow rect leaves 10 - 4 - 1 = 5 px, less than one 6 px byte.
    ShowTextWithEllipsis(c, "ABCDEFGH");
    EXPECT_EQ(c.displayText, "old") << "nothing fits: left as it was";
}

TEST(SmallRoutines, CallSignFieldsAndByteTables)
{
    std::uint8_t field[8];
    std::memcpy(field, "ja1/p  x", 8);
    NormalizeCallSignField(field, 8);
    // Letters are upper-cased; '/' and spaces stay where they are.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 8), "JA1/P  X");
    std::memcpy(field, "JA1-P   ", 8);
    NormalizeCallSignField(field, 8);
    // A '-' blanks the whole field to spaces.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 8), "        ");
    const std::uint8_t table[] = {9, 10, 12};
    EXPECT_EQ(FindByteIndex(12, table, 3), 2);
    // 255 means not found: with a count of 2 the search stops before the 12 at index 2.
    EXPECT_EQ(FindByteIndex(12, table, 2), 255);
}

}  // namespace
