// The update program as a whole: the real updatewarden and suiteapp programs against a temporary
// machine, on the real clock. Every wait is for something the programs write, with a deadline.
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"
#include "tests/updater/TestFiles.h"
#include "updater/clsSemaphore.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using orvex::testing::ChildProcess;
using namespace testfiles;

bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(UpdateWardenProgram, WaitsForTheSuiteProgramThenReplacesFilesAndRestartsIt) {
    const fs::path scratch = TestEnvironment::Scratch();
    const fs::path bin = TestEnvironment::BinaryFolder();
    const fs::path suiteLog = scratch / "suiteapp.log";
    const fs::path registrations = scratch / "registrations.txt";
    ::setenv("ORVEX_SUITEAPP_LOG", suiteLog.c_str(), 1);
    ::setenv("ORVEX_SELFREG_LOG", registrations.c_str(), 1);
    // Every suite program started, the one the update program restarts included, ends with the test.
    struct Cleanup {
        fs::path suiteLog;
        ~Cleanup() {
            for (const std::string& line : SplitLines(Contents(suiteLog), "\n"))
                ::kill(std::stoi(line.substr(std::string("started ").size())), SIGKILL);
            ::unsetenv("ORVEX_SUITEAPP_LOG");
            ::unsetenv("ORVEX_SELFREG_LOG");
        }
    } cleanup{suiteLog};

    // The machine: the suite in "C:\Program Files\Tolvane, Ltd", the new files in "C:\Temp\Update".
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                              "ProgramFilesDir", win32::RegistryValue::String("C:\\Program Files"));
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine,
                              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "QZTReboot",
                              win32::RegistryValue::String("C:\\Program Files\\Tolvane, Ltd\\updatewarden"));
    const std::string maker = "C:\\Program Files\\Tolvane, Ltd";
    const fs::path makerFolder = win32::Paths::ToLinux(maker);
    const fs::path staging = win32::Paths::ToLinux("C:\\Temp\\Update");
    fs::create_directories(makerFolder);
    fs::create_directories(staging);
    const fs::path fixtures = ORVEX_UPDATER_FIXTURES;
    fs::copy_file(bin / "suiteapp", makerFolder / "suiteapp");
    fs::copy_file(fixtures / "old.so", makerFolder / "Server.so");
    fs::copy_file(fixtures / "new.so", staging / "Server.so");
    std::ofstream(makerFolder / "readme.txt") << "old readme";
    std::ofstream(staging / "readme.txt") << "new readme";
    std::ofstream(makerFolder / "PossiblyRunningApps.ini") << "[Apps]\r\n" << maker << "\\suiteapp=Suite app\r\n";
    std::ofstream(makerFolder / "UpdateWardenFilelist.ini")
        << "[Files]\r\n"
        << "C:\\Temp\\Update\\readme.txt=" << maker << "\\readme.txt\r\n"
        << "C:\\Temp\\Update\\Server.so=" << maker << "\\Server.so\r\n";
    const fs::path log = makerFolder / "Temp" / "UpdateWardenLog.txt";
    const auto logLines = [&] { return SplitLines(Contents(log), "\r\n"); };
    const auto suiteStarts = [&] { return SplitLines(Contents(suiteLog), "\n"); };
    // The programs write into the scratch folder and the maker folder's Temp; a wait also ends when one
    // of the given programs ends.
    const auto waitFor = [&](const std::function<bool()>& condition, std::vector<pid_t> programs = {}) {
        return orvex::testing::WaitUntil(condition, {scratch, makerFolder, makerFolder / "Temp"}, programs);
    };

    ChildProcess suite(makerFolder / "suiteapp", {}, scratch / "suiteapp.out");
    ASSERT_TRUE(waitFor([&] { return suiteStarts().size() == 1; }));
    ChildProcess warden(bin / "updatewarden", {}, scratch / "updatewarden.out");
    const std::string found = "Semaphore found for:  " + maker + "\\suiteapp";
    ASSERT_TRUE(waitFor([&] { return Contains(logLines(), found); })) << Contents(log);

    // A request to end while the suite program runs is refused with the message, and the program says
    // why it goes on (after the message box is answered, so the wait is for that line).
    warden.Signal(SIGINT);
    const std::string refused = "The window \"Update Warden\" refused to close on SIGINT: the program goes on and ends "
                                "once its windows can close\n";
    ASSERT_TRUE(waitFor([&] { return Contents(scratch / "updatewarden.out").find(refused) != std::string::npos; },
                        {warden.Pid()}))
        << Contents(scratch / "updatewarden.out");
    EXPECT_FALSE(warden.Exited());
    const std::string output = Contents(scratch / "updatewarden.out");
    EXPECT_LT(output.find("You must close all other QZT apps"), output.find(refused));

    suite.Signal(SIGTERM);
    ASSERT_TRUE(waitFor([&] { return suite.Exited(); }, {suite.Pid()}));
    const std::string last = "Normally, we'd unload this form now, but you might want to see what happened, so it stays.";
    ASSERT_TRUE(waitFor([&] { return Contains(logLines(), last); })) << Contents(log);
    ASSERT_TRUE(waitFor([&] { return suiteStarts().size() == 2; }));

    const Lines lines = logLines();
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8),
              (Lines{"Checking to see if we have an available list of apps...",
                     "Opening" + maker + "\\PossiblyRunningApps.ini to get list of (possibly) running apps...",
                     "Adding:  " + maker + "\\suiteapp", "Instantiating a dictionary object...",
                     "Checking for running apps...", "Checking DebugMode...",
                     "Checking for a Semaphore for:  " + maker + "\\suiteapp", found}));
    EXPECT_TRUE(Contains(lines, "Running program:  " + maker + "\\suiteapp"));
    const auto dead = std::find(lines.begin(), lines.end(), "All apps dead!");
    const auto closing = std::find(dead, lines.end(), last);  // then the window is asked again and closes
    EXPECT_EQ(Lines(dead, closing == lines.end() ? closing : closing + 1),
              (Lines{"All apps dead!",
                     "Applying updates from:  " + maker + "\\UpdateWardenFilelist.ini",
                     "Sleeping...",
                     "Killing:  " + maker + "\\readme.txt",
                     "File to update exists:  will kill first",
                     "Copying 'C:\\Temp\\Update\\readme.txt' to:  '" + maker + "\\readme.txt'",
                     "Unregistering:  " + maker + "\\Server.so",
                     "Killing:  " + maker + "\\Server.so",
                     "File to update exists:  will kill first",
                     "Copying 'C:\\Temp\\Update\\Server.so' to:  '" + maker + "\\Server.so'",
                     "Re-registering:  " + maker + "\\Server.so",
                     "Reached EOF; last line:  C:\\Temp\\Update\\Server.so=" + maker + "\\Server.so",
                     "DoUpdates() = True",
                     "Updates done!",
                     "Waiting a second...",
                     "Starting up apps that were previously running...",
                     "Some apps were previously running; they will be restarted.",
                     "ShellTo:  " + maker + "\\suiteapp",
                     last}));
    EXPECT_EQ(Contents(makerFolder / "readme.txt"), "new readme");
    EXPECT_EQ(Contents(makerFolder / "Server.so"), Contents(fixtures / "new.so"));
    EXPECT_EQ(Contents(registrations), "unregister old\nregister new\n");
    EXPECT_FALSE(fs::exists(makerFolder / "UpdateWardenFilelist.ini"));
    EXPECT_FALSE(win32::Registry::GetValue(win32::RegistryRoot::LocalMachine,
                                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "QZTReboot"));
    EXPECT_TRUE(clsSemaphore().IsSemaphore("C:Program FilesTolvane, Ltdsuiteapp", true)) << "the restarted program";

    // Once done, the request it refused is asked again: the window closes even while the suite program
    // runs, and the program ends.
    ASSERT_TRUE(waitFor([&] { return warden.Exited(); }, {warden.Pid()}));
    EXPECT_TRUE(warden.ExitedWith(0));
    const Lines shown = SplitLines(Contents(scratch / "updatewarden.out"), "\n");
    EXPECT_EQ(Lines(shown.begin(), shown.begin() + 2), (Lines{"Update Warden", "Close all QZT apps"}));
    EXPECT_EQ(Lines(shown.end() - 5, shown.end()),
              (Lines{"Updating...", "Updates applied!", "Done.  You may close this window.",
                     "Restarting applications...", "Done.  You may close this window."}));
}

// A machine with the suite in "C:\\Program Files\\Tolvane, Ltd" and an app list that names no program,
// on which a test starts update programs and waits for what they write.
class QuietMachine : public ::testing::Test {
protected:
    void SetUp() override {
        win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                                  "ProgramFilesDir", win32::RegistryValue::String("C:\\Program Files"));
        Write(makerFolder / "PossiblyRunningApps.ini", "[Apps]\r\n");
    }
    Lines LogLines() const { return SplitLines(Contents(log)); }
    bool LogEnds(const Lines& last) const {
        const Lines lines = LogLines();
        return lines.size() >= last.size() && Lines(lines.end() - static_cast<long>(last.size()), lines.end()) == last;
    }
    // Waits until the condition holds, checking whenever a program writes or one of `programs` ends.
    bool WaitFor(const std::function<bool()>& condition, const std::vector<pid_t>& programs) const {
        return orvex::testing::WaitUntil(condition, {scratch, makerFolder, makerFolder / "Temp"}, programs);
    }
    // The names in the maker folder, sorted.
    Lines MakerFolderNames() const {
        Lines names;
        for (const auto& entry : fs::directory_iterator(makerFolder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const fs::path scratch = TestEnvironment::Scratch();
    const fs::path bin = TestEnvironment::BinaryFolder();
    const std::string maker = "C:\\Program Files\\Tolvane, Ltd";
    const fs::path makerFolder = win32::Paths::ToLinux(maker);
    const fs::path log = makerFolder / "Temp" / "UpdateWardenLog.txt";
    const std::string done = "Normally, we'd unload this form now, but you might want to see what happened, so it stays.";
};

// Only one update program runs on a machine: a second start says so in one line on standard error and
// ends at once, touching nothing of the first; the guard goes with the first, also when it is killed.
TEST_F(QuietMachine, ASecondUpdateProgramChangesNothingWhileTheFirstRuns) {
    Write(win32::Paths::ToLinux("C:\\Temp\\Update\\one.txt"), "new one");

    // The first finds nothing to update and stays open, writing nothing more.
    ChildProcess first(bin / "updatewarden", {}, scratch / "first.out");
    const Lines idle{"Retry failed!  Done.", "Unload timer enabled", "NOT unloading:  ShowForm:  True     Nothingtodo:  True"};
    ASSERT_TRUE(WaitFor([&] { return LogEnds(idle); }, {first.Pid()})) << Contents(log);
    Write(makerFolder / "UpdateWardenFilelist.ini", "C:\\Temp\\Update\\one.txt=" + maker + "\\one.txt\r\n");
    const std::string firstLog = Contents(log);

    ChildProcess second(bin / "updatewarden", {}, scratch / "second.out");
    ASSERT_TRUE(WaitFor([&] { return second.Exited(); }, {second.Pid()}));
    EXPECT_TRUE(second.ExitedWith(1));
    EXPECT_EQ(Contents(scratch / "second.out"),
              "ORVEXUpdateWarden is already running on this machine; this start changes nothing.\n");
    EXPECT_EQ(Contents(log), firstLog);
    EXPECT_TRUE(fs::exists(makerFolder / "UpdateWardenFilelist.ini"));
    EXPECT_FALSE(fs::exists(makerFolder / "one.txt"));
    EXPECT_FALSE(first.Exited());

    first.Signal(SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return first.Exited(); }, {first.Pid()}));
    ChildProcess third(bin / "updatewarden", {}, scratch / "third.out");
    ASSERT_TRUE(WaitFor([&] { return LogEnds({done}); }, {third.Pid()})) << Contents(log);
    EXPECT_EQ(Contents(makerFolder / "one.txt"), "new one");
    EXPECT_EQ(LogLines().front(), "Checking to see if we have an available list of apps...");
}

// An update killed in the middle of a copy leaves the installed file whole, and the next start removes
// what the killed copy left and applies the list. The program is killed at the copy's worst moment
// (begun, not ended) by the kernel's limit on the size of the files it writes.
TEST_F(QuietMachine, AnUpdateKilledDuringACopyLeavesTheInstalledFileWhole) {
    const fs::path source = win32::Paths::ToLinux("C:\\Temp\\Update\\program.bin");
    Write(source, std::string(1 << 20, 'n'));
    Write(makerFolder / "program.bin", "old program");
    Write(makerFolder / "UpdateWardenFilelist.ini", "C:\\Temp\\Update\\program.bin=" + maker + "\\program.bin\r\n");
    const Lines installed{"PossiblyRunningApps.ini", "Temp", "UpdateWardenFilelist.ini", "program.bin"};

    {
        // The kernel kills the program (SIGXFSZ) as its copy passes the file size it may write, 64 KiB:
        // the log, written before, stays far below that.
        ChildProcess killed("/bin/sh", {"-c", "ulimit -f 128 && exec \"$0\"", (bin / "updatewarden").string()},
                            scratch / "killed.out");
        ASSERT_TRUE(WaitFor([&] { return killed.Exited(); }, {killed.Pid()})) << Contents(log);
        ASSERT_TRUE(WIFSIGNALED(killed.Status()) && WTERMSIG(killed.Status()) == SIGXFSZ) << Contents(log);
        const std::string copying = "Copying 'C:\\Temp\\Update\\program.bin' to:  '" + maker + "\\program.bin'";
        EXPECT_EQ(LogLines().back(), copying);
    }
    EXPECT_EQ(Contents(makerFolder / "program.bin"), "old program");
    EXPECT_EQ(MakerFolderNames().size(), installed.size() + 1) << "the staged copy stays until the next start";

    Write(source, "new program");
    ChildProcess next(bin / "updatewarden", {}, scratch / "next.out");
    ASSERT_TRUE(WaitFor([&] { return LogEnds({done}); }, {next.Pid()})) << Contents(log);
    EXPECT_EQ(Contents(makerFolder / "program.bin"), "new program");
    EXPECT_EQ(MakerFolderNames(), (Lines{"PossiblyRunningApps.ini", "Temp", "program.bin"}));
}

}  // namespace
}  // namespace orvex::updater
