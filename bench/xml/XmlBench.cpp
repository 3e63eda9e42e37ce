// Loading a generated 100 MB document and re-writing it with indentation, each against xmllint on the
// same file (xmllint --noout, xmllint --format). Goals: loading within 3x, the indenting writer within
// 1.5x of xmllint. ORVEX_BENCH_XML_MB sets another size. On a busy machine compare CPU times: the CPU
// column of the in-process benchmarks against the xmllint_cpu_ms counter of the xmllint runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/RecordDocument.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/MXXMLWriter.h"
#include "platform/xml/SAXXMLReader.h"

extern char** environ;

namespace {

using namespace orvex::xml;

// Records with attributes, text, escapes and nested lists, indented as files usually are.
const std::filesystem::path& Document() {
    static const std::filesystem::path path = [] {
        const char* size = std::getenv("ORVEX_BENCH_XML_MB");
        size_t bytes = static_cast<size_t>(size != nullptr ? std::atoi(size) : 100) * 1024 * 1024;
        auto file = std::filesystem::temp_directory_path() / ("orvex-bench-" + std::to_string(getpid()) + ".xml");
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog xmlns:x=\"urn:orvex:bench\">\n";
        orvex::bench::WriteRecords(out, bytes, [](long i) {
            const std::string id = std::to_string(i);
            return "  <item id=\"" + id + "\" name=\"Item " + id + "\" price=\"" + std::to_string(i % 997) +
                   ".25\" x:flag=\"Y\">\n    <description>Part &amp; piece number " + id +
                   " for the spring catalogue</description>\n    <tags>\n      <tag>alpha</tag>\n"
                   "      <tag>beta</tag>\n    </tags>\n    <empty/>\n  </item>\n";
        });
        out << "</catalog>\n";
        return file;
    }();
    return path;
}

std::string Text() {
    std::ifstream in(Document(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs xmllint on the document with its output discarded and waits for it.
void Xmllint(benchmark::State& state, const char* option) {
    std::string file = Document().string();
    std::vector<std::string> arguments = {"xmllint", option, file};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    double cpu = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xmllint", &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("xmllint is not installed");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        cpu += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("xmllint failed");
    }
    // The CPU time of xmllint itself, comparable with the CPU column of the in-process benchmarks.
    state.counters["xmllint_cpu_ms"] = benchmark::Counter(cpu * 1000 / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(Document())));
}

void BM_DOMDocumentLoad(benchmark::State& state) {
    std::string file = Document().string();
    for (auto _ : state) {
        DOMDocument doc;
        if (!doc.load(file)) state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(doc.documentElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(Document())));
}

void BM_XmllintNoout(benchmark::State& state) { Xmllint(state, "--noout"); }

void BM_IndentingWriter(benchmark::State& state) {
    std::string text = Text();
    for (auto _ : state) {
        SAXXMLReader reader;
        auto writer = std::make_shared<MXXMLWriter>();
        writer->indent(true);
        writer->omitXMLDeclaration(true);
        reader.contentHandler(writer);
        reader.parse(text);
        benchmark::DoNotOptimize(writer->output().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_XmllintFormat(benchmark::State& state) { Xmllint(state, "--format"); }

BENCHMARK(BM_DOMDocumentLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_IndentingWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_XmllintFormat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(Document());
    return 0;
}
