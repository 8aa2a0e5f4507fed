// Sheets of 2,500 rows x 17 columns, one catalog line repeated by a loop, as
// the list sheets are: building the sheet, painting one screen of it with
// QPainter, and scrolling it a page at a time (each page painted).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "gui/widget_world.h"
#include "ui/grid/grid.h"
#include "ui/sheet/cell_services.h"
#include "ui/sheet/sheet.h"

namespace {

// The catalog loop repeats the one row line kRows times, and each line has kCols columns.
constexpr int kRows = 2500;
constexpr int kCols = 17;

// A cell hub that shows a frequency-like text for every cell, as list cells do.
class BenchHub : public cuiCellServices {
public:
    // Every executor sets the cell's text from its index; for example, index 12 shows
    // "145012.000".
    std::unique_ptr<cuiCellExecutor> NewExecutor(cuiSheet*) override
    {
        struct Executor : cuiCellExecutor {
            int Execute(cmcCellCapsule& capsule, int) override
            {
                capsule.displayText = std::to_string(145000 + capsule.cell->index) + ".000";
                return 0;
            }
        };
        return std::make_unique<Executor>();
    }
    // The same fixed text comes back whatever the cell or argument.
    std::string GetCellText(cmcCellObj*, int, const std::string&) override { return "145.000000"; }
};

struct BenchCatalog {
    // lines points into the strings of text, and the catalog reads from lines. Pointers are taken
    // only after text is complete, because adding to text afterwards could move its strings and
    // leave lines dangling.
    std::vector<std::string> text;
    std::vector<const char*> lines;
    cmcGTex catalog;

    BenchCatalog()
    {
        text = {"#GI_Sheet_Bench_Style", "(FixedRows=1)(FixedCols=1)(FreezeCols=1)(ColSizing)(ColorSelectLine)",
                "#GI_Sheet_Bench_BasicCell", "{<-S}", "#GI_Sheet_Bench_Cells"};
        std::string head = "{!SWH^}No.";
        std::string row = "{!SH>}\\(@ch0)";
        for (int c = 1; c < kCols; ++c) {
            head += "|{!SW^B}Column " + std::to_string(c);
            // Columns 4, 8, 12 and 16 get the extra X flag after W.
            row += "|{(%CT_Conv.CL_Mch_Freq[0])W" + std::string(c % 4 == 0 ? "X" : "") + "}145.000.000";
        }
        text.push_back(head);
        // The LoopFrom and LoopTo lines enclose the row line so it repeats kRows times.
        text.push_back(":(LoopFrom " + std::to_string(kRows) + ")");
        text.push_back(row);
        text.push_back(":(LoopTo)");
        text.push_back("#End");
        for (const std::string& t : text)
            lines.push_back(t.c_str());
        catalog.SetSource(lines.data(), lines.size());
    }
};

struct Bench : benchsupport::WidgetApp {
    BenchHub hub;
    BenchCatalog data;
    QWidget owner;

    Bench()
    {
        // The cell hub is installed before any sheet is built, so every sheet's cells use
        // BenchHub.
        InstallCellServices(&hub);
        owner.resize(1024, 700);
        // The owner is given a size and shown so the grid has a real viewport to measure and
        // paint.
        owner.show();
    }

    std::unique_ptr<cuiSheet> NewSheet()
    {
        // Each call builds a fresh sheet from the GI_Sheet_Bench section of the bench catalog.
        auto sheet = std::make_unique<cuiSheet>(&owner, nullptr, 0, 0, &data.catalog, "GI_Sheet_Bench", nullptr);
        sheet->Build();
        return sheet;
    }
};

Bench& TheBench() { return benchsupport::TheWorld<Bench>(); }

// Paints the grid's whole client area into an image, as a paint event does.
void PaintScreen(cuiGrid& grid, QImage& image)
{
    QPainter painter(&image);
    // Painting of the area happens between Begin and End on the grid's canvas, which draws through
    // this painter.
    grid.Canvas().Begin(&painter);
    grid.PaintArea({0, 0, image.width(), image.height()});
    grid.Canvas().End();
}

void BM_SheetBuild(benchmark::State& state)
{
    Bench& bench = TheBench();
    int cells = 0;
    for (auto _ : state) {
        auto sheet = bench.NewSheet();
        cells = sheet->RowCount() * sheet->ColCount();
        state.PauseTiming();
        // The sheet is destroyed with timing paused, so only building is measured.
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_SheetBuild)->Unit(benchmark::kMillisecond);

void BM_SheetPaintScreen(benchmark::State& state)
{
    Bench& bench = TheBench();
    auto sheet = bench.NewSheet();
    cuiGrid& grid = *sheet->Grid();
    // The image matches the viewport, so one paint covers exactly one screen.
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintScreen(grid, image);
    state.counters["visible_rows"] = grid.VisibleRowCount();
    state.counters["visible_cols"] = grid.LastVisibleCol() + 1;
}
BENCHMARK(BM_SheetPaintScreen)->Unit(benchmark::kMillisecond);

void BM_SheetPageScroll(benchmark::State& state)
{
    Bench& bench = TheBench();
    auto sheet = bench.NewSheet();
    cuiGrid& grid = *sheet->Grid();
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // At the last page the view jumps back to the first row below the fixed rows. That way
        // every iteration scrolls one page and paints it, however many iterations run.
        if (grid.TopRow() >= grid.MaxTopRow())
            grid.SetTopRow(grid.FixedRows());
        else
            grid.VScroll(cuiGrid::SB_PAGEDOWN);
        PaintScreen(grid, image);
    }
}
BENCHMARK(BM_SheetPageScroll)->Unit(benchmark::kMillisecond);

}  // namespace
