// Start-up of the program: from starting the process to its main window
// shown, with the catalogs, the controller and the default image of the
// stored destination (no Initial Setup), on the offscreen platform. The
// program tells when its window shows and then leaves by itself
// (PG7700AX_STARTUP_PROBE); its exit is not timed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "settings/environ.h"

namespace {

void BM_StartUpToMainWindowShown(benchmark::State& state)
{
    int argc = 0;
    static QCoreApplication app(argc, nullptr);
    QTemporaryDir dir;
    const QString config = dir.path() + "/config";
    const QString runtime = dir.path() + "/run";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        // A settings file of a finished first start: destination 0 stored.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        indEnviron env(indEnviron::kMutexName, indEnviron::kProgramKey, indEnviron::kProgramKey, {});
        env.SetDestination(stDestInfo{0, 0, 0});
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_RUNTIME_DIR", runtime);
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

}  // namespace
