/*
 * A process-wide event bus, created on first use and removed by Destroy. Send and its variants
 * deliver at once to every listener still registered, newest first. Post and its variants queue
 * events that DeliverQueue hands out on a timer tick. Ask delivers at once and returns the first
 * answer a listener gives through AnswerPair or AnswerData. Unlisten only marks an entry. Sweep
 * erases marked entries after a queue tick, and only when no delivery is running.
 */
#include "bus/evman.h"

#include <memory>

namespace {
std::unique_ptr<cmcEvMan>& Global()
{
    // After Destroy resets this pointer, the next Instance call builds a new bus.
    static std::unique_ptr<cmcEvMan> bus;
    return bus;
}
}  // namespace

cmcEvMan& cmcEvMan::Instance()
{
    if (!Global())
        Create();
    return *Global();
}

void cmcEvMan::Create()
{
    if (!Global())
        Global() = std::make_unique<cmcEvMan>();
}

void cmcEvMan::Destroy() { Global().reset(); }

cmcEvMan::cmcEvMan() : timer_(new cmcTask)
{
    // The timer task drains the queue each interval of 10.
    timer_->SetCallback([this](cmcTask*) { DeliverQueue(); });
    timer_->SetInterval(10);
}

cmcEvMan::~cmcEvMan()
{
    cmcTask::Dispose(timer_);
}

std::string cmcEvMan::Copy(const void* data, int length)
{
    // A null pointer or a length of zero or less gives an empty payload.
    if (!data || length <= 0)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(length));
}

void cmcEvMan::Listen(Function function, void* context)
{
    if (!function)
        return;
    // Any existing entry for the same pair is marked removed first, so listening twice leaves one
    // live entry, moved to the front.
    Unlisten(function, context);
    listeners_.push_front({function, context, false});
}

void cmcEvMan::Unlisten(Function function, void* context)
{
    for (Listener& l : listeners_)
        if (l.function == function && l.context == context)
            l.removed = true;
}

void cmcEvMan::Deliver(const stEvent& event)
{
    // Entries added during the walk go in front of it and are not reached;
    // removed entries are only marked, so the iterator stays valid.
    ++delivering_;
    // delivering_ counts nested walks, since a listener may send again from inside its call.
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (!it->removed)
            it->function(it->context, event);
    --delivering_;
}

void cmcEvMan::Sweep()
{
    if (delivering_ > 0)
        return;  // a walk is still running further out
    listeners_.remove_if([](const Listener& l) { return l.removed; });
}

void cmcEvMan::Send(int id, int p1, int p2) { SendData(id, p1, p2, nullptr, 0); }

void cmcEvMan::SendText(int id, int p1, int p2, const std::string& text)
{
    // The length includes the terminating null, so "AB" is sent as 3 bytes.
    SendData(id, p1, p2, text.c_str(), static_cast<int>(text.size()) + 1);
}

void cmcEvMan::SendData(int id, int p1, int p2, const void* data, int length)
{
    const stEvent event{id, stEvent::Sent, p1, p2, Copy(data, length)};
    Deliver(event);
}

void cmcEvMan::Enqueue(stEvent event)
{
    // A post made during a queue tick is marked new, so that tick skips it.
    queue_.push_back({std::move(event), inQueueDelivery_, false});
}

void cmcEvMan::Post(int id, int p1, int p2) { Enqueue({id, stEvent::Posted, p1, p2, {}}); }

void cmcEvMan::PostText(int id, int p1, int p2, const std::string& text)
{
    Enqueue({id, stEvent::Posted, p1, p2, Copy(text.c_str(), static_cast<int>(text.size()) + 1)});
}

void cmcEvMan::PostData(int id, const void* data, int length)
{
    Enqueue({id, stEvent::Posted, 0, 0, Copy(data, length)});
}

std::optional<cmcEvAns> cmcEvMan::Ask(int id, int p1, int p2)
{
    // Answers go into a vector on a stack, so an Ask made inside a listener collects into its own
    // vector. Answers given when no Ask is running are dropped.
    answers_.emplace_back();
    const stEvent event{id, stEvent::Asked, p1, p2, {}};
    Deliver(event);
    std::vector<cmcEvAns> mine = std::move(answers_.back());
    answers_.pop_back();
    if (mine.empty())
        return std::nullopt;
    // Only the first answer is returned; any others are discarded.
    return std::move(mine.front());
}

void cmcEvMan::AnswerPair(int value1, int value2)
{
    if (!answers_.empty())
        answers_.back().push_back({value1, value2, {}});
}

void cmcEvMan::AnswerData(const void* data, int length)
{
    if (!answers_.empty())
        answers_.back().push_back({0, 0, Copy(data, length)});
}

bool cmcEvMan::IsQueued(int id) const
{
    for (const Queued& q : queue_)
        if (q.event.id == id && !q.delivered)
            return true;
    return false;
}

void cmcEvMan::DeliverQueue()
{
    if (inQueueDelivery_)
        return;  // nested tick (modal loop inside a listener): wait
    inQueueDelivery_ = true;
    // Clearing the flags lets entries that were deferred on the last tick go out now.
    for (Queued& q : queue_)
        q.newThisTick = false;
    // Posts made by listeners are appended with newThisTick set; the walk
    // reaches them but leaves them for the next tick.
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->delivered || it->newThisTick)
            continue;
        it->delivered = true;
        Deliver(it->event);
    }
    // Delivered entries are removed only after the walk, so the iterator stays valid during it.
    queue_.remove_if([](const Queued& q) { return q.delivered; });
    inQueueDelivery_ = false;
    Sweep();
}
