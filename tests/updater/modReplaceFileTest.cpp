#include "updater/modReplaceFile.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileFaults.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"
#include "tests/updater/TestFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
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
    std::ifstream stillOpen(folder / "installed.txt", std::ios::binary);

    modReplaceFile::ReplaceFile((folder / "new.txt").string(), (folder / "installed.txt").string());

    EXPECT_EQ(Contents(folder / "installed.txt"), "new contents");
    std::ostringstream seenByHolder;
    seenByHolder << stillOpen.rdbuf();
    EXPECT_EQ(seenByHolder.str(), "old contents");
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
    const Case cases[] = {
        {(folder / "missing.txt").string(), (folder / "installed.txt").string(), 53, false},
        {(folder / "new.txt").string(), (folder / "no folder" / "installed.txt").string(), 76, false},
        {(folder / "new.txt").string(), (folder / "installed.txt").string(), 70, true},
    };
    for (const Case& c : cases) {
        std::optional<win32::ScopedFileFault> fault;
        if (c.injected) fault.emplace(win32::FileOperation::Copy, "", c.number);
        try {
            modReplaceFile::ReplaceFile(c.source, c.destination);
            ADD_FAILURE() << "no error for " << c.source << " -> " << c.destination;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number(), c.number) << c.source << " -> " << c.destination;
        }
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
    for (const Case& c : {Case{"installed", fs::perms(0700)}, Case{"added", fs::perms(0755)}}) {
        modReplaceFile::ReplaceFile((folder / "program").string(), (folder / c.destination).string());
        EXPECT_EQ(Contents(folder / c.destination), "new program") << c.destination;
        EXPECT_EQ(fs::status(folder / c.destination).permissions() & fs::perms::all, c.mode) << c.destination;
    }
}

// The copy streams: what the new file has given so far is already in the staged copy while the rest is
// still to come, so a file larger than memory can be copied. The new file is a named pipe the test
// writes, which holds the copy between its chunks for as long as the test wants.
TEST(ReplaceFile, CopiesTheNewFileInChunksAsItIsRead) {
    const fs::path folder = TestEnvironment::Scratch();
    const fs::path source = folder / "new.bin";
    ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
    Write(folder / "installed.bin", "old program");
    const auto staged = [&]() -> fs::path {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != source && entry.path().filename() != "installed.bin") return entry.path();
        return {};
    };
    std::thread copy([&] {
        try {
            modReplaceFile::ReplaceFile(source.string(), (folder / "installed.bin").string());
        } catch (const runtime::Error& error) {
            ADD_FAILURE() << error.Description();
        }
    });
    const int writer = ::open(source.c_str(), O_WRONLY);  // meets the copy as it opens the new file
    const std::string first(300000, 'a'), rest(200000, 'b');
    const bool firstWritten = ::write(writer, first.data(), first.size()) == static_cast<ssize_t>(first.size());
    const bool streamed = orvex::testing::WaitUntil(
        [&] { return !staged().empty() && Contents(staged()) == first; }, {folder});
    EXPECT_EQ(Contents(folder / "installed.bin"), "old program");
    const bool restWritten = ::write(writer, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
    ::close(writer);
    copy.join();
    EXPECT_TRUE(firstWritten && restWritten);
    EXPECT_TRUE(streamed) << "the first part was not in the staged copy before the new file ended";
    EXPECT_EQ(Contents(folder / "installed.bin"), first + rest);
}

}  // namespace
}  // namespace orvex::updater
