/*
 * Tests the Decimal type: parsing and shortest printing, exact arithmetic, rounding to places,
 * ordering and conversion to and from int64 and double. Values hold at most 28 places and a digit
 * string no larger than 79228162514264337593543950335. Digits beyond either limit round half to
 * even, and overflow raises runtime error 6. Parse returns nullopt for malformed text, and the
 * helper D dereferences that result, so D takes only valid text.
 */
#include "platform/runtime/Decimal.h"

#include <gtest/gtest.h>

#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

Decimal D(const char* text) { return *Decimal::Parse(text); }

// Leading and trailing zeros drop, and -0 prints as 0. Beyond 28 places, rounding is half to even,
// and every later nonzero digit counts: an exact ...5 at place 29 goes to the even neighbour, but
// a 1 far past it pushes the value above the tie, so it rounds up. 9.2345678901234567890123456785
// has digits above the maximum, so it loses one more place and ends at 8, since 8 is even.
TEST(Decimal, ParsesAndPrintsShortestText) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.50", "12.5"},
        {"-0.001", "-0.001"},
        {"+7", "7"},
        {"-0", "0"},
        {"000123.4500", "123.45"},
        {".5", "0.5"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        // beyond 28 places the rest rounds half to even
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
        {"9.2345678901234567890123456785", "9.234567890123456789012345678"},
        {"1.2345678901234567890123456789", "1.2345678901234567890123456789"},
        {"0.50000000000000000000000000000000000000001", "0.5"},
        {"2.00000000000000000000000000050000000000001", "2.0000000000000000000000000005"},
        {"2.000000000000000000000000000050000000000001", "2.0000000000000000000000000001"},  // sticky digit
        {"2.00000000000000000000000000005", "2"},                                          // exact half: even
        {"000000000000000000000000000000000000000012", "12"},
        // either side of 2^64, where the digits are written in 64 bits
        {"18446744073709551615", "18446744073709551615"},
        {"18446744073709551616", "18446744073709551616"},
        {"1844674407370955161.60", "1844674407370955161.6"},
        {"184467440737095516.1600000", "184467440737095516.16"},
        {"1844674407370955162.0000", "1844674407370955162"},
        {"0.000", "0"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(D(text).ToString(), shown) << text;
    // Parse accepts no spaces, exponent or grouping commas. Text above the maximum raises 6
    // instead of returning nullopt.
    for (const char* bad : {"", "-", ".", "1.2.3", "1e5", " 1", "1,000", "abc"})
        EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
    EXPECT_EQ(ErrorOf([] { Decimal::Parse("79228162514264337593543950336"); }), 6);
}

// Results are exact where they fit and otherwise rounded half to even to 28 places: 1/3 ends in 3
// and 2/3 in a rounded-up 7. The maximum divided by 10 keeps its fraction because its digits still
// fit. 0.5 and 1.5 times 1e-28 are exact halves of the smallest unit, so they go to even 0 and 2.
TEST(Decimal, ArithmeticIsExactAndRoundsHalfToEven) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1", '-', "1.0001", "-0.0001"},
        {"-2.5", '+', "2.5", "0"},
        {"123456789.123456789", '*', "1000", "123456789123.456789"},
        {"-1.5", '*', "-1.5", "2.25"},
        {"1", '/', "4", "0.25"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"-10", '/', "4", "-2.5"},
        {"79228162514264337593543950335", '/', "10", "7922816251426433759354395033.5"},
        {"0.5", '*', "0.0000000000000000000000000001", "0"},    // 5e-29 rounds to even 0
        {"1.5", '*', "0.0000000000000000000000000001", "0.0000000000000000000000000002"},
    };
    for (const auto& c : cases) {
        Decimal a = D(c.a), b = D(c.b);
        Decimal r = c.op == '+' ? a + b : c.op == '-' ? a - b : c.op == '*' ? a * b : a / b;
        EXPECT_EQ(r.ToString(), c.result) << c.a << c.op << c.b;
    }
    // Division by zero raises 11, and a sum or product past the maximum raises 6.
    EXPECT_EQ(ErrorOf([] { D("1") / D("0"); }), 11);
    EXPECT_EQ(ErrorOf([] { D("79228162514264337593543950335") + D("1"); }), 6);
    EXPECT_EQ(ErrorOf([] { D("10000000000000000") * D("10000000000000000"); }), 6);
}

// Rounded works on the decimal digits, so 1.005 is an exact tie at two places and goes to even
// 1.00, printed "1", while 1.015 goes to 1.02. ToInt64 also rounds half to even and covers all of
// int64. Equality ignores trailing zeros and the sign of zero. FromDouble keeps 15 significant
// digits, so 1/3 gives fifteen threes, 1e-30 rounds to 0 and 1e29 raises 6.
TEST(Decimal, RoundsComparesAndConverts) {
    const std::tuple<const char*, int, const char*> rounding[] = {
        {"2.5", 0, "2"}, {"3.5", 0, "4"}, {"-2.5", 0, "-2"}, {"2.51", 0, "3"},
        {"1.005", 2, "1"}, {"1.015", 2, "1.02"}, {"1.0051", 2, "1.01"}, {"7", 2, "7"},
    };
    for (const auto& [text, places, result] : rounding)
        EXPECT_EQ(D(text).Rounded(places).ToString(), result) << text << " to " << places;

    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_EQ(D("-0"), D("0"));
    EXPECT_GT(D("0.0000000000000000000000000001"), D("0"));

    EXPECT_EQ(D("2.5").ToInt64(), 2);
    EXPECT_EQ(D("-3.5").ToInt64(), -4);
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), INT64_MIN);
    EXPECT_EQ(ErrorOf([] { D("9223372036854775808").ToInt64(); }), 6);
    EXPECT_EQ(Decimal(INT64_MIN).ToString(), "-9223372036854775808");

    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(1234.5678).ToString(), "1234.5678");
    EXPECT_EQ(Decimal::FromDouble(-1e20).ToString(), "-100000000000000000000");
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0");
    EXPECT_EQ(ErrorOf([] { Decimal::FromDouble(1e29); }), 6);
    EXPECT_DOUBLE_EQ(D("-12.25").ToDouble(), -12.25);
}

}  // namespace
}  // namespace orvex::runtime
