#include <gtest/gtest.h>

#include "platform/ado/AdoError.h"
#include "platform/ado/MemoryCursor.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "tests/ado/AdoTesting.h"

namespace orvex::ado {
namespace {

using runtime::Variant;

// A field held in a Variant converts as its value of the current record, and fails as reading it fails.
TEST(FieldDefaultValueTest, AFieldInAVariantStandsForItsCurrentValue) {
    auto rs = std::make_shared<Recordset>(std::make_unique<MemoryCursor>(
        std::vector<FieldInfo>{{"LVL", adSmallInt, 5, 255, 2}},
        std::vector<std::vector<Variant>>{{Variant(int16_t{2})}, {Variant::Null()}}));
    const Variant field(rs->Fields().Item(0));
    EXPECT_EQ(runtime::CInt(field), 2);
    EXPECT_EQ(runtime::CStr(field), "2");
    rs->MoveNext();
    EXPECT_EQ(testing::ErrorNumber([&] { runtime::CInt(field); }), runtime::err::InvalidUseOfNull);
    rs->MoveNext();
    EXPECT_EQ(testing::ErrorNumber([&] { runtime::CInt(field); }), adErr::NoCurrentRecord);
}

}  // namespace
}  // namespace orvex::ado
