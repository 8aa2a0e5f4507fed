/*
 * Converts the program's code-page strings to QString and passes every message box down a chain of
 * overloads to one platform::ShowMessage request. Each layer fills in one default (no owner, or
 * the program's title as caption) and hands the rest on, so all boxes end in the same request.
 */
#include "settings/msgbox.h"

#include "catalog/gtex.h"
#include "platform/codepage.h"
#include "settings/language.h"

QString MessageText(const std::string& text)
{
    // The Japanese check runs on each call. A change of the language option therefore affects the
    // next box shown.
    return platform::DecodeDisplayText(text, IsJapaneseEnvironment() != 0);
}

int ShowMessageBoxOnMonitor(QWidget* window, QWidget* owner, const QString& text, const QString& caption,
                            unsigned flags)
{
    platform::MessageBoxRequest request;
    request.window = window;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    // The answer code comes straight from the platform service; no layer above maps or checks it.
    return platform::ShowMessage(request);
}

int ShowMessageBoxOwned(QWidget* window, QWidget* owner, const std::string& text, const std::string& caption,
                        unsigned flags)
{
    return ShowMessageBoxOnMonitor(window, owner, MessageText(text), MessageText(caption), flags);
}

int ShowMessageBox(QWidget* window, const std::string& text, const std::string& caption, unsigned flags)
{
    return ShowMessageBoxOwned(window, nullptr, text, caption, flags);
}

int ShowAppMessageBox(QWidget* window, const std::string& text, unsigned flags)
{
    // The caption comes from the catalog and is converted by MessageText together with the
    // message, so both use the same code page.
    return ShowMessageBox(window, text, cmcGTex::Instance().GetText("GI_Sys_AppTitle"), flags);
}
