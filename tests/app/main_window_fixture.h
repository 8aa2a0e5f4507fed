#pragma once
// The main form on the offscreen platform over a controller of its own, with
// the cell hub, a scripted message-box service, the settings in a
// temporary folder, and the settings fields the form reads and writes put
// back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frm_main.h"
#include "app/hub_window.h"
#include "app/main_window.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "image/destination.h"
#include "model/indmain.h"
#include "platform/clock.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "settings/settings_fixture.h"
#include "support/gui/qapp.h"
#include "support/scripted_msgbox.h"
#include "support/test_env.h"
#include "ui/grid/grid.h"
#include "ui/menus/tree.h"
#include "ui/sheet/cell_services.h"
#include "ui/sheet/sheet.h"

// A controller that notes when its warning check runs.
class CountingController : public indMain {
public:
    std::vector<std::uint32_t> checks;  // clock times of the runs

    void RunWarningCheck(std::uint32_t* errors, std::uint32_t* warnings) override
    {
        checks.push_back(platform::TickCount());
        indMain::RunWarningCheck(errors, warnings);
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }

    MainWindowTest() : saved_(SavedSettings::Take())
    {
        indEnviron& env = Environ();
        env.destination = stDestInfo{0, 0, 0};
        indDestination(0).LoadBandTables();
        env.setupDone = 1;
        env.comPort = 1;  // no port search
        env.languageOption = 0;
        env.toolbarVisible = 1;
        env.splitter = 200;
        env.windowLeft = 10;
        env.windowTop = 10;
        env.windowWidth = 700;
        env.windowHeight = 500;
        ResetCatalog();
        main_ = std::make_unique<CountingController>();
        previousMain_ = indMain::Install(main_.get());
        hub_ = std::make_unique<cuiMainHubWindow>();
    }

    ~MainWindowTest() override
    {
        form_.reset();
        hub_.reset();
        indMain::Install(previousMain_);
        main_.reset();
        cmcEvMan::Destroy();
        saved_.Restore();
        ResetCatalog();
    }

    // The main form, built as at start-up.
    TForm1& Open()
    {
        form_ = std::make_unique<TForm1>(*main_);
        hub_->SetForm(form_.get());
        return *form_;
    }

    cuiMainWindow& Window() { return *form_->MainWindow(); }
    cuiTree& Tree() { return *Window().Tree(); }
    QTreeWidgetItem* Node(const std::string& call) { return Tree().FindNodeByCall(call); }
    std::string SheetCall() { return Window().Sheet() ? Window().Sheet()->GetCallText() : std::string("(none)"); }
    QString MenuTitle(int i) { return form_->menuBar()->actions().value(i) ? form_->menuBar()->actions()[i]->text() : QString(); }

    // Selects a tree node and runs the selection handling at once.
    void Select(const std::string& call)
    {
        Tree().View()->setCurrentItem(Node(call));
        Tree().NotifySelectionChanged();
    }

    static void Deliver() { cmcEvMan::Instance().DeliverQueue(); }
    // The bus deliveries and the key the main window posts on the way.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            Deliver();
            QCoreApplication::processEvents();
        }
    }

    // Shows the image as it is now and opens the sheet of `call`, with the
    // keyboard in its grid.
    cuiSheet& OpenSheet(const std::string& call)
    {
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
        Select(call);
        cuiSheet* sheet = Window().Sheet();
        EXPECT_NE(sheet, nullptr) << call;
        QApplication::setActiveWindow(form_.get());
        sheet->Grid()->setFocus();
        QCoreApplication::processEvents();
        return *sheet;
    }

    // The program's language: 0 English, 1 Japanese (on a Japanese system,
    // which the fixture keeps until its end).
    void UseLanguage(int option)
    {
        platform::SystemLocale locale;
        locale.japanese = option == 1;
        locale_.emplace(locale);
        Environ().languageOption = option;
        SendLanguageChangedEvent();
        Deliver();
    }

    static void ResetCatalog()
    {
        cmcGTex::Instance().Reset();
        SelectCatalog(cmcGTex::Instance(), IsJapaneseLanguageOption(), IsJapaneseSystem());
    }

    SettingsFolder folder_;
    std::optional<testsupport::ScopedLocale> locale_;
    testsupport::ScriptedMessageBox boxes_;
    std::unique_ptr<CountingController> main_;
    std::unique_ptr<cuiMainHubWindow> hub_;
    std::unique_ptr<TForm1> form_;

private:
    // The settings fields the tests change.
    struct SavedSettings {
        stDestInfo destination;
        std::uint8_t setupDone;
        int comPort, languageOption, toolbarVisible, splitter, left, top, width, height;

        static SavedSettings Take()
        {
            const indEnviron& e = Environ();
            return {e.destination, e.setupDone,      e.comPort,  e.languageOption, e.toolbarVisible,
                    e.splitter,    e.windowLeft, e.windowTop, e.windowWidth,    e.windowHeight};
        }
        void Restore() const
        {
            indEnviron& e = Environ();
            e.destination = destination;
            indDestination(0).LoadBandTables();
            e.setupDone = setupDone;
            e.comPort = comPort;
            e.languageOption = languageOption;
            e.toolbarVisible = toolbarVisible;
            e.splitter = splitter;
            e.windowLeft = left;
            e.windowTop = top;
            e.windowWidth = width;
            e.windowHeight = height;
        }
    };

    SavedSettings saved_;
    indMain* previousMain_ = nullptr;
};
