#pragma once
// The program's one millisecond clock. It stands in for the system tick
// count: a 32-bit counter that wraps, read by timers and time-outs.
// Tests replace the source with a clock they advance by hand.
#include <cstdint>
#include <functional>

namespace platform {

using TickSource = std::function<std::uint32_t()>;

// Milliseconds since an arbitrary start; wraps at 2^32.
std::uint32_t TickCount();

// Replaces the clock source (an empty function restores the real one).
void SetTickSource(TickSource source);

// A clock that only moves when told to; installs itself while it lives.
class ManualClock {
public:
    explicit ManualClock(std::uint32_t start = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::uint32_t Now() const { return now_; }
    void Advance(std::uint32_t ms) { now_ += ms; }
    void Set(std::uint32_t ms) { now_ = ms; }

private:
    std::uint32_t now_;
};

}  // namespace platform
