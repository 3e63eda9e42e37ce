#pragma once
#include <string>
#include <string_view>

namespace orvex::suite::testing {

// A database of its own on the test run's PostgreSQL server (started by postgres_fixture), made for one
// test and dropped after it.
class PostgresDatabase {
public:
    // Why the server cannot be used (PostgreSQL is not installed); empty when it can.
    static std::string Unavailable();

    // A new empty database; scripts then fill it.
    PostgresDatabase();
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    // The ODBC connection string of the database, through the PostgreSQL Unicode driver.
    const std::string& ConnectionString() const { return connectionString_; }
    // Runs the statements of the script (separated by ";") in order.
    void Run(std::string_view script) const;

private:
    std::string name_;
    std::string connectionString_;
};

}  // namespace orvex::suite::testing
