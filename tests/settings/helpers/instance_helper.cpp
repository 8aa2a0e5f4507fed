// Starts the settings object as the program does and reports whether it is
// the first instance. Usage: pg_instance_helper <settings folder> wait|crash
//   wait:  a first instance sets ComPort 42 and waits for its standard input
//          to close, then ends normally (and saves);
//   crash: a first instance ends abnormally, leaving its lock file behind.
// A second instance ends at once with exit code 0. XDG_RUNTIME_DIR chooses
// the folder of the lock.
#include <QCoreApplication>
#include <QSettings>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/environ.h"

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("/user"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder + QStringLiteral("/system"));

    indEnviron env(indEnviron::kMutexName, indEnviron::kProgramKey, indEnviron::kProgramKey,
                   std::vector<std::string>(argv, argv + argc));
    if (!env.IsFirstInstance()) {
        std::puts("second");
        return 0;
    }
    env.comPort = 42;
    std::puts("first");
    std::fflush(stdout);
    if (std::strcmp(argv[2], "crash") == 0)
        std::raise(SIGKILL);  // no clean-up, no core file
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
