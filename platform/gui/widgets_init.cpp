// Widget-side set-up of the platform layer: internal errors are shown in a
// message box titled with the executable's file name before the program ends.
#include "platform/gui/widgets_init.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

#include "platform/fatal.h"

namespace platform {

void InstallWidgetFatalHandler()
{
    SetFatalHandler([](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            const QString title = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
            QMessageBox::critical(nullptr, title, QString::fromLatin1(message.c_str()));
        }
    });
}

}  // namespace platform
