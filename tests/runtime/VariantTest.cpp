/*
 * Checks that a Variant reports the subtype number and name of what it holds, that copying a
 * Variant copies an array but shares an object, and that VariantArray keeps bounds per dimension
 * and raises runtime errors for bad subscripts or when a non-array is read as an array.
 */
#include "platform/runtime/Variant.h"

#include <gtest/gtest.h>

#include "platform/runtime/Error.h"

namespace orvex::runtime {
namespace {

TEST(Variant, ReportsSubtypeNumbersAndNames) {
    struct Case {
        Variant value;
        VbVarType type;
        const char* name;
    };
    const Case cases[] = {
        {Variant(), vbEmpty, "Empty"},
        {Variant::Null(), vbNull, "Null"},
        {Variant(int16_t{3}), vbInteger, "Integer"},
        {Variant(int32_t{3}), vbLong, "Long"},
        {Variant(1.5f), vbSingle, "Single"},
        {Variant(1.5), vbDouble, "Double"},
        {Variant(Currency{15000}), vbCurrency, "Currency"},
        {Variant(OleDate{45366.0}), vbDate, "Date"},
        {Variant("x"), vbString, "String"},
        {Variant(true), vbBoolean, "Boolean"},
        {Variant(nullptr), vbObject, "Nothing"},
        {Variant::Missing(), vbError, "Error"},
        {Variant(VariantArray(0, 2)), static_cast<VbVarType>(vbArray + vbVariant), "Variant()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.VarType(), c.type) << c.name;
        EXPECT_EQ(c.value.TypeName(), c.name);
    }
    // Missing is held as an error value (vbError above), yet an ordinary error value such as 5 is
    // not missing.
    EXPECT_TRUE(Variant::Missing().IsMissing());
    EXPECT_FALSE(Variant(ErrorValue{5}).IsMissing());
}

TEST(Variant, ArraysAreCopiedObjectsShared) {
    Variant a(VariantArray(1, 3));
    a.AsArray()(1) = Variant("one");
    Variant b = a;
    b.AsArray()(1) = Variant("changed");
    // Writing b's element left a's alone, so the copy holds its own array.
    EXPECT_EQ(*a.AsArray()(1).Get<std::string>(), "one");

    auto object = std::make_shared<Object>();
    Variant c(object);
    Variant d = c;
    EXPECT_EQ(d.AsObject(), object);
}

TEST(VariantArray, BoundsAndErrors) {
    // Bounds come as lower and upper pairs per dimension: rows 1 to 2, columns 0 to 3.
    VariantArray grid(1, 2, 0, 3);
    EXPECT_EQ(grid.Dimensions(), 2);
    EXPECT_EQ(grid.LBound(2), 0);
    EXPECT_EQ(grid.UBound(1), 2);
    grid(2, 3) = Variant(int32_t{7});
    EXPECT_EQ(*grid(2, 3).Get<int32_t>(), 7);
    try {
        grid(3, 0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 9);
        EXPECT_EQ(e.Description(), "Subscript out of range");
    }
    // With lower bound 1, "a" sits at 1 and "b" at 2; ReDimPreserve raises the upper bound to 3
    // and keeps both.
    VariantArray list = VariantArray::FromList({Variant("a"), Variant("b")}, 1);
    list.ReDimPreserve(3);
    EXPECT_EQ(list.UBound(), 3);
    EXPECT_EQ(*list(2).Get<std::string>(), "b");
    EXPECT_THROW(Variant(int32_t{1}).AsArray(), Error);
}

}  // namespace
}  // namespace orvex::runtime
