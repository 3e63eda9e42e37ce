#include "platform/win32/FileReplacement.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileDescriptor.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::win32 {
namespace {

namespace fs = std::filesystem;

const std::string TemporaryMark = ".tmp-";

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + TemporaryMark; }

// "<pid>-<n>": the part of a temporary file's name after its prefix.
bool IsTemporarySuffix(const std::string& suffix) {
    size_t dash = suffix.find('-');
    auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(suffix.substr(0, dash)) && digits(suffix.substr(dash + 1));
}

// Opens a new temporary file beside the target, created with `mode` as far as the umask allows; -1 with
// errno set when the folder refuses it.
int OpenTemporary(const fs::path& target, fs::path& temporary, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        temporary = FolderOf(target) /
                    (TemporaryPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

// The new file takes the old one's owner and group where the process may set them, then its final
// mode (a change of owner clears the set-user-ID bit, so the mode comes last). Only the temporary file
// this replacement has just created is changed.
void SetOwnerAndMode(int fd, const struct stat* old, std::optional<mode_t> mode) {
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // Neither may be given away: the new file stays the process's own.
    }
    if (mode) ::fchmod(fd, *mode);
}

// A pipe or a device the caller named is written in place, opened without blocking so that a pipe
// nobody reads is an error at once; the writes themselves then wait for the reader as usual.
int OpenInPlace(const fs::path& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fd;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// In a sticky folder (as /tmp) only the owner of a file or of the folder may rename over the file.
bool RenameRefused(const fs::path& target, const struct stat& old) {
    struct stat folder {};
    if (::stat(FolderOf(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return false;
    uid_t self = ::geteuid();
    return self != 0 && old.st_uid != self && folder.st_uid != self;
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& target, std::optional<mode_t> mode)
    : named_(target), target_(FileSystem::FollowOwnLinks(target)) {
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) runtime::Raise(runtime::err::PathFileAccessError);
    // A read-only file is refused as opening it for writing would refuse it, never replaced.
    if (exists && ::access(target_.c_str(), W_OK) != 0) RaiseFileError(errno, named_);
    if (exists && !S_ISREG(old.st_mode)) {
        fd_ = OpenInPlace(target_);
        if (fd_ < 0) RaiseFileError(errno, named_);
        return;
    }
    // A file that may not be replaced whole is not written at all: writing it in place could leave it torn.
    if (exists && RenameRefused(target_, old)) RaiseFileError(EACCES, named_);
    if (!mode && exists) mode = old.st_mode & 07777;
    if (const int injected = FileFaults::Call()) RaiseFileError(injected, named_);
    fd_ = OpenTemporary(target_, temporary_, mode.value_or(0666));
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        RaiseFileError(error, named_);
    }
    SetOwnerAndMode(fd_, exists ? &old : nullptr, mode);
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void FileReplacement::Fail(int errnoValue) {
    Abandon();
    RaiseFileError(errnoValue, named_);
}

void FileReplacement::Write(const std::string& bytes) {
    if (fd_ < 0) runtime::Raise(runtime::err::BadFileNameOrNumber);
    if (int error = FileDescriptor::WriteAll(fd_, bytes); error != 0) Fail(error);
}

void FileReplacement::Commit() {
    if (fd_ < 0) runtime::Raise(runtime::err::BadFileNameOrNumber);
    try {
        FileFaults::Check(FileOperation::Flush, named_);
        if (const int injected = FileFaults::Call()) Fail(injected);
        // A FIFO or a device may not support fsync; what it was given is all it gets.
        if (::fsync(fd_) != 0 && !(InPlace() && (errno == EINVAL || errno == EROFS))) Fail(errno);
        int fd = fd_;
        fd_ = -1;
        const int closeInjected = FileFaults::Call();
        if (::close(fd) != 0) Fail(errno);
        if (closeInjected != 0) Fail(closeInjected);
        if (InPlace()) return;
        FileFaults::Check(FileOperation::Rename, named_);
        if (const int injected = FileFaults::Call()) Fail(injected);
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    } catch (...) {
        Abandon();
        throw;
    }
    temporary_.clear();
    // The rename itself reaches the disk only with its folder.
    int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    int error = ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
    ::close(folder);
    if (error != 0) RaiseFileError(error, named_);
}

void FileReplacement::Replace(const fs::path& target, const std::function<void(int fd)>& write,
                              std::optional<mode_t> mode) {
    FileReplacement replacement(target, mode);
    write(replacement.Descriptor());
    replacement.Commit();
}

void FileReplacement::Replace(const fs::path& target, const std::string& bytes, std::optional<mode_t> mode) {
    FileReplacement replacement(target, mode);
    replacement.Write(bytes);
    replacement.Commit();
}

void FileReplacement::RemoveStrays(const fs::path& target) {
    fs::path file = FileSystem::FollowOwnLinks(target);
    std::string prefix = TemporaryPrefix(file);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(FolderOf(file), error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && IsTemporarySuffix(name.substr(prefix.size()))) fs::remove(entry.path(), error);
    }
}

}  // namespace orvex::win32
