// The loading methods of the data grid run the same SQL with the same results on a folder of library
// files and on a PostgreSQL server through ODBC. The server's schemas keep the IBM i's upper-case field
// names by quoting them; library and table names are folded alike on both sides of a query, so the
// catalog's "QZTDTA.CUSTMAST" conditions still name them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/suite/StoredProcedureCommand.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/datagrid/LoadingTestData.h"
#include "tests/postgres/PostgresDatabase.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;

// Tables and catalog, in SQL that both databases run.
const char* const CustomerLibrary = R"(
CREATE TABLE QZTDTA.CUSTMAST ("CUSNO" DECIMAL(7, 0) NOT NULL PRIMARY KEY, "CUSNAM" CHAR(12) NOT NULL,
                              "CUSCTY" VARCHAR(20), "CRTDTE" DECIMAL(8, 0), "CRDLMT" DECIMAL(31, 2));
INSERT INTO QZTDTA.CUSTMAST VALUES (1001, 'Harbor', 'Portland', 20240131, 12345678901234.56),
                                   (1002, 'Millbrook', 'Salem', 20231225, 25000.00),
                                   (1003, 'Northwind', 'Eugene', 0, -250.75))";

const char* const CatalogLibrary = R"(
CREATE TABLE QSYS2.SYSCOLUMNS (TABLE_SCHEMA VARCHAR(128) NOT NULL, TABLE_NAME VARCHAR(128) NOT NULL,
                               COLUMN_NAME VARCHAR(128) NOT NULL, COLUMN_TEXT VARCHAR(50));
INSERT INTO QSYS2.SYSCOLUMNS VALUES ('QZTDTA', 'CUSTMAST', 'CUSNO', 'Customer number'),
                                    ('QZTDTA', 'CUSTMAST', 'CUSNAM', 'Customer name');
CREATE TABLE QSYS2.SYSPROCS (ROUTINE_SCHEMA VARCHAR(128) NOT NULL, ROUTINE_NAME VARCHAR(128) NOT NULL,
                             ROUTINE_DEFINITION VARCHAR(32000));
CREATE TABLE QSYS2.SYSPARMS (SPECIFIC_SCHEMA VARCHAR(128) NOT NULL, SPECIFIC_NAME VARCHAR(128) NOT NULL,
                             ORDINAL_POSITION INTEGER NOT NULL, PARAMETER_MODE VARCHAR(5) NOT NULL,
                             PARAMETER_NAME VARCHAR(128) NOT NULL, DATA_TYPE VARCHAR(128) NOT NULL,
                             "DEFAULT" VARCHAR(2000));
INSERT INTO QSYS2.SYSPARMS VALUES ('QZTDTA', 'GETCUSTOMERS', 1, 'IN', 'MINCUS', 'DECIMAL(7, 0)', NULL),
                                  ('QZTDTA', 'GETCUSTOMERS', 2, 'OUT', 'PrmHdr', 'VARCHAR(200)', '''Number, Name'''))";

// The procedures: one statement each in a library file's catalog...
const char* const LibraryProcedures = R"(
INSERT INTO QSYS2.SYSPROCS VALUES
    ('QZTDTA', 'GETCUSTOMERS',
     'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST WHERE "CUSNO" >= :MINCUS ORDER BY "CUSNO"'),
    ('QZTDTA', 'NOHEADER', 'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST'))";

// ...and functions returning rows on the server, named in its catalog alike.
const char* const ServerProcedures = R"(
CREATE TYPE QZTDTA.CUSTROW AS ("CUSNO" DECIMAL(7, 0), "CUSNAM" CHAR(12));
CREATE FUNCTION QZTDTA.GETCUSTOMERS(MINCUS DECIMAL) RETURNS SETOF QZTDTA.CUSTROW LANGUAGE SQL AS
    'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST WHERE "CUSNO" >= MINCUS ORDER BY "CUSNO"';
CREATE FUNCTION QZTDTA.NOHEADER() RETURNS SETOF QZTDTA.CUSTROW LANGUAGE SQL AS
    'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST';
INSERT INTO QSYS2.SYSPROCS VALUES ('QZTDTA', 'GETCUSTOMERS', NULL), ('QZTDTA', 'NOHEADER', NULL))";

enum class Storage { LibraryFiles, Server };

std::string NameOf(const ::testing::TestParamInfo<Storage>& info) {
    return info.param == Storage::LibraryFiles ? "LibraryFiles" : "PostgreSQL";
}

Variant ArrayOf(std::vector<Variant> items) { return Variant(runtime::VariantArray::FromList(std::move(items))); }

class LoadingOverODBCTest : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        if (GetParam() == Storage::LibraryFiles) {
            files = std::make_unique<testing::LoadingDatabase>(std::vector<std::pair<std::string, std::string>>{
                {"QZTDTA", CustomerLibrary}, {"QSYS2", std::string(CatalogLibrary) + ";" + LibraryProcedures}});
            return;
        }
        if (const std::string why = suite::testing::PostgresDatabase::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        server = std::make_unique<suite::testing::PostgresDatabase>();
        server->Run("CREATE SCHEMA QZTDTA; CREATE SCHEMA QSYS2");
        server->Run(CustomerLibrary);
        server->Run(CatalogLibrary);
        server->Run(ServerProcedures);
        ::setenv("ORVEX_ODBC", server->ConnectionString().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ORVEX_ODBC"); }

    std::vector<std::string> Column(int32_t col) const {
        std::vector<std::string> texts;
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) texts.push_back(grid.TextMatrix(row, col));
        return texts;
    }

    std::unique_ptr<testing::LoadingDatabase> files;
    std::unique_ptr<suite::testing::PostgresDatabase> server;
    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

INSTANTIATE_TEST_SUITE_P(Databases, LoadingOverODBCTest, ::testing::Values(Storage::LibraryFiles, Storage::Server),
                         NameOf);

TEST_P(LoadingOverODBCTest, LoadSQLRunsTheTextWithItsValues) {
    const std::string sql =
        "SELECT \"CUSNO\", \"CUSNAM\", \"CRTDTE\", \"CRDLMT\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" >= ? ORDER BY \"CUSNO\"";
    EXPECT_TRUE(control->LoadSQL(sql, ArrayOf({Variant(int32_t{1001})})));
    EXPECT_EQ(grid.TextMatrix(0, 1), "CUSNO");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Harbor      ", "Millbrook   ", "Northwind   "}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"01/31/2024", "12/25/2023", ""}));
    // A library file keeps the amount as a floating-point number of 15 digits; the server keeps them all.
    EXPECT_EQ(Column(4), (std::vector<std::string>{GetParam() == Storage::Server ? "$12,345,678,901,234.56"
                                                                                 : "$12,345,678,901,234.60",
                                                   "$25,000.00", "($250.75)"}));
    EXPECT_NE(testing::ErrorOf([&] { control->LoadSQL("SELECT NOSUCH FROM QZTDTA.CUSTMAST"); }), 0);
}

TEST_P(LoadingOverODBCTest, LoadAsRowsTakesCaptionsFromTheCatalog) {
    struct Case {
        std::string Sql;
        std::vector<std::string> Captions;
    };
    const std::vector<Case> cases = {
        {"SELECT \"CUSNO\", \"CUSNAM\", \"CUSCTY\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" = 1001",
         {"Customer number", "Customer name", "CUSCTY"}},
        {"SELECT \"CUSNO\", \"CUSNAM\", \"CUSCTY\" FROM qztdta.custmast WHERE \"CUSNO\" = 1001",
         {"CUSNO", "CUSNAM", "CUSCTY"}},
        {"SELECT C.\"CUSNO\", C.\"CUSNAM\", C.\"CUSCTY\" FROM QZTDTA.CUSTMAST C WHERE C.\"CUSNO\" = 1001",
         {"Customer number", "Customer name", "CUSCTY"}},
    };
    control->LoadFields(dgLoadAsRows);
    for (const Case& c : cases) {
        control->LoadSQL(c.Sql);
        EXPECT_EQ(Column(0), c.Captions) << c.Sql;
        EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "Harbor      ", "Portland"})) << c.Sql;
    }
}

TEST_P(LoadingOverODBCTest, AStoredProcedureTakesItsCaptionsFromPrmHdr) {
    suite::StoredProcedureCommand procedure("QZTDTA.GETCUSTOMERS");
    EXPECT_TRUE(control->LoadStoredProcedure(procedure, ArrayOf({Variant(int32_t{1002})})));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1002", "1003"}));
    EXPECT_EQ(grid.TextMatrix(0, 0), "Number");
    EXPECT_EQ(grid.TextMatrix(0, 1), " Name");

    suite::StoredProcedureCommand plain("NOHEADER");
    EXPECT_TRUE(control->LoadStoredProcedure(plain));
    EXPECT_EQ(grid.TextMatrix(0, 1), "CUSNO");
    EXPECT_EQ(grid.Rows(), grid.FixedRows() + 3);

    EXPECT_NE(testing::ErrorOf([] { suite::StoredProcedureCommand("QZTDTA.NOSUCH"); }), 0);
}

TEST_P(LoadingOverODBCTest, AColumnDropDownListComesFromAQuery) {
    control->Cols(3);
    control->LoadColComboList(
        2, "SELECT \"CUSNO\", \"CUSNAM\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" <= 1002 ORDER BY \"CUSNO\"", "CUSNAM",
        "CUSNO");
    EXPECT_EQ(control->ColComboList(2), "#1001;Harbor      |#1002;Millbrook   ");
    control->LoadColComboList(2, "SELECT \"CUSNO\", \"CUSNAM\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" = 0", "CUSNAM",
                              "CUSNO");
    EXPECT_EQ(control->ColComboList(2), "");
}

}  // namespace
}  // namespace orvex::datagrid
