/*
 * Runs DatabaseQuery against the sample SQLite database, which each fixture test builds in its
 * scratch folder and names through ORVEX_DATABASE. The tests check which text Execute runs, how it
 * binds parameters, the affected-row counts and errors it reports, and how the recordset and
 * end-of-data state follow each run.
 */
#include <gtest/gtest.h>


#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "tests/ado/AdoTesting.h"
#include "platform/suite/DatabaseQuery.h"
#include "platform/suite/SQLiteConnection.h"
#include "tests/suite/DatabaseFolder.h"

namespace orvex::suite {
namespace {

using ado::testing::ArrayOf;
using ado::testing::ErrorNumber;

using runtime::Variant;



class DatabaseQueryTest : public ::testing::Test {
protected:
    testing::ScopedDatabase database{testing::MakeSampleDatabase()};
    int32_t affected = 0;
};

TEST_F(DatabaseQueryTest, RunsItsSqlTextWithParametersOnTheDefaultDatabase) {
    DatabaseQuery query;
    query.SQL("SELECT CUSNO, CUSNAM FROM QZTDTA.CUSTMAST WHERE CUSNO >= ? ORDER BY CUSNO");
    std::string text;
    // The text is empty, so the query's own SQL runs with 1004 bound, and the text is filled with
    // that SQL; a SELECT reports -1 rows affected.
    query.Execute(text, ArrayOf({Variant(int32_t{1004})}), true, true, affected);
    EXPECT_EQ(text, query.SQL()) << "the text that ran comes back";
    EXPECT_EQ(affected, -1);
    ASSERT_FALSE(query.EndOfData());
    // Field names match regardless of case, and CUSNAM comes back with its trailing spaces.
    EXPECT_EQ(runtime::CStr(query.FieldValue("cusno")), "1004");
    EXPECT_EQ(runtime::CStr(query.FieldValue("CUSNAM")), "Cascade Print & Copy          ");
    query.Recordset()->MoveNext();
    EXPECT_EQ(runtime::CStr(query.FieldValue("CUSNO")), "1005");
    query.Recordset()->MoveNext();
    EXPECT_TRUE(query.EndOfData());
    // Only 1004 and 1005 qualify, so after the second MoveNext reading a field raises
    // NoCurrentRecord.
    EXPECT_EQ(ErrorNumber([&] { query.FieldValue("CUSNO"); }), ado::adErr::NoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { query.FieldValue("NOPE"); }), ado::adErr::ItemNotFound);

    ado::RecordsetPtr first = query.Recordset();
    std::string other = "SELECT COUNT(*) AS N FROM QZTDTA.ORDHIST";
    // The fourth argument false runs the given text without making it the query's SQL.
    query.Execute(other, Variant::Missing(), true, false, affected);
    EXPECT_EQ(first->State(), ado::adStateClosed) << "a new run closes the recordset before";
    EXPECT_EQ(runtime::CStr(query.FieldValue("N")), "9");
    EXPECT_NE(query.SQL(), other) << "without KeepSQL the query's own text stays";

    query.Close();
    EXPECT_TRUE(query.EndOfData());
    EXPECT_EQ(query.Recordset(), nullptr);
}

TEST_F(DatabaseQueryTest, ReadOnlyRunRefusesWritesAndFailedRunsWriteNothing) {
    DatabaseQuery query;
    std::string insert = "INSERT INTO QZTDTA.CUSTMAST (CUSNO, CUSNAM) VALUES (?, ?)";
    // The third argument true allows only reads, so the insert is refused; the next run gives one
    // value for two placeholders, and the one after repeats the existing key 1001.
    EXPECT_EQ(ErrorNumber([&] { query.Execute(insert, ArrayOf({Variant(int32_t{2001}), Variant("New")}), true, true,
                                              affected); }),
              ado::adErr::ProviderFailed);
    EXPECT_EQ(ErrorNumber([&] { query.Execute(insert, ArrayOf({Variant(int32_t{2001})}), false, true, affected); }),
              ado::adErr::ParameterCount);
    EXPECT_EQ(ErrorNumber([&] { query.Execute(insert, ArrayOf({Variant(int32_t{1001}), Variant("Dup")}), false, true,
                                              affected); }),
              ado::adErr::ProviderFailed);

    std::string count = "SELECT COUNT(*) AS N FROM QZTDTA.CUSTMAST";
    query.Execute(count, Variant::Missing(), true, false, affected);
    // Still 5 rows, so none of the failed runs wrote anything.
    EXPECT_EQ(runtime::CStr(query.FieldValue("N")), "5");

    std::string again;
    // again is empty, so the query's SQL runs, which the runs passing true as the fourth argument
    // set to the insert and the count run left alone; an insert returns no rows.
    query.Execute(again, ArrayOf({Variant(int32_t{2001}), Variant("New")}), false, true, affected);
    EXPECT_EQ(affected, 1);
    EXPECT_TRUE(query.EndOfData());
    EXPECT_EQ(query.Recordset()->State(), ado::adStateClosed);
}

TEST_F(DatabaseQueryTest, CaptionQueryRunsOncePerFieldWithTheCompiledStatement) {
    DatabaseQuery query;
    query.SQL("Select COLUMN_TEXT From QSYS2.SYSCOLUMNS Where ((TABLE_SCHEMA='QZTDTA' And "
              "TABLE_NAME='CUSTMAST')) And COLUMN_NAME=?");
    query.ReuseStatement(true);
    const std::pair<const char*, const char*> captions[] = {
        {"CUSNO", "Customer number"}, {"\"Order Date\"", "First order"}, {"NOTES", nullptr}, {"CUSPHN", "Telephone"}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [field, caption] : captions) {
            std::string empty;
            // ReuseStatement keeps one compiled statement for every field over both passes, and
            // NOTES has no caption row.
            query.Execute(empty, ArrayOf({Variant(field)}), true, true, affected);
            if (caption) {
                ASSERT_FALSE(query.EndOfData()) << field;
                EXPECT_EQ(runtime::CStr(query.FieldValue("COLUMN_TEXT")), caption);
            } else {
                EXPECT_TRUE(query.EndOfData()) << field;
            }
        }
    }    std::string empty;
    // No values for the one placeholder raises ParameterCount.
    EXPECT_EQ(ErrorNumber([&] { query.Execute(empty, ArrayOf({}), true, true, affected); }),
              ado::adErr::ParameterCount);
    EXPECT_EQ(query.Recordset(), nullptr) << "a failed run leaves no recordset";
}

TEST_F(DatabaseQueryTest, NoTextRunsNothingAndLeavesTheQueryAtEndOfData) {
    DatabaseQuery query;
    std::string empty;
    query.Execute(empty, Variant::Missing(), true, true, affected);
    EXPECT_TRUE(query.EndOfData());
    EXPECT_EQ(query.Recordset(), nullptr);
}

TEST(DatabaseQueryDefaultTest, MissingDatabaseFolderIsAClearError) {
    // No fixture here, so the variable names a folder that was never made.
    testing::ScopedDatabase database("/nonexistent/orvex-database");
    DatabaseQuery query;
    std::string text = "SELECT 1";
    try {
        int32_t affected = 0;
        query.Execute(text, Variant::Missing(), true, true, affected);
        FAIL();
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), ado::adErr::ProviderFailed);
        EXPECT_EQ(error.Description(), "The database folder \"/nonexistent/orvex-database\" does not exist.");
    }
}

}  // namespace
}  // namespace orvex::suite
