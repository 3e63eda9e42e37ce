#include <gtest/gtest.h>

#include "platform/runtime/Conversions.h"
#include "platform/suite/SQLiteConnection.h"
#include "tests/suite/DatabaseFolder.h"

namespace orvex::suite {
namespace {

// The sample customers carry a field of every kind the grid formats: dates of precision 8 (YYYYMMDD,
// and MMDDYYYY with a name ending UDT), times of four and six digits (TM, TIM), ZIP codes of nine
// digits (ZIP, ZP), a telephone number of ten, money of scale 2, fixed and varying text, a double and
// a name holding a blank.
TEST(SampleDatabaseTest, CustomerFieldsCoverEveryFormattingRule) {
    SQLiteConnection connection(testing::MakeSampleDatabase());
    ado::RecordsetPtr rs = connection.Execute("SELECT * FROM QZTDTA.CUSTMAST ORDER BY CUSNO");
    struct Expected {
        const char* name;
        ado::DataTypeEnum type;
        int precision;
        int scale;
        const char* first;  // the value of the first customer as text
    };
    const Expected expected[] = {
        {"CUSNAM", ado::adChar, 255, 255, "Harbor Supply Co.             "},
        {"CUSADR", ado::adVarChar, 255, 255, "12 Dock Street"},
        {"CUSZIP", ado::adNumeric, 9, 0, "972041234"},
        {"SHPZP", ado::adNumeric, 9, 0, "972040000"},
        {"CUSPHN", ado::adNumeric, 10, 0, "5035550142"},
        {"CRTDTE", ado::adNumeric, 8, 0, "20240131"},
        {"LSTUDT", ado::adNumeric, 8, 0, "1312024"},
        {"OPNTM", ado::adNumeric, 4, 0, "930"},
        {"CLSTIM", ado::adNumeric, 6, 0, "123045"},
        {"CRDLMT", ado::adNumeric, 11, 2, "1234.5"},
        {"DSCPCT", ado::adDouble, 15, 255, "0.125"},
        {"\"Order Date\"", ado::adNumeric, 8, 0, "20240215"},
    };
    for (const Expected& e : expected) {
        const ado::FieldPtr& field = rs->Fields().Item(e.name);
        EXPECT_EQ(field->Type(), e.type) << e.name;
        EXPECT_EQ(field->Precision(), e.precision) << e.name;
        EXPECT_EQ(field->NumericScale(), e.scale) << e.name;
        EXPECT_EQ(runtime::CStr(field->Value()), e.first) << e.name;
    }
    rs->MoveNext();
    EXPECT_TRUE(rs->Fields().Item("CUSADR")->Value().IsNull()) << "nulls in text fields";
    EXPECT_TRUE(rs->Fields().Item("NOTES")->Value().IsNull());

    ado::RecordsetPtr levels = connection.Execute("SELECT DISTINCT LVL FROM QZTDTA.ORDHIST ORDER BY LVL");
    EXPECT_EQ(levels->RecordCount(), 3) << "an outline of three levels";
    ado::RecordsetPtr generated = connection.Execute("SELECT COUNT(*) FROM QZTDTA.PERFDATA");
    EXPECT_EQ(runtime::CStr(generated->Fields().Item(0)->Value()), "10000");
}

}  // namespace
}  // namespace orvex::suite
