/*
 * Tests FileReplacement, which writes new contents to a temporary file in the target's folder and
 * renames it over the old one. The fixture makes a world-writable folder holding report.csv with
 * "old", and Names lists that folder so each test can check that no temporary is left. The cases
 * cover keeping the mode, owner and links; failing at each step; refusals checked under an
 * unprivileged account; the mode the temporary is created with; devices and pipes; and the strays
 * a killed writer leaves, which RemoveStrays clears.
 */
#include "platform/runtime/Error.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/FileSystem.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestEnvironment.h"
#include "tests/win32/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <iterator>
#include <optional>
#include <thread>
#include <unistd.h>

namespace orvex::win32 {
namespace {

namespace fs = std::filesystem;

using orvex::testing::ErrorOf;

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reachable by the unprivileged account of the permission checks.
        ::chmod(testing::TestEnvironment::Folder().c_str(), 0755);
        // Mode 0777 lets the unprivileged account create temporaries here; the refusal tests lower
        // it and then raise it again.
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0777);
        Write(target, "old");
    }
    static void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    static std::string Read(const fs::path& file) { return FileSystem::ReadAllBytes(file.string()); }
    // A failed stat is ignored and gives a zeroed struct.
    static struct stat StatOf(const fs::path& file) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info;
    }
    // Every name in the folder: a replacement that failed leaves nothing behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const fs::path folder = testing::TestEnvironment::Scratch() / "files";
    const fs::path target = folder / "report.csv";
};

TEST_F(FileReplacementTest, ReplacesTheFileKeepingModeOwnerAndLinks) {
    ::chmod(target.c_str(), 0640);
    // The file is given to another owner to check that the new file gets the same owner; chown to
    // another account needs root rights, hence the ASSERT.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    fs::create_symlink("report.csv", folder / "link.csv");
    fs::create_hard_link(target, folder / "hard.csv");
    auto before = StatOf(target);

    // Replacing through the symlink writes to the file it points at and leaves the link itself in
    // place.
    FileReplacement::Replace(folder / "link.csv", std::string("new"));

    auto after = StatOf(target);
    EXPECT_EQ(Read(target), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "link.csv"));
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the name
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(Read(folder / "hard.csv"), "old");  // the rename breaks the hard link
    EXPECT_EQ(Names(), (std::vector<std::string>{"hard.csv", "link.csv", "report.csv"}));

    // The writer form passes the open temporary's descriptor to the callback; a name with no file
    // yet is simply created.
    FileReplacement::Replace(folder / "new.csv", [](int fd) { ASSERT_EQ(::write(fd, "made", 4), 4); });
    EXPECT_EQ(Read(folder / "new.csv"), "made");
    // A dangling link is followed, so its target is created instead of the link being replaced.
    fs::create_symlink("missing.csv", folder / "dangling.csv");
    FileReplacement::Replace(folder / "dangling.csv", std::string("through"));
    EXPECT_EQ(Read(folder / "missing.csv"), "through");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.csv"));
}

TEST_F(FileReplacementTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        std::function<void()> replace;
        int32_t error;
    } cases[] = {
        {"disk full on flush", [&] {
             // The flush of the target fails with DiskFull, which ErrorOf reports as 61.
             ScopedFileFault fault(FileOperation::Flush, target.string(), runtime::err::DiskFull);
             FileReplacement::Replace(target, std::string("new"));
         }, 61},
        {"rename fails", [&] {
             // The empty path lets the fault hit the rename even though the temporary's name is
             // not known here.
             ScopedFileFault fault(FileOperation::Rename, "", runtime::err::DeviceIOError);
             FileReplacement::Replace(target, std::string("new"));
         }, 57},
        {"writer fails", [&] {
             // An error raised inside the writer ends the replacement with that error, and the
             // temporary it had begun is removed.
             FileReplacement::Replace(target, [](int fd) {
                 ASSERT_EQ(::write(fd, "ne", 2), 2);
                 runtime::Raise(runtime::err::DiskFull);
             });
         }, 61},
        {"abandoned", [&] {
             // A FileReplacement that is written but never completed is destroyed without an error
             // and leaves the old file.
             FileReplacement replacement(target);
             replacement.Write("new");
         }, 0},
        {"target is a folder", [&] { FileReplacement::Replace(folder, std::string("new")); }, 75},
        {"folder missing", [&] { FileReplacement::Replace(folder / "none" / "x.csv", std::string("new")); }, 76},
    };
    for (const auto& c : cases) {
        // Each case must give its number, leave report.csv holding "old", and leave it as the only
        // name in the folder.
        EXPECT_EQ(ErrorOf(c.replace), c.error) << c.what;
        EXPECT_EQ(Read(target), "old") << c.what;
        EXPECT_EQ(Names(), std::vector<std::string>{"report.csv"}) << c.what;
    }
}

TEST_F(FileReplacementTest, AFileThatCannotBeReplacedWholeIsRefusedAndNeverWrittenInPlace) {
    // A read-only file is refused and kept.
    ::chmod(target.c_str(), 0444);
    // Run as the unprivileged account, because file modes do not restrain a root process.
    EXPECT_EQ(RunUnprivileged([&] { return ErrorOf([&] { FileReplacement::Replace(target, std::string("new")); }); }),
              70);
    EXPECT_EQ(Read(target), "old");

    // A writable file in a folder that refuses a temporary file, and another account's file in a sticky
    // folder (which lets it be written but not renamed over): 70, the old file whole and the same file.
    ::chmod(target.c_str(), 0666);
    const auto before = StatOf(target);
    for (const mode_t folderMode : {0555, 01777}) {
        ::chmod(folder.c_str(), folderMode);
        EXPECT_EQ(RunUnprivileged([&] { return ErrorOf([&] { FileReplacement::Replace(target, std::string("new")); }); }),
                  70)
            << std::oct << folderMode;
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(StatOf(target).st_ino, before.st_ino);
    }
    ::chmod(folder.c_str(), 0555);
    // A new name in a folder where no file can be created is refused the same way.
    EXPECT_EQ(RunUnprivileged([&] {
                  return ErrorOf([&] { FileReplacement::Replace(folder / "other.csv", std::string("x")); });
              }),
              70);
    ::chmod(folder.c_str(), 0777);
    // None of the refused attempts leaves a temporary behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"report.csv"});
}

// The temporary file is created with the mode the new file ends with, so that nobody can open it in
// between with the looser mode the umask would give: a private file is never readable by others.
TEST_F(FileReplacementTest, TheNewFileIsCreatedWithItsFinalMode) {
    ::chmod(target.c_str(), 0600);
    // With umask 0 the observed mode depends only on what FileReplacement asks for; the old umask
    // is restored after the loop.
    const mode_t umask = ::umask(0);
    struct {
        std::optional<mode_t> asked;
        mode_t seen = 0;
    } cases[] = {{std::nullopt}, {0640}};
    for (auto& c : cases) {
        FileReplacement::Replace(
            target,
            [&](int fd) {
                struct stat info {};
                ::fstat(fd, &info);
                // fstat on the still-open temporary shows the mode it was created with, before any
                // rename.
                c.seen = info.st_mode & 07777;
            },
            c.asked);
    }
    ::umask(umask);
    EXPECT_EQ(cases[0].seen, 0600u) << "the old file's mode";
    EXPECT_EQ(cases[1].seen, 0640u) << "the mode asked for";
    // The second replacement, which asked for 0640, is the one that leaves the target.
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
}

TEST_F(FileReplacementTest, DevicesAndPipesAreWrittenInPlaceAndAPipeNobodyReadsFailsAtOnce) {
    // Writing through a link to /dev/full fails with 61, as DiskFull does, and the link stays,
    // because a device is written in place.
    fs::create_symlink("/dev/full", folder / "full.csv");
    EXPECT_EQ(ErrorOf([&] { FileReplacement::Replace(folder / "full.csv", std::string("new")); }), 61);
    EXPECT_TRUE(fs::is_symlink(folder / "full.csv"));

    const fs::path pipe = folder / "pipe.csv";
    // With no reader on the FIFO, the write fails at once with 57 instead of blocking.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { FileReplacement::Replace(pipe, std::string("nobody reads")); }), 57);
    std::string received;
    std::thread reader([&] {  // a pipe is read as a stream: ReadAllBytes takes regular files only
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // The reader opens the pipe in its own time: the writer tries until it is there.
    int32_t error = 57;
    while (error == 57) error = ErrorOf([&] { FileReplacement::Replace(pipe, std::string("through the pipe")); });
    // The reader reads until the writer closes the pipe, so after join received holds the whole
    // stream.
    reader.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(received, "through the pipe");
    // The FIFO was written through, not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(FileReplacementTest, AKilledWriterLeavesTheOldFileAndAStrayTheNextWriterRemoves) {
    // The writer runs in a forked child, so SIGKILL ends only that child, mid-write and before the
    // rename.
    pid_t child = ::fork();
    if (child == 0) {
        FileReplacement::Replace(target, [](int fd) {
            // The child is killed only after two bytes are in the temporary, so a partial
            // temporary is left.
            if (::write(fd, "ne", 2) == 2) ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read(target), "old");
    // The two names are report.csv and the one temporary the killed child left.
    ASSERT_EQ(Names().size(), 2u);

    // Only temporaries of this very file go; look-alikes of other files stay.
    const std::vector<std::string> others{".report.csv.tmp-1.tmp-2-3", ".report.csv.tmp-x", "report.csv.tmp-1-2"};
    for (const auto& name : others) Write(folder / name, "keep");
    // Only the killed writer's temporary may go; all three look-alikes and report.csv must remain.
    FileReplacement::RemoveStrays(target);
    std::vector<std::string> expected = others;
    expected.push_back("report.csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

}  // namespace
}  // namespace orvex::win32
