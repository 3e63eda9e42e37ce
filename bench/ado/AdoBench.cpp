// Reading 1,000,000 rows of 10 fields through Recordset and Field.Value, against a plain sqlite3_step
// loop that reads every column of the same query by its storage class. Goal: within 1.5x.
// ORVEX_BENCH_ADO_ROWS sets another number of rows. The table is generated into a temporary library
// file when the program starts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchFolder.h"
#include "bench/support/RecordsetReading.h"
#include "platform/suite/SQLiteConnection.h"

namespace {

namespace fs = std::filesystem;

const char* const Query = "SELECT * FROM BENCH.BIG";

int64_t Rows() { return orvex::bench::BenchRows("ORVEX_BENCH_ADO_ROWS"); }

// A folder holding BENCH.db with the table BIG: a whole number, fixed and varying text, decimals of
// several precisions and scales, a double and a column with nulls, as the suite's files have them.
class BenchDatabase {
public:
    BenchDatabase() : folder_(orvex::bench::MakeBenchFolder("ado")) {
        sqlite3* database = nullptr;
        sqlite3_open((folder_ / "BENCH.db").c_str(), &database);
        const std::string script =
            "CREATE TABLE BIG (ID INTEGER PRIMARY KEY, CODE CHAR(10), NAME VARCHAR(40), AMOUNT DECIMAL(11,2), "
            "QTY DECIMAL(7,0), RATE DOUBLE, DTE DECIMAL(8,0), TM DECIMAL(4,0), ZIP DECIMAL(9,0), NOTE VARCHAR(100));"
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
            std::to_string(Rows()) +
            ") INSERT INTO BIG SELECT I, printf('C%07d', I % 10000000), 'Customer name ' || I, "
            "(I * 37 % 10000000) / 100.0, I % 1000, I / 7.0, 20240101 + I % 28, (I % 24) * 100 + I % 60, "
            "970000000 + I, CASE WHEN I % 10 = 0 THEN NULL ELSE 'Note ' || I END FROM N;";
        sqlite3_exec(database, script.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    ~BenchDatabase() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
};

const BenchDatabase& Database() {
    static const BenchDatabase database;
    return database;
}

void PlainStepLoop(benchmark::State& state) {
    // Opened as the database services open theirs: one thread at a time, no locking.
    sqlite3* database = nullptr;
    sqlite3_open_v2(":memory:", &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string attach = "ATTACH DATABASE '" + (Database().Folder() / "BENCH.db").string() + "' AS BENCH";
    sqlite3_exec(database, attach.c_str(), nullptr, nullptr, nullptr);
    int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, Query, -1, &statement, nullptr);
        int64_t checksum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < 10; ++i) {
                switch (sqlite3_column_type(statement, i)) {
                    case SQLITE_INTEGER: checksum += sqlite3_column_int64(statement, i); break;
                    case SQLITE_FLOAT: checksum += static_cast<int64_t>(sqlite3_column_double(statement, i)); break;
                    case SQLITE_TEXT:
                        checksum += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                                static_cast<size_t>(sqlite3_column_bytes(statement, i)))
                                        .size();
                        break;
                    default: break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    sqlite3_close(database);
}

void RecordsetFieldValue(benchmark::State& state) {
    auto connection = std::make_shared<orvex::suite::SQLiteConnection>(Database().Folder());
    orvex::bench::ReadEveryFieldValue(state, [&] { return connection->Execute(Query); }, 10);
}

BENCHMARK(PlainStepLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RecordsetFieldValue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
