/*
 * Checks modReplaceFile::ReplaceFile, which copies a source file over a destination. A reader that
 * opened the old file keeps reading the old contents, no staged copy is left behind, and failures
 * raise runtime::Error with a number while the destination stays as it was. It also checks file
 * modes and that only regular files are accepted as the source.
 */
#include "updater/modReplaceFile.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileFaults.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestEnvironment.h"
#include "tests/updater/TestFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using namespace testfiles;

TEST(ReplaceFile, PutsTheNewFileInPlaceWhileTheOldOneStaysReadable) {
    const fs::path folder = TestEnvironment::Scratch();
    Write(folder / "new.txt", "new contents");
    Write(folder / "installed.txt", "old contents");
    // Opened before the replacement. Its later reads show that the old file is swapped out rather
    // than rewritten in place.
    std::ifstream stillOpen(folder / "installed.txt", std::ios::binary);

    modReplaceFile::ReplaceFile((folder / "new.txt").string(), (folder / "installed.txt").string());

    EXPECT_EQ(Contents(folder / "installed.txt"), "new contents");
    std::ostringstream seenByHolder;
    seenByHolder << stillOpen.rdbuf();
    EXPECT_EQ(seenByHolder.str(), "old contents");
    // Exactly the two files, so no temporary copy is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(ReplaceFile, FailureRaisesTheRuntimeErrorAndLeavesTheDestinationAlone) {
    const fs::path folder = TestEnvironment::Scratch();
    Write(folder / "new.txt", "new contents");
    Write(folder / "installed.txt", "old contents");
    struct Case {
        std::string source, destination;
        int32_t number;
        bool injected;
    };
    // Expected error numbers: 53 for a missing source, 76 for a missing destination folder, and 70
    // for a fault injected into the copy step.
    const Case cases[] = {
        {(folder / "missing.txt").string(), (folder / "installed.txt").string(), 53, false},
        {(folder / "new.txt").string(), (folder / "no folder" / "installed.txt").string(), 76, false},
        {(folder / "new.txt").string(), (folder / "installed.txt").string(), 70, true},
    };
    for (const Case& c : cases) {
        // The fault exists only for the injected case and is removed when the iteration ends.
        std::optional<win32::ScopedFileFault> fault;
        if (c.injected) fault.emplace(win32::FileOperation::Copy, "", c.number);
        try {
            modReplaceFile::ReplaceFile(c.source, c.destination);
            ADD_FAILURE() << "no error for " << c.source << " -> " << c.destination;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), c.number) << c.source << " -> " << c.destination;
        }
        // Whatever failed, the old contents and the two-file folder are untouched.
        EXPECT_EQ(Contents(folder / "installed.txt"), "old contents");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
}

TEST(ReplaceFile, AReplacedFileKeepsItsModeAndAnAddedOneTakesTheNewFiles) {
    const fs::path folder = TestEnvironment::Scratch();
    Write(folder / "program", "new program");
    fs::permissions(folder / "program", fs::perms(0755));
    Write(folder / "installed", "old program");
    fs::permissions(folder / "installed", fs::perms(0700));
    struct Case {
        std::string destination;
        fs::perms mode;
    };
    // Replacing keeps the existing destination's 0700, while a new destination takes the source's
    // 0755.
    for (const Case& c : {Case{"installed", fs::perms(0700)}, Case{"added", fs::perms(0755)}}) {
        modReplaceFile::ReplaceFile((folder / "program").string(), (folder / c.destination).string());
        EXPECT_EQ(Contents(folder / c.destination), "new program") << c.destination;
        // Masked with perms::all so only the permission bits are compared.
        EXPECT_EQ(fs::status(folder / c.destination).permissions() & fs::perms::all, c.mode) << c.destination;
    }
}

// The new file must be a regular file: a named pipe without a writer or a device is refused at once
// (75) instead of waiting or copying without end, a folder is no file (53), and nothing is staged or
// changed. A file of several chunks arrives whole.
TEST(ReplaceFile, OnlyARegularFileIsCopiedAndAPipeIsNeverWaitedFor) {
    const fs::path folder = TestEnvironment::Scratch();
    Write(folder / "installed.bin", "old program");
    ASSERT_EQ(::mkfifo((folder / "pipe.bin").c_str(), 0600), 0);
    fs::create_directory(folder / "folder.bin");
    const struct {
        fs::path source;
        int32_t number;
    } cases[] = {{folder / "pipe.bin", 75}, {"/dev/zero", 75}, {folder / "folder.bin", 53}};
    for (const auto& c : cases) {
        EXPECT_EQ(orvex::testing::ErrorOf([&] { modReplaceFile::ReplaceFile(c.source.string(), (folder / "installed.bin").string()); }),
                  c.number)
            << c.source;
        EXPECT_EQ(Contents(folder / "installed.bin"), "old program");
        // installed.bin, pipe.bin and folder.bin: nothing else was created.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3) << "no staged copy";
    }

    // 3 << 20 is 3,145,728 bytes; the trailing "the end" shows that the last bytes arrived too.
    std::string program(3 << 20, 'a');
    program += "the end";
    Write(folder / "new.bin", program);
    modReplaceFile::ReplaceFile((folder / "new.bin").string(), (folder / "installed.bin").string());
    EXPECT_EQ(Contents(folder / "installed.bin"), program);
}

}  // namespace
}  // namespace orvex::updater
