/*
 * Exercises the Win32 desktop calls provided on Linux. Special folders come from the test
 * environment, from XDG_DESKTOP_DIR or from HOME. System metrics are fixed values, and the ANSI
 * code page is taken from ORVEX_CODEPAGE. Window calls return defaults until a WindowSystem is
 * installed and are forwarded to it afterwards.
 */
#include "platform/win32/Paths.h"
#include "platform/win32/ShellFolders.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/WindowSystem.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace orvex::win32 {
namespace {

using testing::TestEnvironment;

TEST(DesktopTest, DesktopFolderComesFromTheEnvironment) {
    ITEMIDLIST* list = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(GetDesktopWindow(), CSIDL_DESKTOP, &list), S_OK);
    char path[MAX_PATH];
    EXPECT_TRUE(SHGetPathFromIDListA(list, path));
    // The desktop is the "desktop" folder under the test environment's folder.
    EXPECT_EQ(std::string(path), (TestEnvironment::Folder() / "desktop").string());
    CoTaskMemFree(list);

    // A desktop inside the mapped C: drive comes back in its Windows form, while one under HOME
    // stays a Linux path.
    auto onDrive = Paths::ToLinux("C:\\Users\\Me\\Desktop");
    ::setenv("XDG_DESKTOP_DIR", onDrive.c_str(), 1);
    EXPECT_EQ(SpecialFolderPath(CSIDL_DESKTOPDIRECTORY), "C:\\Users\\Me\\Desktop");
    ::unsetenv("XDG_DESKTOP_DIR");
    // HOME is saved and put back so that later tests see its real value; "/" is used when it was
    // unset.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SpecialFolderPath(CSIDL_DESKTOP), "/home/someone/Desktop");
    ::setenv("HOME", home.c_str(), 1);
    // A folder id that is not recognised fails with E_INVALIDARG and sets the list to null.
    EXPECT_EQ(SHGetSpecialFolderLocation(0, 0x1234, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);

    // MAX_PATH characters plus the terminating null do not fit the MAX_PATH buffer, so the
    // conversion must fail.
    ITEMIDLIST tooLong{std::string(MAX_PATH, 'x')};
    EXPECT_FALSE(SHGetPathFromIDListA(&tooLong, path));
}

TEST(DesktopTest, MetricsAndCodePage) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    const struct {
        const char* codePage;
        DWORD number;
    } cases[] = {{"", 65001}, {"UTF-8", 65001}, {"CP1252", 1252}, {"1252", 1252}, {"ISO-8859-1", 28591}, {"windows-1250", 1250}};
    for (const auto& c : cases) {
        // The empty case unsets the variable, which shows that 65001 is the default.
        if (*c.codePage) ::setenv("ORVEX_CODEPAGE", c.codePage, 1);
        else ::unsetenv("ORVEX_CODEPAGE");
        EXPECT_EQ(GetACP(), c.number) << c.codePage;
    }
}

TEST(DesktopTest, WindowCallsGoToTheInstalledWindowSystem) {
    EXPECT_TRUE(InvalidateRect(0, nullptr, FALSE));
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(FindWindowA("Shell_TrayWnd", ""), 0);
    RECT screen{};
    EXPECT_TRUE(GetWindowRect(GetDesktopWindow(), &screen));
    EXPECT_EQ(screen.right, 1024);

    // The stub counts repaints and remembers the focused window; SetFocus returns the previous
    // window, which is 0 on the first call.
    struct Forms : WindowSystem {
        int repaints = 0;
        HWND focused = 0;
        bool InvalidateRect(HWND, const RECT*, bool) override { return ++repaints > 0; }
        HWND GetActiveWindow() override { return 7; }
        HWND SetFocus(HWND window) override { return std::exchange(focused, window); }
    };
    auto forms = std::make_shared<Forms>();
    InstallWindowSystem(forms);
    EXPECT_TRUE(InvalidateRect(0, nullptr, FALSE));
    EXPECT_EQ(SetFocus(GetActiveWindow()), 0);
    EXPECT_EQ(forms->repaints, 1);
    EXPECT_EQ(forms->focused, 7);
    // Installing null brings back the defaults, so GetActiveWindow gives 0 again.
    InstallWindowSystem(nullptr);
    EXPECT_EQ(GetActiveWindow(), 0);
}

}  // namespace
}  // namespace orvex::win32
