#pragma once
// Whole-process figures for the benchmarks: a program run from start to end (its output thrown away)
// with its wall time and peak resident memory, and a console reporter that ends the run with each
// figure's ratio to its yardstick, from the medians of the repetitions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orvex::bench {

struct ChildRun {
    double Seconds = 0;
    double PeakMiB = 0;
    int Status = 0;
};

inline ChildRun RunChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
    ChildRun run;
    rusage usage{};
    wait4(pid, &run.Status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// Times one run of the program per iteration (register with UseManualTime) and keeps its peak memory
// in the counter "peak_MiB".
inline void TimeChild(benchmark::State& state, const std::vector<std::string>& arguments) {
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild(arguments);
        if (run.Status != 0) state.SkipWithError(("failed: " + arguments[0]).c_str());
        state.SetIterationTime(run.Seconds);
        peak = std::max(peak, run.PeakMiB);
    }
    state.counters["peak_MiB"] = peak;
}

// The usual table, then "what: 1.85x yardstick (peak A MiB against B MiB)" for each pair given.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        // Measured and Against: benchmark names, followed by "/" and the argument where there is one.
        std::string What, Measured, Yardstick, Against;
    };
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            auto peak = run.counters.find("peak_MiB");
            const std::string& args = run.run_name.args;
            figures_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = {
                run.GetAdjustedRealTime(), peak == run.counters.end() ? 0 : peak->second.value};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Pair& pair : pairs_) {
            auto a = figures_.find(pair.Measured), b = figures_.find(pair.Against);
            if (a == figures_.end() || b == figures_.end() || b->second.Time <= 0) continue;
            std::printf("%s: %.2fx %s", pair.What.c_str(), a->second.Time / b->second.Time, pair.Yardstick.c_str());
            if (a->second.PeakMiB > 0)
                std::printf(" (peak %.0f MiB against %.0f MiB, %.2fx)", a->second.PeakMiB, b->second.PeakMiB,
                            a->second.PeakMiB / b->second.PeakMiB);
            std::printf("\n");
        }
    }

private:
    struct Figure {
        double Time = 0;
        double PeakMiB = 0;
    };
    std::vector<Pair> pairs_;
    std::map<std::string, Figure> figures_;
};

}  // namespace orvex::bench
