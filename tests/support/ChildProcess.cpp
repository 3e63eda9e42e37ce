/*
 * Starts a program with posix_spawn, with standard input read from /dev/null and standard output
 * and error sent to one truncated file, and follows it until it is reaped. Environment builds the
 * child's NAME=value list from the test's own, and Pointers turns the argument and environment
 * strings into the null-ended arrays posix_spawn takes. Exited reaps without blocking and latches
 * the result, which ExitedWith and the destructor rely on.
 */
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string_view>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orvex::testing {
namespace {

// The test's environment with the given entries in place of those of the same names.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view current(*entry);
        // An entry without '=' counts as all name. A change replaces an entry only when the name
        // is followed by '=': with the change LANG=C, LANG=en is dropped but LANGUAGE=en is kept.
        const std::string_view name = current.substr(0, current.find('='));
        const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const std::string& change) {
            return change.size() > name.size() && change.compare(0, name.size(), name) == 0 &&
                   change[name.size()] == '=';
        });
        if (!replaced) entries.emplace_back(current);
    }
    entries.insert(entries.end(), changes.begin(), changes.end());
    return entries;
}

// The pointers point into `texts`, which must stay alive and unchanged while they are used; the
// trailing nullptr ends the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                           const std::filesystem::path& output, const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This comes after descriptor 1 is opened, so standard error joins the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    arguments.insert(arguments.begin(), program.string());
    std::vector<std::string> variables = Environment(environment);
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, Pointers(arguments).data(),
                          Pointers(variables).data()),
              0)
        << program;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // Once reaped, the pid may belong to an unrelated process, so a latched exit skips the kill.
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

void ChildProcess::Signal(int signal) const { ::kill(pid_, signal); }

bool ChildProcess::Exited() {
    if (!exited_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
}

bool ChildProcess::ExitedWith(int code) { return Exited() && WIFEXITED(status_) && WEXITSTATUS(status_) == code; }

}  // namespace orvex::testing
