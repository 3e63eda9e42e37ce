// Loading a DataGrid through LoadSQL: every record as a row of nine formatted fields (dates, times, ZIP
// codes, currency, numbers, text), and records as blocks of field rows with one catalog query per field.
// The loads are measured against reading the same rows through the recordset alone, so the figure
// shows what the column set-up, the field formatting and the grid (rows, display formats, the column
// fit) add; drawing is off during a load, so a load should cost a small multiple of the reading alone.
// Beside them, whole processes: this program started again to run one LoadSQL and end, against
// `sqlite3 -csv` printing the same query's rows, each timed from start to end with its peak memory.
// The run ends with the ratios: whole-process LoadSQL to sqlite3 -csv, and the load in process to
// reading the recordset alone (medians of the repetitions).
// ORVEX_BENCH_GRID_ROWS sets the number of rows (100,000 by default). The library files are generated
// into a temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "datagrid/DataGrid.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/suite/DatabaseQuery.h"
#include "bench/support/BenchFolder.h"
#include "bench/support/WholeProcess.h"

namespace {

namespace fs = std::filesystem;
using orvex::runtime::Variant;

const char* const ColumnsQuery = "SELECT ID, CODE, NAME, AMOUNT, QTY, DTE, UPDUDT, STRTM, ZIP FROM QZTBNC.BIG";
const char* const LoadOnceArgument = "--load-once";

int64_t Rows() {
    const char* rows = std::getenv("ORVEX_BENCH_GRID_ROWS");
    return rows ? std::atoll(rows) : 100000;
}

void Run(sqlite3* database, const std::string& script) {
    char* message = nullptr;
    if (sqlite3_exec(database, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// QZTBNC.db with the table BIG, and QSYS2.db with the column texts of its fields.
class BenchDatabase {
public:
    BenchDatabase() : folder_(orvex::bench::MakeBenchFolder("grid")) {
        sqlite3* data = nullptr;
        sqlite3_open((folder_ / "QZTBNC.db").c_str(), &data);
        Run(data,
            "CREATE TABLE BIG (ID INTEGER PRIMARY KEY, CODE CHAR(10), NAME VARCHAR(40), AMOUNT DECIMAL(11,2), "
            "QTY DECIMAL(7,0), DTE DECIMAL(8,0), UPDUDT DECIMAL(8,0), STRTM DECIMAL(4,0), ZIP DECIMAL(9,0));"
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
                std::to_string(Rows()) +
                ") INSERT INTO BIG SELECT I, printf('C%07d', I), 'Customer name ' || I, (I * 37 % 10000000) / 100.0, "
                "I % 1000, 20240101 + I % 28, 1012024 + (I % 28) * 10000, (I % 24) * 100 + I % 60, 970000000 + I FROM N;");
        sqlite3_close(data);
        sqlite3* catalog = nullptr;
        sqlite3_open((folder_ / "QSYS2.db").c_str(), &catalog);
        Run(catalog,
            "CREATE TABLE SYSCOLUMNS (TABLE_SCHEMA VARCHAR(128), TABLE_NAME VARCHAR(128), COLUMN_NAME VARCHAR(128), "
            "COLUMN_TEXT VARCHAR(50));"
            "INSERT INTO SYSCOLUMNS VALUES ('QZTBNC','BIG','ID','Number'), ('QZTBNC','BIG','CODE','Code'), "
            "('QZTBNC','BIG','NAME','Name'), ('QZTBNC','BIG','AMOUNT','Amount'), ('QZTBNC','BIG','QTY','Quantity'), "
            "('QZTBNC','BIG','DTE','Date'), ('QZTBNC','BIG','UPDUDT','Updated'), ('QZTBNC','BIG','STRTM','Start'), "
            "('QZTBNC','BIG','ZIP','ZIP code');");
        sqlite3_close(catalog);
        ::setenv("ORVEX_DATABASE", folder_.c_str(), 1);
    }
    ~BenchDatabase() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
};

// A host program with a form for the control.
struct Host {
    Host() : application(std::make_shared<orvex::forms::ScriptedDriver>()),
             form(std::make_shared<orvex::forms::Form>("frmBench")) {}
    orvex::forms::Application application;
    std::shared_ptr<orvex::forms::Form> form;
};

BenchDatabase& Database() {
    static BenchDatabase database;
    return database;
}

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

// One load in a process of its own: what a host program pays from start to end.
int LoadOnce() {
    Host host;
    orvex::datagrid::DataGrid grid(*host.form, "DataGrid1");
    grid.LoadStart();
    grid.LoadSQL(ColumnsQuery);
    grid.LoadFinish(false);
    return grid.Rows() == grid.FixedRows() + Rows() ? 0 : 1;
}

void BM_WholeProcessSqliteCsv(benchmark::State& state) {
    const fs::path library = Database().Folder() / "QZTBNC.db";
    orvex::bench::TimeChild(
        state, {"sqlite3", "-csv", "-cmd", "ATTACH '" + library.string() + "' AS QZTBNC", ":memory:", ColumnsQuery});
}

void BM_WholeProcessLoadSQL(benchmark::State& state) {
    Database();
    orvex::bench::TimeChild(state, {"/proc/self/exe", LoadOnceArgument});
}

}  // namespace

BENCHMARK(BM_WholeProcessSqliteCsv)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeProcessLoadSQL)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsetOnly)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSQLAsColumns)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSQLAsRowsWithCatalogCaptions)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The child of the whole-process figure: the parent's database, named by ORVEX_DATABASE.
    if (argc == 2 && std::string(argv[1]) == LoadOnceArgument) return LoadOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter({
        {"whole process: LoadSQL", "BM_WholeProcessLoadSQL", "sqlite3 -csv", "BM_WholeProcessSqliteCsv"},
        {"in process: LoadSQL as columns", "BM_LoadSQLAsColumns", "reading the recordset alone",
         "BM_ReadRecordsetOnly"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
