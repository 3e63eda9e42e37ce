// The loading methods of the data grid on a PostgreSQL server through ODBC: the suite the library files
// run, with the server's schemas and its procedures as functions returning rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/datagrid/DatabaseLoadingSuite.h"
#include "tests/postgres/PostgresDatabase.h"

namespace orvex::datagrid::testing {
namespace {

// The procedures, named in the server's catalog as in a library file's.
const char* const ServerProcedures = R"(
CREATE TYPE QZTDTA.CUSTROW AS ("CUSNO" DECIMAL(7, 0), "CUSNAM" CHAR(12));
CREATE FUNCTION QZTDTA.GETCUSTOMERS(MINCUS DECIMAL) RETURNS SETOF QZTDTA.CUSTROW LANGUAGE SQL AS
    'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST WHERE "CUSNO" >= MINCUS ORDER BY "CUSNO"';
CREATE FUNCTION QZTDTA.NOHEADER() RETURNS SETOF QZTDTA.CUSTROW LANGUAGE SQL AS
    'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST';
INSERT INTO QSYS2.SYSPROCS VALUES ('QZTDTA', 'GETCUSTOMERS', NULL), ('QZTDTA', 'NOHEADER', NULL))";

class ServerStorage : public LoadingStorage {
public:
    ServerStorage() : LoadingStorage("$12,345,678,901,234.56", "ERROR: column \"nosuch\" does not exist") {
        server_.Run("CREATE SCHEMA QZTDTA; CREATE SCHEMA QSYS2");
        server_.Run(CustomerLibrary);
        server_.Run(CatalogLibrary);
        server_.Run(ServerProcedures);
        ::setenv("ORVEX_ODBC", server_.ConnectionString().c_str(), 1);
    }
    ~ServerStorage() override { ::unsetenv("ORVEX_ODBC"); }

private:
    suite::testing::PostgresDatabase server_;
};

StorageKind Server() {
    return {"PostgreSQL", &suite::testing::PostgresDatabase::Unavailable,
            [] { return std::make_unique<ServerStorage>(); }};
}

INSTANTIATE_TEST_SUITE_P(Databases, DatabaseLoadingTest, ::testing::Values(Server()), NameOf);

}  // namespace
}  // namespace orvex::datagrid::testing
