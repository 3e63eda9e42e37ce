// Loading a DataGrid through LoadSQL: every record as a row of nine formatted fields (dates, times, ZIP
// codes, currency, numbers, text), and records as blocks of field rows with one catalog query per field.
// The loads are measured against reading the same rows through the recordset alone, so the figure
// shows what the column set-up, the field formatting and the grid (rows, display formats, the column
// fit) add; drawing is off during a load, so a load should cost a small multiple of the reading alone.
// Beside them, whole processes: one LoadSQL in a host of its own that ends after it, against
// `sqlite3 -csv` printing the same query's rows, each timed from start to end with its peak memory. The
// host runs twice: as this program started again, on the hosts' allocator as gridhost runs, and as a
// host that keeps the C library's allocator, as any host does that does not link the hosts' allocator.
// The run ends with the ratios: whole-process LoadSQL to sqlite3 -csv on each allocator, and the load
// in process to reading the recordset alone (medians of the repetitions).
// ORVEX_BENCH_GRID_ROWS sets the number of rows (100,000 by default). The library files are generated
// into a temporary folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "datagrid/DataGrid.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/suite/DatabaseQuery.h"
#include "bench/support/LoadingDatabase.h"
#include "bench/support/WholeProcess.h"

namespace {

using orvex::runtime::Variant;
using orvex::bench::ColumnsQuery;

const char* const LoadOnceArgument = "--load-once";

int64_t Rows() { return orvex::bench::GridRows(); }

// A host program with a form for the control.
struct Host {
    Host() : application(std::make_shared<orvex::forms::ScriptedDriver>()),
             form(std::make_shared<orvex::forms::Form>("frmBench")) {}
    orvex::forms::Application application;
    std::shared_ptr<orvex::forms::Form> form;
};

orvex::bench::LoadingDatabase& Database() { return orvex::bench::BenchLoadingDatabase(); }

void BM_ReadRecordsetOnly(benchmark::State& state) {
    Database();
    for (auto _ : state) {
        orvex::suite::DatabaseQuery query;
        std::string sql = ColumnsQuery;
        int32_t affected = 0;
        query.Execute(sql, Variant::Missing(), true, true, affected);
        orvex::ado::Recordset& rs = *query.Recordset();
        int64_t values = 0;
        while (!rs.Eof()) {
            for (int32_t i = 0; i < rs.Fields().Count(); ++i) values += !rs.Fields().Item(i)->Value().IsNull();
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * Rows());
}

void BM_LoadSQLAsColumns(benchmark::State& state) {
    Database();
    Host host;
    orvex::datagrid::DataGrid grid(*host.form, "DataGrid1");
    for (auto _ : state) {
        grid.LoadStart();
        grid.LoadSQL(ColumnsQuery);
        grid.LoadFinish(false);
    }
    if (grid.Rows() != grid.FixedRows() + Rows()) state.SkipWithError("not every row was loaded");
    state.SetItemsProcessed(state.iterations() * Rows());
}

// Records as rows: one catalog query per field of every record (1,000 records, 9,000 caption queries).
void BM_LoadSQLAsRowsWithCatalogCaptions(benchmark::State& state) {
    Database();
    Host host;
    orvex::datagrid::DataGrid grid(*host.form, "DataGrid1");
    grid.Cols(2);
    grid.LoadFields(orvex::datagrid::dgLoadAsRows);
    const std::string sql = std::string(ColumnsQuery) + " WHERE ID <= 1000";
    for (auto _ : state) {
        grid.LoadStart();
        grid.LoadSQL(sql);
        grid.LoadFinish(false);
    }
    if (grid.TextMatrix(grid.FixedRows(), 0) != "Number") state.SkipWithError("no catalog caption");
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_WholeProcessSqliteCsv(benchmark::State& state) {
    const std::filesystem::path library = Database().Folder() / "QZTBNC.db";
    orvex::bench::TimeChild(
        state, {"sqlite3", "-csv", "-cmd", "ATTACH '" + library.string() + "' AS QZTBNC", ":memory:", ColumnsQuery});
}

void BM_WholeProcessLoadSQL(benchmark::State& state) {
    Database();
    orvex::bench::TimeChild(state, {"/proc/self/exe", LoadOnceArgument});
}

void BM_WholeProcessLoadSQLOnLibc(benchmark::State& state) {
    Database();
    orvex::bench::TimeChild(state, {ORVEX_LIBC_LOAD_HOST});
}

}  // namespace

BENCHMARK(BM_WholeProcessSqliteCsv)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeProcessLoadSQL)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeProcessLoadSQLOnLibc)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsetOnly)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSQLAsColumns)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSQLAsRowsWithCatalogCaptions)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The child of the whole-process figure: the parent's database, named by ORVEX_DATABASE.
    if (argc == 2 && std::string(argv[1]) == LoadOnceArgument)
        return orvex::bench::LoadOnce(std::make_shared<orvex::forms::ScriptedDriver>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter({
        {"whole process: LoadSQL on the hosts' allocator", "BM_WholeProcessLoadSQL", "sqlite3 -csv",
         "BM_WholeProcessSqliteCsv"},
        {"whole process: LoadSQL on the C library's allocator", "BM_WholeProcessLoadSQLOnLibc", "sqlite3 -csv",
         "BM_WholeProcessSqliteCsv"},
        {"in process: LoadSQL as columns", "BM_LoadSQLAsColumns", "reading the recordset alone",
         "BM_ReadRecordsetOnly"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
