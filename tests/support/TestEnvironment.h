#pragma once
#include <filesystem>

namespace orvex::testing {

// Every test runs on a fresh temporary machine: ORVEX_ROOT, XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_DESKTOP_DIR and ORVEX_SEMAPHORE_DIR point into a folder made for that test alone and removed
// after it, so no test touches the user's files and parallel runs never collide.
class TestEnvironment {
public:
    // The folder of the running test; holds root/, config/, data/, desktop/, semaphores/ and scratch/.
    static std::filesystem::path Folder();
    // A scratch folder of the running test for the test's own files.
    static std::filesystem::path Scratch();
    // Folder of the programs the build made (build/bin), for tests that start them.
    static std::filesystem::path BinaryFolder();
};

}  // namespace orvex::testing
