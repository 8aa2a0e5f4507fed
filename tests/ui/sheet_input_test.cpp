// A sheet at work: keys, the in-place editor, executing cells with what the
// handler leaves in the capsule (editor, moves, repeat passes, selections),
// the input method per cell, the mouse, the wheel and the bus events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include <cstring>
#include <set>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "sheet_fixture.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"
#include "ui/grid/keys.h"
#include "ui/menus/menu_common.h"

namespace {

// Metrics of the recording canvas with the basic font: 6 px a byte, 13 px a
// line. Columns 32, 62, 62 and 32 px wide; rows 15 px high (row 0 the
// header); data row r holds the cells of index r - 1.
const char* const kCatalog[] = {
    "#GI_Sheet_In_Style",
    "(FixedRows=1)(MultiSelect=Line)",
    "#GI_Sheet_In_BasicCell",
    "{S}",
    "#GI_Sheet_In_Cells",
    "{!SWH}Name|{!SW}Frequency|{!SW}Wrapping!|{!SW}Mode",
    ":(LoopFrom 40)",
    "{(%CT_Conv.CL_Mch_Name[0])IH}n|{(%CT_Conv.CL_Mch_Freq[0])}f|{(%CT_Conv.CL_Mch_Mode[0])=}w|{(%CT_Conv.CL_Mch_Mode[0])}m",
    ":(LoopTo)",
    "#GI_Sheet_Fz_Style",
    "(FixedRows=1)(FixedCols=1)(FreezeCols=2)(ColSizing)",
    "#GI_Sheet_Fz_BasicCell",
    "{S}",
    "#GI_Sheet_Fz_Cells",
    "{!SWH}No|{!SW}Name|{!SW}Gap|{!SW}Frequency|{!SW}Mode|{!SW}Tone|{!SW}Skip",
    ":(LoopFrom 40)",
    "{!SH}x|{(%CT_Conv.CL_Mch_Name[0])}n|{!S}-|{(%CT_Conv.CL_Mch_Freq[0])}f|m|t|s",
    ":(LoopTo)",
    "#GI_Sheet_Fs_Style",
    "(FixedRows=1)(FreezeCols=1)",
    "#GI_Sheet_Fs_BasicCell",
    "{S}",
    "#GI_Sheet_Fs_Cells",
    "{!SWH}Name|{!SW}Frequency",
    "{(%CT_Conv.CL_Mch_Name[0])H}n|{(%CT_Conv.CL_Mch_Freq[0])}f",
    "#GI_Sheet_Menu_Style",
    "(FixedRows=1)(ColCutMenu)",
    "#GI_Sheet_Menu_BasicCell",
    "{S(PopupMenu=GI_PMenu_Cell)(ColCut_PopupMenu=GI_PMenu_Cut)}",
    "#GI_Sheet_Menu_Cells",
    "{!SWH}Name|{!SW}Frequency",
    "{(%CT_Conv.CL_Mch_Name[0])H}n|{(%CT_Conv.CL_Mch_Freq[0])(PopupMenu=GI_PMenu_Other)}f",
    "{(%CT_Conv.CL_Mch_Name[1])H}n|{(%CT_Conv.CL_Mch_Freq[1])}f",
    "#GI_PMenu_Cell_BasicCell",
    "",
    "#GI_PMenu_Cell_Body",
    "+Copy{(%CT_PopupMenu.CL_PMenu_Copy:Ctrl+K)}",
    "+Paste{(%CT_PopupMenu.CL_PMenu_Paste)}",
    "#GI_PMenu_Other_BasicCell",
    "",
    "#GI_PMenu_Other_Body",
    "+Clear{(%CT_PopupMenu.CL_PMenu_Clear)}",
    "#GI_PMenu_Cut_BasicCell",
    "",
    "#GI_PMenu_Cut_Body",
    "+Help{(%CT_PopupMenu.CL_PMenu_Help)}",
    "#GI_Sheet_Pick_Style",
    "",
    "#GI_Sheet_Pick_BasicCell",
    "{S(%CT_Conv.CL_Mch_Mode[0])}",
    "#GI_Sheet_Pick_Cells",
    "{WH}AM|{WH(%CT_Conv.CL_Mch_Mode[1])}FM",
    "{WH(%CT_Conv.CL_Mch_Mode[2])}DV|{WH(%CT_Conv.CL_Mch_Mode[3])}NFM",
    "#END",
};

// The recorded actions of the hub, without the state queries of drawing.
using Call = FakeCellServices::Call;

// Fixture that builds sheets from kCatalog through SheetTest. Focused readies a sheet for keyboard
// input and empties the hub's record, so each test sees only its own calls. Keys turns that record
// into key codes, and EditOnTyping installs a handler that opens the in-place editor.
class SheetInput : public SheetTest {
protected:
    // std::size counts every entry of the table, the closing "#END" entry included, and SheetTest
    // receives that count with the table.
    SheetInput() : SheetTest(kCatalog, std::size(kCatalog)) {}

    // A built sheet whose window is active and whose grid has the focus.
    std::unique_ptr<cuiSheet> Focused(const std::string& name)
    {
        auto sheet = Make(name);
        // Activating the owner window first lets setFocus take effect at once; otherwise it would
        // only take effect when the window is next activated.
        QApplication::setActiveWindow(&owner_);
        sheet->Grid()->setFocus();
        // Flushes the events posted while building and focusing, so any hub calls they cause are
        // recorded before the clear below.
        QCoreApplication::processEvents();
        // Empties the record so that a test's expectations count only the calls it causes itself.
        hub_.calls.clear();
        return sheet;
    }

    // Returns the key field of every recorded call, in call order; a commit of typed text records
    // key 0, so it shows up as 0 here.
    std::vector<int> Keys() const
    {
        std::vector<int> keys;
        for (const Call& call : hub_.calls)
            keys.push_back(call.key);
        return keys;
    }

    // A handler that opens the editor for typed characters with that
    // character, and takes every typed text.
    void EditOnTyping(std::uint8_t escapeClears = 0, cmcCellCapsule::TextValidator check = nullptr,
                      cmcCellCapsule::KeyFilter filter = nullptr, int limit = 1024)
    {
        // The lambda copies its parameters (capture by value), so the handler keeps them after
        // EditOnTyping returns. Only printable ASCII (32 to 126) typed on the grid (source 0)
        // opens the editor, by returning 2. The editor starts with the typed character and the
        // caret after it (position 1). Every other call, such as the commit from the editor
        // (source 1), returns 0.
        hub_.act = [=](cmcCellCapsule& c) {
            if (c.inputSource == 0 && c.keyCode >= 32 && c.keyCode < 127) {
                c.displayText = std::string(1, static_cast<char>(c.keyCode));
                c.editorCaret = 1;
                c.escapeClears = escapeClears;
                c.textValidator = check;
                c.keyFilter = filter;
                c.editorTextLimit = limit;
                return 2;
            }
            return 0;
        };
    }
};

TEST_F(SheetInput, KeysReachTheCellAsTheirCodes)
{
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    // Data row 5 holds the cell of index 4, which is why every call below is checked for index 4.
    sheet->GoToCell(1, 5, false);
    // Moving to the cell may itself record calls; clearing here keeps only the key presses.
    hub_.calls.clear();
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_F5);
    QTest::keyClick(grid, Qt::Key_Home);
    QTest::keyClick(grid, Qt::Key_End);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, 'x');
    // The character is sent as text with its own key; as a single byte 0xE9 is 233, and signed
    // that is 233 - 256 = -23.
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"), Qt::NoModifier);  // byte 0xE9
    // Ten keys, seven codes: Home, End and Delete reach the cell as no call. F5 is 0x7000 + 4 *
    // 0x100 = 0x7400, counting up from the code of F1 shown in the KeyCodes test.
    EXPECT_EQ(Keys(), (std::vector<int>{13, 27, 8, 2, 0x7400, 'x', -23}));
    for (const Call& call : hub_.calls)
        EXPECT_EQ(call.index, 4);
    // None of the keys above moved the current cell.
    EXPECT_EQ(sheet->GetCol(), 1);
    EXPECT_EQ(sheet->GetRow(), 5);

    // Ctrl alone keeps Up and Down from moving; with Shift too they move.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(sheet->GetRow(), 5);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheet->GetRow(), 6);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // PageDown from row 6 lands ten rows further on, at row 16.
    EXPECT_EQ(sheet->GetRow(), 16);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(sheet->GetRow(), 15);
}

// Column 0 is the leftmost and column 3 the rightmost of this sheet.
TEST_F(SheetInput, LeftAndRightAtTheEdgeCallTheCellWhichStays)
{
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    ASSERT_EQ(sheet->GetCol(), 0);
    // There is nothing to the left of column 0, so the cell gets kLeftAtEdge instead of a move.
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Right);  // moves: no call
    // The Rights go 0 to 1 (above), then 1 to 2 and 2 to 3; only the fourth, in column 3, finds no
    // column to move to and calls the cell.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(Keys(), (std::vector<int>{keycode::kLeftAtEdge, keycode::kRightAtEdge}));
    EXPECT_EQ(hub_.calls[0].cellId, cell::CL_Mch_Name);
    // The right-edge call goes to the Mode cell of column 3, the cell that stays current.
    EXPECT_EQ(hub_.calls[1].cellId, cell::CL_Mch_Mode);
    EXPECT_EQ(sheet->GetCol(), 3);
}

TEST_F(SheetInput, DownOnTheLastRowPagesAViewScrolledAboveTheEndOn)
{
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    QTest::keyClick(grid, Qt::Key_PageDown);
    QTest::keyClick(grid, Qt::Key_PageDown);
    QTest::keyClick(grid, Qt::Key_PageDown);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // Four pages from row 1 reach row 40, the last of the 40 looped data rows.
    ASSERT_EQ(sheet->GetRow(), 40);
    grid->SetTopRow(1);  // the view scrolled back up, the last row current
    // Down on the last row cannot move, so with the view above the end it pages the view instead.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->TopRow(), 1);  // posted, not yet done
    QCoreApplication::processEvents();
    // The view advanced by exactly one page of visible rows, while the current cell stayed on row
    // 40.
    EXPECT_EQ(grid->TopRow(), 1 + grid->VisibleRowCount());
    EXPECT_EQ(sheet->GetRow(), 40);
    // Without a vertical scroll bar nothing pages.
    grid->SetScrollBars(cuiGrid::ScrollBars::Horizontal);
    grid->SetTopRow(1);
    QTest::keyClick(grid, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(SheetInput, TypingOpensTheEditorWithTheCharacterAndEnterCommits)
{
    EditOnTyping();
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    // Column 1 of data row 3, the cell of index 2.
    sheet->GoToCell(1, 3, false);
    QTest::keyClick(grid, 'k');
    ASSERT_TRUE(sheet->IsEditorVisible());
    cuiInplaceEditor* editor = sheet->Editor();
    EXPECT_EQ(editor->Text(), "k");
    EXPECT_EQ(editor->CaretPosition(), 1);
    EXPECT_EQ(sheet->EditorCol(), 1);
    EXPECT_EQ(sheet->EditorRow(), 3);
    // Over the cell, one text line high, within the grid's panel.
    const QRect cell = QRect(grid->viewport()->mapTo(editor->parentWidget(), QPoint(0, 0)), QSize(0, 0));
    const cuiRect r = grid->GetCellRect(1, 3);
    // The editor takes the cell's left, top and width, but its height is one 13 px text line, not
    // the 15 px row.
    EXPECT_EQ(editor->geometry(), QRect(cell.x() + r.left, cell.y() + r.top, r.Width(), 13));

    QTest::keyClicks(editor, "7.5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 2u);
    // The commit comes as key 0 from source 1, carrying the handler's "k" followed by the typed
    // "7.5", for the cell of index 2.
    EXPECT_EQ(hub_.calls[1].key, 0);
    EXPECT_EQ(hub_.calls[1].source, 1);
    EXPECT_EQ(hub_.calls[1].text, "k7.5");
    EXPECT_EQ(hub_.calls[1].index, 2);
    // After the commit the focus goes back to the grid.
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(SheetInput, TheEditorOpensOnACurrentCellScrolledOutOfSight)
{
    EditOnTyping();
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    sheet->GoToCell(1, 3, false);
    // Row 3 leaves the view, yet the sheet still has (1, 3) as its current cell.
    grid->SetTopRow(30);  // the view scrolled away, the cell stays current
    // A cell outside the view yields an empty rectangle.
    ASSERT_EQ(grid->GetCellRect(1, 3).Width(), 0);
    QTest::keyClick(grid, 'k');
    ASSERT_TRUE(sheet->IsEditorVisible());
    // Typing scrolled the cell back into view before the editor opened over it.
    EXPECT_GT(grid->GetCellRect(1, 3).Width(), 0);
    EXPECT_EQ(sheet->EditorRow(), 3);
}

TEST_F(SheetInput, EscapeCancelsOrWithEscapeClearsCommitsAnEmptyText)
{
    // Each pass builds its own sheet, and Focused clears the record, so the counts below are per
    // pass.
    for (const std::uint8_t clears : {0, 1}) {
        SCOPED_TRACE(clears);
        EditOnTyping(clears);
        auto sheet = Focused("GI_Sheet_In");
        QTest::keyClick(sheet->Grid(), 'a');
        ASSERT_TRUE(sheet->IsEditorVisible());
        QTest::keyClicks(sheet->Editor(), "bc");
        QTest::keyClick(sheet->Editor(), Qt::Key_Escape);
        EXPECT_FALSE(sheet->IsEditorVisible());
        if (clears) {
            ASSERT_EQ(hub_.calls.size(), 2u);
            EXPECT_EQ(hub_.calls[1].source, 1);
            // With escapeClears set, Escape does not drop the text: it commits an empty one.
            EXPECT_EQ(hub_.calls[1].text, "");
        } else {
            EXPECT_EQ(hub_.calls.size(), 1u);  // only the typed 'a'
        }
    }
}

// Returns nonzero, which is an accepted text, only when the text has no 'x'; "xyz" below is
// therefore refused.
int RefuseX(const std::string& text) { return text.find('x') == std::string::npos; }

TEST_F(SheetInput, ARefusingTextCheckKeepsTheEditorOpenWithItsTextSelected)
{
    EditOnTyping(0, &RefuseX);
    auto sheet = Focused("GI_Sheet_In");
    QTest::keyClick(sheet->Grid(), 'x');
    cuiInplaceEditor* editor = sheet->Editor();
    QTest::keyClicks(editor, "yz");
    // The check refuses "xyz": the editor stays open, its whole text is selected, and no commit
    // call is recorded.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(sheet->IsEditorVisible());
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("xyz"));
    EXPECT_EQ(hub_.calls.size(), 1u);
    QTest::keyClicks(editor, "ok");  // replaces the selection
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 2u);
    EXPECT_EQ(hub_.calls[1].text, "ok");

    // Leaving by a key the grid moves on commits without the check, and the
    // sheet is busy until the queued messages are handled: a mouse press
    // then starts no drag-selection.
    QTest::keyClick(sheet->Grid(), 'x');
    // Down leaves the editor; the text "x" would fail the check, yet it is committed (calls[2] is
    // the typed 'x', calls[3] the commit).
    QTest::keyClick(sheet->Editor(), Qt::Key_Down);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 4u);
    EXPECT_EQ(hub_.calls[3].text, "x");
    EXPECT_TRUE(sheet->IsBusy());
    // The cell below, in data row 4, where a press would normally start selecting.
    const cuiRect cell = sheet->Grid()->GetCellRect(1, 4);
    QTest::mousePress(sheet->Grid()->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 2, cell.top + 2));
    EXPECT_EQ(sheet->Grid()->GetGridState(), cuiGrid::kGsNormal);  // not selecting
    QTest::mouseRelease(sheet->Grid()->viewport(), Qt::LeftButton, {}, QPoint(cell.left + 2, cell.top + 2));
    // Handling the queued bus messages clears the busy state.
    cmcEvMan::Instance().DeliverQueue();
    EXPECT_FALSE(sheet->IsBusy());
}

// A call-sign-like cell: a refused text comes back in the editor.
TEST_F(SheetInput, APressOnAnotherCellAfterARefusedTextIsCancelledAndTheCellGetsTheTextOnce)
{
    // Typing opens the editor with that character under the check. When a commit (source 1) still
    // holds an 'x', the handler reopens the editor itself through c.edit, with the refused text
    // shown and all of it selected, so it can be corrected.
    hub_.act = [](cmcCellCapsule& c) {
        if (c.inputSource == 0 && c.keyCode >= 32 && c.keyCode < 127) {
            c.displayText = std::string(1, static_cast<char>(c.keyCode));
            c.editorCaret = 1;
            c.textValidator = &RefuseX;
            return 2;
        }
        if (c.inputSource == 1 && !RefuseX(c.typedText)) {
            c.displayText = c.typedText;
            c.editorSelLength = static_cast<int>(c.typedText.size());
            c.textValidator = &RefuseX;
            c.edit(c);
        }
        return 0;
    };
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    // Data row 2, the cell of index 1.
    sheet->GoToCell(1, 2, false);
    QTest::keyClick(grid, 'x');
    QTest::keyClicks(sheet->Editor(), "yz");
    // Only the calls caused by the press are counted from here.
    hub_.calls.clear();
    const cuiRect other = grid->GetCellRect(1, 6);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(other.left + 2, other.top + 2));
    // The press commits "xyz" to the edited cell (index 1) and nothing else: the refused commit
    // cancels the press, so the grid neither moves nor starts a selection.
    ASSERT_EQ(hub_.calls.size(), 1u);
    EXPECT_EQ(hub_.calls[0].text, "xyz");
    EXPECT_EQ(hub_.calls[0].index, 1);
    EXPECT_EQ(sheet->GetRow(), 2);  // the grid did not move
    EXPECT_EQ(grid->GetGridState(), cuiGrid::kGsNormal);
    EXPECT_TRUE(sheet->IsEditorVisible());  // back for a correction
    EXPECT_EQ(sheet->EditorRow(), 2);
    EXPECT_EQ(sheet->Editor()->Text(), "xyz");
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(other.left + 2, other.top + 2));
    cmcEvMan::Instance().DeliverQueue();
    EXPECT_FALSE(sheet->IsBusy());

    // A key that moves on does not move the cell away from the editor either.
    hub_.calls.clear();
    // Down commits "xyz" again; that single call is refused, and the current cell stays on row 2.
    QTest::keyClick(sheet->Editor(), Qt::Key_Down);
    EXPECT_EQ(hub_.calls.size(), 1u);
    EXPECT_EQ(sheet->GetRow(), 2);
    EXPECT_TRUE(sheet->IsEditorVisible());

    // A good text goes in and the next press moves as always.
    QTest::keyClicks(sheet->Editor(), "ok");
    cmcEvMan::Instance().DeliverQueue();
    hub_.calls.clear();
    // A full click on row 6 first commits "ok", which the handler accepts, and then moves as any
    // press does.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(other.left + 2, other.top + 2));
    ASSERT_EQ(hub_.calls.size(), 1u);
    EXPECT_EQ(hub_.calls[0].text, "ok");
    EXPECT_FALSE(sheet->IsEditorVisible());
    EXPECT_EQ(sheet->GetRow(), 6);
}

TEST_F(SheetInput, FocusLossCommitsUnlessAPopupMenuOrAnotherWindowTakesIt)
{
    EditOnTyping();
    auto sheet = Focused("GI_Sheet_In");
    QTest::keyClick(sheet->Grid(), 'a');
    // Sends the focus-out event straight to the editor with the chosen reason, without moving the
    // real focus.
    const auto loseFocus = [&](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(sheet->Editor(), &out);
    };
    loseFocus(Qt::PopupFocusReason);
    // Neither a pop-up menu nor a switch to another window commits the edit.
    loseFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(sheet->IsEditorVisible());
    EXPECT_EQ(hub_.calls.size(), 1u);
    // A focus loss for any other reason, here a mouse click, commits the text and closes the
    // editor.
    loseFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 2u);  // the typed 'a' and one commit
    EXPECT_EQ(hub_.calls[1].text, "a");
}

// Upper-cases letters and drops digits.
int UpperNoDigits(int byte, int, int)
{
    // Returning 0 drops the byte.
    if (byte >= '0' && byte <= '9')
        return 0;
    // Lower-case ASCII letters are 32 above their capitals, e.g. 'a' (97) becomes 'A' (65); every
    // other byte passes unchanged.
    return byte >= 'a' && byte <= 'z' ? byte - 32 : byte;
}

TEST_F(SheetInput, PasteGoesThroughTheKeyFilterAndStopsAtTheLimit)
{
    // No escape clearing and no text check; the filter and a limit of 4 bytes.
    EditOnTyping(0, nullptr, &UpperNoDigits, 4);
    auto sheet = Focused("GI_Sheet_In");
    QTest::keyClick(sheet->Grid(), 'q');
    cuiInplaceEditor* editor = sheet->Editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Text(), "q");  // the handler's text is not filtered
    // 'a' becomes 'A' and '1' is dropped.
    QTest::keyClicks(editor, "a1");
    EXPECT_EQ(editor->Text(), "qA");
    QApplication::clipboard()->setText("b2cde");
    // Each pasted byte passes the filter: B, 2 dropped, C; with D the text would be 5 bytes, past
    // the limit of 4, so the paste stops at "qABC".
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), "qABC");  // full at 4 bytes
    // Every way in takes the same path: a drop, a composition's result.
    editor->SetText("");
    QMimeData dropped;
    dropped.setText("x9y");
    // The drop is preceded by an enter event, as in a real drag.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
    // "x9y" goes through the same filter: X, 9 dropped, Y.
    EXPECT_EQ(editor->Text(), "XY");
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("z5"));
    // A composition's committed text "z5" also passes the filter and adds only Z.
    QCoreApplication::sendEvent(editor, &composed);
    EXPECT_EQ(editor->Text(), "XYZ");
    // Without a text on the clipboard a paste does nothing.
    QApplication::clipboard()->clear();
    // A paste with no text on the clipboard leaves "XYZ" unchanged.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), "XYZ");
}

TEST_F(SheetInput, AWrappingEditorBreaksItsLinesOnlyOnTheScreen)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    // The handler opens the editor with the whole alphabet, and only for an execution coming from
    // the grid (source 0); `text` is captured by reference and outlives the sheet.
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode != cmcCellCapsule::kKeyExecute || c.inputSource != 0)
            return 0;
        c.displayText = text;
        return 2;
    };
    auto sheet = Focused("GI_Sheet_In");
    // Column 2 is the wrapping column; data row 1 holds index 0.
    sheet->GoToCell(2, 1, false);
    QTest::keyClick(sheet->Grid(), Qt::Key_Return);
    cuiInplaceEditor* editor = sheet->Editor();
    ASSERT_TRUE(sheet->IsEditorVisible());
    ASSERT_TRUE(editor->Wraps());
    // 90 % of the 62 px column is 55.8, rounded to 56, which is 62 - 6.
    EXPECT_EQ(editor->lineWrapColumnOrWidth(), 62 - 6);  // 90 % of the cell
    const QTextLayout* layout = editor->document()->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 1);
    // The character offset at which the second screen line begins.
    const int second = layout->lineAt(1).textStart();

    // Up and Down move the caret between the lines; the editor stays.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    editor->setTextCursor(cursor);
    // In a wrapping editor Down moves the caret to the next line instead of leaving the cell.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_TRUE(sheet->IsEditorVisible());
    EXPECT_GE(editor->textCursor().position(), second);
    // Backspace at the start of the second line takes the last character of the first.
    cursor.setPosition(second);
    editor->setTextCursor(cursor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    std::string expected = text;
    // Backspace at the start of the second line removes the character just before that offset.
    expected.erase(static_cast<std::size_t>(second) - 1, 1);
    EXPECT_EQ(editor->Text(), expected);

    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(hub_.calls.size(), 2u);
    // The committed text has no line breaks in it: the wrapping existed only on the screen.
    EXPECT_EQ(hub_.calls[1].text, expected);
}

// A sheet whose pauses between repeat passes are only counted.
struct PauseCounting : cuiSheet {
    using cuiSheet::cuiSheet;
    std::vector<int> pauses;
    void RepeatPause(int ms) override { pauses.push_back(ms); }
};

TEST_F(SheetInput, RepeatPassesPauseLessEachTimeAndCannotRunForever)
{
    // Constructed directly so that the derived RepeatPause is the one the sheet calls.
    PauseCounting sheet(&owner_, nullptr, 0, 0, &catalog_, "GI_Sheet_In", nullptr);
    BuildShown(sheet);
    // Three more passes, the second of them on the cell a go-to request names.
    int passes = 0;
    // Calls with key 0 are not counted as passes. Passes 1 to 3 ask for one more pass with key
    // 0x2700; the fourth asks for none. Pass 2 also asks to go to the Freq cell of index 7, so
    // pass 3 runs there.
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode == 0)
            return 0;
        ++passes;
        c.repeatKey = passes < 4 ? 0x2700 : 0;
        if (passes == 2) {
            c.moveRequest = 1;
            c.moveCategory = cell::CT_Conv;
            c.moveCellId = cell::CL_Mch_Freq;
            c.moveIndex = 7;
        }
        return 0;
    };
    hub_.calls.clear();
    // Executes the cell in column 0 of data row 1 with key 13.
    sheet.ExecuteCell(0, 1, 13);
    EXPECT_EQ(Keys(), (std::vector<int>{13, 0x2700, 0x2700, 0x2700}));
    // The first repeat pass runs on the same cell, index 0.
    EXPECT_EQ(hub_.calls[1].index, 0);
    EXPECT_EQ(hub_.calls[2].cellId, cell::CL_Mch_Freq);
    EXPECT_EQ(hub_.calls[2].index, 7);
    EXPECT_EQ(sheet.GetCol(), 1);
    // Index 7 is held in data row 8, and the Freq cells are in column 1.
    EXPECT_EQ(sheet.GetRow(), 8);
    // The pause before each repeat pass is 6 ms shorter than the one before it: 30, 24, 18.
    EXPECT_EQ(sheet.pauses, (std::vector<int>{30, 24, 18}));

    // A handler that always asks for another pass ends after the cap.
    passes = 0;
    // A handler that asks for another pass every time.
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode != 0)
            ++passes;
        c.repeatKey = 5;
        return 0;
    };
    sheet.pauses.clear();
    sheet.ExecuteCell(0, 1, 13);
    EXPECT_EQ(passes, cuiSheet::kMaxRepeatPasses);
    // The pauses run down by 6 ms from 30 to 6.
    EXPECT_EQ(sheet.pauses, (std::vector<int>{30, 24, 18, 12, 6}));
}

TEST_F(SheetInput, LineSelectionMarksRowsAndGivesTheIndexRange)
{
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    // Keeps only the two mark bits, the ones the checks below compare against kMarked and
    // kLineMarked.
    const auto marks = [&](int col, int row) { return sheet->GetCellId(col, row)->marks & 0x06; };
    // Asks the bus for the selected index range; (-1, -1) if nothing answers.
    const auto range = [&] {
        const std::optional<cmcEvAns> answer = cmcEvMan::Instance().Ask(ev::AskSelectedRange, 0, 0);
        return answer ? std::pair(answer->value1, answer->value2) : std::pair(-1, -1);
    };
    // Before any selection the range is the current cell's index alone, 0.
    EXPECT_EQ(range(), std::pair(0, 0));
    QTest::keyClick(grid, Qt::Key_Down);  // the first move sets the anchor
    QTest::keyClick(grid, Qt::Key_Up);
    // From row 1, the two Shift+Downs extend the selection to rows 1 to 3, which hold indexes 0 to
    // 2.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // Cells in the current column carry both marks; the other cells of the selected rows are only
    // line-marked.
    EXPECT_EQ(marks(0, 1), clsSheetCellId::kMarked | clsSheetCellId::kLineMarked);
    EXPECT_EQ(marks(0, 3), clsSheetCellId::kMarked | clsSheetCellId::kLineMarked);
    EXPECT_EQ(marks(3, 2), clsSheetCellId::kLineMarked);
    EXPECT_EQ(marks(0, 4), 0);
    EXPECT_EQ(range(), std::pair(0, 2));

    // The capsule of the next execution carries the selection.
    cmcCellCapsule seen;
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode == 0x7000)
            seen = c;
        return 0;
    };
    // F1 is key code 0x7000, the code the handler waits for.
    QTest::keyClick(grid, Qt::Key_F1);
    EXPECT_EQ(seen.rangeFlags & 0x02, 0x02);
    EXPECT_EQ(seen.firstIndex, 0);
    EXPECT_EQ(seen.lastIndex, 2);
    EXPECT_EQ(seen.stateFlags & cmcCellCapsule::kStateCurrent, cmcCellCapsule::kStateCurrent);
    EXPECT_EQ(seen.sheet, sheet.get());

    // A plain move clears every mark.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(marks(0, 1), 0);
    EXPECT_EQ(marks(3, 2), 0);
    EXPECT_EQ(range(), std::pair(3, 3));

    // A handler may select an index range of its cell's id.
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode == 0)
            return 0;
        c.rangeFlags |= 0x04;
        c.firstIndex = 3;
        c.lastIndex = 5;
        return 0;
    };
    // Column 1 of data row 4, index 3.
    sheet->GoToCell(1, 4, false);
    sheet->ExecuteCell(1, 4, 13);
    // Indexes 3 to 5 are held in rows 4 to 6; only those rows are marked in column 1.
    for (int row = 3; row <= 7; ++row)
        EXPECT_EQ(marks(1, row) & clsSheetCellId::kMarked, row >= 4 && row <= 6 ? clsSheetCellId::kMarked : 0) << row;
    // The rest of a selected row is line-marked, as with keyboard selection.
    EXPECT_EQ(marks(0, 5), clsSheetCellId::kLineMarked);
    EXPECT_EQ(range(), std::pair(3, 5));  // anchored at the other end, row 6
}

TEST_F(SheetInput, TheInputMethodFollowsTheCellsThatAllowIt)
{
    EditOnTyping();
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    const auto enabled = [](QWidget* w) { return w->testAttribute(Qt::WA_InputMethodEnabled); };
    EXPECT_TRUE(enabled(grid));  // column 0 has "I"
    // Column 1 lacks the attribute, so the input method is detached from the grid.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_TRUE(sheet->ImeDetached());
    EXPECT_FALSE(enabled(grid));
    QTest::keyClick(grid, 'a');
    ASSERT_TRUE(sheet->IsEditorVisible());
    // An editor opened on such a cell gets no input method either.
    EXPECT_FALSE(enabled(sheet->Editor()));
    QTest::keyClick(sheet->Editor(), Qt::Key_Return);
    // Back in column 0 the input method is attached again, to the grid and then to the editor
    // opened there.
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_FALSE(sheet->ImeDetached());
    EXPECT_TRUE(enabled(grid));
    QTest::keyClick(grid, 'a');
    EXPECT_TRUE(enabled(sheet->Editor()));
}

TEST_F(SheetInput, BusEventsEndEditingAndAnswerForTheSheet)
{
    EditOnTyping(0, &RefuseX);
    auto sheet = Focused("GI_Sheet_In");
    sheet->SetParam("103,0");
    sheet->SetCallText("[St_X]GI_Sheet_In,103,0");
    cmcEvMan& bus = cmcEvMan::Instance();
    // "103,0" has 5 characters; the expected 6 bytes include the literal's terminating zero. The
    // call text below likewise has 23 characters plus the zero.
    EXPECT_EQ(bus.Ask(ev::AskSheetParam, 0, 0)->data, std::string("103,0", 6));
    EXPECT_EQ(bus.Ask(ev::AskSheetCall, 0, 0)->data, std::string("[St_X]GI_Sheet_In,103,0", 24));

    // 27 commits an open editor, whatever its text check says.
    QTest::keyClick(sheet->Grid(), 'x');
    bus.Send(ev::EndEditing, 0, 0);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 2u);
    EXPECT_EQ(hub_.calls[1].text, "x");
    // Unlike leaving the editor by a key, this commit does not leave the sheet busy.
    EXPECT_FALSE(sheet->IsBusy());

    // 25: back to the left, on the first cell after the fixed ones of the row.
    sheet->GoToCell(3, 6, false);
    // This sheet has no fixed columns, so the cell goes to column 0 and stays on row 6.
    bus.Send(ev::AlignTopRow, 0, 0);
    EXPECT_EQ(sheet->GetCol(), 0);
    EXPECT_EQ(sheet->GetRow(), 6);

    // 24 makes the sheet busy and free again.
    bus.Send(ev::SheetBusy, 0, 1);
    EXPECT_TRUE(sheet->IsBusy());
    bus.Send(ev::SheetBusy, 0, 0);
    EXPECT_FALSE(sheet->IsBusy());
}

TEST_F(SheetInput, RedrawEventsRepaintTheMatchingCellsOnly)
{
    // Make, not Focused: these checks need painting only, not the focus.
    auto sheet = Make("GI_Sheet_In");
    std::set<std::pair<int, int>> drawn;  // (cell id, index)
    // Records (cell id, index) for every call that comes with a canvas, i.e. each cell that is
    // drawn.
    hub_.report = [&](cmcCellCapsule& c) {
        if (c.canvas)
            drawn.insert({c.cell->cellId, c.cell->index});
    };
    // Lets the first painting finish before any event is measured.
    QCoreApplication::processEvents();
    // Clears the record, sends the event with p2, runs the event loop so the repaint happens, and
    // returns the set of indexes drawn.
    const auto after = [&](int id, int p2) {
        drawn.clear();
        cmcEvMan::Instance().Send(id, 0, p2);
        QCoreApplication::processEvents();
        std::set<int> indexes;
        for (const auto& [cellId, index] : drawn)
            indexes.insert(index);
        return indexes;
    };
    EXPECT_EQ(after(ev::RedrawIndex, 4), std::set<int>{4});
    // Event 21 with 2 repaints indexes 0 through 2.
    EXPECT_EQ(after(21, 2), (std::set<int>{0, 1, 2}));
    // The Freq column has a cell at every index in view, so redrawing that id covers as many
    // indexes as redrawing the whole sheet.
    EXPECT_EQ(after(ev::RedrawCellId, cell::CL_Mch_Freq).size(), after(ev::RedrawSheet, 0).size());
    // After this call, drawn holds only what the Freq redraw painted.
    after(ev::RedrawCellId, cell::CL_Mch_Freq);
    for (const auto& [cellId, index] : drawn)
        EXPECT_EQ(cellId, cell::CL_Mch_Freq);
    // Event 22 with 10 repaints from index 10 onward, 10 being the lowest index drawn.
    const std::set<int> atLeast = after(22, 10);
    ASSERT_FALSE(atLeast.empty());
    EXPECT_EQ(*atLeast.begin(), 10);
    EXPECT_GT(after(18, cell::CT_Conv).size(), 10u);
}

TEST_F(SheetInput, ACellAskingForItselfAndTheWholeSheetRepaintsTheWholeSheet)
{
    auto sheet = Make("GI_Sheet_In");
    std::set<std::pair<int, int>> drawn;
    hub_.report = [&](cmcCellCapsule& c) {
        if (c.canvas)
            drawn.insert({c.cell->cellId, c.cell->index});
    };
    QCoreApplication::processEvents();
    drawn.clear();
    cmcEvMan::Instance().Send(ev::RedrawSheet, 0, 0);
    QCoreApplication::processEvents();
    // The set of cells that a full redraw paints.
    const auto whole = drawn;
    ASSERT_GT(whole.size(), 1u);

    // On a space key, the cell asks to be redrawn with both flags set.
    hub_.act = [](cmcCellCapsule& c) {
        if (c.keyCode == ' ' && c.redraw)
            c.redraw(c, 0x01 | 0x20);
        return 0;
    };
    drawn.clear();
    sheet->ExecuteCell(sheet->GetCol(), sheet->GetRow(), ' ', 0, nullptr);
    QCoreApplication::processEvents();
    // That request paints exactly the cells of a full redraw.
    EXPECT_EQ(drawn, whole);
}

TEST_F(SheetInput, FrozenColumnsAreSizedWithinTheUserLimits)
{
    // A wide window, so the 650 px maximum below fits in the view.
    owner_.resize(1000, 300);
    auto sheet = Focused("GI_Sheet_Fz");
    cuiGrid* grid = sheet->Grid();
    QWidget* vp = grid->viewport();
    // The one fixed column and the two frozen ones count together as three.
    ASSERT_EQ(grid->FixedCols(), 3);
    const int left = grid->GetCellRect(1, 0).left;
    const int border = grid->GetCellRect(1, 0).right;
    int col, x;
    // A point 4 px right of column 1's header border still hits that border, and the reported x is
    // the border itself.
    ASSERT_TRUE(sheet->HitFrozenColBorder(border + 4, 5, col, x));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(x, border);
    EXPECT_FALSE(sheet->HitFrozenColBorder(border - 4, 5, col, x));
    // Row 0 is 15 px high, so y = 40 is below the header.
    EXPECT_FALSE(sheet->HitFrozenColBorder(border, 40, col, x));  // below the header

    // Dragging the border to 3 px right of the column's left edge gives 10 px, the smallest width
    // allowed. Dragging it 900 px right gives 650 px, the largest. Dragging it to 40 px is within
    // the limits and gives exactly 40.
    for (const auto& [to, width] : {std::pair(left + 3, 10), std::pair(left + 900, 650), std::pair(left + 40, 40)}) {
        // The press is 1 px inside the border; each pass reads the border again, since the
        // previous pass moved it.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(grid->GetCellRect(1, 0).right - 1, 5));
        // One sizing line shows while the border is dragged, and it goes when the mouse is
        // released.
        EXPECT_EQ(grid->SizingLines().size(), 1u);
        QTest::mouseMove(vp, QPoint(to, 5));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(to, 5));
        EXPECT_TRUE(grid->SizingLines().empty());
        EXPECT_EQ(grid->ColWidth(1), width) << to;
    }
    // In a narrow window the limit is what the window shows right of the
    // fixed column.
    owner_.resize(300, 300);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(grid->GetCellRect(1, 0).right, 5));
    QTest::mouseMove(vp, QPoint(left + 900, 5));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(left + 900, 5));
    // In a 300 px window the cap is the viewport width minus column 0.
    EXPECT_EQ(grid->ColWidth(1), vp->width() - grid->ColWidth(0));
}

TEST_F(SheetInput, TheFrozenDividerGoesOnBelowTheLastRow)
{
    auto sheet = Make("GI_Sheet_Fs");
    cuiGrid* grid = sheet->Grid();
    // The cell of the only data row in column 0.
    const cuiRect last = grid->GetCellRect(0, 1);
    // Empties the record so that only this paint's operations are searched.
    CanvasOf(*sheet).Clear();
    grid->PaintArea({0, 0, grid->viewport()->width(), grid->viewport()->height()});
    bool found = false;
    // Looks for a 1 px black fill on the right edge of the frozen column, from the bottom of the
    // last row down to the bottom of the viewport.
    for (const auto& op : CanvasOf(*sheet).OpsOf(cuiRecordingCanvas::OpKind::Fill))
        found = found
                || (op.rect == cuiRect{last.right - 1, last.bottom, last.right, grid->viewport()->height()}
                    && op.color == kClBlack);
    EXPECT_TRUE(found);
}

TEST_F(SheetInput, DoubleClicksFitAColumnOrClickTheCurrentCell)
{
    auto sheet = Focused("GI_Sheet_Fz");
    cuiGrid* grid = sheet->Grid();
    QWidget* vp = grid->viewport();
    // Both columns are widened first, so that fitting them visibly shrinks them.
    grid->SetColWidth(2, 100);  // "Gap", frozen, to the left of the first scrolling column
    grid->SetColWidth(3, 100);
    const cuiRect head = grid->GetCellRect(3, 0);
    // A double click just inside column 3's left edge is on column 2's border, so it fits column
    // 2.
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(head.left + 1, 5));
    // "Gap" is 3 bytes at 6 px each, plus 8 px: 26.
    EXPECT_EQ(grid->ColWidth(2), 8 + 3 * 6);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(grid->GetCellRect(3, 0).right - 2, 5));
    // "Frequency" is 9 bytes: 8 + 54 = 62.
    EXPECT_EQ(grid->ColWidth(3), 8 + 9 * 6);
    // Fitting columns calls no cell.
    EXPECT_TRUE(hub_.calls.empty());

    const cuiRect cell = grid->GetCellRect(sheet->GetCol(), sheet->GetRow());
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(cell.left + 2, cell.top + 2));
    // A double click on the current cell reaches it as kKeyClick.
    EXPECT_EQ(Keys(), std::vector<int>{cmcCellCapsule::kKeyClick});
}

TEST_F(SheetInput, FrozenColumnsTakeClicksOnSelectableCellsAndDragsTowardsTheCursor)
{
    auto sheet = Focused("GI_Sheet_Fz");
    cuiGrid* grid = sheet->Grid();
    QWidget* vp = grid->viewport();
    // Column 1 is frozen; data row 5.
    const cuiRect name = grid->GetCellRect(1, 5);
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(name.left + 2, name.top + 2));
    EXPECT_EQ(sheet->GetCol(), 1);
    EXPECT_EQ(sheet->GetRow(), 5);
    // The grid's own column is its left column here, while the sheet reports column 1 as current.
    EXPECT_EQ(grid->Col(), grid->LeftCol());
    // "Gap" is never current, also not by a click.
    const cuiRect gap = grid->GetCellRect(2, 8);
    // The Gap cell cannot be selected, so the click leaves the current cell where it was.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(gap.left + 2, gap.top + 2));
    EXPECT_EQ(sheet->GetCol(), 1);
    EXPECT_EQ(sheet->GetRow(), 5);

    // Dragging from a frozen cell scrolls towards the cursor at each tick.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(name.left + 2, name.top + 2));
    ASSERT_TRUE(grid->HasTimer(cuiSheet::kDragTimerId));
    // Sends a move with the left button held, then delivers one timer tick, and returns the
    // sheet's row.
    const auto tickAt = [&](int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(name.left + 2, y), QPointF(), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(vp, &move);
        grid->DeliverTimer(cuiSheet::kDragTimerId);
        return sheet->GetRow();
    };
    EXPECT_EQ(tickAt(vp->height() + 30), 6);  // below: down
    EXPECT_EQ(tickAt(5), 5);                  // over the header: up
    EXPECT_EQ(tickAt(-30), 4);                // above the grid: up as well
    // Within the rows in view the move selects the row; ticks add nothing.
    EXPECT_EQ(tickAt(name.top + 2 + 15), 6);
    grid->DeliverTimer(cuiSheet::kDragTimerId);
    EXPECT_EQ(sheet->GetRow(), 6);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(name.left + 2, name.top + 2));
    // Releasing the button stops the drag timer.
    EXPECT_FALSE(grid->HasTimer(cuiSheet::kDragTimerId));
}

TEST_F(SheetInput, TheWheelScrollsThreeRowsUnlessAPopupIsOpenOverTheGrid)
{
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    const auto wheel = [&] {
        // -120 is one notch downward.
        QWheelEvent event(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &event);
    };
    wheel();
    // One notch scrolls three rows: the top row goes from 1 to 4.
    EXPECT_EQ(grid->TopRow(), 4);
    EXPECT_EQ(sheet->GetRow(), 1);  // the current cell stays

    // Answers 1 to AskPopupOwner only for this grid's handle, so the grid sees a popup open over
    // it.
    struct PopupOver {
        int grid;
        static void OnEvent(void* self, const stEvent& e)
        {
            if (e.id == ev::AskPopupOwner && e.p2 == static_cast<PopupOver*>(self)->grid)
                cmcEvMan::Instance().Answer(1);
        }
    } popup{grid->Handle()};
    // Listens only around the one wheel event, so the answer cannot reach later tests.
    cmcEvMan::Instance().Listen(&PopupOver::OnEvent, &popup);
    wheel();
    cmcEvMan::Instance().Unlisten(&PopupOver::OnEvent, &popup);
    EXPECT_EQ(grid->TopRow(), 4);
}

// Notches of a wheel: the angle deltas added up, three rows each 120.
TEST_F(SheetInput, SmallWheelStepsAddUpToNotches)
{
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    // Sends one wheel event with the given vertical angle delta and returns the resulting top row.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &event);
        return grid->TopRow();
    };
    // Seven steps of -15 add up to -105, less than a notch, so nothing scrolls.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(wheel(-15), 1) << i;
    EXPECT_EQ(wheel(-15), 4);   // eight of a touchpad's steps: one notch
    // -300 is two notches (six rows, 4 to 10), and -60 is kept over.
    EXPECT_EQ(wheel(-300), 10);  // two and a half
    // The kept -60 plus this -60 makes -120, one more notch: 10 to 13.
    EXPECT_EQ(wheel(-60), 13);   // with the half left over
    // A positive delta scrolls back up three rows.
    EXPECT_EQ(wheel(120), 10);
}

// Scrolling while a cell is edited: the text goes to the cell under the
// editor, before the grid moves.
TEST_F(SheetInput, TheWheelAndTheScrollBarCommitTheEditFirst)
{
    EditOnTyping();
    auto sheet = Focused("GI_Sheet_In");
    cuiGrid* grid = sheet->Grid();
    // Data row 3, index 2.
    sheet->GoToCell(1, 3, false);
    QTest::keyClick(grid, 'k');
    QTest::keyClicks(sheet->Editor(), "12");
    QWheelEvent notch(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // The wheel first commits "k12" to index 2, then scrolls three rows.
    QCoreApplication::sendEvent(grid->viewport(), &notch);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 2u);
    EXPECT_EQ(hub_.calls[1].text, "k12");
    EXPECT_EQ(hub_.calls[1].index, 2);
    EXPECT_EQ(grid->TopRow(), 4);

    // Data row 6, index 5; the row is still in view with row 4 on top.
    sheet->GoToCell(1, 6, false);
    QTest::keyClick(grid, 'q');
    ASSERT_TRUE(sheet->IsEditorVisible());
    // Setting the scroll bar commits "q" to index 5 before the top row becomes 8.
    grid->verticalScrollBar()->setValue(8);
    EXPECT_FALSE(sheet->IsEditorVisible());
    ASSERT_EQ(hub_.calls.size(), 4u);
    EXPECT_EQ(hub_.calls[3].text, "q");
    EXPECT_EQ(hub_.calls[3].index, 5);
    EXPECT_EQ(grid->TopRow(), 8);
}

TEST_F(SheetInput, APopupSheetSelectsByHoveringAndPicksOnRelease)
{
    // The calling cell, with index 77, reaches the picker through the caller capsule.
    cmcCellObj calling;
    calling.cellId = cell::CL_Mch_Mode;
    calling.index = 77;
    cmcCellCapsule caller;
    caller.cell = &calling;
    cuiSheet sheet(&owner_, &caller, 0, 0, &catalog_, "GI_Sheet_Pick", nullptr);
    // Popup mode is set before the sheet is built and shown.
    sheet.SetPopupMode(true);
    BuildShown(sheet);
    cuiGrid* grid = sheet.Grid();
    QWidget* vp = grid->viewport();
    std::vector<int> picked;
    // Collects the index of the picked cell, which the handler's capsule names as
    // callerCapsule->cell when the call comes from a pick (source 2).
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.inputSource == 2 && c.callerCapsule && c.callerCapsule->cell)
            picked.push_back(c.callerCapsule->cell->index);
        return 0;
    };
    hub_.calls.clear();
    // A picker ignores typed keys: no call is recorded.
    QTest::keyClick(grid, 'a');  // ignored by a picker
    EXPECT_TRUE(hub_.calls.empty());

    // The DV cell, in column 0 of data row 1, carries Mode index 2.
    const cuiRect dv = grid->GetCellRect(0, 1);
    QTest::mouseMove(vp, QPoint(dv.left + 3, dv.top + 3));
    // Hovering alone makes row 1 current.
    QTest::mouseMove(vp, QPoint(dv.left + 4, dv.top + 4));
    EXPECT_EQ(sheet.GetRow(), 1);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(dv.left + 4, dv.top + 4));
    // The release picks DV, index 2.
    EXPECT_EQ(picked, std::vector<int>{2});
    ASSERT_EQ(hub_.calls.size(), 1u);
    EXPECT_EQ(hub_.calls[0].source, 2);
    EXPECT_EQ(hub_.calls[0].index, 77);  // the pick goes to the calling cell
    // A pick hides the owner window.
    EXPECT_FALSE(owner_.isVisible());
}

// The captions of a pop-up menu's items.
std::vector<std::string> Captions(const QMenu* menu)
{
    // One caption per action, in menu order.
    std::vector<std::string> out;
    for (const QAction* action : menu->actions())
        out.push_back(action->text().toStdString());
    return out;
}

TEST_F(SheetInput, TheCellMenuFollowsTheCurrentCellIntoTheEditMenu)
{
    // Logs each RemoveMenuSubItems event as "11:p2" and each FillMenuItem event as "12:p2:text".
    struct Mirror {
        std::vector<std::string> log;
        static void OnEvent(void* self, const stEvent& e)
        {
            auto& log = static_cast<Mirror*>(self)->log;
            if (e.id == ev::RemoveMenuSubItems)
                log.push_back("11:" + std::to_string(e.p2));
            else if (e.id == ev::FillMenuItem)
                log.push_back("12:" + std::to_string(e.p2) + ":" + e.Text());
        }
    } mirror;
    // Listening starts before the sheet is built, so the events of building are logged too.
    cmcEvMan::Instance().Listen(&Mirror::OnEvent, &mirror);
    auto sheet = Focused("GI_Sheet_Menu");
    cuiGrid* grid = sheet->Grid();
    EXPECT_EQ(sheet->MenuName(), "GI_PMenu_Cell");
    EXPECT_EQ(Captions(grid->PopupMenu()), (std::vector<std::string>{"Copy", "Paste"}));
    // The last event of building fills the menu, with p2 40 and the cell's menu name.
    EXPECT_EQ(mirror.log.back(), "12:40:GI_PMenu_Cell");

    mirror.log.clear();
    // The Freq cell of row 1 names its own menu, Other.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(Captions(grid->PopupMenu()), std::vector<std::string>{"Clear"});
    // Row 2's Freq cell names no menu of its own, so the basic cell's menu comes back.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(Captions(grid->PopupMenu()), (std::vector<std::string>{"Copy", "Paste"}));
    // Each change of menu removes the items first and then fills the new menu.
    EXPECT_EQ(mirror.log, (std::vector<std::string>{"11:40", "12:40:GI_PMenu_Other", "11:40", "12:40:GI_PMenu_Cell"}));

    // Asked for the context of its menu's items, the sheet names its current cell.
    const std::optional<cmcEvAns> answer =
        cmcEvMan::Instance().Ask(ev::AskPopupCellObj, ComponentHandle(grid->PopupMenu()), 0);
    ASSERT_TRUE(answer && answer->data.size() == sizeof(cmcCellObj*));
    cmcCellObj* context = nullptr;
    // Copies the bytes out into a pointer.
    std::memcpy(&context, answer->data.data(), sizeof context);
    EXPECT_EQ(context, sheet->GetCell(1, 2));
    // The grid's own handle is not the menu's, so nothing answers.
    EXPECT_FALSE(cmcEvMan::Instance().Ask(ev::AskPopupCellObj, ComponentHandle(grid), 0).has_value());

    // Without the focus the Edit menu loses the cell's items.
    mirror.log.clear();
    // Another widget taking the focus only removes the items; nothing is filled.
    QWidget other(&owner_);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    EXPECT_EQ(mirror.log, std::vector<std::string>{"11:40"});
    // Stops listening before mirror goes out of scope.
    cmcEvMan::Instance().Unlisten(&Mirror::OnEvent, &mirror);
}

TEST_F(SheetInput, MenuItemsRunAsPopupCommandsOfTheCurrentCellAndTheirShortcutsComeFirst)
{
    auto sheet = Focused("GI_Sheet_Menu");
    cuiGrid* grid = sheet->Grid();
    QWidget* vp = grid->viewport();
    // The second item is Paste.
    grid->PopupMenu()->actions().at(1)->trigger();
    // Ctrl+K is Copy's shortcut, and it is handled as the command, not as a key of the cell.
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(hub_.calls.size(), 2u);
    for (const Call& call : hub_.calls) {
        EXPECT_EQ(call.key, 0);
        EXPECT_EQ(call.cellId, cell::CL_Mch_Name);
        // Both commands go to the current cell, the Name cell of index 0, with key 0.
        EXPECT_EQ(call.index, 0);
    }
    EXPECT_EQ(hub_.calls[0].popup, cell::CL_PMenu_Paste);
    EXPECT_EQ(hub_.calls[1].popup, cell::CL_PMenu_Copy);

    // A right click selects the cell and shows its menu; on a header cell
    // the column-cut menu shows instead.
    const cuiRect cell = grid->GetCellRect(0, 2);
    // The right press first makes row 2 current, then shows the cell's menu.
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(cell.left + 2, cell.top + 2));
    EXPECT_EQ(sheet->GetRow(), 2);
    EXPECT_TRUE(grid->PopupMenu()->isVisible());
    grid->PopupMenu()->hide();
    QTest::mouseRelease(vp, Qt::RightButton, {}, QPoint(cell.left + 2, cell.top + 2));
    // The same column at y = 2, inside the header row.
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(cell.left + 2, 2));
    EXPECT_FALSE(grid->PopupMenu()->isVisible());
    QMenu* cut = nullptr;
    // Finds the menu that is showing among the grid's child menus.
    for (QMenu* menu : grid->findChildren<QMenu*>())
        if (menu->isVisible())
            cut = menu;
    ASSERT_TRUE(cut);
    EXPECT_EQ(Captions(cut), std::vector<std::string>{"Help"});
    cut->actions().at(0)->trigger();
    cut->hide();
    EXPECT_EQ(hub_.calls.back().popup, cell::CL_PMenu_Help);
    // The column-cut command goes to the current cell, index 1 in row 2.
    EXPECT_EQ(hub_.calls.back().index, 1);

    // A command that moves to a cell with another menu rebuilds the menu
    // under itself: the old one goes only from the event loop.
    hub_.act = [](cmcCellCapsule& c) {
        if (c.popupCommand == cell::CL_PMenu_Copy) {
            c.moveRequest = 1;
            c.moveCategory = cell::CT_Conv;
            c.moveCellId = cell::CL_Mch_Freq;
            c.moveIndex = 0;
        }
        return 0;
    };
    // QPointer turns null once the old menu is deleted.
    QPointer<QMenu> old = grid->PopupMenu();
    old->actions().at(0)->trigger();
    EXPECT_EQ(sheet->GetCol(), 1);
    // The grid already shows the new menu, Clear.
    EXPECT_EQ(Captions(grid->PopupMenu()), std::vector<std::string>{"Clear"});
    // The old menu, whose action is still running, has not been deleted yet.
    ASSERT_TRUE(old);
    // Running the posted deferred deletions removes the old menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
}

TEST(KeyCodes, TextBytesAreSignedInTheirCodePage)
{
    // 'A' stays 65; the second character comes out as the single byte 176, which signed is 176 -
    // 256 = -80.
    EXPECT_EQ(keycode::TextCodes(QString::fromUtf8("A\xC2\xB0"), false), (std::vector<int>{65, -80}));
    // Hiragana A in CP932: 0x82 0xA0.
    EXPECT_EQ(keycode::TextCodes(QString::fromUtf8("\xE3\x81\x82"), true), (std::vector<int>{-126, -96}));
    // F1 to F12 step by 0x100, from 0x7000 to 0x7B00.
    EXPECT_EQ(keycode::FunctionKeyCode(Qt::Key_F1), 0x7000);
    EXPECT_EQ(keycode::FunctionKeyCode(Qt::Key_F12), 0x7B00);
    // Keys past F12 have no code and give 0.
    EXPECT_EQ(keycode::FunctionKeyCode(Qt::Key_F13), 0);
}

}  // namespace
