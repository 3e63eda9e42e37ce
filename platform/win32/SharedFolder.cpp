/*
 * Opens and vets a folder shared between accounts, then opens, creates and removes files relative
 * to its descriptor. The constructor opens the folder without following links and makes it when
 * missing. It refuses the folder when another account owns it, or when others may write to it and
 * the sticky bit is unset. The descriptor fd_ then anchors every openat and unlinkat until
 * destruction.
 */
#include "platform/win32/SharedFolder.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::win32 {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const fs::path& folder, const std::string& why) {
    runtime::Raise(runtime::err::PermissionDenied,
                   "Permission denied: the shared folder " + folder.string() + " " + why + "; it is not used");
}

int OpenFolder(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

}  // namespace

SharedFolder::SharedFolder(const fs::path& folder, mode_t modeWhenMade) : path_(folder) {
    fd_ = OpenFolder(folder);
    bool made = false;
    // Only a missing folder is made; errors making its parents are ignored.
    if (fd_ < 0 && errno == ENOENT) {
        std::error_code ignored;  // a parent that cannot be made fails the mkdir below
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ignored);
        // made is true only when this mkdir succeeded, so a folder that another process made at
        // the same moment never has its mode changed here.
        made = ::mkdir(folder.c_str(), modeWhenMade) == 0;
        fd_ = OpenFolder(folder);
    }
    if (fd_ < 0) {
        const int error = errno;
        struct stat link {};
        // The open fails on a link because of O_NOFOLLOW; lstat picks out that case for a clearer
        // refusal, while the errno saved from the open is the one reported otherwise.
        if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) Refuse(folder, "is a symbolic link");
        RaiseFileError(error, folder);
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        RaiseFileError(error, folder);
    }
    const uid_t self = ::geteuid();
    const char* problem = nullptr;
    if (info.st_uid != 0 && info.st_uid != self) problem = "is owned by another account";
    else if (made && info.st_uid == self && ::fchmod(fd_, modeWhenMade) == 0) info.st_mode = (info.st_mode & ~07777u) | modeWhenMade;
    if (!problem && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
        problem = "may be written by other accounts and lacks the sticky bit";
    if (problem) {
        ::close(fd_);
        fd_ = -1;
        Refuse(folder, problem);
    }
}

SharedFolder::~SharedFolder() {
    if (fd_ >= 0) ::close(fd_);
}

int SharedFolder::OpenFile(const std::string& name, int access, bool create, mode_t mode, bool* created) const {
    if (created) *created = false;
    // O_NONBLOCK keeps a FIFO left under the name from blocking the open.
    constexpr int Always = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (;;) {
        if (create) {
            // O_CREAT with O_EXCL fails on any existing name, a link included, so a new file is
            // never reached through one.
            const int fd = ::openat(fd_, name.c_str(), access | Always | O_CREAT | O_EXCL, mode);
            if (fd >= 0) {
                // Just made by this call: the mode is set exactly, whatever the umask took away.
                ::fchmod(fd, mode);
                if (created) *created = true;
                return fd;
            }
            // EEXIST falls through to opening the file that is already there.
            if (errno != EEXIST) return -1;
        }
        const int fd = ::openat(fd_, name.c_str(), access | Always);
        // ENOENT here means the file was removed between the two calls, so the loop starts again.
        if (fd >= 0 || !create || errno != ENOENT) return fd;
        // Removed between the two calls: try again.
    }
}

// With flags 0, unlinkat removes a file or link entry, not a folder.
bool SharedFolder::RemoveFile(const std::string& name) const { return ::unlinkat(fd_, name.c_str(), 0) == 0; }

}  // namespace orvex::win32
