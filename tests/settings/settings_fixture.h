/*
 * Gives each test a private temporary folder. The constructor points the user and system INI paths
 * of QSettings at its user and system subfolders and XDG_RUNTIME_DIR at its run subfolder. The
 * destructor puts XDG_RUNTIME_DIR back as it found it, and the folder goes when the QTemporaryDir
 * member is destroyed.
 */
#pragma once
// Points the settings files and the runtime folder of the instance lock at a
// fresh temporary folder for the test's lifetime.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

class SettingsFolder {
public:
    SettingsFolder()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("run"));
        // Owner-only access, so the folder can serve as a private runtime folder for the instance
        // lock.
        QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, UserFolder());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, SystemFolder());
        // Whether the variable was set is kept apart from its value, so an unset variable is unset
        // again rather than left set to an empty value.
        hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeFolder()));
    }
    ~SettingsFolder()
    {
        if (hadRuntime_)
            qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    QString Root() const { return dir_.path(); }
    QString UserFolder() const { return dir_.path() + QStringLiteral("/user"); }
    QString SystemFolder() const { return dir_.path() + QStringLiteral("/system"); }
    QString RuntimeFolder() const { return dir_.path() + QStringLiteral("/run"); }
    QString UserFile() const { return UserFolder() + QStringLiteral("/Vexa/PG-7700AX.ini"); }

    QByteArray ReadUserFile() const
    {
        QFile f(UserFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    bool hadRuntime_ = false;
    QByteArray savedRuntime_;
};
