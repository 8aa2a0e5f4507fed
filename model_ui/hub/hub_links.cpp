/*
 * Holds the installed main-window link and the single services table. HubWindow falls back to a
 * static neutral window while none is installed.
 */
#include "model_ui/hub/hub_links.h"

namespace {

iuiHubWindow*& InstalledWindow()
{
    static iuiHubWindow* window = nullptr;
    return window;
}

}  // namespace

iuiHubWindow& HubWindow()
{
    static iuiHubWindow neutral;
    return InstalledWindow() ? *InstalledWindow() : neutral;
}

iuiHubWindow* InstallHubWindow(iuiHubWindow* window)
{
    iuiHubWindow* previous = InstalledWindow();
    InstalledWindow() = window;
    return previous;
}

stHubServices& HubServices()
{
    static stHubServices services;
    return services;
}
