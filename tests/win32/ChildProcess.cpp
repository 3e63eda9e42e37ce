/*
 * Runs a program as a child process with pipes on its standard input and output. The constructor
 * forks and execs, and the parent keeps the write end of the input pipe and the read end of the
 * output pipe. ReadLine, CloseInput, Kill and Wait then act on those descriptors and on the pid.
 * The destructor kills and reaps a child that was never waited for.
 */
#include "tests/win32/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

namespace orvex::win32 {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int in[2], out[2];
    // O_CLOEXEC keeps these ends out of any other program this process starts; dup2 clears the
    // flag on the copies at 0 and 1, so the exec'd program keeps them. If a pipe cannot be made,
    // pid and descriptors stay -1 and every other method does nothing.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // argv points into arguments, which stays alive across the fork. execv runs argv[0] as a path
    // without a PATH search, and the child exits with 127 when it cannot be started.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        Kill(SIGKILL);
        Wait();
    }
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

void ChildProcess::Kill(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by SIGKILL gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    std::string line;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready{output_, POLLIN, 0};
        // poll is given only the time left, so the whole line must arrive within one deadline. A
        // timeout, a closed output or a spent deadline gives nullopt, and any partial line is
        // dropped.
        if (output_ < 0 || left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char c;
        // Reading one byte at a time leaves whatever follows the newline in the pipe for the next
        // call.
        if (::read(output_, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace orvex::win32
