/*
 * Gives each test its own database on the PostgreSQL server that postgres_fixture started for the
 * whole run. ReadState reads the state file written by the fixture, and its third line, the socket
 * folder, becomes the Servername of every connection string. The constructor creates the database
 * while connected to the server's postgres database, and the destructor drops it there again. Run
 * sends a script to the test's own database one statement at a time.
 */
#include "tests/postgres/PostgresDatabase.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "platform/runtime/Strings.h"
#include "platform/suite/ODBCConnection.h"

namespace orvex::suite::testing {

namespace {

struct ServerState {
    std::string Status;
    std::string Programs;
    std::string Folder;
};

// A missing or short state file leaves the remaining fields empty, so Unavailable then throws,
// since the status is neither "running" nor "absent".
ServerState ReadState() {
    ServerState state;
    std::ifstream in(ORVEX_POSTGRES_STATE);
    std::getline(in, state.Status);
    std::getline(in, state.Programs);
    std::getline(in, state.Folder);
    return state;
}

std::string ConnectionStringOf(const std::string& database) {
    return "Driver={PostgreSQL Unicode};Servername=" + ReadState().Folder + ";Port=5432;Username=orvex;Database=" +
           database;
}

void RunOn(const std::string& connectionString, std::string_view script) {
    ODBCConnection connection(connectionString);
    // The script is split at every ";" without regard to quoting, so no statement may contain one;
    // empty pieces, such as the one after a trailing ";", are skipped.
    for (const std::string& statement : runtime::Split(std::string(script), ";")) {
        if (!runtime::Trim(statement).empty()) connection.Execute(statement);
    }
    connection.Close();
}

}  // namespace

std::string PostgresDatabase::Unavailable() {
    const ServerState state = ReadState();
    if (state.Status == "running") return {};
    if (state.Status == "absent") return "PostgreSQL is not installed: the tests against its server are skipped";
    throw std::runtime_error("the PostgreSQL server of the test run was not started (postgres.start)");
}

PostgresDatabase::PostgresDatabase() {
    static int made = 0;
    // The process id keeps names apart across test processes running at once, and the counter
    // keeps them apart within one process, e.g. test_4711_1, then test_4711_2.
    name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    RunOn(ConnectionStringOf("postgres"), "CREATE DATABASE " + name_);
    connectionString_ = ConnectionStringOf(name_);
}

PostgresDatabase::~PostgresDatabase() {
    try {
        // FORCE ends sessions still connected, so a connection a test left open does not block the
        // drop.
        RunOn(ConnectionStringOf("postgres"), "DROP DATABASE " + name_ + " WITH (FORCE)");
    } catch (...) {
        // the server goes away with its folder at the end of the run anyway
    }
}

void PostgresDatabase::Run(std::string_view script) const { RunOn(connectionString_, script); }

}  // namespace orvex::suite::testing
