// Start-up of the program.
//
// BM_StartUpToMainWindowShown: from starting the process to its main window
// shown, with the catalogs, the controller and the default image of the
// stored destination (no Initial Setup), on the offscreen platform. The
// program tells when its window shows and then leaves by itself
// (PG7700AX_STARTUP_PROBE); its exit is not timed.
//
// BM_StartUpTree/0 and /1: the tree part of the start-up inside this process,
// over the main form: the tree built from the catalog, the warning check, the
// memory-group nodes, every group label and the first page, painted; for the
// default image (0) and for a full image (1: 100 memory groups of ten
// channels, and every memory, radio, repeater, GPS group and scan link
// named). Each run also drops the tree of the run before, as a language
// switch does. Its time is the CPU time of this thread, so that other work
// on a busy machine does not count (the work runs on this thread alone).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/frm_main.h"
#include "app/hub_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bus/evman.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/model_fixture.h"
#include "settings/environ.h"
#include "ui/menus/tree.h"

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "pg_bench_startup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A settings folder of a finished first start (destination 0 stored, COM1
// chosen so that no port search runs), in `dir`; the settings path and the
// runtime folder of this process point there.
void StoreFinishedSetup(const QTemporaryDir& dir)
{
    const QString runtime = dir.path() + "/run";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + "/config");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    indEnviron env(indEnviron::kMutexName, indEnviron::kProgramKey, indEnviron::kProgramKey, {});
    env.SetDestination(stDestInfo{0, 0, 0});
    env.comPort = 1;
}

void BM_StartUpToMainWindowShown(benchmark::State& state)
{
    Application();
    QTemporaryDir dir;
    StoreFinishedSetup(dir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    environment.insert("XDG_RUNTIME_DIR", dir.path() + "/run");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PG7700AX_STARTUP_PROBE", "1");
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(PG7700AX_PROGRAM), {});
        while (!program.readAllStandardOutput().contains("shown") && program.state() != QProcess::NotRunning)
            program.waitForReadyRead(100);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!program.waitForFinished(60000) || program.exitCode() != 0) {
            state.SkipWithError("the program did not start and end cleanly");
            break;
        }
    }
}
BENCHMARK(BM_StartUpToMainWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void PutName(std::uint8_t* image, int at, const char* prefix, int number)
{
    char name[layout::kNameLen + 1];
    std::snprintf(name, sizeof name, "%s %02d", prefix, number);
    std::memset(image + at, ' ', layout::kNameLen);  // blank-padded, as the radio keeps names
    std::memcpy(image + at, name, std::strlen(name));
}

// Every group of the image in use and named.
void FillImage(std::uint8_t* image)
{
    for (int g = 0; g < layout::kMemGroupCount; ++g) {
        for (int slot = 0; slot < 10; ++slot)
            AddMemoryChannelTo(image, g, slot, 145000000 + 25000 * (g * 10 + slot));
        char name[layout::kNameLen + 1];
        std::snprintf(name, sizeof name, "MEMORY %02d", g);
        SetMemGroupName(image, g, name);
    }
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g)
        PutName(image, layout::kRadioMemGroupNames + layout::kNameLen * g, "RADIO", g);
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        PutName(image, layout::kRptGroupNames + layout::kNameLen * g, "REPEATER", g);
    for (int g = 0; g < layout::kGpsGroupNameCount; ++g)
        PutName(image, layout::kGpsGroupNames + layout::kNameLen * g, "GPS", g);
    for (int k = 0; k < layout::kScanLinkCount; ++k)
        PutName(image, layout::kScanLinkNames + layout::kNameLen * k, "LINK", k);
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_StartUpTree(benchmark::State& state)
{
    QApplication& app = Application();
    QTemporaryDir dir;
    StoreFinishedSetup(dir);
    CreateGlobalObjects({"pg_bench_startup"});
    BuildStaticTables();
    std::unique_ptr<TForm1> form;
    {
        indMain& controller = indMain::Instance();
        cuiMainHubWindow hub;
        form = std::make_unique<TForm1>(controller);
        hub.SetForm(form.get());
        if (state.range(0) == 1)
            FillImage(controller.CurrentBytes());
        int nodes = 0;
        for (auto _ : state) {
            const double start = ThreadSeconds();
            controller.BuildTree();
            cmcEvMan::Instance().DeliverQueue();
            form->repaint();
            state.SetIterationTime(ThreadSeconds() - start);
            // The tree's delayed selection handling runs outside the time.
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 250)
                app.processEvents(QEventLoop::AllEvents, 50);
            nodes = 0;
            for (QTreeWidgetItemIterator it(form->MainWindow()->Tree()->View()); *it; ++it)
                ++nodes;
        }
        state.counters["nodes"] = nodes;
        form->ReleaseMainWindow();
    }
    DestroyGlobalObjects();
    form.reset();  // the form outlives the services, as in the program
}
BENCHMARK(BM_StartUpTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
