// The main form with the cell hub: every main-menu item opens and shows the
// state of the document and the settings, also after they change; the hub's
// window questions are answered by the form.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <vector>

#include "catalog/cellnames.h"
#include "main_window_fixture.h"
#include "model_ui/hub/hub_links.h"
#include "ui/menus/menu.h"

namespace {

using namespace cell;

// Every item of the main menu with a cell, depth first.
void CollectItems(QMenu* menu, std::vector<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        if (cuiMenu::ItemCell(a))
            out.push_back(a);
        if (a->menu())
            CollectItems(a->menu(), out);
    }
}

// What an item must show for the document and the settings as they are.
struct Shown {
    bool visible, enabled, checked;
};
Shown Expected(const cmcCellObj& cell, cuiMainWindow& window)
{
    indEnviron& env = Environ();
    const int i = cell.index;
    switch (cell.cellId) {
    case CL_Menu_File_Recent: {
        const bool any = !env.recent.GetEntry(i).empty();
        return {any || i == 0, any, false};
    }
    case CL_Menu_File_Print_Current: {
        const bool printable = window.Sheet() && window.Sheet()->IsPrintable();
        return {true, printable, false};
    }
    // The top page shows no list: the plain CSV items show disabled; the
    // sub-menus of the grouped lists and the "Bank" items are hidden.
    case CL_Menu_File_Import:
    case CL_Menu_File_Export: return {true, false, false};
    case CL_Menu_File_Import_SubMenu:
    case CL_Menu_File_Import_SubMenu_All:
    case CL_Menu_File_Import_SubMenu_Grp:
    case CL_Menu_File_Import_SubMenu_Bank:
    case CL_Menu_File_Export_SubMenu:
    case CL_Menu_File_Export_SubMenu_All:
    case CL_Menu_File_Export_SubMenu_Grp:
    case CL_Menu_File_Export_SubMenu_Bank: return {false, false, false};
    case CL_Menu_View_Mch_Name_Fix: return {true, true, env.fixation != 0};
    case CL_Menu_View_Mch_Sql_View: return {true, true, env.IsColCut(0)};
    case CL_Menu_View_Mch_Sql_View_SubMenu: return {env.IsColCut(0), true, false};
    case CL_Menu_View_Mch_Tone_Cut:
    case CL_Menu_View_Mch_Digital_Cut:
    case CL_Menu_View_Mch_Call_Cut:
    case CL_Menu_View_Mobile_Cut:
    case CL_Menu_View_Fixed_Cut:
    case CL_Menu_View_ObjItm_Cut:
    case CL_Menu_View_WX_Cut: return {true, true, env.IsColCut(cell.cellId - CL_Menu_View_Mch_Tone_Cut + 1)};
    case CL_Menu_View_FontSize: return {true, true, i == env.fontSizePercentage};
    case CL_Menu_View_Language: return {true, true, i == env.languageOption};
    case CL_Menu_View_ToolBar: return {true, true, env.toolbarVisible != 0};
    case CL_Menu_CallSign_RptDialog: return {true, true, env.repeaterDialog != 0};
    case CL_Menu_CallSign_AutoCorrect: return {true, true, env.autoCorrect != 0};
    default: return {true, true, false};
    }
}

class HubWindowTest : public MainWindowTest {
protected:
    HubWindowTest() : savedFixation_(Environ().fixation), savedColCut_(Environ().colcut),
                      savedFont_(Environ().fontSizePercentage) {}
    ~HubWindowTest() override
    {
        Environ().fixation = savedFixation_;
        Environ().colcut = savedColCut_;
        Environ().fontSizePercentage = savedFont_;
        Environ().recent.Clear();
    }

    // Opens every menu of the menu bar and checks each item's state.
    void CheckEveryItem()
    {
        cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0);
        for (QAction* top : form_->menuBar()->actions()) {
            QMenu* menu = top->menu();
            ASSERT_NE(menu, nullptr);
            menu->popup(form_->mapToGlobal(QPoint(10, 10)));
            QApplication::processEvents();
            EXPECT_TRUE(menu->isVisible()) << top->text().toStdString();
            std::vector<QAction*> items;
            CollectItems(menu, items);
            for (QAction* item : items) {
                const cmcCellObj& cell = *cuiMenu::ItemCell(item);
                const Shown want = Expected(cell, Window());
                const std::string name = GetCellName(cell.cellId) + "[" + std::to_string(cell.index) + "]";
                EXPECT_EQ(item->isVisible(), want.visible) << name;
                if (want.visible) {  // a hidden action counts as disabled
                    EXPECT_EQ(item->isEnabled(), want.enabled) << name;
                }
                EXPECT_EQ(item->isChecked(), want.checked) << name;
            }
            menu->hide();
        }
    }

    int savedFixation_;
    std::uint32_t savedColCut_;
    int savedFont_;
};

TEST_F(HubWindowTest, EveryMainMenuItemOpensWithTheStateOfTheDocument)
{
    Environ().recent.Clear();
    Open();
    CheckEveryItem();

    indEnviron& env = Environ();
    env.fixation = 0;
    env.colcut = 0xFE;  // SQL view off: its columns' menu goes
    env.fontSizePercentage = 120;
    main_->SetInitialFolder("/home/ham");
    env.recent.AddFront("/tmp/x/A&B.vqd");
    env.recent.AddFront("/home/ham/R&D.vqd");
    CheckEveryItem();

    std::vector<QAction*> items;
    CollectItems(form_->menuBar()->actions()[0]->menu(), items);
    QStringList recent;
    for (QAction* item : items)
        if (cuiMenu::ItemCell(item)->cellId == CL_Menu_File_Recent && item->isVisible())
            recent << item->text();
    EXPECT_EQ(recent, QStringList({"&1 R&&D.vqd", "&2 /tmp/x/A&&B.vqd"}));
}

TEST_F(HubWindowTest, TheFormAnswersTheHubsWindowQuestions)
{
    TForm1& form = Open();
    iuiHubWindow& window = HubWindow();
    EXPECT_TRUE(window.IsMainFormEnabled());
    EXPECT_EQ(window.CurrentSheet(), Window().Sheet());
    EXPECT_EQ(window.MainMenuHandle(), Window().Menu()->Handle());
    EXPECT_EQ(window.CountMainMenuSubItems(CL_Menu_Edit_Top), -1) << "the menu has no such item";
    EXPECT_EQ(window.CountMainMenuSubItems(CL_Menu_View_Mch_Sql_View_SubMenu), 3);
    form.setEnabled(false);
    EXPECT_FALSE(window.IsMainFormEnabled());
    form.setEnabled(true);

    // Exit closes the form under its own rules.
    cmcCellObj exit;
    exit.cellId = CL_Menu_File_Exit;
    cmcCellCapsule capsule;
    capsule.cell = &exit;
    capsule.keyCode = 13;
    CellServices()->NewExecutor(nullptr)->Execute(capsule, 0);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
