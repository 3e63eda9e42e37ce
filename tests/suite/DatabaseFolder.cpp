/*
 * Builds SQLite database folders for tests, one file per library made by running that library's
 * SQL script, and points ORVEX_DATABASE at a folder for the life of a scope.
 */
#include "tests/suite/DatabaseFolder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/TestEnvironment.h"

namespace orvex::suite::testing {

namespace fs = std::filesystem;

namespace {

void BuildLibrary(const fs::path& file, const std::string& script) {
    sqlite3* database = nullptr;
    sqlite3_open(file.c_str(), &database);
    char* message = nullptr;
    const int result = sqlite3_exec(database, script.c_str(), nullptr, nullptr, &message);
    // The message is copied before sqlite3_free releases it, and it is empty when SQLite gives
    // none; the database is closed before any throw.
    const std::string failure = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(database);
    if (result != SQLITE_OK) throw std::runtime_error("building " + file.string() + ": " + failure);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

fs::path MakeDatabase(const std::vector<std::pair<std::string, std::string>>& libraries) {
    const fs::path folder = orvex::testing::TestEnvironment::Scratch() / "database";
    fs::create_directories(folder);
    // Each library becomes "<library>.db" in the scratch folder's database subfolder, and the
    // first failing script stops the build.
    for (const auto& [library, script] : libraries) BuildLibrary(folder / (library + ".db"), script);
    return folder;
}

fs::path MakeSampleDatabase() {
    const fs::path scripts = fs::path(ORVEX_SOURCE_DIR) / "examples" / "sampledb";
    return MakeDatabase({{"QZTDTA", ReadFile(scripts / "QZTDTA.sql")}, {"QSYS2", ReadFile(scripts / "QSYS2.sql")}});
}

ScopedDatabase::ScopedDatabase(const fs::path& folder) { ::setenv("ORVEX_DATABASE", folder.c_str(), 1); }

// The destructor removes the variable rather than restoring any earlier value.
ScopedDatabase::~ScopedDatabase() { ::unsetenv("ORVEX_DATABASE"); }

}  // namespace orvex::suite::testing
