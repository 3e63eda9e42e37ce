/*
 * Emulates ShellExecuteA on Linux by turning the Windows-form file and folder into Linux paths,
 * with a PATH search for a bare name, and checking that both exist. An executable regular file is
 * then run directly with its parameters split from a command line; any other target is handed to
 * xdg-open. Both routes go through StartDetached, which double-forks into a new session and passes
 * an exec failure back through a close-on-exec pipe. CodeOfErrno turns that errno into one of the
 * shell's small result codes.
 */
#include "platform/win32/Shell.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvex::win32 {
namespace {

namespace fs = std::filesystem;

// Returned when the grandchild's exec went through; callers read any result above 32 as success.
constexpr int32_t Started = 42;

// Splits on blanks and tabs outside double quotes, dropping the quotes themselves. `any` lets an
// empty quoted pair stand as an argument, so `a "" b` gives three parts with an empty middle one,
// while a run of blanks gives none.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Only a backslash right before a quote is an escape; `C:\dir` keeps its backslash.
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
            current += '"';
            ++i;
            any = true;
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) parts.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) parts.push_back(current);
    return parts;
}

// An executable of that name on the PATH.
std::optional<fs::path> OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    // The `<=` visits the empty entry after a trailing ':' too. Empty entries (end == start) are
    // skipped instead of being read as the current folder: "/bin:" checks only /bin.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        // Folders are tried in PATH order, and the first entry that passes access(X_OK) wins.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// The shell's result for a failed start: the Windows error code where it is one of the shell's own
// (2, 3, 5, 8, 11), 31 for any other failure.
int32_t CodeOfErrno(int error, const fs::path& file) {
    const DWORD code = Win32ErrorOf(error, file);
    // Codes up to 32 other than ERROR_INVALID_FUNCTION pass through unchanged; larger ones, such
    // as ERROR_BAD_EXE_FORMAT (193), become SE_ERR_NOASSOC.
    return code <= 32 && code != ERROR_INVALID_FUNCTION ? static_cast<int32_t>(code) : SE_ERR_NOASSOC;
}

// Starts a process that belongs to no one: a grandchild in a session of its own, so that it lives on
// after this program and is never left as a zombie. Reports the failure of exec itself.
int32_t StartDetached(const std::vector<std::string>& arguments, const fs::path& folder) {
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, so they must stay alive until execv. execv
    // takes non-const pointers, hence the cast.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int report[2];
    // With O_CLOEXEC a successful exec closes the write end, so the parent's read ends with no
    // bytes and reports Started; a failed exec writes its errno first.
    if (::pipe2(report, O_CLOEXEC) != 0) return SE_ERR_NOASSOC;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return SE_ERR_NOASSOC;
    }
    if (child == 0) {
        ::setsid();
        // The first child only opens a session and forks, then exits at once. The parent reaps it,
        // so the grandchild that runs the program is no child of this process.
        if (::fork() != 0) ::_exit(0);
        int error = 0;
        int nullInput = ::open("/dev/null", O_RDONLY);
        // Only standard input is redirected; standard output and error stay those of this program.
        if (nullInput >= 0) ::dup2(nullInput, 0);
        // Nothing of this program's open files goes with it (as no handle is inherited).
        if (report[1] > 3) ::close_range(3, static_cast<unsigned>(report[1]) - 1, 0);
        ::close_range(static_cast<unsigned>(report[1]) + 1, ~0u, 0);
        // A failed chdir is reported as ENOTDIR so that it maps to a path error, not to a file
        // error.
        if (::chdir(folder.c_str()) != 0) error = ENOTDIR;
        else ::execv(argv[0], argv.data());
        // execv returns only on failure, so errno here is its error.
        if (error == 0) error = errno;
        ssize_t ignored = ::write(report[1], &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    int error = 0;
    ssize_t got;
    // Blocks until the grandchild either writes an errno or closes the pipe through exec; EINTR is
    // retried. Any read short of a full int counts as a start.
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    // The program's path is what Win32ErrorOf judges the errno against.
    return got == sizeof error ? CodeOfErrno(error, arguments.front()) : Started;
}

}  // namespace

int32_t ShellExecuteA(HWND, const std::string& verb, const std::string& file, const std::string& parameters,
                      const std::string& directory, int32_t) {
    if (!verb.empty() && strcasecmp(verb.c_str(), "open") != 0) return SE_ERR_NOASSOC;
    if (file.empty()) return SE_ERR_FNF;
    fs::path target, folder;
    try {
        // A name with no separator or drive colon is searched on PATH, but only when no file of
        // that name exists where the converted path points. For example, "notepad" is looked up on
        // PATH when ./notepad is missing.
        bool bare = file.find_first_of("\\/:") == std::string::npos;
        target = Paths::ToLinux(file);
        if (bare && !fs::exists(target)) {
            if (auto found = OnPath(file)) target = *found;
        }
        folder = directory.empty() ? fs::current_path() : Paths::ToLinux(directory);
    } catch (const runtime::Error&) {
        // Paths::ToLinux signals a path it cannot convert with runtime::Error, and that is
        // reported as path not found.
        return SE_ERR_PNF;
    }
    std::error_code ignored;
    // A missing target gives 2 when its folder exists and 3 otherwise: "/tmp/x.txt" with /tmp
    // present gives 2.
    if (!fs::exists(target, ignored)) return fs::is_directory(target.parent_path(), ignored) ? SE_ERR_FNF : SE_ERR_PNF;
    if (!fs::is_directory(folder, ignored)) return SE_ERR_PNF;
    // Only an executable regular file is run directly; a folder or a non-executable file goes to
    // xdg-open.
    if (fs::is_regular_file(target, ignored) && ::access(target.c_str(), X_OK) == 0) {
        std::vector<std::string> arguments{target.string()};
        for (auto& parameter : SplitCommandLine(parameters)) arguments.push_back(std::move(parameter));
        return StartDetached(arguments, folder);
    }
    auto opener = OnPath("xdg-open");
    if (!opener) return SE_ERR_NOASSOC;
    // Success here means only that xdg-open started; its own exit status is never seen.
    return StartDetached({opener->string(), target.string()}, folder);
}

}  // namespace orvex::win32
