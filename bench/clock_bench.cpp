#include <benchmark/benchmark.h>

#include "platform/clock.h"

// Cost of reading the program's clock, which every timer and time-out does.
static void BM_TickCount(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::TickCount());
}
BENCHMARK(BM_TickCount);
