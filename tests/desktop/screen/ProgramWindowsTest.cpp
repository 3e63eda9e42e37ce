// The three programs on a real X server (the Xvfb that xvfb-run starts for this test program): each
// opens its window, and closes it when the window gets a close request, as from its close box. The
// test waits for the window by the server's own events and for the program's end by its process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"
#include "tests/desktop/screen/XServer.h"

namespace orvex::desktop {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using testing::XServer;

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The update program's machine: nothing to wait for and nothing to replace.
void PrepareUpdateMachine() {
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                              "ProgramFilesDir", win32::RegistryValue::String("C:\\Program Files"));
    const fs::path maker = win32::Paths::ToLinux("C:\\Program Files\\Tolvane, Ltd");
    fs::create_directories(maker / "Temp");
    std::ofstream(maker / "PossiblyRunningApps.ini") << "[Apps]\r\n";
    std::ofstream(maker / "UpdateWardenFilelist.ini") << "[Files]\r\n";
}

TEST(ProgramWindows, EachProgramOpensItsWindowAndClosesItOnACloseRequest) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    const fs::path bin = TestEnvironment::BinaryFolder();
    const std::string document = fs::path(ORVEX_SAMPLE_DOCUMENT).lexically_normal().string();
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::string title;  // the window's caption starts with it
    };
    const Case cases[] = {
        {"gridhost", {"SELECT CUSNO, CUSNAM FROM QZTDTA.CUSTMAST"}, "SELECT CUSNO"},
        {"viewerhost", {document}, ""},
        {"updatewarden", {}, ""},
    };
    for (const Case& c : cases) {
        PrepareUpdateMachine();
        const fs::path output = TestEnvironment::Scratch() / (std::string(c.program) + ".out");
        orvex::testing::ChildProcess program(bin / c.program, c.arguments, output, {"ORVEX_DRIVER=desktop"});
        const xcb_window_t window = server.NextMappedWindow(std::chrono::seconds(60));
        ASSERT_NE(window, 0u) << c.program << " showed no window: " << Contents(output);
        EXPECT_EQ(server.Title(window).rfind(c.title, 0), 0u) << c.program << ": " << server.Title(window);
        EXPECT_FALSE(program.Exited()) << c.program;
        server.RequestClose(window);
        ASSERT_TRUE(orvex::testing::WaitUntil([&] { return program.Exited(); }, {}, {program.Pid()}))
            << c.program << " did not end: " << Contents(output);
        EXPECT_TRUE(program.ExitedWith(0)) << c.program << ": " << Contents(output);
    }
}

// A second update program started on the desktop while one runs tells the person why it ends in a message
// box titled "ORVEXUpdateWarden", as well as on standard error, and ends with 1 once the box is closed; the
// first goes on.
TEST(ProgramWindows, ASecondUpdateProgramShowsWhyItEndsInAMessageBox) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    PrepareUpdateMachine();
    const fs::path bin = TestEnvironment::BinaryFolder();
    const fs::path scratch = TestEnvironment::Scratch();
    orvex::testing::ChildProcess first(bin / "updatewarden", {}, scratch / "first.out", {"ORVEX_DRIVER=desktop"});
    ASSERT_NE(server.NextMappedWindow(std::chrono::seconds(60)), 0u) << Contents(scratch / "first.out");

    orvex::testing::ChildProcess second(bin / "updatewarden", {}, scratch / "second.out", {"ORVEX_DRIVER=desktop"});
    const xcb_window_t box = server.NextMappedWindow(std::chrono::seconds(60));
    ASSERT_NE(box, 0u) << "no message box: " << Contents(scratch / "second.out");
    EXPECT_EQ(server.Title(box), "ORVEXUpdateWarden");
    EXPECT_FALSE(second.Exited()) << "the box waits for the person";
    server.RequestClose(box);
    ASSERT_TRUE(orvex::testing::WaitUntil([&] { return second.Exited(); }, {}, {second.Pid()}));
    EXPECT_TRUE(second.ExitedWith(1));
    EXPECT_EQ(Contents(scratch / "second.out"),
              "ORVEXUpdateWarden is already running on this machine; this start changes nothing.\n");
    EXPECT_FALSE(first.Exited());
}

}  // namespace
}  // namespace orvex::desktop
