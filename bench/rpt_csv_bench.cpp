// Importing a repeater list file of 2,500 lines (an export of a full list
// of DV repeaters in 50 groups) by each import method, into an empty list
// (arg 0) and over the same 2,500 repeaters (arg 1), where the methods that
// keep USE(FROM) settings or merge match every line against the old list.
// The file is loaded once; a run parses the title line and reads the lines
// into the image, as the import does between its question and its messages.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

#include "csv/csv_file.h"
#include "csv/csv_frame.h"
#include "csv/csv_text.h"
#include "csv/rpt_import_mode.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "settings/environ.h"
#include "settings/recent.h"
#include "support/scripted_msgbox.h"
#include "support/test_env.h"

namespace {

// This handler index is used both to write the export and to read it back, so both directions use
// the same repeater handler.
constexpr int kRepeaterRow = 4;

// FullList is built once. It holds the controller, snapshots of the image with no repeaters
// (empty) and with all of them (full), and the exported file loaded in memory.
struct FullList {
    FullList()
    {
        testsupport::EnsureCoreApp();
        Environ().destination = stDestInfo{0, 0, 0};
        // The list and decimal separators are fixed so the file is written and parsed with the
        // same separators on any machine.
        platform::SystemLocale locale;
        locale.listSeparator = ',';
        locale.decimalSeparator = '.';
        platform::SetSystemLocale(locale);
        controller = std::make_unique<indMain>();
        controller->LoadDefaultImage();
        controller->ResetImage();
        controller->InitSeparators();
        indMain::Install(controller.get());

        std::uint8_t* image = controller->CurrentBytes();
        // Setting every group count to zero leaves no repeaters, and that state is saved as the
        // empty snapshot.
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            SetRptGroupCount(image, g, 0);
        empty = controller->CurrentImage();
        datCh r(image);
        for (int i = 0; i < layout::kRptCount; ++i) {
            // Repeater i goes into group i / 50, so repeater 149 lands in group 2, giving 50
            // groups of 50.
            InsertRepeaterEntry(image, i / 50, i);
            r.Read(kChRepeater, i);
            // Call signs JA100000 through JA102499 are all different from each other.
            const std::string call = "JA" + std::to_string(100000 + i);
            std::copy(call.begin(), call.end(), r.rptCall);
            r.rptMode = 2;
            // The frequency wraps every 900 repeaters in 10 kHz steps, so repeater 905 gets
            // 430050000.
            r.freq = 430000000 + 10000 * static_cast<std::uint32_t>(i % 900);
            r.duplex = 1;
            r.offset = 5000000;
            // useFrom alternates 0 and 1, so half of the old list has it set.
            r.useFrom = i % 2;
            r.Write(kChRepeater, i);
        }
        full = controller->CurrentImage();

        stCsvInfo request = Request(kRptImportRewrite);
        const stCsvHandler& handler = GetCsvHandler(kRepeaterRow);
        const std::string path = (dir.path() + "/repeaters.csv").toStdString();
        cmcCsvWriter file;
        // Any failure to write the export aborts, because otherwise every run would read a missing
        // or partial file.
        if (!file.Open(path) || !file.Write(handler.makeHeader(request)) || !handler.writeLines(file, request) ||
            !file.Commit())
            std::abort();
        load.Load(path);
        title = load.GetLineAt(0);
    }
    ~FullList() { indMain::Install(nullptr); }

    static stCsvInfo Request(int mode)
    {
        // The request covers the whole list: all groups (group -1 with all set), indexes 0 to
        // kRptCount - 1, and kRptCount as every limit.
        stCsvInfo request;
        request.sheetId = 147;
        request.kind = kChRepeater;
        request.packed = 1;
        request.listFlag = 1;
        request.all = 1;
        request.group = -1;
        request.lastIndex = layout::kRptCount - 1;
        request.groupCapacity = request.rangeCount = request.listLimit = layout::kRptCount;
        request.repeaterImportMode = mode;
        return request;
    }

    // One import: the stored count.
    int Import(int mode)
    {
        const stCsvHandler& handler = GetCsvHandler(kRepeaterRow);
        handler.parseHeader(title);
        cmcCsvReader lines(load, CsvListSeparator(), 17);
        stCsvInfo request = Request(mode);
        stCsvReadResult result;
        handler.readLines(result, lines, request);
        return result.stored;
    }

    testsupport::ScriptedMessageBox boxes;
    QTemporaryDir dir;
    std::unique_ptr<indMain> controller;
    cmcEeprom empty, full;
    cmcLoadFile load;
    std::string title;
};

FullList& World()
{
    // A function-local static, built on first use and shared by every benchmark and argument.
    static FullList world;
    return world;
}

void RunImport(benchmark::State& state, int mode)
{
    FullList& w = World();
    // Argument 0 imports into the empty list, and argument 1 imports over the full one.
    const cmcEeprom& start = state.range(0) == 0 ? w.empty : w.full;
    for (auto _ : state) {
        state.PauseTiming();
        // The image is restored with timing paused. Each import changes the list, so without this
        // every run after the first would start from the previous import's result.
        w.controller->CurrentImage().Assign(start);
        state.ResumeTiming();
        // A run counts only if all kRptCount lines were stored.
        if (w.Import(mode) != layout::kRptCount)
            state.SkipWithError("not every line was stored");
    }
}

}  // namespace

static void BM_RptCsvImportRewriteAll(benchmark::State& state) { RunImport(state, kRptImportRewrite); }
BENCHMARK(BM_RptCsvImportRewriteAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_RptCsvImportKeepUseFrom(benchmark::State& state) { RunImport(state, kRptImportKeepUseFrom); }
BENCHMARK(BM_RptCsvImportKeepUseFrom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_RptCsvImportMerge(benchmark::State& state) { RunImport(state, kRptImportMerge); }
BENCHMARK(BM_RptCsvImportMerge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
