// The update program's copy of a new file into place (modReplaceFile::ReplaceFile, in a process of its
// own, from start to end) against dd copying the same 150 MB file in 1 MiB blocks and flushing it to
// disk (conv=fsync), as the copy does, with the peak memory of each side. Goal: the copy's memory stays
// bounded whatever the file's size, within a few MiB of dd's, and its time within 1.5x of dd's. The
// files live in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/BenchFolder.h"
#include "bench/support/WholeProcess.h"
#include "updater/modReplaceFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = orvex::bench::MakeBenchFolder("updater");
    return folder;
}

// The new build of a program: `megabytes` of bytes that do not repeat in short runs.
fs::path NewFile(int64_t megabytes) {
    const fs::path file = Folder() / ("new-" + std::to_string(megabytes) + "MB.bin");
    if (fs::exists(file)) return file;
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    uint64_t state = 88172645463325252u;
    for (int64_t i = 0; i < megabytes; ++i) {
        for (char& byte : block) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            byte = static_cast<char>(state);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return file;
}

std::string Self() { return fs::read_symlink("/proc/self/exe").string(); }

void BM_UpdateCopy(benchmark::State& state) {
    const std::string from = NewFile(state.range(0)).string(), to = (Folder() / "installed.bin").string();
    orvex::bench::TimeChild(state, {Self(), "--copy", from, to});
}

void BM_DdFsync(benchmark::State& state) {
    const std::string from = NewFile(state.range(0)).string(), to = (Folder() / "copied.bin").string();
    orvex::bench::TimeChild(state, {"dd", "if=" + from, "of=" + to, "bs=1M", "conv=fsync", "status=none"});
}

void Register(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(150)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->Unit(
        benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured side: one copy, in the process the benchmark starts.
    if (argc == 4 && std::string(argv[1]) == "--copy") {
        orvex::updater::modReplaceFile::ReplaceFile(argv[2], argv[3]);
        return 0;
    }
    Register(benchmark::RegisterBenchmark("BM_UpdateCopy", BM_UpdateCopy));
    Register(benchmark::RegisterBenchmark("BM_DdFsync", BM_DdFsync));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter({{"update copy, 150 MB", "BM_UpdateCopy/150", "dd conv=fsync", "BM_DdFsync/150"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
