/*
 * Exercises clsSemaphore against named semaphores. Initialize cleans and cuts the name it is given
 * and writes the cleaned form back into the caller's string. It then creates the semaphore, or
 * opens one that already has that name, and the counts, queries and IsSemaphore work on that
 * semaphore. A semaphore lasts only while some handle to it is open, unless the handle was
 * protected, so most tests use scope to close their objects. The last two tests look at the files
 * behind global semaphores and at what another account can see of them.
 */
#include "updater/clsSemaphore.h"

#include "platform/runtime/Conversions.h"
#include "platform/win32/NamedSemaphore.h"

#include "platform/win32/Handles.h"
#include "platform/win32/SemaphoreApi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::updater {
namespace {

TEST(Semaphore, InitializeCleansTheNameAndCreatesAGlobalSemaphore) {
    clsSemaphore semaphore;
    std::string name = "C:\\Apps\\Example.exe";
    // An initial count of -5 and a maximum of 0 are both accepted: the checks below show the
    // initial count raised to 0 and the maximum raised to 1.
    ASSERT_TRUE(semaphore.Initialize(name, -5, 0, true, false));
    // Initialize takes the name by reference and removes its backslashes, so "C:\Apps\Example.exe"
    // comes back as "C:AppsExample.exe".
    EXPECT_EQ(name, "C:AppsExample.exe");
    EXPECT_EQ(semaphore.SemaphoreName(), "C:AppsExample.exe");
    EXPECT_NE(semaphore.SemaphoreHandle(), 0u);
    EXPECT_EQ(semaphore.SemInitialCount(), 0);
    EXPECT_EQ(runtime::CLng(semaphore.SemMaxCount()), 1);
    EXPECT_TRUE(runtime::CBool(semaphore.IsSemGlobal()));
    EXPECT_EQ(semaphore.QueryName(), "\\BaseNamedObjects\\C:AppsExample.exe");
    // IsSemaphore looks only in the scope that its second argument selects, and it does not clean
    // the name. So only the cleaned name in the global scope is found.
    EXPECT_TRUE(clsSemaphore().IsSemaphore("C:AppsExample.exe", true));
    EXPECT_FALSE(clsSemaphore().IsSemaphore("C:AppsExample.exe", false));
    EXPECT_FALSE(clsSemaphore().IsSemaphore("C:\\Apps\\Example.exe", true));
}

TEST(Semaphore, RefusedNamesChangeNothing) {
    clsSemaphore semaphore;
    std::string held = "Held";
    ASSERT_TRUE(semaphore.Initialize(held, 1, 3, false, false));
    // A whitespace-only name, a name of only backslashes (empty once cleaned) and an empty name
    // are each refused. The object keeps its earlier name, scope and handle.
    for (std::string name : {"   ", "\\\\\\", ""}) {
        EXPECT_FALSE(semaphore.Initialize(name, 0, 1, true, false));
        EXPECT_EQ(semaphore.SemaphoreName(), "Held");
        EXPECT_FALSE(runtime::CBool(semaphore.IsSemGlobal()));
        EXPECT_NE(semaphore.SemaphoreHandle(), 0u);
    }
}

TEST(Semaphore, LongNamesAreCutForInitializeButNotForIsSemaphore) {
    // 250 'a', one backslash and 20 'b' make 271 characters. Removing the backslash leaves 270,
    // and Initialize keeps the first 260, so 10 'b' remain.
    const std::string longName = std::string(250, 'a') + "\\" + std::string(20, 'b');
    std::string name = longName;
    clsSemaphore semaphore;
    ASSERT_TRUE(semaphore.Initialize(name, 0, 1, true, false));
    EXPECT_EQ(name, std::string(250, 'a') + std::string(10, 'b'));
    EXPECT_TRUE(clsSemaphore().IsSemaphore(name, true));
    // IsSemaphore does not cut names, so the uncut 270-character name matches nothing.
    EXPECT_FALSE(clsSemaphore().IsSemaphore(std::string(250, 'a') + std::string(20, 'b'), true));
}

TEST(Semaphore, CountsAndQueries) {
    clsSemaphore semaphore;
    // -7 marks previous so the checks can see that failed calls leave it untouched.
    int32_t previous = -7;
    // Before Initialize there is no semaphore: both count changes fail and every query returns -1
    // or an empty name.
    EXPECT_FALSE(semaphore.Increment(1, previous));
    EXPECT_FALSE(semaphore.Decrement());
    EXPECT_EQ(previous, -7);
    EXPECT_EQ(semaphore.QueryCurrentValue(), -1);
    EXPECT_EQ(semaphore.QueryMaxValue(), -1);
    EXPECT_EQ(semaphore.QueryHandleCount(), -1);
    EXPECT_EQ(semaphore.QueryName(), "");

    std::string name = "Counter";
    ASSERT_TRUE(semaphore.Initialize(name, 1, 2, false, false));
    EXPECT_FALSE(runtime::CBool(semaphore.IsSemGlobal()));
    EXPECT_NE(semaphore.QueryName().find("\\Sessions\\"), std::string::npos);
    EXPECT_EQ(semaphore.QueryCurrentValue(), 1);
    EXPECT_EQ(semaphore.QueryMaxValue(), 2);
    // With count 1 and maximum 2, Increment(1) succeeds and reports the count before it, which is
    // 1. The count is now 2, so the next Increment would exceed the maximum and fails.
    EXPECT_TRUE(semaphore.Increment(1, previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(semaphore.Increment(1, previous));  // would pass the maximum
    EXPECT_EQ(previous, 1);
    EXPECT_TRUE(semaphore.Decrement());
    EXPECT_TRUE(semaphore.Decrement());
    // Two Decrements take the count from 2 to 0. A third fails at once instead of waiting, and the
    // count stays 0.
    EXPECT_FALSE(semaphore.Decrement());
    EXPECT_EQ(semaphore.QueryCurrentValue(), 0);

    // A second object opens the same semaphore: its own counts are not applied, and both handles count.
    clsSemaphore second;
    std::string same = "Counter";
    ASSERT_TRUE(second.Initialize(same, 0, 9, false, false));
    // The existing semaphore's maximum of 2 is reported, not the 9 that this object asked for.
    EXPECT_EQ(runtime::CLng(second.SemMaxCount()), 2);
    EXPECT_EQ(second.SemInitialCount(), 0);
    EXPECT_EQ(second.QueryCurrentValue(), 0);
    EXPECT_FALSE(runtime::CBool(second.IsSemGlobal()));
    // Each object holds its own handle, so both see a handle count of 2.
    EXPECT_EQ(semaphore.QueryHandleCount(), 2);
    EXPECT_EQ(second.QueryHandleCount(), 2);
}

TEST(Semaphore, CreationFailsWhenTheInitialCountPassesTheMaximum) {
    clsSemaphore semaphore;
    std::string name = "TooMany";
    // An initial count of 5 above the maximum of 2 fails, leaves no handle and creates no
    // semaphore of that name.
    EXPECT_FALSE(semaphore.Initialize(name, 5, 2, true, false));
    EXPECT_EQ(semaphore.SemaphoreHandle(), 0u);
    EXPECT_FALSE(clsSemaphore().IsSemaphore("TooMany", true));
}

TEST(Semaphore, TheSemaphoreVanishesWithItsLastHandleUnlessTheHandleIsProtected) {
    std::string name = "Held";
    {
        clsSemaphore semaphore;
        // With the fifth argument false, security is off, and closing the handle at scope end
        // removes the semaphore.
        ASSERT_TRUE(semaphore.Initialize(name, 0, 1, true, false));
        EXPECT_FALSE(semaphore.SemaphoreSecurityEnabled());
    }
    EXPECT_FALSE(clsSemaphore().IsSemaphore("Held", true));
    std::string protectedName = "Protected";
    {
        clsSemaphore semaphore;
        // With the fifth argument true, the handle stays open after the object is destroyed. The
        // setter can turn this off, so it is set back to true before the scope ends to keep the
        // semaphore for the check below.
        ASSERT_TRUE(semaphore.Initialize(protectedName, 0, 1, true, true));
        EXPECT_TRUE(semaphore.SemaphoreSecurityEnabled());
        semaphore.SemaphoreSecurityEnabled(false);
        EXPECT_FALSE(semaphore.SemaphoreSecurityEnabled());
        semaphore.SemaphoreSecurityEnabled(true);
    }
    EXPECT_TRUE(clsSemaphore().IsSemaphore("Protected", true)) << "a protected handle stays open";
}

TEST(Semaphore, AGlobalSemaphoreIsOpenToEveryAccount) {
    clsSemaphore semaphore;
    std::string name = "Shared";
    ASSERT_TRUE(semaphore.Initialize(name, 0, 1, true, false));
    // Global semaphores are backed by entries in the global folder under RootFolder(). Dot-files
    // there are skipped, and every other entry must be readable and writable by others.
    const auto folder = win32::NamedSemaphore::RootFolder() / "global";
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".")) continue;
        const auto permissions = entry.status().permissions();
        EXPECT_NE(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
        EXPECT_NE(permissions & std::filesystem::perms::others_write, std::filesystem::perms::none);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST(Semaphore, AnotherAccountSeesAGlobalSemaphoreOnlyWhenEveryAccountMayUseIt) {
    // Switching the child to another user id needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another account needs root";
    namespace fs = std::filesystem;
    // Adds search permission for group and others on the test folder, so the other account can
    // reach the semaphore files beneath it.
    fs::permissions(orvex::testing::TestEnvironment::Folder(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    clsSemaphore everyone;
    std::string name = "Everyone";
    ASSERT_TRUE(everyone.Initialize(name, 0, 1, true, false));
    // Made directly with null security attributes rather than through clsSemaphore, this semaphore
    // is expected to stay hidden from other accounts.
    const win32::HANDLE ownerOnly = win32::CreateSemaphoreA(nullptr, 0, 1, "Global\\OwnerOnly");
    ASSERT_NE(ownerOnly, 0u);

    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code 100 marks a failed switch of account. Otherwise bit 1 says Everyone was seen
        // and bit 2 says OwnerOnly was seen.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit((clsSemaphore().IsSemaphore("Everyone", true) ? 1 : 0) |
                (clsSemaphore().IsSemaphore("OwnerOnly", true) ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "1: the open semaphore is seen, 2: the owner's own one is seen";
    // The owner still sees its own semaphore, so the child's miss comes from its account and not
    // from the semaphore being gone.
    EXPECT_TRUE(clsSemaphore().IsSemaphore("OwnerOnly", true));
    win32::CloseHandle(ownerOnly);
}

}  // namespace
}  // namespace orvex::updater
