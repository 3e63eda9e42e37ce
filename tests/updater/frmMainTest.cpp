#include "updater/frmMain.h"

#include "platform/forms/Application.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/runtime/Clock.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "tests/support/TestEnvironment.h"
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
using Lines = std::vector<std::string>;

const std::string RunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Lines of a CR LF text file.
Lines ReadLines(const fs::path& file) {
    Lines lines;
    std::string text = Contents(file);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A suite program that counts as running while this object lives.
class RunningProgram {
public:
    explicit RunningProgram(std::string path) : name_(std::move(path)) {
        EXPECT_TRUE(semaphore_.Initialize(name_, 0, 1, true, false));
    }

private:
    std::string name_;
    clsSemaphore semaphore_;
};

class UpdateWindow : public ::testing::Test {
protected:
    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<forms::ScriptedDriver> person = std::make_shared<forms::ScriptedDriver>();
    forms::Application application{person};
    std::shared_ptr<frmMain> form;
    const std::string maker = modFolderFunctions::GetMakerFolder();

    static fs::path Linux(const std::string& windowsPath) { return win32::Paths::ToLinux(windowsPath); }
    fs::path MakerFile(const std::string& name) const { return Linux(maker + "\\" + name); }

    void WriteAppList(const Lines& apps) {
        std::string text = "[Apps]\r\n";
        for (const std::string& app : apps) text += app + "=1\r\n";
        Write(MakerFile("PossiblyRunningApps.ini"), text);
    }
    void WriteFileList(const Lines& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Write(MakerFile("UpdateWardenFilelist.ini"), text);
    }
    Lines Log() const { return ReadLines(MakerFile("Temp\\UpdateWardenLog.txt")); }
    // The log from the line `first` on.
    Lines LogFrom(const std::string& first) const {
        Lines log = Log();
        auto at = std::find(log.begin(), log.end(), first);
        return Lines(at, log.end());
    }

    void Start() {
        form = std::make_shared<frmMain>();
        form->Show();
    }
    // Lets ticks of the poll timer pass.
    void Ticks(int count) { application.AdvanceTime(100 * count); }
};

TEST_F(UpdateWindow, PollsUntilTheProgramsAreGoneThenRetriesAMissingFileList) {
    WriteAppList({"C:\\Apps\\Example.exe"});
    Write(MakerFile("Temp\\UpdateWardenLog.txt"), "log of an earlier start\r\n");
    Start();
    EXPECT_EQ(form->Caption(), "Update Warden");
    EXPECT_EQ(form->lblBigStatus.Caption(), "Close all QZT apps");
    {
        RunningProgram example("C:AppsExample.exe");
        Ticks(2);
    }
    Ticks(1);
    Ticks(1);  // the unload timer's tick, and no further poll

    const std::string listPath = maker + "\\PossiblyRunningApps.ini";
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
    EXPECT_EQ(form->txtWaitingFor.Text(), "..");
    EXPECT_TRUE(form->txtStatus.Text().starts_with("\r\nChecking to see if"));
    EXPECT_TRUE(form->Nothingtodo());
    EXPECT_TRUE(form->Visible());
}

TEST_F(UpdateWindow, LoadingWithoutAnAppListPollsNothingAndLogsDebugMode) {
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "SOFTWARE\\Tolvane, Ltd", "DebugMode",
                              win32::RegistryValue::String("x;updatewarden"));
    Start();
    Ticks(3);
    EXPECT_EQ(Log(), (Lines{"Checking to see if we have an available list of apps...",
                            "No list of apps available; aborting!", "Unload timer enabled",
                            "NOT unloading:  ShowForm:  True     Nothingtodo:  False"}));
    EXPECT_EQ(form->lblBigStatus.Caption(), "");

    WriteAppList({});
    Start();
    EXPECT_EQ(LogFrom("Checking DebugMode..."),
              (Lines{"Checking DebugMode...", "DebugMode StringValue exists:  checking for this product...",
                     "Should show form:  DEBUGMODE = TRUE"}));
}

TEST_F(UpdateWindow, RecordsEveryProgramOnceAndRestartsInTheOrderFound) {
    WriteAppList({"C:\\Apps\\A.exe", "C:\\Apps\\B.exe", "C:\\Apps\\a.exe", "C:\\Apps\\B.exe"});
    WriteFileList({"[Files]"});
    Start();
    {
        RunningProgram b("C:AppsB.exe");
        Ticks(1);
        RunningProgram a("C:AppsA.exe");
        Ticks(1);
    }
    Ticks(1);
    EXPECT_EQ(form->PreviouslyRunningApps(), (Lines{"C:\\Apps\\B.exe", "C:\\Apps\\A.exe"}));
    const Lines log = Log();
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
    Ticks(103);
    EXPECT_EQ(form->txtWaitingFor.Text(), std::string(101, '.') + "\r\n..");
    const Lines log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Checking for a Semaphore for:  C:\\Apps\\Example.exe"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Semaphore found for:  C:\\Apps\\Example.exe"), 103);
}

}  // namespace
}  // namespace orvex::updater
