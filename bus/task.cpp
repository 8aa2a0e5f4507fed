#include "bus/task.h"

#include <QCoreApplication>
#include <QTimer>

#include <map>
#include <vector>

#include "platform/clock.h"

namespace {

// Live tasks by creation serial, so FireDueTasks can tell a task deleted
// during the pass from a live one. Never destroyed: static objects that own
// tasks (the event bus) are destroyed at exit after any local static.
std::map<std::uint64_t, cmcTask*>& Registry()
{
    static auto* tasks = new std::map<std::uint64_t, cmcTask*>;
    return *tasks;
}

std::uint64_t g_nextSerial = 1;
bool g_startupHookAdded = false;

// Runs when the application object is built: starts the timers of tasks that
// were enabled before there was an event loop (static objects of start-up).
void StartPendingTimers()
{
    for (const auto& [serial, task] : Registry())
        if (!task->IsStopped())
            task->SetInterval(task->Interval());
}

}  // namespace

cmcTask::cmcTask() : serial_(g_nextSerial++), timer_(new QTimer), alive_(std::make_shared<bool>(true))
{
    Registry()[serial_] = this;
    QObject::connect(timer_, &QTimer::timeout, [this] {
        inTimerSignal_ = true;
        std::weak_ptr<bool> alive = alive_;
        Fire();
        if (!alive.expired())
            inTimerSignal_ = false;
    });
}

cmcTask::~cmcTask()
{
    Registry().erase(serial_);
    *alive_ = false;
    timer_->stop();
    timer_->disconnect();
    // A QTimer must not be deleted inside its own timeout signal.
    if (inTimerSignal_)
        timer_->deleteLater();
    else
        delete timer_;
}

void cmcTask::SetCallback(Function function, void* context)
{
    if (function)
        callback_ = [function, context](cmcTask* task) { function(context, task); };
    else
        callback_ = nullptr;
}

void cmcTask::SetCallback(Callback callback) { callback_ = std::move(callback); }

void cmcTask::SetInterval(int ms)
{
    interval_ = ms;
    if (ms < 0) {
        timer_->stop();
        stopped_ = true;
        return;
    }
    stopped_ = false;
    Arm();
}

void cmcTask::Arm()
{
    const int ms = interval_ <= 0 ? 1 : interval_;
    armedAt_ = platform::TickCount();
    // Without an application object there is no event loop yet: the timer
    // starts when the application is built. Tests without one drive the task
    // through Fire()/FireDueTasks().
    if (QCoreApplication::instance()) {
        timer_->start(ms);
    } else if (!g_startupHookAdded) {
        g_startupHookAdded = true;
        qAddPreRoutine(StartPendingTimers);
    }
}

void cmcTask::Detach()
{
    callback_ = nullptr;
    SetInterval(-1);
}

void cmcTask::DeleteLater()
{
    deleteRequested_ = true;
    SetInterval(1);
}

void cmcTask::Dispose(cmcTask* task)
{
    if (!task)
        return;
    if (task->IsInCallback()) {
        task->Detach();
        task->DeleteLater();
    } else {
        delete task;
    }
}

void cmcTask::Fire()
{
    if (deleteRequested_) {
        delete this;
        return;
    }
    armedAt_ = platform::TickCount();
    if (!callback_ || inCallback_)
        return;  // a tick during a running callback is dropped
    std::weak_ptr<bool> alive = alive_;
    inCallback_ = true;
    Callback cb = callback_;  // the callback may replace itself
    cb(this);
    if (!alive.expired())
        inCallback_ = false;
}

void cmcTask::FireDueTasks()
{
    const std::uint32_t now = platform::TickCount();
    std::vector<std::uint64_t> due;
    for (const auto& [serial, task] : Registry()) {
        if (task->stopped_)
            continue;
        const std::uint32_t ms = task->interval_ <= 0 ? 1u : static_cast<std::uint32_t>(task->interval_);
        if (task->deleteRequested_ || now - task->armedAt_ >= ms)
            due.push_back(serial);
    }
    for (std::uint64_t serial : due) {
        auto it = Registry().find(serial);
        if (it != Registry().end() && !it->second->stopped_)
            it->second->Fire();
    }
}

void cmcTick::Start(std::uint32_t ms)
{
    duration_ = ms;
    start_ = platform::TickCount();
    running_ = true;
}

std::uint32_t cmcTick::GetRemaining()
{
    if (!running_)
        return 0;
    const std::uint32_t elapsed = platform::TickCount() - start_;  // modulo 2^32
    if (elapsed < duration_)
        return duration_ - elapsed;
    running_ = false;
    return 0;
}
