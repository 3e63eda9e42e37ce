/*
 * Checks how modFileTrust judges an updater file and its folders from their owner, type and
 * permission bits. A parameterised suite writes one file per case, sets the file and folder modes,
 * and compares the reason with an expected prefix. Two plain tests cover ownership by another
 * account, symbolic links and missing files, and folders that do not exist yet.
 */
#include "updater/modFileTrust.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;

// One mode case: the folder and file modes are applied with chmod before the file is judged.
struct TrustCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    const char* expected;  // the start of the reason; empty when the file is trusted
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TrustCase& c, std::ostream* out) { *out << c.name; }

class FileTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(FileTrust, JudgesFileAndFolderModes) {
    const TrustCase& c = GetParam();
    const fs::path folder = TestEnvironment::Scratch() / "maker";
    fs::create_directories(folder);
    const fs::path file = folder / "UpdateWardenFilelist.ini";
    std::ofstream(file) << "[Files]\r\n";
    // The file is chmodded before its folder, so the folder's mode is the last change made before
    // judging.
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    // The test's own effective uid is passed as the expected owner, so in these cases only the
    // mode bits can make the file untrusted.
    const std::string reason = modFileTrust::UntrustedReason(file, ::geteuid());
    // Either no reason at all, or rfind at position 0 to require the reason to begin with the
    // prefix. For example, file mode 0664 has the group write bit 020 set, so its reason must
    // begin with "file ".
    if (*c.expected == '\0')
        EXPECT_EQ(reason, "");
    else
        EXPECT_EQ(reason.rfind(c.expected, 0), 0u) << reason;
}

// A folder writable by others is refused at 0777 but accepted at 01777, where only the sticky bit
// differs.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileTrust,
    ::testing::Values(TrustCase{"Private", 0755, 0644, ""},
                      TrustCase{"FileWritableByGroup", 0755, 0664, "file "},
                      TrustCase{"FileWritableByOthers", 0755, 0646, "file "},
                      TrustCase{"FolderWritableByOthers", 0777, 0644, "folder "},
                      TrustCase{"StickyFolder", 01777, 0644, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileTrustOwner, RefusesFilesOfAnotherAccountAndLinks) {
    const fs::path file = TestEnvironment::Scratch() / "PossiblyRunningApps.ini";
    std::ofstream(file) << "[Apps]\r\n";
    // Root picks a fixed other uid; any other account uses its own uid plus one.
    const uid_t someoneElse = ::geteuid() == 0 ? 12345 : ::geteuid() + 1;
    if (::geteuid() == 0) {
        // Root may hand the file to another account: then even root's folders do not save it.
        ASSERT_EQ(::chown(file.c_str(), someoneElse, static_cast<gid_t>(-1)), 0);
        EXPECT_NE(modFileTrust::UntrustedReason(file, 0).find("owned by another account"), std::string::npos);
    } else {
        // An ordinary account's file is another account's file in the eyes of root.
        EXPECT_NE(modFileTrust::UntrustedReason(file, 0).find("owned by another account"), std::string::npos);
    }
    // Even a link the caller owns to a file it owns is refused. A path that does not exist gives
    // some reason, whatever its wording.
    const fs::path link = TestEnvironment::Scratch() / "link.ini";
    fs::create_symlink(file, link);
    EXPECT_NE(modFileTrust::UntrustedReason(link, ::geteuid()).find("symbolic link"), std::string::npos);
    EXPECT_NE(modFileTrust::UntrustedReason(TestEnvironment::Scratch() / "missing.ini", ::geteuid()), "");
}

TEST(FileTrustFolder, JudgesTheNearestExistingFolderAndThoseAbove) {
    const fs::path folder = TestEnvironment::Scratch() / "Temp";
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(modFileTrust::UntrustedFolderReason(folder, ::geteuid()), "");
    // A path whose last parts are not made yet is judged by its nearest existing folder, here the
    // 0755 one.
    EXPECT_EQ(modFileTrust::UntrustedFolderReason(folder / "not yet" / "made", ::geteuid()), "");
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    // Once that folder is 0777, the full reason names the existing folder and not the missing
    // child.
    EXPECT_EQ(modFileTrust::UntrustedFolderReason(folder / "not yet", ::geteuid()),
              "folder " + folder.string() + " is writable by group or others");
}

}  // namespace
}  // namespace orvex::updater
