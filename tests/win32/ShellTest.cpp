/*
 * Checks ShellExecuteA on three paths: starting a program named by a Windows path, handing a
 * document to xdg-open, and the shell codes returned on failure. Each test writes a shell script
 * at the Linux path that Paths::ToLinux gives for a Windows path. The script writes its findings
 * into a named pipe owned by a Report, which the test reads with a deadline, so a program that
 * never runs fails the test rather than hanging it. A result above 32 counts as success; smaller
 * results are the shell error codes.
 */
#include "platform/win32/Paths.h"
#include "platform/win32/Shell.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::win32 {
namespace {

using testing::TestEnvironment;

// A pipe in the file system that the started program reports through; read with a deadline.
class Report {
public:
    Report() : path_(TestEnvironment::Scratch() / "report") {
        ::mkfifo(path_.c_str(), 0600);
        // Opening a FIFO for reading blocks until a writer opens it, unless O_NONBLOCK is given;
        // nonblocking lets the constructor return before the program has started.
        fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~Report() { ::close(fd_); }
    std::string Path() const { return path_.string(); }
    // Everything written until the writer closes, or what came before the deadline.
    std::string Read() {
        // With a nonblocking FIFO, read can return 0 before the writer has even opened it. So a 0
        // only ends the loop once some data has arrived; before that it is ignored and polling
        // goes on. A failed read, such as EAGAIN, just loops. If nothing arrives within 20
        // seconds, the text gathered so far is returned, which may be empty.
        std::string text;
        bool opened = false;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            pollfd ready{fd_, POLLIN, 0};
            // Polls in 100 ms steps so the deadline is checked between waits.
            if (::poll(&ready, 1, 100) <= 0) continue;
            char buffer[256];
            ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                text.append(buffer, static_cast<size_t>(got));
                opened = true;
            } else if (got == 0 && opened) {
                break;
            }
        }
        return text;
    }

private:
    std::filesystem::path path_;
    int fd_;
};

// Creates the parent folders first, because the Windows paths used may map to folders that do not
// yet exist. Mode 0755 makes the script executable.
void WriteScript(const std::filesystem::path& file, const std::string& body) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << body;
    ::chmod(file.c_str(), 0755);
}

TEST(ShellTest, OpenStartsAProgramDetachedInItsFolder) {
    const std::string app = "C:\\Program Files\\Tolvane, Ltd\\Example App.exe";
    // The script keeps $1 and $2 before `set --` replaces them with the words of /proc/$$/stat,
    // whose sixth field is the session id. It then writes four lines: its working folder, what its
    // standard input points at, that session id, and the second argument.
    WriteScript(Paths::ToLinux(app),
                "out=\"$1\"; second=\"$2\"; stat=$(cat /proc/$$/stat); set -- $stat\n"
                "{ pwd; readlink /proc/$$/fd/0; echo \"$6\"; echo \"$second\"; } > \"$out\"\n");
    Report report;
    std::filesystem::create_directories(Paths::ToLinux("C:\\Work"));
    // The report path and "two words" are each quoted, so they must reach the script as two
    // arguments, the second still holding its space.
    EXPECT_GT(ShellExecuteA(0, "open", app, "\"" + report.Path() + "\" \"two words\"", "C:\\Work", SW_SHOW), 32);
    std::istringstream lines(report.Read());
    std::string folder, input, session, second;
    std::getline(lines, folder);
    std::getline(lines, input);
    std::getline(lines, session);
    std::getline(lines, second);
    EXPECT_EQ(folder, Paths::ToLinux("C:\\Work").string());
    EXPECT_EQ(input, "/dev/null");
    EXPECT_FALSE(session.empty());
    // The started program must be in a session of its own, not the test's.
    EXPECT_NE(session, std::to_string(::getsid(0)));  // a session of its own, not ours
    EXPECT_EQ(second, "two words");

    Report again;
    // With an empty verb and an empty folder, the program still starts and runs in the test's
    // current folder. Only the first line, pwd plus a newline, is compared.
    EXPECT_GT(ShellExecuteA(0, "", app, again.Path(), "", SW_SHOW), 32);
    EXPECT_EQ(again.Read().substr(0, std::filesystem::current_path().string().size() + 1),
              std::filesystem::current_path().string() + "\n");
}

TEST(ShellTest, DocumentsGoToXdgOpen) {
    auto bin = TestEnvironment::Scratch() / "bin";
    // This xdg-open script, placed first on PATH, writes its first argument into the file named by
    // ORVEX_TEST_REPORT, so the test sees exactly what the shell passed.
    WriteScript(bin / "xdg-open", "echo \"$1\" > \"$ORVEX_TEST_REPORT\"\n");
    // getenv may return null when PATH is unset; that case is saved as an empty string.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    Report report;
    ::setenv("ORVEX_TEST_REPORT", report.Path().c_str(), 1);
    std::filesystem::create_directories(Paths::ToLinux("C:\\"));
    std::ofstream(Paths::ToLinux("C:\\Readme.txt")) << "text";
    EXPECT_GT(ShellExecuteA(0, "open", "C:\\Readme.txt", "", "", SW_SHOW), 32);
    // A document is passed to xdg-open as its Linux path, not its Windows one.
    EXPECT_EQ(report.Read(), Paths::ToLinux("C:\\Readme.txt").string() + "\n");
    ::setenv("PATH", "/nonexistent", 1);
    // When xdg-open cannot be found on PATH, a document has no handler, which gives
    // SE_ERR_NOASSOC.
    EXPECT_EQ(ShellExecuteA(0, "open", "C:\\Readme.txt", "", "", SW_SHOW), SE_ERR_NOASSOC);
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(ShellTest, FailuresGiveTheShellCodes) {
    // Data.bin is made executable but holds only "x", so it exists and has the mode of a program
    // yet cannot be run as one.
    std::filesystem::create_directories(Paths::ToLinux("C:\\Apps"));
    std::ofstream(Paths::ToLinux("C:\\Apps\\Data.bin")) << "x";
    ::chmod(Paths::ToLinux("C:\\Apps\\Data.bin").c_str(), 0755);
    const struct {
        std::string verb, file, folder;
        int32_t code;
    } cases[] = {
        {"open", "C:\\Apps\\Missing.exe", "", SE_ERR_FNF},
        {"open", "C:\\Nowhere\\App.exe", "", SE_ERR_PNF},
        {"open", "C:\\Apps\\Data.bin", "C:\\Nowhere", SE_ERR_PNF},
        {"open", "C:\\Apps\\Data.bin", "", 11},
        {"print", "C:\\Apps\\Data.bin", "", SE_ERR_NOASSOC},
        {"open", "", "", SE_ERR_FNF},
    };
    // A missing file in an existing folder gives SE_ERR_FNF, while a missing folder, of the file
    // or of the working folder, gives SE_ERR_PNF. An executable file that cannot run gives 11, an
    // unknown verb gives SE_ERR_NOASSOC, and an empty file name gives SE_ERR_FNF.
    for (const auto& c : cases) EXPECT_EQ(ShellExecuteA(0, c.verb, c.file, "", c.folder, SW_SHOW), c.code) << c.file;
}

}  // namespace
}  // namespace orvex::win32
