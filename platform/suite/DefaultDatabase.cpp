/*
 * Opens the configured ODBC data source when a connection string is set, and otherwise falls back
 * to SQLite.
 */
#include "platform/suite/DefaultDatabase.h"

#include "platform/suite/ODBCConnection.h"
#include "platform/suite/SQLiteConnection.h"

namespace orvex::suite {

ado::ConnectionPtr OpenDefaultDatabase() {
    if (!ODBCConnection::ConfiguredConnectionString().empty()) return ODBCConnection::OpenDefault();
    return SQLiteConnection::OpenDefault();
}

}  // namespace orvex::suite
