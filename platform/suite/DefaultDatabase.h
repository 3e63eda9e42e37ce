#pragma once
#include "platform/ado/Connection.h"

namespace orvex::suite {

// The connection of the suite's database as configured: the ODBC data source of ORVEX_ODBC or of the
// per-user setting "ConnectionString" (see ODBCConnection), else the folder of library files
// (see SQLiteConnection). Shared by the thread's users while any of them holds it.
ado::ConnectionPtr OpenDefaultDatabase();

}  // namespace orvex::suite
