#include "app/startup.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/frm_main.h"
#include "app/hub_window.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/colorfont.h"
#include "catalog/gtex.h"
#include "image/gps.h"
#include "image/steps.h"
#include "image/warncheck.h"
#include "link/gui/usbsearch_dialog.h"
#include "model/indmain.h"
#include "platform/gui/msgbox_qt.h"
#include "platform/gui/widgets_init.h"
#include "platform/locale.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "settings/msgbox.h"

namespace {

// Set in the environment, the program writes "shown" to its standard output
// as soon as its main form shows, and ends (the start-up benchmark measures
// the time to that point).
constexpr const char* kStartupProbe = "PG7700AX_STARTUP_PROBE";

struct GlobalObjects {
    int created = 0;
    std::unique_ptr<indEnviron> environ;
    std::unique_ptr<indMain> controller;
};

GlobalObjects& Globals()
{
    static GlobalObjects globals;
    return globals;
}

std::function<void(const std::string&)>& Trace()
{
    static std::function<void(const std::string&)> trace;
    return trace;
}

void Step(const char* name)
{
    if (Trace())
        Trace()(name);
}

}  // namespace

void SetStartupTrace(std::function<void(const std::string& step)> trace) { Trace() = std::move(trace); }

void CreateGlobalObjects(const std::vector<std::string>& args)
{
    GlobalObjects& g = Globals();
    if (g.created++ != 0)
        return;
    g.environ = std::make_unique<indEnviron>(indEnviron::kMutexName, indEnviron::kProgramKey,
                                             indEnviron::kProgramKey, args);
    InstallEnviron(g.environ.get());
    Step("create indEnviron");
    cmcGTex::Instance();  // empty until the controller gives it its table
    Step("create cmcGTex");
    cmcHelpGTex::Instance();
    Step("create cmcHelpGTex");
    cmcEvMan::Create();
    Step("create cmcEvMan");
    g.controller = std::make_unique<indMain>();
    indMain::Install(g.controller.get());
    Step("create indMain");
}

void DestroyGlobalObjects()
{
    GlobalObjects& g = Globals();
    if (g.created == 0 || --g.created != 0)
        return;
    indMain::Install(nullptr);
    g.controller.reset();
    Step("destroy indMain");
    cmcEvMan::Destroy();
    Step("destroy cmcEvMan");
    Step("destroy cmcHelpGTex");  // a process static: it keeps its table to the end
    cmcGTex::Instance().Reset();
    Step("destroy cmcGTex");
    InstallEnviron(nullptr);
    g.environ.reset();  // writes the settings (first instance only)
    Step("destroy indEnviron");
}

void BuildStaticTables()
{
    GetTuningSteps();
    ColorValue color;
    LookUpColorName("clWindow", color);
    GetCellIdByName("CL_Null");
    GetCategoryIdByName("CT_Null");
    GetWarningCheckListInfo();
    GetSentenceEntry(0);
    Step("build static tables");
}

int RunMainForm(QApplication& app, std::unique_ptr<TForm1>& form)
{
    if (!Environ().IsFirstInstance())
        return 0;
    indMain& controller = indMain::Instance();
    cuiMainHubWindow hub;
    try {
        app.setQuitOnLastWindowClosed(true);
        form = std::make_unique<TForm1>(controller);
        hub.SetForm(form.get());
        Step("create TForm1");
        QTimer probe;
        if (qEnvironmentVariableIsSet(kStartupProbe)) {
            // The start-up benchmark: leave once the main form shows.
            QObject::connect(&probe, &QTimer::timeout, &app, [&form, &app, &probe] {
                if (!form->isVisible())
                    return;
                probe.stop();
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QTimer::singleShot(0, &app, [&form] { form->close(); });
            });
            probe.start(1);
        }
        app.exec();
    } catch (const std::exception& e) {
        ShowAppMessageBox(nullptr, e.what(), platform::kMbOk | platform::kMbIconStop);
    }
    if (form)
        form->ReleaseMainWindow();
    return 0;
}

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The application took the locale from the environment; numbers keep the
    // C form, so that no library call reads or writes a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    platform::SetSystemLocale(platform::ReadSystemLocale());
    platform::InstallWidgetFatalHandler();
    SyncMonitorsWithScreens();
    platform::InstallQtMessageBoxService();
    static cuiUsbSearchUi usbSearchUi;
    cuiUsbComSrch::SetSearchUi(&usbSearchUi);

    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    CreateGlobalObjects(args);
    BuildStaticTables();
    std::unique_ptr<TForm1> form;
    const int code = RunMainForm(app, form);
    DestroyGlobalObjects();
    form.reset();  // the form outlives the services, as the application does
    return code;
}
