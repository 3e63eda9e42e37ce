/*
 * Opens and holds one ODBC environment and connection, and runs driver calls on them so that a
 * hung server or a broken connection is reported and remembered. The constructor connects under a
 * lock shared by the process and takes the sockets that appear during the connect as this
 * connection's; BreakOff shuts those down when the watchdog fires. Run wraps each call in an
 * ODBCWatch and sends failures to Raise, which marks the session lost on a timeout or a failure of
 * the connection itself. BeginReadOnly and EndReadOnly count the nested users of one read-only
 * transaction, rolled back when the count is back at zero. The parsing helpers for connection
 * strings serve both the password check and the masking of passwords in error text.
 */
#include "platform/suite/ODBCSession.h"

#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/DatabaseError.h"
#include "platform/suite/ODBCDiagnostics.h"
#include "platform/suite/ODBCWatchdog.h"

namespace orvex::suite {

namespace {

// One attribute of a connection string: "KEY=value" or "KEY={value; with ; inside}", as written.
struct Attribute {
    std::string Key;    // upper-cased, without blanks around it
    std::string Value;  // without the braces
    std::string Text;   // as written in the connection string
};

// The text up to the next '=' is the key; a segment with no '=' is skipped. Example: "DSN=SUITE;
// PWD={a;}}b}" gives DSN with value SUITE, and PWD with value "a;}b" and Text " PWD={a;}}b}".
std::vector<Attribute> Attributes(const std::string& connectionString) {
    std::vector<Attribute> attributes;
    size_t at = 0;
    while (at < connectionString.size()) {
        const size_t start = at;
        const size_t equals = connectionString.find_first_of("=;", at);
        // A segment without '=', such as a stray word or the empty one between ";;", is passed
        // over.
        if (equals == std::string::npos || connectionString[equals] == ';') {
            at = equals == std::string::npos ? connectionString.size() : equals + 1;
            continue;
        }
        Attribute attribute;
        attribute.Key = runtime::UCase(runtime::TrimBlanks(std::string_view(connectionString).substr(at, equals - at)));
        at = equals + 1;
        while (at < connectionString.size() && connectionString[at] == ' ') ++at;
        if (at < connectionString.size() && connectionString[at] == '{') {
            // A braced value runs to the closing brace; "}}" inside it stands for one brace.
            for (++at; at < connectionString.size(); ++at) {
                if (connectionString[at] == '}' && at + 1 < connectionString.size() && connectionString[at + 1] == '}') {
                    attribute.Value += '}';
                    ++at;
                } else if (connectionString[at] == '}') {
                    ++at;
                    break;
                } else {
                    attribute.Value += connectionString[at];
                }
            }
            // Anything between the closing brace and the next ';' is left out of the value but
            // kept in Text.
            at = std::min(connectionString.find(';', at), connectionString.size());
        } else {
            const size_t end = std::min(connectionString.find(';', at), connectionString.size());
            attribute.Value = connectionString.substr(at, end - at);
            at = end;
        }
        attribute.Text = connectionString.substr(start, at - start);
        attributes.push_back(std::move(attribute));
        // Steps over the ';' that ended the attribute.
        if (at < connectionString.size()) ++at;
    }
    return attributes;
}

bool NamesPassword(std::string_view upperName) {
    // Matched anywhere in the upper-cased name, so "PWD", "PASSWORD" and "SSLPASSWORD" all count.
    return upperName.find("PWD") != std::string_view::npos || upperName.find("PASSW") != std::string_view::npos;
}

// True when a value sets a password of its own ("password=..." of a driver pass-through).
bool SetsPassword(const std::string& value) {
    const std::string upper = runtime::UCase(value);
    // Every '=' in the value is examined, and the word just before it, past blanks, is taken as a
    // key. Example: "sslmode=require password=x" has SSLMODE before the first '=' and PASSWORD
    // before the second, so it sets a password.
    for (size_t equals = upper.find('='); equals != std::string::npos; equals = upper.find('=', equals + 1)) {
        size_t end = equals;
        while (end > 0 && upper[end - 1] == ' ') --end;
        size_t start = end;
        while (start > 0 && (std::isalnum(static_cast<unsigned char>(upper[start - 1])) || upper[start - 1] == '_')) {
            --start;
        }
        if (NamesPassword(std::string_view(upper).substr(start, end - start))) return true;
    }
    return false;
}

bool HoldsPassword(const Attribute& attribute) { return NamesPassword(attribute.Key) || SetsPassword(attribute.Value); }

// The message with every attribute of the connection string that holds a password, wherever the
// message repeats it, shown as "KEY=****". The driver's own words are left as they are.
std::string WithoutPasswords(std::string message, const std::string& connectionString) {
    for (const Attribute& attribute : Attributes(connectionString)) {
        if (!HoldsPassword(attribute)) continue;
        const std::string& text = attribute.Text;
        // Keeps the attribute's text up to its '=' and hides the rest, braces included: "
        // PWD={a;}}b}" becomes " PWD=****".
        const std::string masked = text.substr(0, text.find('=') + 1) + "****";
        // The search resumes past the mask just put in, so a replacement is never matched again.
        for (size_t at = message.find(text); at != std::string::npos; at = message.find(text, at + masked.size())) {
            message.replace(at, text.size(), masked);
        }
    }
    return message;
}

// The sockets the process has open.
std::set<int> OpenSockets() {
    std::set<int> sockets;
    std::error_code error;
    // Each entry of /proc/self/fd is one descriptor of the process. With the error code, a
    // directory that cannot be read gives an empty set instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode)) sockets.insert(fd);
    }
    return sockets;
}

// Connections are opened one at a time, so that the sockets that appear while one opens are its own.
std::mutex& OpeningMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string StateOf(SQLSMALLINT handleType, void* handle) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the SQLSTATE of the first record is read; the message is not asked for.
    SQLGetDiagRec(handleType, handle, 1, state, &native, nullptr, 0, &length);
    return reinterpret_cast<const char*>(state);
}

}  // namespace

// The key of the first attribute that names a password or sets one inside its value.
std::string PasswordAttribute(const std::string& connectionString) {
    for (const Attribute& attribute : Attributes(connectionString)) {
        if (HoldsPassword(attribute)) return attribute.Key;
    }
    return {};
}

ODBCSession::ODBCSession(const std::string& connectionString, ODBCTimeouts timeouts) : grace_(timeouts.Grace) {
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        RaiseDatabase("The ODBC driver manager cannot be started.");
    }
    environment_ = environment;
    // ODBC 3 behaviour is asked for on the environment before a connection handle is allocated
    // from it.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC connection = SQL_NULL_HDBC;
    try {
        ODBCDiagnostics::Check(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection), SQL_HANDLE_ENV, environment);
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        throw;
    }
    connection_ = connection;
    // Set before SQLDriverConnect, since the login timeout acts only on the connect.
    SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(timeouts.Login)), 0);
    SQLSetConnectAttr(connection, SQL_ATTR_CONNECTION_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(timeouts.Query)), 0);
    std::string text = connectionString;
    SQLRETURN connected = SQL_ERROR;
    {
        // The lock covers both lists of sockets and the connect, so a connection opening in
        // another thread at the same moment cannot have its sockets counted here.
        std::lock_guard lock(OpeningMutex());
        const std::set<int> before = OpenSockets();
        // With SQL_DRIVER_NOPROMPT the driver never asks the user for missing values; a copy of
        // the string is passed because the call takes a non-const pointer.
        connected = SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                     0, nullptr, SQL_DRIVER_NOPROMPT);
        for (int fd : OpenSockets()) {
            if (!before.contains(fd)) sockets_.push_back(fd);
        }
    }
    if (!SQL_SUCCEEDED(connected)) {
        // The diagnostics are read before the handles are freed, and any password the driver
        // echoes from the connection string is masked.
        const std::string message = WithoutPasswords(
            "The ODBC data source cannot be opened: " + ODBCDiagnostics::Text(SQL_HANDLE_DBC, connection),
            connectionString);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        RaiseDatabase(message);
    }
    connected_ = true;
    SQLCHAR name[64] = {};
    SQLSMALLINT length = 0;
    SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length);
    // Only PostgreSQL gets the SET TRANSACTION READ ONLY statement in BeginReadOnly.
    postgres_ = std::string(reinterpret_cast<const char*>(name)) == "PostgreSQL";
}

ODBCSession::~ODBCSession() {
    // The disconnect follows only a successful connect; both handles are freed either way.
    if (connected_) SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

int16_t ODBCSession::Run(void* statement, int32_t querySeconds, const std::function<int16_t()>& call) {
    // The watch lives for the whole call, so the watchdog can break off the connection while the
    // call waits.
    ODBCWatch watch(*this, statement, querySeconds);
    int16_t result = SQL_ERROR;
    try {
        result = call();
    } catch (const runtime::Error&) {
        // A runtime error thrown after the watchdog fired is reported as the timeout instead of
        // whatever the broken connection made the driver say.
        if (watch.Fired()) Raise(statement, querySeconds, true);
        throw;
    }
    // SQL_NO_DATA is handed back as a result, as for the end of the rows, and is not raised.
    if (result != SQL_NO_DATA && !SQL_SUCCEEDED(result)) Raise(statement, querySeconds, watch.Fired());
    return result;
}

void ODBCSession::Raise(void* statement, int32_t querySeconds, bool timedOut) {
    if (timedOut) {
        // A statement cut off by the watchdog leaves the connection closed, so the session is lost
        // whatever the driver says.
        lost_ = true;
        throw runtime::Error(QueryTimedOut,
                             "The database did not answer within the query timeout of " +
                                 std::to_string(querySeconds) + " seconds and " + std::to_string(grace_) +
                                 " seconds more: the statement was cancelled and the connection closed.",
                             DatabaseSource);
    }
    const std::string text = ODBCDiagnostics::Text(SQL_HANDLE_STMT, statement);
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A connection is taken as lost when the driver finds it dead or the statement's SQLSTATE is
    // of class 08, a connection exception.
    SQLGetConnectAttr(connection_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    if (dead == SQL_CD_TRUE || StateOf(SQL_HANDLE_STMT, statement).starts_with("08")) lost_ = true;
    RaiseDatabase(text);
}

void ODBCSession::BreakOff(void* statement) {
    lost_ = true;
    // Shutting the sockets down makes a driver call blocked on a silent server return, before the
    // statement is cancelled.
    for (int fd : sockets_) shutdown(fd, SHUT_RDWR);
    if (statement) SQLCancel(statement);
}

void ODBCSession::BeginReadOnly(int32_t querySeconds) {
    // Only the first user starts the transaction; later users only add to the count. The count
    // goes up before any driver call, so the catch below can give it back through EndReadOnly.
    if (readOnlyUsers_++ > 0) return;
    readOnlySeconds_ = querySeconds;
    try {
        ODBCDiagnostics::Check(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                               SQL_HANDLE_DBC, connection_);
        // A driver without the mode reports so and enforces nothing: the rollback at the end still undoes
        // what such a statement wrote.
        SQLSetConnectAttr(connection_, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        if (postgres_) {
            SQLHSTMT statement = SQL_NULL_HSTMT;
            ODBCDiagnostics::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement), SQL_HANDLE_DBC,
                                   connection_);
            const std::unique_ptr<void, void (*)(void*)> owned(statement,
                                                               [](void* h) { SQLFreeHandle(SQL_HANDLE_STMT, h); });
            std::string text = "SET TRANSACTION READ ONLY";
            Run(statement, querySeconds,
                [&] { return SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS); });
        }
    } catch (...) {
        // EndReadOnly takes the count back and, when this was the only user, rolls back and
        // restores read-write and autocommit.
        EndReadOnly();
        throw;
    }
}

void ODBCSession::EndReadOnly() {
    if (readOnlyUsers_ <= 0) throw std::logic_error("EndReadOnly without BeginReadOnly");
    // Nothing is sent while other users remain, or once the connection is lost.
    if (--readOnlyUsers_ > 0 || lost_) return;
    {
        // The rollback is watched with the seconds of the BeginReadOnly that started the
        // transaction. No statement is passed, so a BreakOff from this watch cancels none.
        ODBCWatch watch(*this, nullptr, readOnlySeconds_);
        SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
    }
    // Access mode and autocommit go back to the driver's defaults, as they were before
    // BeginReadOnly.
    SQLSetConnectAttr(connection_, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_WRITE), 0);
    SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

}  // namespace orvex::suite
