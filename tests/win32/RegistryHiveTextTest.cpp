// The bytes a hive file holds for awkward value names and texts, and how hand-edited escapes read: a
// machine's hive must keep reading the same way whatever the code behind it becomes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/win32/Registry.h"
#include "tests/support/AwkwardTexts.h"

namespace orvex::win32 {
namespace {

using namespace std::string_literals;
constexpr RegistryRoot Machine = RegistryRoot::LocalMachine;

std::string FileBytes(const std::filesystem::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

constexpr const char* HiveStart = "; ORVEX registry hive\n\n[Software]\n";

TEST(RegistryHiveText, AwkwardNamesAndTextsAreWrittenAsTheyAlwaysWereAndReadBackWhole) {
    // The same text as the value's name (the empty name is the key's default value, "@") and its data.
    const auto file = Registry::HiveFile(Machine);
    for (const auto& c : testing::AwkwardTexts()) {
        std::filesystem::remove(file);
        Registry::SetValue(Machine, "Software", c.Text, RegistryValue::String(c.Text));
        const std::string name = c.Text.empty() ? "@" : c.HiveQuoted;
        EXPECT_EQ(FileBytes(file), HiveStart + name + "=" + c.HiveQuoted + "\n") << c.Text;
        EXPECT_EQ(Registry::EnumerateValues(Machine, "Software").at(0).first, c.Text) << c.HiveQuoted;
        EXPECT_EQ(Registry::GetValue(Machine, "Software", c.Text)->text, c.Text) << c.HiveQuoted;
    }
}

TEST(RegistryHiveText, HandEditedEscapesReadAsTheyAlwaysDid) {
    // Only the escapes the hive writes are read; any other stops the whole file, naming the line, so
    // that a badly edited hive is never rewritten with a guess.
    const struct {
        std::string quoted, text, problem;
    } cases[] = {
        {"\"\\\\\\\"\\r\\n\\0\"", "\\\"\r\n\0"s, ""},
        {"\"raw\ttab\"", "raw\ttab", ""},
        {"\"\\t\"", "", "unknown escape \\t"},
        {"\"\\q\"", "", "unknown escape \\q"},
        {"\"\\N\"", "", "unknown escape \\N"},
        {"\"\\\xc3\xa4\"", "", "unknown escape \\\xc3"},
        {"\"ends in\\\"", "", "the quoted text does not end"},
        {"\"ends in\\", "", "the quoted text does not end"},
        {"\"open", "", "the quoted text does not end"},
    };
    const auto file = Registry::HiveFile(Machine);
    std::filesystem::create_directories(file.parent_path());
    for (const auto& c : cases) {
        const std::string line = "\"Value\"=" + c.quoted;
        std::ofstream(file, std::ios::binary) << HiveStart << line << "\n";
        try {
            EXPECT_EQ(Registry::GetValue(Machine, "Software", "Value")->text, c.text) << c.quoted;
            EXPECT_EQ(c.problem, "") << c.quoted;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), 75) << c.quoted;
            EXPECT_EQ(error.Description(), "Registry file " + file.string() + ", line 4: " + c.problem + ": " + line);
        }
    }
}

}  // namespace
}  // namespace orvex::win32
