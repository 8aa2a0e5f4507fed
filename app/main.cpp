// Entry point of PG-7700AX: a single instance with its settings, the language
// catalog and, for now, an empty main window.
#include <QApplication>
#include <QMainWindow>

#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "link/gui/usbsearch_dialog.h"
#include "platform/codepage.h"
#include "platform/gui/msgbox_qt.h"
#include "platform/gui/widgets_init.h"
#include "platform/locale.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "settings/language.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::SetSystemLocale(platform::ReadSystemLocale());
    platform::InstallWidgetFatalHandler();
    SyncMonitorsWithScreens();
    platform::InstallQtMessageBoxService();
    static cuiUsbSearchUi usbSearchUi;
    cuiUsbComSrch::SetSearchUi(&usbSearchUi);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    // The settings object holds the single-instance lock; a second instance
    // leaves at once, silently, and never writes the settings.
    static indEnviron env(indEnviron::kMutexName, indEnviron::kProgramKey, indEnviron::kProgramKey, args);
    InstallEnviron(&env);
    if (!env.IsFirstInstance())
        return 0;

    SelectCatalog(cmcGTex::Instance(), IsJapaneseLanguageOption(), IsJapaneseSystem());

    QMainWindow window;
    window.setWindowTitle(platform::DecodeDisplayText(cmcGTex::Instance().GetText("GI_Sys_AppTitle")));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
