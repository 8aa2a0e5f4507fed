#pragma once
// The message-box service on QMessageBox.
//
// Every box has an owner: the one the caller gives, else the active window
// of the program (a modal dialog first), else the fallback owner (the Initial
// Setup dialog while it is up), else the caller's window while it shows,
// else the program's main window. A window that never owns (below) passes
// its boxes on. A box never counts as the program's last window: closing one
// never ends the program, also while the main window is hidden.
#include "platform/msgbox.h"

namespace platform {

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override;
};

// Installs the widget message boxes for the whole process (start-up).
void InstallQtMessageBoxService();

// The window that owns boxes when no window of the program is active; null
// clears it. It is forgotten when it is destroyed.
void SetFallbackBoxOwner(QWidget* window);
QWidget* FallbackBoxOwner();

// The window that owns a box of this request (above); null when the program
// shows no window.
QWidget* BoxOwner(const MessageBoxRequest& request);

// Marks a window that never owns a box or dialog: the help windows, which
// become the transient child of each modal dialog to stay usable beside it,
// so that a dialog they owned would own them in turn (a circle that the
// window system walks for ever).
void SetNeverOwner(QWidget* window);
// The window that owns a box or dialog in place of `window`: `window`
// itself, unless its window never owns; then the dialog that window follows,
// else the fallback owner while it shows, else the program's main window.
// Null for null.
QWidget* OwnerWindow(QWidget* window);

}  // namespace platform
