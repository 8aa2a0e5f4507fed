/*
 * The current fatal handler lives in a function-local static and starts as one that prints to
 * stderr. SetFatalHandler swaps handlers, and an empty one means the default. Fatal always aborts
 * after the handler returns.
 */
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

void DefaultHandler(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
}

FatalHandler& Handler()
{
    static FatalHandler handler = DefaultHandler;
    return handler;
}

}  // namespace

FatalHandler SetFatalHandler(FatalHandler handler)
{
    FatalHandler old = std::move(Handler());
    Handler() = handler ? std::move(handler) : FatalHandler(DefaultHandler);
    return old;
}

void ThrowingFatalHandler(const std::string& message) { throw FatalError(message); }

void Fatal(const std::string& message)
{
    // The handler is copied before the call, so a handler that installs another one does not
    // destroy itself while running.
    FatalHandler handler = Handler();
    handler(message);
    std::abort();
}

}  // namespace platform
