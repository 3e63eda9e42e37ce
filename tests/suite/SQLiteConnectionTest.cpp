/*
 * Checks SQLiteConnection, which opens a folder of SQLite files, one library per .db file,
 * addressed in SQL as LIBRARY.TABLE, and returns ADO-style recordsets. The tests cover how
 * declared column types become field types, precision, scale and size, and how stored values
 * become Variants of the right kind. They also cover how values bound to ? markers are stored,
 * which errors a bad statement or folder raises, and that a recordset keeps its rows after its
 * connection closes. Most tests build their folder from the Library script through MakeDatabase.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "tests/ado/AdoTesting.h"
#include "platform/suite/SQLiteConnection.h"
#include "tests/suite/DatabaseFolder.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::suite {
namespace {

using ado::testing::ErrorNumber;

using ado::adErr::ParameterCount;
using ado::adErr::ProviderFailed;
using runtime::Variant;

// Row one fills each column; row two is Null everywhere except D, which holds text that is no
// date. W starts empty and is written by the tests that insert, and its K primary key is what
// makes a repeated key fail.
constexpr const char* Library = R"(
CREATE TABLE T (
    AMOUNT DECIMAL(9,2), BIG NUMERIC(31, 2), PLAIN DECIMAL, CODE CHAR(5), NAME VARCHAR(20), RATE DOUBLE,
    R REAL, N INTEGER, S SMALLINT, B BIGINT, D DATE, TM TIME, TS TIMESTAMP, FLAG BOOLEAN, MEMO TEXT);
INSERT INTO T VALUES (1234.50, '1234567890123.45', 7, 'ab', 'Zoë', 0.125, 1.5, 4000000000, 12, 9,
    '2024-01-31', '09:30:00', '2024-01-31-14.05.30.500000', 1, 'memo');
INSERT INTO T VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'soon', NULL, NULL, NULL, NULL);
CREATE TABLE W (K INTEGER PRIMARY KEY, V DECIMAL(31, 4));
)";

// The library name QZTDTA given here is the qualifier that the queries below use for its tables.
std::shared_ptr<SQLiteConnection> Open() {
    return std::make_shared<SQLiteConnection>(testing::MakeDatabase({{"QZTDTA", Library}}));
}


TEST(SQLiteConnectionTest, DeclaredTypesGiveDataTypesPrecisionAndScale) {
    auto connection = Open();
    // COUNT(*) and the concatenation add two columns without a declared type after the fifteen of
    // T.
    ado::RecordsetPtr rs = connection->Execute("SELECT T.*, COUNT(*) AS CNT, 'x' || NAME AS EXPR FROM QZTDTA.T");
    struct Expected {
        const char* name;
        ado::DataTypeEnum type;
        int precision;
        int scale;
        int size;
    };
    // Where precision or scale does not apply, the expected value is 255. A DECIMAL with no digits
    // given reads as 5 and 0, and both TEXT and an expression get the largest size, 2147483647.
    const Expected expected[] = {
        {"AMOUNT", ado::adNumeric, 9, 2, 9},      {"BIG", ado::adNumeric, 31, 2, 31},
        {"PLAIN", ado::adNumeric, 5, 0, 5},       {"CODE", ado::adChar, 255, 255, 5},
        {"NAME", ado::adVarChar, 255, 255, 20},   {"RATE", ado::adDouble, 15, 255, 8},
        {"R", ado::adDouble, 15, 255, 8},         {"N", ado::adInteger, 10, 255, 4},
        {"S", ado::adSmallInt, 5, 255, 2},        {"B", ado::adBigInt, 19, 255, 8},
        {"D", ado::adDBDate, 255, 255, 10},       {"TM", ado::adDBTime, 255, 255, 8},
        {"TS", ado::adDBTimeStamp, 255, 255, 26}, {"FLAG", ado::adBoolean, 255, 255, 2},
        {"MEMO", ado::adLongVarChar, 255, 255, 2147483647}, {"CNT", ado::adInteger, 10, 255, 4},
        {"EXPR", ado::adVarChar, 255, 255, 2147483647},
    };
    // Asserting the count first keeps expected[i] in range inside the loop.
    ASSERT_EQ(rs->Fields().Count(), static_cast<int32_t>(std::size(expected)));
    for (int i = 0; i < rs->Fields().Count(); ++i) {
        const ado::FieldPtr& field = rs->Fields().Item(i);
        const Expected& e = expected[i];
        EXPECT_EQ(field->Name(), e.name);
        EXPECT_EQ(field->Type(), e.type) << e.name;
        EXPECT_EQ(field->Precision(), e.precision) << e.name;
        EXPECT_EQ(field->NumericScale(), e.scale) << e.name;
        EXPECT_EQ(field->DefinedSize(), e.size) << e.name;
    }
}

TEST(SQLiteConnectionTest, ValuesKeepTheirDigitsAndTypes) {
    auto connection = Open();
    // ORDER BY AMOUNT IS NULL puts the row with an amount first, since false sorts before true.
    ado::RecordsetPtr rs = connection->Execute("SELECT * FROM QZTDTA.T ORDER BY AMOUNT IS NULL");
    ado::Fields& f = rs->Fields();
    const auto decimalText = [&](const char* name) { return f.Item(name)->Value().Get<runtime::Decimal>()->ToString(); };
    // 1234.50 comes back as 1234.5, without its trailing zero.
    EXPECT_EQ(decimalText("AMOUNT"), "1234.5");
    EXPECT_EQ(decimalText("BIG"), "1234567890123.45") << "fifteen digits, read from the stored digits";
    EXPECT_EQ(decimalText("PLAIN"), "7");
    EXPECT_EQ(*f.Item("CODE")->Value().Get<std::string>(), "ab   ") << "fixed-length text is filled with blanks";
    EXPECT_EQ(*f.Item("NAME")->Value().Get<std::string>(), "Zoë");
    EXPECT_EQ(*f.Item("RATE")->Value().Get<double>(), 0.125);
    EXPECT_EQ(f.Item("N")->Value().Get<runtime::Decimal>()->ToString(), "4000000000") << "too big for a Long";
    EXPECT_EQ(*f.Item("S")->Value().Get<int16_t>(), 12);
    EXPECT_EQ(f.Item("D")->Value().Get<runtime::OleDate>()->Serial, runtime::SerialOf(2024, 1, 31));
    EXPECT_DOUBLE_EQ(f.Item("TM")->Value().Get<runtime::OleDate>()->Serial, 9.5 / 24);
    EXPECT_EQ(f.Item("TS")->Value().Get<runtime::OleDate>()->Serial, runtime::SerialOf(2024, 1, 31, 14, 5, 30))
        << "the fraction of the second is dropped";
    EXPECT_EQ(*f.Item("FLAG")->Value().Get<bool>(), true);

    rs->MoveNext();
    for (const char* name : {"AMOUNT", "CODE", "NAME", "N", "TS", "FLAG"}) {
        EXPECT_TRUE(f.Item(name)->Value().IsNull()) << name;
    }
    EXPECT_EQ(*f.Item("D")->Value().Get<std::string>(), "soon") << "text that is no date is given as stored";
}

// A whole number is read apart from its value only where the value is that very number; any other value
// (a fraction, text, a Null, a number in a field of another type) must be read as a value.
TEST(SQLiteConnectionTest, AWholeNumberIsReadApartOnlyWhereTheValueIsThatNumber) {
    auto connection = Open();
    ado::RecordsetPtr rs = connection->Execute("SELECT * FROM QZTDTA.T ORDER BY AMOUNT IS NULL");
    ado::Fields& f = rs->Fields();
    for (const char* name : {"PLAIN", "N", "S", "B"}) {
        // WholeNumber gives the number apart from Value, and its digits must equal Value's text;
        // for N, read as a Decimal, 4000000000 matches as well.
        const std::optional<int64_t> number = f.Item(name)->WholeNumber();
        ASSERT_TRUE(number) << name;
        EXPECT_EQ(std::to_string(*number), runtime::CStr(f.Item(name)->Value())) << name;
    }
    for (const char* name : {"AMOUNT", "BIG", "CODE", "NAME", "RATE", "R", "D", "TM", "TS", "FLAG", "MEMO"})
        EXPECT_FALSE(f.Item(name)->WholeNumber()) << name;
    // On the all-Null row none of the integer columns gives a whole number.
    rs->MoveNext();
    for (const char* name : {"PLAIN", "N", "S", "B"}) EXPECT_FALSE(f.Item(name)->WholeNumber()) << name << " Null";
    // The field pointer outlives its row and its recordset: with two rows, the second MoveNext
    // leaves no current record, and after Close the field reports the recordset closed.
    const ado::FieldPtr held = f.Item("N");
    rs->MoveNext();
    EXPECT_EQ(ErrorNumber([&] { held->WholeNumber(); }), ado::adErr::NoCurrentRecord);
    rs->Close();
    EXPECT_EQ(ErrorNumber([&] { held->WholeNumber(); }), ado::adErr::ObjectClosed);
}

TEST(SQLiteConnectionTest, FractionsOfASecondNeverMoveTheDateOrTimeShown) {
    // Each value is just short of the next second, day or year, or half a second past one; the
    // text shown must drop the fraction rather than round it up.
    auto connection = std::make_shared<SQLiteConnection>(testing::MakeDatabase({{"QZTDTA", R"(
        CREATE TABLE F (K INTEGER, D DATE, TM TIME, TS TIMESTAMP);
        INSERT INTO F VALUES (1, '2024-12-31 23:59:59.9', '23:59:59.9', '2024-12-31 23:59:59.999999');
        INSERT INTO F VALUES (2, '1850-03-01', '09:30:00.6', '1850-03-01 06:00:00.5');)"}}));
    ado::RecordsetPtr rs = connection->Execute("SELECT D, TM, TS FROM QZTDTA.F ORDER BY K");
    // The 1850 row lies before the zero day of OLE date serials, so its serials are negative, and
    // its times must still show as stored.
    const std::vector<std::vector<std::string>> shown = {
        {"12/31/2024 11:59:59 PM", "11:59:59 PM", "12/31/2024 11:59:59 PM"},
        {"3/1/1850", "9:30:00 AM", "3/1/1850 6:00:00 AM"},
    };
    for (const auto& row : shown) {
        for (int32_t i = 0; i < 3; ++i) {
            // Fields are taken by position through a Variant index, in the order of the SELECT.
            EXPECT_EQ(runtime::CStr(rs->Fields().Item(Variant(i))->Value()), row[static_cast<size_t>(i)]) << i;
        }
        rs->MoveNext();
    }
}

TEST(SQLiteConnectionTest, ADecimalKeptAsTextKeepsEveryDigitWhileNumbersStayNumbers) {
    // SQLite turns decimal text written into a DECIMAL column into a floating-point number (15 digits);
    // text kept as a BLOB stays text, so a library file keeps every digit of such a value.
    auto connection = Open();
    // Row 1 is a numeric literal, stored as a floating-point number; rows 2 to 6 are text kept as
    // BLOBs.
    connection->Execute("INSERT INTO QZTDTA.W VALUES (1, 12345678901234.56), (2, CAST('12345678901234.56' AS BLOB)), "
                        "(3, CAST('123456789012345678901234.5678' AS BLOB)), (4, CAST('-0.0001' AS BLOB)), "
                        "(5, CAST('1234567890123456789012345678901' AS BLOB)), (6, CAST('n/a' AS BLOB))");
    struct Case {
        int32_t Key;
        std::string Shown;  // empty: error 6
    };
    const std::vector<Case> cases = {
        {1, "12345678901234.6"},  // stored as a floating-point number: 15 digits
        {2, "12345678901234.56"},
        {3, "123456789012345678901234.5678"},
        {4, "-0.0001"},
        {5, ""},  // 31 digits: more than a Decimal keeps
        {6, "n/a"},  // no number: given as stored
    };
    for (const Case& c : cases) {
        ado::RecordsetPtr rs = connection->Execute("SELECT V FROM QZTDTA.W WHERE K = " + std::to_string(c.Key));
        if (c.Shown.empty()) {
            // A 31-digit value raises Overflow when Value is read, not when the recordset is made.
            EXPECT_EQ(ErrorNumber([&] { rs->Fields().Item(0)->Value(); }), runtime::err::Overflow) << c.Key;
        } else {
            EXPECT_EQ(runtime::CStr(rs->Fields().Item(0)->Value()), c.Shown) << c.Key;
        }
    }
    // Sums still count the values kept as text.
    ado::RecordsetPtr sum = connection->Execute("SELECT SUM(V) AS TOTAL FROM QZTDTA.W WHERE K IN (1, 2)");
    // Row 1, held in floating point as 12345678901234.56, plus row 2's text gives
    // 24691357802469.12, shown to 15 digits as 24691357802469.1.
    EXPECT_EQ(runtime::CStr(sum->Fields().Item(0)->Value()), "24691357802469.1");
}

TEST(SQLiteConnectionTest, BoundValuesRoundTripExactly) {
    auto connection = Open();
    Variant affected;
    const Variant values[] = {Variant(*runtime::Decimal::Parse("123456789012345678")),
                              Variant(*runtime::Decimal::Parse("0.07")),
                              Variant(*runtime::Decimal::Parse("-1.234567")),
                              Variant(runtime::Currency::FromScaled(-12345)), Variant(int16_t{-3}), Variant(true),
                              Variant(runtime::OleDate{runtime::SerialOf(2024, 2, 29)})};
    for (size_t i = 0; i < std::size(values); ++i) {
        // K takes the loop index, so ORDER BY K below reads the values back in this order;
        // affected receives the count of rows written.
        connection->Execute("INSERT INTO QZTDTA.W (K, V) VALUES (?, ?)", affected,
                            {Variant(static_cast<int32_t>(i)), values[i]});
        EXPECT_EQ(*affected.Get<int32_t>(), 1);
    }
    ado::RecordsetPtr rs = connection->Execute("SELECT V FROM QZTDTA.W ORDER BY K");
    // The fourth value has more decimals than the column's scale: its stored digits are kept all the same.
    const char* expected[] = {"123456789012345678", "0.07", "-1.234567", "-1.2345", "-3", "1"};
    for (const char* text : expected) {
        EXPECT_EQ(rs->Fields().Item(0)->Value().Get<runtime::Decimal>()->ToString(), text);
        rs->MoveNext();
    }
    // The seventh value, a date, is stored as ISO text and read back as that text.
    EXPECT_EQ(*rs->Fields().Item(0)->Value().Get<std::string>(), "2024-02-29");

    ado::RecordsetPtr typed = connection->Execute("SELECT COUNT(*) FROM QZTDTA.T WHERE D = ? AND TM = ?", affected,
                                                  {Variant(runtime::OleDate{runtime::SerialOf(2024, 1, 31)}),
                                                   Variant(runtime::OleDate{9.5 / 24})});
    EXPECT_EQ(*typed->Fields().Item(0)->Value().Get<int32_t>(), 1) << "dates are bound as ISO text";
}

TEST(SQLiteConnectionTest, BadInputRaisesTheDatabaseMessageAndWritesNothing) {
    auto connection = Open();
    Variant affected;
    struct Case {
        const char* sql;
        std::vector<Variant> values;
        int32_t number;
        const char* message;
    };
    // Each case gives the error number expected and a part of the message text that it must
    // contain.
    const Case cases[] = {
        {"SELEC * FROM QZTDTA.T", {}, ProviderFailed, "syntax error"},
        {"SELECT * FROM QZTMIS.T", {}, ProviderFailed, "no such table: QZTMIS.T (the folder"},
        {"SELECT * FROM QZTDTA.NOPE", {}, ProviderFailed, "no such table: QZTDTA.NOPE"},
        {"SELECT * FROM QZTDTA.T WHERE N = ?", {}, ParameterCount, "1 parameter marker"},
        {"SELECT * FROM QZTDTA.T", {Variant(int32_t{1})}, ParameterCount, "0 parameter marker"},
        {"INSERT INTO QZTDTA.W VALUES (1, 1); INSERT INTO QZTDTA.W VALUES (2, 2)", {}, ProviderFailed,
         "more than one statement"},
        {"INSERT INTO QZTDTA.W VALUES (5, 1), (5, 2)", {}, ProviderFailed, "UNIQUE constraint failed"},
        {"ATTACH DATABASE '/tmp/elsewhere.db' AS X", {}, ProviderFailed, "not authorized"},
        {"", {}, ProviderFailed, "no statement"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(ErrorNumber([&] { connection->Execute(c.sql, affected, c.values); }, &text), c.number) << c.sql;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.sql << ": " << text;
    }
    // W is still empty: the two-statement text runs neither insert, and the repeated key 5 makes
    // the whole two-row insert fail.
    ado::RecordsetPtr rs = connection->Execute("SELECT COUNT(*) FROM QZTDTA.W");
    EXPECT_EQ(*rs->Fields().Item(0)->Value().Get<int32_t>(), 0) << "nothing written by a failed statement";
    // The refused ATTACH must not have created its file either.
    EXPECT_FALSE(std::filesystem::exists("/tmp/elsewhere.db"));
}

TEST(SQLiteConnectionTest, FolderAndLibraryFilesAreChecked) {
    const std::filesystem::path missing = orvex::testing::TestEnvironment::Scratch() / "none";
    std::string text;
    // A missing folder already fails in the constructor.
    EXPECT_EQ(ErrorNumber([&] { SQLiteConnection connection(missing); }, &text), ProviderFailed);
    EXPECT_NE(text.find("does not exist"), std::string::npos);

    const std::filesystem::path folder = testing::MakeDatabase({{"QZTDTA", Library}});
    { std::ofstream(folder / "QZTBAD.db") << "not a database at all, but long enough to have a header page......"; }
    EXPECT_EQ(ErrorNumber([&] { SQLiteConnection connection(folder); }, &text), ProviderFailed);
    EXPECT_NE(text.find("QZTBAD.db"), std::string::npos) << text;
    std::filesystem::remove(folder / "QZTBAD.db");
    { std::ofstream(folder / "readme.txt") << "ignored"; }
    EXPECT_EQ(SQLiteConnection(folder).Libraries(), std::vector<std::string>{"QZTDTA"});
}

TEST(SQLiteConnectionTest, RecordsetOutlivesItsConnection) {
    auto connection = Open();
    ado::RecordsetPtr rs = connection->Execute("SELECT NAME FROM QZTDTA.T ORDER BY NAME IS NULL");
    // After Close the recordset still reads, moves and counts its two rows, while the closed
    // connection refuses new statements.
    connection->Close();
    EXPECT_EQ(*rs->Fields().Item(0)->Value().Get<std::string>(), "Zoë");
    rs->MoveNext();
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(ErrorNumber([&] { connection->Execute("SELECT 1"); }), ado::adErr::InvalidConnection);
}

TEST(SQLiteConnectionTest, DefaultFolderIsTheConfiguredOneOrTheBundledSample) {
    {
        // While database is in scope, its folder is the default.
        testing::ScopedDatabase database("/srv/orvex/data");
        EXPECT_EQ(SQLiteConnection::DefaultFolder(), "/srv/orvex/data");
    }
    // Outside that scope the default is share/orvex/sampledb, two levels above the test
    // executable's folder; it is checked only where that folder exists.
    const std::filesystem::path besideBuild =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "share" / "orvex" / "sampledb";
    if (std::filesystem::is_directory(besideBuild)) {
        EXPECT_EQ(SQLiteConnection::DefaultFolder(), besideBuild);
    }
}

}  // namespace
}  // namespace orvex::suite
