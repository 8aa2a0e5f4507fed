#pragma once
// Shared helpers for tests.
#include <QApplication>
#include <QTemporaryDir>

#include <string>

#include "platform/locale.h"

namespace testsupport {

// Creates the QApplication on first use (widget tests only).
QApplication& EnsureQApp();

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
