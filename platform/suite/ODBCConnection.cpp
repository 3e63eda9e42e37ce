#include "platform/suite/ODBCConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>

#include "platform/forms/Settings.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/DatabaseError.h"
#include "platform/suite/ODBCCursor.h"
#include "platform/suite/ODBCDiagnostics.h"
#include "platform/suite/ODBCTypeMap.h"
#include "platform/suite/ProcedureCatalog.h"
#include "platform/suite/SqlText.h"

namespace orvex::suite {

using runtime::Variant;

namespace {

constexpr const char* Application = "Tolvane, Ltd\\ORVEX";
constexpr const char* Section = "Database";

struct Handles {
    SQLHENV Environment = SQL_NULL_HENV;
    SQLHDBC Connection = SQL_NULL_HDBC;
    bool Connected = false;

    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        if (Connected) SQLDisconnect(Connection);
        if (Connection != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, Connection);
        if (Environment != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, Environment);
    }
};

// The value of the connection string's password attribute (PWD= or PASSWORD=); nullopt without one.
std::optional<std::string> PasswordOf(const std::string& connectionString) {
    for (const std::string& attribute : runtime::Split(connectionString, ";")) {
        const size_t equals = attribute.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = runtime::UCase(runtime::TrimBlanks(std::string_view(attribute).substr(0, equals)));
        if (key == "PWD" || key == "PASSWORD") return attribute.substr(equals + 1);
    }
    return std::nullopt;
}

// Every occurrence of the password in a message masked.
std::string WithoutPassword(std::string message, const std::optional<std::string>& password) {
    if (!password || runtime::TrimBlanks(*password).empty()) return message;
    for (size_t at = message.find(*password); at != std::string::npos; at = message.find(*password, at)) {
        message.replace(at, password->size(), "****");
    }
    return message;
}

int32_t SettingSeconds(const char* key, int32_t fallback) {
    const std::string text = forms::GetSetting(Application, Section, key, "");
    return text.empty() ? fallback : runtime::CLng(Variant(text));
}

}  // namespace

ODBCConnection::ODBCConnection(const std::string& connectionString, ODBCTimeouts timeouts)
    : queryTimeout_(timeouts.Query) {
    auto handles = std::make_shared<Handles>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles->Environment))) {
        RaiseDatabase("The ODBC driver manager cannot be started.");
    }
    SQLSetEnvAttr(handles->Environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ODBCDiagnostics::Check(SQLAllocHandle(SQL_HANDLE_DBC, handles->Environment, &handles->Connection), SQL_HANDLE_ENV,
                           handles->Environment);
    SQLSetConnectAttr(handles->Connection, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(timeouts.Login)), 0);
    SQLSetConnectAttr(handles->Connection, SQL_ATTR_CONNECTION_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(timeouts.Query)), 0);
    std::string text = connectionString;
    const SQLRETURN connected =
        SQLDriverConnect(handles->Connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                         nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(connected)) {
        RaiseDatabase(WithoutPassword(
            "The ODBC data source cannot be opened: " + ODBCDiagnostics::Text(SQL_HANDLE_DBC, handles->Connection),
            PasswordOf(connectionString)));
    }
    handles->Connected = true;
    connection_ = handles->Connection;
    handles_ = std::move(handles);
}

std::string ODBCConnection::ConfiguredConnectionString() {
    if (const char* configured = std::getenv("ORVEX_ODBC"); configured && *configured) return configured;
    const std::string setting = forms::GetSetting(Application, Section, "ConnectionString", "");
    if (PasswordOf(setting)) {
        RaiseDatabase(
            "The per-user setting \"ConnectionString\" holds a password (PWD=), which would keep it in clear: name "
            "the data source (DSN=) and keep the password in its odbc.ini, readable by its user alone.");
    }
    return setting;
}

ODBCTimeouts ODBCConnection::ConfiguredTimeouts() {
    const ODBCTimeouts defaults;
    return ODBCTimeouts{SettingSeconds("LoginTimeout", defaults.Login), SettingSeconds("QueryTimeout", defaults.Query)};
}

std::shared_ptr<ODBCConnection> ODBCConnection::OpenDefault() {
    thread_local std::map<std::string, std::weak_ptr<ODBCConnection>> open;
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    const std::string connectionString = ConfiguredConnectionString();
    std::shared_ptr<ODBCConnection> connection = open[connectionString].lock();
    if (!connection || connection->State() != ado::adStateOpen) {
        connection = std::make_shared<ODBCConnection>(connectionString, ConfiguredTimeouts());
        open[connectionString] = connection;
    }
    return connection;
}

std::unique_ptr<ado::Cursor> ODBCConnection::RunStatement(const std::string& sql, const std::vector<Variant>& values,
                                                          int32_t& recordsAffected, bool readOnly) {
    if (!SqlText::HoldsOneStatement(sql)) RaiseMoreThanOneStatement();
    if (readOnly && !SqlText::OnlyReads(sql)) RaiseReadOnly();
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ODBCDiagnostics::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &handle), SQL_HANDLE_DBC, connection_);
    std::unique_ptr<void, void (*)(void*)> statement(handle, [](void* h) { SQLFreeHandle(SQL_HANDLE_STMT, h); });
    SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(queryTimeout_)),
                   0);
    std::string text = sql;
    ODBCDiagnostics::Check(SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), SQL_HANDLE_STMT,
                           handle);
    std::deque<ODBCBoundValue> parameters;
    ODBCTypeMap::BindAll(handle, values, parameters);
    const SQLRETURN executed = SQLExecute(handle);
    if (executed != SQL_NO_DATA) ODBCDiagnostics::Check(executed, SQL_HANDLE_STMT, handle);
    SQLSMALLINT columns = 0;
    ODBCDiagnostics::Check(SQLNumResultCols(handle, &columns), SQL_HANDLE_STMT, handle);
    if (columns == 0) {
        SQLLEN rows = 0;
        ODBCDiagnostics::Check(SQLRowCount(handle, &rows), SQL_HANDLE_STMT, handle);
        recordsAffected = static_cast<int32_t>(rows);
        return nullptr;
    }
    recordsAffected = -1;
    return std::make_unique<ODBCCursor>(handles_, statement.release(), std::move(parameters));
}

void ODBCConnection::ReadProcedureParameters(const std::string& name, ado::Parameters& parameters) {
    ProcedureCatalog::Describe(*this, ProcedureCatalog::Find(*this, name), parameters);
}

std::unique_ptr<ado::Cursor> ODBCConnection::RunStoredProcedure(const std::string& name, ado::Parameters& parameters,
                                                                int32_t& recordsAffected) {
    const ProcedureCatalog::Procedure procedure = ProcedureCatalog::Find(*this, name);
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
        size_t next = 0;
        for (const std::string& marker : markers) {
            values.push_back(ProcedureCatalog::MarkerValue(name, marker, parameters, next));
        }
        int32_t affected = 0;
        ProcedureCatalog::AssignOutput(parameters, parameterName, *RunStatement(sql, values, affected, true));
    }

    std::string call = "{CALL " + procedure.Schema + "." + procedure.Name + "(";
    for (size_t i = 0; i < inputs.size(); ++i) call += i ? ", ?" : "?";
    call += ")}";
    return RunStatement(call, inputs, recordsAffected, false);
}

}  // namespace orvex::suite
