#include "tests/support/EventWait.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <set>

namespace orvex::testing {
namespace {

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, const std::vector<std::filesystem::path>& folders,
               const std::vector<pid_t>& processes, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Descriptor changes(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    std::set<std::filesystem::path> watched;
    std::vector<pollfd> waits{{changes.fd, POLLIN, 0}};
    std::vector<std::unique_ptr<Descriptor>> ends;
    for (pid_t process : processes) {
        auto end = std::make_unique<Descriptor>(static_cast<int>(::syscall(SYS_pidfd_open, process, 0)));
        if (end->fd >= 0) waits.push_back({end->fd, POLLIN, 0});
        ends.push_back(std::move(end));
    }
    constexpr uint32_t events = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_ATTRIB;
    for (;;) {
        // Watch before checking, so that no change between the check and the wait is missed.
        for (const auto& folder : folders)
            if (!watched.contains(folder) && ::inotify_add_watch(changes.fd, folder.c_str(), events) >= 0)
                watched.insert(folder);
        if (condition()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // A folder still missing is looked for again at least every 100 ms.
        const bool missing = watched.size() < folders.size();
        const int timeout = static_cast<int>(missing ? std::min<int64_t>(left.count(), 100) : left.count());
        if (::poll(waits.data(), waits.size(), timeout) < 0) return false;
        char buffer[4096];
        while (::read(changes.fd, buffer, sizeof buffer) > 0) {
        }
        // An ended process stays readable: stop waiting on it once seen.
        std::erase_if(waits, [&](const pollfd& wait) { return wait.fd != changes.fd && (wait.revents & POLLIN); });
    }
}

}  // namespace orvex::testing
