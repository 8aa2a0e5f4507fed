#pragma once

namespace platform {

// Shows internal consistency errors in a message box before the process ends.
void InstallWidgetFatalHandler();

}  // namespace platform
