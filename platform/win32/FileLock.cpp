/*
 * Takes an exclusive flock on a lock file inside a SharedFolder and keeps the descriptor until
 * destruction. Failures are recorded rather than raised: an errno, a runtime error number and, for
 * a refused folder, that error's own text. Reason and RaiseError report them later.
 */
#include "platform/win32/FileLock.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/SharedFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvex::win32 {

FileLock::FileLock(const std::filesystem::path& file, Mode mode) {
    try {
        const SharedFolder folder(file.has_parent_path() ? file.parent_path() : ".", 0755);
        Take(folder, file.filename().string(), mode);
    } catch (const runtime::Error& refused) {
        error_ = EACCES;
        errorNumber_ = refused.Number();
        reason_ = refused.Description();
    }
}

FileLock::FileLock(const SharedFolder& folder, const std::string& name, Mode mode) { Take(folder, name, mode); }

void FileLock::Take(const SharedFolder& folder, const std::string& name, Mode mode) {
    // A shared lock needs no more than reading: every account may take it.
    const int fd = folder.OpenFile(name, O_RDONLY, true, 0644);
    if (fd < 0) {
        Fail(errno, folder.Path() / name);
        return;
    }
    // EINTR retries the flock. Any other failure, such as EWOULDBLOCK under DoNotWait, closes the
    // descriptor, so fd_ stays -1 and Held is false.
    while (::flock(fd, mode == Mode::Wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        Fail(error, folder.Path() / name);
        return;
    }
    fd_ = fd;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

void FileLock::Fail(int error, const std::filesystem::path& file) {
    error_ = error;
    errorNumber_ = FileErrorNumber(error, file);
}

std::string FileLock::Reason() const { return reason_.empty() ? std::strerror(error_) : reason_; }

void FileLock::RaiseError() const {
    if (reason_.empty()) runtime::Raise(errorNumber_);
    runtime::Raise(errorNumber_, reason_);
}

}  // namespace orvex::win32
