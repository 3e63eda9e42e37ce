/*
 * Builds the PDF file name for printed output and hands such a file to the system print spooler.
 * NewFileName creates a per-user folder under the documents directory and names the file from a
 * cleaned title and the current time to the second. It adds a number when that name is already
 * taken. ConfiguredPrinter reads the printer name from the environment. Spool takes a file already
 * written, runs lp found on PATH, waits for it and raises error 482 when lp is missing, cannot
 * start or fails.
 */
#include "platform/suite/PrintOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"

// Passed to posix_spawn so that lp inherits this process's environment.
extern char** environ;

namespace orvex::suite::PrintOutput {
namespace {

constexpr int32_t PrinterError = 482;

// An unset variable and an empty one both give "".
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::optional<std::filesystem::path> FindProgram(const std::string& name) {
    std::string path = Environment("PATH");
    size_t start = 0;
    // `<=` lets the last entry, after the final colon, be tried too. Empty entries (end == start)
    // are skipped rather than taken as the current directory. The first executable match wins.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::filesystem::path candidate = std::filesystem::path(path.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Starts a program with its output sent nowhere; the process id, or -1.
pid_t Start(const std::filesystem::path& program, std::vector<std::string> arguments) {
    // argv points into the strings of `arguments`, which is taken by value so that they live until
    // posix_spawn returns. Element 0 is the program's own name.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard input and output go to /dev/null; standard error stays inherited.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure by its return value, not by pid.
    return result == 0 ? pid : -1;
}

// The title as a file name: letters, digits and a few marks kept, the rest made "_".
std::string CleanTitle(const std::string& title) {
    std::string clean;
    for (unsigned char c : title) {
        // Bytes of 0x80 and above pass unchanged. "Sales: Q1/Q2" becomes "Sales_ Q1_Q2".
        bool keep = std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '(' || c == ')' || c >= 0x80;
        clean += keep ? static_cast<char>(c) : '_';
        if (clean.size() >= 80) break;
    }
    while (!clean.empty() && (clean.back() == ' ' || clean.back() == '_')) clean.pop_back();
    size_t first = clean.find_first_not_of(" _");
    // After trimming at both ends, "***" becomes "___" and then "", which gives "Grid".
    clean = first == std::string::npos ? "" : clean.substr(first);
    return clean.empty() ? "Grid" : clean;
}

std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// XDG_DOCUMENTS_DIR is read only from the environment. Without it the base is HOME/Documents, a
// relative path when HOME is unset too.
std::filesystem::path PrintFolder() {
    std::string documents = Environment("XDG_DOCUMENTS_DIR");
    std::filesystem::path base =
        documents.empty() ? std::filesystem::path(Environment("HOME")) / "Documents" : std::filesystem::path(documents);
    return base / "ORVEX Print";
}

std::filesystem::path NewFileName(const std::string& title) {
    std::filesystem::path folder = PrintFolder();
    std::error_code error;
    // The error_code overload turns failure into the file statements' error naming the folder, not
    // a filesystem_error exception.
    std::filesystem::create_directories(folder, error);
    if (error) win32::RaiseFileError(error.value(), folder);

    runtime::DateParts now = runtime::SplitDate(runtime::CurrentClock().Now());
    // Time parts are joined with dots rather than colons, and each part is two digits (Two turns 7
    // into "07").
    std::string stem = CleanTitle(title) + " " + std::to_string(now.Year) + "-" + Two(now.Month) + "-" + Two(now.Day) +
                       " " + Two(now.Hour) + "." + Two(now.Minute) + "." + Two(now.Second);
    std::filesystem::path file = folder / (stem + ".pdf");
    // A second file in the same second gets " (2)", then " (3)", and so on.
    for (int number = 2; std::filesystem::exists(file); ++number) {
        file = folder / (stem + " (" + std::to_string(number) + ").pdf");
    }
    return file;
}

std::optional<std::string> ConfiguredPrinter() {
    std::string printer = Environment("ORVEX_PRINTER");
    if (printer.empty()) return std::nullopt;
    return printer;
}

void Spool(const std::filesystem::path& file, const std::string& printer, const std::string& title) {
    auto lp = FindProgram("lp");
    if (!lp) runtime::Raise(PrinterError, "Printer error: the print spooler (lp) is not installed.");
    // lp's -d picks the printer and -t the job title, which defaults to "Grid" like the file name.
    pid_t pid = Start(*lp, {"lp", "-d", printer, "-t", title.empty() ? "Grid" : title, file.string()});
    if (pid < 0) runtime::Raise(PrinterError, "Printer error: the print spooler (lp) cannot be started.");
    int status = 0;
    // waitpid is repeated when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A non-zero exit or an end by signal counts as refusal; the PDF is left in place and its path
    // is named in the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        runtime::Raise(PrinterError, "Printer error: the print spooler did not take the job for printer \"" + printer +
                                         "\"; the document is kept in " + file.string() + ".");
    }
}

}  // namespace orvex::suite::PrintOutput
