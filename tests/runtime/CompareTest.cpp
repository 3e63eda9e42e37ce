/*
 * Checks the runtime's comparison rules with table-driven gtest cases: VariantEquals across mixed
 * types, TypedEquals where one side is text converted to the other side's type, and
 * CompareVariants and StrComp for ordering. Each table row runs in a loop. The failure message
 * carries the row's index, computed as the pointer difference from the start of the array. Calls
 * that should raise are wrapped in ErrorOf, so a row can expect a runtime error number, with 0
 * meaning none.
 */
#include "platform/runtime/Compare.h"

#include <gtest/gtest.h>

#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

// Numbers of different types compare by value: Integer 5 equals Double 5.0, Currency{50000} equals
// 5 (four scaled places), and Double 0.1 equals Decimal 0.1. True equals -1 but not 1. Text
// compares exactly, case and spaces included. Empty equals 0 and "" but not " ". Null equals
// nothing, not even another Null.
TEST(Compare, VariantEqualityRules) {
    struct Case {
        Variant a, b;
        bool equal;
    };
    const Case cases[] = {
        {Variant("abc"), Variant("abc"), true},
        {Variant("abc"), Variant("ABC"), false},
        {Variant("abc "), Variant("abc"), false},
        {Variant(int16_t{5}), Variant(5.0), true},
        {Variant(int32_t{5}), Variant(Currency{50000}), true},
        {Variant(*Decimal::Parse("0.1")), Variant(Currency{1000}), true},
        {Variant(0.1), Variant(*Decimal::Parse("0.1")), true},
        {Variant(true), Variant(int32_t{-1}), true},
        {Variant(true), Variant(int32_t{1}), false},
        {Variant(OleDate{45366.0}), Variant(45366.0), true},
        {Variant(int32_t{5}), Variant("5"), false},  // a number never equals a text
        {Variant(), Variant(int32_t{0}), true},
        {Variant(), Variant(""), true},
        {Variant(), Variant(), true},
        {Variant(), Variant(" "), false},
        {Variant::Null(), Variant::Null(), false},
        {Variant::Null(), Variant(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantEquals(c.a, c.b), c.equal) << "case " << (&c - cases);
    // Nothing and arrays do not compare as false: they raise 91 and 13.
    EXPECT_EQ(ErrorOf([] { VariantEquals(Variant(nullptr), Variant(int32_t{0})); }), 91);
    EXPECT_EQ(ErrorOf([] { VariantEquals(Variant(VariantArray(0, 1)), Variant(int32_t{0})); }), 13);
}

// The text side is converted to the typed side's type before comparing. As an Integer, "2.5"
// rounds half to even to 2, so it equals 2 but not 3. As a Long, "&H80000005" reads as
// -2147483643. Non-numeric text raises 13, and text out of Integer range raises 6.
TEST(Compare, TypedEqualityConvertsTheText) {
    struct Case {
        Variant typed, text;
        bool equal;
        int error;
    };
    const Case cases[] = {
        {Variant(int16_t{2}), Variant("2"), true, 0},
        {Variant(int16_t{2}), Variant(" 2.0 "), true, 0},
        {Variant(int16_t{2}), Variant("2.5"), true, 0},  // converted to an Integer first: 2
        {Variant(int16_t{3}), Variant("2.5"), false, 0},
        {Variant(2.5), Variant("2.5"), true, 0},
        {Variant(int32_t{-2147483643}), Variant("&H80000005"), true, 0},
        {Variant(true), Variant("true"), true, 0},
        {Variant(OleDate{45366.0}), Variant("3/15/2024"), true, 0},
        {Variant(int16_t{2}), Variant("two"), false, 13},
        {Variant(int16_t{2}), Variant("99999"), false, 6},
        {Variant("a"), Variant("a"), true, 0},
        {Variant::Null(), Variant("a"), false, 0},
    };
    // Each row runs in both argument orders, so the result must not depend on which side holds the
    // text.
    for (const auto& c : cases) {
        // Starts false so that a call which raises leaves it false, as the error rows expect.
        bool equal = false;
        EXPECT_EQ(ErrorOf([&] { equal = TypedEquals(c.typed, c.text); }), c.error) << "case " << (&c - cases);
        EXPECT_EQ(equal, c.equal) << "case " << (&c - cases);
        EXPECT_EQ(ErrorOf([&] { equal = TypedEquals(c.text, c.typed); }), c.error) << "case " << (&c - cases);
        EXPECT_EQ(equal, c.equal) << "swapped case " << (&c - cases);
    }
}

// CompareVariants gives -1, 0 or 1, or nullopt when a side is Null. Texts compare by character, so
// "10" sorts before "2". Any number sorts before any text. Empty sorts above -1, matching its
// equality with 0.
TEST(Compare, OrderingAndOrdinalText) {
    EXPECT_EQ(CompareVariants(Variant(int32_t{2}), Variant(10.0)), -1);
    EXPECT_EQ(CompareVariants(Variant("10"), Variant("2")), -1);  // texts by character
    EXPECT_EQ(CompareVariants(Variant(int32_t{99}), Variant("1")), -1);  // numbers before texts
    EXPECT_EQ(CompareVariants(Variant(), Variant(int32_t{-1})), 1);
    EXPECT_EQ(CompareVariants(Variant("b"), Variant("B"), vbTextCompare), 0);
    EXPECT_EQ(CompareVariants(Variant::Null(), Variant(int32_t{1})), std::nullopt);

    // Binary compare puts "B" before "a", "z" before "é" and "Ω" before "日", which is code-point
    // order. Text compare ignores case, for "é" and "É" too.
    const std::tuple<const char*, const char*, VbCompareMethod, int> texts[] = {
        {"a", "b", vbBinaryCompare, -1},   {"B", "a", vbBinaryCompare, -1}, {"B", "a", vbTextCompare, 1},
        {"abc", "ab", vbBinaryCompare, 1}, {"", "", vbBinaryCompare, 0},    {"z", "é", vbBinaryCompare, -1},
        {"é", "É", vbTextCompare, 0},      {"Ω", "日", vbBinaryCompare, -1},
    };
    for (const auto& [a, b, compare, result] : texts) EXPECT_EQ(StrComp(a, b, compare), result) << a << " " << b;
}

}  // namespace
}  // namespace orvex::runtime
