// A million rows loaded through LoadSQL and fitted to their texts on the desktop driver, whose grids
// measure text with the real fonts, against the same load on the console driver, whose grids measure
// it with the deterministic metrics. Each load runs in a host of its own (this program started again),
// from start to end, so the figure is what a host pays before its first window can show; the desktop
// driver runs on Qt's headless platform. The run ends with the ratio of the medians.
// ORVEX_BENCH_GRID_ROWS sets the number of rows (100,000 by default).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/desktop/DesktopDriver.h"
#include "platform/forms/ConsoleDriver.h"
#include "bench/support/LoadingDatabase.h"
#include "bench/support/WholeProcess.h"

namespace {

const char* const LoadOnceArgument = "--load-once";

void WholeProcessLoad(benchmark::State& state, const char* driver) {
    orvex::bench::BenchLoadingDatabase();
    orvex::bench::TimeChild(state, {"/proc/self/exe", LoadOnceArgument, driver});
}

void BM_WholeProcessLoadOnConsole(benchmark::State& state) { WholeProcessLoad(state, "console"); }
void BM_WholeProcessLoadOnDesktop(benchmark::State& state) { WholeProcessLoad(state, "desktop"); }

}  // namespace

BENCHMARK(BM_WholeProcessLoadOnConsole)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeProcessLoadOnDesktop)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The child: one load on the driver named, in the parent's database.
    if (argc == 3 && std::string(argv[1]) == LoadOnceArgument) {
        if (std::string(argv[2]) == "console")
            return orvex::bench::LoadOnce(std::make_shared<orvex::forms::ConsoleDriver>());
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return orvex::bench::LoadOnce(std::make_shared<orvex::desktop::DesktopDriver>());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter({
        {"whole process: load and fit on the desktop driver", "BM_WholeProcessLoadOnDesktop",
         "the console driver", "BM_WholeProcessLoadOnConsole"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
