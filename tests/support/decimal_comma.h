#pragma once
// A numeric locale that writes a decimal comma, in force for LC_NUMERIC while
// the object lives. The system's de_DE locale when it has one; else one made
// with localedef from the de_DE locale source (Debian package "locales") in a
// temporary folder, once per test program.
#include <string>

namespace testsupport {

class ScopedDecimalComma {
public:
    ScopedDecimalComma();
    ~ScopedDecimalComma();
    ScopedDecimalComma(const ScopedDecimalComma&) = delete;
    ScopedDecimalComma& operator=(const ScopedDecimalComma&) = delete;

    // Empty when the locale is in force; else why it is not, naming the
    // package to install. A test asserts it, so that it never passes without
    // the locale.
    const std::string& Error() const { return error_; }

private:
    std::string saved_;
    std::string error_;
};

}  // namespace testsupport
