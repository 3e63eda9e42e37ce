/*
 * Builds the test database folder: one empty file per library, then each script split on ";" and
 * run through a single connection. When that is done, ORVEX_DATABASE is set to the folder, and the
 * destructor unsets it.
 */
#include "tests/datagrid/LoadingTestData.h"

#include <cstdlib>
#include <fstream>

#include "platform/runtime/Strings.h"
#include "platform/suite/SQLiteConnection.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::datagrid::testing {

namespace fs = std::filesystem;

LoadingDatabase::LoadingDatabase(const std::vector<std::pair<std::string, std::string>>& libraries) {
    const fs::path folder = orvex::testing::TestEnvironment::Scratch() / "database";
    fs::create_directories(folder);
    // An empty file is an empty database: the connection attaches it, and the scripts fill it.
    for (const auto& library : libraries) std::ofstream(folder / (library.first + ".db"));
    suite::SQLiteConnection connection(folder);
    for (const auto& library : libraries) {
        for (const std::string& statement : runtime::Split(library.second, ";")) {
            // Skips blank pieces, such as the one after a trailing ";".
            if (!runtime::Trim(statement).empty()) connection.Execute(statement);
        }
    }
    connection.Close();
    ::setenv("ORVEX_DATABASE", folder.c_str(), 1);
}

LoadingDatabase::~LoadingDatabase() { ::unsetenv("ORVEX_DATABASE"); }

}  // namespace orvex::datagrid::testing
