// The main window's help and small dialogs as a user meets them: F1 on a
// sheet's cell and the pop-up Help item open the cell's topic, Help >
// Contents and Help > About, boxes and dialogs that open while a help window
// is active, the repeater import question, and the developer windows of bus
// events 5, 6 and 7.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "app/about_dialog.h"
#include "app/clone_commands.h"
#include "app/debug_compare.h"
#include "app/main_dialogs.h"
#include "app/repeater_import_dialog.h"
#include "catalog/cellnames.h"
#include "csv/gui/csv_dialogs.h"
#include "link/cloneman.h"
#include "main_window_fixture.h"
#include "platform/gui/msgbox_qt.h"
#include "support/gui/dialog_watch.h"
#include "ui/grid/grid.h"
#include "ui/help/help.h"

namespace {

using namespace cell;

const std::string kSkipCall = "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0";

class HelpDialogs : public MainWindowTest {
protected:
    HelpDialogs()
    {
        savedImport_ = Environ().repeaterImport;
        Open();
    }
    ~HelpDialogs() override { Environ().repeaterImport = savedImport_; }

    cuiMainDialogs& Dialogs() { return *Window().Dialogs(); }

    // The open sheet of `call` with the keyboard in its grid and the cell
    // (category, id, index) current.
    cuiSheet& SheetAt(const std::string& call, int category, int cellId, int index)
    {
        Select(call);
        cuiSheet* sheet = Window().Sheet();
        EXPECT_NE(sheet, nullptr);
        sheet->SelectCellByIds(category, cellId, index);
        QApplication::setActiveWindow(form_.get());
        sheet->Grid()->setFocus();
        QCoreApplication::processEvents();
        return *sheet;
    }

    // The main menu's item of a caption path such as {"&Help", "&Contents"}.
    QAction* MenuItem(const QString& menu, const QString& item)
    {
        for (QAction* top : form_->menuBar()->actions())
            if (top->text() == menu && top->menu())
                for (QAction* a : top->menu()->actions())
                    if (a->text().startsWith(item))
                        return a;
        return nullptr;
    }

    QString TopicShown() const
    {
        QTextBrowser* b = const_cast<HelpDialogs*>(this)->Dialogs().Help().TopicBrowser();
        return b && b->window()->isVisible() ? b->source().fileName() + "#" + b->source().fragment() : QString();
    }

    int savedImport_;
};

TEST_F(HelpDialogs, F1AndThePopUpHelpOnACellOpenItsTopic)
{
    cuiSheet& sheet = SheetAt(kSkipCall, CT_Skip, CL_Mch_Offset_Freq, 3);
    QTest::keyClick(sheet.Grid(), Qt::Key_F1);
    EXPECT_EQ(TopicShown(), "memory-channels.htm#offset");
    EXPECT_EQ(Dialogs().Help().ContentsWindow(), nullptr);  // not the menu's F1
    EXPECT_EQ(boxes_.Count(), 0u);

    // The pop-up menu's Help item on another cell.
    sheet.SelectCellByIds(CT_Skip, CL_Mch_Mode, 5);
    sheet.ExecuteCell(sheet.GetCol(), sheet.GetRow(), 0, CL_PMenu_Help);
    EXPECT_EQ(TopicShown(), "memory-channels.htm#mode");

    // A cell without a topic (topic 0) says so.
    Dialogs().ShowHelp(0);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Last().Text(), "There is no help topic for this item.");
}

TEST_F(HelpDialogs, HelpContentsOpensTheFirstPageInTheLanguageInUse)
{
    QAction* contents = MenuItem("&Help", "&Contents");
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    QTextBrowser* browser = Dialogs().Help().ContentsBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->window()->isVisible());
    EXPECT_EQ(browser->source().toString(), "qrc:/help/en/index.htm");
    EXPECT_TRUE(browser->toPlainText().contains("The pages of the tree"));

    Environ().languageOption = 1;
    Dialogs().ShowHelp(-1);
    EXPECT_EQ(browser->source().toString(), "qrc:/help/ja/index.htm");
}

// Whether a window is its own owner's transient child, through others: a
// walk up the transient parents that never ends.
bool HasTransientParentCycle()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* w : windows) {
        for (qsizetype steps = 0; w && steps <= windows.size(); ++steps)
            w = w->transientParent();
        if (w)
            return true;
    }
    return false;
}

// The help window follows every modal dialog, so a box or dialog that it
// owned would own it in turn: the window system then walks that circle for
// ever at the next click. Opened while the help window is active, they
// belong to the main form.
TEST_F(HelpDialogs, WhatOpensWhileHelpIsActiveBelongsToTheMainForm)
{
    platform::QtMessageBoxService widgets;
    platform::MessageBoxService* scripted = platform::SetMessageBoxService(&widgets);
    const struct {
        const char* what;
        std::function<void()> open;
    } cases[] = {
        {"the write-succeeded box",
         [this] {
             dst_CDrv_Result written;
             written.code = CloneResult::Ok;
             clonecmd::OnCloneWriteDone(*main_, written);
         }},
        {"the clone error box", [this] { main_->CloneManager().ShowCloneError(CloneResult::NoAnswer); }},
        {"the CSV import's file dialog", [] { ImportCsv(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dialogs().ShowHelp(-1);
        QWidget* help = Dialogs().Help().ContentsWindow();
        ASSERT_TRUE(help && help->isVisible());
        QApplication::setActiveWindow(help);
        ASSERT_EQ(QApplication::activeWindow(), help);

        QWidget* owner = nullptr;
        bool cycle = true, alive = false;
        DialogWatch watch(
            [&](QDialog& dialog) {
                owner = dialog.parentWidget();
                cycle = HasTransientParentCycle();
                if (!cycle) {
                    // A click on the main window, and the ancestry question
                    // the X11 platform asks on it before it activates a window.
                    QTest::mouseClick(form_->centralWidget(), Qt::LeftButton);
                    if (QWindow* focus = QGuiApplication::focusWindow())
                        form_->windowHandle()->isAncestorOf(focus);
                }
                QTimer::singleShot(0, &dialog, [&dialog, &alive] {
                    alive = true;
                    dialog.reject();
                });
            },
            nullptr);
        c.open();
        EXPECT_TRUE(watch.Done());
        EXPECT_EQ(owner, form_.get());
        EXPECT_FALSE(cycle);
        EXPECT_TRUE(alive);
    }
    platform::SetMessageBoxService(scripted);
}

TEST_F(HelpDialogs, AboutShowsTheVersionKeepsTheFormDisabledAndKnowsItsWord)
{
    QAction* about = MenuItem("&Help", "&About");
    ASSERT_NE(about, nullptr);
    about->trigger();
    QPointer<cuiAboutBox> box = Dialogs().AboutBox();
    ASSERT_TRUE(box);
    const QString label = box->Label()->text();
    EXPECT_TRUE(label.contains(QString::fromStdString("Version " + main_->GetVersionText()))) << label.toStdString();
    EXPECT_TRUE(label.contains(QString::fromStdString(main_->GetYearText())));
    EXPECT_FALSE(form_->isEnabled());

    // Typed text that only ends with the word still finds it.
    QTest::keyClicks(box->OkButton(), "73 " + QString::fromStdString(cuiAboutWordWatch::Word()).toUpper());
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_NE(boxes_.Last().Text().find(main_->GetVersionText()), std::string::npos);

    box->OkButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(form_->isEnabled());
}

TEST_F(HelpDialogs, TheRepeaterImportQuestionStoresTheChoiceOnlyOnOk)
{
    // Any stored value outside 0..2 checks the first choice; OK stores it.
    Environ().repeaterImport = 5;
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<cuiRepeaterImportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Choice(0)->isChecked());
        dialog->OkButton()->click();
    });
    EXPECT_EQ(main_->AskRepeaterImportMode(), 1);
    EXPECT_EQ(Environ().repeaterImport, 0);

    // Cancel answers 0 and leaves the setting.
    Environ().repeaterImport = 1;
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<cuiRepeaterImportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Choice(1)->isChecked());
        dialog->Choice(2)->setChecked(true);
        dialog->CancelButton()->click();
    });
    EXPECT_EQ(main_->AskRepeaterImportMode(), 0);
    EXPECT_EQ(Environ().repeaterImport, 1);

    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<cuiRepeaterImportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Choice(2)->setChecked(true);
        dialog->OkButton()->click();
    });
    EXPECT_EQ(main_->AskRepeaterImportMode(), 1);
    EXPECT_EQ(Environ().repeaterImport, 2);
}

TEST_F(HelpDialogs, TheDebugCompareWindowListsTheChangesSinceItsBase)
{
    cmcEeprom base, current;
    base.SetSize(0x20000);
    current.SetSize(0x20000);
    EXPECT_EQ(DebugCompareText(base, current), "");
    current.SetByte(0x0012, 0xAB);
    current.SetByte(0x1FFFF, 0x01);
    EXPECT_EQ(DebugCompareText(base, current), "0012 : 00 -> AB\n1FFFF : 00 -> 01");
    current.SetSize(0x10);
    EXPECT_EQ(DebugCompareText(base, current), "Not match size !");

    // Event 7 shows the changes of the document and takes it as the new base.
    main_->CurrentImage().SetByte(0x100, static_cast<std::uint8_t>(main_->CurrentImage().GetByte(0x100) ^ 0xFF));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* window = dynamic_cast<cuiDebugCompareWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown = window->Memo()->toPlainText();
        window->CloseButton()->click();
    });
    cmcEvMan::Instance().Send(ev::ShowDebugCompare, 0, 0);
    EXPECT_TRUE(shown.startsWith("0100 : ")) << shown.toStdString();
    EXPECT_EQ(DebugCompareText(main_->DebugCompareImage(), main_->CurrentImage()), "");
}

TEST_F(HelpDialogs, TheFreeDebugWindowCollectsTheLinesSentToIt)
{
    cmcEvMan::Instance().Send(ev::OpenDebugWindow, 0, 0);
    QPlainTextEdit* text = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Free Debug Window" && w->isVisible())
            text = w->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    cmcEvMan::Instance().SendText(ev::DebugLine, 0, 0, "first");
    cmcEvMan::Instance().SendText(ev::DebugLine, 0, 0, "second");
    EXPECT_EQ(text->toPlainText(), "first\nsecond");
    // While the user selects text, nothing is added.
    text->selectAll();
    cmcEvMan::Instance().SendText(ev::DebugLine, 0, 0, "third");
    EXPECT_EQ(text->toPlainText(), "first\nsecond");
    text->window()->close();
}

}  // namespace
