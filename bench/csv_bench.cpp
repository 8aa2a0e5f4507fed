// CSV exchange of the 1,000 memory channels: the "All" export and import as
// the user runs them (correction pass, question, warning check included),
// and the file part alone (writing the lines, reading them into the groups).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "csv/csv_commands.h"
#include "csv/csv_frame.h"
#include "csv/csv_text.h"
#include "image/steps.h"
#include "model/model_fixture.h"
#include "settings/recent.h"

namespace {

// 1,000 channels in 10 groups of FM, FM-N, DV and AM channels with the fields
// of their modes, the "All" commands of the memory groups selected.
class FullChannelList {
public:
    FullChannelList()
    {
        t.Attach();
        previous_ = indMain::Install(&t.main());
        platform::SystemLocale locale;
        locale.listSeparator = ',';
        locale.decimalSeparator = '.';
        locale.shortDateFormat = "yyyy/MM/dd";
        platform::SetSystemLocale(locale);
        t.main().InitSeparators();
        t.ui.selected = "GI_Sheet,2,0";

        const std::uint8_t modes[] = {kModeFm, kModeFmN, kModeDv, kModeAm};
        InsertMemGroups(t.img(), 0, 10);
        for (int k = 0; k < 1000; ++k) {
            const std::uint8_t mode = modes[k % 4];
            const std::uint32_t freq = mode == kModeAm   ? 118000000 + 25000 * std::uint32_t(k % 300)
                                       : mode == kModeDv ? 430000000 + 6250 * std::uint32_t(k % 800)
                                                         : 144000000 + 5000 * std::uint32_t(k % 600);
            datCh c = t.AddMemoryChannel(k / 100, k % 100, freq);
            c.mode = mode;
            char text[17];
            std::snprintf(text, sizeof text, "CHANNEL %03d", k);
            std::memcpy(c.name, text, std::strlen(text));
            c.toneMode = std::uint8_t(k % 10);
            c.toneFreqIdx = std::uint8_t(k % 50);
            c.dtcsCode = std::uint8_t(k % 104);
            std::snprintf(text, sizeof text, "JA%dX%03d", k % 10, k);
            std::memcpy(c.urCall, text, 8);
            std::memcpy(c.rpt1Call, "JP1YIU B", 8);
            std::memcpy(c.rpt2Call, "JP1YIU G", 8);
            c.Write(kChMemory, c.index);
        }
        path = dir.filePath("channels.csv").toStdString();
    }
    ~FullChannelList() { indMain::Install(previous_); }

    TestController t;
    QTemporaryDir dir;
    std::string path;

private:
    indMain* previous_;
};

void BM_CsvExport1000Channels(benchmark::State& state)
{
    FullChannelList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportCsvToFile(list.path, true));
        list.t.boxes.Clear();
    }
}
BENCHMARK(BM_CsvExport1000Channels)->Unit(benchmark::kMillisecond);

void BM_CsvImport1000Channels(benchmark::State& state)
{
    FullChannelList list;
    ExportCsvToFile(list.path, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportCsvFromFile(list.path, true));
        list.t.boxes.Clear();
    }
    state.counters["channels"] = GetMemChTotal(list.t.img());
}
BENCHMARK(BM_CsvImport1000Channels)->Unit(benchmark::kMillisecond);

// The lines alone: formatted and written, read and stored.
void BM_CsvWriteLines1000Channels(benchmark::State& state)
{
    FullChannelList list;
    stCsvInfo request;
    BuildCsvInfo(request, true);
    int row = 0;
    GetCsvHandlerRow(row, nullptr, request);
    const stCsvHandler& handler = GetCsvHandler(row);
    handler.prepare(request, nullptr, true);
    for (auto _ : state) {
        cmcCsvWriter file;
        file.Open(list.path);
        file.Write(handler.makeHeader(request));
        benchmark::DoNotOptimize(handler.writeLines(file, request));
        file.Commit();
    }
}
BENCHMARK(BM_CsvWriteLines1000Channels)->Unit(benchmark::kMillisecond);

void BM_CsvReadLines1000Channels(benchmark::State& state)
{
    FullChannelList list;
    ExportCsvToFile(list.path, true);
    cmcLoadFile load;
    load.Load(list.path);
    stCsvInfo request;
    BuildCsvInfo(request, true);
    int row = 0;
    GetCsvHandlerRow(row, nullptr, request);
    const stCsvHandler& handler = GetCsvHandler(row);
    std::vector<std::string> titles;
    SplitCsvLine(load.GetLineAt(0), CsvListSeparator(), titles);
    handler.parseHeader(load.GetLineAt(0));
    for (auto _ : state) {
        cmcCsvReader lines(load, CsvListSeparator(), static_cast<int>(titles.size()));
        handler.prepare(request, &lines, true);
        stCsvReadResult result;
        handler.readLines(result, lines, request);
        benchmark::DoNotOptimize(result.stored);
    }
    state.counters["channels"] = GetMemChTotal(list.t.img());
}
BENCHMARK(BM_CsvReadLines1000Channels)->Unit(benchmark::kMillisecond);

}  // namespace
