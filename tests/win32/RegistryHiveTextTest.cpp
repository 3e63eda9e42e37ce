// The bytes a hive file holds for awkward value names and texts, and how hand-edited escapes read: a
// machine's hive must keep reading the same way whatever the code behind it becomes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/win32/Registry.h"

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
    // The same text as the value's name and as its data.
    const struct {
        std::string text, quoted;
    } cases[] = {
        {"C:\\temp\\new", "\"C:\\\\temp\\\\new\""},
        {"say \"hi\" 'there'", "\"say \\\"hi\\\" 'there'\""},
        {"cr\rlf\nboth\r\ntab\t.", "\"cr\\rlf\\nboth\\r\\ntab\t.\""},
        {"nul\0inside\0"s, "\"nul\\0inside\\0\""},
        {"Grüße, ÄÖÜ €", "\"Grüße, ÄÖÜ €\""},
        {"bad \xff\xfe utf-8 \xc3", "\"bad \xff\xfe utf-8 \xc3\""},
        {"lone backslash\\", "\"lone backslash\\\\\""},
        {"\\\"", "\"\\\\\\\"\""},
        {"\\0 is no nul, \\t no tab", "\"\\\\0 is no nul, \\\\t no tab\""},
        {" [key] = ; ", "\" [key] = ; \""},
    };
    const auto file = Registry::HiveFile(Machine);
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        Registry::SetValue(Machine, "Software", c.text, RegistryValue::String(c.text));
        EXPECT_EQ(FileBytes(file), HiveStart + c.quoted + "=" + c.quoted + "\n") << c.text;
        EXPECT_EQ(Registry::EnumerateValues(Machine, "Software").at(0).first, c.text) << c.quoted;
        EXPECT_EQ(Registry::GetValue(Machine, "Software", c.text)->text, c.text) << c.quoted;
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
