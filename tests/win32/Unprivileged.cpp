/*
 * Forks and runs the check in the child, which, when started as root, first drops to group and
 * then user 65534. The parent waits for it: 254 means the drop failed, 255 an abnormal end.
 */
#include "tests/win32/Unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace orvex::win32 {

int RunUnprivileged(const std::function<int()>& check) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(254);
        ::_exit(check() & 0xFF);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace orvex::win32
