/*
 * Tests the LoadLibraryA family: reference counting of loaded modules, case-insensitive module
 * names, reloading a library replaced on disk, the error codes of failed loads, the built-in ntdll
 * table, and worker threads waited on under a virtual clock. Fixtures are shared objects from the
 * build's win32-fixtures folder, copied under a Windows path. dlopen with RTLD_NOLOAD is used to
 * check whether an image is still in the process.
 */
#include "platform/runtime/Clock.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Library.h"
#include "platform/win32/NtDll.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Thread.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>

namespace orvex::win32 {
namespace {

using testing::TestEnvironment;
using EntryPoint = int32_t (*)();

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(Paths::ToLinux(folder)); }
    // Installs a fixture under the Windows-form folder and gives its Windows-form path.
    std::string Install(const std::string& fixture, const std::string& as) {
        std::string target = folder + as;
        FileSystem::FileCopy((TestEnvironment::BinaryFolder() / "win32-fixtures" / (fixture + ".so")).string(), target);
        return target;
    }
    static bool InProcess(const std::string& path) {
        // RTLD_NOLOAD returns a handle only when the file is already loaded, and the reference
        // that handle adds is dropped at once.
        void* module = ::dlopen(Paths::ToLinux(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (module) ::dlclose(module);
        return module != nullptr;
    }
    const std::string folder = "C:\\Program Files\\Tolvane, Ltd\\";
};

TEST_F(LibraryTest, EntryPointsRunAndTheImageLeavesWithTheLastReference) {
    std::string record = (TestEnvironment::Scratch() / "record.txt").string();
    ::setenv("ORVEX_FIXTURE_RECORD", record.c_str(), 1);
    std::string server = Install("RegisterRecorder1", "Server.dll");
    HMODULE first = LoadLibraryA(server);
    HMODULE second = LoadLibraryA(server);
    ASSERT_NE(first, nullptr);
    // A name that differs in case and has no folder finds the same module.
    EXPECT_EQ(GetModuleHandleA("server.DLL"), first);
    auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(first, "DllRegisterServer"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 0);
    // Two loads mean two references: after the first FreeLibrary the image is still loaded, after
    // the second it is gone, and a third fails with ERROR_INVALID_HANDLE.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(InProcess(server));
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(InProcess(server));
    EXPECT_FALSE(FreeLibrary(second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The record shows that DllRegisterServer ran exactly once.
    EXPECT_EQ(FileSystem::ReadAllBytes(record), "register 1\n");
}

TEST_F(LibraryTest, ALibraryReplacedOnDiskRunsItsNewCode) {
    std::string server = Install("RegisterRecorder1", "Server.dll");
    for (int version : {1, 2}) {
        // The second fixture is copied over the same path after the first was freed, and loading
        // it must give the new image, not the old one.
        if (version == 2) Install("RegisterRecorder2", "Server.dll");
        HMODULE module = LoadLibraryA(server);
        ASSERT_NE(module, nullptr);
        auto fixtureVersion = reinterpret_cast<int (*)()>(GetProcAddress(module, "FixtureVersion"));
        EXPECT_EQ(fixtureVersion(), version);
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(LibraryTest, FailuresGiveTheirErrorCodes) {
    std::ofstream(Paths::ToLinux(folder + "Text.dll")) << "not a shared object";
    const struct {
        std::string file;
        DWORD error;
    } cases[] = {
        {folder + "Missing.dll", ERROR_MOD_NOT_FOUND},
        {folder + "Text.dll", ERROR_BAD_EXE_FORMAT},
        {"C:\\Nowhere\\x.dll", ERROR_MOD_NOT_FOUND},
        {"\\\\server\\share\\x.dll", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        // Each failed load returns null and sets its own last error: a missing file or folder, a
        // file that is not a shared object, or a UNC name.
        EXPECT_EQ(LoadLibraryA(c.file), nullptr) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
    }
    // A library without the entry point still loads, but GetProcAddress gives null and
    // ERROR_PROC_NOT_FOUND.
    HMODULE plain = LoadLibraryA(Install("NoEntryPoints", "Plain.dll"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetProcAddress(plain, "DllRegisterServer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(plain));
}

TEST_F(LibraryTest, NtDllIsBuiltIn) {
    // ntdll is available without loading any file, and LoadLibraryA returns that same handle.
    HMODULE ntdll = GetModuleHandleA("NTDLL.DLL");
    ASSERT_NE(ntdll, nullptr);
    EXPECT_EQ(LoadLibraryA("ntdll.dll"), ntdll);
    // Its exports are the functions declared in NtDll.h; an unknown name gives null, and an
    // unknown module name gives no handle.
    EXPECT_EQ(GetProcAddress(ntdll, "NtQuerySemaphore"), reinterpret_cast<FARPROC>(&NtQuerySemaphore));
    EXPECT_EQ(GetProcAddress(ntdll, "NtQueryObject"), reinterpret_cast<FARPROC>(&NtQueryObject));
    EXPECT_EQ(GetProcAddress(ntdll, "NtQueryEverything"), nullptr);
    EXPECT_EQ(GetModuleHandleA("kernel99.dll"), nullptr);
}

TEST_F(LibraryTest, WorkerThreadEndsOrOutlastsItsWaitOnTheClock) {
    // The virtual clock lets the timed wait below advance exactly 10000 ms with no real waiting.
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    HMODULE failing = LoadLibraryA(Install("RegisterFailing", "Failing.dll"));
    auto failingEntry = reinterpret_cast<EntryPoint>(GetProcAddress(failing, "DllRegisterServer"));
    HANDLE thread = CreateThread([failingEntry] { return static_cast<DWORD>(failingEntry()); });
    ASSERT_NE(thread, 0u);
    // The failing entry point returns at once, and its return value becomes the thread's exit
    // code.
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 0x80004005u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(FreeLibrary(failing));

    std::string gatedPath = Install("RegisterGated", "Gated.dll");
    HMODULE gated = LoadLibraryA(gatedPath);
    auto gatedEntry = reinterpret_cast<EntryPoint>(GetProcAddress(gated, "DllRegisterServer"));
    thread = CreateThread([gatedEntry] { return static_cast<DWORD>(gatedEntry()); });
    int64_t start = runtime::CurrentClock().Milliseconds();
    // The gated entry point does not return until OpenGate is called, so the wait times out and
    // the thread is still active.
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_TIMEOUT);
    EXPECT_EQ(runtime::CurrentClock().Milliseconds() - start, 10000);
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    // The library is still loaded while the thread runs inside it.
    EXPECT_TRUE(InProcess(gatedPath));
    // Opening the gate lets the entry point return, so the INFINITE wait then ends.
    reinterpret_cast<void (*)()>(GetProcAddress(gated, "OpenGate"))();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(FreeLibrary(gated));
}

}  // namespace
}  // namespace orvex::win32
