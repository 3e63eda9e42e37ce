#include "updater/modServerHelper.h"

#include "platform/forms/AppObject.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/Security.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace orvex::updater::modServerHelper {
namespace {

// What the helper writes to its report channel (descriptor 3): Loaded once the library is loaded and
// the routine found, Ended once the routine has returned.
constexpr char Loaded = 'L';
constexpr char Ended = 'E';
constexpr int ReportDescriptor = 3;

// The end of the helper's report channel as a kernel object: signalled when the helper has written
// or has closed the channel by ending, so that the runtime's wait (on its clock) can wait for it.
class Report : public win32::KernelObject {
public:
    explicit Report(int descriptor) : descriptor_(descriptor) {}
    bool TryAcquire() override { return Readable(0); }
    void AwaitChange(std::chrono::milliseconds limit) override { Readable(static_cast<int>(limit.count())); }

private:
    bool Readable(int milliseconds) const {
        pollfd watched{descriptor_, POLLIN, 0};
        return ::poll(&watched, 1, milliseconds) > 0;
    }
    int descriptor_;
};

// One run of the helper with its report channel.
class Helper {
public:
    explicit Helper(const std::vector<std::string>& arguments) {
        int channel[2];
        if (::pipe2(channel, O_CLOEXEC) != 0) return;
        report_ = channel[0];
        const std::string program = (std::filesystem::path(forms::AppObject().Path()) / HelperName).string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, channel[1], ReportDescriptor);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(channel[1]);
    }
    ~Helper() {
        if (report_ >= 0) ::close(report_);
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next report, or 0 once the helper has ended without one.
    char Next() const {
        char byte = 0;
        ssize_t got;
        while ((got = ::read(report_, &byte, 1)) < 0 && errno == EINTR) {
        }
        return got == 1 ? byte : 0;
    }
    // True once the helper has written or ended, waiting at most `milliseconds` of real time.
    bool ReportedWithin(int milliseconds) const {
        pollfd watched{report_, POLLIN, 0};
        int ready;
        while ((ready = ::poll(&watched, 1, milliseconds)) < 0 && errno == EINTR) {
        }
        return ready > 0;
    }
    // Waits until the helper writes or ends, at most `milliseconds` of the runtime clock.
    bool WaitForReport(int64_t milliseconds) const {
        const win32::HANDLE handle = win32::Handles::Add(std::make_shared<Report>(report_), win32::SYNCHRONIZE);
        const bool reported = win32::WaitForSingleObject(handle, static_cast<win32::DWORD>(milliseconds)) ==
                              win32::WAIT_OBJECT_0;
        win32::CloseHandle(handle);
        return reported;
    }
    // Stops a helper that is still loading its library (nothing of the library has run on its behalf).
    void Stop() {
        ::kill(pid_, SIGKILL);
        Finish();
    }
    // The exit code once the helper has ended, -1 when it was ended by a signal.
    int Finish() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Leaves the helper running; it is reaped when it ends.
    void LeaveRunning() {
        try {
            std::thread([pid = pid_] {
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error&) {  // no thread to wait with: the ended helper stays a zombie
        }
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int report_ = -1;
};

thread_local std::string waitProblem;

// A library loads in a moment: that much real time is given before the wait moves to the runtime
// clock, so that a load takes none of the run's own time.
constexpr int LoadMoment = 2000;

// Waits at most LoadWait for the helper's first report (or its end); a helper still loading then is
// stopped, and the problem is kept for the caller's log.
bool AwaitLoad(Helper& helper, const std::string& file) {
    if (helper.ReportedWithin(LoadMoment) || helper.WaitForReport(LoadWait)) return true;
    helper.Stop();
    waitProblem = std::string(HelperName) + " did not load " + file + " within " + std::to_string(LoadWait / 1000) +
                  " seconds; it was stopped.";
    return false;
}

}  // namespace

bool ExportsRegisterServer(const std::string& file) {
    waitProblem.clear();
    Helper helper({"/test", file});
    return helper.Started() && AwaitLoad(helper, file) && helper.Finish() == 0;
}

bool RunEntryPoint(const std::string& file, const std::string& entry, int64_t waitMilliseconds) {
    waitProblem.clear();
    Helper helper({"/call", entry, file});
    if (!helper.Started() || !AwaitLoad(helper, file)) return false;
    if (helper.Next() != Loaded) {
        helper.Finish();
        return false;
    }
    if (!helper.WaitForReport(waitMilliseconds)) {
        helper.LeaveRunning();
        waitProblem = entry + " of " + file + " did not end within " + std::to_string(waitMilliseconds / 1000) +
                      " seconds; it goes on in its own process.";
        return false;
    }
    const bool ended = helper.Next() == Ended;
    helper.Finish();
    return ended;
}

std::string TakeWaitProblem() { return std::exchange(waitProblem, {}); }

}  // namespace orvex::updater::modServerHelper
