#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "model/model_fixture.h"

namespace {

// Every list in use: 100 memory groups of 10 channels, 2,500 repeaters in 50
// groups and 300 your-call entries, all valid (so no check stops early).
void FillImage(TestController& t)
{
    std::uint8_t* img = t.img();
    InsertMemGroups(img, 0, layout::kMemGroupCount);
    for (int g = 0; g < layout::kMemGroupCount; ++g)
        for (int slot = 0; slot < 10; ++slot)
            t.AddMemoryChannel(g, slot, 144000000 + 20000 * static_cast<std::uint32_t>(slot + 10 * (g % 20)));

    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(img, g, layout::kRptCount / layout::kRptGroupCount);
    datCh record(img);
    for (int i = 0; i < layout::kRptCount; ++i) {
        record.LoadDefault(kChDefaultRpt, i);
        char call[9];
        std::snprintf(call, sizeof call, "K%05d B", i);
        std::memcpy(record.rptCall, call, 8);
        record.freq = 440000000 + 25000 * static_cast<std::uint32_t>(i % 200);
        record.SetInUse(true);
        record.Write(kChRepeater, i);
    }
    SetUrListCount(img, layout::kUrCount);
    for (int i = 0; i < layout::kUrCount; ++i) {
        record.Read(kChYourCall, i);
        char call[9];
        std::snprintf(call, sizeof call, "W%05d ", i);
        std::memcpy(record.urCall, call, 8);
        record.Write(kChYourCall, i);
    }
}

void BM_WarningCheckFullImage(benchmark::State& state)
{
    TestController t(0);
    t.Attach();
    FillImage(t);
    t.main().SetMemoryGroupNodeCount(layout::kMemGroupCount);
    std::uint32_t errors = 0, warnings = 0;
    for (auto _ : state) {
        t.main().RunWarningCheck(&errors, &warnings);
        benchmark::DoNotOptimize(errors);
    }
    state.counters["errors"] = errors;
    state.counters["warnings"] = warnings;
}
BENCHMARK(BM_WarningCheckFullImage)->Unit(benchmark::kMillisecond);

}  // namespace
