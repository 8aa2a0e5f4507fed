#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <memory>

#include "bus/task.h"
#include "platform/clock.h"
#include "support/test_env.h"

TEST(Task, IntervalZeroRunsAtOneMillisecondAndNegativeStops)
{
    platform::ManualClock clock(0);
    cmcTask task;
    int calls = 0;
    task.SetCallback([&](cmcTask*) { ++calls; });
    EXPECT_TRUE(task.IsStopped());
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 0);

    task.SetInterval(0);
    EXPECT_FALSE(task.IsStopped());
    EXPECT_EQ(task.Interval(), 0);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 0);  // not yet 1 ms
    clock.Advance(1);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);

    task.SetInterval(-1);
    EXPECT_TRUE(task.IsStopped());
    clock.Advance(50);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);

    task.Detach();
    task.SetInterval(5);
    clock.Advance(5);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);  // no callback after Detach
}

TEST(Task, DeleteLaterInsideOwnCallbackDeletesOnNextTickWithoutAnotherCall)
{
    platform::ManualClock clock(0);
    auto* task = new cmcTask;
    int calls = 0;
    // The callback holds the token; it goes away when the task is deleted.
    auto token = std::make_shared<int>(0);
    task->SetCallback([&calls, token](cmcTask* self) {
        ++calls;
        self->DeleteLater();
        EXPECT_TRUE(self->IsInCallback());
    });
    std::weak_ptr<int> watch = token;
    token.reset();
    task->SetInterval(10);
    clock.Advance(10);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);
    ASSERT_FALSE(watch.expired());
    ASSERT_TRUE(task->IsDeleteRequested());
    cmcTask::FireDueTasks();  // the next tick deletes it
    EXPECT_TRUE(watch.expired());
    clock.Advance(100);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);
}

TEST(Task, DisposeFreesAtOnceOrAfterTheRunningCallback)
{
    platform::ManualClock clock(0);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;

    // Outside a callback the task goes at once.
    auto* idle = new cmcTask;
    idle->SetCallback([token](cmcTask*) {});
    token.reset();
    cmcTask::Dispose(idle);
    EXPECT_TRUE(watch.expired());
    cmcTask::Dispose(nullptr);

    // An owner destroyed from inside its task's callback: the task outlives
    // the callback and goes on the next tick, never calling back again.
    int calls = 0;
    auto* running = new cmcTask;
    running->SetCallback([&calls](cmcTask* self) {
        ++calls;
        cmcTask::Dispose(self);
        EXPECT_TRUE(self->IsInCallback());  // still alive here
    });
    running->SetInterval(10);
    clock.Advance(10);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(running->IsDeleteRequested());
    cmcTask::FireDueTasks();  // deletes it
    clock.Advance(100);
    cmcTask::FireDueTasks();
    EXPECT_EQ(calls, 1);
}

TEST(Task, TickDuringRunningCallbackIsDropped)
{
    cmcTask task;
    int calls = 0;
    task.SetCallback([&](cmcTask* self) {
        ++calls;
        self->Fire();  // e.g. a modal loop inside the callback
    });
    task.SetInterval(1);
    task.Fire();
    EXPECT_EQ(calls, 1);
}

TEST(Task, PlainFunctionCallbackGetsContextAndTask)
{
    cmcTask task;
    struct Ctx { cmcTask* seen = nullptr; int n = 0; } ctx;
    task.SetCallback(+[](void* c, cmcTask* t) {
        auto* x = static_cast<Ctx*>(c);
        x->seen = t;
        ++x->n;
    }, &ctx);
    task.Fire();
    EXPECT_EQ(ctx.seen, &task);
    EXPECT_EQ(ctx.n, 1);
}

TEST(Task, RunsOnTheQtEventLoop)
{
    // A task enabled before the application exists starts with it (when this
    // test runs in a process of its own, as under ctest; in a shared process
    // the application may exist already, and the task starts at once).
    cmcTask early;
    int earlyCalls = 0;
    early.SetCallback([&](cmcTask*) { ++earlyCalls; });
    early.SetInterval(1);
    testsupport::EnsureCoreApp();
    auto* task = new cmcTask;
    int calls = 0;
    task->SetCallback([&](cmcTask* self) {
        if (++calls == 2)
            self->DeleteLater();
    });
    task->SetInterval(0);
    QElapsedTimer t;
    t.start();
    while ((calls < 2 || earlyCalls == 0) && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(calls, 2);
    EXPECT_GT(earlyCalls, 0);
    // Let the deletion tick run inside the timer signal.
    t.restart();
    while (t.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(calls, 2);
}

TEST(Tick, RemainingTimeAcrossWrapAroundAndExpiry)
{
    struct Case {
        std::uint32_t start, duration, advance, remaining;
    };
    const Case cases[] = {
        {1000, 500, 0, 500},
        {1000, 500, 499, 1},
        {1000, 500, 500, 0},
        {0xFFFFFFFFu, 300, 1, 299},   // counter wrapped to 0
        {0xFFFFFF00u, 0x200, 0x180, 0x80},
        {0xFFFFFF00u, 0x200, 0x200, 0},
    };
    for (const Case& c : cases) {
        platform::ManualClock clock(c.start);
        cmcTick tick;
        EXPECT_EQ(tick.GetRemaining(), 0u);
        tick.Start(c.duration);
        clock.Advance(c.advance);
        EXPECT_EQ(tick.GetRemaining(), c.remaining) << c.start << "+" << c.advance;
        EXPECT_EQ(tick.IsRunning(), c.remaining != 0);
    }
}
