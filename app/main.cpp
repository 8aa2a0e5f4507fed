// Entry point of PG-7700AX.
#include <QApplication>
#include <QMainWindow>

#include "platform/gui/widgets_init.h"
#include "platform/locale.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::SetSystemLocale(platform::ReadSystemLocale());
    platform::InstallWidgetFatalHandler();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("PG-7700AX"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
