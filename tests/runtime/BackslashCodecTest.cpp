/*
 * Tests BackslashCodec, which is built from the raw characters to escape and the letter each one
 * is written as after a backslash. The first test reads quoted texts with ReadQuoted from a given
 * position and checks both the fault and the position where reading stopped. The second checks
 * that the constructor refuses alphabets whose texts could not be read back, and that a codec
 * without the double quote refuses to quote.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/runtime/BackslashCodec.h"

namespace orvex::runtime {
namespace {

using namespace std::string_view_literals;

// Escapes backslash, double quote and newline as \\, \" and \n, so quoted texts can hold all
// three.
constexpr BackslashCodec Quoting{"\\\"\n"sv, "\\\"n"};

// End is just past the closing quote: in the first case the quote opens at 7, closes at 14, and
// End is 15. On a fault End is where reading stopped, e.g. 4 at the unknown letter t, or 6 when
// position 6 holds a space instead of a quote.
TEST(BackslashCodec, AQuotedTextIsReadFromItsPositionAndSaysWhereItStopped) {
    const struct {
        std::string_view line;
        size_t position;
        std::string text;
        size_t end;
        QuotedFault fault;
    } cases[] = {
        {R"(name = "a\"b\\" rest)", 7, "a\"b\\", 15, QuotedFault::None},
        {R"("" "second")", 3, "second", 11, QuotedFault::None},
        {R"("line\nbreak")", 0, "line\nbreak", 13, QuotedFault::None},
        {R"(name = "x")", 6, "", 6, QuotedFault::NotQuoted},
        {R"("x")", 3, "", 3, QuotedFault::NotQuoted},
        {R"("ab\tc")", 0, "ab", 4, QuotedFault::UnknownEscape},
        {R"("open)", 0, "open", 5, QuotedFault::NoEnd},
        {R"("ends in\")", 0, "ends in\"", 10, QuotedFault::NoEnd},
        {R"("ends in\)", 0, "ends in", 9, QuotedFault::NoEnd},
    };
    for (const auto& c : cases) {
        const QuotedText read = Quoting.ReadQuoted(c.line, c.position);
        EXPECT_EQ(read.Fault, c.fault) << c.line;
        EXPECT_EQ(read.End, c.end) << c.line;
        if (c.fault == QuotedFault::None) {
            // Text is compared only on success, so the partial texts listed for faulty cases go
            // unchecked.
            EXPECT_EQ(read.Text, c.text) << c.line;
        }
    }
}

TEST(BackslashCodec, AnAlphabetThatCouldNotReadItsOwnTextsBackIsRefused) {
    const struct {
        std::string_view raw, letters;
    } refused[] = {
        {"\\\t", "\\"},         // TAB without a letter
        {"\t\n", "tn"},         // the backslash itself not escaped
        {"\\\t", "xt"},         // the backslash written as another letter
        {"\\\t\n", "\\tt"},     // one letter for two characters
        {"\\\t\t", "\\tu"},     // two letters for one character
        {"\\\t"sv, "\\\0"sv},  // a NUL letter
    };
    for (const auto& r : refused) EXPECT_THROW(BackslashCodec(r.raw, r.letters), std::invalid_argument) << r.letters;
    // This alphabet is accepted by the constructor, but because it lacks the double quote, Quote
    // and ReadQuoted throw logic_error instead.
    const BackslashCodec unquoted{"\\\t", "\\t"};
    EXPECT_THROW((void)unquoted.Quote("x"), std::logic_error);
    EXPECT_THROW((void)unquoted.ReadQuoted("\"x\"", 0), std::logic_error);
}

}  // namespace
}  // namespace orvex::runtime
