#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvex::win32 {

// A program of the build started as a child process with a pipe on its standard input and output.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    pid_t Id() const { return pid_; }
    // Ends the child's standard input (the holder helper then exits normally).
    void CloseInput();
    void Kill(int signal);
    // Waits for the child's end; its exit status, or 128 + the signal that ended it.
    int Wait();
    // The next line the child writes on its standard output, without its end; nothing when the
    // child writes none before the deadline or ends first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds deadline = std::chrono::seconds(20));

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};

}  // namespace orvex::win32
