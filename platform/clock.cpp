/*
 * TickCount reads a replaceable source held in a function-local static. When that source is empty,
 * it falls back to the steady clock's milliseconds cut to 32 bits. ManualClock installs a lambda
 * that reads its own counter, and its destructor clears the source.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {
namespace {

std::uint32_t RealTicks()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TickSource& Source()
{
    static TickSource source;
    return source;
}

}  // namespace

std::uint32_t TickCount()
{
    const TickSource& s = Source();
    return s ? s() : RealTicks();
}

void SetTickSource(TickSource source) { Source() = std::move(source); }

ManualClock::ManualClock(std::uint32_t start) : now_(start)
{
    SetTickSource([this] { return now_; });
}

ManualClock::~ManualClock() { SetTickSource({}); }

}  // namespace platform
