#pragma once
// The message-box service on QMessageBox.
#include "platform/msgbox.h"

namespace platform {

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override;
};

// Installs the widget message boxes for the whole process (start-up).
void InstallQtMessageBoxService();

}  // namespace platform
