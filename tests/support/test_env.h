#pragma once
// Shared helpers for tests (no widgets: support/gui/qapp.h has the widget
// application).
#include <QCoreApplication>

#include <string>

#include "platform/locale.h"

namespace testsupport {

// The application object: the one that exists, else a QCoreApplication made
// on first use (for timers and events without a display).
QCoreApplication& EnsureCoreApp();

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
