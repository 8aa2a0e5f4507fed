#pragma once
// What the program needs of the system locale, read once at start.
// Tests set fixed values so that no test depends on the machine's locale.
#include <string>

namespace platform {

struct SystemLocale {
    bool japanese = false;          // the system's default language is Japanese
    char decimalSeparator = '.';
    char listSeparator = ',';
    std::string shortDateFormat = "yyyy/MM/dd";
};

const SystemLocale& GetSystemLocale();
void SetSystemLocale(const SystemLocale& locale);

// Reads the values from the running system (QLocale).
SystemLocale ReadSystemLocale();

}  // namespace platform
