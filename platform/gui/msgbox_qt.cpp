#include "platform/gui/msgbox_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace platform {
namespace {

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & kMbIconMask) {
    case kMbIconStop: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconExclamation: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton ButtonOf(int answer)
{
    switch (answer) {
    case kIdOk: return QMessageBox::Ok;
    case kIdYes: return QMessageBox::Yes;
    case kIdNo: return QMessageBox::No;
    default: return QMessageBox::Cancel;
    }
}

}  // namespace

int QtMessageBoxService::Show(const MessageBoxRequest& request)
{
    // The owner, else the window the caller names, so the box opens over it
    // on its monitor.
    QWidget* parent = request.owner ? request.owner : (request.window ? request.window->window() : nullptr);
    QMessageBox box(IconOf(request.flags), request.caption, request.text, QMessageBox::NoButton, parent);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    const int count = ButtonCount(request.flags);
    const int defaultAnswer = DefaultAnswer(request.flags);
    for (int i = 0; i < count; ++i) {
        const int answer = ButtonAnswer(request.flags, i);
        QPushButton* b = box.addButton(ButtonOf(answer));
        buttons.emplace_back(b, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(b);
    }
    // Escape answers Cancel when the box has one, OK on a box with OK only;
    // a Yes/No box has no way out but its buttons.
    for (const auto& [b, answer] : buttons)
        if (answer == kIdCancel || count == 1)
            box.setEscapeButton(b);
    if (!parent) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    box.exec();
    for (const auto& [b, answer] : buttons)
        if (box.clickedButton() == b)
            return answer;
    return count == 1 ? kIdOk : kIdCancel;
}

void InstallQtMessageBoxService()
{
    static QtMessageBoxService service;
    SetMessageBoxService(&service);
}

}  // namespace platform
