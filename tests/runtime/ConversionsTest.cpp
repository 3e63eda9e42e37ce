/*
 * Tests the conversion functions against tables of Variants of each kind: rounding and range
 * checks for the integer types, floating, Currency and Decimal conversion, text output, Booleans
 * and dates. Each row holds the expected value and a runtime error number. The value is checked
 * only when that number is 0, since a raising conversion never assigns the result. Objects convert
 * through their default value, which the ValueObject stub supplies, while Nothing, a plain Object
 * and arrays raise.
 */
#include "platform/runtime/Conversions.h"

#include <gtest/gtest.h>

#include "platform/runtime/DateTime.h"
#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

// Rounding is half to even and happens before the range check. So 2147483647.5 rounds to
// 2147483648 and raises 6, while -2147483648.5 rounds to -2147483648 and fits. Currency 2.5 and
// 3.5 and Decimal -4.5 follow the same rule, giving 2, 4 and -4.
TEST(Conversions, IntegersRoundHalfToEvenAndCheckRange) {
    struct Case {
        Variant value;
        int64_t expected;  // when error is 0
        int error;
    };
    // Hex text is read as 32-bit two's complement: &HFFFFFFFF is -1 and &H80000005 is -2147483643.
    // Nine hex digits raise 6, and an empty or invalid hex body raises 13. Grouping commas and
    // surrounding spaces are accepted, but an inner space, trailing letters or "" raise 13.
    const Case cLng[] = {
        {Variant(2.5), 2, 0},
        {Variant(3.5), 4, 0},
        {Variant(-2.5), -2, 0},
        {Variant(-0.5), 0, 0},
        {Variant(2.500001), 3, 0},
        {Variant("  12  "), 12, 0},
        {Variant("-7.5"), -8, 0},
        {Variant("+6.5"), 6, 0},
        {Variant("1,234"), 1234, 0},
        {Variant("&H80000005"), -2147483643, 0},
        {Variant("&hFF"), 255, 0},
        {Variant("&HFFFFFFFF"), -1, 0},
        {Variant("&H100000000"), 0, 6},
        {Variant("&H"), 0, 13},
        {Variant("&HG1"), 0, 13},
        {Variant("2147483647"), 2147483647, 0},
        {Variant("2147483647.5"), 0, 6},
        {Variant("-2147483648.5"), -2147483648, 0},
        {Variant("1E3"), 1000, 0},
        {Variant("abc"), 0, 13},
        {Variant("12abc"), 0, 13},
        {Variant(""), 0, 13},
        {Variant("1 2"), 0, 13},
        {Variant(true), -1, 0},
        {Variant(), 0, 0},
        {Variant::Null(), 0, 94},
        {Variant(Currency{25000}), 2, 0},
        {Variant(Currency{35000}), 4, 0},
        {Variant(*Decimal::Parse("-4.5")), -4, 0},
        {Variant(OleDate{45366.75}), 45367, 0},
        {Variant(1e10), 0, 6},
        {Variant(nullptr), 0, 91},
        {Variant(std::make_shared<Object>()), 0, 438},
        {Variant(VariantArray(0, 1)), 0, 13},
    };
    for (const auto& c : cLng) {
        int32_t result = 0;
        EXPECT_EQ(ErrorOf([&] { result = CLng(c.value); }), c.error) << "case " << (&c - cLng);
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected) << "case " << (&c - cLng);
        }
    }

    // The Integer range is -32768 to 32767 with the same rounding: 32767.5 becomes 32768 and
    // raises 6, while -32768.5 becomes -32768 and passes.
    const std::tuple<Variant, int, int> cInt[] = {
        {Variant(32767.4), 32767, 0}, {Variant(32767.5), 0, 6}, {Variant(-32768.5), -32768, 0},
        {Variant("-32769"), 0, 6},    {Variant(1.5f), 2, 0},     {Variant(int32_t{40000}), 0, 6},
    };
    for (const auto& [value, expected, error] : cInt) {
        int16_t result = 0;
        // The init-capture names the structured binding explicitly, because structured bindings
        // cannot be captured by name before C++20.
        EXPECT_EQ(ErrorOf([&, &value = value] { result = CInt(value); }), error) << CStr(value);
        if (error == 0) {
            EXPECT_EQ(result, expected) << CStr(value);
        }
    }
    // 254.5 rounds to even 254. 255.5 would round to 256, and -1 lies below the byte range, so
    // both raise 6.
    EXPECT_EQ(CByte(Variant(254.5)), 254);
    EXPECT_EQ(ErrorOf([] { CByte(Variant(-1)); }), 6);
    EXPECT_EQ(ErrorOf([] { CByte(Variant(255.5)); }), 6);
}

// CDbl accepts surrounding spaces, a leading "$", grouping commas, a bare leading point and D as
// an exponent letter. An exponent with no digits raises 13, and one that overflows raises 6. An
// underflowing one gives 0.
TEST(Conversions, FloatingCurrencyAndDecimal) {
    EXPECT_DOUBLE_EQ(CDbl(Variant(" 1.5E-3 ")), 0.0015);
    EXPECT_DOUBLE_EQ(CDbl(Variant("$1,234.50")), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant(OleDate{45366.5})), 45366.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant(".5")), 0.5);
    EXPECT_EQ(ErrorOf([] { CDbl(Variant("1E")); }), 13);
    EXPECT_EQ(ErrorOf([] { CDbl(Variant("1E400")); }), 6);
    EXPECT_DOUBLE_EQ(CDbl(Variant("-1D-400")), 0.0);
    EXPECT_DOUBLE_EQ(CDbl(Variant("+2.5e+2")), 250.0);
    EXPECT_EQ(ErrorOf([] { CSng(Variant(1e39)); }), 6);
    EXPECT_FLOAT_EQ(CSng(Variant("0.1")), 0.1f);

    // A double is first cut to 15 significant digits and then rounded to four places half to even:
    // 1.00005 gives 1.0000 (10000), 1.00015 gives 1.0002 and "12.34565" gives 12.3456. The top
    // value 922337203685477.5807 scales to INT64_MAX exactly. One more ten-thousandth raises 6.
    const std::pair<Variant, int64_t> currency[] = {
        {Variant(1.00005), 10000},          // 15 digits of the double, then half to even
        {Variant(1.00015), 10002},
        {Variant("12.34565"), 123456},
        {Variant("-0.00005"), 0},
        {Variant(int32_t{-3}), -30000},
        {Variant("922337203685477.5807"), INT64_MAX},
    };
    for (const auto& [value, scaled] : currency) EXPECT_EQ(CCur(value).Scaled, scaled) << CStr(value);
    EXPECT_EQ(ErrorOf([] { CCur(Variant("922337203685477.5808")); }), 6);

    // Decimal text keeps all its 29 digits. Currency{-12345} becomes -1.2345, four places. The
    // double 0.1 comes back as 0.1, not as its binary expansion.
    EXPECT_EQ(CDec(Variant("12345678901234567890.123456789")).ToString(), "12345678901234567890.123456789");
    EXPECT_EQ(CDec(Variant(Currency{-12345})).ToString(), "-1.2345");
    EXPECT_EQ(CDec(Variant(0.1)).ToString(), "0.1");
}

// Doubles print with up to 15 significant digits, so 0.1 + 0.2 shows "0.3" and 1/3 shows fifteen
// threes. A 15-digit whole number prints in full, but 1e15 and 1.5e-5 use E notation with a signed
// two-digit exponent. -0 prints as "0". Dates omit a zero time or a zero date part, and
// 45366.99999999 rounds to the next midnight.
TEST(Conversions, StringsOfEveryType) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int16_t{-5}), "-5"},
        {Variant(12.5), "12.5"},
        {Variant(-0.0), "0"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},
        {Variant(1.5e-5), "1.5E-05"},
        {Variant(0.0001), "0.0001"},
        {Variant(1.1f), "1.1"},
        {Variant(Currency{125000}), "12.5"},
        {Variant(Currency{-1}), "-0.0001"},
        {Variant(*Decimal::Parse("12.50")), "12.5"},
        {Variant(OleDate{45366.0}), "3/15/2024"},
        {Variant(OleDate{45366.375}), "3/15/2024 9:00:00 AM"},
        {Variant(OleDate{0.5}), "12:00:00 PM"},
        {Variant(OleDate{0.0}), "12:00:00 AM"},
        {Variant(OleDate{-1.25}), "12/29/1899 6:00:00 AM"},
        {Variant(OleDate{45366.99999999}), "3/16/2024"},
        {Variant("  kept  "), "  kept  "},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(CStr(value), text) << value.TypeName();
    EXPECT_EQ(ErrorOf([] { CStr(Variant::Null()); }), 94);
}

// True and False text matches in any case and with surrounding spaces. Numeric text is true when
// nonzero, so "-2.5" is true, and so is the Double 0.4. Empty is False, other text raises 13 and
// Null raises 94.
TEST(Conversions, BooleansAndDates) {
    const std::tuple<Variant, bool, int> booleans[] = {
        {Variant("true"), true, 0},  {Variant("FALSE"), false, 0}, {Variant(" True "), true, 0},
        {Variant("0"), false, 0},    {Variant("-2.5"), true, 0},   {Variant(0.4), true, 0},
        {Variant(), false, 0},       {Variant("yes"), false, 13},  {Variant::Null(), false, 94},
    };
    for (const auto& [value, expected, error] : booleans) {
        bool result = false;
        EXPECT_EQ(ErrorOf([&, &value = value] { result = CBool(value); }), error);
        if (error == 0) {
            EXPECT_EQ(result, expected);
        }
    }

    // An impossible day such as 30 February raises 13, and a serial beyond the date range raises
    // 6.
    EXPECT_DOUBLE_EQ(CDate(Variant("3/15/2024")).Serial, 45366.0);
    EXPECT_DOUBLE_EQ(CDate(Variant(45366.5)).Serial, 45366.5);
    EXPECT_EQ(ErrorOf([] { CDate(Variant("2/30/2024")); }), 13);
    EXPECT_EQ(ErrorOf([] { CDate(Variant(3e6)); }), 6);
    EXPECT_EQ(ErrorOf([] { CDate(Variant::Null()); }), 94);
}

// An object whose default member gives a value, as a recordset field does.
class ValueObject : public Object {
public:
    explicit ValueObject(Variant value) : value_(std::move(value)) {}
    // Hands back a copy of the held value and reports that one exists. A plain Object has no such
    // value, and converting it raises 438, as the test below shows.
    bool DefaultValue(Variant& value) const override {
        value = value_;
        return true;
    }

private:
    Variant value_;
};

// Converting an object converts its default value instead. A field holding "12.5" gives CLng 12
// (half to even), and a Null default still raises 94 in CStr.
TEST(Conversions, ObjectsConvertTheirDefaultValue) {
    Variant field(std::make_shared<ValueObject>(Variant("12.5")));
    EXPECT_EQ(CStr(field), "12.5");
    EXPECT_EQ(CLng(field), 12);
    EXPECT_DOUBLE_EQ(CDbl(field), 12.5);
    EXPECT_EQ(ErrorOf([] { CStr(Variant(std::make_shared<ValueObject>(Variant::Null()))); }), 94);
    EXPECT_EQ(ErrorOf([] { CStr(Variant(std::make_shared<Object>())); }), 438);
    EXPECT_EQ(ErrorOf([] { CStr(Variant(nullptr)); }), 91);
}

// NumericText picks the type a numeric text reads as: hex is Long, plain digits are Decimal and an
// exponent makes it Double. IsNumeric answers false instead of raising. It accepts 32 digits and
// "$5", and rejects a doubled sign, two points, a leading comma and empty text. Booleans count as
// numeric but Dates do not.
TEST(Conversions, NumericTextAndIsNumeric) {
    EXPECT_EQ(NumericText("&H80000005").VarType(), vbLong);
    EXPECT_EQ(NumericText(" 42 ").VarType(), vbDecimal);
    EXPECT_EQ(NumericText("1e2").VarType(), vbDouble);
    EXPECT_EQ(ErrorOf([] { NumericText("4 2"); }), 13);
    for (const char* yes : {"1", " -1.5 ", "&HFF", "1e5", "$5", "99999999999999999999999999999999"})
        EXPECT_TRUE(IsNumeric(Variant(yes))) << yes;
    for (const char* no : {"", "a", "1a", "--1", "1..2", ",1", "&H", "1e"}) EXPECT_FALSE(IsNumeric(Variant(no))) << no;
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_FALSE(IsNumeric(Variant::Null()));
    EXPECT_FALSE(IsNumeric(Variant(OleDate{1.0})));
}

}  // namespace
}  // namespace orvex::runtime
