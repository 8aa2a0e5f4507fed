#pragma once
// Timer object with one callback (cmcTask) and millisecond time-out counter
// (cmcTick). Timers run on QTimer in the program's one thread.
//
// For tests that run no event loop, cmcTask::FireDueTasks() fires every
// enabled task whose interval has passed on platform::TickCount() (advance a
// platform::ManualClock between calls); cmcTask::Fire() fires one task.
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

class cmcTask {
public:
    using Function = void (*)(void* context, cmcTask* task);
    using Callback = std::function<void(cmcTask* task)>;

    cmcTask();  // no callback, stopped
    ~cmcTask();
    cmcTask(const cmcTask&) = delete;
    cmcTask& operator=(const cmcTask&) = delete;

    void SetCallback(Function function, void* context);
    void SetCallback(Callback callback);

    // ms < 0 stops the timer; otherwise it runs every ms (0 becomes 1 ms).
    void SetInterval(int ms);
    int Interval() const { return interval_; }   // last value set
    bool IsStopped() const { return stopped_; }
    bool IsInCallback() const { return inCallback_; }
    bool IsDeleteRequested() const { return deleteRequested_; }

    // Clears the callback and stops the timer.
    void Detach();

    // Deletes the task (which must come from new) on its next tick. Safe from
    // inside the task's own callback. An owner that may be running inside
    // the callback frees its task with Dispose().
    void DeleteLater();

    // Frees a task its owner made with new: at once, or on the next tick when
    // the owner is being destroyed from inside the task's own callback.
    static void Dispose(cmcTask* task);

    // One timer tick: deletes the task when deletion was requested, else runs
    // the callback unless a callback of this task is already running.
    void Fire();

    // Fires every live task that is due by platform::TickCount(): enabled and
    // its interval elapsed since it was armed or last fired, or deletion
    // requested. Tasks created or re-armed during the call wait for the next.
    static void FireDueTasks();

private:
    void Arm();

    Callback callback_;
    int interval_ = -1;
    bool inCallback_ = false;
    bool deleteRequested_ = false;
    bool stopped_ = true;
    bool inTimerSignal_ = false;
    std::uint32_t armedAt_ = 0;
    std::uint64_t serial_ = 0;
    QTimer* timer_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// Time-out counter on the wrapping 32-bit millisecond tick count.
class cmcTick {
public:
    cmcTick() = default;
    void Start(std::uint32_t ms);
    // Milliseconds left; 0 when not running or expired (and then it stops).
    std::uint32_t GetRemaining();
    bool IsRunning() const { return running_; }

private:
    std::uint32_t duration_ = 0;
    std::uint32_t start_ = 0;
    bool running_ = false;
};
