// Reading 1,000,000 rows of the bench table (10 fields) from a PostgreSQL server through the ODBC
// connection's Recordset and Field.Value, against the server's own fastest export of the same query
// (`psql --csv` to /dev/null) in the same run. Goal: within 2x. ORVEX_BENCH_ODBC_ROWS sets another
// number of rows. The server is started in a temporary folder for the run (postgres_fixture, built
// beside this program) and the table generated in it when the program starts.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/support/RecordsetReading.h"
#include "platform/suite/ODBCConnection.h"

namespace {

namespace fs = std::filesystem;

const char* const Query = "SELECT * FROM BIG";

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
        bench.Execute("VACUUM ANALYZE BIG");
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

void ODBCRecordsetFieldValue(benchmark::State& state) {
    auto connection = std::make_shared<orvex::suite::ODBCConnection>(Server().ConnectionString("bench"));
    orvex::bench::ReadEveryFieldValue(state, [&] { return connection->Execute(Query); }, 10);
}

BENCHMARK(PsqlCsvToDevNull)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ODBCRecordsetFieldValue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
