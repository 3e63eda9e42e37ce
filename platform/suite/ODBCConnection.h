#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Connection.h"

namespace orvex::suite {

// How long an ODBC connection waits, in seconds.
struct ODBCTimeouts {
    int32_t Login = 15;  // for the data source to answer the connection; 0 waits for ever
    int32_t Query = 30;  // for a statement to run; 0 lets it run for ever
};

// A connection to an ODBC data source through the driver manager (unixODBC): the IBM i through its
// ODBC driver, or any other database with one. SQL text is run as given, one statement at a time,
// with its "?" markers bound to the values; rows are fetched in blocks. Stored procedures are
// described by the catalog library QSYS2 (SYSPROCS, SYSPARMS) and run through the ODBC call escape
// "{CALL LIBRARY.NAME(?, ...)}" with their input parameters. A connection and its recordsets are used
// by one thread at a time.
class ODBCConnection : public ado::Connection {
public:
    // Opens the data source the connection string names ("DSN=SUITE", or "Driver=...;Server=...").
    // Error &H80004005 with the driver's message and SQLSTATE when it cannot be opened (the connection
    // string itself, which may hold a password, is never part of an error).
    explicit ODBCConnection(const std::string& connectionString, ODBCTimeouts timeouts = {});

    // Seconds a statement run from now on may take before it fails; 0 lets it run for ever.
    int32_t CommandTimeout() const { return queryTimeout_; }
    void CommandTimeout(int32_t seconds) { queryTimeout_ = seconds; }

    // The configured connection string: ORVEX_ODBC when set, else the per-user setting
    // "ConnectionString" of application "Tolvane, Ltd\ORVEX", section "Database"; empty when neither
    // is set. A setting that holds a password (PWD=) is refused: the password belongs in the data
    // source's odbc.ini, readable by its user alone.
    static std::string ConfiguredConnectionString();
    // The timeouts of the per-user settings "LoginTimeout" and "QueryTimeout" (seconds) of the same
    // section, else the defaults.
    static ODBCTimeouts ConfiguredTimeouts();
    // The connection of the configured connection string, shared by the thread's users while any of
    // them holds it.
    static std::shared_ptr<ODBCConnection> OpenDefault();

protected:
    std::unique_ptr<ado::Cursor> RunStatement(const std::string& sql, const std::vector<runtime::Variant>& values,
                                              int32_t& recordsAffected, bool readOnly) override;
    std::unique_ptr<ado::Cursor> RunStoredProcedure(const std::string& name, ado::Parameters& parameters,
                                                    int32_t& recordsAffected) override;
    void ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) override;
    void Release() override { handles_.reset(); }

private:
    std::shared_ptr<void> handles_;  // the environment and connection handles, freed with the last user
    void* connection_ = nullptr;
    int32_t queryTimeout_ = 30;
};

}  // namespace orvex::suite
