#include "updater/modCOM.h"
#include "updater/modRegSvr32.h"

#include "platform/runtime/Clock.h"
#include "platform/win32/Library.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;

std::string Fixture(const std::string& name) { return (fs::path(ORVEX_UPDATER_FIXTURES) / (name + ".so")).string(); }

class Registration : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("ORVEX_SELFREG_LOG", log.c_str(), 1); }
    void TearDown() override { ::unsetenv("ORVEX_SELFREG_LOG"); }
    std::string Recorded() const {
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const fs::path log = TestEnvironment::Scratch() / "registrations.txt";
};

TEST_F(Registration, RunsTheEntryPointOfAServerAndRefusesEverythingElse) {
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
        fs::remove(log);
        EXPECT_EQ(modCOM::IsCOMServer(c.file), c.isServer) << c.file;
        EXPECT_EQ(modRegSvr32::CallServerEntry(c.file, c.unregister), c.result) << c.file;
        EXPECT_EQ(Recorded(), c.recorded) << c.file;
        EXPECT_EQ(win32::GetModuleHandleA(fs::path(c.file).filename().string()), nullptr) << c.file;
    }
    EXPECT_TRUE(modRegSvr32::RegisterServer(Fixture("old")));
    EXPECT_TRUE(modRegSvr32::UnregisterServer(Fixture("old")));
    EXPECT_EQ(Recorded(), "register old\nunregister old\n");
}

TEST_F(Registration, AnEntryPointThatOutlastsTheWaitKeepsItsLibraryLoaded) {
    auto clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scoped(clock);
    const int64_t start = clock->Milliseconds();
    EXPECT_FALSE(modRegSvr32::RegisterServer(Fixture("gated")));
    EXPECT_GE(clock->Milliseconds() - start, modRegSvr32::EntryPointWait);
    const win32::HMODULE stillLoaded = win32::GetModuleHandleA("gated.so");
    ASSERT_NE(stillLoaded, nullptr);
    // Let the worker finish.
    reinterpret_cast<void (*)()>(win32::GetProcAddress(stillLoaded, "OpenGate"))();
}

}  // namespace
}  // namespace orvex::updater
