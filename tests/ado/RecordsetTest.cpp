/*
 * Tests Recordset over an in-memory cursor: moving through records and reading fields by position,
 * by a case-blind name and by a Variant index. They also cover record counts, the errors raised at
 * EOF and after Close along with their description and source, and the cursor's check of row
 * widths.
 */
#include <gtest/gtest.h>


#include "platform/ado/AdoError.h"
#include "platform/ado/MemoryCursor.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Error.h"
#include "tests/ado/AdoTesting.h"

namespace orvex::ado {
namespace {

using ado::testing::ErrorNumber;

using runtime::Variant;

// Two rows of two fields; the second name keeps its quotes and the second row's text is Null, so
// lookup by quoted name and Null values are both covered.
RecordsetPtr TwoCustomers() {
    std::vector<FieldInfo> fields{{"CUSNO", adNumeric, 7, 0, 7}, {"\"Order Date\"", adChar, 255, 255, 10}};
    std::vector<std::vector<Variant>> rows{{Variant(int32_t{1}), Variant("A")},
                                           {Variant(int32_t{2}), Variant::Null()}};
    return std::make_shared<Recordset>(std::make_unique<MemoryCursor>(std::move(fields), std::move(rows)));
}


TEST(RecordsetTest, WalksRecordsAndReadsFieldsByPositionAndName) {
    RecordsetPtr rs = TwoCustomers();
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_FALSE(rs->Bof());
    ASSERT_FALSE(rs->Eof());
    const Fields& fields = rs->Fields();
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Item(1)->Name(), "\"Order Date\"");
    EXPECT_EQ(fields.Item(0)->Type(), adNumeric);
    EXPECT_EQ(fields.Item(0)->Precision(), 7);
    EXPECT_EQ(fields.Item(1)->NumericScale(), 255);
    // Names match without regard to case, and a Variant holding text looks up by name as a string
    // does, quotes included.
    EXPECT_EQ(*fields.Item("cusno")->Value().Get<int32_t>(), 1);
    EXPECT_EQ(*fields.Item(Variant("\"ORDER DATE\""))->Value().Get<std::string>(), "A");
    rs->MoveNext();
    // A Variant holding a 16-bit integer indexes by position, here the Null text of the second
    // row.
    EXPECT_TRUE(rs->Fields().Item(Variant(int16_t{1}))->Value().IsNull());
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // RecordCount counts both rows while the position is at EOF.
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(rs->Eof()) << "counting keeps the position";
    rs->MoveFirst();
    EXPECT_EQ(*rs->Fields().Item(0)->Value().Get<int32_t>(), 1);
}

// A cursor with one field and no rows.
TEST(RecordsetTest, EmptyRecordsetIsAtBofAndEof) {
    Recordset rs(std::make_unique<MemoryCursor>(std::vector<FieldInfo>{{"A"}}, std::vector<std::vector<Variant>>{}));
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.Fields().Count(), 1);
}

TEST(RecordsetTest, RaisesTheDataAccessErrors) {
    RecordsetPtr rs = TwoCustomers();
    FieldPtr kept = rs->Fields().Item(0);
    rs->MoveNext();
    EXPECT_EQ(*kept->Value().Get<int32_t>(), 2) << "a field kept reads the current record";
    rs->MoveNext();

    struct Case {
        const char* what;
        std::function<void()> action;
        int number;
    };
    // At EOF, reading or moving fails with NoCurrentRecord, while an index past either end or an
    // unknown name fails with ItemNotFound.
    const Case atEnd[] = {
        {"value at EOF", [&] { kept->Value(); }, adErr::NoCurrentRecord},
        {"MoveNext at EOF", [&] { rs->MoveNext(); }, adErr::NoCurrentRecord},
        {"field past the end", [&] { rs->Fields().Item(2); }, adErr::ItemNotFound},
        {"negative field", [&] { rs->Fields().Item(-1); }, adErr::ItemNotFound},
        {"unknown name", [&] { rs->Fields().Item("NOPE"); }, adErr::ItemNotFound},
    };
    for (const Case& c : atEnd) EXPECT_EQ(ErrorNumber(c.action), c.number) << c.what;

    // After Close, every access, a second Close and a field kept from before all fail with
    // ObjectClosed, while State still answers.
    rs->Close();
    const Case closed[] = {
        {"EOF", [&] { (void)rs->Eof(); }, adErr::ObjectClosed},
        {"Fields", [&] { rs->Fields(); }, adErr::ObjectClosed},
        {"MoveNext", [&] { rs->MoveNext(); }, adErr::ObjectClosed},
        {"Close again", [&] { rs->Close(); }, adErr::ObjectClosed},
        {"kept field", [&] { kept->Value(); }, adErr::ObjectClosed},
    };
    for (const Case& c : closed) EXPECT_EQ(ErrorNumber(c.action), c.number) << c.what;
    EXPECT_EQ(rs->State(), adStateClosed);

    try {
        // A default-constructed Recordset is closed, so even MoveFirst raises, carrying the
        // description and the source checked below.
        Recordset().MoveFirst();
        FAIL();
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Description(), "Operation is not allowed when the object is closed.");
        EXPECT_EQ(error.Source(), "ADODB.Recordset");
    }
}

TEST(RecordsetTest, MoveFirstOnEmptyAndRowsOfWrongWidthAreRefused) {
    Recordset empty(std::make_unique<MemoryCursor>(std::vector<FieldInfo>{{"A"}}, std::vector<std::vector<Variant>>{}));
    // MoveFirst needs a record, so an empty recordset refuses it.
    EXPECT_EQ(ErrorNumber([&] { empty.MoveFirst(); }), adErr::NoCurrentRecord);
    EXPECT_EQ(ErrorNumber([] {
                  // One value for two fields is refused as the cursor is made.
                  MemoryCursor({{"A"}, {"B"}}, {{Variant(int32_t{1})}});
              }),
              adErr::InvalidArgument);
}

}  // namespace
}  // namespace orvex::ado
