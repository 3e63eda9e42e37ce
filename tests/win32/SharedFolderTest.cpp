#include "platform/runtime/Error.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SemaphoreApi.h"
#include "platform/win32/SharedFolder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::win32 {
namespace {

namespace fs = std::filesystem;
using testing::TestEnvironment;

constexpr uid_t Nobody = 65534;

// Folders and links as another account (nobody) could have prepared them before a root-run program
// came; the file the links point at must keep its mode, owner and content, and a missing one must not
// be made.
class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to stand for the program another account tries to misuse";
        std::ofstream(victim) << "secret";
        ::chmod(victim.c_str(), 0600);
    }

    // A folder of `owner` with `mode`, as that account would have made it.
    static void Folder(const fs::path& folder, uid_t owner, mode_t mode) {
        fs::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
    }
    static void Link(const fs::path& target, const fs::path& link) {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), Nobody, Nobody), 0);
    }
    void ExpectVictimUntouched(const std::string& what) const {
        struct stat info {};
        ASSERT_EQ(::stat(victim.c_str(), &info), 0) << what;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << what;
        EXPECT_EQ(info.st_uid, 0u) << what;
        std::string text;
        std::getline(std::ifstream(victim), text);
        EXPECT_EQ(text, "secret") << what;
        EXPECT_FALSE(fs::exists(missing)) << what;
    }

    const fs::path scratch = TestEnvironment::Scratch();
    const fs::path victim = scratch / "victim";
    const fs::path missing = scratch / "missing";
};

TEST_F(SharedFolderTest, ASemaphoreFolderAnotherAccountPreparedIsRefused) {
    const struct {
        const char* what;
        std::function<void(const fs::path& root)> prepare;
    } cases[] = {
        {"root folder and namespace of another account, lock linked to a file",
         [&](const fs::path& root) {
             Folder(root, Nobody, 01777);
             Folder(root / "global", Nobody, 01777);
             Link(victim, root / "global" / ".lock");
         }},
        {"lock linked to a missing file",
         [&](const fs::path& root) {
             Folder(root, Nobody, 01777);
             Folder(root / "global", Nobody, 01777);
             Link(missing, root / "global" / ".lock");
         }},
        {"root's folder that every account may write, without the sticky bit",
         [&](const fs::path& root) {
             Folder(root, 0, 0777);
             Folder(root / "global", 0, 0777);
             Link(victim, root / "global" / ".lock");
         }},
        {"namespace of another account in a sound root folder",
         [&](const fs::path& root) {
             Folder(root, 0, 01777);
             Folder(root / "global", Nobody, 0755);
             Link(victim, root / "global" / ".lock");
         }},
        {"namespace that is a link to another account's folder",
         [&](const fs::path& root) {
             Folder(root, 0, 01777);
             Folder(scratch / "elsewhere", 0, 01777);
             Link(victim, scratch / "elsewhere" / ".lock");
             Link(scratch / "elsewhere", root / "global");
         }},
        {"a link as the lock in a sound sticky folder",
         [&](const fs::path& root) {
             Folder(root, 0, 01777);
             Folder(root / "global", 0, 01777);
             Link(victim, root / "global" / ".lock");
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        const fs::path root = scratch / ("semaphores-" + std::to_string(++number));
        c.prepare(root);
        ::setenv("ORVEX_SEMAPHORE_DIR", root.c_str(), 1);
        const HANDLE handle = CreateSemaphoreA(nullptr, 0, 1, "Global\\Prepared");
        EXPECT_EQ(handle, 0u) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
        ExpectVictimUntouched(c.what);
    }
}

TEST_F(SharedFolderTest, AMachineRootAnotherAccountPreparedIsRefusedNamingTheFolder) {
    const fs::path root = scratch / "machine";
    Folder(root, 0, 0755);
    Folder(root / "registry", Nobody, 0755);
    Link(victim, root / "registry" / "machine.reg.lock");
    ::setenv("ORVEX_ROOT", root.c_str(), 1);
    try {
        Registry::SetValue(RegistryRoot::LocalMachine, "Software", "X", RegistryValue::DWord(1));
        ADD_FAILURE() << "the change was made";
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), runtime::err::PermissionDenied);
        EXPECT_NE(error.Description().find((root / "registry").string()), std::string::npos) << error.Description();
    }
    ExpectVictimUntouched("machine hive's lock");
    EXPECT_FALSE(fs::exists(root / "registry" / "machine.reg"));
}

// A machine hive in a registry folder every account may write (sticky, as a shared machine's may be) is
// never written through a link another account put in its place.
TEST_F(SharedFolderTest, AHiveIsNeverWrittenThroughAnotherAccountsLink) {
    const fs::path root = scratch / "machine";
    Folder(root, 0, 0755);
    Folder(root / "registry", 0, 01777);
    Link(missing, root / "registry" / "machine.reg");
    ::setenv("ORVEX_ROOT", root.c_str(), 1);
    try {
        Registry::SetValue(RegistryRoot::LocalMachine, "Software", "X", RegistryValue::DWord(1));
        ADD_FAILURE() << "the change was made";
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), runtime::err::PermissionDenied);
    }
    ExpectVictimUntouched("machine hive");
    EXPECT_TRUE(fs::is_symlink(root / "registry" / "machine.reg"));
}

// A hive is read by the rule it is written by: through a link another account put in its place in a
// registry folder every account may write, the values that account planted are never read (70, as the
// writer refuses it); through a link of this program's own account, the hive it points at is read.
TEST_F(SharedFolderTest, AHiveIsReadOnlyThroughTheLinksItsWriterFollows) {
    const fs::path root = scratch / "machine";
    Folder(root, 0, 0755);
    Folder(root / "registry", 0, 01777);
    ::setenv("ORVEX_ROOT", root.c_str(), 1);
    const fs::path planted = scratch / "planted.reg";
    std::ofstream(planted) << "[Software]\n\"X\"=\"planted\"\n";
    const struct {
        const char* what;
        uid_t linkOwner;
        int32_t error;
    } cases[] = {
        {"another account's link", Nobody, runtime::err::PermissionDenied},
        {"the program's own link", 0, 0},
    };
    for (const auto& c : cases) {
        const fs::path hive = root / "registry" / "machine.reg";
        fs::remove(hive);
        fs::create_symlink(planted, hive);
        ASSERT_EQ(::lchown(hive.c_str(), c.linkOwner, c.linkOwner), 0);
        try {
            const auto value = Registry::GetValue(RegistryRoot::LocalMachine, "Software", "X");
            EXPECT_EQ(c.error, 0) << c.what << " was followed";
            ASSERT_TRUE(value.has_value()) << c.what;
            EXPECT_EQ(value->ToText(), "planted") << c.what;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), c.error) << c.what;
            EXPECT_NE(error.Description().find(hive.string()), std::string::npos) << error.Description();
        }
    }
}

// What is made in a shared folder has exactly the mode asked for, whatever the umask; what was there
// keeps its own.
TEST_F(SharedFolderTest, FilesAreMadeWithTheirModeAndFoundFilesKeepTheirs) {
    const mode_t umask = ::umask(077);
    const SharedFolder folder(scratch / "made", 01777);
    struct stat info {};
    ASSERT_EQ(::stat((scratch / "made").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 01777u);
    bool created = false;
    int fd = folder.OpenFile("one", O_RDONLY, true, 0644, &created);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(created);
    ::close(fd);
    ASSERT_EQ(::chmod((scratch / "made" / "one").c_str(), 0600), 0);
    fd = folder.OpenFile("one", O_RDONLY, true, 0644, &created);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(created);
    ::close(fd);
    ::umask(umask);
    ASSERT_EQ(::stat((scratch / "made" / "one").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace orvex::win32
