#pragma once
// Message boxes of the program: code-page texts converted for display and
// shown through the message-box service (platform/msgbox.h), on the monitor
// of the window that asks.
#include <QString>

#include <string>

#include "platform/msgbox.h"

class QWidget;

// `text` and `caption` are the program's code-page texts. Bytes that do not
// convert show as replacement characters, so a message is never lost.
// Returns the answer code of the pressed button (platform::kIdOk, ...).
int ShowMessageBox(QWidget* window, const std::string& text, const std::string& caption, unsigned flags);
// The same with an explicit owner window.
int ShowMessageBoxOwned(QWidget* window, QWidget* owner, const std::string& text, const std::string& caption,
                        unsigned flags);
// With texts already converted.
int ShowMessageBoxOnMonitor(QWidget* window, QWidget* owner, const QString& text, const QString& caption,
                            unsigned flags);

// A box captioned with the program's title (line 0 of "GI_Sys_AppTitle").
int ShowAppMessageBox(QWidget* window, const std::string& text, unsigned flags);

// A code-page text as shown to the user: CP932 in a Japanese environment,
// else CP1252; undecodable bytes become U+FFFD.
QString MessageText(const std::string& text);
