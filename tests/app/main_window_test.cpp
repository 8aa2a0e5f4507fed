// The main window: built from the catalog, following the tree's selection,
// switching the language, showing the document state in its title, running
// the warning check once after a burst of cell actions, and its panels and
// close rules.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#include "app/initial_setup.h"
#include "image/layout.h"
#include "link/clonedrv.h"
#include "link/cloneman.h"
#include "main_window_fixture.h"
#include "support/test_env.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu_common.h"
#include "ui/menus/toolbar.h"

namespace {

TEST_F(MainWindowTest, StartsWithMenuToolBarTreeStatusBarAndTheTopPageTitledFromTheCatalog)
{
    TForm1& form = Open();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Untitled.vqd - PG-7700AX");
    EXPECT_EQ(form.minimumSize(), QSize(400, 200));

    QStringList menus;
    for (QAction* a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&View", "&Clone", "&Settings", "&Help"}));
    ASSERT_NE(Window().ToolBar(), nullptr);
    EXPECT_EQ(Window().ToolBar()->Button(0)->toolTip(), "New");
    EXPECT_NE(form.statusBar(), nullptr);

    // The model names the first node; the memory groups of the default data
    // hang under the memory-channel node; the top page is open.
    QTreeWidget* view = Tree().View();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->topLevelItem(0)->text(0), "HT-7700AX");
    EXPECT_EQ(view->currentItem(), view->topLevelItem(0));
    EXPECT_EQ(SheetCall(), "GI_Sheet_TopPage");

    // In the tree list image 5 is the warning mark and 6 the error mark.
    EXPECT_EQ(*form.TreeImages().Image(5), form.Icon("imgIcon_Tree_Warn_W_RB"));
    EXPECT_EQ(*form.TreeImages().Image(6), form.Icon("imgIcon_Tree_Warn_E_RB"));
    EXPECT_EQ(form.ToolBarImages().Count(), 18);
    EXPECT_EQ(form.LargeImages().Count(), 2);
}

TEST_F(MainWindowTest, TreeSelectionOpensTheNodesSheetAndComesBackToWhereTheUserWas)
{
    Open();
    Select("[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0");
    EXPECT_EQ(SheetCall(), "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0");
    cuiSheet* skip = Window().Sheet();

    // The node whose sheet is open: nothing happens.
    Tree().NotifySelectionChanged();
    EXPECT_EQ(Window().Sheet(), skip);

    // Another node: the sheet closes (its place remembered) and the new one opens.
    Select("[St_UrList]GI_Sheet_You_Callsign,146,UrCH");
    EXPECT_EQ(SheetCall(), "[St_UrList]GI_Sheet_You_Callsign,146,UrCH");
    int col, row, left, top;
    EXPECT_EQ(main_->FindSheetPosition("[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0", col, row, left, top), 1);

    // Every node of the tree opens a sheet.
    for (QTreeWidgetItemIterator it(Tree().View()); *it; ++it) {
        Tree().View()->setCurrentItem(*it);
        Tree().NotifySelectionChanged();
        EXPECT_EQ(SheetCall(), cuiTree::CallText(*it));
    }

    // After a bulk change the open sheet is built again from the data.
    QPointer<cuiGrid> grid = Window().Sheet()->Grid();
    cmcEvMan::Instance().Send(ev::ReselectCell, 0, 0);
    EXPECT_TRUE(grid.isNull());
    EXPECT_EQ(SheetCall(), cuiTree::CallText(Tree().View()->currentItem()));

    // Without a sheet open, the controller's timer reopens the selected node's.
    Window().CloseSheet();
    main_->OnTimer();
    EXPECT_EQ(SheetCall(), cuiTree::CallText(Tree().View()->currentItem()));
}

TEST_F(MainWindowTest, LanguageSwitchRebuildsMenusToolBarAndTreeAndReopensTheSheet)
{
    Open();
    Select("[St_ColCut_Simplex]GI_Sheet_CallCh,104,0");
    QPointer<QTreeWidget> oldView = Tree().View();
    QPointer<cuiGrid> oldGrid = Window().Sheet()->Grid();

    struct Case {
        bool japaneseSystem;
        int option;
        const char* menu;
        const char* tool;
        const char* node;
    };
    const Case cases[] = {
        {true, 1, "ファイル(&F)", "新規作成", "メモリーチャンネル"},
        {false, 1, "&File", "New", "メモリーチャンネル"},  // Japanese with English menus
        {false, 0, "&File", "New", "Memory CH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        platform::SystemLocale locale;
        locale.japanese = c.japaneseSystem;
        testsupport::ScopedLocale scoped(locale);
        Environ().languageOption = c.option;
        SendLanguageChangedEvent();
        Deliver();
        EXPECT_EQ(MenuTitle(0), QString::fromUtf8(c.menu));
        EXPECT_EQ(Window().ToolBar()->Button(0)->toolTip(), QString::fromUtf8(c.tool));
        EXPECT_EQ(Tree().View()->topLevelItem(0)->child(0)->text(0), QString::fromUtf8(c.node));
        EXPECT_EQ(Tree().View()->topLevelItem(0)->text(0), "HT-7700AX");
        EXPECT_TRUE(oldView.isNull()) << "the old tree is gone";
        // The rebuilt tree selects its first node, whose sheet opens anew.
        EXPECT_EQ(SheetCall(), cuiTree::CallText(Tree().View()->currentItem()));
        EXPECT_TRUE(oldGrid.isNull()) << "the old sheet is gone";
        oldView = Tree().View();
        oldGrid = Window().Sheet()->Grid();
    }
}

TEST_F(MainWindowTest, ModifiedStateAndTitleFollowTheDocument)
{
    TForm1& form = Open();
    cmcCellObj cell;
    cell.Parse("{(%CT_Conv.CL_Mch_Name[0])}", nullptr, nullptr);
    auto act = [&](int key) { ExecuteCellKey(Tree().View(), &cell, key, 1); };

    // A cell action after a change of the image marks the document modified.
    main_->CurrentBytes()[0x100] ^= 0xFF;
    act(13);
    EXPECT_EQ(main_->IsModified(), 1);
    // Edited back by hand it stays modified; the flag never shows in the title.
    main_->CurrentBytes()[0x100] ^= 0xFF;
    act(13);
    EXPECT_EQ(main_->IsModified(), 1);
    EXPECT_EQ(form.windowTitle(), "Untitled.vqd - PG-7700AX");

    // The title follows the name (a local file name of any characters) and the format.
    main_->SetFileName((folder_.Root() + QStringLiteral("/Kanäle 2.vqd")).toStdString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kanäle 2.vqd - PG-7700AX"));
    main_->SetSaveFormat(2, 1);
    main_->UpdateTitle();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kanäle 2.vqd (earlier memory map) - PG-7700AX"));
    main_->SetSaveFormat(1, 1);
    main_->MarkSaved();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kanäle 2.vqd (HT-77 format) - PG-7700AX"));
    EXPECT_EQ(main_->IsModified(), 0);
}

TEST_F(MainWindowTest, WarningCheckRunsOnceBetween250And300MsAfterTheLastOfQuickCellActions)
{
    platform::ManualClock clock(5000);
    Open();
    cmcCellObj cell;
    cell.Parse("{(%CT_Conv.CL_Mch_Freq[2])}", nullptr, nullptr);
    main_->checks.clear();
    const std::uint32_t start = clock.Now();
    for (std::uint32_t t = 0; t <= 800; t += 10) {
        if (t == 0 || t == 90 || t == 170)
            ExecuteCellKey(Tree().View(), &cell, 'a', 1);  // typing a key, three times in quick succession
        cmcTask::FireDueTasks();
        clock.Advance(10);
    }
    ASSERT_EQ(main_->checks.size(), 1u);
    EXPECT_GE(main_->checks[0] - start, 170u + 250u);
    EXPECT_LE(main_->checks[0] - start, 170u + 300u);
}

TEST_F(MainWindowTest, PanelsStatusBarAndCloseFollowTheirRules)
{
    Environ().splitter = 3;
    TForm1& form = Open();
    EXPECT_EQ(Window().LeftPanel()->width(), 8);

    // The first status panel takes the rest of the bar, at least 100 pixels,
    // and the window can still be made as small as it may be.
    form.resize(780, 500);
    QApplication::sendPostedEvents();
    QStatusBar* bar = Window().StatusBar();
    auto* first = bar->findChildren<QLabel*>().value(0);
    auto* second = bar->findChildren<QLabel*>().value(1);
    ASSERT_NE(second, nullptr);
    bar->layout()->activate();
    EXPECT_EQ(second->width(), bar->height());
    EXPECT_GT(first->width(), bar->width() - second->width() - 20);
    form.resize(400, 200);
    QApplication::sendPostedEvents();
    bar->layout()->activate();
    EXPECT_EQ(form.width(), 400);
    EXPECT_GE(first->width(), 100);

    // During a clone operation closing is refused without a question.
    cmcEvMan::Instance().Send(ev::CloneStarts, 0, 0);
    EXPECT_FALSE(form.isEnabled());
    EXPECT_FALSE(form.close());
    EXPECT_EQ(boxes_.Count(), 0u);
    cmcEvMan::Instance().Send(ev::CloneEnded, 1, 0);
    EXPECT_TRUE(form.isEnabled());

    // Closed, the form leaves its placement and tree width in the settings.
    form.move(30, 40);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(Environ().windowLeft, form.frameGeometry().left());
    EXPECT_EQ(Environ().windowTop, form.frameGeometry().top());
    EXPECT_EQ(Environ().splitter, 8);
    EXPECT_EQ(Window().Tree(), nullptr);
    EXPECT_EQ(Window().Sheet(), nullptr);
    EXPECT_TRUE(main_->Timer().IsStopped());
}

TEST_F(MainWindowTest, ARadioOfAnotherDestinationIsTakenOverOnlyWhenTheUserAgrees)
{
    Open();
    // An identify reply of a radio of destination `code`.
    auto identify = [&](int code) {
        dst_CDrv_Result result;
        result.mode = indCloneMan::kIdentify;
        result.code = CloneResult::Ok;
        result.word1 = indMain::kModelCode;
        result.word2 = indMain::kModelNumber;
        std::uint8_t info[cuiMain::kIdentifyReplySize] = {cuiMain::kIdentifyReplySize, 2};
        info[18] = static_cast<std::uint8_t>(code);
        result.info.Append(info, sizeof info);
        main_->firstIdentify = 1;
        main_->CheckIdentifyReply(result);
        ASSERT_EQ(result.code, CloneResult::Ok);
    };
    auto differs = [&](bool isRead) { cmcEvMan::Instance().Send(ev::DestinationDiffers, isRead ? 1 : 0, 0); };
    main_->SetFileName("/data/mine.vqd");

    identify(0);  // the program's own destination: nothing is asked
    differs(false);
    EXPECT_EQ(boxes_.Count(), 0u);

    identify(12);  // no built-in image for that destination: refused
    differs(false);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(Environ().destination.GetCode(), 0);

    identify(3);
    boxes_.Answer(platform::kIdCancel);
    differs(false);
    EXPECT_EQ(boxes_.Count(), 2u);
    EXPECT_EQ(Environ().destination.GetCode(), 0);
    EXPECT_FALSE(main_->IsUntitled());

    boxes_.Answer(platform::kIdOk);  // a read only remembers the radio's destination
    differs(true);
    EXPECT_EQ(main_->RememberedDestination().GetCode(), 3);
    EXPECT_EQ(Environ().destination.GetCode(), 0);

    boxes_.Answer(platform::kIdOk);  // a write takes it: the data becomes untitled and modified
    differs(false);
    EXPECT_EQ(Environ().destination.GetCode(), 3);
    EXPECT_TRUE(main_->IsUntitled());
    EXPECT_EQ(main_->IsModified(), 1);
    EXPECT_NE(boxes_.Last().flags & platform::kMbDefButton2, 0u);
}

TEST_F(MainWindowTest, APlacementOnAMonitorNoLongerThereComesBackOnScreen)
{
    Environ().windowLeft = 5000;
    Environ().windowTop = -3000;
    Environ().windowWidth = 9000;
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const QRect placed = Open().geometry();  // the frame comes with showing, around it
    EXPECT_TRUE(screen.contains(placed.topLeft()));
    EXPECT_LE(placed.width(), screen.width());
    EXPECT_LE(placed.height(), screen.height());
}

TEST_F(MainWindowTest, InitialSetupHoldsTheMainWindowBackUntilItCloses)
{
    Environ().setupDone = 0;
    TForm1& form = Open();
    EXPECT_FALSE(form.isVisible());
    // The Initial Setup dialog is up; the main form shows when it closes
    // (here the user cancels it).
    TForm2* setup = InitialSetupDialog();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    setup->Button2->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isEnabled());
}

}  // namespace
