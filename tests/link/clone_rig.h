#pragma once
// Runs the clone engine in-process against a simulated radio on a fake port,
// on a hand-driven clock: every tick advances the clock by 10 ms and fires
// the due timers, so time-outs are exact and no test waits in real time.
#include <functional>
#include <optional>
#include <vector>

#include "bus/task.h"
#include "link/clonedrv.h"
#include "platform/clock.h"
#include "support/fake_port.h"
#include "support/sim_radio.h"

struct CloneOutcome {
    CloneResult code = CloneResult::PortError;
    int word1 = 0, word2 = 0;
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> image;
    int receivedMapBytes = 0;
    std::uint32_t endedAt = 0;  // clock at the completion
};

struct CloneRig {
    explicit CloneRig(testsupport::SimRadioOptions options = {}, bool echo = false, unsigned rate = 0)
        : radio(std::move(options)), line(radio, echo, rate), env(line)
    {
        testsupport::ConfigureForSimRadio(drv, 3);
        drv.SetWaitFunction([this](unsigned ms) { clock.Advance(ms); });
    }

    // Starts an operation and ticks until its completion (or the limit).
    std::optional<CloneOutcome> Run(const std::function<bool(cmcCloneDrv::Completion)>& start,
                                    std::uint32_t limitMs = 3600000)
    {
        std::optional<CloneOutcome> out;
        const bool started = start([&](dst_CDrv_Result& r) {
            CloneOutcome o;
            o.code = r.code;
            o.word1 = r.word1;
            o.word2 = r.word2;
            o.info.assign(r.info.GetData(), r.info.GetData() + r.info.GetCount());
            const std::uint8_t* b = r.image.Bytes();
            if (b)
                o.image.assign(b, b + r.image.GetSize());
            o.receivedMapBytes = r.receivedMap.GetCount();
            o.endedAt = clock.Now();
            out = std::move(o);
        });
        if (!started)
            return std::nullopt;
        const std::uint32_t begin = clock.Now();
        while (!out && clock.Now() - begin < limitMs) {
            Step();
            maxPending = std::max(maxPending, drv.Comm().GetPendingOutput());
        }
        return out;
    }
    // One 10 ms step of the clock, with the tasks that fall due.
    void Step()
    {
        clock.Advance(10);
        cmcTask::FireDueTasks();
    }

    std::optional<CloneOutcome> Identify()
    {
        return Run([&](cmcCloneDrv::Completion c) { return drv.StartInfo(std::move(c)); });
    }
    std::optional<CloneOutcome> Read(AddressRangeList ranges)
    {
        return Run([&](cmcCloneDrv::Completion c) { return drv.StartRead(ranges, std::move(c)); });
    }
    std::optional<CloneOutcome> Write(const cmcEeprom& image, AddressRangeList ranges)
    {
        return Run([&](cmcCloneDrv::Completion c) { return drv.StartWrite(image, ranges, std::move(c)); });
    }

    platform::ManualClock clock{5000};
    testsupport::SimRadio radio;
    testsupport::SimLine line;
    testsupport::FakePortEnv env;
    cmcCloneDrv drv;
    int maxPending = 0;
};

inline cmcEeprom ImageOf(const std::vector<std::uint8_t>& bytes)
{
    cmcEeprom e;
    e.SetSize(static_cast<int>(bytes.size()));
    e.SetBytes(0, bytes.data(), static_cast<int>(bytes.size()));
    return e;
}
