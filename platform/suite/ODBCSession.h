#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orvex::suite {

// How long an ODBC connection waits, in seconds.
struct ODBCTimeouts {
    int32_t Login = 15;  // for the data source to answer the connection; 0 waits for ever
    int32_t Query = 30;  // for a statement to run; 0 lets it run for ever
    // How much longer than Query a statement may go on before the connection is closed under it, for a
    // server that no longer answers at all (and so cannot enforce Query itself).
    int32_t Grace = 5;
};

// The driver's handles of one open ODBC connection, shared by the connection and its recordsets and
// freed with the last of them. It knows when the server is gone: a failure of the connection itself
// (SQLSTATE 08..., or the driver finding it dead) or a statement that outlived its time marks it
// lost, and the suite's default connection is then opened anew.
class ODBCSession {
public:
    // Opens the data source. Error &H80004005 with the driver's message when it cannot be opened; the
    // connection string's password is never part of it.
    ODBCSession(const std::string& connectionString, ODBCTimeouts timeouts);
    ~ODBCSession();
    ODBCSession(const ODBCSession&) = delete;
    ODBCSession& operator=(const ODBCSession&) = delete;

    void* Handle() const { return connection_; }
    int32_t Grace() const { return grace_; }
    bool Lost() const { return lost_; }

    // Runs a driver call on a statement of this session under the watchdog (see ODBCWatch) and returns
    // its result, SQL_NO_DATA included; a failure is raised (see Raise).
    int16_t Run(void* statement, int32_t querySeconds, const std::function<int16_t()>& call);
    // Raises the failure of a driver call on a statement of this connection with the driver's message;
    // a failure of the connection itself marks the session lost first. timedOut: the watchdog closed
    // the connection under the call, which is reported as the timeout it is.
    [[noreturn]] void Raise(void* statement, int32_t querySeconds, bool timedOut);
    // Stops a statement that outlived its time: closes the connection's sockets, so that a driver call
    // waiting for a server that no longer answers returns, and cancels the statement. The session is
    // lost from then on. statement: none for a call on the connection itself.
    void BreakOff(void* statement);

    // Statements that only read run in a transaction that may only read, which is rolled back when the
    // last of them is done: PostgreSQL's SET TRANSACTION READ ONLY, the driver's read-only access mode
    // elsewhere. Nested uses share one transaction. Its calls are watched as statements of querySeconds.
    void BeginReadOnly(int32_t querySeconds);
    void EndReadOnly();

private:
    void* environment_ = nullptr;
    void* connection_ = nullptr;
    bool connected_ = false;
    bool postgres_ = false;
    int32_t grace_ = 0;
    std::vector<int> sockets_;  // the sockets the driver opened to the server
    std::atomic<bool> lost_ = false;
    int readOnlyUsers_ = 0;
    int32_t readOnlySeconds_ = 0;
};

// The password attribute of a connection string, a driver pass-through that sets one in its braced
// value ("pqopt={password=...}") included: "PWD" when there is none, the attribute's name otherwise.
// Empty when the string hands the driver no password.
std::string PasswordAttribute(const std::string& connectionString);

}  // namespace orvex::suite
