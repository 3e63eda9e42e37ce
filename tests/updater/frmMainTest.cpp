/*
 * Drives frmMain, the update window, through a scripted person and a virtual clock. Each test
 * writes the app list and the file list into the maker folder, starts the window and advances time
 * in 100 ms timer ticks. It then checks the log file, the statuses and message boxes the person
 * saw, the installed files and the registry. A program is taken as running for as long as a
 * RunningProgram holds a global semaphore under the program's path with the backslashes removed.
 * UpdateRun lists no programs, so the first tick runs the update at once; its tests cover
 * replacement, retries, server registration, odd list lines and the checks made when running as
 * root.
 */
#include "updater/frmMain.h"

#include "platform/forms/Application.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "tests/support/TestEnvironment.h"
#include "tests/updater/TestFiles.h"
#include "updater/clsSemaphore.h"
#include "updater/modFolderFunctions.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using namespace testfiles;

// A RunOnce value that a successful run removes and a failed run keeps.
const std::string RunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// A suite program that counts as running while this object lives.
class RunningProgram {
public:
    // Initialize is given name_ itself, so after construction the member holds the cleaned name.
    // The semaphore is global and unprotected, so it vanishes when this object is destroyed.
    explicit RunningProgram(std::string path) : name_(std::move(path)) {
        EXPECT_TRUE(semaphore_.Initialize(name_, 0, 1, true, false));
    }

private:
    std::string name_;
    // Destroying it closes the semaphore, and the next poll then finds the program gone.
    clsSemaphore semaphore_;
};

class UpdateWindow : public ::testing::Test {
protected:
    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    // scopedClock is built before application and form, so the Application and the window are
    // created while the virtual clock is in place.
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<forms::ScriptedDriver> person = std::make_shared<forms::ScriptedDriver>();
    forms::Application application{person};
    std::shared_ptr<frmMain> form;
    // The suite's folder, with its Program Files folder set as an installed machine has it.
    const std::string maker = [] {
        // The ProgramFilesDir value must exist before GetMakerFolder runs, which is why both
        // happen in one initialising lambda. maker is a Windows path, and MakerFile maps it onto
        // Linux.
        win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                                  "ProgramFilesDir", win32::RegistryValue::String("C:\\Program Files"));
        return modFolderFunctions::GetMakerFolder();
    }();

    // Windows paths are mapped onto the test's Linux file system through Paths::ToLinux.
    static fs::path Linux(const std::string& windowsPath) { return win32::Paths::ToLinux(windowsPath); }
    fs::path MakerFile(const std::string& name) const { return Linux(maker + "\\" + name); }

    void WriteAppList(const Lines& apps) {
        // Each app becomes a key set to 1 under [Apps], with CRLF line ends.
        std::string text = "[Apps]\r\n";
        for (const std::string& app : apps) text += app + "=1\r\n";
        Write(MakerFile("PossiblyRunningApps.ini"), text);
    }
    void WriteFileList(const Lines& lines) {
        // Lines are written exactly as given, so a test can include section headers, blank lines
        // or malformed lines.
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Write(MakerFile("UpdateWardenFilelist.ini"), text);
    }
    Lines Log() const { return SplitLines(Contents(MakerFile("Temp\\UpdateWardenLog.txt"))); }
    // The log from the line `first` on.
    Lines LogFrom(const std::string& first) const {
        Lines log = Log();
        // If first is absent, find returns end and the result is empty, which fails any comparison
        // with a non-empty expectation.
        auto at = std::find(log.begin(), log.end(), first);
        return Lines(at, log.end());
    }

    // Windows still loaded close while their Application lives, as a program's windows do.
    ~UpdateWindow() override {
        // The loop runs over a copy, so it does not depend on what Unload does to the live list of
        // forms.
        const auto loaded = application.Forms();
        for (const auto& window : loaded) window->Unload();
    }

    void Start() {
        // Each call builds a new frmMain, so a test can start the window again after changing its
        // inputs. Show runs the load step, which reads the app list and starts a fresh log.
        form = std::make_shared<frmMain>();
        form->Show();
    }
    // The title of the last message box shown.
    std::string MessageBoxTitle() const {
        std::string title;
        // Later boxes overwrite title, so an empty result means no message box was shown.
        for (const forms::ShownItem& item : person->Shown())
            if (item.What == forms::ShownItem::Kind::MessageBox) title = item.Title;
        return title;
    }
    // Lets ticks of the poll timer pass.
    void Ticks(int count) { application.AdvanceTime(100 * count); }
};

TEST_F(UpdateWindow, PollsUntilTheProgramsAreGoneThenRetriesAMissingFileList) {
    WriteAppList({"C:\\Apps\\Example.exe"});
    // A log from an earlier start exists, so the expected log below proves that Start replaces it
    // rather than appending to it.
    Write(MakerFile("Temp\\UpdateWardenLog.txt"), "log of an earlier start\r\n");
    Start();
    EXPECT_EQ(form->Caption(), "Update Warden");
    EXPECT_EQ(form->lblBigStatus.Caption(), "Close all QZT apps");
    {
        // The semaphore name already has the backslashes removed, as Initialize would do. The
        // program stays running for two ticks.
        RunningProgram example("C:AppsExample.exe");
        Ticks(2);
    }
    // The first tick after the program ends finds all apps dead and tries the update. With no file
    // list it fails, retries once, fails again and enables the unload timer.
    Ticks(1);
    Ticks(1);  // the unload timer's tick, and no further poll

    const std::string listPath = maker + "\\PossiblyRunningApps.ini";
    // The program is seen on more than one poll, yet "Running program" is logged once. The last
    // line shows the form staying because ShowForm and Nothingtodo are both true.
    EXPECT_EQ(Log(), (Lines{
                         "Checking to see if we have an available list of apps...",
                         "Opening" + listPath + " to get list of (possibly) running apps...",
                         "Adding:  C:\\Apps\\Example.exe",
                         "Instantiating a dictionary object...",
                         "Checking for running apps...",
                         "Checking DebugMode...",
                         "Checking for a Semaphore for:  C:\\Apps\\Example.exe",
                         "Semaphore found for:  C:\\Apps\\Example.exe",
                         "Running program:  C:\\Apps\\Example.exe",
                         "Semaphore found for:  C:\\Apps\\Example.exe",
                         "All apps dead!",
                         "No list of files-to-update found!  Nothing to be done?",
                         "Applying the requested updates failed.  Please check the above messages to pinpoint the "
                         "problem.  Will retry once.",
                         "No list of files-to-update found!  Nothing to be done?",
                         "Retry failed!  Done.",
                         "Unload timer enabled",
                         "NOT unloading:  ShowForm:  True     Nothingtodo:  True",
                     }));
    EXPECT_EQ(person->Statuses(), (Lines{"Close all QZT apps", "Updating...", "Nothing to update!",
                                         "Updates not applied!", "Updating...", "Nothing to update!"}));
    // One dot for each tick spent waiting, and the program ran for two ticks.
    EXPECT_EQ(form->txtWaitingFor.Text(), "..");
    EXPECT_TRUE(form->txtStatus.Text().starts_with("\r\nChecking to see if"));
    EXPECT_TRUE(form->Nothingtodo());
    EXPECT_TRUE(form->Visible());
}

TEST_F(UpdateWindow, LoadingWithoutAnAppListPollsNothingAndLogsDebugMode) {
    // The DebugMode value is a list separated by ';' that contains updatewarden, which the form
    // reports as DEBUGMODE = TRUE.
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "SOFTWARE\\Tolvane, Ltd", "DebugMode",
                              win32::RegistryValue::String("x;updatewarden"));
    Start();
    // Without an app list the load aborts before the DebugMode check, so none of its lines appear
    // and the big status stays empty.
    Ticks(3);
    EXPECT_EQ(Log(), (Lines{"Checking to see if we have an available list of apps...",
                            "No list of apps available; aborting!", "Unload timer enabled",
                            "NOT unloading:  ShowForm:  True     Nothingtodo:  False"}));
    EXPECT_EQ(form->lblBigStatus.Caption(), "");

    // An empty app list is enough to pass the abort and reach the DebugMode check on the next
    // Start.
    WriteAppList({});
    Start();
    EXPECT_EQ(LogFrom("Checking DebugMode..."),
              (Lines{"Checking DebugMode...", "DebugMode StringValue exists:  checking for this product...",
                     "Should show form:  DEBUGMODE = TRUE"}));
}

TEST_F(UpdateWindow, RecordsEveryProgramOnceAndRestartsInTheOrderFound) {
    // B is listed twice, and a.exe differs from A.exe only in case.
    WriteAppList({"C:\\Apps\\A.exe", "C:\\Apps\\B.exe", "C:\\Apps\\a.exe", "C:\\Apps\\B.exe"});
    WriteFileList({"[Files]"});
    Start();
    {
        RunningProgram b("C:AppsB.exe");
        // B is seen alone on the first tick and A joins on the second. The order in which programs
        // are first seen sets the restart order.
        Ticks(1);
        RunningProgram a("C:AppsA.exe");
        Ticks(1);
    }
    Ticks(1);
    // Each program is recorded once despite the duplicate line, and a.exe is never recorded.
    EXPECT_EQ(form->PreviouslyRunningApps(), (Lines{"C:\\Apps\\B.exe", "C:\\Apps\\A.exe"}));
    const Lines log = Log();
    // Both of B's list lines are checked, doubling its check and found lines in the log, yet
    // "Running program" appears only once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Checking for a Semaphore for:  C:\\Apps\\B.exe"), 6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Semaphore found for:  C:\\Apps\\B.exe"), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Running program:  C:\\Apps\\B.exe"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Checking for a Semaphore for:  C:\\Apps\\a.exe"), 3);
    EXPECT_EQ(LogFrom("Starting up apps that were previously running..."),
              (Lines{"Starting up apps that were previously running...",
                     "Some apps were previously running; they will be restarted.", "ShellTo:  C:\\Apps\\B.exe",
                     "ShellTo:  C:\\Apps\\A.exe",
                     "Normally, we'd unload this form now, but you might want to see what happened, so it stays."}));
}

TEST_F(UpdateWindow, ADotPerTickWithALineBreakAfterEvery101) {
    WriteAppList({"C:\\Apps\\Example.exe"});
    Start();
    RunningProgram example("C:AppsExample.exe");
    // 103 ticks give 101 dots, a CRLF and 2 more dots. The check line is logged once, while the
    // found line is logged on each of the 103 ticks.
    Ticks(103);
    EXPECT_EQ(form->txtWaitingFor.Text(), std::string(101, '.') + "\r\n..");
    const Lines log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Checking for a Semaphore for:  C:\\Apps\\Example.exe"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Semaphore found for:  C:\\Apps\\Example.exe"), 103);
}


// The update run over a file list of every kind of line, with no program to wait for.
class UpdateRun : public UpdateWindow {
protected:
    void SetUp() override {
        ::setenv("ORVEX_SELFREG_LOG", registrations.c_str(), 1);
        WriteAppList({});
        fs::create_directories(Linux("C:\\Temp\\New"));
    }
    // Unset so that later tests do not inherit the registration log path.
    void TearDown() override { ::unsetenv("ORVEX_SELFREG_LOG"); }
    static void Stage(const std::string& windowsPath, const std::string& text) { Write(Linux(windowsPath), text); }
    // Starts the window and lets the first poll run the update.
    void Run() {
        Start();
        // runStart is taken after Start, so the time spent loading is not counted.
        runStart = clock->Milliseconds();
        Ticks(1);
    }
    // Subtracts the 100 ms of the tick itself, leaving only the time the run spent on the clock.
    int64_t VirtualTimeOfRun() const { return clock->Milliseconds() - runStart - 100; }
    // A logged error is two lines: "Error!" with its number, then the runtime's text for that
    // number.
    static Lines ErrorLines(int32_t number) { return {"Error!" + std::to_string(number), runtime::ErrorText(number)}; }

    const fs::path registrations = TestEnvironment::Scratch() / "registrations.txt";
    int64_t runStart = 0;
};

TEST_F(UpdateRun, ReplacesPlainFilesAndServersLineByLine) {
    const std::string fixtures = ORVEX_UPDATER_FIXTURES;
    fs::copy_file(fixtures + "/old.so", MakerFile("Server.so"));
    fs::copy_file(fixtures + "/new.so", Linux("C:\\Temp\\New\\Server.so"));
    Stage(maker + "\\readme.txt", "old readme");
    Stage("C:\\Temp\\New\\readme.txt", "new readme");
    Stage("C:\\Temp\\New\\added.txt", "added");
    // A third field after the destination is ignored, and lost.txt has no staged source.
    WriteFileList({"[Files]", "C:\\Temp\\New\\readme.txt=" + maker + "\\readme.txt=ignored",
                   "C:\\Temp\\New\\Server.so=" + maker + "\\Server.so", "C:\\Temp\\New\\added.txt=" + maker + "\\added.txt",
                   "C:\\Temp\\New\\lost.txt=" + maker + "\\lost.txt", "[End]"});
    // Set beforehand so that its removal by the successful run can be checked.
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, RunOnceKey, "QZTReboot",
                              win32::RegistryValue::String("reboot"));
    Run();

    // A library is unregistered before its old file is deleted and re-registered after the copy. A
    // destination that does not exist skips the delete. A missing source is logged and shown in a
    // message box, and it does not fail the run.
    EXPECT_EQ(LogFrom("All apps dead!"),
              (Lines{"All apps dead!",
                     "Applying updates from:  " + maker + "\\UpdateWardenFilelist.ini",
                     "Sleeping...",
                     "Killing:  " + maker + "\\readme.txt",
                     "File to update exists:  will kill first",
                     "Copying 'C:\\Temp\\New\\readme.txt' to:  '" + maker + "\\readme.txt'",
                     "Unregistering:  " + maker + "\\Server.so",
                     "Killing:  " + maker + "\\Server.so",
                     "File to update exists:  will kill first",
                     "Copying 'C:\\Temp\\New\\Server.so' to:  '" + maker + "\\Server.so'",
                     "Re-registering:  " + maker + "\\Server.so",
                     "Killing:  " + maker + "\\added.txt",
                     "File already dead:  no need to kill!",
                     "Copying 'C:\\Temp\\New\\added.txt' to:  '" + maker + "\\added.txt'",
                     "Killing:  " + maker + "\\lost.txt",
                     "File already dead:  no need to kill!",
                     "Oops!  File to copy isn't in $TEMP!  Not sure where it went...",
                     "Reached EOF; last line:  [End]",
                     "DoUpdates() = True",
                     "Updates done!",
                     "Waiting a second...",
                     "Starting up apps that were previously running...",
                     "No apps were previously running; nothing to do.",
                     "Normally, we'd unload this form now, but you might want to see what happened, so it stays."}));
    ASSERT_EQ(person->MessageBoxes(), Lines{"Pausing to find:  C:\\Temp\\New\\lost.txt"});
    EXPECT_EQ(MessageBoxTitle(), "ORVEXUpdateWarden");
    EXPECT_EQ(Contents(MakerFile("readme.txt")), "new readme");
    EXPECT_EQ(Contents(MakerFile("added.txt")), "added");
    // The registration log shows the old build unregistered and then the new build registered.
    EXPECT_EQ(Contents(registrations), "unregister old\nregister new\n");
    // A successful run deletes both the file list and the RunOnce value.
    EXPECT_FALSE(fs::exists(MakerFile("UpdateWardenFilelist.ini")));
    EXPECT_FALSE(win32::Registry::GetValue(win32::RegistryRoot::LocalMachine, RunOnceKey, "QZTReboot"));
    EXPECT_EQ(form->lblBigStatus.Caption(), "Done.  You may close this window.");
    EXPECT_EQ(person->Statuses(), (Lines{"Close all QZT apps", "Updating...", "Updates applied!",
                                         "Done.  You may close this window.", "Restarting applications...",
                                         "Done.  You may close this window."}));
}

TEST_F(UpdateRun, AFileInUseIsRetriedTwiceInTheWholeRun) {
    Stage(maker + "\\one.txt", "old");
    Stage(maker + "\\two.txt", "old");
    Stage("C:\\Temp\\New\\one.txt", "new one");
    Stage("C:\\Temp\\New\\two.txt", "new two");
    WriteFileList({"C:\\Temp\\New\\one.txt=" + maker + "\\one.txt", "C:\\Temp\\New\\two.txt=" + maker + "\\two.txt"});
    // For the life of inUse every delete fails as permission denied, logged as error 70, while
    // copies still succeed.
    win32::ScopedFileFault inUse(win32::FileOperation::Delete, "", runtime::err::PermissionDenied);
    Run();

    const Lines denied = ErrorLines(70);
    // one.txt fails three times, each time followed by a sleep, then fails a fourth time, after
    // which the copy goes ahead. two.txt gets a single sleep before its second failure and its
    // copy.
    Lines expected{"Killing:  " + maker + "\\one.txt"};
    for (int attempt = 0; attempt < 3; ++attempt) {
        expected.push_back("File to update exists:  will kill first");
        expected.insert(expected.end(), denied.begin(), denied.end());
        expected.push_back("Will try sleeping...");
    }
    expected.insert(expected.end(), denied.begin(), denied.end());
    expected.push_back("Copying 'C:\\Temp\\New\\one.txt' to:  '" + maker + "\\one.txt'");
    expected.push_back("Killing:  " + maker + "\\two.txt");
    expected.push_back("File to update exists:  will kill first");
    expected.insert(expected.end(), denied.begin(), denied.end());
    expected.push_back("Will try sleeping...");
    expected.insert(expected.end(), denied.begin(), denied.end());
    expected.push_back("Copying 'C:\\Temp\\New\\two.txt' to:  '" + maker + "\\two.txt'");
    expected.push_back("Reached EOF; last line:  C:\\Temp\\New\\two.txt=" + maker + "\\two.txt");
    expected.push_back("DoUpdates() = True");
    const Lines log = LogFrom("Killing:  " + maker + "\\one.txt");
    EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
    // The copy puts the new file in place although the old one could not be deleted.
    EXPECT_EQ(Contents(MakerFile("one.txt")), "new one");
    EXPECT_EQ(Contents(MakerFile("two.txt")), "new two");
    // The waits add up to 3000 + 6000 + 1000 + 1000 = 11000 ms of virtual time after the first
    // tick.
    EXPECT_EQ(VirtualTimeOfRun(), 3000 + (1000 + 1500 + 1000 + 1500 + 1000) + 1000 + 1000);
}

TEST_F(UpdateRun, OtherDeleteErrorsAreLoggedOnceWithoutARetry) {
    Stage(maker + "\\one.txt", "old");
    Stage("C:\\Temp\\New\\one.txt", "new one");
    WriteFileList({"C:\\Temp\\New\\one.txt=" + maker + "\\one.txt"});
    // A path-not-found delete, logged as error 76, is logged once with no sleep, and the copy
    // follows at once.
    win32::ScopedFileFault missingPath(win32::FileOperation::Delete, "", runtime::err::PathNotFound);
    Run();
    Lines expected{"Killing:  " + maker + "\\one.txt", "File to update exists:  will kill first"};
    const Lines error = ErrorLines(76);
    expected.insert(expected.end(), error.begin(), error.end());
    expected.push_back("Copying 'C:\\Temp\\New\\one.txt' to:  '" + maker + "\\one.txt'");
    const Lines log = LogFrom("Killing:  " + maker + "\\one.txt");
    EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
}

TEST_F(UpdateRun, LinesThatCannotBeAppliedKeepTheListForTheNextStart) {
    Stage("C:\\Temp\\New\\good.txt", "good");
    // The empty line and the line without '=' each log error 9 and are skipped. The destination in
    // a missing folder fails its copy with error 76, which fails the run. The last line installs
    // good.txt.
    WriteFileList({"[Files]", "", "no separator", "C:\\Temp\\New\\good.txt=C:\\Missing Folder\\good.txt",
                   "C:\\Temp\\New\\good.txt=" + maker + "\\good.txt"});
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, RunOnceKey, "QZTReboot",
                              win32::RegistryValue::String("reboot"));
    Run();

    // oneRun holds one pass and ends with both kills of the good line: "already dead" for the
    // first pass, and "will kill first" for the retry, when the file copied by the first pass
    // exists. Each pass below takes the slice it needs.
    Lines oneRun{"Applying updates from:  " + maker + "\\UpdateWardenFilelist.ini", "Sleeping..."};
    for (const Lines& part : {ErrorLines(9), ErrorLines(9)}) oneRun.insert(oneRun.end(), part.begin(), part.end());
    oneRun.insert(oneRun.end(), {"Killing:  C:\\Missing Folder\\good.txt", "File already dead:  no need to kill!",
                                 "Copying 'C:\\Temp\\New\\good.txt' to:  'C:\\Missing Folder\\good.txt'"});
    const Lines missingFolder = ErrorLines(76);
    oneRun.insert(oneRun.end(), missingFolder.begin(), missingFolder.end());
    oneRun.insert(oneRun.end(), {"Killing:  " + maker + "\\good.txt", "File already dead:  no need to kill!",
                                 "Copying 'C:\\Temp\\New\\good.txt' to:  '" + maker + "\\good.txt'",
                                 "Killing:  " + maker + "\\good.txt", "File to update exists:  will kill first"});
    Lines expected{"All apps dead!"};
    const Lines firstRun(oneRun.begin(), oneRun.end() - 2);
    expected.insert(expected.end(), firstRun.begin(), firstRun.end());
    expected.insert(expected.end(), {"Reached EOF; last line:  C:\\Temp\\New\\good.txt=" + maker + "\\good.txt",
                                     "DoUpdates() = False",
                                     "Applying the requested updates failed.  Please check the above messages to "
                                     "pinpoint the problem.  Will retry once."});
    expected.insert(expected.end(), oneRun.begin(), oneRun.end() - 5);
    expected.insert(expected.end(), {"Killing:  " + maker + "\\good.txt", "File to update exists:  will kill first",
                                     "Copying 'C:\\Temp\\New\\good.txt' to:  '" + maker + "\\good.txt'",
                                     "Reached EOF; last line:  C:\\Temp\\New\\good.txt=" + maker + "\\good.txt",
                                     "DoUpdates() = False", "Retry failed!  Done."});
    EXPECT_EQ(LogFrom("All apps dead!"), expected);
    EXPECT_TRUE(fs::exists(MakerFile("UpdateWardenFilelist.ini")));
    // A failed run keeps the file list and the RunOnce value for the next start, although good.txt
    // is already installed.
    EXPECT_TRUE(win32::Registry::GetValue(win32::RegistryRoot::LocalMachine, RunOnceKey, "QZTReboot"));
    EXPECT_EQ(Contents(MakerFile("good.txt")), "good");
    EXPECT_EQ(form->lblBigStatus.Caption(), "Updates not applied!");
    EXPECT_FALSE(form->Nothingtodo());
}

TEST_F(UpdateRun, BlankLinesAreSkippedWithoutFailingTheRun) {
    Stage("C:\\Temp\\New\\one.txt", "new one");
    // Blank and whitespace-only lines, including the trailing empty one, each log error 9 without
    // failing the run. The last line read is the empty one, so the EOF line ends after its colon.
    WriteFileList({"[Files]", "", "   ", " \t", "C:\\Temp\\New\\one.txt=" + maker + "\\one.txt", ""});
    Run();
    Lines expected{"Sleeping..."};
    for (int blank = 0; blank < 3; ++blank) {
        const Lines error = ErrorLines(9);
        expected.insert(expected.end(), error.begin(), error.end());
    }
    expected.insert(expected.end(), {"Killing:  " + maker + "\\one.txt", "File already dead:  no need to kill!",
                                     "Copying 'C:\\Temp\\New\\one.txt' to:  '" + maker + "\\one.txt'"});
    const Lines error = ErrorLines(9);
    expected.insert(expected.end(), error.begin(), error.end());
    expected.insert(expected.end(), {"Reached EOF; last line:  ", "DoUpdates() = True", "Updates done!"});
    const Lines log = LogFrom("Sleeping...");
    EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(Contents(MakerFile("one.txt")), "new one");
    EXPECT_FALSE(fs::exists(MakerFile("UpdateWardenFilelist.ini")));
}

// The installed file stays whole and in place until its complete replacement takes its place: a copy
// that fails or has no source leaves it, and a server is registered again by the build left in place.
TEST_F(UpdateRun, AFailedOrMissingCopyLeavesTheInstalledFileAndRegistersItAgain) {
    const std::string fixtures = ORVEX_UPDATER_FIXTURES;
    struct Case {
        std::string name;
        bool staged;
        int32_t copyFault;  // 0: none
        Lines registrations;
        std::string bigStatus;
    };
    // Each pass unregisters the installed build and registers it again. A failing copy fails the
    // run, so the retry adds a second pair.
    const Case cases[] = {
        {"missing source", false, 0, {"unregister old", "register old"}, "Done.  You may close this window."},
        {"full disk", true, runtime::err::DiskFull,
         {"unregister old", "register old", "unregister old", "register old"}, "Updates not applied!"},
        {"device error while reading", true, runtime::err::DeviceIOError,
         {"unregister old", "register old", "unregister old", "register old"}, "Updates not applied!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(registrations);
        fs::remove(Linux("C:\\Temp\\New\\Server.so"));
        // Each case starts with the old build installed and the staged file either removed or
        // freshly staged.
        fs::copy_file(fixtures + "/old.so", MakerFile("Server.so"), fs::copy_options::overwrite_existing);
        if (c.staged) fs::copy_file(fixtures + "/new.so", Linux("C:\\Temp\\New\\Server.so"));
        WriteFileList({"C:\\Temp\\New\\Server.so=" + maker + "\\Server.so"});
        // The fault lasts until the end of this iteration, so it covers this run and is gone
        // before the next case.
        std::optional<win32::ScopedFileFault> fault;
        if (c.copyFault != 0) fault.emplace(win32::FileOperation::Copy, "", c.copyFault);
        Run();
        // In every case the old build stays installed, and that build is the one registered again.
        EXPECT_EQ(Contents(MakerFile("Server.so")), Contents(fixtures + "/old.so"));
        EXPECT_EQ(SplitLines(Contents(registrations), "\n"), c.registrations);
        EXPECT_EQ(form->lblBigStatus.Caption(), c.bigStatus);
        EXPECT_EQ(fs::exists(MakerFile("UpdateWardenFilelist.ini")), c.copyFault != 0);
        // With a fault the file list stays and the folder holds four entries. Without one the list
        // is deleted and three remain. No staged temporary copy is left either way.
        EXPECT_EQ(std::distance(fs::directory_iterator(MakerFile("")), fs::directory_iterator()), 4 - (c.copyFault == 0))
            << "the lists, the log folder and the server, and no staged copy";
        // The next case's Run starts a new form, so this one is unloaded first.
        form->Unload();
    }
}

TEST_F(UpdateRun, StagedCopiesOfAKilledRunAreRemovedBesideEveryDestination) {
    Stage("C:\\Temp\\New\\one.txt", "new one");
    Stage(maker + "\\one.txt", "old one");
    Stage("C:\\Other\\two.txt", "old two");
    // Leftover staged copies are named with a dot, the destination's file name and a .tmp- suffix
    // with two numbers. These two sit beside listed destinations, the second one even though its
    // source is missing.
    const Lines leftOver{maker + "\\.one.txt.tmp-4711-0", "C:\\Other\\.two.txt.tmp-12-3"};
    // Kept are a dot-name without the suffix, a suffixed name for a file not in the list, and one
    // beside a source rather than a destination.
    const Lines kept{maker + "\\.one.txt", "C:\\Other\\.three.txt.tmp-12-3", "C:\\Temp\\New\\.one.txt.tmp-1-0"};
    for (const Lines& files : {leftOver, kept})
        for (const std::string& file : files) Stage(file, "torn");
    WriteFileList({"C:\\Temp\\New\\one.txt=" + maker + "\\one.txt", "C:\\Temp\\New\\missing.txt=C:\\Other\\two.txt"});
    Run();
    for (const std::string& file : leftOver) EXPECT_FALSE(fs::exists(Linux(file))) << file;
    for (const std::string& file : kept) EXPECT_EQ(Contents(Linux(file)), "torn") << file;
    EXPECT_EQ(Contents(MakerFile("one.txt")), "new one");
    EXPECT_EQ(Contents(Linux("C:\\Other\\two.txt")), "old two");
}

TEST_F(UpdateRun, AsRootNoFileThatAnotherAccountCouldWriteIsInstalledOrLoaded) {
    if (::geteuid() != 0) GTEST_SKIP() << "the check applies to a program running as root";
    Stage("C:\\Temp\\New\\open.txt", "anyone's");
    Stage("C:\\Temp\\New\\one.txt", "new one");
    Stage(maker + "\\one.txt", "old one");
    // 0666 lets others write the staged source, and 0646 lets them write the installed
    // destination. As root each is refused in the run and again in the retry, hence two log lines
    // each.
    ASSERT_EQ(::chmod(Linux("C:\\Temp\\New\\open.txt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(MakerFile("one.txt").c_str(), 0646), 0);
    WriteFileList({"C:\\Temp\\New\\open.txt=" + maker + "\\open.txt", "C:\\Temp\\New\\one.txt=" + maker + "\\one.txt"});
    Run();
    const Lines log = Log();
    const auto refused = [&](const std::string& path, const fs::path& linuxPath) {
        return "Refusing " + path + " as root:  file " + linuxPath.string() + " is writable by group or others.";
    };
    EXPECT_EQ(std::count(log.begin(), log.end(), refused("C:\\Temp\\New\\open.txt", Linux("C:\\Temp\\New\\open.txt"))), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), refused(maker + "\\one.txt", MakerFile("one.txt"))), 2);
    EXPECT_FALSE(fs::exists(MakerFile("open.txt")));
    EXPECT_EQ(Contents(MakerFile("one.txt")), "old one");
    EXPECT_EQ(log.back(), "Retry failed!  Done.");
}

TEST_F(UpdateRun, AsRootADestinationThatCouldBeRedirectedIsRefusedWhetherItExistsOrNot) {
    if (::geteuid() != 0) GTEST_SKIP() << "the check applies to a program running as root";
    // A symlink destination is refused even when it points nowhere, so nothing is created at its
    // target. A folder that anyone may write (mode 01777) is refused as a destination folder.
    const fs::path elsewhere = TestEnvironment::Scratch() / "elsewhere.txt";
    Stage("C:\\Temp\\New\\one.txt", "new one");
    fs::create_symlink(elsewhere, MakerFile("linked.txt"));  // dangling: it points at no file yet
    fs::create_directories(Linux("C:\\Open"));
    ASSERT_EQ(::chmod(Linux("C:\\Open").c_str(), 01777), 0);
    WriteFileList({"C:\\Temp\\New\\one.txt=" + maker + "\\linked.txt", "C:\\Temp\\New\\one.txt=C:\\Open\\one.txt"});
    Run();
    const Lines log = Log();
    const std::string link = "Refusing " + maker + "\\linked.txt as root:  file " + MakerFile("linked.txt").string() +
                             " is a symbolic link.";
    const std::string open = "Refusing C:\\Open\\one.txt as root:  folder " + Linux("C:\\Open").string() +
                             " is writable by group or others.";
    EXPECT_EQ(std::count(log.begin(), log.end(), link), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), open), 2);
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_FALSE(fs::exists(Linux("C:\\Open\\one.txt")));
    EXPECT_EQ(log.back(), "Retry failed!  Done.");
}

// A named pipe as the new file or as the installed one holds nothing: the pipe without a writer is no
// file to copy (75), the pipe without a reader takes no copy (57), the run ends, the list stays for the
// next start and the window closes.
TEST_F(UpdateRun, PipesInTheListNeverHoldTheRunAndTheWindowCloses) {
    // No other process opens either pipe, so reading the source or writing the destination cannot
    // complete, yet the run must still finish.
    ASSERT_EQ(::mkfifo(Linux("C:\\Temp\\New\\pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(MakerFile("pipe.out").c_str(), 0600), 0);
    Stage(maker + "\\one.txt", "old one");
    Stage("C:\\Temp\\New\\two.txt", "new two");
    WriteFileList({"C:\\Temp\\New\\pipe.txt=" + maker + "\\one.txt", "C:\\Temp\\New\\two.txt=" + maker + "\\pipe.out"});
    Run();
    const Lines log = Log();
    for (const int32_t number : {75, 57}) {
        const Lines error = ErrorLines(number);
        EXPECT_NE(std::search(log.begin(), log.end(), error.begin(), error.end()), log.end()) << number;
    }
    EXPECT_EQ(Contents(MakerFile("one.txt")), "old one");
    EXPECT_TRUE(fs::is_fifo(MakerFile("pipe.out")));
    EXPECT_EQ(log.back(), "Retry failed!  Done.");
    EXPECT_TRUE(fs::exists(MakerFile("UpdateWardenFilelist.ini")));
    // The run is over, so the close is accepted and the form unloads.
    EXPECT_TRUE(form->Close(forms::vbFormControlMenu));
    EXPECT_FALSE(form->Loaded());
}

// A NUL would cut a name where the file system reads it, so that a line would install a file it does
// not name: such a line is refused.
TEST_F(UpdateRun, ANulInAListLineIsRefusedNotCut) {
    Stage(maker + "\\one.txt", "old one");
    Stage("C:\\Temp\\New\\one.txt", "new one");
    // The explicit length keeps the NUL inside the string, where a constructor taking a plain C
    // string would stop.
    WriteFileList({std::string("C:\\Temp\\New\\one.txt\0.bak=", 26) + maker + "\\one.txt"});
    Run();
    const Lines log = Log();
    const Lines error = ErrorLines(runtime::err::BadFileNameOrNumber);
    EXPECT_NE(std::search(log.begin(), log.end(), error.begin(), error.end()), log.end());
    EXPECT_EQ(Contents(MakerFile("one.txt")), "old one");
    EXPECT_EQ(log.back(), "Retry failed!  Done.");
}

// The registration helper is given a minute of the run's clock to load a library; one whose start-up
// code never ends is stopped, the log says so, and the run goes on with the copy.
TEST_F(UpdateRun, AHelperThatNeverLoadsTheLibraryIsStoppedWithALogLine) {
    fs::copy_file(std::string(ORVEX_UPDATER_FIXTURES) + "/hanging.so", MakerFile("Hanging.so"));
    Stage("C:\\Temp\\New\\Hanging.so", "new build");
    WriteFileList({"C:\\Temp\\New\\Hanging.so=" + maker + "\\Hanging.so"});
    // The start-up code of Hanging.so never finishes. The 60-second limit runs on virtual time, so
    // the test does not wait in real time.
    Run();
    const std::string stopped = "orvexregsvr did not load " + maker + "\\Hanging.so within 60 seconds; it was stopped.";
    EXPECT_EQ(LogFrom("Sleeping..."), (Lines{"Sleeping...", stopped, "Killing:  " + maker + "\\Hanging.so",
                                            "File to update exists:  will kill first",
                                            "Copying 'C:\\Temp\\New\\Hanging.so' to:  '" + maker + "\\Hanging.so'",
                                            "Reached EOF; last line:  C:\\Temp\\New\\Hanging.so=" + maker + "\\Hanging.so",
                                            "DoUpdates() = True", "Updates done!", "Waiting a second...",
                                            "Starting up apps that were previously running...",
                                            "No apps were previously running; nothing to do.",
                                            "Normally, we'd unload this form now, but you might want to see what "
                                            "happened, so it stays."}));
    EXPECT_EQ(Contents(MakerFile("Hanging.so")), "new build");
}

TEST_F(UpdateRun, ACloseAcceptedDuringTheRunWaitsForItsEnd) {
    Stage("C:\\Temp\\New\\one.txt", "new one");
    WriteFileList({"C:\\Temp\\New\\one.txt=" + maker + "\\one.txt"});
    // The scripted close fires when the big status shows "Updating...", which is during the run.
    // It is accepted, but the form unloads only after the run has logged its last line and
    // installed the file.
    person->Close("frmMain").When([this] { return form->lblBigStatus.Caption() == "Updating..."; });
    Run();
    EXPECT_EQ(person->PendingActions(), 0u);
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(Log().back(), "Normally, we'd unload this form now, but you might want to see what happened, so it stays.");
    EXPECT_EQ(Contents(MakerFile("one.txt")), "new one");
    EXPECT_FALSE(fs::exists(MakerFile("UpdateWardenFilelist.ini")));
}

TEST_F(UpdateWindow, TheCloseCheckRefusesWhileProgramsRunUntilTheUpdateIsDone) {
    WriteAppList({"C:\\Apps\\Example.exe"});
    WriteFileList({"[Files]"});
    Start();
    {
        RunningProgram example("C:AppsExample.exe");
        // While a listed program runs, closes from the control menu and from the task manager are
        // both refused with a message box, and the close check records the program.
        EXPECT_FALSE(form->Close(forms::vbFormControlMenu));
        EXPECT_FALSE(form->Close(forms::vbAppTaskManager));
        EXPECT_TRUE(form->Loaded());
        const std::string refusal =
            "You must close all other QZT apps before closing this program, or updates may not be completely applied.";
        EXPECT_EQ(person->MessageBoxes(), (Lines{refusal, refusal}));
        EXPECT_EQ(MessageBoxTitle(), "ORVEXUpdateWarden");
        EXPECT_EQ(form->PreviouslyRunningApps(), Lines{"C:\\Apps\\Example.exe"});
    }
    Ticks(1);
    ASSERT_EQ(form->lblBigStatus.Caption(), "Done.  You may close this window.");
    // Once the update is done, a running program no longer blocks a close, and no further box
    // appears.
    RunningProgram again("C:AppsExample.exe");
    EXPECT_TRUE(form->Close(forms::vbFormControlMenu));
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(person->MessageBoxes().size(), 2u);
}

TEST_F(UpdateWindow, ACloseCheckInTheMiddleOfAPollRecordsTheProgramOnce) {
    WriteAppList({"C:\\Apps\\Example.exe"});
    Start();
    RunningProgram example("C:AppsExample.exe");
    // The close is tried right after a poll logs "Running program". The close check logs its own
    // found and running lines, but the program is still recorded once, and polling goes on after
    // the refusal.
    person->Close("frmMain").When(
        [this] { return form->txtStatus.Text().ends_with("Running program:  C:\\Apps\\Example.exe"); });
    Ticks(2);
    EXPECT_EQ(person->PendingActions(), 0u);
    EXPECT_EQ(person->MessageBoxes().size(), 1u);
    EXPECT_EQ(form->PreviouslyRunningApps(), Lines{"C:\\Apps\\Example.exe"});
    EXPECT_EQ(LogFrom("Semaphore found for:  C:\\Apps\\Example.exe"),
              (Lines{"Semaphore found for:  C:\\Apps\\Example.exe", "Running program:  C:\\Apps\\Example.exe",
                     "Semaphore found for:  C:\\Apps\\Example.exe", "Running program:  C:\\Apps\\Example.exe",
                     "Semaphore found for:  C:\\Apps\\Example.exe"}));
    EXPECT_TRUE(form->tmrSemaphores.Enabled()) << "polling goes on";
}

TEST_F(UpdateWindow, WithoutAnAppListACloseIsAccepted) {
    Start();
    // With no app list there is nothing to wait for, so the close goes through without a message
    // box.
    EXPECT_TRUE(form->Close(forms::vbFormControlMenu));
    EXPECT_TRUE(person->MessageBoxes().empty());
}

TEST_F(UpdateWindow, AsRootListsThatAnotherAccountCouldWriteAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "the check applies to a program running as root";
    WriteAppList({});
    WriteFileList({"[Files]"});
    // A file list that others may write is refused by the run and again by the retry, and it stays
    // in place.
    ASSERT_EQ(::chmod(MakerFile("UpdateWardenFilelist.ini").c_str(), 0666), 0);
    Start();
    Ticks(1);
    const std::string refusal = "Refusing " + maker + "\\UpdateWardenFilelist.ini as root:  file " +
                                MakerFile("UpdateWardenFilelist.ini").string() + " is writable by group or others.";
    const Lines log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), refusal), 2);
    EXPECT_EQ(log.back(), "Retry failed!  Done.");
    EXPECT_TRUE(fs::exists(MakerFile("UpdateWardenFilelist.ini")));

    // Group write on the app list (0620) is enough to refuse it, and the load then aborts as if
    // there were no list.
    ASSERT_EQ(::chmod(MakerFile("PossiblyRunningApps.ini").c_str(), 0620), 0);
    Start();
    EXPECT_EQ(Log()[1].rfind("Refusing " + maker + "\\PossiblyRunningApps.ini as root:  file ", 0), 0u);
    EXPECT_EQ(Log()[2], "No list of apps available; aborting!");

    // Nor does it write its log where another account could put a link in its place.
    ASSERT_EQ(::chmod(MakerFile("Temp").c_str(), 0777), 0);
    // The earlier log is deleted, and the refusal reaches only the status box, as error 70 with
    // its reason.
    Start();
    EXPECT_TRUE(Log().empty()) << "the log of the previous start is deleted, and no new one is written";
    EXPECT_NE(form->txtStatus.Text().find("Error!70\r\nfolder " + MakerFile("Temp").string() +
                                          " is writable by group or others"),
              std::string::npos);
}

TEST_F(UpdateWindow, ALogThatCannotBeWrittenShowsInTheStatusBoxAndTheRunGoesOn) {
    WriteAppList({});
    // A plain file where the Temp folder belongs makes the log unwritable. The error is appended
    // to the status box after the first line, and the run still finishes through its retry.
    Write(MakerFile("Temp"), "a file where the log folder belongs");
    Start();
    Ticks(1);
    EXPECT_EQ(form->lblBigStatus.Caption(), "Nothing to update!");
    EXPECT_NE(form->txtStatus.Text().find("\r\nChecking to see if we have an available list of apps...\r\nError!"),
              std::string::npos);
    EXPECT_NE(form->txtStatus.Text().find("Retry failed!  Done."), std::string::npos);
}

}  // namespace
}  // namespace orvex::updater
