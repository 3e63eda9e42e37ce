/*
 * Defines the data and fixture logic of a parameterised suite that checks the data grid's loading
 * methods against one storage, plus the library-file storage. Each StorageKind gives a name, a
 * check that returns a reason to skip, and a factory. SetUp opens the storage only after that
 * check passes, so the database exists before any test body loads the grid. The host, control and
 * grid are built with the fixture, before SetUp runs. Tests call the control's load methods and
 * read the results back through the grid's TextMatrix, with Column collecting one column below the
 * fixed rows.
 */
#include "tests/datagrid/DatabaseLoadingSuite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "platform/ado/AdoError.h"
#include "platform/runtime/Error.h"
#include "platform/suite/StoredProcedureCommand.h"
#include "tests/datagrid/LoadingTestData.h"

namespace orvex::datagrid::testing {

// Three customers picked to exercise formatting. The first has a credit limit with 16 significant
// digits, and the last has a zero date and a negative amount. CUSNAM is CHAR(12), so names come
// back padded to 12 characters, as in "Harbor      ".
const char* const CustomerLibrary = R"(
CREATE TABLE QZTDTA.CUSTMAST ("CUSNO" DECIMAL(7, 0) NOT NULL PRIMARY KEY, "CUSNAM" CHAR(12) NOT NULL,
                              "CUSCTY" VARCHAR(20), "CRTDTE" DECIMAL(8, 0), "CRDLMT" DECIMAL(31, 2));
INSERT INTO QZTDTA.CUSTMAST VALUES (1001, 'Harbor', 'Portland', 20240131, 12345678901234.56),
                                   (1002, 'Millbrook', 'Salem', 20231225, 25000.00),
                                   (1003, 'Northwind', 'Eugene', 0, -250.75))";

// Only CUSNO and CUSNAM get column text, so CUSCTY keeps its field name as caption. SYSPROCS
// starts empty and LibraryProcedures fills it. The PrmHdr default is the literal 'Number, Name'
// with its quotes doubled; the stored-procedure test expects it split at the comma into "Number"
// and " Name".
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

namespace {

using runtime::Variant;

// A library file's procedures are one statement each in its catalog.
const char* const LibraryProcedures = R"(
INSERT INTO QSYS2.SYSPROCS VALUES
    ('QZTDTA', 'GETCUSTOMERS',
     'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST WHERE "CUSNO" >= :MINCUS ORDER BY "CUSNO"'),
    ('QZTDTA', 'NOHEADER', 'SELECT "CUSNO", "CUSNAM" FROM QZTDTA.CUSTMAST'))";

// Passes its expected large amount and missing-column message to the base. files_ creates the
// database folder when built and unsets ORVEX_DATABASE when destroyed, so the database lasts
// exactly as long as this object.
class LibraryFileStorage : public LoadingStorage {
public:
    LibraryFileStorage() : LoadingStorage("$12,345,678,901,234.60", "no such column: NOSUCH") {}

private:
    // The catalog and the procedures are joined with ";" because LoadingDatabase splits each
    // script on ";" and runs the pieces in order. For that reason no statement here may hold a ";"
    // inside a literal.
    LoadingDatabase files_{
        {{"QZTDTA", CustomerLibrary}, {"QSYS2", std::string(CatalogLibrary) + ";" + LibraryProcedures}}};
};

// Wraps the values as one Variant array, the form in which the load methods take parameter values
// and captions.
Variant ArrayOf(std::vector<Variant> items) { return Variant(runtime::VariantArray::FromList(std::move(items))); }

}  // namespace

// Never unavailable, so it returns an empty reason. Open builds a fresh LibraryFileStorage, and
// with it a new database folder, for every test.
StorageKind LibraryFiles() {
    return {"LibraryFiles", [] { return std::string(); }, [] { return std::make_unique<LibraryFileStorage>(); }};
}

// Uses the storage name as the suffix of each instantiated test's name.
std::string NameOf(const ::testing::TestParamInfo<StorageKind>& info) { return info.param.Name; }

void PrintTo(const StorageKind& kind, std::ostream* out) { *out << kind.Name; }

// GTEST_SKIP returns from SetUp, so an unavailable storage is never opened and the test body does
// not run.
void DatabaseLoadingTest::SetUp() {
    if (const std::string why = GetParam().Unavailable(); !why.empty()) GTEST_SKIP() << why;
    storage = GetParam().Open();
}

// Starts at FixedRows, so header rows are left out; a grid with no data rows gives an empty
// vector.
std::vector<std::string> DatabaseLoadingTest::Column(int32_t col) const {
    std::vector<std::string> texts;
    for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) texts.push_back(grid.TextMatrix(row, col));
    return texts;
}

// The "?" is bound to 1001 from the array. The expected texts show how values are formatted: the
// date 20240131 becomes 01/31/2024, the zero date becomes empty, and a negative amount is shown in
// parentheses.
TEST_P(DatabaseLoadingTest, LoadSQLRunsTheTextWithItsValuesAndKeepsItAsRecordSource) {
    const std::string sql = "SELECT \"CUSNO\", \"CUSNAM\", \"CRTDTE\", \"CRDLMT\" FROM QZTDTA.CUSTMAST "
                            "WHERE \"CUSNO\" >= ? ORDER BY \"CUSNO\"";
    EXPECT_TRUE(control->LoadSQL(sql, ArrayOf({Variant(int32_t{1001})})));
    EXPECT_EQ(control->RecordSource(), sql);
    EXPECT_EQ(grid.TextMatrix(0, 1), "CUSNO");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"Harbor      ", "Millbrook   ", "Northwind   "}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"01/31/2024", "12/25/2023", ""}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{storage->LargeAmount, "$25,000.00", "($250.75)"}));

    // An empty text runs the kept one again with the new values.
    const size_t signals = control->ChangedProperties().size();
    EXPECT_TRUE(control->LoadSQL("", ArrayOf({Variant(int32_t{1003})})));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1003"}));
    const auto& changed = control->ChangedProperties();
    // Only notices recorded after the saved size are counted, so this checks that rerunning the
    // kept text does not signal RecordSource again. With 1003 bound, only the last customer
    // qualifies.
    EXPECT_EQ(std::count(changed.begin() + static_cast<std::ptrdiff_t>(signals), changed.end(), "RecordSource"), 0);

    // A query naming an absent field surfaces as a runtime::Error with ProviderFailed. Its
    // description starts with the database's own message, which differs between storages.
    try {
        control->LoadSQL("SELECT NOSUCH FROM QZTDTA.CUSTMAST");
        ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), ado::adErr::ProviderFailed);
        EXPECT_THAT(e.Description(), ::testing::StartsWith(storage->MissingColumnMessage));
    }
}

// A host may keep the control after the form it sits on is gone. The control still loads, and what needs
// its form (the focus, the ambient properties, the enabled state that follows them) fails with 398
// "Client Site not available" instead of reaching the form that is gone; the control goes last cleanly.
TEST_P(DatabaseLoadingTest, AControlThatOutlivesItsFormLoadsAndRefusesWhatNeedsTheForm) {
    // Releases the host's reference to the form, then runs a full load cycle on the control.
    host.form.reset();
    control->LoadStart();
    EXPECT_TRUE(control->LoadSQL("SELECT \"CUSNO\", \"CUSNAM\" FROM QZTDTA.CUSTMAST ORDER BY \"CUSNO\""));
    control->LoadFinish(false, true, true);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "1002", "1003"}));
    // Each action is tried on its own, so one that wrongly reaches the form is reported by name
    // and the rest still run.
    const struct {
        const char* what;
        std::function<void()> action;
    } refused[] = {
        {"SetFocus", [&] { control->SetFocus(); }},
        {"Ambient", [&] { control->Ambient().UserMode(); }},
        {"Enabled", [&] { control->Enabled(false); }},
    };
    for (const auto& c : refused) {
        try {
            c.action();
            ADD_FAILURE() << c.what << " reached the form";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::ClientSiteNotAvailable) << c.what;
            EXPECT_EQ(e.Description(), "Client Site not available") << c.what;
        }
    }
}

// With dgLoadAsRows each record becomes a column: column 0 holds the captions and column 1 the
// values of customer 1001. The lower-case table name finds no catalog text, so its captions fall
// back to field names. The aliases C and QZTX still lead to the catalog, even with a quoted
// literal in the condition.
TEST_P(DatabaseLoadingTest, LoadAsRowsTakesCaptionsFromTheCatalogOfTheNamedTables) {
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
        // A quote next to a name stays inside the name's literal in the catalog query.
        {"SELECT QZTX.\"CUSNO\", QZTX.\"CUSNAM\", QZTX.\"CUSCTY\" FROM QZTDTA.CUSTMAST QZTX "
         "WHERE QZTX.\"CUSCTY\"<>'Salem' AND QZTX.\"CUSNO\" = 1001",
         {"Customer number", "Customer name", "CUSCTY"}},
    };
    // Set once before the loop; each LoadSQL replaces the previous result.
    control->LoadFields(dgLoadAsRows);
    for (const Case& c : cases) {
        control->LoadSQL(c.Sql);
        EXPECT_EQ(Column(0), c.Captions) << c.Sql;
        EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "Harbor      ", "Portland"})) << c.Sql;
    }
}

// The IN value 1002 keeps customers 1002 and 1003. The captions come from the PrmHdr default split
// at the comma, keeping the space before "Name".
TEST_P(DatabaseLoadingTest, AStoredProcedureTakesItsCaptionsFromPrmHdr) {
    suite::StoredProcedureCommand procedure("QZTDTA.GETCUSTOMERS");
    EXPECT_TRUE(control->LoadStoredProcedure(procedure, ArrayOf({Variant(int32_t{1002})})));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1002", "1003"}));
    EXPECT_EQ(grid.TextMatrix(0, 0), "Number");
    EXPECT_EQ(grid.TextMatrix(0, 1), " Name");

    // Captions passed as a third array take the place of PrmHdr's, so column 1's header becomes
    // the second one, "B".
    control->LoadStoredProcedure(procedure, ArrayOf({Variant(int32_t{1001})}), ArrayOf({Variant("A"), Variant("B")}));
    EXPECT_EQ(grid.TextMatrix(0, 1), "B");

    // A procedure without PrmHdr keeps the field names as headers and returns all three customers.
    // This holds whether it is named with its library or without.
    for (const char* name : {"QZTDTA.NOHEADER", "NOHEADER"}) {
        suite::StoredProcedureCommand plain(name);
        EXPECT_TRUE(control->LoadStoredProcedure(plain)) << name;
        EXPECT_EQ(grid.TextMatrix(0, 1), "CUSNO") << name;
        EXPECT_EQ(grid.Rows(), grid.FixedRows() + 3) << name;
    }

    // Creating a command for a procedure absent from the catalog already raises a nonzero error,
    // before any load is tried.
    EXPECT_NE(ErrorOf([] { suite::StoredProcedureCommand("QZTDTA.NOSUCH"); }), 0);
}

// Each row becomes "#" + key + ";" + text, and rows are joined with "|". The key comes from CUSNO
// and the text from CUSNAM. A query with no rows leaves the list empty rather than keeping the
// last one.
TEST_P(DatabaseLoadingTest, AColumnDropDownListComesFromAQuery) {
    // Widens the grid so that column 2 exists before its list is set.
    control->Cols(3);
    control->LoadColComboList(
        2, "SELECT \"CUSNO\", \"CUSNAM\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" <= 1002 ORDER BY \"CUSNO\"", "CUSNAM",
        "CUSNO");
    EXPECT_EQ(control->ColComboList(2), "#1001;Harbor      |#1002;Millbrook   ");
    control->LoadColComboList(2, "SELECT \"CUSNO\", \"CUSNAM\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" = 0", "CUSNAM",
                              "CUSNO");
    EXPECT_EQ(control->ColComboList(2), "");
}

}  // namespace orvex::datagrid::testing
