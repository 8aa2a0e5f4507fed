// The image debug window's size: its grid shows every column, with no room
// beside them, and scrolls through the rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "catalog/gtex.h"
#include "sheet_fixture.h"
#include "ui/dialogs/debug_windows.h"
#include "ui/grid/grid.h"

namespace {

const char* const kNoSheets[] = {"#GI_None", "#"};

class DebugWindows : public SheetTest {
protected:
    DebugWindows() : SheetTest(kNoSheets, std::size(kNoSheets))
    {
        // The window's own sheet takes its cell models from the main catalog.
        cmcGTex::Instance().Reset();
        SelectCatalog(cmcGTex::Instance(), false, false);
    }
    ~DebugWindows() override { cmcGTex::Instance().Reset(); }
};

TEST_F(DebugWindows, TheImageWindowIsAsWideAsItsGrid)
{
    owner_.show();
    auto* window = new cuiEeDebugWin(&owner_, "PG-7700AX", &cmcGTex::Instance(), nullptr, nullptr);
    QPointer<QWidget> form = window->Form();
    const cuiGrid& grid = *window->Sheet()->Grid();
    EXPECT_EQ(grid.viewport()->width(), grid.TotalWidth());
    EXPECT_LT(grid.viewport()->height(), grid.TotalHeight());
    // The buttons stay inside the form, below the grid.
    EXPECT_LE(window->OkButton()->geometry().right(), form->width());
    EXPECT_GE(window->RedrawButton()->x(), 0);

    window->OkButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

}  // namespace
