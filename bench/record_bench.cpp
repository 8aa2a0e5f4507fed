/*
 * Measures how fast datCh decodes and encodes the records of a synthetic full image. MakeFullImage
 * builds that image from scratch, and each benchmark builds its own copy before timing starts. The
 * decode benchmarks call Read by kind and index and sum the frequencies. The encode benchmarks
 * decode every record once outside the loop, so only Write is timed. The VFO benchmark times a
 * Read followed by a Write of each record. Every benchmark reports one item per record handled.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "image/channel.h"
#include "image/dstar.h"
#include "image/layout.h"

namespace {

// A full image: 1,000 memory channels in ten groups and 2,500 repeaters in 50.
std::vector<std::uint8_t> MakeFullImage()
{
    // The image starts zero-filled, so every byte the loops below leave alone stays 0.
    std::vector<std::uint8_t> image(layout::kImageSize, 0);
    for (int ch = 0; ch < layout::kMemChCount; ++ch) {
        // Each group slot is four bytes and takes the channel number low byte first; for example,
        // channel 300 (0x12C) stores 0x2C then 0x01.
        std::uint8_t* slot = image.data() + layout::kMemGroupSlots + 4 * ch;
        slot[0] = static_cast<std::uint8_t>(ch);
        slot[1] = static_cast<std::uint8_t>(ch >> 8);
        std::uint8_t* rec = image.data() + layout::kMemCh + layout::kMemChSize * ch;
        // Frequencies rise in 12.5 kHz steps, so channel 999 gets 144000000 + 12487500 =
        // 156487500.
        PutBe32(rec, 144000000 + 12500 * ch);
        rec[9] = ch % 2 ? 5 : 0;  // DV and FM channels
        // Sixteen bytes are filled with one letter that cycles through A to Z, so channel 27 gets
        // 'B'.
        std::memset(rec + 12, 'A' + ch % 26, 16);
    }
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(image.data(), g, layout::kRptCount / layout::kRptGroupCount);
    datCh rpt(image.data());
    // The default repeater record is decoded once and used as a template. Each write below changes
    // only freq and offset. The frequency wraps every 400 repeaters, so repeater 401 gets
    // 430025000.
    rpt.Read(kChDefaultRpt, 0);
    for (int i = 0; i < layout::kRptCount; ++i) {
        rpt.freq = 430000000 + 25000 * (i % 400);
        rpt.offset = 5000000;
        rpt.Write(kChRepeater, i);
    }
    return image;
}

void BM_DecodeAllMemoryChannels(benchmark::State& state)
{
    std::vector<std::uint8_t> image = MakeFullImage();
    datCh r(image.data());
    for (auto _ : state) {
        // The sum is handed to DoNotOptimize so the reads cannot be dropped. Overflow only wraps
        // the unsigned value, and the result does not matter.
        std::uint32_t sum = 0;
        for (int i = 0; i < layout::kMemChCount; ++i)
            sum += r.Read(kChMemory, i).freq;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * layout::kMemChCount);
}
BENCHMARK(BM_DecodeAllMemoryChannels);

void BM_DecodeAllRepeaters(benchmark::State& state)
{
    std::vector<std::uint8_t> image = MakeFullImage();
    datCh r(image.data());
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int i = 0; i < layout::kRptCount; ++i)
            sum += r.Read(kChRepeater, i).freq;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * layout::kRptCount);
}
BENCHMARK(BM_DecodeAllRepeaters);

// Every record of a kind read once, then written back in each round.
void EncodeAll(benchmark::State& state, int kind, int count)
{
    std::vector<std::uint8_t> image = MakeFullImage();
    // Each element is a separate datCh over the same image, so each one keeps its own decoded
    // record between rounds.
    std::vector<datCh> records(count, datCh(image.data()));
    for (int i = 0; i < count; ++i)
        records[i].Read(kind, i);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            records[i].Write(kind, i);
        // ClobberMemory makes the writes count as done, so they cannot be elided.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_EncodeAllMemoryChannels(benchmark::State& state) { EncodeAll(state, kChMemory, layout::kMemChCount); }
BENCHMARK(BM_EncodeAllMemoryChannels);

void BM_EncodeAllRepeaters(benchmark::State& state) { EncodeAll(state, kChRepeater, layout::kRptCount); }
BENCHMARK(BM_EncodeAllRepeaters);

// The 18 VFO records: both work records expanded on read, compressed on write.
void BM_VfoReadWrite(benchmark::State& state)
{
    std::vector<std::uint8_t> image = MakeFullImage();
    datCh r(image.data());
    // The count is bands times VFOs per band.
    const int count = layout::kBandCount * layout::kVfoPerBand;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            r.Read(kChVfo, i).Write(kChVfo, i);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VfoReadWrite);

}  // namespace
