/*
 * Turns Qt key events into sheet key codes: function keys become shifted virtual keys, and typed
 * text becomes signed code-page bytes.
 */
#include "ui/grid/keys.h"

#include <QKeyEvent>

#include "platform/codepage.h"

namespace keycode {

int FunctionKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return (0x70 + (qtKey - Qt::Key_F1)) << 8;
    return 0;
}

std::vector<int> TextCodes(const QString& text, bool japanese)
{
    std::vector<int> codes;
    for (const char byte : platform::EncodeDisplayText(text, japanese))
        codes.push_back(static_cast<signed char>(byte));
    return codes;
}

std::vector<int> TypedCodes(const QKeyEvent& event, bool japanese)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::AltModifier)
        return {};
    switch (event.key()) {
    // These keys are checked before Ctrl, so Ctrl+Enter still gives 13.
    case Qt::Key_Return:
    case Qt::Key_Enter: return {kEnter};
    case Qt::Key_Escape: return {kEscape};
    case Qt::Key_Backspace: return {kBackspace};
    case Qt::Key_Delete: return {};  // deletes, types nothing
    default: break;
    }
    if (mods & Qt::ControlModifier) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return {event.key() - Qt::Key_A + 1};
        return {};
    }
    return TextCodes(event.text(), japanese);
}

}  // namespace keycode
