// The update program's copy of a new file into place (modReplaceFile::ReplaceFile, in a process of its
// own, from start to end) against dd copying the same 150 MB file in 1 MiB blocks and flushing it to
// disk (conv=fsync), as the copy does, with the peak memory of each side. Goal: the copy's memory stays
// bounded whatever the file's size, within a few MiB of dd's, and its time within 1.5x of dd's. The
// files live in a temporary folder.
//
// And the update window over a file list of 8,000 and of 64,000 lines, each a line of the status box
// and of the log (a whole run, in a process of its own, on the virtual clock). Goal: linear, the larger
// run within 10x of the smaller one's time (a status box that copies its text for every line makes it
// about 64x).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/BenchFolder.h"
#include "bench/support/WholeProcess.h"
#include "platform/forms/Application.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/runtime/Clock.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "updater/frmMain.h"
#include "updater/modFolderFunctions.h"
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

// One update run over a list of `lines` blank lines: each is an error line in the status box and the log.
int RunList(int64_t lines) {
    const fs::path machine = Folder() / ("machine-" + std::to_string(lines));
    fs::remove_all(machine);
    ::setenv("ORVEX_ROOT", machine.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (machine / "config").c_str(), 1);
    ::setenv("ORVEX_SEMAPHORE_DIR", (machine / "semaphores").c_str(), 1);
    using namespace orvex;
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                              "ProgramFilesDir", win32::RegistryValue::String("C:\\Program Files"));
    const fs::path maker = win32::Paths::ToLinux(updater::modFolderFunctions::GetMakerFolder());
    fs::create_directories(maker);
    std::ofstream(maker / "PossiblyRunningApps.ini") << "[Apps]\r\n";
    std::ofstream list(maker / "UpdateWardenFilelist.ini");
    for (int64_t i = 0; i < lines; ++i) list << "\r\n";
    list.close();
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    forms::Application application(std::make_shared<forms::ScriptedDriver>());
    auto form = std::make_shared<updater::frmMain>();
    form->Show();
    application.AdvanceTime(100);
    const bool done = form->lblBigStatus.Caption() == "Done.  You may close this window.";
    form->Unload();
    return done ? 0 : 1;
}

void BM_UpdateWindowList(benchmark::State& state) {
    orvex::bench::TimeChild(state, {Self(), "--list", std::to_string(state.range(0))});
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
    if (argc == 3 && std::string(argv[1]) == "--list") return RunList(std::stoll(argv[2]));
    Register(benchmark::RegisterBenchmark("BM_UpdateCopy", BM_UpdateCopy));
    Register(benchmark::RegisterBenchmark("BM_DdFsync", BM_DdFsync));
    benchmark::RegisterBenchmark("BM_UpdateWindowList", BM_UpdateWindowList)
        ->Arg(8000)
        ->Arg(64000)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter(
        {{"update copy, 150 MB", "BM_UpdateCopy/150", "dd conv=fsync", "BM_DdFsync/150"},
         {"update window, 64,000 list lines", "BM_UpdateWindowList/64000", "the run of 8,000 lines",
          "BM_UpdateWindowList/8000"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
