/*
 * Drives the self-registration entry points of prebuilt shared-library fixtures through modCOM and
 * modRegSvr32. The entry points append lines to the log named by ORVEX_SELFREG_LOG, which is how
 * each test sees what ran. One test checks which files count as servers and which get their entry
 * point called. The other replaces an installed build while the old one may still be loaded, with
 * a named pipe that holds an unregistration open past its wait.
 */
#include "updater/modCOM.h"
#include "updater/modRegSvr32.h"
#include "updater/modReplaceFile.h"

#include "platform/runtime/Clock.h"
#include "platform/win32/Library.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"
#include "tests/updater/TestFiles.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using orvex::testing::WaitUntil;
using namespace testfiles;

// Maps a fixture name such as "old" to its prebuilt library, ORVEX_UPDATER_FIXTURES/old.so.
std::string Fixture(const std::string& name) { return (fs::path(ORVEX_UPDATER_FIXTURES) / (name + ".so")).string(); }

class Registration : public ::testing::Test {
protected:
    // The log path is exported before each test so the fixtures write there, and removed
    // afterwards so later tests are not affected.
    void SetUp() override { ::setenv("ORVEX_SELFREG_LOG", log.c_str(), 1); }
    void TearDown() override { ::unsetenv("ORVEX_SELFREG_LOG"); }
    std::string Recorded() const { return Contents(log); }
    const fs::path log = TestEnvironment::Scratch() / "registrations.txt";
};

TEST_F(Registration, RunsTheEntryPointOfAServerAndRefusesEverythingElse) {
    // Files copied under ORVEX_ROOT/drives/C/Lib are named in the cases below by "C:\\Lib\\"
    // paths.
    const fs::path drive = fs::path(std::getenv("ORVEX_ROOT")) / "drives" / "C" / "Lib";
    fs::create_directories(drive);
    fs::copy_file(Fixture("new"), drive / "Server.so");
    fs::copy_file(Fixture("new"), drive / ".Hidden.so");
    std::ofstream(drive / "Text.so") << "no library";
    struct Case {
        std::string file;
        bool unregister;
        bool isServer;
        bool result;
        std::string recorded;
    };
    // "failing" still counts as a success and records its line. "plain" and the missing and text
    // files are not servers and record nothing. ".Hidden" passes IsCOMServer, yet its entry point
    // is not called.
    const Case cases[] = {
        {Fixture("old"), false, true, true, "register old\n"},
        {Fixture("old"), true, true, true, "unregister old\n"},
        {"C:\\Lib\\Server.so", false, true, true, "register new\n"},
        {Fixture("failing"), false, true, true, "register failing\n"},
        {Fixture("plain"), false, false, false, ""},
        {"C:\\Lib\\Missing.so", false, false, false, ""},
        {"C:\\Lib\\Text.so", true, false, false, ""},
        {"C:\\Lib\\.Hidden.so", false, true, false, ""},
    };
    for (const Case& c : cases) {
        // The log is removed per case so Recorded shows only that case's lines.
        fs::remove(log);
        EXPECT_EQ(modCOM::IsCOMServer(c.file), c.isServer) << c.file;
        EXPECT_EQ(modRegSvr32::CallServerEntry(c.file, c.unregister), c.result) << c.file;
        EXPECT_EQ(Recorded(), c.recorded) << c.file;
        // After each call, whatever its result, no module of that file name stays loaded.
        EXPECT_EQ(win32::GetModuleHandleA(fs::path(c.file).filename().string()), nullptr) << c.file;
    }
    // Both calls append to one log, since it is not removed between them.
    EXPECT_TRUE(modRegSvr32::RegisterServer(Fixture("old")));
    EXPECT_TRUE(modRegSvr32::UnregisterServer(Fixture("old")));
    EXPECT_EQ(Recorded(), "register old\nunregister old\n");
}

// The new build of a replaced library registers itself, in C as in C++, whatever keeps the old build
// in memory: the unique symbol of the C++ library, or an unregistration still running after its wait
// (which goes on, its library loaded, until it ends).
TEST_F(Registration, TheNewBuildRegistersItselfWhateverHoldsTheOldOne) {
    const fs::path scratch = TestEnvironment::Scratch();
    const fs::path gate = scratch / "gate";
    // A FIFO gate: a gated entry point waits on it until a writer opens it.
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    ::setenv("ORVEX_SELFREG_GATE", gate.c_str(), 1);
    struct Case {
        std::string oldBuild, newBuild;
        bool unregistrationOutlastsItsWait;
    };
    const Case cases[] = {
        {"old", "new", false},
        {"cxx-old", "cxx-new", false},
        {"old", "new", true},
        {"cxx-old", "cxx-new", true},
    };
    for (const Case& c : cases) {
        const bool held = c.unregistrationOutlastsItsWait;
        SCOPED_TRACE(c.oldBuild + (held ? ", unregistration held" : ""));
        // A virtual clock per case lets the test measure the wait without real time passing.
        auto clock = std::make_shared<runtime::VirtualClock>();
        runtime::ScopedClock scoped(clock);
        // The held cases get their own file name, so an earlier case's still-loaded library is
        // never overwritten.
        const std::string installed = (scratch / (c.oldBuild + (held ? "-held" : "") + ".so")).string();
        fs::copy_file(Fixture(c.oldBuild), installed);
        fs::remove(log);
        // ORVEX_SELFREG_GATED names the one entry call that blocks on the gate.
        if (held) ::setenv("ORVEX_SELFREG_GATED", ("unregister " + c.oldBuild).c_str(), 1);

        ASSERT_TRUE(modCOM::IsCOMServer(installed));
        const int64_t start = clock->Milliseconds();
        // A held unregistration outlasts EntryPointWait, so UnregisterServer reports false;
        // otherwise true.
        EXPECT_EQ(modRegSvr32::UnregisterServer(installed), !held);
        Lines expected{"unregister " + c.oldBuild};
        if (held) {
            EXPECT_GE(clock->Milliseconds() - start, modRegSvr32::EntryPointWait);
            ::unsetenv("ORVEX_SELFREG_GATED");
            // The held call has written its waiting line by now, which replaces the plain expected
            // line.
            ASSERT_TRUE(WaitUntil([&] { return !Recorded().empty(); }, {scratch}));
            expected = {"unregister " + c.oldBuild + " waits"};
        }
        modReplaceFile::ReplaceFile(Fixture(c.newBuild), installed);
        EXPECT_TRUE(modRegSvr32::RegisterServer(installed));
        expected.push_back("register " + c.newBuild);
        if (held) {
            const int writer = ::open(gate.c_str(), O_WRONLY);  // meets the held entry point, which then ends
            ASSERT_GE(writer, 0);
            ::close(writer);
            // Opening and closing the gate lets the held unregistration finish and log its third
            // line, after the new build registered.
            ASSERT_TRUE(WaitUntil([&] { return SplitLines(Recorded(), "\n").size() == 3; }, {scratch}));
            expected.push_back("unregister " + c.oldBuild);
        }
        EXPECT_EQ(SplitLines(Recorded(), "\n"), expected);
    }
    ::unsetenv("ORVEX_SELFREG_GATE");
}

}  // namespace
}  // namespace orvex::updater
