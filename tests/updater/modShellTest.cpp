/*
 * Starts a small shell script through modShell and checks the folder it ran in. ShellTo with no
 * folder uses the process's current folder, and with "C:\\Work" it uses that folder as mapped by
 * win32::Paths::ToLinux. The script writes its pwd to the file named by WHEREAMI_OUT. The started
 * programs may finish after ShellTo returns, so their output is read through WaitForText.
 * ShellExecuteFile on a file that does not exist returns SE_ERR_FNF.
 */
#include "updater/modShell.h"

#include "platform/win32/Paths.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"
#include "tests/updater/TestFiles.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <unistd.h>

namespace orvex::updater {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using namespace testfiles;

// The text a started program wrote, once it has written it (within a deadline).
std::string WaitForText(const fs::path& file) {
    // Waits until the file has some text, then reads it again for the result.
    orvex::testing::WaitUntil([&] { return !Contents(file).empty(); }, {file.parent_path()});
    return Contents(file);
}

TEST(Shell, StartsProgramsInTheGivenOrTheCurrentFolder) {
    const fs::path scratch = TestEnvironment::Scratch();
    const fs::path program = scratch / "whereami";
    Write(program, "#!/bin/sh\npwd > \"$WHEREAMI_OUT\"\n");
    // owner_all makes the script executable; without it the script could not be started.
    fs::permissions(program, fs::perms::owner_all);
    const fs::path current = scratch / "current";
    const fs::path work = win32::Paths::ToLinux("C:\\Work");
    fs::create_directories(current);
    fs::create_directories(work);
    const fs::path before = fs::current_path();
    // The current folder is changed before the first start and restored after the last, so the
    // start given no folder must report the current one.
    fs::current_path(current);

    ::setenv("WHEREAMI_OUT", (scratch / "empty-folder.txt").c_str(), 1);
    // WHEREAMI_OUT is changed between the two starts so that each script writes to its own file.
    modShell::ShellTo(program.string());
    ::setenv("WHEREAMI_OUT", (scratch / "given-folder.txt").c_str(), 1);
    modShell::ShellTo(program.string(), "", "C:\\Work", win32::SW_HIDE, 0);
    const int32_t missing = modShell::ShellExecuteFile(0, "open", (scratch / "missing").string(), "", "", win32::SW_SHOW);
    ::unsetenv("WHEREAMI_OUT");
    fs::current_path(before);

    EXPECT_EQ(WaitForText(scratch / "empty-folder.txt"), current.string() + "\n");
    EXPECT_EQ(WaitForText(scratch / "given-folder.txt"), work.string() + "\n");
    EXPECT_EQ(missing, win32::SE_ERR_FNF);
}

}  // namespace
}  // namespace orvex::updater
