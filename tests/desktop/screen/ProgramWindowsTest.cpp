// The three programs on a real X server (the Xvfb that xvfb-run starts for this test program): each
// opens its window, and closes it when the window gets a close request, as from its close box. The
// test waits for the window by the server's own events and for the program's end by its process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <functional>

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
        const char* type;   // its window type: the update window stays out of the taskbar
    };
    const Case cases[] = {
        {"gridhost", {"SELECT CUSNO, CUSNAM FROM QZTDTA.CUSTMAST"}, "SELECT CUSNO", "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"viewerhost", {document}, "", "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"updatewarden", {}, "", "_NET_WM_WINDOW_TYPE_UTILITY"},
    };
    for (const Case& c : cases) {
        PrepareUpdateMachine();
        const fs::path output = TestEnvironment::Scratch() / (std::string(c.program) + ".out");
        orvex::testing::ChildProcess program(bin / c.program, c.arguments, output, {"ORVEX_DRIVER=desktop"});
        const xcb_window_t window = server.NextMappedWindow(std::chrono::seconds(60));
        ASSERT_NE(window, 0u) << c.program << " showed no window: " << Contents(output);
        EXPECT_EQ(server.Title(window).rfind(c.title, 0), 0u) << c.program << ": " << server.Title(window);
        EXPECT_TRUE(server.HasWindowType(window, c.type)) << c.program << " is not of the type " << c.type;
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

// One SIGTERM ends a program with all its windows: gridhost's four screens, and the Qt host, whose own
// loop ends as any Qt program's does.
TEST(ProgramWindows, OneSigtermEndsEachProgramWithAllItsWindows) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    const fs::path bin = TestEnvironment::BinaryFolder();
    struct Case {
        const char* program;
        int windows;
    };
    for (const Case c : {Case{"gridhost", 4}, Case{"qthost", 1}}) {
        const fs::path output = TestEnvironment::Scratch() / (std::string(c.program) + ".out");
        orvex::testing::ChildProcess program(bin / c.program, {}, output, {"ORVEX_DRIVER=desktop"});
        std::vector<std::pair<int, int>> places;
        for (int window = 0; window < c.windows; ++window) {
            const xcb_window_t shown = server.NextMappedWindow(std::chrono::seconds(60));
            ASSERT_NE(shown, 0u) << c.program << ": " << Contents(output);
            places.push_back(server.Position(shown));
        }
        // Several windows cascade from the work area's corner, each one step further down and right.
        for (size_t next = 1; next < places.size(); ++next) {
            EXPECT_GT(places[next].first, places[next - 1].first) << c.program << " window " << next;
            EXPECT_GT(places[next].second, places[next - 1].second) << c.program << " window " << next;
        }
        program.Signal(SIGTERM);
        ASSERT_TRUE(orvex::testing::WaitUntil([&] { return program.Exited(); }, {}, {program.Pid()}))
            << c.program << " did not end on one SIGTERM: " << Contents(output);
        const bool ended = program.ExitedWith(0) || (WIFSIGNALED(program.Status()) && WTERMSIG(program.Status()) == SIGTERM);
        EXPECT_TRUE(ended) << c.program << " status " << program.Status() << ": " << Contents(output);
    }
}

// The update program on the desktop, asked to end while a suite program runs: its window refuses with
// the message box. While the box is open the suite program ends, the update runs (the timers go on) and
// the window keeps painting through the update's pauses; once the box is closed, the program ends, its
// update done.
TEST(ProgramWindows, TheUpdateWindowPaintsThroughItsPausesAndEndsOnceItsUpdateIsDone) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    const fs::path bin = TestEnvironment::BinaryFolder();
    const fs::path scratch = TestEnvironment::Scratch();
    const fs::path suiteLog = scratch / "suiteapp.log";
    ::setenv("ORVEX_SUITEAPP_LOG", suiteLog.c_str(), 1);
    struct Cleanup {  // the suite program the update restarts ends with the test
        fs::path suiteLog;
        ~Cleanup() {
            std::ifstream in(suiteLog);
            for (std::string word, pid; in >> word >> pid;) ::kill(std::stoi(pid), SIGKILL);
            ::unsetenv("ORVEX_SUITEAPP_LOG");
        }
    } cleanup{suiteLog};
    PrepareUpdateMachine();
    const std::string maker = "C:\\Program Files\\Tolvane, Ltd";
    const fs::path makerFolder = win32::Paths::ToLinux(maker);
    const fs::path staging = win32::Paths::ToLinux("C:\\Temp\\Update");
    fs::create_directories(staging);
    fs::copy_file(bin / "suiteapp", makerFolder / "suiteapp");
    std::ofstream(makerFolder / "readme.txt") << "old readme";
    std::ofstream(staging / "readme.txt") << "new readme";
    std::ofstream(makerFolder / "PossiblyRunningApps.ini") << "[Apps]\r\n" << maker << "\\suiteapp=Suite app\r\n";
    std::ofstream(makerFolder / "UpdateWardenFilelist.ini")
        << "[Files]\r\nC:\\Temp\\Update\\readme.txt=" << maker << "\\readme.txt\r\n";
    const fs::path log = makerFolder / "Temp" / "UpdateWardenLog.txt";
    const auto logHas = [&](const std::string& line) { return Contents(log).find(line + "\r\n") != std::string::npos; };
    const auto waitFor = [&](const std::function<bool()>& condition, std::vector<pid_t> programs = {}) {
        return orvex::testing::WaitUntil(condition, {scratch, makerFolder, makerFolder / "Temp"}, programs);
    };

    orvex::testing::ChildProcess suite(makerFolder / "suiteapp", {}, scratch / "suiteapp.out");
    ASSERT_TRUE(waitFor([&] { return fs::exists(suiteLog); }));
    const fs::path output = scratch / "updatewarden.out";
    orvex::testing::ChildProcess warden(bin / "updatewarden", {}, output, {"ORVEX_DRIVER=desktop"});
    const xcb_window_t window = server.NextMappedWindow(std::chrono::seconds(60));
    ASSERT_NE(window, 0u) << Contents(output);
    ASSERT_TRUE(waitFor([&] { return logHas("Semaphore found for:  " + maker + "\\suiteapp"); })) << Contents(log);

    warden.Signal(SIGTERM);
    const xcb_window_t box = server.NextMappedWindow(std::chrono::seconds(60));
    ASSERT_NE(box, 0u) << "no message box: " << Contents(output);
    EXPECT_EQ(server.Title(box), "ORVEXUpdateWarden");

    suite.Signal(SIGTERM);  // the box stays open: nobody presses OK
    ASSERT_TRUE(waitFor([&] { return logHas("Sleeping..."); }, {warden.Pid()})) << "the end of the suite program went unnoticed: " << Contents(log);
    constexpr uint32_t red = 0xFF0000;
    server.CoverAndUncover(window, red);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int left = server.PixelsOf(window, red);
    while (left != 0 && std::chrono::steady_clock::now() < end && !logHas("Updates done!")) left = server.PixelsOf(window, red);
    EXPECT_EQ(left, 0) << "the window was not painted again during the pause";
    EXPECT_FALSE(logHas("Updates done!")) << "the pause was over before the window was uncovered";

    ASSERT_TRUE(waitFor([&] { return logHas("Updates done!"); }, {warden.Pid()})) << Contents(log);
    EXPECT_FALSE(warden.Exited()) << "the box waits for the person";
    server.RequestClose(box);
    ASSERT_TRUE(waitFor([&] { return warden.Exited(); }, {warden.Pid()})) << Contents(output);
    EXPECT_TRUE(warden.ExitedWith(0)) << Contents(output);
    EXPECT_NE(Contents(output).find("refused to close on SIGTERM"), std::string::npos) << Contents(output);
    EXPECT_EQ(Contents(makerFolder / "readme.txt"), "new readme");
}

}  // namespace
}  // namespace orvex::desktop
