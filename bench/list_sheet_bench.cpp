// The repeater list sheet at full capacity, as the program shows it: the
// built-in English layout, the model's controller with 2,500 repeaters in
// one group, and the cell hub drawing every cell. Building the sheet (its
// cell table for the whole list) and painting one screen of it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "catalog/gtex.h"
#include "gui/widget_world.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model_ui/cell_hub_install.h"
#include "model_ui/sheets/list_sheets.h"
#include "settings/environ.h"
#include "ui/grid/grid.h"

namespace {

constexpr const char* kFullGroupCall = "149,RptCH  0";

struct Bench : benchsupport::WidgetApp {
    QTemporaryDir settings;  // column widths go here, not to the user's settings
    std::unique_ptr<indMain> controller;
    QWidget owner;

    Bench()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        Environ().destination = stDestInfo{0, 0, 0};
        SelectCatalog(cmcGTex::Instance(), false, false);
        controller = std::make_unique<indMain>();
        controller->LoadDefaultImage();
        controller->ResetImage();
        indMain::Install(controller.get());
        InstallCellHub();
        std::uint8_t* image = controller->CurrentBytes();
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            SetRptGroupCount(image, g, g == 0 ? layout::kRptCount : 0);
        owner.resize(1024, 700);
        owner.show();
    }

    std::unique_ptr<iuiSh_ChNew_Rpt> NewSheet()
    {
        auto sheet = std::make_unique<iuiSh_ChNew_Rpt>(&owner, nullptr, 0, 0, &cmcGTex::Instance(),
                                                       "GI_Sheet_RepeaterList", nullptr);
        sheet->SetCallText(std::string("[St_RptList]GI_Sheet_RepeaterList,") + kFullGroupCall);
        sheet->SetParam(kFullGroupCall);
        sheet->Build();
        return sheet;
    }
};

Bench& TheBench() { return benchsupport::TheWorld<Bench>(); }

void BM_RepeaterSheetBuild(benchmark::State& state)
{
    Bench& bench = TheBench();
    int rows = 0, tableCells = 0;
    for (auto _ : state) {
        auto sheet = bench.NewSheet();
        rows = sheet->RowCount();
        tableCells = sheet->TableRows() * sheet->ColCount();
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["table_cells"] = tableCells;
}
BENCHMARK(BM_RepeaterSheetBuild)->Unit(benchmark::kMillisecond);

void BM_RepeaterSheetPaintScreen(benchmark::State& state)
{
    Bench& bench = TheBench();
    auto sheet = bench.NewSheet();
    cuiGrid& grid = *sheet->Grid();
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        grid.Canvas().Begin(&painter);
        grid.PaintArea({0, 0, image.width(), image.height()});
        grid.Canvas().End();
    }
    state.counters["visible_rows"] = grid.VisibleRowCount();
    state.counters["visible_cols"] = grid.LastVisibleCol() + 1;
}
BENCHMARK(BM_RepeaterSheetPaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace
