/*
 * Runs SQL on an ODBC data source through a shared ODBCSession that holds the connection handle.
 * The connection string and timeouts come from an environment variable or from per-user settings,
 * and OpenDefault shares a connection per connection string through SharedByThread. RunStatement
 * prepares, binds and executes one statement, then either reports the rows affected or gives the
 * statement to an ODBCCursor. RunStoredProcedure evaluates the output parameters' expressions with
 * VALUES queries, then calls the procedure with its input values.
 */
#include "platform/suite/ODBCConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "platform/forms/Settings.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/DatabaseError.h"
#include "platform/suite/ODBCCursor.h"
#include "platform/suite/ODBCDiagnostics.h"
#include "platform/suite/ODBCTypeMap.h"
#include "platform/suite/ProcedureCatalog.h"
#include "platform/suite/SharedByThread.h"
#include "platform/suite/SqlText.h"

namespace orvex::suite {

using runtime::Variant;

namespace {

constexpr const char* Application = "Tolvane, Ltd\\ORVEX";
constexpr const char* Section = "Database";

// An empty or absent setting gives the fallback. "30" gives 30, while "30s", "-1" or a value
// beyond the int32 range raise a database error.
int32_t SettingSeconds(const char* key, int32_t fallback) {
    const std::string text = forms::GetSetting(Application, Section, key, "");
    if (text.empty()) return fallback;
    int32_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) {
        RaiseDatabase("The per-user setting \"" + std::string(key) + "\" of section \"" + Section +
                      "\" is not a whole number of seconds: \"" + text + "\".");
    }
    return seconds;
}

[[noreturn]] void RaiseLost() {
    RaiseDatabase("The connection to the database was lost; the next load opens a new one.");
}

}  // namespace

ODBCConnection::ODBCConnection(const std::string& connectionString, ODBCTimeouts timeouts)
    : session_(std::make_shared<ODBCSession>(connectionString, timeouts)), queryTimeout_(timeouts.Query) {}

std::string ODBCConnection::ConfiguredConnectionString() {
    // A non-empty environment variable is returned as it stands; only the setting is checked for a
    // password.
    if (const char* configured = std::getenv("ORVEX_ODBC"); configured && *configured) return configured;
    const std::string setting = forms::GetSetting(Application, Section, "ConnectionString", "");
    if (const std::string attribute = PasswordAttribute(setting); !attribute.empty()) {
        RaiseDatabase("The per-user setting \"ConnectionString\" hands the driver a password (in " + attribute +
                      "=; no setting may hold one, as PWD= or in any other keyword), which would keep it in clear: "
                      "name the data source (DSN=) and keep the password in its odbc.ini, readable by its user "
                      "alone.");
    }
    return setting;
}

ODBCTimeouts ODBCConnection::ConfiguredTimeouts() {
    const ODBCTimeouts defaults;
    return ODBCTimeouts{SettingSeconds("LoginTimeout", defaults.Login), SettingSeconds("QueryTimeout", defaults.Query),
                        SettingSeconds("QueryTimeoutGrace", defaults.Grace)};
}

std::shared_ptr<ODBCConnection> ODBCConnection::OpenDefault() {
    const std::string connectionString = ConfiguredConnectionString();
    // The connection string is the sharing key; the timeout settings are read inside the factory.
    return SharedByThread<ODBCConnection>(connectionString, [&] {
        return std::make_shared<ODBCConnection>(connectionString, ConfiguredTimeouts());
    });
}

std::unique_ptr<ado::Cursor> ODBCConnection::RunStatement(const std::string& sql, const std::vector<Variant>& values,
                                                          int32_t& recordsAffected, bool readOnly) {
    // A lost session raises before any statement handle is allocated.
    if (session_->Lost()) RaiseLost();
    if (!SqlText::HoldsOneStatement(sql)) RaiseMoreThanOneStatement();
    void* const connection = session_->Handle();
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ODBCDiagnostics::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle), SQL_HANDLE_DBC, connection);
    // Frees the handle on any raise until the cursor takes it over.
    std::unique_ptr<void, void (*)(void*)> statement(handle, [](void* h) { SQLFreeHandle(SQL_HANDLE_STMT, h); });
    // ODBC takes an integer attribute in the pointer argument itself.
    SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(queryTimeout_)),
                   0);
    // The read-only transaction ends when the statement's rows are read or its recordset goes away; a
    // statement that gives no rows (or fails) ends it here.
    if (readOnly) session_->BeginReadOnly(queryTimeout_);
    // Null when not read-only, so EndReadOnly is called only for a transaction begun above.
    const std::unique_ptr<ODBCSession, void (*)(ODBCSession*)> readOnlyUse(
        readOnly ? session_.get() : nullptr, [](ODBCSession* session) { session->EndReadOnly(); });
    // A copy, because SQLPrepare takes a non-const SQLCHAR pointer.
    std::string text = sql;
    session_->Run(handle, queryTimeout_,
                  [&] { return SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS); });
    // A deque keeps each bound value at a fixed address as more are appended, which the driver's
    // bindings rely on. The values then move into the cursor.
    std::deque<ODBCBoundValue> parameters;
    ODBCTypeMap::BindAll(handle, values, parameters);
    session_->Run(handle, queryTimeout_, [&] { return SQLExecute(handle); });
    SQLSMALLINT columns = 0;
    ODBCDiagnostics::Check(SQLNumResultCols(handle, &columns), SQL_HANDLE_STMT, handle);
    // No result columns means an INSERT, UPDATE, DELETE or the like, which is reported by its row
    // count.
    if (columns == 0) {
        SQLLEN rows = 0;
        ODBCDiagnostics::Check(SQLRowCount(handle, &rows), SQL_HANDLE_STMT, handle);
        recordsAffected = static_cast<int32_t>(rows);
        return nullptr;
    }
    // -1 tells the caller that the statement returned rows.
    recordsAffected = -1;
    // The recordset takes over the statement and its part in the read-only transaction.
    auto cursor = std::make_unique<ODBCCursor>(session_, statement.get(), std::move(parameters), queryTimeout_, readOnly);
    statement.release();
    return cursor;
}

void ODBCConnection::ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) {
    ProcedureCatalog::Describe(*this, ProcedureCatalog::Find(*this, name), parameters);
}

std::unique_ptr<ado::Cursor> ODBCConnection::RunStoredProcedure(const std::string& name, ado::Parameters& parameters,
                                                                int32_t& recordsAffected) {
    const ProcedureCatalog::Procedure procedure = ProcedureCatalog::Find(*this, name);
    // Only input parameters are passed to the call, in the order of the collection.
    std::vector<Variant> inputs;
    for (const ado::ParameterPtr& parameter : parameters) {
        if (parameter->IsInput()) inputs.push_back(parameter->Value());
    }

    // Output parameters take the value of their defining expression: ":NAME" is the value of the
    // parameter of that name, "?" the next input parameter in order.
    for (const auto& [parameterName, expression] : ProcedureCatalog::OutputExpressions(*this, procedure)) {
        std::vector<std::string> markers;
        const std::string sql = "VALUES (" + SqlText::PositionalMarkers(expression, markers) + ")";
        std::vector<Variant> values;
        // Reset for each expression; MarkerValue receives it with each marker, in order.
        size_t next = 0;
        for (const std::string& marker : markers) {
            values.push_back(ProcedureCatalog::MarkerValue(name, marker, parameters, next));
        }
        int32_t affected = 0;
        // Runs read-only. The recordset is read by AssignOutput and freed at the end of the
        // statement, which ends its transaction.
        ProcedureCatalog::AssignOutput(parameters, parameterName, *RunStatement(sql, values, affected, true));
    }

    // With two inputs this builds "{CALL SCHEMA.PROC(?, ?)}", the driver's escape syntax for a
    // procedure call.
    std::string call = "{CALL " + procedure.Schema + "." + procedure.Name + "(";
    for (size_t i = 0; i < inputs.size(); ++i) call += i ? ", ?" : "?";
    call += ")}";
    // Runs as an ordinary statement rather than read-only, so the procedure may change data.
    return RunStatement(call, inputs, recordsAffected, false);
}

}  // namespace orvex::suite
