// The scan edge, scan link, radio memory and DTMF pages in the main window:
// every page shows its values in both languages (no cell without behaviour),
// and keys typed as a user would make a scan edge, link it and make a radio
// memory.
#include <QApplication>
#include <QTest>

#include "catalog/cellnames.h"
#include "image/channel.h"
#include "image/layout.h"
#include "main_window_fixture.h"
#include "model/radio_groups.h"
#include "model_ui/hub/cell_hub.h"
#include "support/test_env.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"

namespace {

using namespace cell;

// Each constant is a sheet call as OpenSheet takes it; the tests open the sheet by it and never
// parse it.
constexpr const char* kScanEdges = "[St_ColCut]GI_Sheet_ScanEdge,105,0";
constexpr const char* kLinkNames = "GI_Sheet_ScanLinkName,106,0";
constexpr const char* kLink1 = "[St_PLink]GI_Sheet_ScanLink,108,26";
constexpr const char* kRadioNames = "GI_Sheet_Radio_GroupName,118,0";
constexpr const char* kRadioB = "[St_Radio]GI_Sheet_Radio_Fm,120,RadioCH  2";
constexpr const char* kDtmf = "GI_Sheet_DTMF,145,0";

class ScanRadioSheets : public MainWindowTest {
protected:
    // Every test starts with the main window already open, so OpenSheet can be called at once.
    ScanRadioSheets() { Open(); }

    // Typing goes through the sheets, but tests read results such as entry counts and link bytes
    // straight from the window's current image.
    std::uint8_t* Image() { return main_->CurrentBytes(); }

    // The grid cell of `cellId` and `index`.
    static QPoint Find(cuiSheet& sheet, int cellId, int index)
    {
        // Cells are searched row by row and the first match wins; when none matches, a failure is
        // recorded and (0,0) is returned, so the test goes on against the top-left cell instead of
        // crashing.
        for (int row = 0; row < sheet.Grid()->RowCount(); ++row)
            for (int col = 0; col < sheet.Grid()->ColCount(); ++col) {
                const cmcCellObj* cell = sheet.GetCell(col, row);
                if (cell->cellId == cellId && cell->index == index)
                    return {col, row};
            }
        ADD_FAILURE() << "no cell " << GetCellName(cellId) << " " << index;
        return {0, 0};
    }
    static std::string ShownAt(cuiSheet& sheet, int col, int row)
    {
        // The capsule is filled from the sheet and then run through indActiveCell, so displayText
        // is the text the grid would paint, not a raw stored value.
        cmcCellCapsule c;
        sheet.FillCellCapsule(col, row, c);
        indActiveCell().Execute(c, 0);
        return c.displayText;
    }
    static std::string Shown(cuiSheet& sheet, int cellId, int index)
    {
        const QPoint at = Find(sheet, cellId, index);
        return ShownAt(sheet, at.x(), at.y());
    }
    // Types into a cell: the first character opens the editor, then Return.
    static void Type(cuiSheet& sheet, int cellId, int index, const std::string& text)
    {
        const QPoint at = Find(sheet, cellId, index);
        // Typing the first character on the grid opens the editor and enters that character; only
        // the rest goes into the editor. Settle lets the queued updates finish before the caller
        // reads the image or the sheet.
        sheet.GoToCell(at.x(), at.y(), true);
        QTest::keyClick(sheet.Grid(), text[0]);
        // A failed ASSERT here only leaves Type; the calling test goes on.
        ASSERT_TRUE(sheet.IsEditorVisible()) << text;
        QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        Settle();
    }
};

TEST_F(ScanRadioSheets, EveryPageShowsItsValuesInBothLanguages)
{
    struct Page {
        const char* call;
        int rows;  // grid rows at least
    };
    const Page pages[] = {{kScanEdges, 26}, {kLinkNames, 11}, {kLink1, 27},
                          {kRadioNames, 27}, {kRadioB, 2},     {kDtmf, 19}};
    // Option 0 is English and option 1 is Japanese; both the system locale and the stored option
    // change. The language event is delivered before any sheet opens, so each page is built in
    // that language.
    for (int option : {0, 1}) {
        platform::SystemLocale locale;
        locale.japanese = option == 1;
        testsupport::ScopedLocale scoped(locale);
        Environ().languageOption = option;
        SendLanguageChangedEvent();
        Deliver();
        for (const Page& page : pages) {
            SCOPED_TRACE(std::string(page.call) + (option ? " ja" : " en"));
            cuiSheet& sheet = OpenSheet(page.call);
            EXPECT_GE(sheet.Grid()->RowCount(), page.rows);
            EXPECT_TRUE(sheet.Grid()->isEnabled()) << "a selectable cell";
            // Each cell on the page is rendered, and any text that still holds the "*Yet*" marker
            // fails with the cell's name.
            for (int row = 0; row < sheet.Grid()->RowCount(); ++row)
                for (int col = 0; col < sheet.Grid()->ColCount(); ++col)
                    EXPECT_EQ(ShownAt(sheet, col, row).find("*Yet*"), std::string::npos)
                        << GetCellName(sheet.GetCell(col, row)->cellId);
        }
    }
}

TEST_F(ScanRadioSheets, EdgesTypedOnTheSheetAreLinkedThroughTheLinksOwnRow)
{
    cuiSheet& edges = OpenSheet(kScanEdges);
    Type(edges, CL_PgSrch_Freq_Low, 4, "118");
    Type(edges, CL_PgSrch_Freq_High, 4, "136.99");
    Type(edges, CL_PgSrch_Name, 4, "AIR");
    EXPECT_EQ(Shown(edges, CL_PgSrch_Freq_Low, 4), " 118.000000");
    // The typed upper edge "136.99" is expected back as " 136.991666", so the shown value is not
    // simply the typed text.
    EXPECT_EQ(Shown(edges, CL_PgSrch_Freq_High, 4), " 136.991666");
    EXPECT_EQ(Shown(edges, CL_PgSrch_Mode, 4), "---");
    // Space steps the mode among those the edges allow: AM in the air band.
    const QPoint mode = Find(edges, CL_PgSrch_Mode, 4);
    edges.GoToCell(mode.x(), mode.y(), true);
    QTest::keyClick(edges.Grid(), Qt::Key_Space);
    EXPECT_EQ(Shown(edges, CL_PgSrch_Mode, 4), "AM");

    // Link 1: Space on its own row opens the list, Return picks the first
    // edge offered.
    cuiSheet& link = OpenSheet(kLink1);
    // Row 26 is the link's own row; the picked edge is then checked at index 27.
    const QPoint own = Find(link, CL_PgLink_No, 26);
    link.GoToCell(own.x(), own.y(), true);
    QTest::keyClick(link.Grid(), Qt::Key_Space);
    cuiGrid* picker = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != form_.get() && top->isVisible() && !top->findChildren<cuiGrid*>().isEmpty())
            picker = top->findChildren<cuiGrid*>().front();
    ASSERT_NE(picker, nullptr);
    // Four Down presses move the picker away from its starting row before Return; the expected
    // result is edge 4.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Image()[layout::kScanLinkMembers + 4], 0x10) << "edge 4 in link 1";
    EXPECT_EQ(Shown(link, CL_PgLink_No, 27), "04");
    EXPECT_EQ(Shown(link, CL_Pglink_ScanName, 27), "AIR");
    EXPECT_EQ(Shown(link, CL_Pglink_Edge_B, 27), "136.991666");
}

TEST_F(ScanRadioSheets, KeyOnTheNewRowMakesARadioMemory)
{
    cuiSheet& sheet = OpenSheet(kRadioB);
    // Group 1 is empty, so index 100 is the "New" row. Typing a frequency there makes channel 0,
    // and the "New" row moves on to 101.
    ASSERT_EQ(CountRadioGroupEntries(Image(), 1), 0);
    EXPECT_EQ(Shown(sheet, CL_Radio_ChNo, 100), "New");
    Type(sheet, CL_Radio_Freq, 100, "89.75");
    EXPECT_EQ(CountRadioGroupEntries(Image(), 1), 1);
    // The typed 89.75 is shown with one decimal as " 89.8".
    EXPECT_EQ(Shown(sheet, CL_Radio_Freq, 100), " 89.8");
    EXPECT_EQ(Shown(sheet, CL_Radio_ChNo, 100), "0");
    EXPECT_EQ(Shown(sheet, CL_Radio_ChNo, 101), "New");
}

}  // namespace
