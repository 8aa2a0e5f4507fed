#pragma once
// Internal consistency errors (a missing catalog key, an image index out of
// range, ...). The program shows the fixed English message in a box titled
// with the executable's name and ends at once. Tests install a handler that
// throws FatalError instead, so the condition can be asserted.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using FatalHandler = std::function<void(const std::string& message)>;

// Installs a handler and returns the previous one. A handler that returns
// normally is followed by std::abort().
FatalHandler SetFatalHandler(FatalHandler handler);

// Handler that throws FatalError(message): for tests.
void ThrowingFatalHandler(const std::string& message);

[[noreturn]] void Fatal(const std::string& message);

}  // namespace platform
