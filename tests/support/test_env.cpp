/*
 * Supplies an application object, made once on demand, and points the XDG user folders of this
 * process and its children at a temporary directory.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QCoreApplication& EnsureCoreApp()
{
    // Static, because QCoreApplication keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "pg7700ax_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

PrivateUserFolders::PrivateUserFolders()
{
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"XDG_CONFIG_HOME", "config"},
                   {"XDG_CACHE_HOME", "cache"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_STATE_HOME", "state"}};
    for (const auto& f : folders) {
        const QString path = dir_.filePath(QString::fromLatin1(f.folder));
        // The folder is made before the variable names it, so no reader finds it missing.
        QDir().mkpath(path);
        qputenv(f.variable, QFile::encodeName(path));
    }
}

}  // namespace testsupport
