/*
 * Runs the ODBC connection against a live PostgreSQL server and checks what it hands back: ADO
 * column types, precision and scale, exact decimals, dates and long text, bound parameters,
 * fetching in blocks, and error numbers that carry the driver's words and SQLSTATE. Each fixture
 * test gets its own PostgresDatabase and a connection to it, and is skipped when no server can be
 * had. The helpers ErrorOf and Rows turn a failure into a value and a result into plain rows. The
 * later tests cover read-only runs, lost and frozen sessions, hiding passwords, and reading the
 * connection string and timeouts from the ORVEX_ODBC variable or the "Database" settings.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/suite/DatabaseQuery.h"
#include "platform/suite/DefaultDatabase.h"
#include "platform/runtime/Clock.h"
#include "platform/suite/DatabaseError.h"
#include "platform/suite/ODBCConnection.h"
#include "platform/suite/ODBCWatchdog.h"
#include "platform/suite/SQLiteConnection.h"
#include "tests/postgres/PostgresDatabase.h"
#include "tests/suite/DatabaseFolder.h"

namespace orvex::suite {
namespace {

using runtime::Decimal;
using runtime::Variant;
using testing::PostgresDatabase;

// Expected error numbers kept as the signed int32_t that Error::Number() is compared with; the
// cast reinterprets the unsigned bit pattern instead of writing a negative literal.
constexpr int32_t ProviderFailed = static_cast<int32_t>(0x80004005u);
constexpr int32_t ParameterCount = static_cast<int32_t>(0x80040E10u);

// Returns the runtime::Error the action throws, or an Error numbered 0 when it throws none, so a
// test can expect 0 for "it runs". Exceptions of other types are not caught and still fail the
// test.
runtime::Error ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const runtime::Error& error) {
        return error;
    }
    return runtime::Error(0, "no error");
}

// Builds an expected Decimal from its digits, so expected amounts carry no binary rounding; the
// texts given here are literal decimals.
Decimal DecimalOf(std::string_view text) { return *Decimal::Parse(text); }

class ODBCConnectionTest : public ::testing::Test {
protected:
    // GTEST_SKIP inside SetUp leaves SetUp and keeps the test body from running. The database is
    // made before the connection because the connection needs its connection string.
    void SetUp() override {
        if (const std::string why = PostgresDatabase::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        database = std::make_unique<PostgresDatabase>();
        connection = std::make_shared<ODBCConnection>(database->ConnectionString());
    }

    // The rows of a query, each value as the recordset gives it.
    std::vector<std::vector<Variant>> Rows(const std::string& sql, const std::vector<Variant>& values = {}) {
        // Values are bound to the statement's "?" markers in order. The affected count is not
        // used; the recordset is walked until Eof, one field after another by index.
        Variant affected;
        ado::RecordsetPtr rows = connection->Execute(sql, affected, values);
        std::vector<std::vector<Variant>> result;
        for (; !rows->Eof(); rows->MoveNext()) {
            std::vector<Variant> row;
            for (int32_t i = 0; i < rows->Fields().Count(); ++i) row.push_back(rows->Fields().Item(Variant(i))->Value());
            result.push_back(row);
        }
        return result;
    }

    // Each test gets its own server objects. The long-values test replaces connection with one
    // built from a changed connection string.
    std::unique_ptr<PostgresDatabase> database;
    std::shared_ptr<ODBCConnection> connection;
};

// The first row holds a value in every column and the second holds none. ORDER BY "INT" NULLS LAST
// puts the filled row first, so the first loop reads it and one MoveNext reaches the NULL row.
TEST_F(ODBCConnectionTest, ColumnDescriptionsGiveTheAdoTypesPrecisionScaleAndValues) {
    database->Run(R"(
        CREATE TABLE KINDS ("FIX" CHAR(10), "VAR" VARCHAR(20), "AMT" DECIMAL(9, 2), "NUM" NUMERIC(31, 2),
                            "INT" INTEGER, "SML" SMALLINT, "BIG" BIGINT, "DBL" DOUBLE PRECISION, "FLT" REAL,
                            "DTE" DATE, "TIM" TIME, "STAMP" TIMESTAMP, "FLAG" BOOLEAN, "LONG" TEXT);
        INSERT INTO KINDS VALUES ('Zürich', 'Blue Heron Café', 1234.50, 12345678901234.56, 2147483647, -32768,
                                  9223372036854775807, 0.125, 2.5, '2024-02-29', '23:59:58',
                                  '2024-01-31 09:30:00', TRUE, 'long text');
        INSERT INTO KINDS VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL))");
    // Precision or Scale is 255 where the expected field has none. Size 0 skips the DefinedSize
    // check, which the TEXT column uses.
    struct Case {
        std::string Name;
        ado::DataTypeEnum Type;
        int Precision;
        int Scale;
        int32_t Size;
        Variant Value;
    };
    // The CHAR(10) value comes back padded with blanks to ten characters. BIGINT is expected as a
    // Decimal, and AMT's 1234.50 is compared with the Decimal 1234.5.
    const std::vector<Case> cases = {
        {"FIX", ado::adChar, 255, 255, 10, Variant("Zürich    ")},
        {"VAR", ado::adVarChar, 255, 255, 20, Variant("Blue Heron Café")},
        {"AMT", ado::adNumeric, 9, 2, 9, Variant(DecimalOf("1234.5"))},
        {"NUM", ado::adNumeric, 31, 2, 31, Variant(DecimalOf("12345678901234.56"))},
        {"INT", ado::adInteger, 10, 255, 4, Variant(int32_t{2147483647})},
        {"SML", ado::adSmallInt, 5, 255, 2, Variant(int16_t{-32768})},
        {"BIG", ado::adBigInt, 19, 255, 8, Variant(DecimalOf("9223372036854775807"))},
        {"DBL", ado::adDouble, 15, 255, 8, Variant(0.125)},
        {"FLT", ado::adSingle, 7, 255, 4, Variant(2.5f)},
        {"DTE", ado::adDBDate, 255, 255, 10, Variant(runtime::OleDate{runtime::SerialOf(2024, 2, 29)})},
        {"TIM", ado::adDBTime, 255, 255, 8, Variant(runtime::OleDate{runtime::SerialOf(1899, 12, 30, 23, 59, 58)})},
        {"STAMP", ado::adDBTimeStamp, 255, 255, 26, Variant(runtime::OleDate{runtime::SerialOf(2024, 1, 31, 9, 30)})},
        {"FLAG", ado::adBoolean, 255, 255, 2, Variant(true)},
        {"LONG", ado::adLongVarChar, 255, 255, 0, Variant("long text")},
    };
    ado::RecordsetPtr rows = connection->Execute("SELECT * FROM KINDS ORDER BY \"INT\" NULLS LAST");
    for (const Case& c : cases) {
        const ado::FieldPtr field = rows->Fields().Item(Variant(c.Name));
        EXPECT_EQ(field->Type(), c.Type) << c.Name;
        EXPECT_EQ(field->Precision(), c.Precision) << c.Name;
        EXPECT_EQ(field->NumericScale(), c.Scale) << c.Name;
        // Only LONG has Size 0, so it is the only column whose defined size goes unchecked.
        if (c.Size) {
            EXPECT_EQ(field->DefinedSize(), c.Size) << c.Name;
        }
        // The type is checked apart from VariantEquals, because equal values could still come back
        // as different Variant types.
        EXPECT_EQ(field->Value().VarType(), c.Value.VarType()) << c.Name;
        EXPECT_TRUE(runtime::VariantEquals(field->Value(), c.Value)) << c.Name << ": " << runtime::CStr(field->Value());
    }
    rows->MoveNext();
    for (const Case& c : cases) EXPECT_TRUE(rows->Fields().Item(Variant(c.Name))->Value().IsNull()) << c.Name;
}

// The NUMERIC column has no precision, so the server keeps every digit it is given. Each row is
// read alone through a bound id, which lets every case fail or pass on its own.
TEST_F(ODBCConnectionTest, DecimalsKeepEveryDigitAndOneBeyondADecimalFailsWithOverflow) {
    database->Run(R"(
        CREATE TABLE AMOUNTS ("ID" INTEGER, "AMT" NUMERIC);
        INSERT INTO AMOUNTS VALUES (1, 123456789012345678.9012345678), (2, -0.0000000001),
                                   (3, 7922816251426433759354.3950335), (4, 12345678901234567890123456789.0),
                                   (5, 123456789012345678901234567890), (6, 0.1234567890),
                                   (7, 1234567890123456789012345678901234567890123456789.5),
                                   (8, 0.12345678901234567890123456789))");
    struct Case {
        int32_t Id;
        // An empty Digits means that reading the value must fail with runtime::err::Overflow.
        std::string Digits;  // empty: error 6
    };
    // Case 4 has 29 digits and reads back whole; case 5 has 30 and must overflow. Case 6 shows the
    // trailing zero of 0.1234567890 being dropped, giving 0.123456789.
    const std::vector<Case> cases = {
        {1, "123456789012345678.9012345678"},  // 28 digits
        {2, "-0.0000000001"},
        {3, "7922816251426433759354.3950335"},  // the largest mantissa a Decimal holds
        {4, "12345678901234567890123456789"},
        {5, ""},  // 30 digits
        {6, "0.123456789"},
        {7, ""},  // longer than the column's buffer
        {8, ""},  // 29 places after the point: rounding would change it
    };
    for (const Case& c : cases) {
        int32_t affected = 0;
        // The last argument is the read-only flag, the one the failures test passes as ReadOnly.
        // The cursor comes back with the affected count filled in.
        std::unique_ptr<ado::Cursor> rows =
            connection->Run("SELECT \"AMT\" FROM AMOUNTS WHERE \"ID\" = ?", {Variant(c.Id)}, affected, true);
        ASSERT_TRUE(rows->Fetch());
        if (c.Digits.empty()) {
            // The overflow is raised when the value is read, not when the row is fetched, which is
            // why Fetch is asserted first.
            EXPECT_EQ(ErrorOf([&] { rows->Value(0); }).Number(), runtime::err::Overflow) << c.Id;
        } else {
            EXPECT_EQ(runtime::CStr(rows->Value(0)), c.Digits) << c.Id;
            // The value must read the same through CStr and through the Decimal's own ToString, so
            // neither formatting hides a lost digit.
            EXPECT_EQ(rows->Value(0).Get<Decimal>()->ToString(), c.Digits) << c.Id;
        }
    }
}

TEST_F(ODBCConnectionTest, ValuesReadExactlyAsStored) {
    // Builds the expected Date Variant from calendar parts; times of day are given on the serial
    // day SerialOf(1899, 12, 30) yields.
    const auto date = [](int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
        return Variant(runtime::OleDate{runtime::SerialOf(y, m, d, hh, mm, ss)});
    };
    struct Case {
        std::string Expression;
        Variant Value;
    };
    const std::vector<Case> cases = {
        // Fractions of a second are dropped, never rounded up into the next second or day.
        {"TIMESTAMP '2024-12-31 23:59:59.9'", date(2024, 12, 31, 23, 59, 59)},
        {"TIME '09:30:00.6'", date(1899, 12, 30, 9, 30, 0)},
        {"TIME '23:59:59.999999'", date(1899, 12, 30, 23, 59, 59)},
        {"TIMESTAMP '1850-03-01 06:00:00.5'", date(1850, 3, 1, 6, 0, 0)},
        // Dates no Date holds stay text instead of becoming some other day.
        {"TIMESTAMP '0150-06-01 10:00:00 BC'", Variant("0150-06-01 10:00:00 BC")},
        {"TIMESTAMP '-infinity'", Variant("9999-01-01 00:00:00 BC")},
        // Booleans whatever the driver's option for them as text.
        {"TRUE", Variant(true)},
        {"FALSE", Variant(false)},
        // Money as an exact Decimal, identifiers as the server's text.
        {"'92233720368547758.07'::money", Variant(DecimalOf("92233720368547758.07"))},
        {"'-1.50'::money", Variant(DecimalOf("-1.5"))},
        {"'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11'::uuid", Variant("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
    };
    // Each expression is selected alone as column "V", so each case reads exactly one row with one
    // value.
    for (const Case& c : cases) {
        const auto rows = Rows("SELECT " + c.Expression + " AS \"V\"");
        ASSERT_EQ(rows.size(), 1u) << c.Expression;
        EXPECT_EQ(rows[0][0].VarType(), c.Value.VarType()) << c.Expression << ": " << runtime::CStr(rows[0][0]);
        EXPECT_TRUE(runtime::VariantEquals(rows[0][0], c.Value)) << c.Expression << ": " << runtime::CStr(rows[0][0]);
    }
    // The driver writes these in a form no calendar has ("0000-00-00"): they are not shown as any day.
    for (const char* infinite : {"DATE 'infinity'", "DATE '-infinity'", "TIMESTAMP '12345-01-01 00:00:00'"}) {
        // These come back as vbString, not as a Date that stands for some other day.
        EXPECT_EQ(Rows(std::string("SELECT ") + infinite + " AS \"V\"")[0][0].VarType(), runtime::vbString) << infinite;
    }
    // The .9 fraction is dropped, so the shown text stays in the last second and does not roll
    // over into the next day.
    const auto shown = Rows("SELECT TIMESTAMP '2024-12-31 23:59:59.9' AS \"V\"");
    EXPECT_EQ(runtime::CStr(shown[0][0]), "12/31/2024 11:59:59 PM");
}

// The loop runs once reading the whole result and once with UseDeclareFetch=1;Fetch=3, which reads
// through a server cursor in blocks of three rows.
TEST_F(ODBCConnectionTest, ValuesLongerThanTheDriverDescribesAreReadWhole) {
    // The driver describes these as 255 characters long; the rows of one block differ in length. The
    // driver reads the result whole, or through a server cursor a few rows at a time.
    for (const char* fetch : {"", ";UseDeclareFetch=1;Fetch=3"}) {
        // The fixture's connection is replaced, so the rest of the loop body runs with the fetch
        // options of this pass.
        connection = std::make_shared<ODBCConnection>(database->ConnectionString() + fetch);
        // Row N holds N*1500 'y', N*700 'z' inside a json text, and N*400 'w' plus "end". For N =
        // 4 that is 6000 characters, far beyond the 255 the driver describes.
        const auto rows = Rows(
            "SELECT N AS \"N\", repeat('y', N * 1500)::varchar AS \"V\", "
            "('{\"a\": \"' || repeat('z', N * 700) || '\"}')::json AS \"J\", (repeat('w', N * 400) || 'end')::bpchar AS \"B\", "
            "'ok' AS \"S\" FROM generate_series(1, 4) N ORDER BY N");
        ASSERT_EQ(rows.size(), 4u);
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t n = i + 1;
            EXPECT_EQ(runtime::CStr(rows[i][1]), std::string(n * 1500, 'y')) << n;
            EXPECT_EQ(runtime::CStr(rows[i][2]), "{\"a\": \"" + std::string(n * 700, 'z') + "\"}") << n;
            EXPECT_EQ(runtime::CStr(rows[i][3]), std::string(n * 400, 'w') + "end") << n;
            EXPECT_EQ(runtime::CStr(rows[i][4]), "ok") << n;
        }
    }
}

// The text with a quote, a semicolon and a comment marker must be stored as it is, and the value
// "?" must not be taken for a marker. The rows also mix int16, double and int32 values into the
// NUMERIC column.
TEST_F(ODBCConnectionTest, ValuesAreBoundAsParametersNeverPastedIntoTheText) {
    database->Run(R"(CREATE TABLE NOTES ("ID" INTEGER, "TXT" VARCHAR(100), "AMT" NUMERIC(31, 2), "DTE" DATE))");
    const std::vector<std::vector<Variant>> values = {
        {Variant(int32_t{1}), Variant("O'Brien'); DROP TABLE NOTES; --"), Variant(DecimalOf("12345678901234567.89")),
         Variant(runtime::OleDate{runtime::SerialOf(2024, 1, 31)})},
        {Variant(int16_t{2}), Variant::Null(), Variant(2.5), Variant::Null()},
        {Variant(int32_t{3}), Variant("?"), Variant(int32_t{-7}), Variant(runtime::OleDate{runtime::SerialOf(1999, 12, 31)})},
    };
    for (const auto& row : values) {
        Variant affected;
        // Each insert must report exactly one affected row through the Variant.
        connection->Execute("INSERT INTO NOTES VALUES (?, ?, ?, ?)", affected, row);
        EXPECT_EQ(runtime::CLng(affected), 1);
    }
    const auto rows = Rows("SELECT \"TXT\", \"AMT\", \"DTE\" FROM NOTES WHERE \"ID\" >= ? ORDER BY \"ID\"", {Variant(int32_t{1})});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(runtime::CStr(rows[0][0]), "O'Brien'); DROP TABLE NOTES; --");
    EXPECT_EQ(runtime::CStr(rows[0][1]), "12345678901234567.89");
    // The DATE column comes back as a Date that CStr shows without a time of day.
    EXPECT_EQ(runtime::CStr(rows[0][2]), "1/31/2024");
    EXPECT_TRUE(rows[1][0].IsNull());
    EXPECT_EQ(runtime::CStr(rows[1][1]), "2.5");
    EXPECT_EQ(runtime::CStr(rows[2][0]), "?");
    EXPECT_EQ(runtime::CStr(rows[2][1]), "-7");

    // A marker with no value and a value with no marker both fail with ParameterCount, not with a
    // server error.
    EXPECT_EQ(ErrorOf([&] { Rows("SELECT \"ID\" FROM NOTES WHERE \"ID\" = ?"); }).Number(), ParameterCount);
    EXPECT_EQ(ErrorOf([&] { Rows("SELECT \"ID\" FROM NOTES", {Variant(int32_t{1})}); }).Number(), ParameterCount);
}

// 2500 rows cross the boundaries between fetched blocks. ASSERT stops at the first wrong row
// instead of reporting thousands of failures.
TEST_F(ODBCConnectionTest, RowsComeInBlocksAcrossBlockBoundariesAndLongValuesWhole) {
    const auto rows = Rows("SELECT N AS \"N\", 'Row ' || N AS \"TXT\" FROM generate_series(1, 2500) N ORDER BY N");
    ASSERT_EQ(rows.size(), 2500u);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(runtime::CLng(rows[i][0]), static_cast<int32_t>(i + 1));
        ASSERT_EQ(runtime::CStr(rows[i][1]), "Row " + std::to_string(i + 1));
    }
    // Each value is 200003 characters; the second row is checked, so a buffer left over from the
    // first row would show.
    const auto longText = Rows("SELECT repeat('x', 200000) || 'end' AS \"LONG\" FROM generate_series(1, 2)");
    ASSERT_EQ(longText.size(), 2u);
    EXPECT_EQ(runtime::CStr(longText[1][0]), std::string(200000, 'x') + "end");

    // A query run again with new values reads through the statement already prepared.
    DatabaseQuery query(connection);
    // With ReuseStatement on, the three runs read through the statement already prepared. Each
    // count equals n, since N <= n over 1 to 2500 counts n rows.
    query.ReuseStatement(true);
    for (int32_t n : {3, 2500, 1}) {
        std::string sql = "SELECT COUNT(*) AS \"C\" FROM generate_series(1, 2500) N WHERE N <= ?";
        int32_t affected = 0;
        query.Execute(sql, Variant(runtime::VariantArray::FromList({Variant(n)})), true, false, affected);
        EXPECT_EQ(runtime::CStr(query.FieldValue("C")), std::to_string(n));
    }
}

// Each case is SQL text, the read-only flag passed to Run, the expected number, and text the
// description must contain: the driver's SQLSTATE, or the refusal of two statements.
TEST_F(ODBCConnectionTest, FailuresKeepTheAdoNumbersWithTheDriversMessageAndState) {
    struct Case {
        std::string Sql;
        bool ReadOnly;
        int32_t Number;
        std::string Contains;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM QZTNONE.ITEMS", false, ProviderFailed, "SQLSTATE 42P01"},
        {"SELEC 1", false, ProviderFailed, "SQLSTATE 42601"},
        {"CREATE TABLE T (A INTEGER)", true, ProviderFailed, "SQLSTATE 25006"},
        {"SELECT 1; SELECT 2", false, ProviderFailed, "more than one statement"},
    };
    for (const Case& c : cases) {
        const runtime::Error error = ErrorOf([&] {
            int32_t affected = 0;
            connection->Run(c.Sql, {}, affected, c.ReadOnly);
        });
        EXPECT_EQ(error.Number(), c.Number) << c.Sql;
        EXPECT_NE(error.Description().find(c.Contains), std::string::npos) << c.Sql << ": " << error.Description();
    }
    // A comment after the final semicolon does not make a second statement.
    EXPECT_TRUE(Rows("SELECT 1 AS \"A\"; -- one statement; a comment after it").size() == 1);

    // After Close, running a query fails with InvalidConnection and a second Close fails with
    // ObjectClosed.
    connection->Close();
    EXPECT_EQ(ErrorOf([&] { Rows("SELECT 1"); }).Number(), ado::adErr::InvalidConnection);
    EXPECT_EQ(ErrorOf([&] { connection->Close(); }).Number(), ado::adErr::ObjectClosed);
}

// In a read-only run, writes hidden in SELECT INTO, in a function, or in a data-modifying WITH are
// refused by the server in its own words. Plain reads such as TABLE, EXPLAIN and text that opens
// with a comment still run.
TEST_F(ODBCConnectionTest, AReadOnlyRunIsRefusedByTheDatabaseItselfWithItsOwnWords) {
    database->Run(R"(
        CREATE TABLE T ("A" INTEGER);
        INSERT INTO T VALUES (1);
        CREATE FUNCTION ADD_ROW() RETURNS INTEGER LANGUAGE SQL AS 'INSERT INTO T VALUES (2) RETURNING 2')");
    // Draining the cursor with Fetch also surfaces errors raised while rows are read. The null
    // check covers a run that returns no cursor.
    const auto run = [&](const std::string& sql) {
        int32_t affected = 0;
        std::unique_ptr<ado::Cursor> rows = connection->Run(sql, {}, affected, true);
        while (rows && rows->Fetch()) {
        }
    };
    struct Case {
        std::string Sql;
        std::string Contains;  // empty: it runs
    };
    const std::vector<Case> cases = {
        {"SELECT * INTO COPIED FROM T", "cannot execute SELECT INTO in a read-only transaction"},
        {"SELECT ADD_ROW()", "cannot execute INSERT in a read-only transaction"},
        {"WITH GONE AS (DELETE FROM T RETURNING \"A\") SELECT * FROM GONE", "ERROR: "},
        {"SELEC 1", "syntax error at or near \"SELEC\""},
        {"TABLE T", ""},
        {"EXPLAIN SELECT * FROM T", ""},
        {"/* the first line says why */ SELECT 1", ""},
    };
    for (const Case& c : cases) {
        const runtime::Error error = ErrorOf([&] { run(c.Sql); });
        // ErrorOf gives 0 when nothing was thrown, which is what "it runs" means here.
        if (c.Contains.empty()) {
            EXPECT_EQ(error.Number(), 0) << c.Sql << ": " << error.Description();
        } else {
            EXPECT_EQ(error.Number(), ProviderFailed) << c.Sql;
            EXPECT_NE(error.Description().find(c.Contains), std::string::npos) << c.Sql << ": " << error.Description();
        }
    }
    // Nothing was changed, and the connection writes again once the read-only runs are done.
    EXPECT_EQ(runtime::CStr(Rows("SELECT COUNT(*) AS \"C\" FROM T")[0][0]), "1");
    // The unquoted name COPIED would be folded by the server, so the catalog is searched for
    // 'copied' in lower case.
    EXPECT_TRUE(Rows("SELECT 1 AS \"X\" FROM information_schema.tables WHERE table_name = 'copied'").empty());
    // A normal Execute after the read-only runs writes again; the count goes from 1 to 2.
    Variant affected;
    connection->Execute("INSERT INTO T VALUES (3)", affected);
    EXPECT_EQ(runtime::CStr(Rows("SELECT COUNT(*) AS \"C\" FROM T")[0][0]), "2");
}

// A second connection ends this connection's server process, and the next query must fail with
// ProviderFailed and a SQLSTATE. Then a timeout of 1 against a 30-second pg_sleep must cancel the
// query instead of waiting.
TEST_F(ODBCConnectionTest, ALostConnectionAndALongQueryFailClearlyInsteadOfHanging) {
    const int32_t session = runtime::CLng(Rows("SELECT pg_backend_pid()")[0][0]);
    ODBCConnection other(database->ConnectionString());
    other.Execute("SELECT pg_terminate_backend(" + std::to_string(session) + ")");
    const runtime::Error lost = ErrorOf([&] { Rows("SELECT 1"); });
    EXPECT_EQ(lost.Number(), ProviderFailed);
    EXPECT_NE(lost.Description().find("SQLSTATE"), std::string::npos) << lost.Description();

    other.CommandTimeout(1);
    const runtime::Error cancelled = ErrorOf([&] { other.Execute("SELECT pg_sleep(30)"); });
    EXPECT_EQ(cancelled.Number(), ProviderFailed);
    EXPECT_NE(cancelled.Description().find("SQLSTATE"), std::string::npos) << cancelled.Description();
}

// Sets the variable with overwrite and unsets it on destruction rather than restoring an earlier
// value. Only a pointer to the name is kept, so the name must outlive the object; string literals
// do. It is not copyable, so the variable is never unset twice.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

// The server's process serving a connection.
pid_t BackendOf(ado::Connection& connection) {
    // pg_backend_pid() returns the server process serving this session; it is read by column name
    // and narrowed to pid_t.
    ado::RecordsetPtr rows = connection.Execute("SELECT pg_backend_pid() AS \"P\"");
    return static_cast<pid_t>(runtime::CLng(rows->Fields().Item(Variant("P"))->Value()));
}

// The settings of the section "Database" for one test, cleared after it.
class ScopedDatabaseSettings {
public:
    // Only a pointer to each key is kept, and the destructor stores empty text under each key
    // instead of removing it.
    ScopedDatabaseSettings(std::initializer_list<std::pair<const char*, const char*>> settings) {
        for (const auto& [key, value] : settings) {
            forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", key, value);
            keys_.push_back(key);
        }
    }
    ~ScopedDatabaseSettings() {
        for (const char* key : keys_) forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", key, "");
    }
    ScopedDatabaseSettings(const ScopedDatabaseSettings&) = delete;
    ScopedDatabaseSettings& operator=(const ScopedDatabaseSettings&) = delete;

private:
    std::vector<const char*> keys_;
};

// The virtual clock drives the watchdog, so the 20-second timeout plus 3 seconds of grace pass at
// once. SIGSTOP freezes the server process that the first query found, and the stuck load runs on
// another thread.
TEST_F(ODBCConnectionTest, AServerThatStopsAnsweringIsCutOffAndTheNextLoadOpensANewConnection) {
    ScopedVariable odbc("ORVEX_ODBC", database->ConnectionString());
    ScopedDatabaseSettings settings({{"QueryTimeout", "20"}, {"QueryTimeoutGrace", "3"}});
    auto clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock(clock);

    DatabaseQuery query;
    std::string sql = "SELECT pg_backend_pid() AS \"P\"";
    int32_t affected = 0;
    query.Execute(sql, Variant::Missing(), true, false, affected);
    const auto backend = static_cast<pid_t>(runtime::CLng(query.FieldValue("P")));
    query.Close();

    // The server's process stops, as a frozen server does: it neither answers nor notices a cancel.
    ASSERT_EQ(kill(backend, SIGSTOP), 0);
    auto load = std::async(std::launch::async, [&] {
        return ErrorOf([&] {
            std::string text = "SELECT 1 AS \"A\"";
            int32_t rows = 0;
            query.Execute(text, Variant::Missing(), true, false, rows);
        });
    });
    // The clock must not advance before the watchdog is watching the query, or the timeout would
    // be measured from a later start. Advancing by 23'000 covers the timeout and the grace
    // together.
    ODBCWatch::WaitUntilWatching(1);
    clock->Advance(23'000);
    const runtime::Error timedOut = load.get();
    // The stopped process is resumed only after the load has come back with its error.
    kill(backend, SIGCONT);
    EXPECT_EQ(timedOut.Number(), QueryTimedOut);
    EXPECT_NE(timedOut.Description().find("20 seconds and 3 seconds more"), std::string::npos) << timedOut.Description();

    // The same query object runs again on a new connection.
    std::string again = "SELECT 2 AS \"A\"";
    // After the timeout, the same DatabaseQuery runs again on a new connection.
    query.Execute(again, Variant::Missing(), true, false, affected);
    EXPECT_EQ(runtime::CStr(query.FieldValue("A")), "2");
}

// OpenDefault, given the variable, returns the shared connection, whose server process the
// fixture's connection then ends.
TEST_F(ODBCConnectionTest, ASessionTheServerEndsIsDroppedAndTheNextLoadOpensANewOne) {
    ScopedVariable odbc("ORVEX_ODBC", database->ConnectionString());
    std::shared_ptr<ODBCConnection> shared = ODBCConnection::OpenDefault();
    const pid_t backend = BackendOf(*shared);
    connection->Execute("SELECT pg_terminate_backend(" + std::to_string(backend) + ")");

    // The load that meets the ended session fails; it is not run again behind the caller's back.
    DatabaseQuery query;
    std::string sql = "SELECT 1 AS \"A\"";
    int32_t affected = 0;
    const runtime::Error lost = ErrorOf([&] { query.Execute(sql, Variant::Missing(), true, false, affected); });
    EXPECT_EQ(lost.Number(), ProviderFailed);
    EXPECT_NE(lost.Description().find("SQLSTATE"), std::string::npos) << lost.Description();
    // The shared connection keeps failing after the loss; it is not reopened quietly.
    EXPECT_EQ(ErrorOf([&] { shared->Execute("SELECT 1"); }).Number(), ProviderFailed) << "the loss is kept";

    // The next load, by the same query or a new one, opens a new connection.
    query.Execute(sql, Variant::Missing(), true, false, affected);
    EXPECT_EQ(runtime::CStr(query.FieldValue("A")), "1");
    // The next OpenDefault returns a different object served by a different server process.
    std::shared_ptr<ODBCConnection> next = ODBCConnection::OpenDefault();
    EXPECT_NE(next, shared);
    EXPECT_NE(BackendOf(*next), backend);
}

// Opening a missing database must report that it cannot be opened without showing the password in
// the message.
TEST_F(ODBCConnectionTest, AConnectionThatCannotOpenNamesNoPassword) {
    const runtime::Error error = ErrorOf([&] {
        ODBCConnection(database->ConnectionString() + ";Database=nosuchdatabase;PWD=Secret#42", {1, 1});
    });
    EXPECT_EQ(error.Number(), ProviderFailed);
    EXPECT_NE(error.Description().find("cannot be opened"), std::string::npos) << error.Description();
    EXPECT_EQ(error.Description().find("Secret#42"), std::string::npos) << error.Description();

    // A password that is also a letter of the driver's words leaves those words as the driver wrote them.
    const runtime::Error words = ErrorOf([&] {
        ODBCConnection(database->ConnectionString() + ";Database=nosuchdatabase;PWD=o", {1, 1});
    });
    EXPECT_NE(words.Description().find("\"nosuchdatabase\" does not exist"), std::string::npos) << words.Description();
}

// ---- configuration ----------------------------------------------------------------------------------------

void StoreConnectionString(const std::string& text) {
    forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", "ConnectionString", text);
}

// The test expects empty text while nothing is set, then the stored setting, then ORVEX_ODBC
// overriding it while the variable is in scope.
TEST(ODBCConfigurationTest, TheVariableWinsOverTheSettingAndAPasswordInTheSettingIsRefused) {
    EXPECT_EQ(ODBCConnection::ConfiguredConnectionString(), "");
    StoreConnectionString("DSN=SUITE");
    EXPECT_EQ(ODBCConnection::ConfiguredConnectionString(), "DSN=SUITE");
    {
        ScopedVariable variable("ORVEX_ODBC", "DSN=OTHER");
        EXPECT_EQ(ODBCConnection::ConfiguredConnectionString(), "DSN=OTHER");
    }
    // The password is written as PWD, in lower case with blanks, as Password, inside pqopt braces
    // and as SSLPassword. Each is refused with ProviderFailed, and the message names PWD= but
    // never the value.
    for (const char* secret :
         {"DSN=SUITE;UID=ME;PWD=Secret#42", "DSN=SUITE; pwd = Secret#42;", "Driver={X};Password=Secret#42",
          "Driver={X};pqopt={sslmode=disable password=Secret#42}", "DSN=SUITE;SSLPassword=Secret#42",
          "Driver={X};Servername=h;pqopt={ PASSWORD = Secret#42 }"}) {
        StoreConnectionString(secret);
        const runtime::Error error = ErrorOf([] { ODBCConnection::ConfiguredConnectionString(); });
        EXPECT_EQ(error.Number(), ProviderFailed) << secret;
        EXPECT_NE(error.Description().find("PWD="), std::string::npos) << error.Description();
        EXPECT_EQ(error.Description().find("Secret#42"), std::string::npos) << error.Description();
    }
    // UID=PWDUSER and braced values that hold ";" and "=" are not passwords, so they come back
    // unchanged.
    for (const char* plain : {"DSN=SUITE;UID=PWDUSER", "Driver={X};pqopt={sslmode=require};Description={a; b=c}"}) {
        StoreConnectionString(plain);
        EXPECT_EQ(ODBCConnection::ConfiguredConnectionString(), plain);
    }
}

// With a library folder in place, OpenDefaultDatabase gives a SQLiteConnection. The timeouts are
// read as whole numbers, and "2 minutes" is refused with ProviderFailed and a message that names
// "QueryTimeout".
TEST(ODBCConfigurationTest, WithNeitherTheLibraryFolderIsTheDatabase) {
    testing::ScopedDatabase folder(testing::MakeDatabase({{"QZTDTA", "CREATE TABLE ITEMS (ITMNO DECIMAL(7, 0))"}}));
    EXPECT_NE(std::dynamic_pointer_cast<SQLiteConnection>(OpenDefaultDatabase()), nullptr);
    forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", "LoginTimeout", "3");
    forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", "QueryTimeout", "120");
    EXPECT_EQ(ODBCConnection::ConfiguredTimeouts().Login, 3);
    EXPECT_EQ(ODBCConnection::ConfiguredTimeouts().Query, 120);
    forms::SaveSetting("Tolvane, Ltd\\ORVEX", "Database", "QueryTimeout", "2 minutes");
    const runtime::Error notANumber = ErrorOf([] { ODBCConnection::ConfiguredTimeouts(); });
    EXPECT_EQ(notANumber.Number(), ProviderFailed);
    EXPECT_NE(notANumber.Description().find("\"QueryTimeout\""), std::string::npos) << notANumber.Description();
}

}  // namespace
}  // namespace orvex::suite
