// Print All Sheets of a full image to a PDF file at 600 dpi: all 1,000 memory
// channels named and in use (ten groups of 100), through the main window as
// the menu command runs it: the pages counted, recorded for the preview
// (which answers Print at once), then the job printing one sheet per tick.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "app/frm_main.h"
#include "app/hub_window.h"
#include "app/main_window.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "gui/widget_world.h"
#include "image/destination.h"
#include "image/steps.h"
#include "model/indmain.h"
#include "model/model_fixture.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "support/gui/pdf_printer.h"
#include "ui/print/preview.h"
#include "ui/print/printer.h"

namespace {

constexpr int kGroups = 10;
constexpr int kChannelsPerGroup = 100;

// The program's main window over a full image, with the print dialogs
// answered by the benchmark.
struct PrintWorld : benchsupport::WidgetApp {
    QTemporaryDir folder;
    std::unique_ptr<indMain> main;
    std::unique_ptr<cuiMainHubWindow> hub;
    std::unique_ptr<TForm1> form;
    int previewPages = 0;

    PrintWorld()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath(QStringLiteral("user")));
        indEnviron& env = Environ();
        env.destination = stDestInfo{0, 0, 0};
        indDestination(0).LoadBandTables();
        env.setupDone = 1;
        env.comPort = 1;
        env.languageOption = 0;
        env.printerFontSize = 10;
        cmcGTex::Instance().Reset();
        SelectCatalog(cmcGTex::Instance(), IsJapaneseLanguageOption(), IsJapaneseSystem());
        main = std::make_unique<indMain>();
        indMain::Install(main.get());
        hub = std::make_unique<cuiMainHubWindow>();
        form = std::make_unique<TForm1>(*main);
        hub->SetForm(form.get());

        for (int g = 0; g < kGroups; ++g)
            for (int slot = 0; slot < kChannelsPerGroup; ++slot) {
                char name[17];
                std::snprintf(name, sizeof name, "CHANNEL %03d", g * kChannelsPerGroup + slot);
                const std::uint32_t freq = (g % 2 ? 430000000u : 144000000u) + 25000u * static_cast<std::uint32_t>(slot);
                AddMemoryChannelTo(main->CurrentBytes(), g, slot, freq, kModeFm, name);
            }
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);

        cuiPrinter& printer = *form->MainWindow()->Printer();
        testsupport::UsePdfPrinter(printer.Printer(), folder.filePath(QStringLiteral("all.pdf")));
        printer.Host().setupPrinter = [](QPrinter&, QWidget*) { return true; };
        printer.Host().runPreview = [this](cuiPreview& preview) {
            previewPages = static_cast<int>(preview.Pages().size());
            return 1;
        };
    }
};

void BM_PrintAllSheetsOfAFullImageToPdf(benchmark::State& state)
{
    PrintWorld& world = benchsupport::TheWorld<PrintWorld>();
    cuiPrinter& printer = *world.form->MainWindow()->Printer();
    std::size_t sheets = 0;
    for (auto _ : state) {
        world.form->MainWindow()->RunCommand(MainCommand::PrintAllSheets, 0);
        sheets = printer.SheetCalls().size();
        while (printer.IsJobActive())
            printer.OnJobTimer();
    }
    state.counters["sheets"] = static_cast<double>(sheets);
    state.counters["pages"] = world.previewPages;
}
BENCHMARK(BM_PrintAllSheetsOfAFullImageToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
