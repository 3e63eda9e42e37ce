#include "platform/win32/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::win32 {

FileLock::FileLock(const std::filesystem::path& file, Mode mode) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::fchmod(fd, 0666);
    else fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // another account's lock file
    if (fd < 0) {
        error_ = errno;
        return;
    }
    while (::flock(fd, mode == Mode::Wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace orvex::win32
