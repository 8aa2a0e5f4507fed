// Clone transfers against the paced simulated radio on a pseudo-terminal,
// driven by the program's own event loop and timers. Reported: the ratio of
// the transfer's time to the time the line needs for the bytes it carried
// (line_ratio, without the fixed 200 ms of opening; total_ratio with it).
// The line runs at 9600 bytes a second, ten times a 9600-baud line, so
// that a run stays short; at the real pace the engine's share is smaller.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

#include "image/eeprom.h"
#include "link/clonedrv.h"
#include "support/fake_port.h"
#include "support/sim_radio.h"

namespace {

constexpr unsigned kPace = 9600;  // bytes a second
constexpr std::uint32_t kLast = 0x7FFF;
constexpr double kOpenMs = 200;   // the two waits around opening

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "pg_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

void RunTransfer(benchmark::State& state, bool write, bool echo)
{
    App();
    testsupport::SimRadioOptions options;
    options.readRanges = {{0, kLast}};
    testsupport::PtySimServer server(options, echo, kPace);
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    testsupport::MapComPort(9, server.Path());
    const AddressRange ranges[] = {{0, kLast}};
    cmcEeprom image;
    image.SetSize(static_cast<int>(testsupport::kSimMemorySize));
    const auto pattern = testsupport::SimRadio::Pattern(testsupport::kSimMemorySize, 3, 2);
    image.SetBytes(0, pattern.data(), static_cast<int>(pattern.size()));

    cmcCloneDrv drv;
    testsupport::ConfigureForSimRadio(drv, 9);
    drv.SetSettleDelay(0);
    drv.SetEchoMode(echo ? 1 : 0);

    double lineRatio = 0, totalRatio = 0;
    int failures = 0;
    for (auto _ : state) {
        QEventLoop loop;
        CloneResult code = CloneResult::PortError;
        auto done = [&](dst_CDrv_Result& r) {
            code = r.code;
            loop.quit();
        };
        const std::size_t wireBefore = server.WireBytes();
        const auto start = std::chrono::steady_clock::now();
        if (write)
            drv.StartWrite(image, ranges, done);
        else
            drv.StartRead(ranges, done);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double lineMs = (server.WireBytes() - wireBefore) * 1000.0 / kPace;
        state.SetIterationTime(ms / 1000.0);
        if (code != CloneResult::Ok)
            ++failures;
        lineRatio = (ms - kOpenMs) / lineMs;
        totalRatio = ms / lineMs;
    }
    state.counters["line_ratio"] = lineRatio;
    state.counters["total_ratio"] = totalRatio;
    state.counters["failures"] = failures;
}

void BM_CloneReadPaced(benchmark::State& state) { RunTransfer(state, false, state.range(0) != 0); }
void BM_CloneWritePaced(benchmark::State& state) { RunTransfer(state, true, state.range(0) != 0); }

}  // namespace

BENCHMARK(BM_CloneReadPaced)->ArgName("echo")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneWritePaced)->ArgName("echo")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
