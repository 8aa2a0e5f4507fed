/*
 * Times three stages of loading an image on one full saved image: PrepareLoadedImage,
 * BuildWorkTables and BuildOrderTables. MakeFullSavedImage builds that image once per benchmark
 * from the built-in default, fills its memory groups, repeaters and your-call list, then builds
 * the order tables as a save does. The prepare and order benchmarks start each round from a fresh
 * copy, and BuildWorkTables reruns on one image.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "image/channel.h"
#include "image/default_image.h"
#include "image/dstar.h"
#include "image/eeprom.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/worktables.h"

namespace {

// A full saved image: 100 groups of 10 channels, a full repeater list sharing
// 100 gateway call signs and a full your-call list, with chains and order
// tables as a save writes them.
cmcEeprom MakeFullSavedImage()
{
    cmcEeprom image;
    LoadBuiltInDefaultImage(image, 0);
    PrepareLoadedImage(image);
    std::uint8_t* img = image.Bytes();
    InsertMemGroups(img, 0, layout::kMemGroupCount);
    for (int g = 0; g < layout::kMemGroupCount; ++g)
        AllocMemSlots(img, g, g % 90, 10);
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(img, g, layout::kRptCount / layout::kRptGroupCount);
    datCh rpt(img);
    rpt.Read(kChDefaultRpt, 0);
    for (int i = 0; i < layout::kRptCount; ++i) {
        rpt.freq = 430000000 + 25000 * (i % 400);
        char gw[9];
        // Gateway names repeat every 100 repeaters, so repeater 250 gets "GW0050 G"; only 8 bytes
        // are copied, without the terminator.
        std::snprintf(gw, sizeof gw, "GW%04d G", i % 100);
        std::memcpy(rpt.gwCall, gw, 8);
        rpt.SetInUse(true);
        rpt.Write(kChRepeater, i);
    }
    SetUrListCount(img, layout::kUrCount);
    BuildOrderTables(image);
    return image;
}

void BM_PrepareLoadedFullImage(benchmark::State& state)
{
    const cmcEeprom saved = MakeFullSavedImage();
    cmcEeprom work;
    for (auto _ : state) {
        // The copy is inside the timed loop, so its cost is counted together with the prepare
        // step.
        work = saved;
        PrepareLoadedImage(work);
        benchmark::DoNotOptimize(work.Bytes());
    }
}
BENCHMARK(BM_PrepareLoadedFullImage)->Unit(benchmark::kMicrosecond);

void BM_BuildWorkTablesFullImage(benchmark::State& state)
{
    const cmcEeprom saved = MakeFullSavedImage();
    // The image is not reset between rounds, so every round after the first runs on tables it has
    // already built.
    cmcEeprom work = saved;
    for (auto _ : state) {
        BuildWorkTables(work);
        benchmark::DoNotOptimize(work.Bytes());
    }
}
BENCHMARK(BM_BuildWorkTablesFullImage)->Unit(benchmark::kMicrosecond);

void BM_BuildOrderTablesFullImage(benchmark::State& state)
{
    cmcEeprom loaded = MakeFullSavedImage();
    // Preparation happens once outside the loop, so each round times only the copy and the order
    // tables.
    PrepareLoadedImage(loaded);
    cmcEeprom work;
    for (auto _ : state) {
        work = loaded;
        BuildOrderTables(work);
        benchmark::DoNotOptimize(work.Bytes());
    }
}
BENCHMARK(BM_BuildOrderTablesFullImage)->Unit(benchmark::kMicrosecond);

}  // namespace
