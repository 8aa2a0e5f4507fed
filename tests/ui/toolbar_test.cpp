// The tool bar from markup: buttons, separators and rows in line order,
// states from the cells (flags left to the handlers), clicks, and a rebuild
// from inside a click.
#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QToolButton>

#include "menu_fixture.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/toolbar.h"

namespace {

using namespace cell;

const char* const kCatalog[] = {
    "#GI_ToolBar_T_BasicCell",
    "{(ImageIndex=0)}",
    "#GI_ToolBar_T_Body",
    "New{(%CL_Menu_File_New)}",
    "Open{(%CL_Menu_File_Open)(ImageIndex=1)}",
    "-",
    "Save{(%CL_Menu_File_Save)(ImageIndex=2)}",
    "/",
    "Print{(%CL_Menu_File_Print_Current)(ImageIndex=3)}",
    "#",
    "#GI_ToolBar_S_BasicCell",
    "",
    "#GI_ToolBar_S_Body",
    "New{(%CL_Menu_File_New)}",
    "Open{(%CL_Menu_File_Open)}",
    "-",
    "#",
    "#END",
};

class ToolBarTest : public MenuFixture {
protected:
    ToolBarTest() : MenuFixture(kCatalog, std::size(kCatalog))
    {
        for (int i = 0; i < 8; ++i)
            images_.Add(TestImage(i));
    }

    // The colour in the middle of a button's image; 0 without one.
    static QRgb ButtonColor(QToolButton* button)
    {
        const QImage image = button->icon().pixmap(16, 16).toImage();
        return image.isNull() ? 0 : image.pixel(8, 8);
    }

    static void LayOut(QFrame* bar)
    {
        bar->layout()->activate();
        bar->adjustSize();
    }

    QWidget owner_;
    cuiImageList images_{16, 16};
};

TEST_F(ToolBarTest, ButtonsAndSeparatorsFollowTheLinesLeftToRightAndInRows)
{
    cuiToolBar simple(&owner_, &catalog_, "GI_ToolBar_S", &images_);
    simple.Build();
    ASSERT_EQ(simple.ButtonCount(), 3);
    LayOut(simple.Bar());
    EXPECT_NE(cuiToolBar::ButtonCell(simple.Button(0)), nullptr);
    EXPECT_NE(cuiToolBar::ButtonCell(simple.Button(1)), nullptr);
    EXPECT_EQ(cuiToolBar::ButtonCell(simple.Button(2)), nullptr);
    EXPECT_EQ(simple.Button(2)->width(), 8);
    EXPECT_EQ(simple.Button(0)->x(), cuiToolBar::kIndent);
    EXPECT_LT(simple.Button(0)->x(), simple.Button(1)->x());
    EXPECT_LT(simple.Button(1)->x(), simple.Button(2)->x());

    cuiToolBar bar(&owner_, &catalog_, "GI_ToolBar_T", &images_);
    bar.Build();
    ASSERT_EQ(bar.ButtonCount(), 6);
    LayOut(bar.Bar());
    QToolButton* newButton = bar.Button(0);
    QToolButton* print = bar.Button(5);
    EXPECT_EQ(newButton->toolTip(), "New");
    EXPECT_EQ(newButton->accessibleName(), "New");
    EXPECT_EQ(cuiToolBar::ButtonCell(newButton)->cellId, CL_Menu_File_New);
    EXPECT_EQ(cuiToolBar::ButtonCell(newButton)->parent, bar.BasicCell());
    EXPECT_EQ(ButtonColor(newButton), ImageColor(0));  // the basic cell's image index
    EXPECT_EQ(ButtonColor(bar.Button(3)), ImageColor(2));
    EXPECT_EQ(bar.Button(2)->width(), cuiToolBar::kSeparatorWidth);
    EXPECT_EQ(bar.Button(4)->width(), cuiToolBar::kRowEndWidth);
    EXPECT_EQ(bar.Button(3)->y(), newButton->y());
    EXPECT_LT(bar.Button(3)->x(), bar.Button(4)->x());
    // "/" ends the row: Print starts the next one at the indent.
    EXPECT_GE(print->y(), newButton->y() + newButton->height());
    EXPECT_EQ(print->x(), cuiToolBar::kIndent);
    EXPECT_GE(bar.Bar()->height(), 2 * newButton->height());
}

TEST_F(ToolBarTest, ButtonStatesComeFromTheCellsWhichTheBarDoesNotClear)
{
    cuiToolBar bar(&owner_, &catalog_, "GI_ToolBar_T", &images_);
    bar.Build();
    QToolButton* newButton = bar.Button(0);
    QToolButton* open = bar.Button(1);
    QToolButton* save = bar.Button(3);
    hub_.act = [](cmcCellCapsule& c) {
        if (c.cell->cellId == CL_Menu_File_New)
            c.cell->SetUserFlag(0, true);
        if (c.cell->cellId == CL_Menu_File_Save)
            c.cell->SetUserFlag(2, true);
        if (c.cell->cellId == CL_Menu_File_Open)
            c.cell->imageIndex = 5;
    };
    bar.UpdateButtons();
    EXPECT_EQ(hub_.runs.size(), 4u);  // the four command buttons, none for separators
    EXPECT_EQ(hub_.runs[0].owner, &owner_);
    EXPECT_EQ(hub_.runs[0].keyCode, 0);
    EXPECT_TRUE(newButton->isCheckable());
    EXPECT_TRUE(newButton->isChecked());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(ButtonColor(open), ImageColor(5));

    // A handler that reports nothing leaves the flags as they were.
    hub_.act = nullptr;
    bar.UpdateButtons();
    EXPECT_TRUE(newButton->isChecked());
    EXPECT_FALSE(save->isEnabled());

    // One that clears them makes normal buttons again.
    hub_.act = [](cmcCellCapsule& c) {
        c.cell->SetUserFlag(0, false);
        c.cell->SetUserFlag(2, false);
    };
    bar.UpdateButtons();
    EXPECT_FALSE(newButton->isCheckable());
    EXPECT_FALSE(newButton->isChecked());
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(ToolBarTest, AClickExecutesTheCellAndARebuildInsideItDeletesNothingUnderIt)
{
    cuiToolBar bar(&owner_, &catalog_, "GI_ToolBar_T", &images_);
    bar.Build();
    bar.Button(3)->click();
    ASSERT_EQ(hub_.runs.size(), 1u);
    EXPECT_EQ(hub_.runs[0].cellId, CL_Menu_File_Save);
    EXPECT_EQ(hub_.runs[0].keyCode, 13);
    EXPECT_EQ(hub_.runs[0].notify, 0);
    EXPECT_EQ(hub_.runs[0].owner, &owner_);

    // A click closure given to Build replaces the bar's own; a second Build
    // replaces the buttons too, so none is left with a freed cell.
    QPointer<QToolButton> first = bar.Button(0);
    std::vector<QToolButton*> clicks;
    bar.Build([&](QToolButton* button) { clicks.push_back(button); });
    EXPECT_EQ(bar.ButtonCount(), 6);
    EXPECT_FALSE(first);
    bar.Button(0)->click();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], bar.Button(0));
    EXPECT_EQ(hub_.runs.size(), 1u);

    // The language switch rebuilds the bar; from inside a click the old bar
    // and the executing cell stay until the click has returned.
    bar.Rebuild(&catalog_, "GI_ToolBar_T", &images_);
    QPointer<QFrame> oldBar = bar.Bar();
    QPointer<QToolButton> oldButton = bar.Button(0);
    std::string caption;
    hub_.act = [&](cmcCellCapsule& c) {
        bar.Rebuild(&catalog_, "GI_ToolBar_S", &images_);
        caption = c.cell->GetCaption();
    };
    oldButton->click();
    EXPECT_EQ(caption, "New");
    ASSERT_TRUE(oldBar);
    EXPECT_TRUE(oldBar->isHidden());
    EXPECT_NE(bar.Bar(), oldBar.data());
    EXPECT_EQ(bar.ButtonCount(), 3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(oldBar);
    EXPECT_FALSE(oldButton);
}

}  // namespace
