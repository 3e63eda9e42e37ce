/*
 * Tests the named-semaphore calls, reading state back through NtQuerySemaphore and NtQueryObject.
 * Counts stay within the maximum given at creation, names are limited to 260 characters and are
 * case-sensitive, and Global and Local names land in different namespaces. Handles are counted,
 * can be protected from close and carry access rights. The SemaphoreHolder helper, run as a child
 * process, holds or releases a named semaphore, so the tests can check sharing between processes,
 * cleanup when the holder exits or is killed, and use by another account.
 */
#include "platform/runtime/Clock.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/NamedSemaphore.h"
#include "platform/win32/NtDll.h"
#include "platform/win32/SemaphoreApi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/win32/ChildProcess.h"
#include "tests/win32/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace orvex::win32 {
namespace {

using testing::TestEnvironment;

// SemaphoreHolder is expected in the binary folder beside the tests.
std::string Holder() { return (TestEnvironment::BinaryFolder() / "SemaphoreHolder").string(); }

// Returns -1 when the query fails.
int32_t HandleCountOf(HANDLE handle) {
    OBJECT_BASIC_INFORMATION basic{};
    uint32_t length = 0;
    if (NtQueryObject(handle, ObjectBasicInformation, &basic, sizeof basic, &length) != STATUS_SUCCESS) return -1;
    return static_cast<int32_t>(basic.HandleCount);
}

// Asks for the needed length first with no buffer, then reads into 64-bit words so the
// OBJECT_NAME_INFORMATION header is aligned; the UTF-16 name is cast to char one unit at a time,
// so only ASCII names read back intact, and ? marks a failed query.
std::string KernelNameOf(HANDLE handle) {
    uint32_t length = 0;
    NtQueryObject(handle, ObjectNameInformation, nullptr, 0, &length);
    // length / 8 + 1 rounds the byte length up to whole 64-bit words.
    std::vector<uint64_t> block(length / 8 + 1);
    if (NtQueryObject(handle, ObjectNameInformation, block.data(), length, &length) != STATUS_SUCCESS) return "?";
    const auto& name = reinterpret_cast<OBJECT_NAME_INFORMATION*>(block.data())->Name;
    std::string text;
    for (size_t i = 0; i < name.Length / 2u; ++i) text += static_cast<char>(name.Buffer[i]);
    return text;
}

SEMAPHORE_BASIC_INFORMATION CountsOf(HANDLE handle) {
    // Both counts start at -1, so a failed query shows as -1 rather than zero; the call's status
    // is ignored.
    SEMAPHORE_BASIC_INFORMATION basic{-1, -1};
    NtQuerySemaphore(handle, SemaphoreBasicInformation, &basic, sizeof basic, nullptr);
    return basic;
}

TEST(SemaphoreTest, CountsNeverPassTheMaximumAndAWaitOfZeroNeverBlocks) {
    HANDLE handle = CreateSemaphoreA(nullptr, 1, 3, "Global\\C:AppsExample.exe");
    ASSERT_NE(handle, 0u);
    LONG previous = -1;
    // Releasing 2 takes the count from 1 to 3, the maximum, and reports the earlier count 1; one
    // more would make 4, so it fails with ERROR_TOO_MANY_POSTS and the count stays 3.
    EXPECT_TRUE(ReleaseSemaphore(handle, 2, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(ReleaseSemaphore(handle, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(CountsOf(handle).CurrentCount, 3);
    EXPECT_EQ(CountsOf(handle).MaximumCount, 3);
    // Three waits of zero take the count from 3 to 0; the fourth returns WAIT_TIMEOUT at once.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);

    // The wait runs on the installed VirtualClock, which must have moved on by at least the 10000
    // ms timeout.
    runtime::ScopedClock clock(std::make_shared<runtime::VirtualClock>());
    EXPECT_EQ(WaitForSingleObject(handle, 10000), WAIT_TIMEOUT);
    EXPECT_GE(runtime::CurrentClock().Milliseconds(), 10000);
    EXPECT_TRUE(CloseHandle(handle));

    const struct {
        LONG initial, maximum;
    } bad[] = {{2, 1}, {-1, 1}, {0, 0}};
    for (const auto& c : bad) {
        EXPECT_EQ(CreateSemaphoreA(nullptr, c.initial, c.maximum, "Global\\Bad"), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(SemaphoreTest, NamesAndNamespaces) {
    // The limit is 260 characters after the prefix, counted as characters, not bytes: one more
    // ASCII character is refused, while 260 four-byte characters, 1040 bytes, pass.
    const std::string longest(260, 'n');
    const struct {
        std::string name;
        // Other limits: odd punctuation is accepted, a backslash after the prefix gives
        // ERROR_PATH_NOT_FOUND, and a prefix with no name gives ERROR_INVALID_NAME.
        DWORD error;  // 0: accepted
    } cases[] = {
        {"Global\\" + longest, 0},
        {"Global\\" + std::string(259, 'n') + "\xC3\xA9", 0},  // 260 characters, 261 bytes
        {"Global\\" + longest + "n", ERROR_FILENAME_EXCED_RANGE},
        {"Global\\" + [] {  // 260 characters of four bytes each: the longest name in bytes
             std::string name;
             for (int i = 0; i < 260; ++i) name += "\xF0\x9F\x98\x80";
             return name;
         }(), 0},
        {"Global\\" + std::string(5000, '\x80'), ERROR_FILENAME_EXCED_RANGE},  // no character, 5,000 bytes
        {"Local\\odd %/:*?\"<>|. name", 0},
        {"Global\\a\\b", ERROR_PATH_NOT_FOUND},
        {"Global\\", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        HANDLE handle = CreateSemaphoreA(nullptr, 0, 1, c.name);
        EXPECT_EQ(handle == 0 ? GetLastError() : 0u, c.error) << c.name;
        if (handle) {
            // Every accepted name must open again by the same name.
            EXPECT_NE(OpenSemaphoreA(SYNCHRONIZE, FALSE, c.name), 0u) << c.name;
        }
    }
    HANDLE global = CreateSemaphoreA(nullptr, 0, 1, "Global\\Name");
    HANDLE local = CreateSemaphoreA(nullptr, 0, 1, "Local\\Name");
    HANDLE plain = OpenSemaphoreA(SYNCHRONIZE, FALSE, "Name");
    EXPECT_EQ(KernelNameOf(global), "\\BaseNamedObjects\\Name");
    // Local names sit below the login session's folder and Global ones directly below
    // BaseNamedObjects; a name with no prefix lands in the session, like Local.
    std::string session = "\\Sessions\\" + std::to_string(NamedSemaphore::LoginSession()) + "\\BaseNamedObjects\\Name";
    EXPECT_EQ(KernelNameOf(local), session);
    EXPECT_EQ(KernelNameOf(plain), session);
    EXPECT_EQ(OpenSemaphoreA(SYNCHRONIZE, FALSE, "Global\\name"), 0u);  // names are case-sensitive
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(SemaphoreTest, HandlesAreCountedProtectedAndCheckedForRights) {
    HANDLE first = CreateSemaphoreA(nullptr, 1, 5, "Global\\Counted");
    // Creating an existing name opens it: the new maximum 9 is ignored, the maximum stays 5, and
    // GetLastError reports ERROR_ALREADY_EXISTS.
    HANDLE second = CreateSemaphoreA(nullptr, 0, 9, "Global\\Counted");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(CountsOf(second).MaximumCount, 5);
    EXPECT_EQ(HandleCountOf(first), 2);

    // A SYNCHRONIZE-only handle may wait, which succeeds because the count is 1, but may neither
    // release nor query the counts.
    HANDLE waitOnly = OpenSemaphoreA(SYNCHRONIZE, FALSE, "Global\\Counted");
    EXPECT_EQ(HandleCountOf(first), 3);
    EXPECT_FALSE(ReleaseSemaphore(waitOnly, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(NtQuerySemaphore(waitOnly, 0, nullptr, 0, nullptr), STATUS_ACCESS_DENIED);
    EXPECT_EQ(WaitForSingleObject(waitOnly, 0), WAIT_OBJECT_0);

    // While protected from close, CloseHandle fails with ERROR_INVALID_HANDLE and the handle stays
    // usable; once the flag is cleared it closes, and then GetHandleInformation fails on it.
    EXPECT_TRUE(SetHandleInformation(second, HANDLE_FLAG_PROTECT_FROM_CLOSE, HANDLE_FLAG_PROTECT_FROM_CLOSE));
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(second, &flags));
    EXPECT_EQ(flags, HANDLE_FLAG_PROTECT_FROM_CLOSE);
    EXPECT_FALSE(CloseHandle(second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(SetHandleInformation(second, HANDLE_FLAG_PROTECT_FROM_CLOSE, 0));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_FALSE(GetHandleInformation(second, &flags));
    EXPECT_TRUE(CloseHandle(waitOnly));
    EXPECT_EQ(HandleCountOf(first), 1);
    EXPECT_TRUE(CloseHandle(first));
    // Once the last handle is closed the name is gone.
    EXPECT_EQ(OpenSemaphoreA(SYNCHRONIZE, FALSE, "Global\\Counted"), 0u);
}

TEST(SemaphoreTest, AnotherProcessSeesItAndItVanishesWithItsHolder) {
    // Runs once with a normal exit, by closing the holder's input, and once with SIGKILL; in both
    // cases the name must vanish with the holder.
    for (int signal : {0, SIGKILL}) {
        ChildProcess holder({Holder(), "hold", "Global\\C:AppsHeld.exe", "2", "4"});
        // Waiting for ready means the holder has the semaphore open before this process opens it.
        ASSERT_EQ(holder.ReadLine(), "ready");
        HANDLE seen = OpenSemaphoreA(SYNCHRONIZE | SEMAPHORE_QUERY_STATE, FALSE, "Global\\C:AppsHeld.exe");
        ASSERT_NE(seen, 0u);
        EXPECT_EQ(CountsOf(seen).CurrentCount, 2);
        // Two handles: the holder's and this one.
        EXPECT_EQ(HandleCountOf(seen), 2);
        EXPECT_TRUE(CloseHandle(seen));
        if (signal) holder.Kill(signal);
        else holder.CloseInput();
        // A killed child reports 128 plus the signal number, 137 for SIGKILL.
        EXPECT_EQ(holder.Wait(), signal ? 128 + signal : 0);
        EXPECT_EQ(OpenSemaphoreA(SYNCHRONIZE, FALSE, "Global\\C:AppsHeld.exe"), 0u) << "signal " << signal;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        // A new semaphore of that name starts afresh.
        HANDLE fresh = CreateSemaphoreA(nullptr, 0, 1, "Global\\C:AppsHeld.exe");
        // ERROR_SUCCESS rather than ERROR_ALREADY_EXISTS shows that the old object is gone, and
        // the new maximum of 1 applies.
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        EXPECT_EQ(CountsOf(fresh).MaximumCount, 1);
        EXPECT_TRUE(CloseHandle(fresh));
    }
}

TEST(SemaphoreTest, ConcurrentReleasesFromSeveralProcessesStopAtTheMaximum) {
    HANDLE handle = CreateSemaphoreA(nullptr, 0, 50, "Global\\Shared");
    ASSERT_NE(handle, 0u);
    std::vector<std::unique_ptr<ChildProcess>> releasers;
    for (int i = 0; i < 4; ++i)
        releasers.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{Holder(), "release", "Global\\Shared", "20"}));
    // Four releasers run at the same time against a maximum of 50; the counts they report must add
    // up to exactly 50, so no release went past the maximum and none was lost.
    int released = 0;
    for (auto& releaser : releasers) {
        // A child that prints nothing adds -100, so the sum cannot reach 50 by chance.
        released += std::stoi(releaser->ReadLine().value_or("-100"));
        EXPECT_EQ(releaser->Wait(), 0);
    }
    EXPECT_EQ(released, 50);
    EXPECT_EQ(CountsOf(handle).CurrentCount, 50);
}

TEST(SemaphoreTest, GlobalSemaphoreForEveryoneIsUsableByAnotherAccount) {
    // Needs root to run a second account; opening the test folder to 0755 lets that account reach
    // the semaphore files.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second account";
    ::chmod(TestEnvironment::Folder().c_str(), 0755);
    ChildProcess holder({Holder(), "hold", "Global\\ForEveryone", "0", "2"});
    ASSERT_EQ(holder.ReadLine(), "ready");
    HANDLE own = CreateSemaphoreA(nullptr, 0, 1, "Global\\OwnerOnly");
    ASSERT_NE(own, 0u);
    int result = RunUnprivileged([] {
        HANDLE shared = OpenSemaphoreA(SYNCHRONIZE | SEMAPHORE_MODIFY_STATE, FALSE, "Global\\ForEveryone");
        if (!shared || !ReleaseSemaphore(shared, 1, nullptr)) return 1;
        // The semaphore this process created for itself is refused to the other account with
        // ERROR_ACCESS_DENIED.
        if (OpenSemaphoreA(SYNCHRONIZE, FALSE, "Global\\OwnerOnly") != 0 || GetLastError() != ERROR_ACCESS_DENIED) return 2;
        // Only the owner may change who may use it.
        auto file = NamedSemaphore::RootFolder() / "global" / "ForEveryone";
        // The other account may use the shared semaphore but may not chmod its file, which it does
        // not own.
        if (::chmod(file.c_str(), 0600) == 0) return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    HANDLE shared = OpenSemaphoreA(SEMAPHORE_QUERY_STATE, FALSE, "Global\\ForEveryone");
    // The single release made by the other account shows here as a count of 1, up from 0.
    EXPECT_EQ(CountsOf(shared).CurrentCount, 1);
}

}  // namespace
}  // namespace orvex::win32
