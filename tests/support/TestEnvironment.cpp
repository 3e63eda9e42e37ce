/*
 * Gives each Google Test test its own temporary folder: a listener makes the folder and its
 * subfolders before the test, points the program's environment variables into it, and removes it
 * afterwards, while the static accessors read the folder it stored.
 */
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace orvex::testing {
namespace {

// Empty outside a test; OnTestStart sets it and OnTestEnd clears it.
std::filesystem::path currentFolder;

void SetVariable(const char* name, const std::filesystem::path& value) {
    ::setenv(name, value.c_str(), 1);
}

class FreshMachinePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so the string then holds the folder's
        // name; without a folder no test can run, hence the abort.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        currentFolder = pattern;
        for (const char* sub : {"root", "config", "data", "desktop", "semaphores", "scratch"})
            std::filesystem::create_directories(currentFolder / sub);
        SetVariable("ORVEX_ROOT", currentFolder / "root");
        SetVariable("XDG_CONFIG_HOME", currentFolder / "config");
        SetVariable("XDG_DATA_HOME", currentFolder / "data");
        SetVariable("XDG_DESKTOP_DIR", currentFolder / "desktop");
        SetVariable("ORVEX_SEMAPHORE_DIR", currentFolder / "semaphores");
        ::unsetenv("ORVEX_CODEPAGE");
        // Programs the tests start run on the terminal's driver, never in a window on the developer's desktop.
        ::setenv("ORVEX_DRIVER", "console", 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Removal errors are ignored, so cleanup never fails a test.
        std::error_code ignored;
        std::filesystem::remove_all(currentFolder, ignored);
        currentFolder.clear();
    }
};

}  // namespace

std::filesystem::path TestEnvironment::Folder() { return currentFolder; }

std::filesystem::path TestEnvironment::Scratch() { return currentFolder / "scratch"; }

std::filesystem::path TestEnvironment::BinaryFolder() {
    // ORVEX_TEST_BIN overrides; otherwise the folder of the running test executable is used.
    if (const char* bin = std::getenv("ORVEX_TEST_BIN")) return bin;
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

}  // namespace orvex::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new orvex::testing::FreshMachinePerTest);
    return RUN_ALL_TESTS();
}
