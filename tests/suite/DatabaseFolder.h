#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvex::suite::testing {

// A folder of library files made in the running test's scratch folder: one "<LIBRARY>.db" per
// library, built by running its SQL script.
std::filesystem::path MakeDatabase(const std::vector<std::pair<std::string, std::string>>& libraries);

// The sample database, built from its scripts (examples/sampledb) into the scratch folder.
std::filesystem::path MakeSampleDatabase();

// ORVEX_DATABASE names the folder for the life of the scope.
class ScopedDatabase {
public:
    explicit ScopedDatabase(const std::filesystem::path& folder);
    ~ScopedDatabase();
    ScopedDatabase(const ScopedDatabase&) = delete;
    ScopedDatabase& operator=(const ScopedDatabase&) = delete;
};

}  // namespace orvex::suite::testing
