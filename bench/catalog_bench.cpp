// Catalog look-ups: a forward walk through every section of a 5,000-line
// table, and random keys.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/gtex.h"

namespace {

struct Table {
    std::vector<std::string> text;
    std::vector<const char*> lines;
    std::vector<std::string> keys;

    Table()
    {
        // 1,000 sections of a key line and 4 text lines: 5,000 lines.
        for (int s = 0; s < 1000; ++s) {
            keys.push_back("GI_Sheet_Bench_" + std::to_string(s));
            text.push_back("#" + keys.back());
            for (int l = 0; l < 4; ++l)
                text.push_back("{(%CL_Null)S^}Line " + std::to_string(l) + " of section " + std::to_string(s));
        }
        text.push_back("#End_Of_Ovl");
        for (const std::string& t : text)
            lines.push_back(t.c_str());
    }
};

const Table& BenchTable()
{
    static const Table table;
    return table;
}

void BM_CatalogForwardWalk(benchmark::State& state)
{
    const Table& t = BenchTable();
    cmcGTex cat;
    cat.SetSource(t.lines.data(), t.lines.size());
    std::size_t lookups = 0;
    for (auto _ : state) {
        for (const std::string& key : t.keys)
            for (int l = 0; l < 4; ++l)
                benchmark::DoNotOptimize(cat.GetLine(key, l));
        lookups += t.keys.size() * 4;
    }
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CatalogForwardWalk);

void BM_CatalogRandomKeys(benchmark::State& state)
{
    const Table& t = BenchTable();
    cmcGTex cat;
    cat.SetSource(t.lines.data(), t.lines.size());
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, t.keys.size() - 1);
    std::size_t lookups = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cat.GetText(t.keys[pick(rng)]));
        ++lookups;
    }
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CatalogRandomKeys);

}  // namespace
