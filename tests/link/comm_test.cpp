#include <gtest/gtest.h>

#include "bus/task.h"
#include "link/comm.h"
#include "platform/clock.h"
#include "support/fake_port.h"

using testsupport::FakePortEnv;
using testsupport::SimLine;
using testsupport::SimRadio;

namespace {

// A port on a simulated line (bytesPerSecond 0: the line never drains) with
// the clock the tasks run on.
struct PortRig {
    explicit PortRig(unsigned bytesPerSecond) : line(radio, false, bytesPerSecond), env(line) {}

    // One 10 ms step of the clock, with the tasks that fall due.
    void Step()
    {
        clock.Advance(10);
        cmcTask::FireDueTasks();
    }

    platform::ManualClock clock;
    SimRadio radio;
    SimLine line;
    FakePortEnv env;
    cmcComm comm;
};

}  // namespace

TEST(Comm, SettingsTextsOpenWithTheirLineOrAreRefused)
{
    platform::ManualClock clock;
    SimRadio radio;
    SimLine line(radio, false, 0);
    FakePortEnv env(line);
    struct Case {
        const char* text;
        bool opens;
        int baud = 0, dataBits = 0, stopBits = 0;
        char parity = 0;
    } cases[] = {
        {"9600,N,8,1", true, 9600, 8, 0, 'N'},
        {"9600,n,3,1.5", true, 9600, 4, 1, 'N'},
        {"19200,e,9,2", true, 19200, 8, 2, 'E'},
        {"4800,O,7,x", true, 4800, 7, 0, 'O'},
        {"0,N,8,1", false},
        {"-9600,N,8,1", false},
        {"fast,N,8,1", false},
        {"9600,N,8", false},
        {"9600,Q,8,1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        cmcComm comm;
        EXPECT_EQ(comm.Open(3, c.text), c.opens) << c.text;
        EXPECT_EQ(comm.IsOpen(), c.opens) << c.text;
        EXPECT_EQ(env.openNow, c.opens ? 1 : 0) << c.text;
        if (c.opens) {
            EXPECT_EQ(env.lastLine.baud, c.baud) << c.text;
            EXPECT_EQ(env.lastLine.dataBits, c.dataBits) << c.text;
            EXPECT_EQ(env.lastLine.stopBits, c.stopBits) << c.text;
            EXPECT_EQ(env.lastLine.parity, c.parity) << c.text;
        }
    }
    EXPECT_EQ(cmcComm::GetField("a,,c", ',', 1), std::optional<std::string>(""));
    EXPECT_EQ(cmcComm::GetField("a,,c", ',', 2), std::optional<std::string>("c"));
    EXPECT_EQ(cmcComm::GetField("a,,c", ',', 3), std::nullopt);
}

TEST(Comm, OpenTwiceKeepsThePortAndCloseIsHarmless)
{
    PortRig rig(0);
    FakePortEnv& env = rig.env;
    cmcComm& comm = rig.comm;
    EXPECT_EQ(comm.Close(), 0);
    ASSERT_TRUE(comm.Open(3, "9600,N,8,1"));
    EXPECT_FALSE(comm.Open(3, "9600,N,8,1"));
    EXPECT_TRUE(comm.IsOpen());
    std::uint8_t b[4];
    EXPECT_EQ(comm.Read(b, 4), 0);
    comm.Close();
    comm.Close();
    EXPECT_EQ(env.openNow, 0);
    EXPECT_FALSE(comm.Open(4, "9600,N,8,1"));  // no device for COM4
}

TEST(Comm, OutputGoesInChunksAsTheDriverEmpties)
{
    PortRig rig(960);
    cmcComm& comm = rig.comm;
    ASSERT_TRUE(comm.Open(3, "9600,N,8,1"));
    std::vector<std::uint8_t> bytes(3000, 0x11);
    comm.Send(bytes.data(), 3000);
    EXPECT_EQ(comm.GetOutQueue(), 1024u);
    EXPECT_EQ(comm.GetPendingOutput(), 3000);
    std::vector<unsigned> chunks;
    unsigned last = 1024;
    while (comm.GetPendingOutput() > 0 && rig.clock.Now() < 10000) {
        rig.Step();
        const unsigned q = comm.GetOutQueue();
        if (q > last)
            chunks.push_back(q);
        last = q;
        EXPECT_LE(q, 1024u);
    }
    EXPECT_EQ(comm.GetPendingOutput(), 0);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_GE(chunks[0], 1000u);  // the next 1024 went once the driver had emptied
    EXPECT_LE(chunks[1], 952u);
    EXPECT_FALSE(comm.HasWriteError());
}

TEST(Comm, OutputThatCannotMoveBecomesAWriteErrorAfterItsTime)
{
    PortRig rig(0);
    FakePortEnv& env = rig.env;
    cmcComm& comm = rig.comm;
    env.stallWrites = true;
    ASSERT_TRUE(comm.Open(3, "9600,N,8,1"));
    const std::uint8_t bytes[100] = {};
    comm.Send(bytes, 100);
    // 100 bytes at 10 ms each plus 3 s may pass without a byte leaving.
    while (rig.clock.Now() < 3990) {
        rig.Step();
    }
    EXPECT_FALSE(comm.HasWriteError());
    env.stallWrites = false;  // a partial write then moves again
    env.driverCapacity = 40;
    rig.Step();
    EXPECT_EQ(comm.GetPendingOutput(), 60);
    env.stallWrites = true;
    while (rig.clock.Now() < 9000 && !comm.HasWriteError()) {
        rig.Step();
    }
    EXPECT_TRUE(comm.HasWriteError());
    EXPECT_GE(rig.clock.Now(), 4000u + 3600u);  // counted again from the last byte that moved
    comm.Close();
    EXPECT_FALSE(comm.HasWriteError());
}

// The driver took every byte, then the line stopped: the pump goes on
// watching the driver's queue and, once it has stood still for the line time
// of what it holds plus 3 s, reports the write as failed.
TEST(Comm, OutputHeldByTheDriverIsWatchedUntilItLeaves)
{
    PortRig rig(960);
    FakePortEnv& env = rig.env;
    cmcComm& comm = rig.comm;
    ASSERT_TRUE(comm.Open(3, "9600,N,8,1"));
    env.lineStalled = true;
    const std::uint8_t bytes[100] = {};
    comm.Send(bytes, 100);
    EXPECT_EQ(comm.GetOutQueue(), 100u);  // all with the driver, none left here
    while (rig.clock.Now() < 3990) {
        rig.Step();
    }
    EXPECT_FALSE(comm.HasWriteError());
    while (rig.clock.Now() < 9000 && !comm.HasWriteError()) {
        rig.Step();
    }
    EXPECT_TRUE(comm.HasWriteError());
    EXPECT_LT(rig.clock.Now(), 4100u);

    // A line that moves again empties the queue without a write error.
    comm.Close();
    env.lineStalled = false;
    ASSERT_TRUE(comm.Open(3, "9600,N,8,1"));
    comm.Send(bytes, 100);
    const std::uint32_t sent = rig.clock.Now();
    while (comm.GetPendingOutput() > 0 && rig.clock.Now() - sent < 9000) {
        rig.Step();
    }
    EXPECT_EQ(comm.GetPendingOutput(), 0);
    EXPECT_FALSE(comm.HasWriteError());
}
