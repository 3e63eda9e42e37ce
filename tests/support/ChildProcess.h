#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::testing {

// A program a test starts, reading nothing (standard input is /dev/null) and writing its standard output
// and error into one file. It is killed when the object goes, unless it has ended before.
class ChildProcess {
public:
    // `environment` holds NAME=value entries that replace or add to the test's own environment.
    ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                 const std::filesystem::path& output, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Signal(int signal) const;
    // True once the program has ended; its wait status in Status().
    bool Exited();
    int Status() const { return status_; }
    // True when the program has ended by exiting with `code`.
    bool ExitedWith(int code);

private:
    pid_t pid_ = 0;
    bool exited_ = false;
    int status_ = 0;
};

}  // namespace orvex::testing
