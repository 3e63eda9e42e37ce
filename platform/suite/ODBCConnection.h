#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/suite/ODBCSession.h"

namespace orvex::suite {

// A connection to an ODBC data source through the driver manager (unixODBC): the IBM i through its
// ODBC driver, or any other database with one. SQL text is run as given, one statement at a time,
// with its "?" markers bound to the values; rows are fetched in blocks. Stored procedures are
// described by the catalog library QSYS2 (SYSPROCS, SYSPARMS) and run through the ODBC call escape
// "{CALL LIBRARY.NAME(?, ...)}" with their input parameters. A connection and its recordsets are used
// by one thread at a time. A statement that only reads runs in a transaction that may only read, so
// the database itself refuses whatever would change it. A server that stops answering is cut off after
// the query timeout and its grace (see ODBCWatch); a connection lost that way or by the server makes
// the suite's default connection open anew at the next use.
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
    // is set. A setting that would hand the driver a password (PWD=, PASSWORD=, any keyword naming
    // one, or a password set inside a braced pass-through value) is refused: the password belongs in
    // the data source's odbc.ini, readable by its user alone.
    static std::string ConfiguredConnectionString();
    // The timeouts of the per-user settings "LoginTimeout", "QueryTimeout" and "QueryTimeoutGrace"
    // (seconds) of the same section, else the defaults; a setting that is not a whole number is an
    // error that names it.
    static ODBCTimeouts ConfiguredTimeouts();
    // The connection of the configured connection string, shared by the thread's users while any of
    // them holds it; opened anew once it is closed or lost.
    static std::shared_ptr<ODBCConnection> OpenDefault();

protected:
    std::unique_ptr<ado::Cursor> RunStatement(const std::string& sql, const std::vector<runtime::Variant>& values,
                                              int32_t& recordsAffected, bool readOnly) override;
    std::unique_ptr<ado::Cursor> RunStoredProcedure(const std::string& name, ado::Parameters& parameters,
                                                    int32_t& recordsAffected) override;
    void ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) override;
    void Release() override { session_.reset(); }
    bool Lost() const override { return session_ && session_->Lost(); }

private:
    std::shared_ptr<ODBCSession> session_;  // freed with the last user, the connection or a recordset
    int32_t queryTimeout_ = 30;
};

}  // namespace orvex::suite
