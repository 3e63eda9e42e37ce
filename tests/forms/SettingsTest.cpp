/*
 * Tests the per-user settings functions. A saved value lands under the program-settings key of the
 * current user's registry root, and key paths match in any letter case. A value written by one
 * forked process is read by another. Listing returns keys in save order, and deletion works by
 * key, section or whole app. Missing keys or an empty section raise error 5, and SettingNumber
 * takes only trimmed decimal or "&H" text.
 */
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/forms/Settings.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/win32/Registry.h"

namespace orvex::forms {
namespace {

// The backslash in App makes two key levels below the program-settings key, as the registry path
// checked below shows.
const std::string App = "Tolvane, Ltd\\ORVEXXMLViewer";

// Runs `body` in a child process and returns its exit status.
int InChildProcess(const std::function<int()>& body) {
    pid_t child = ::fork();
    // The child leaves through _exit with the body's result, so it runs none of the parent's
    // atexit handlers or static destructors and leaves the test runner's state to the parent.
    if (child == 0) ::_exit(body());
    int status = -1;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, such as an abort, gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SettingsTest, StoredUnderTheProgramSettingsKeyOfTheUsersHive) {
    // Nothing has been saved yet, so the given default "True" comes back.
    EXPECT_EQ(GetSetting(App, "XMLViewer", "mnuViewAsGrid", "True"), "True");
    SaveSetting(App, "XMLViewer", "mnuViewAsGrid", "False");

    auto value = win32::Registry::GetValue(win32::RegistryRoot::CurrentUser,
                                           "Software\\VB and VBA Program Settings\\Tolvane, Ltd\\ORVEXXMLViewer\\XMLViewer",
                                           "mnuViewAsGrid");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, "False");
    EXPECT_EQ(GetSetting(App, "xmlviewer", "MNUVIEWASGRID", "True"), "False") << "key paths ignore letter case";
}

TEST(SettingsTest, WrittenByOneProcessReadByAnother) {
    EXPECT_EQ(InChildProcess([] {
                  SaveSetting(App, "XMLViewer", "FormLeft", "1200");
                  return 0;
              }),
              0);
    // The parent sees the child's write, so the setting lives outside the writing process's
    // memory.
    EXPECT_EQ(GetSetting(App, "XMLViewer", "FormLeft"), "1200");

    SaveSetting(App, "XMLViewer", "FormTop", "900");
    // The reverse direction: the child returns 0 only if it reads the parent's value.
    EXPECT_EQ(InChildProcess([] { return GetSetting(App, "XMLViewer", "FormTop") == "900" ? 0 : 1; }), 0);
}

TEST(SettingsTest, GetAllSettingsListsKeysInOrderAndDeleteSettingRemovesByLevel) {
    // A section with no keys gives an empty Variant, not an array.
    EXPECT_TRUE(GetAllSettings(App, "XMLViewer").IsEmpty());
    SaveSetting(App, "XMLViewer", "WindowState", "0");
    SaveSetting(App, "XMLViewer", "FormLeft", "1200");
    SaveSetting(App, "Other", "Key", "x");

    runtime::Variant all = GetAllSettings(App, "XMLViewer");
    ASSERT_TRUE(all.IsArray());
    const runtime::VariantArray& pairs = all.AsArray();
    // Two keys give a 2 by 2 array with upper bound 1 in each dimension. The first index is the
    // key in save order, and the second picks name (0) or value (1). So (0,0) is "WindowState" and
    // (1,1) is "1200".
    EXPECT_EQ(pairs.UBound(1), 1);
    EXPECT_EQ(pairs.UBound(2), 1);
    EXPECT_EQ(runtime::CStr(pairs(0, 0)), "WindowState");
    EXPECT_EQ(runtime::CStr(pairs(1, 1)), "1200");

    // Deletion goes by level: one key, then a whole section, then the whole app, which also
    // removes the "Other" section.
    DeleteSetting(App, "XMLViewer", "WindowState");
    EXPECT_EQ(GetSetting(App, "XMLViewer", "WindowState", "none"), "none");
    DeleteSetting(App, "XMLViewer");
    EXPECT_EQ(GetSetting(App, "XMLViewer", "FormLeft", "none"), "none");
    DeleteSetting(App);
    EXPECT_EQ(GetSetting(App, "Other", "Key", "none"), "none");

    // Each call deletes something already gone or saves under an empty section; every one must
    // throw error 5 instead of returning.
    for (const auto& missing : std::vector<std::function<void()>>{
             [] { DeleteSetting(App, "XMLViewer", "FormLeft"); },
             [] { DeleteSetting(App, "XMLViewer"); },
             [] { SaveSetting(App, "", "Key", "x"); },
         }) {
        try {
            missing();
            ADD_FAILURE();
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), 5);
        }
    }
}

// Numbers in settings are decimal or "&H" text and nothing else; each case gives the number or the error.
TEST(SettingsTest, SettingNumbersAreDecimalOrHexadecimalTextOnly) {
    struct Case {
        const char* text;
        int32_t number;
        int error;
    };
    // Halves round to even: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. "&H80000005" wraps to a
    // negative int32. Values past the int32 range give 6, and any other text, blank included,
    // gives 13.
    const Case cases[] = {
        {" 42\t", 42, 0},
        {"+7", 7, 0},
        {"-16777216", -16777216, 0},
        {"2.5", 2, 0},
        {"3.5", 4, 0},
        {"-0.5", 0, 0},
        {"&H80000005", static_cast<int32_t>(0x80000005u), 0},
        {" &hff ", 255, 0},
        {"2147483647", 2147483647, 0},
        {"2147483648", 0, 6},
        {"-2147483649", 0, 6},
        {"1,000", 0, 13},
        {"$5", 0, 13},
        {"1e3", 0, 13},
        {"1D2", 0, 13},
        {"4 2", 0, 13},
        {"1.2.3", 0, 13},
        {"--1", 0, 13},
        {".", 0, 13},
        {"&H", 0, 13},
        {"&HG1", 0, 13},
        {"(5)", 0, 13},
        {"", 0, 13},
        {"  ", 0, 13},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(SettingNumber(c.text), c.number) << c.text;
            EXPECT_EQ(c.error, 0) << c.text;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), c.error) << c.text;
        }
    }
    // The runtime's general conversion is left as it is.
    EXPECT_EQ(runtime::CLng(runtime::Variant("1,000")), 1000);
}

}  // namespace
}  // namespace orvex::forms
