/*
 * Tests Format against rows of value, format text and expected output, covering digit masks, named
 * and custom numeric formats, long scientific formats, date and time formats, and reuse of
 * compiled formats. ExpectFormats checks each Case and reports its index, and At builds a Date
 * Variant from calendar parts through SerialOf. CompileFormat returns a shared compiled form that
 * Format also accepts directly.
 */
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runtime/DateTime.h"

namespace orvex::runtime {
namespace {

struct Case {
    Variant value;
    const char* format;
    const char* expected;
};

void ExpectFormats(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.format), c.expected) << "format \"" << c.format << "\", case " << (&c - cases.data());
}

Variant At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return Variant(OleDate{SerialOf(year, month, day, hour, minute, second)});
}

// Digits fill the mask from the right. A 0 shows zero where no digit is left, and # shows nothing.
// Extra digits go before the first placeholder, so 1234567890 with 00000-0000 gives 123456-7890,
// and 12345 with ####/##/## gives 1/23/45. The minus sign leads, numeric text is formatted as a
// number, other text comes back unchanged and Null gives "".
TEST(Format, MasksOfTheGridFieldRules) {
    ExpectFormats({
        {Variant(int32_t{12345}), "00000-0000", "00001-2345"},
        {Variant(int32_t{123456789}), "00000-0000", "12345-6789"},
        {Variant(1234567890.0), "00000-0000", "123456-7890"},  // more digits go to the front
        {Variant(5551234567.0), "(000)000-0000", "(555)123-4567"},
        {Variant(int32_t{1234567}), "(000)000-0000", "(000)123-4567"},
        {Variant(int32_t{7}), "0000", "0007"},
        {Variant(int32_t{12345}), "0000", "12345"},
        {Variant(int32_t{0}), "0000", "0000"},
        {Variant(int32_t{20240315}), "####/##/##", "2024/03/15"},
        {Variant(int32_t{12345}), "####/##/##", "1/23/45"},
        {Variant(int32_t{0}), "####/##/##", "//"},
        {Variant(int32_t{1312024}), "##/##/####", "1/31/2024"},
        {Variant(int32_t{930}), "##:##", "9:30"},
        {Variant(int32_t{0}), "##:##", ":"},
        {Variant(int32_t{2400}), "##:##", "24:00"},
        {Variant(int32_t{123045}), "##:##:##", "12:30:45"},
        {Variant(int32_t{93000}), "##:##:##", "9:30:00"},
        {Variant(int32_t{-930}), "##:##", "-9:30"},
        {Variant("930"), "##:##", "9:30"},         // numeric text is read as a number
        {Variant("ABC"), "##:##", "ABC"},          // other text comes back unchanged
        {Variant::Null(), "##:##", ""},
    });
}

// Rounding to the shown places goes half away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike
// the conversions. Decimals round on their own digits, beyond 64 bits too. With #, unneeded digits
// drop, so 0.5 shows ".5" and 5.0 shows "5.". A trailing comma divides by 1000. Up to four
// ;-separated sections cover positive, negative, zero and Null, and quoted or backslashed text is
// literal. Named formats ignore case.
TEST(Format, CurrencyAndNumberFormats) {
    ExpectFormats({
        {Variant(1234.5), "Currency", "$1,234.50"},
        {Variant(-1234.5), "Currency", "($1,234.50)"},
        {Variant(0.0), "Currency", "$0.00"},
        {Variant(1234567.125), "currency", "$1,234,567.13"},  // half away from zero
        {Variant(0.005), "Currency", "$0.01"},
        {Variant(-0.004), "Currency", "($0.00)"},
        {Variant(Currency{9999999}), "Currency", "$1,000.00"},
        {Variant("1234.5"), "Currency", "$1,234.50"},
        {Variant(2.5), "0", "3"},
        {Variant(-2.5), "0", "-3"},
        {Variant(-0.4), "0", "0"},
        {Variant(1234.5), "Fixed", "1234.50"},
        {Variant(1234.5), "Standard", "1,234.50"},
        {Variant(0.125), "Percent", "12.50%"},
        {Variant(1234.5), "Scientific", "1.23E+03"},
        {Variant(0.000123), "0.0E-00", "1.2E-04"},
        {Variant(1.5), "#.##", "1.5"},
        {Variant(0.5), "#.##", ".5"},
        {Variant(5.0), "#.##", "5."},
        {Variant(1.5), "0.00#", "1.50"},
        {Variant(1.2345), "0.00#", "1.235"},
        {Variant(1234567.0), "#,##0", "1,234,567"},
        {Variant(12.0), "#,##0", "12"},
        {Variant(1234567.0), "#,##0,", "1,235"},
        // decimals rounded on their digits, beyond 64 bits and 28 places too
        {Variant(*Decimal::Parse("123456789012345678901.5")), "#,##0", "123,456,789,012,345,678,902"},
        {Variant(*Decimal::Parse("79228162514264337593543950335")), "0.00", "79228162514264337593543950335.00"},
        {Variant(*Decimal::Parse("0.4999999999999999999999999999")), "0", "0"},
        {Variant(*Decimal::Parse("0.0000000000000000000000000005")), "0.00", "0.00"},
        {Variant(*Decimal::Parse("9.995")), "#,##0.00", "10.00"},
        {Variant(*Decimal::Parse("1.5")), "0.0000", "1.5000"},
        {Variant(*Decimal::Parse("-0.05")), "#.#", "-.1"},
        {Variant(-5.0), "0;(0)", "(5)"},
        {Variant(0.0), "0;(0);\"zero\"", "zero"},
        {Variant::Null(), "0;(0);zero;\"none\"", "none"},
        {Variant(7.0), "\\#0 \"pcs\"", "#7 pcs"},
        {Variant(true), "0", "-1"},
        {Variant(1.0), "Yes/No", "Yes"},
        {Variant(0.0), "True/False", "False"},
        {Variant(3.0), "On/Off", "On"},
        {Variant(12.5), "General Number", "12.5"},
        {Variant(12.5), "", "12.5"},
        {Variant(*Decimal::Parse("12345678901234567890.125")), "0.00", "12345678901234567890.13"},
    });
}

// Scientific formats show every placeholder, however many. For the integer form the exponent
// shifts so all 70 places are filled: 10 becomes 1 followed by 69 zeros times 10^-68. Zero keeps
// exponent +0.
TEST(Format, ScientificFormatsOfAnyLengthShowEveryPlaceholder) {
    const std::string zeros(70, '0');
    const std::string fraction = "0." + zeros + "E+0", integer = zeros + "E+0";
    ExpectFormats({
        {Variant(10.0), fraction.c_str(), ("1." + zeros + "E+1").c_str()},
        {Variant(-0.5), fraction.c_str(), ("-5." + zeros + "E-1").c_str()},
        {Variant(10.0), integer.c_str(), ("1" + std::string(69, '0') + "E-68").c_str()},
        {Variant(0.0), integer.c_str(), (zeros + "E+0").c_str()},
    });
}

// Format letters ignore case, so HH, NN and SS work like hh, nn and ss. Without an AM/PM marker
// the hour is on a 24-hour clock, and with one 0:30 shows as 12:30. q, y, w and ww give the
// quarter, day of year (366 on 31 December 2024), weekday and week number. Date text is parsed
// first, but numeric text counts days from the serial origin, so "12" is 11 January 1900.
TEST(Format, DateAndTimeFormats) {
    Variant morning = At(2024, 3, 5, 9, 5, 7);
    Variant evening = At(2024, 12, 31, 21, 45, 0);
    ExpectFormats({
        {morning, "MM/dd/yyyy", "03/05/2024"},
        {evening, "MM/dd/yyyy", "12/31/2024"},
        {morning, "h:nnAMPM", "9:05AM"},
        {morning, "h:nn:ssAMPM", "9:05:07AM"},
        {morning, "hh:mmAMPM", "09:05AM"},
        {evening, "hh:mmAMPM", "09:45PM"},
        {At(2024, 1, 1, 0, 30), "h:nnAMPM", "12:30AM"},
        {At(2024, 1, 1, 12, 30), "h:nn:ssAMPM", "12:30:00PM"},
        {morning, "hh:nn am/pm", "09:05 am"},
        {evening, "h A/P", "9 P"},
        {evening, "HH:NN:SS", "21:45:00"},
        {morning, "m/d/yy", "3/5/24"},
        {morning, "mmm d", "Mar 5"},
        {morning, "dddd, mmmm d, yyyy", "Tuesday, March 5, 2024"},
        {morning, "Long Date", "Tuesday, March 5, 2024"},
        {morning, "Short Date", "3/5/2024"},
        {morning, "Medium Date", "05-Mar-24"},
        {morning, "Long Time", "9:05:07 AM"},
        {evening, "Medium Time", "09:45 PM"},
        {evening, "Short Time", "21:45"},
        {morning, "General Date", "3/5/2024 9:05:07 AM"},
        {morning, "q", "1"},
        {evening, "y", "366"},
        {morning, "w", "3"},
        {morning, "ww", "10"},
        {morning, "\"on\" d", "on 5"},
        {Variant("2024/03/15"), "MM/dd/yyyy", "03/15/2024"},
        {Variant("9:30"), "hh:mmAMPM", "09:30AM"},
        {Variant("12:30:45"), "h:nn:ssAMPM", "12:30:45PM"},
        {Variant("not a date"), "MM/dd/yyyy", "not a date"},
        {Variant("12"), "MM/dd/yyyy", "01/11/1900"},  // numeric text counts days, as a number does
        {Variant(" 45366.5 "), "General Date", "3/15/2024 12:00:00 PM"},
        {Variant(45366.5), "MM/dd/yyyy h:nnAMPM", "03/15/2024 12:00PM"},
        {Variant::Null(), "MM/dd/yyyy", ""},
    });
}

// A format text is compiled once per thread and shared; a cache full of texts built at run time starts
// over and still formats every text as it should, also one whose compiled form a caller still holds.
TEST(Format, CompiledFormatsAreSharedAndOutliveTheCache) {
    // Comparing the two shared_ptrs checks that the same compiled object comes back, not just an
    // equal one.
    std::shared_ptr<const CompiledFormat> currency = CompileFormat("Currency");
    EXPECT_EQ(CompileFormat("Currency"), currency);
    for (int i = 0; i < 1000; ++i) {
        const std::string format = "0000\"/" + std::to_string(i) + "\"";
        ASSERT_EQ(Format(Variant(int32_t{42}), format), "0042/" + std::to_string(i));
    }
    // The handle still formats after the thousand other texts, because the caller's shared_ptr
    // keeps the compiled format alive apart from the cache.
    EXPECT_EQ(Format(Variant(-1234.5), *currency), "($1,234.50)");
    EXPECT_EQ(Format(Variant(int32_t{930}), *CompileFormat("##:##")), "9:30");
    EXPECT_EQ(Format(At(2024, 3, 5, 21, 45), *CompileFormat("hh:mmAMPM")), "09:45PM");
    EXPECT_EQ(Format(Variant(true), *CompileFormat("yes/no")), "Yes");
}

}  // namespace
}  // namespace orvex::runtime
