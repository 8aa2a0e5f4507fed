#include <benchmark/benchmark.h>

#include <random>

#include "image/destination.h"
#include "image/layout.h"
#include "image/versions.h"

namespace {

cmcEeprom RandomImage(int mapRev)
{
    std::mt19937 rng(42);
    cmcEeprom img;
    InitMapImage(img, mapRev == 3 ? kModelOld : kModelCurrent, mapRev);
    for (int a = 0; a < layout::kRadioMemorySize; ++a)
        img.Bytes()[a] = std::uint8_t(rng());
    img.SetByte(layout::kMapRevMark, std::uint8_t(mapRev));
    return img;
}

// Opening an older-model file: HT-77 -> revision 1 -> revision 2.
void BM_ConvertOldModelToCurrent(benchmark::State& state)
{
    const cmcEeprom in = RandomImage(3), def = RandomImage(2);
    cmcEeprom out;
    for (auto _ : state) {
        ConvertMapVersion(out, in, kModelCurrent, kMapRevCurrent, kModelOld, 3, def);
        benchmark::DoNotOptimize(out.Bytes());
    }
}
BENCHMARK(BM_ConvertOldModelToCurrent);

// Saving for the older model: revision 2 -> revision 1 -> HT-77.
void BM_ConvertCurrentToOldModel(benchmark::State& state)
{
    const cmcEeprom in = RandomImage(2);
    cmcEeprom out;
    for (auto _ : state) {
        ConvertMapVersion(out, in, kModelOld, 3, kModelCurrent, kMapRevCurrent, in);
        benchmark::DoNotOptimize(out.Bytes());
    }
}
BENCHMARK(BM_ConvertCurrentToOldModel);

void BM_LoadBandTables(benchmark::State& state)
{
    int code = 0;
    for (auto _ : state) {
        indDestination(code).LoadBandTables();
        benchmark::DoNotOptimize(CurrentBandTables().edges[0]);
        code = (code + 1) % kDestCount;
    }
    indDestination(0).LoadBandTables();
}
BENCHMARK(BM_LoadBandTables);

}  // namespace
