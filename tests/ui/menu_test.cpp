// Menus from markup: items, shortcuts and click handlers, states refreshed
// from their cells, the bus events that mirror a pop-up menu into the main
// menu, rebuilding from inside a click, and shortcuts acting before a grid's
// own key handling.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "bus/evman.h"
#include "menu_fixture.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu.h"

namespace {

using namespace cell;

const char* const kCatalog[] = {
    "#GI_Menu_T_BasicCell",
    "{(Flag0=1)}",
    "#GI_Menu_T_Body",
    "+&File{(%CL_Null)}",
    " +&New{(%CL_Menu_File_New)}",
    " +&Save{(%CL_Menu_File_Save:Ctrl+S)(ImageIndex=3)}",
    " +-{(%CL_Null)}",
    " +E&xport{(%CL_Menu_File_Export)}",
    "  +All{(%CL_Menu_File_Export_SubMenu_All)}",
    "+&Edit{(%CL_Menu_Edit_Top)}",
    "+&View{(%CL_Menu_View_ToolBar:NotAKey)}",
    "#",
    "#GI_PMenu_T_BasicCell",
    "",
    "#GI_PMenu_T_Body",
    "+Copy{(%CT_PopupMenu.CL_PMenu_Copy:Ctrl+D)}",
    "+Paste{(%CT_PopupMenu.CL_PMenu_Paste)}",
    "+Clear{(%CT_PopupMenu.CL_PMenu_Clear)}",
    "#",
    "#END",
};

class MenuTest : public MenuFixture {
protected:
    MenuTest() : MenuFixture(kCatalog, std::size(kCatalog))
    {
        auto* layout = new QVBoxLayout(&window_);
        bar_ = new QMenuBar(&window_);
        layout->setMenuBar(bar_);
        grid_ = new cuiGrid(&window_);
        layout->addWidget(grid_);
        other_ = new QLineEdit(&window_);
        layout->addWidget(other_);
        menu_ = std::make_unique<cuiMenu>(&window_, bar_, &catalog_, "GI_Menu_T");
        menu_->Build();
    }

    QAction* Item(int cellId) const { return menu_->FindItemByCellId(nullptr, cellId); }

    // A pop-up menu of the grid whose clicks are recorded.
    std::unique_ptr<cuiMenu> MakePopup()
    {
        popupRoot_ = new QMenu(grid_);
        auto popup = std::make_unique<cuiMenu>(grid_, popupRoot_, &catalog_, "GI_PMenu_T",
                                               [this](QAction* item) { popupClicks_.push_back(item); });
        popup->Build();
        return popup;
    }

    QWidget window_;
    QMenuBar* bar_;
    cuiGrid* grid_;
    QLineEdit* other_;
    std::unique_ptr<cuiMenu> menu_;
    QMenu* popupRoot_ = nullptr;
    std::vector<QAction*> popupClicks_;
};

TEST_F(MenuTest, ItemsFollowTheBodyOutlineWithShortcutsAndClickHandlers)
{
    const QList<QAction*> top = menu_->SubItems(nullptr);
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), "&File");
    EXPECT_EQ(top[2]->text(), "&View");
    QAction* file = top[0];
    const QList<QAction*> fileItems = menu_->SubItems(file);
    ASSERT_EQ(fileItems.size(), 4);
    EXPECT_EQ(fileItems[0], Item(CL_Menu_File_New));
    EXPECT_TRUE(fileItems[2]->isSeparator());
    EXPECT_TRUE(fileItems[2]->text().isEmpty());  // no "-" drawn as a section title
    QAction* exportItem = Item(CL_Menu_File_Export);
    ASSERT_EQ(menu_->SubItems(exportItem).size(), 1);
    EXPECT_EQ(menu_->SubItems(exportItem)[0], Item(CL_Menu_File_Export_SubMenu_All));
    EXPECT_EQ(Item(CL_Menu_File_New)->parent(), file);  // owned by the parent item
    EXPECT_EQ(file->parent(), bar_);

    // Click handlers: none for CL_Null and for items with sub-items.
    EXPECT_FALSE(cuiMenu::ItemHasClick(file));
    EXPECT_FALSE(cuiMenu::ItemHasClick(fileItems[2]));
    EXPECT_FALSE(cuiMenu::ItemHasClick(exportItem));
    EXPECT_TRUE(cuiMenu::ItemHasClick(Item(CL_Menu_File_New)));
    EXPECT_TRUE(cuiMenu::ItemHasClick(Item(CL_Menu_Edit_Top)));

    // Shortcuts from the key text; none without one or for a text that is no key.
    EXPECT_EQ(Item(CL_Menu_File_Save)->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_TRUE(Item(CL_Menu_File_New)->shortcut().isEmpty());
    EXPECT_TRUE(Item(CL_Menu_View_ToolBar)->shortcut().isEmpty());
    EXPECT_EQ(cuiMenu::ItemImageIndex(Item(CL_Menu_File_Save)), 3);
    EXPECT_EQ(cuiMenu::ItemCell(Item(CL_Menu_File_Save))->parent, menu_->BasicCell());

    EXPECT_EQ(menu_->FindItem(exportItem, Item(CL_Menu_File_Export_SubMenu_All)),
              Item(CL_Menu_File_Export_SubMenu_All));
    EXPECT_EQ(menu_->FindItem(exportItem, Item(CL_Menu_File_New)), nullptr);
}

TEST_F(MenuTest, StatesComeFromTheCellsAndAreClearedBeforeEveryQuery)
{
    hub_.act = [](cmcCellCapsule& c) {
        if (c.keyCode != 0)
            return;
        switch (c.cell->cellId) {
        case CL_Menu_File_New:
            c.cell->SetUserFlag(0, true);
            c.cell->imageIndex = 7;
            break;
        case CL_Menu_File_Save: c.cell->SetUserFlag(2, true); break;
        case CL_Menu_View_ToolBar: c.cell->SetUserFlag(1, true); break;
        case CL_Menu_File_Export:
            c.cell->SetUserFlag(3, true);
            c.cell->SetCaption("Export now");
            break;
        case CL_Menu_Edit_Top: c.cell->SetCaption("Not shown without flag 3"); break;
        default: break;
        }
    };
    // Before any query the items show the markup's caption, enabled and visible.
    EXPECT_FALSE(Item(CL_Menu_File_New)->isChecked());
    menu_->RefreshAll(nullptr);
    EXPECT_TRUE(Item(CL_Menu_File_New)->isChecked());
    EXPECT_EQ(cuiMenu::ItemImageIndex(Item(CL_Menu_File_New)), 7);
    EXPECT_FALSE(Item(CL_Menu_File_Save)->isEnabled());
    EXPECT_FALSE(Item(CL_Menu_View_ToolBar)->isVisible());
    EXPECT_EQ(Item(CL_Menu_File_Export)->text(), "Export now");
    EXPECT_EQ(Item(CL_Menu_Edit_Top)->text(), "&Edit");
    EXPECT_FALSE(Item(CL_Menu_Edit_Top)->isChecked());  // the basic cell's preset Flag0 is cleared first

    // Handlers that set nothing: every flag is cleared before the query.
    hub_.act = nullptr;
    cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0);
    EXPECT_FALSE(Item(CL_Menu_File_New)->isChecked());
    EXPECT_TRUE(Item(CL_Menu_File_Save)->isEnabled());
    EXPECT_TRUE(Item(CL_Menu_View_ToolBar)->isVisible());
    EXPECT_EQ(Item(CL_Menu_File_Export)->text(), "Export now");
}

TEST_F(MenuTest, AClickExecutesTheCellWithKey13ThenRefreshesEveryItem)
{
    Item(CL_Menu_File_New)->trigger();
    ASSERT_FALSE(hub_.runs.empty());
    EXPECT_EQ(hub_.runs[0].cellId, CL_Menu_File_New);
    EXPECT_EQ(hub_.runs[0].keyCode, 13);
    EXPECT_EQ(hub_.runs[0].notify, 0);
    EXPECT_EQ(hub_.runs[0].owner, &window_);
    EXPECT_EQ(hub_.RunsOf(CL_Menu_File_Save, 0).size(), 1u);  // the refresh

    hub_.runs.clear();
    menu_->SubItems(nullptr)[0]->trigger();                    // File: has sub-items
    menu_->SubItems(menu_->SubItems(nullptr)[0])[2]->trigger();  // the CL_Null separator
    EXPECT_TRUE(hub_.runs.empty());

    // An item that is not under the menu's root does nothing.
    auto popup = MakePopup();
    menu_->OnItemClick(popup->SubItems(nullptr)[0]);
    EXPECT_TRUE(hub_.runs.empty());
}

TEST_F(MenuTest, Events11And12MirrorAPopupMenuIntoAnItemWithItsContext)
{
    auto popup = MakePopup();
    cmcEvMan& bus = cmcEvMan::Instance();
    QAction* edit = Item(CL_Menu_Edit_Top);
    const int cells = menu_->CellCount();

    bus.Send(ev::RemoveMenuSubItems, 0, CL_Menu_Clone_Read);  // not in the menu: nothing
    EXPECT_EQ(menu_->SubItems(nullptr).size(), 3);
    bus.SendText(ev::FillMenuItem, popup->Handle(), CL_Menu_Edit_Top, "GI_PMenu_T");
    const QList<QAction*> mirrored = menu_->SubItems(edit);
    ASSERT_EQ(mirrored.size(), 3);
    EXPECT_FALSE(cuiMenu::ItemHasClick(edit));
    EXPECT_EQ(mirrored[0]->parent(), popupRoot_);  // owned by the context's root
    EXPECT_EQ(menu_->CellCount(), cells + 3);
    // The shortcut is shown; the pop-up menu's own item acts on it.
    EXPECT_EQ(mirrored[0]->text(), "Copy\t" + QKeySequence("Ctrl+D").toString(QKeySequence::NativeText));
    EXPECT_TRUE(mirrored[0]->shortcut().isEmpty());
    EXPECT_EQ(popup->SubItems(nullptr)[0]->shortcut(), QKeySequence("Ctrl+D"));

    // A click runs the context's click closure, not the main menu's.
    mirrored[1]->trigger();
    ASSERT_EQ(popupClicks_.size(), 1u);
    EXPECT_EQ(popupClicks_[0], mirrored[1]);
    EXPECT_TRUE(hub_.RunsOf(CL_PMenu_Paste, 13).empty());

    // The state queries of items owned by the pop-up menu's root run in the
    // context of the sheet's current cell, with its parameter and call texts.
    cmcCellObj sheetCell;
    sheetCell.cellId = CL_Mch_Name;
    sheetCell.index = 42;
    struct Sheet {
        cuiMenu* popup;
        cmcCellObj* cell;
        static void OnEvent(void* self, const stEvent& e)
        {
            auto* sheet = static_cast<Sheet*>(self);
            if (e.id == ev::AskPopupCellObj && e.p1 == sheet->popup->RootHandle())
                cuiMenu::AnswerContextCell(*sheet->cell);
            else if (e.id == ev::AskSheetParam)
                cuiMenu::AnswerContextText("103,0");
            else if (e.id == ev::AskSheetCall)
                cuiMenu::AnswerContextText("[St_X]GI_Sheet_X,103,0");
        }
    } sheet{popup.get(), &sheetCell};
    bus.Listen(&Sheet::OnEvent, &sheet);
    hub_.runs.clear();
    menu_->RefreshAll(nullptr);
    bus.Unlisten(&Sheet::OnEvent, &sheet);
    const auto paste = hub_.RunsOf(CL_PMenu_Paste, 0);
    ASSERT_EQ(paste.size(), 1u);
    EXPECT_EQ(paste[0].callerCellId, CL_Mch_Name);
    EXPECT_EQ(paste[0].callerIndex, 42);
    EXPECT_EQ(paste[0].param, "103,0");
    EXPECT_EQ(paste[0].call, "[St_X]GI_Sheet_X,103,0");
    EXPECT_EQ(hub_.RunsOf(CL_Menu_File_New, 0).at(0).callerCellId, -1);
    EXPECT_EQ(hub_.RunsOf(CL_Menu_View_ToolBar, 0).at(0).callerCellId, -1);

    // Event 11 empties the item and frees the mirrored cells.
    bus.Send(ev::RemoveMenuSubItems, 0, CL_Menu_Edit_Top);
    EXPECT_TRUE(menu_->SubItems(edit).isEmpty());
    EXPECT_EQ(edit->menu(), nullptr);
    EXPECT_EQ(menu_->CellCount(), cells);

    // A posted event 12 that names a menu deleted meanwhile is dropped.
    auto gone = std::make_unique<cuiMenu>(grid_, new QMenu(grid_), &catalog_, "GI_PMenu_T");
    const int goneHandle = gone->Handle();
    gone.reset();
    bus.SendText(ev::FillMenuItem, goneHandle, CL_Menu_Edit_Top, "GI_PMenu_T");
    EXPECT_TRUE(menu_->SubItems(edit).isEmpty());
}

TEST_F(MenuTest, RebuiltOrDeletedInsideItsOwnClickNothingIsDeletedUnderTheCommand)
{
    QPointer<QAction> oldNew = Item(CL_Menu_File_New);
    QPointer<QWidget> oldFileMenu = menu_->SubItems(nullptr)[0]->menu();
    std::string captionAfterRebuild;
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode != 13)
            return;
        menu_->Build();
        captionAfterRebuild = c.cell->GetCaption();  // the executing cell is still there
        EXPECT_TRUE(oldNew);
    };
    oldNew->trigger();
    EXPECT_EQ(captionAfterRebuild, "&New");
    ASSERT_TRUE(oldNew);  // detached, deleted only once the event loop runs
    EXPECT_FALSE(menu_->FindItem(nullptr, oldNew));
    QAction* fresh = Item(CL_Menu_File_New);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, oldNew.data());
    EXPECT_EQ(menu_->SubItems(nullptr).size(), 3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(oldNew);
    EXPECT_FALSE(oldFileMenu);

    // The menu deleted by its own command: the cell and item live until it returns.
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.keyCode != 13)
            return;
        menu_.reset();
        captionAfterRebuild = c.cell->GetCaption() + "!";
    };
    QPointer<QAction> item = fresh;
    fresh->trigger();
    EXPECT_EQ(captionAfterRebuild, "&New!");
    EXPECT_TRUE(item);  // items stay with their widgets
    EXPECT_EQ(cuiMenu::ItemCell(item), nullptr);
    item->trigger();  // a menu that is gone runs nothing
    QCoreApplication::processEvents();
}

TEST_F(MenuTest, ShortcutsActBeforeTheGridsOwnKeyHandling)
{
    auto popup = MakePopup();
    cmcEvMan::Instance().SendText(ev::FillMenuItem, popup->Handle(), CL_Menu_Edit_Top, "GI_PMenu_T");
    int gridKeys = 0;
    grid_->OnKeyDown = [&](QKeyEvent* e) { gridKeys += e->key() != Qt::Key_Control; };
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    grid_->setFocus();

    QTest::keyClick(grid_, Qt::Key_S, Qt::ControlModifier);  // the main menu's
    ASSERT_EQ(hub_.RunsOf(CL_Menu_File_Save, 13).size(), 1u);
    QTest::keyClick(grid_, Qt::Key_D, Qt::ControlModifier);  // the grid's pop-up menu's, once
    ASSERT_EQ(popupClicks_.size(), 1u);
    EXPECT_EQ(popupClicks_[0], popup->SubItems(nullptr)[0]);
    EXPECT_EQ(gridKeys, 0);

    QTest::keyClick(grid_, Qt::Key_X);  // no shortcut: the grid's own
    EXPECT_EQ(gridKeys, 1);

    // A pop-up menu's shortcuts act only while its control has the focus.
    other_->setFocus();
    QTest::keyClick(other_, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(popupClicks_.size(), 1u);
    QTest::keyClick(other_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(hub_.RunsOf(CL_Menu_File_Save, 13).size(), 2u);
}

}  // namespace
