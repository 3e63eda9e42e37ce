/*
 * Tests conversion between UTF-8 and the code page named by ORVEX_CODEPAGE. TearDown unsets the
 * variable so no test leaks its setting into the next.
 */
#include "platform/runtime/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/ErrorOf.h"

namespace orvex::runtime {
namespace {

using orvex::testing::ErrorOf;

class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("ORVEX_CODEPAGE"); }
};

TEST_F(CodePageTest, Utf8ByDefaultAndUnchanged) {
    unsetenv("ORVEX_CODEPAGE");
    EXPECT_EQ(SystemCodePage(), "UTF-8");
    const std::string mixed = "Grüße \xff end";  // invalid bytes pass through unchanged
    EXPECT_EQ(FromCodePage(mixed), mixed);
    EXPECT_EQ(ToCodePage(mixed), mixed);
}

TEST_F(CodePageTest, NamedCodePageConvertsBothWays) {
    // A bare number such as 1252 is taken as CP1252, while other names pass through unchanged.
    const std::pair<const char*, const char*> names[] = {{"1252", "CP1252"}, {"ISO-8859-1", "ISO-8859-1"}};
    for (const auto& [setting, name] : names) {
        setenv("ORVEX_CODEPAGE", setting, 1);
        EXPECT_EQ(SystemCodePage(), name);
    }
    setenv("ORVEX_CODEPAGE", "1252", 1);
    EXPECT_EQ(ToCodePage("Grüße €5"), "Gr\xfc\xdf" "e \x80" "5");
    EXPECT_EQ(FromCodePage("Gr\xfc\xdf" "e \x80" "5"), "Grüße €5");
    // Each character the code page lacks and each invalid UTF-8 byte becomes a single "?".
    EXPECT_EQ(ToCodePage("Ω日x"), "??x");  // not in the code page
    EXPECT_EQ(ToCodePage("a\xff" "b"), "a?b");
    EXPECT_EQ(FromCodePage("a\x81" "b"), "a\uFFFD" "b");  // 0x81 is undefined in 1252
    const std::string large(10000, '\xe9');
    // Each of these bytes becomes a two-byte UTF-8 sequence, so 10000 bytes give 20000.
    EXPECT_EQ(FromCodePage(large).size(), 20000u);
    // An unknown code page name is reported as error 5.
    EXPECT_EQ(ErrorOf([] { ToCodePage("x", "NO-SUCH-CODE-PAGE"); }), 5);
}

}  // namespace
}  // namespace orvex::runtime
