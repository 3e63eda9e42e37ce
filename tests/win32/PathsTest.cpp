/*
 * Checks that Paths maps Windows path strings into Linux paths below a drives folder and back. The
 * drive letter becomes one upper-case folder, and a leading backslash means drive C. Dot segments
 * resolve without climbing above the drive, and Linux absolute paths pass through unchanged.
 * Relative paths join the current directory, UNC and empty paths raise error 52, and the root
 * falls back to the data folder when ORVEX_ROOT is unset.
 */
#include "platform/runtime/Error.h"
#include "platform/win32/Paths.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace orvex::win32 {
namespace {

using testing::TestEnvironment;

TEST(PathsTest, WindowsFormsMapUnderTheDrivesFolder) {
    const auto drives = TestEnvironment::Folder() / "root" / "drives";
    struct Case {
        std::string windows;
        std::filesystem::path linux;
    } cases[] = {
        {"C:\\Program Files\\Tolvane, Ltd\\Temp\\", drives / "C/Program Files/Tolvane, Ltd/Temp/"},
        {"c:\\Program Files\\x.txt", drives / "C/Program Files/x.txt"},
        {"d:/Mixed/Case.TXT", drives / "D/Mixed/Case.TXT"},
        {"\\Tolvane, Ltd", drives / "C/Tolvane, Ltd"},
        {"C:\\a\\.\\b\\..\\c", drives / "C/a/c"},
        {"C:\\..\\..\\etc\\passwd", drives / "C/etc/passwd"},
        {"C:\\", drives / "C"},
        {"C:\\it's \"quoted\", odd;name", drives / "C/it's \"quoted\", odd;name"},
        {"/usr/bin/env", "/usr/bin/env"},
    };
    for (const auto& c : cases) EXPECT_EQ(Paths::ToLinux(c.windows), c.linux) << c.windows;
}

TEST(PathsTest, RelativePathsCountFromTheCurrentDirectory) {
    EXPECT_EQ(Paths::ToLinux("sub\\file.txt"), std::filesystem::current_path() / "sub/file.txt");
}

TEST(PathsTest, UncAndEmptyPathsAreRefused) {
    for (std::string bad : {"\\\\server\\share\\file", "//server/share", ""}) {
        try {
            Paths::ToLinux(bad);
            ADD_FAILURE() << bad;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), 52) << bad;
        }
    }
}

TEST(PathsTest, ReverseMappingGivesTheWindowsForm) {
    const auto drives = TestEnvironment::Folder() / "root" / "drives";
    EXPECT_EQ(Paths::ToWindows(drives / "C/Program Files/Tolvane, Ltd/app.exe"),
              "C:\\Program Files\\Tolvane, Ltd\\app.exe");
    EXPECT_EQ(Paths::ToWindows(drives / "D"), "D:\\");
    EXPECT_EQ(Paths::ToWindows("/usr/bin/env"), "/usr/bin/env");
    // CC has more than one letter, so it is no drive, and the path comes back as its plain Linux
    // string.
    EXPECT_EQ(Paths::ToWindows(drives / "CC/x"), (drives / "CC/x").string());
    EXPECT_EQ(Paths::ToLinux(Paths::ToWindows(drives / "E/long name, with comma")), drives / "E/long name, with comma");
}

TEST(PathsTest, MachineRootFallsBackToTheDataFolder) {
    ::unsetenv("ORVEX_ROOT");
    // With ORVEX_ROOT unset the root is data/orvex in the test folder, and ToLinux places drive C
    // under that root.
    EXPECT_EQ(Paths::MachineRoot(), TestEnvironment::Folder() / "data" / "orvex");
    EXPECT_EQ(Paths::ToLinux("C:\\x"), TestEnvironment::Folder() / "data/orvex/drives/C/x");
}

}  // namespace
}  // namespace orvex::win32
