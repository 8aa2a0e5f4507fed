// The clone engine over real pseudo-terminals, on the real clock: against the
// simulated radio in a thread of this process and in a program of its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QSettings>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "bus/task.h"
#include "link/clonedrv.h"
#include "platform/serial_port.h"
#include "support/fake_port.h"
#include "support/sim_radio.h"

// Handed to posix_spawn so the radio program runs with this process's environment.
extern char** environ;

using testsupport::kSimMemorySize;
using testsupport::RadioFault;
using testsupport::SimRadio;

namespace {

// One inclusive range over the simulated radio's whole memory, from 0 to its last byte.
const AddressRange kFull[] = {{0, kSimMemorySize - 1}};
constexpr int kCom = 7;

// A private settings file in which COM7 names the terminal under test.
struct PtyRig {
    explicit PtyRig(const std::string& path)
    {
        // Points user-scope INI settings at the temporary directory first, so the COM port mapping
        // written next lands in that private file.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        testsupport::MapComPort(kCom, path);
        testsupport::ConfigureForSimRadio(drv, kCom);
        drv.SetAckTimeout(2000);
    }

    struct Outcome {
        CloneResult code;
        std::vector<std::uint8_t> image;
    };
    // Passes start a completion that copies the result code and any image. If start refuses, it
    // returns nullopt at once. Otherwise it fires due tasks every 0.5 ms of real time for up to 60
    // s, and still returns nullopt if the completion never ran.
    std::optional<Outcome> Run(const std::function<bool(cmcCloneDrv::Completion)>& start)
    {
        std::optional<Outcome> out;
        if (!start([&](dst_CDrv_Result& r) {
                out = Outcome{r.code, {}};
                // A null Bytes() means the result has no image, as after an identify, so the image
                // stays empty.
                if (r.image.Bytes())
                    out->image.assign(r.image.Bytes(), r.image.Bytes() + r.image.GetSize());
            }))
            return std::nullopt;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!out && std::chrono::steady_clock::now() < end) {
            cmcTask::FireDueTasks();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return out;
    }
    std::optional<CloneResult> Identify()
    {
        const auto r = Run([&](auto c) { return drv.StartInfo(std::move(c)); });
        return r ? std::optional(r->code) : std::nullopt;
    }
    std::optional<Outcome> Read() { return Run([&](auto c) { return drv.StartRead(kFull, std::move(c)); }); }
    std::optional<CloneResult> Write(const std::vector<std::uint8_t>& bytes)
    {
        cmcEeprom e;
        e.SetSize(static_cast<int>(bytes.size()));
        e.SetBytes(0, bytes.data(), static_cast<int>(bytes.size()));
        const auto r = Run([&](auto c) { return drv.StartWrite(e, kFull, std::move(c)); });
        return r ? std::optional(r->code) : std::nullopt;
    }

    QTemporaryDir dir;
    cmcCloneDrv drv;
};

// The radio program, its standard input and output on pipes.
struct SimProcess {
    // Spawns the radio program with one pipe as its standard input and another as its standard
    // output. It then reads the terminal path the program prints as its first line. If a pipe or
    // the spawn fails, path stays empty, and every test checks for that before going on.
    explicit SimProcess(std::vector<std::string> args)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // In the child, the read end of the input pipe becomes fd 0 and the write end of the
        // output pipe becomes fd 1. The other two ends are closed there, so that closing stdinFd
        // later gives the program end of input.
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        // The program path is passed as argv[0] as well as the file to run.
        args.insert(args.begin(), SIM_RADIO_PTY);
        std::vector<char*> argv;
        // The pointers point into the strings held by args, which outlive the posix_spawn call.
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, SIM_RADIO_PTY, &fa, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        stdinFd = in[1];
        // Stops at the first newline. The parent has already closed its copy of the output pipe's
        // write end, so if the program was never started or exits without a line, read returns 0
        // and path stays empty.
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(out[0]);
    }
    // Closes its input and waits for it to end; its exit status.
    int Finish()
    {
        // Closing the program's input is its signal to end. It is done first so that waitpid below
        // does not block forever.
        if (stdinFd >= 0)
            ::close(stdinFd);
        stdinFd = -1;
        int status = -1;
        // Resetting pid after a successful wait stops the destructor from killing a child that has
        // already been reaped. The raw wait status is returned, so 0 means the program exited
        // normally with code 0, and -1 means there was no child or the wait failed.
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
            pid = -1;
        return status;
    }
    ~SimProcess()
    {
        // Reached only when Finish was not called or its wait failed. The program is then
        // terminated and reaped so no child outlives the test.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (stdinFd >= 0)
            ::close(stdinFd);
    }
    pid_t pid = -1;
    int stdinFd = -1;
    std::string path;
};

}  // namespace

TEST(ClonePty, IdentifyReadAndWriteAgainstARadioInThisProcess)
{
    // The same rig runs on a line that echoes every byte and on one that does not.
    for (bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "echoing line" : "silent line");
        testsupport::PtySimServer server({}, echo, 0);
        ASSERT_FALSE(server.Path().empty());
        PtyRig rig(server.Path());
        // With mode 2 the identify decides the echo mode. The check below expects 1 on the echoing
        // line and 0 on the silent one.
        rig.drv.SetEchoMode(2);
        ASSERT_EQ(rig.Identify(), CloneResult::Ok);
        EXPECT_EQ(rig.drv.GetEchoMode(), echo ? 1 : 0);
        const auto read = rig.Read();
        ASSERT_TRUE(read);
        ASSERT_EQ(read->code, CloneResult::Ok);
        EXPECT_TRUE(read->image == server.Memory());
        const auto next = SimRadio::Pattern(kSimMemorySize, 77, 2);
        ASSERT_EQ(rig.Write(next), CloneResult::Ok);
        EXPECT_TRUE(server.Memory() == next);
    }
}

TEST(ClonePty, RadioProgramServesEchoedCloneAndDumpsItsMemory)
{
    QTemporaryDir dir;
    const std::string dump = dir.path().toStdString() + "/memory.bin";
    // --dump names a file the program writes its memory to when it ends. It is read back after
    // Finish.
    SimProcess sim({"--echo", "--seed", "5", "--dump", dump});
    ASSERT_FALSE(sim.path.empty());
    PtyRig rig(sim.path);
    rig.drv.SetEchoMode(2);
    ASSERT_EQ(rig.Identify(), CloneResult::Ok);
    EXPECT_EQ(rig.drv.GetEchoMode(), 1);
    const auto read = rig.Read();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->code, CloneResult::Ok);
    EXPECT_TRUE(read->image == SimRadio::Pattern(kSimMemorySize, 5, 2));
    const auto next = SimRadio::Pattern(kSimMemorySize, 6, 2);
    ASSERT_EQ(rig.Write(next), CloneResult::Ok);
    ASSERT_EQ(sim.Finish(), 0);
    std::ifstream in(dump, std::ios::binary);
    const std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(got == next);
}

TEST(ClonePty, RadioProgramFaultsGiveTheirResults)
{
    // op selects what is run: 1 identify, 2 read, 3 write.
    struct Case {
        const char* fault;
        int op;
        CloneResult code;
    } cases[] = {
        {"no-reply", 1, CloneResult::NoAnswer},       {"bad-checksum", 2, CloneResult::BadFrame},
        {"missing-address", 2, CloneResult::MissingData}, {"extra-address", 2, CloneResult::AddressError},
        {"wrong-end-count", 2, CloneResult::BadEndCount}, {"bad-ack", 3, CloneResult::BadAck},
        {"no-ack", 3, CloneResult::NoAnswer},         {"corrupt-echo", 2, CloneResult::EchoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SimProcess sim({"--echo", "--fault", c.fault});
        ASSERT_FALSE(sim.path.empty());
        PtyRig rig(sim.path);
        rig.drv.SetEchoMode(2);
        // Only no-reply fails the identify itself. Every other fault first needs a successful
        // identify, so the echo mode is settled before the failing read or write.
        if (c.op == 1) {
            EXPECT_EQ(rig.Identify(), c.code);
            continue;
        }
        ASSERT_EQ(rig.Identify(), CloneResult::Ok);
        if (c.op == 2) {
            const auto r = rig.Read();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->code, c.code);
        } else {
            EXPECT_EQ(rig.Write(SimRadio::Pattern(kSimMemorySize, 1, 2)), c.code);
        }
    }
}

TEST(ClonePty, BusyOrMissingPortIsAPortErrorAtOnce)
{
    testsupport::PtySimServer server({}, false, 0);
    ASSERT_FALSE(server.Path().empty());
    // holder keeps the terminal open, so the driver's own open fails as Busy. The identify must
    // return within 5 s instead of running through its time-outs.
    platform::TermiosPort holder;
    ASSERT_TRUE(holder.Open(server.Path(), platform::SerialLine{}));
    PtyRig rig(server.Path());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rig.Identify(), CloneResult::PortError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(rig.drv.Comm().GetOpenError(), platform::SerialOpenError::Busy);
    holder.Close();
    // Once holder has closed the terminal, the same rig identifies normally.
    EXPECT_EQ(rig.Identify(), CloneResult::Ok);

    // Rewrites the COM7 mapping in the same private settings file to a path with no device behind
    // it.
    testsupport::MapComPort(kCom, "/dev/does-not-exist-ttyUSB77");
    EXPECT_EQ(rig.Identify(), CloneResult::PortError);
}
