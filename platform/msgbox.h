#pragma once
// The one message-box service of the program. Buttons, icons and answers use
// the classic message-box codes, so callers and stored behaviour keep them.
// The widget implementation lives in platform/gui/msgbox_qt.h; tests install
// a scripted one (tests/support/scripted_msgbox.h).
#include <QString>

class QWidget;

namespace platform {

// Buttons (low 4 bits).
constexpr unsigned kMbOk = 0x00;
constexpr unsigned kMbOkCancel = 0x01;
constexpr unsigned kMbYesNoCancel = 0x03;
constexpr unsigned kMbYesNo = 0x04;
constexpr unsigned kMbButtonMask = 0x0F;
// Icons.
constexpr unsigned kMbIconStop = 0x10;         // errors
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconExclamation = 0x30;  // file and import problems
constexpr unsigned kMbIconInformation = 0x40;  // success
constexpr unsigned kMbIconMask = 0xF0;
// Default button: the first unless one of these is given.
constexpr unsigned kMbDefButton2 = 0x100;
constexpr unsigned kMbDefButton3 = 0x200;
constexpr unsigned kMbDefButtonMask = 0xF00;

// Answers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

struct MessageBoxRequest {
    QWidget* window = nullptr;  // the box opens on this window's monitor
    QWidget* owner = nullptr;   // explicit owner; else the box belongs to the application
    QString text;
    QString caption;
    unsigned flags = 0;
};

// The buttons of a box, in order, as answer codes.
int ButtonCount(unsigned flags);
int ButtonAnswer(unsigned flags, int index);
// The answer of the box's default button.
int DefaultAnswer(unsigned flags);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the answer code of the pressed button.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Installs a service (nullptr: none) and returns the previous one. Without a
// service a box is written to standard error and answers its default button.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);
int ShowMessage(const MessageBoxRequest& request);

}  // namespace platform
