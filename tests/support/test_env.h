#pragma once
// Shared helpers for tests (no widgets: support/gui/qapp.h has the widget
// application).
#include <QCoreApplication>
#include <QTemporaryDir>

#include <string>

#include "platform/locale.h"

namespace testsupport {

// The application object: the one that exists, else a QCoreApplication made
// on first use (for timers and events without a display).
QCoreApplication& EnsureCoreApp();

// For its lifetime, the configuration, cache, data and state folders of this
// process and of the programs it starts (XDG_CONFIG_HOME and the others) are
// in a temporary folder of their own, so that a test run writes nothing into
// the home folder of whoever runs it: Qt's file dialog keeps its history in
// the configuration folder, LibreOffice's settings service fills the cache.
// Made first in main, before anything reads those folders.
class PrivateUserFolders {
public:
    PrivateUserFolders();

private:
    QTemporaryDir dir_;
};

// Sets the system locale for the lifetime of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const platform::SystemLocale& locale)
        : saved_(platform::GetSystemLocale())
    {
        platform::SetSystemLocale(locale);
    }
    ~ScopedLocale() { platform::SetSystemLocale(saved_); }

private:
    platform::SystemLocale saved_;
};

inline platform::SystemLocale JapaneseLocale()
{
    platform::SystemLocale l;
    l.japanese = true;
    return l;
}

}  // namespace testsupport
