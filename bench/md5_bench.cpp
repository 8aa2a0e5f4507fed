// MD5 throughput over the size of a full radio image (256,576 bytes), fed in
// pieces of 69 bytes (a clone file's data line: address, count, 64 data
// bytes) and in large blocks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "base/md5.h"

static void BM_Md5(benchmark::State& state)
{
    const std::size_t total = 256576;
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> data(total);
    for (std::size_t i = 0; i < total; ++i)
        data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    for (auto _ : state) {
        Md5Context ctx;
        Md5Init(ctx);
        for (std::size_t at = 0; at < total; at += piece)
            Md5Update(ctx, data.data() + at, std::min(piece, total - at));
        Md5Final(ctx);
        benchmark::DoNotOptimize(ctx.digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_Md5)->Arg(69)->Arg(4096);
