// Loading 1,000,000 rows from a PostgreSQL server, against the server's own fastest export of the same
// query (`psql --csv` to /dev/null over the same socket) in the same run:
// - whole processes: this program started again to run one LoadSQL of the customer-shaped table CUST
//   (nine fields, as the library-file benchmark's) into a DataGrid and end, against psql printing the
//   same rows, each timed from start to end with its peak memory. Goal: within 1.5x of psql's time,
//   and no more peak memory than psql. The load runs on the connection string a DSN would hold, with
//   the driver fetching through a server cursor in blocks (UseDeclareFetch, Fetch; see DATABASE.md).
// - in process: reading every field of the 10-field table BIG through Recordset and Field.Value.
// ORVEX_BENCH_ODBC_ROWS sets another number of rows. The server is started in a temporary folder for
// the run (postgres_fixture, built beside this program) and the tables generated in it when the
// program starts.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/support/RecordsetReading.h"
#include "bench/support/WholeProcess.h"
#include "datagrid/DataGrid.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/suite/ODBCConnection.h"

namespace {

namespace fs = std::filesystem;

const char* const Query = "SELECT * FROM BIG";
const char* const CustomerQuery = "SELECT * FROM CUST";
const char* const LoadOnceArgument = "--load-once";
// The driver's keywords for fetching through a server cursor, this many rows at a time.
const char* const BlockFetch = ";UseDeclareFetch=1;Fetch=4096";

int64_t Rows() { return orvex::bench::BenchRows("ORVEX_BENCH_ODBC_ROWS"); }

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

int Run(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// The server of the run, with the table BIG of the same fields as the library-file benchmark's:
// a whole number, fixed and varying text, decimals of several precisions and scales, a double and a
// column with nulls.
class BenchServer {
public:
    BenchServer() : state_(fs::temp_directory_path() / ("orvex-bench-odbc-" + std::to_string(getpid()) + ".state")) {
        if (Run({(ProgramFolder() / "postgres_fixture").string(), "start", state_.string()}) != 0) {
            throw std::runtime_error("the PostgreSQL server did not start");
        }
        std::ifstream in(state_);
        std::string status;
        std::getline(in, status);
        std::getline(in, programs_);
        std::getline(in, folder_);
        if (status != "running") throw std::runtime_error("PostgreSQL is not installed");
        orvex::suite::ODBCConnection connection(ConnectionString("postgres"));
        connection.Execute("CREATE DATABASE bench");
        connection.Close();
        orvex::suite::ODBCConnection bench(ConnectionString("bench"));
        bench.Execute(
            "CREATE TABLE BIG (\"ID\" INTEGER PRIMARY KEY, \"CODE\" CHAR(10), \"NAME\" VARCHAR(40), "
            "\"AMOUNT\" DECIMAL(11,2), \"QTY\" DECIMAL(7,0), \"RATE\" DOUBLE PRECISION, \"DTE\" DECIMAL(8,0), "
            "\"TM\" DECIMAL(4,0), \"ZIP\" DECIMAL(9,0), \"NOTE\" VARCHAR(100))");
        bench.Execute("INSERT INTO BIG SELECT I, 'C' || lpad((I % 10000000)::text, 7, '0'), 'Customer name ' || I, "
                      "(I * 37 % 10000000) / 100.0, I % 1000, I / 7.0, 20240101 + I % 28, (I % 24) * 100 + I % 60, "
                      "970000000 + I, CASE WHEN I % 10 = 0 THEN NULL ELSE 'Note ' || I END "
                      "FROM generate_series(1, " + std::to_string(Rows()) + ") I");
        bench.Execute(
            "CREATE TABLE CUST (\"ID\" INTEGER PRIMARY KEY, \"CODE\" CHAR(10), \"NAME\" VARCHAR(40), "
            "\"AMOUNT\" DECIMAL(11,2), \"QTY\" DECIMAL(7,0), \"DTE\" DECIMAL(8,0), \"UPDUDT\" DECIMAL(8,0), "
            "\"STRTM\" DECIMAL(4,0), \"ZIP\" DECIMAL(9,0))");
        bench.Execute("INSERT INTO CUST SELECT I, 'C' || lpad(I::text, 7, '0'), 'Customer name ' || I, "
                      "(I * 37 % 10000000) / 100.0, I % 1000, 20240101 + I % 28, 1012024 + (I % 28) * 10000, "
                      "(I % 24) * 100 + I % 60, 970000000 + I FROM generate_series(1, " + std::to_string(Rows()) + ") I");
        bench.Execute("VACUUM ANALYZE BIG");
        bench.Execute("VACUUM ANALYZE CUST");
        bench.Close();
    }
    ~BenchServer() { Run({(ProgramFolder() / "postgres_fixture").string(), "stop", state_.string()}); }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    std::string ConnectionString(const std::string& database) const {
        return "Driver={PostgreSQL Unicode};Servername=" + folder_ + ";Port=5432;Username=orvex;Database=" + database;
    }
    const std::string& Programs() const { return programs_; }
    const std::string& Folder() const { return folder_; }

private:
    fs::path state_;
    std::string programs_;
    std::string folder_;
};

const BenchServer& Server() {
    static const BenchServer server;
    return server;
}

void PsqlCsvToDevNull(benchmark::State& state) {
    const BenchServer& server = Server();
    for (auto _ : state) {
        Run({server.Programs() + "/psql", "-X", "-q", "--csv", "-h", server.Folder(), "-U", "orvex", "-d", "bench", "-c", Query,
             "-o", "/dev/null"});
    }
}

void WholeProcessPsqlCsv(benchmark::State& state) {
    const BenchServer& server = Server();
    orvex::bench::TimeChild(state, {server.Programs() + "/psql", "-X", "-q", "--csv", "-h", server.Folder(), "-U",
                                    "orvex", "-d", "bench", "-c", CustomerQuery, "-o", "/dev/null"});
}

void WholeProcessLoadSQL(benchmark::State& state) {
    ::setenv("ORVEX_ODBC", (Server().ConnectionString("bench") + BlockFetch).c_str(), 1);
    orvex::bench::TimeChild(state, {"/proc/self/exe", LoadOnceArgument});
}

// One load in a process of its own, on the connection ORVEX_ODBC names: what a host program pays from
// start to end.
int LoadOnce() {
    orvex::forms::Application application(std::make_shared<orvex::forms::ScriptedDriver>());
    auto form = std::make_shared<orvex::forms::Form>("frmBench");
    orvex::datagrid::DataGrid grid(*form, "DataGrid1");
    grid.LoadStart();
    grid.LoadSQL(CustomerQuery);
    grid.LoadFinish(false);
    return grid.Rows() == grid.FixedRows() + Rows() ? 0 : 1;
}

void ODBCRecordsetFieldValue(benchmark::State& state) {
    auto connection = std::make_shared<orvex::suite::ODBCConnection>(Server().ConnectionString("bench"));
    orvex::bench::ReadEveryFieldValue(state, [&] { return connection->Execute(Query); }, 10);
}

BENCHMARK(WholeProcessPsqlCsv)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WholeProcessLoadSQL)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PsqlCsvToDevNull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ODBCRecordsetFieldValue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The child of the whole-process figure: the parent's server, named by ORVEX_ODBC.
    if (argc == 2 && std::string(argv[1]) == LoadOnceArgument) return LoadOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    orvex::bench::RatioReporter reporter({
        {"whole process: LoadSQL of CUST", "WholeProcessLoadSQL", "psql --csv", "WholeProcessPsqlCsv"},
        {"in process: reading BIG", "ODBCRecordsetFieldValue", "psql --csv of BIG", "PsqlCsvToDevNull"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
