/*
 * Checks how modFolderFunctions derives the maker folder from the ProgramFilesDir registry value,
 * and how modRegistry reads, tests and deletes string values. Values are written with the win32
 * Registry helpers under HKEY_LOCAL_MACHINE before the calls under test read them.
 */
#include "updater/modFolderFunctions.h"
#include "updater/modRegistry.h"

#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

namespace orvex::updater {
namespace {

using win32::Registry::SetValue;
using win32::RegistryRoot;
using win32::RegistryValue;

// The key that holds ProgramFilesDir.
const std::string CurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";

// keyExists creates the key with no values; a set programFilesDir then stores that string;
// expected is the full maker folder.
struct MakerFolderCase {
    const char* name;
    bool keyExists;
    std::optional<std::string> programFilesDir;
    std::string expected;
};

void PrintTo(const MakerFolderCase& c, std::ostream* out) { *out << c.name; }

class MakerFolder : public ::testing::TestWithParam<MakerFolderCase> {};

TEST_P(MakerFolder, ComesFromProgramFilesDir) {
    const MakerFolderCase& c = GetParam();
    if (c.keyExists) win32::Registry::CreateKey(RegistryRoot::LocalMachine, CurrentVersion);
    if (c.programFilesDir)
        SetValue(RegistryRoot::LocalMachine, CurrentVersion, "ProgramFilesDir", RegistryValue::String(*c.programFilesDir));
    EXPECT_EQ(modFolderFunctions::GetMakerFolder(), c.expected);
}

// With no key the prefix is empty, giving "\\Tolvane, Ltd". An existing key with a missing, empty,
// "%ProgramFiles%" or 255-character value falls back to "C:\\Program Files". A value of 254
// characters is still used as it stands.
INSTANTIATE_TEST_SUITE_P(
    Values, MakerFolder,
    ::testing::Values(
        MakerFolderCase{"NoKey", false, std::nullopt, "\\Tolvane, Ltd"},
        MakerFolderCase{"NoValue", true, std::nullopt, "C:\\Program Files\\Tolvane, Ltd"},
        MakerFolderCase{"Placeholder", true, "%ProgramFiles%", "C:\\Program Files\\Tolvane, Ltd"},
        MakerFolderCase{"OwnFolder", true, "d:\\Suite Apps", "d:\\Suite Apps\\Tolvane, Ltd"},
        MakerFolderCase{"Empty", true, "", "C:\\Program Files\\Tolvane, Ltd"},
        MakerFolderCase{"LongestThatFits", true, std::string(254, 'x'), std::string(254, 'x') + "\\Tolvane, Ltd"},
        MakerFolderCase{"TooLong", true, std::string(255, 'x'), "C:\\Program Files\\Tolvane, Ltd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryValues, ReadOnlyWhatFitsIntoTheBuffer) {
    const std::string key = "SOFTWARE\\Tolvane, Ltd\\";
    SetValue(RegistryRoot::LocalMachine, key, "DebugMode", RegistryValue::String("UpdateWarden"));
    // 300 characters, longer than the read buffer, so it is treated below as if it did not exist.
    SetValue(RegistryRoot::LocalMachine, key, "Long", RegistryValue::String(std::string(300, 'x')));
    const auto hklm = win32::HKEY_LOCAL_MACHINE;

    EXPECT_TRUE(modRegistry::RegValueExists(hklm, key, "DebugMode"));
    EXPECT_EQ(modRegistry::GetRegString(hklm, key, "DebugMode", "none"), "UpdateWarden");
    EXPECT_FALSE(modRegistry::RegValueExists(hklm, key, "Long"));
    // An oversized, missing or unreachable value yields the given default. When no default is
    // passed, the result is "".
    EXPECT_EQ(modRegistry::GetRegString(hklm, key, "Long", "none"), "none");
    EXPECT_FALSE(modRegistry::RegValueExists(hklm, key, "Missing"));
    EXPECT_EQ(modRegistry::GetRegString(hklm, key, "Missing"), "");
    EXPECT_FALSE(modRegistry::RegValueExists(hklm, "SOFTWARE\\Nobody", "DebugMode"));
    EXPECT_EQ(modRegistry::GetRegString(hklm, "SOFTWARE\\Nobody", "DebugMode", "none"), "none");
}

TEST(RegistryValues, DeleteRemovesOnlyTheNamedValueAndIgnoresMissingOnes) {
    const std::string runOnce = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    SetValue(RegistryRoot::LocalMachine, runOnce, "QZTReboot", RegistryValue::String("reboot"));
    SetValue(RegistryRoot::LocalMachine, runOnce, "Other", RegistryValue::String("other"));
    const auto hklm = win32::HKEY_LOCAL_MACHINE;

    // Deleting twice and deleting under a missing key must not fail. Only the named value goes, so
    // "Other" keeps its text.
    modRegistry::DeleteRegValue(hklm, runOnce, "QZTReboot");
    modRegistry::DeleteRegValue(hklm, runOnce, "QZTReboot");
    modRegistry::DeleteRegValue(hklm, "SOFTWARE\\Nobody", "QZTReboot");

    EXPECT_FALSE(modRegistry::RegValueExists(hklm, runOnce, "QZTReboot"));
    EXPECT_EQ(modRegistry::GetRegString(hklm, runOnce, "Other"), "other");
}

}  // namespace
}  // namespace orvex::updater
