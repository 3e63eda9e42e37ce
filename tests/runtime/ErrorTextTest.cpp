/*
 * Tests how error numbers are shown: small runtime numbers such as 76 and 32767 in decimal, and
 * negative numbers as eight hex digits after "&H". ErrorText appends that form in parentheses to
 * the error's description.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorText.h"

namespace orvex::runtime {
namespace {

TEST(ErrorText, RuntimeNumbersInDecimalSystemCodesInHexadecimal) {
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {76, "76"},
        {32767, "32767"},
        {-2147467259, "&H80004005"},
        {-2147217904, "&H80040E10"},
        {-1, "&HFFFFFFFF"},
        {INT32_MIN, "&H80000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorNumberText(c.number), c.text) << c.number;
    EXPECT_EQ(ErrorText(Error(-2147467259, "Unspecified error")), "Unspecified error (&H80004005)");
    // Without a description the text comes from the runtime's own table for that number.
    EXPECT_EQ(ErrorText(Error(76)), "Path not found (76)");
}

}  // namespace
}  // namespace orvex::runtime
