/*
 * Exercises the event bus cmcEvMan, whose listeners are either a member function bound to an
 * object or a plain function with a context pointer. A listener receives a stEvent in one of three
 * ways: Send delivers it at once, Post queues it for DeliverQueue or the bus's 10 ms delivery
 * timer, and Ask delivers it and hands back the first answer by value. Probe appends "name:id" to
 * a vector that several probes share, so each test can compare the order of delivery against an
 * expected list. Its optional action lets a listener change the bus while it is being called. The
 * last tests cover the process-wide bus that Instance and Create make and Destroy removes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bus/evman.h"
#include "platform/clock.h"

namespace {

// A listener that records what it sees and runs an optional action.
struct Probe {
    // Prefix of each log entry, so entries from different probes can be told apart.
    std::string name;
    // Not owned; pointing several probes at one vector records how their calls interleave.
    std::vector<std::string>* log;
    // Empty by default; when set, it runs after the entry is logged and gets the probe itself and
    // the event.
    std::function<void(Probe&, const stEvent&)> action;

    void OnEvent(const stEvent& e)
    {
        // Logging happens before the action, so a probe that removes itself still leaves its
        // entry.
        log->push_back(name + ":" + std::to_string(e.id));
        if (action)
            action(*this, e);
    }
};

}  // namespace

// Listeners are called newest first. Registering A a second time adds no second entry; it moves A
// ahead of B, so event 18 reaches A and then B, once each.
TEST(EvMan, NewestListenerFirstAndRegisteringAgainMovesToFront)
{
    cmcEvMan bus;
    std::vector<std::string> log;
    Probe a{"A", &log, {}}, b{"B", &log, {}};
    bus.Listen<&Probe::OnEvent>(&a);
    bus.Listen<&Probe::OnEvent>(&b);
    bus.Send(17, 0, 0);
    bus.Listen<&Probe::OnEvent>(&a);
    bus.Send(18, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"B:17", "A:17", "A:18", "B:18"}));
}

// B is registered last and so is called first on event 1. A, removed during that delivery, is not
// called afterwards. C was registered before the send, but B's call moves it to the front, which
// delivery has already passed, so C is skipped for event 1 and first called on event 2.
TEST(EvMan, ListenerRemovedDuringDeliveryIsNotCalledAgainAndAddedOneWaits)
{
    cmcEvMan bus;
    std::vector<std::string> log;
    Probe a{"A", &log, {}}, b{"B", &log, {}}, c{"C", &log, {}};
    bus.Listen<&Probe::OnEvent>(&a);
    bus.Listen<&Probe::OnEvent>(&c);
    // B (called first) removes itself and A, and registers C again.
    b.action = [&](Probe& self, const stEvent&) {
        // A listener may remove itself while it is being called.
        bus.Unlisten<&Probe::OnEvent>(&self);
        bus.Unlisten<&Probe::OnEvent>(&a);
        bus.Listen<&Probe::OnEvent>(&c);
    };
    bus.Listen<&Probe::OnEvent>(&b);
    bus.Send(1, 0, 0);
    bus.Send(2, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"B:1", "C:2"}));
}

// DeliverQueue delivers the events that were queued when it started, in posting order. An event
// posted by a listener during that delivery stays queued until the next call.
TEST(EvMan, PostingDuringQueueDeliveryWaitsForTheNextTick)
{
    cmcEvMan bus;
    std::vector<std::string> log;
    Probe a{"A", &log, {}};
    a.action = [&](Probe&, const stEvent& e) {
        if (e.id == 60)
            bus.Post(57, 0, 0);
    };
    bus.Listen<&Probe::OnEvent>(&a);
    bus.Post(60, 0, 0);
    // PostText queues an event that carries two parameters and a copy of the text.
    bus.PostText(63, 1, 5, "Group 01");
    EXPECT_TRUE(bus.IsQueued(63));
    EXPECT_TRUE(log.empty());
    bus.DeliverQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"A:60", "A:63"}));
    EXPECT_TRUE(bus.IsQueued(57));
    EXPECT_FALSE(bus.IsQueued(60));
    bus.DeliverQueue();
    EXPECT_EQ(log.back(), "A:57");
    EXPECT_FALSE(bus.IsQueued(57));
}

// Sent and posted events record their mode, their parameters and a copy of their data. Event 55
// with a null pointer carries no data even though its length is 5. PostData takes no parameters,
// so p1 arrives as 0.
TEST(EvMan, EventsCarryModeParametersAndDataCopies)
{
    cmcEvMan bus;
    std::vector<stEvent> seen;
    // The unary plus turns the captureless lambda into a plain function pointer, the form that
    // Listen takes together with a context pointer.
    auto f = +[](void* ctx, const stEvent& e) { static_cast<std::vector<stEvent>*>(ctx)->push_back(e); };
    bus.Listen(f, &seen);
    std::string text = "abc";
    bus.SendText(12, 3, 4, text);
    text = "xyz";  // the event holds its own copy
    const unsigned char bytes[3] = {1, 0, 2};
    bus.SendData(55, 1, 2, bytes, 3);
    bus.SendData(55, 1, 2, nullptr, 5);  // no data without a pointer
    bus.PostData(50, bytes, 3);
    bus.DeliverQueue();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].mode, stEvent::Sent);
    EXPECT_EQ(seen[0].Text(), "abc");
    // The length is 4 for the three characters of "abc" because the terminating null is kept, just
    // as AnswerData("param", 6) keeps its sixth byte.
    EXPECT_EQ(seen[0].length(), 4);
    EXPECT_EQ(seen[1].length(), 3);
    // The zero byte in the middle is kept, so the compared string is built with an explicit length
    // of 3.
    EXPECT_EQ(seen[1].data, std::string("\x01\x00\x02", 3));
    EXPECT_FALSE(seen[2].HasData());
    EXPECT_EQ(seen[3].mode, stEvent::Posted);
    EXPECT_EQ(seen[3].p1, 0);
    EXPECT_EQ(seen[3].length(), 3);
    // Unlisten needs the same function and context that were given to Listen; after it, Send no
    // longer reaches the vector.
    bus.Unlisten(f, &seen);
    bus.Send(1, 0, 0);
    EXPECT_EQ(seen.size(), 4u);
}

// Ask with no listener gives no value. For event 14 the newer probe is called first; inside its
// call it makes a second ask, which the older probe answers with data, and then it answers with a
// pair itself.
TEST(EvMan, AskReturnsFirstAnswerByValueAndNests)
{
    cmcEvMan bus;
    EXPECT_FALSE(bus.Ask(14, 0, 0).has_value());

    std::vector<std::string> log;
    Probe older{"old", &log, {}}, newer{"new", &log, {}}, nester{"nest", &log, {}};
    older.action = [&](Probe&, const stEvent& e) {
        if (e.id == 14)
            bus.AnswerPair(1, 2);
        if (e.id == 15)
            bus.AnswerData("param", 6);
    };
    newer.action = [&](Probe&, const stEvent& e) {
        if (e.id != 14)
            return;
        EXPECT_EQ(e.mode, stEvent::Asked);
        // An ask made while answering has its own answers.
        auto inner = bus.Ask(15, 0, 0);
        ASSERT_TRUE(inner.has_value());
        // c_str stops at the stored null, so "param" matches even though the data holds six bytes.
        EXPECT_EQ(std::string(inner->data.c_str()), "param");
        bus.AnswerPair(7, 8);
    };
    bus.Listen<&Probe::OnEvent>(&older);
    bus.Listen<&Probe::OnEvent>(&newer);
    auto first = bus.Ask(14, 0, 0);
    auto second = bus.Ask(15, 0, 0);
    ASSERT_TRUE(first && second);
    // The first answer survives a later ask.
    EXPECT_EQ(first->value1, 7);
    EXPECT_EQ(first->value2, 8);
    EXPECT_EQ(second->data, std::string("param\0", 6));
    // Answers outside an ask go nowhere: the next ask that no listener
    // answers still gets no answer.
    bus.Answer(3);
    bus.AnswerPair(4, 5);
    EXPECT_FALSE(bus.Ask(16, 0, 0).has_value());
}

// The bus is destroyed while event 17 is still queued, and the listener is never called.
TEST(EvMan, DestroyedBusDropsQueuedEvents)
{
    std::vector<std::string> log;
    Probe a{"A", &log, {}};
    {
        cmcEvMan bus;
        bus.Listen<&Probe::OnEvent>(&a);
        bus.Post(17, 0, 0);
    }
    EXPECT_TRUE(log.empty());
}

// ManualClock starts the clock at 100 and moves only when Advance is called. FireDueTasks runs the
// delivery timer only once its full 10 ms have passed: 9 ms is not enough, 10 ms is.
TEST(EvMan, DeliveryTimerRunsEveryTenMilliseconds)
{
    platform::ManualClock clock(100);
    cmcEvMan bus;
    std::vector<std::string> log;
    Probe a{"A", &log, {}};
    bus.Listen<&Probe::OnEvent>(&a);
    EXPECT_EQ(bus.DeliveryTimer().Interval(), 10);
    bus.Post(17, 0, 0);
    clock.Advance(9);
    cmcTask::FireDueTasks();
    EXPECT_TRUE(log.empty());
    clock.Advance(1);
    cmcTask::FireDueTasks();
    EXPECT_EQ(log, (std::vector<std::string>{"A:17"}));
}

TEST(EvMan, ProcessWideInstanceIsCreatedOnceAndCanBeDestroyed)
{
    // Destroy is called first so the test starts with no process-wide bus, whatever earlier tests
    // left behind.
    cmcEvMan::Destroy();
    cmcEvMan& a = cmcEvMan::Instance();
    cmcEvMan::Create();  // already there: no new bus
    EXPECT_EQ(&a, &cmcEvMan::Instance());
    cmcEvMan::Destroy();
}

// EXPECT_EXIT runs the block in a child process. Exit code 0 shows that the teardown of the live
// bus and its timer at std::exit finishes without crashing.
TEST(EvManDeathTest, ProcessWideBusLeftAliveIsDestroyedCleanlyAtExit)
{
    // The bus owns a timer task; both are torn down among the static objects
    // at exit, in whatever order those go.
    EXPECT_EXIT(
        {
            cmcEvMan::Destroy();
            cmcEvMan::Instance().Post(1, 0, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
