// Entry point of the widget benchmarks: the off-screen platform unless
// QT_QPA_PLATFORM names another, so they run without a display; then the
// benchmarks; then their worlds, torn down in the order they must go.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

#include "widget_world.h"

namespace benchsupport {
namespace {

std::vector<std::function<void()>>& Teardowns()
{
    static std::vector<std::function<void()>> teardowns;
    return teardowns;
}

}  // namespace

void AtEnd(std::function<void()> teardown) { Teardowns().push_back(std::move(teardown)); }

}  // namespace benchsupport

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& teardowns = benchsupport::Teardowns();
    while (!teardowns.empty()) {
        auto teardown = std::move(teardowns.back());
        teardowns.pop_back();
        teardown();
    }
    return 0;
}
