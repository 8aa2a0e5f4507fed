// The image debug window over the real cell hub: its address and byte cells,
// the byte editing, the F3/F4 search, and the window's answer to the search.
#include <gtest/gtest.h>

#include <QPushButton>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "model_ui/commands/debug_cells.h"
#include "sheet_hub_fixture.h"
#include "ui/dialogs/debug_windows.h"
#include "ui/grid/grid.h"
#include "ui/sheet/sheet.h"

using namespace cell;

namespace {

const char* const kNoSheets[] = {"#GI_None", "#"};

class DebugCells : public SheetHubTest {
protected:
    DebugCells() : SheetHubTest(kNoSheets, std::size(kNoSheets))
    {
        // The compare image starts equal to the current image, so a search finds only the bytes a
        // test changes itself.
        t.main().DebugCompareImage() = t.main().CurrentImage();
    }

    cmcEeprom& Image() { return t.main().CurrentImage(); }

    // A byte cell of the row holding `address`.
    cmcCellCapsule ByteCapsule(cmcCellObj& cell, int key) { return Capsule(cell, key); }
    // Each row holds 16 bytes: the low hex digit picks the column cell and the rest picks the row,
    // so 0x12345 is cell CL_EeDebugWin_0 + 5 on row 0x1234.
    static cmcCellObj ByteCell(int address) { return Cell(kNoCategory, CL_EeDebugWin_0 + address % 16, address / 16); }
    // Runs the cell with key 0 and returns the text it would show.
    std::string Shown(cmcCellObj cell)
    {
        cmcCellCapsule c = Capsule(cell, 0);
        Run(c, 0);
        return c.displayText;
    }
};

TEST_F(DebugCells, RowsShowTheirAddressAndBytesInHex)
{
    Image().SetByte(0x12345, 0x0B);
    // The address cell shows its row times 16 in hex, right-aligned to four places: row 0 gives "
    // 0" and row 0x1234 gives "12340".
    EXPECT_EQ(Shown(Cell(kNoCategory, CL_EeDebugWin_Adr, 0)), "   0");
    EXPECT_EQ(Shown(Cell(kNoCategory, CL_EeDebugWin_Adr, 0x1234)), "12340");
    EXPECT_EQ(Shown(ByteCell(0x12345)), "0B");
}

TEST_F(DebugCells, ATypedByteIsWrittenAndTheSheetRedrawn)
{
    cmcCellObj cell = ByteCell(0x100);
    // Typed text is read as hex: "a" stores 0x0A, "3g" keeps only the 3, and "1F" stores 0x1F.
    for (const auto& [typed, stored] : {std::pair{"a", 0x0A}, {"3g", 0x03}, {"1F", 0x1F}}) {
        cmcCellCapsule c = Capsule(cell, 0);
        c.inputSource = 1;
        c.typedText = typed;
        // Clearing the events first means the count covers this edit alone.
        events.clear();
        Run(c);
        // The redraw is posted, so it reaches `events` only once posted events are delivered.
        DeliverPosted();
        EXPECT_EQ(Image().GetByte(0x100), stored) << typed;
        EXPECT_EQ(CountEvents(ev::RedrawSheet), 1) << typed;
    }
}

TEST_F(DebugCells, F3AndF4FindTheNextAndThePreviousChangedByte)
{
    const int last = debugcells::kSearchLast;
    // XOR with 1 makes the byte differ from the compare image whatever value it held.
    Image().SetByte(0x20, Image().GetByte(0x20) ^ 1);
    Image().SetByte(0x500, Image().GetByte(0x500) ^ 1);
    struct Case {
        int from;
        int key;
        int found;
    } cases[] = {
        {0x20, 0x7200, 0x500},  // forward from the next address
        {0x500, 0x7200, 0x20},  // wraps to the start
        {0x500, 0x7300, 0x20},  // backward
        {0x20, 0x7300, -1},     // backward stops at 0
        {last, 0x7200, 0x20},
    };
    // Key 0x7200 is F3 and 0x7300 is F4. The search starts next to `from`, so the changed byte
    // under the cursor is not found again.
    for (const Case& k : cases) {
        cmcCellObj cell = ByteCell(k.from);
        cmcCellCapsule c = Capsule(cell, k.key);
        events.clear();
        Run(c);
        DeliverPosted();
        std::vector<int> shown;
        for (const stEvent& e : events)
            if (e.id == ev::ShowDebugAddress)
                shown.push_back(e.p2);
        // A find shows up as exactly one ShowDebugAddress event whose p2 is the address; no find
        // gives no event.
        EXPECT_EQ(shown, k.found < 0 ? std::vector<int>{} : std::vector<int>{k.found}) << k.from << " " << k.key;
    }
}

TEST_F(DebugCells, TheSearchBeyondTheRadioMemoryWrapsAndAnUnchangedImageHasNoFind)
{
    std::vector<unsigned char> a(300000, 0), b(300000, 0);
    // Equal buffers give -1, and so does a difference above kSearchLast. A difference at the start
    // address is found only after the search wraps all the way round.
    EXPECT_EQ(debugcells::FindNextDifference(a.data(), b.data(), 300000, 5), -1);
    b[debugcells::kSearchLast + 1] = 1;  // past the searched addresses
    EXPECT_EQ(debugcells::FindNextDifference(a.data(), b.data(), 300000, 5), -1);
    b[5] = 1;
    EXPECT_EQ(debugcells::FindNextDifference(a.data(), b.data(), 300000, 5), 5);  // one full pass
}

TEST_F(DebugCells, TheWindowShowsTheImageAndMovesToAFoundAddress)
{
    Image().SetByte(0x3E9A7, Image().GetByte(0x3E9A7) ^ 0x80);
    owner_.show();
    auto* window = new cuiEeDebugWin(&owner_, "PG-7700AX", &cmcGTex::Instance(), nullptr, nullptr);
    QPointer<QWidget> form = window->Form();
    cuiSheet* sheet = window->Sheet();
    // The sheet holds the fixed rows plus one row for every 16 addresses.
    ASSERT_EQ(sheet->RowCount(), cuiEeDebugWin::kFixedRows + cuiEeDebugWin::kRows);
    const int col = cuiEeDebugWin::ColumnOfAddress(0x3E9A7), row = cuiEeDebugWin::RowOfAddress(0x3E9A7);
    EXPECT_EQ(sheet->GetCell(col, row)->cellId, CL_EeDebugWin_7);
    EXPECT_EQ(sheet->GetCell(col, row)->index, 0x3E9A);
    // Column 1 holds the row's address cell.
    EXPECT_EQ(sheet->GetCell(1, row)->cellId, CL_EeDebugWin_Adr);

    // F3 on the first byte finds the changed one, and the window goes there.
    sheet->ExecuteCell(cuiEeDebugWin::ColumnOfAddress(0), cuiEeDebugWin::RowOfAddress(0), 0x7200);
    DeliverPosted();
    EXPECT_EQ(sheet->Grid()->Col(), col);
    EXPECT_EQ(sheet->Grid()->Row(), row);

    // "Set Comp" takes the current image as the base.
    window->SetCompButton()->click();
    EXPECT_EQ(t.main().DebugCompareImage().GetByte(0x3E9A7), Image().GetByte(0x3E9A7));
    window->OkButton()->click();
    // Deferred deletes are run by hand so that OK's deletion of the form can be seen through the
    // QPointer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

}  // namespace
