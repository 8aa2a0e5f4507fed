// Start-up and exit: the five services in their order and back, a second
// instance that leaves at once without a window and without writing the
// settings, "/setup" or a missing destination holding the main window back
// until the Initial Setup is done, and Exit with a help window open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_main.h"
#include "app/initial_setup.h"
#include "app/main_dialogs.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "model/indmain.h"
#include "platform/instance_lock.h"
#include "settings/environ.h"
#include "settings/settings_fixture.h"
#include "support/gui/qapp.h"
#include "ui/help/help.h"
#include "ui/menus/menu.h"

namespace {

class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }
    Startup()
    {
        SetStartupTrace([this](const std::string& step) { steps_.push_back(step); });
    }
    ~Startup() override { SetStartupTrace({}); }

    // A settings file with a valid destination stored (the first start done).
    void StoreDestination()
    {
        indEnviron env(indEnviron::kMutexName, indEnviron::kProgramKey, indEnviron::kProgramKey, {});
        ASSERT_EQ(env.IsFirstInstance(), 1);
        env.SetDestination(stDestInfo{2, 0, 0});
    }

    // Runs the program's start-up in this process: whether the main form was
    // made and shown at once, and whether it showed later (its Initial Setup
    // done); the form is closed and everything torn down again.
    struct Run {
        bool made = false;
        bool shownAtOnce = false;
        bool shownLater = false;
    };
    Run RunProgramHere(const std::vector<std::string>& args)
    {
        Run run;
        QApplication& app = testsupport::EnsureQApp();
        CreateGlobalObjects(args);
        BuildStaticTables();
        std::unique_ptr<TForm1> form;
        QObject scope;  // the timers below end with this run
        QTimer::singleShot(0, &scope, [&] {
            run.made = form != nullptr;
            run.shownAtOnce = form && form->isVisible();
        });
        QTimer poll(&scope);  // cancels the Initial Setup; closes the form once it shows
        QObject::connect(&poll, &QTimer::timeout, &scope, [&] {
            if (TForm2* setup = InitialSetupDialog(); setup && setup->isVisible())
                setup->Button2->click();
            if (form && form->isVisible()) {
                run.shownLater = true;
                form->close();
            }
        });
        poll.start(20);
        QTimer::singleShot(5000, &scope, [&app] { app.quit(); });  // should the close not end the loop
        EXPECT_EQ(RunMainForm(app, form), 0);
        DestroyGlobalObjects();
        form.reset();
        return run;
    }

    SettingsFolder folder_;
    std::vector<std::string> steps_;
};

TEST_F(Startup, ServicesAreMadeInTheirOrderAndDestroyedInTheReverseOnce)
{
    CreateGlobalObjects({"pg7700ax"});
    CreateGlobalObjects({"pg7700ax"});  // guarded: a second call adds nothing
    EXPECT_EQ(Environ().IsFirstInstance(), 1);
    EXPECT_TRUE(cmcGTex::Instance().HasKey("GI_Sys_AppTitle"));  // the controller gave it its table
    BuildStaticTables();
    DestroyGlobalObjects();
    EXPECT_EQ(steps_.size(), 6u) << "the first destroy only counts down";
    DestroyGlobalObjects();
    const std::vector<std::string> expected = {
        "create indEnviron", "create cmcGTex",    "create cmcHelpGTex", "create cmcEvMan",
        "create indMain",    "build static tables", "destroy indMain",  "destroy cmcEvMan",
        "destroy cmcHelpGTex", "destroy cmcGTex", "destroy indEnviron"};
    EXPECT_EQ(steps_, expected);
    EXPECT_TRUE(QFile::exists(folder_.UserFile())) << "the first instance writes its settings at exit";
}

TEST_F(Startup, ASecondInstanceMakesNoWindowAndLeavesTheSettingsAlone)
{
    platform::InstanceLock first(indEnviron::kMutexName);
    ASSERT_TRUE(first.IsHeld());
    const Run run = RunProgramHere({"pg7700ax"});
    EXPECT_FALSE(run.made);
    EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "create TForm1"), 0);
    EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "create indMain"), 1);
    EXPECT_FALSE(QFile::exists(folder_.UserFile()));
}

TEST_F(Startup, SetupSwitchOrAMissingDestinationHoldsTheMainWindowBack)
{
    struct Case {
        bool stored;
        std::vector<std::string> args;
        bool shownAtOnce;
    };
    const Case cases[] = {
        {false, {"pg7700ax"}, false},
        {true, {"pg7700ax", "/SETUP"}, false},
        {true, {"pg7700ax"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back() + (c.stored ? " with a destination" : " without one"));
        SettingsFolder folder;
        if (c.stored)
            StoreDestination();
        const Run run = RunProgramHere(c.args);
        EXPECT_TRUE(run.made);
        EXPECT_EQ(run.shownAtOnce, c.shownAtOnce);
        EXPECT_TRUE(run.shownLater);
    }
}

// Exit ends the program whatever windows are open, and the settings of the
// session are written: a help window that only hides when it is closed does
// not keep the program running without a window.
TEST_F(Startup, ExitEndsTheProgramWithAHelpWindowOpen)
{
    StoreDestination();
    QApplication& app = testsupport::EnsureQApp();
    CreateGlobalObjects({"pg7700ax"});
    BuildStaticTables();
    std::unique_ptr<TForm1> form;
    bool helpShown = false;
    bool endedByExit = true;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        Environ().repeaterImport = 2;  // an option chosen in the session
        cuiMenu* menu = form->MainWindow()->Menu();
        menu->FindItemByCellId(nullptr, cell::CL_Help_Contents)->trigger();
        const QWidget* help = form->MainWindow()->Dialogs()->Help().ContentsWindow();
        helpShown = help && help->isVisible();
        menu->FindItemByCellId(nullptr, cell::CL_Menu_File_Exit)->trigger();
    });
    QTimer::singleShot(5000, &scope, [&] {
        endedByExit = false;
        app.quit();
    });
    EXPECT_EQ(RunMainForm(app, form), 0);
    DestroyGlobalObjects();
    form.reset();
    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(endedByExit);
    indEnviron stored(indEnviron::kMutexName, indEnviron::kProgramKey, indEnviron::kProgramKey, {});
    EXPECT_EQ(stored.repeaterImport, 2);
}

#ifdef PG7700AX_PROGRAM
TEST_F(Startup, TheProgramStartedASecondTimeExitsAtOnce)
{
    platform::InstanceLock first(indEnviron::kMutexName);
    ASSERT_TRUE(first.IsHeld());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", folder_.RuntimeFolder());
    env.insert("XDG_CONFIG_HOME", folder_.UserFolder());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(PG7700AX_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second instance is still running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(folder_.UserFile()));
}
#endif

}  // namespace
