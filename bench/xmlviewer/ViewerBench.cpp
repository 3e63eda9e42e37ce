// The XML viewer as a person meets it, whole processes from start to end: the sample host opens a
// generated record-style document (10 MB and 50 MB) in the grid view and in the text view, beside
// xmllint reading the same file (--noout) and indenting it (--format); and it opens a 200 MB document in
// the grid view and switches to the text view, beside xmllint --format of it. The run ends with the
// ratios of the medians and the peak memory of each side. Goals: the grid view at xmllint --noout's
// speed or better with no more memory; the text view within 1.4x of xmllint --format with memory within
// 1.5x; the switch within 1.5x of xmllint --format with no more memory. The documents and the host's
// settings live in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "bench/support/BenchFolder.h"
#include "bench/support/RecordDocument.h"
#include "bench/support/WholeProcess.h"

namespace {

namespace fs = std::filesystem;

// The host's machine and user folders, and the documents.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = orvex::bench::MakeBenchFolder("viewer");
        ::setenv("ORVEX_ROOT", (path / "root").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (path / "data").c_str(), 1);
        return path;
    }();
    return folder;
}

// Records with attributes, text, an escape and a nested list, indented as exported files are.
fs::path Document(int64_t megabytes) {
    fs::path file = Folder() / ("records-" + std::to_string(megabytes) + "MB.xml");
    if (fs::exists(file)) return file;
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orders>\n";
    const size_t bytes = static_cast<size_t>(megabytes) * 1024 * 1024;
    orvex::bench::WriteRecords(out, bytes, [](long i) {
        const std::string id = std::to_string(i);
        return "  <order number=\"" + id + "\" customer=\"C" + std::to_string(i % 9973) + "\" status=\"open\">\n    <date>2024-03-" +
               std::to_string(10 + i % 19) + "</date>\n    <note>Ship &amp; bill order " + id +
               "</note>\n    <lines>\n      <line item=\"A-1\" quantity=\"2\"/>\n"
               "      <line item=\"B-7\" quantity=\"1\"/>\n    </lines>\n  </order>\n";
    });
    out << "</orders>\n";
    return file;
}

void BM_ViewerGrid(benchmark::State& state) {
    const std::string file = Document(state.range(0)).string();
    orvex::bench::RunChild({ORVEX_VIEWERHOST, file, "--grid"});  // the view the host opens in from now on
    orvex::bench::TimeChild(state, {ORVEX_VIEWERHOST, file, "--grid"});
}

void BM_XmllintNoout(benchmark::State& state) {
    orvex::bench::TimeChild(state, {"xmllint", "--noout", Document(state.range(0)).string()});
}

void BM_ViewerText(benchmark::State& state) {
    const std::string file = Document(state.range(0)).string();
    orvex::bench::RunChild({ORVEX_VIEWERHOST, file, "--text"});
    orvex::bench::TimeChild(state, {ORVEX_VIEWERHOST, file, "--text"});
}

// The host opens in the grid view (no view stored yet) and the person switches to the text view.
void BM_ViewerSwitch(benchmark::State& state) {
    const std::string file = Document(state.range(0)).string();
    fs::remove_all(Folder() / "config");
    orvex::bench::TimeChild(state, {ORVEX_VIEWERHOST, file, "--text"});
}

void BM_XmllintFormat(benchmark::State& state) {
    orvex::bench::TimeChild(state, {"xmllint", "--format", Document(state.range(0)).string()});
}

void Register(benchmark::internal::Benchmark* benchmark, std::initializer_list<int64_t> megabytes = {10, 50},
              int repetitions = 5) {
    for (int64_t size : megabytes) benchmark->Arg(size);
    benchmark->UseManualTime()->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly()->Unit(
        benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register(benchmark::RegisterBenchmark("BM_ViewerGrid", BM_ViewerGrid));
    Register(benchmark::RegisterBenchmark("BM_XmllintNoout", BM_XmllintNoout));
    Register(benchmark::RegisterBenchmark("BM_ViewerText", BM_ViewerText));
    Register(benchmark::RegisterBenchmark("BM_XmllintFormat", BM_XmllintFormat));
    // The switch of a large document, paired with its yardstick, in fewer repetitions.
    Register(benchmark::RegisterBenchmark("BM_ViewerSwitch", BM_ViewerSwitch), {200}, 3);
    Register(benchmark::RegisterBenchmark("BM_XmllintFormat", BM_XmllintFormat), {200}, 3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter({
        {"grid view, 10 MB", "BM_ViewerGrid/10", "xmllint --noout", "BM_XmllintNoout/10"},
        {"grid view, 50 MB", "BM_ViewerGrid/50", "xmllint --noout", "BM_XmllintNoout/50"},
        {"text view, 10 MB", "BM_ViewerText/10", "xmllint --format", "BM_XmllintFormat/10"},
        {"text view, 50 MB", "BM_ViewerText/50", "xmllint --format", "BM_XmllintFormat/50"},
        {"grid to text view, 200 MB", "BM_ViewerSwitch/200", "xmllint --format", "BM_XmllintFormat/200"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
