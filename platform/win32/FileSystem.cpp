/*
 * The runtime's file statements: Windows-form paths go through Paths::ToLinux, and errno failures
 * become runtime errors through RaiseFileError. Delete and copy consult FileFaults after their own
 * existence checks, so an injected fault fires only for a file that is there. FollowOwnLinks and
 * ReadRegularFile take Linux paths directly, and ReadAllBytes is built on ReadRegularFile.
 */
#include "platform/win32/FileSystem.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileDescriptor.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvex::win32::FileSystem {
namespace {

namespace fs = std::filesystem;
namespace err = runtime::err;

// Both a failed stat and a runtime error from ToLinux give nothing, which is why FileExists and
// FolderExists never raise.
std::optional<struct stat> StatOf(const std::string& path) {
    try {
        struct stat info {};
        if (::stat(Paths::ToLinux(path).c_str(), &info) == 0) return info;
    } catch (const runtime::Error&) {
    }
    return std::nullopt;
}

// Bytes of memory the machine has: a file larger than that cannot be read into it.
uintmax_t PhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when the figure is unknown; then no size is refused. Example: 4,194,304
    // pages of 4096 bytes give 16 GiB.
    return pages > 0 && pageSize > 0 ? static_cast<uintmax_t>(pages) * static_cast<uintmax_t>(pageSize) : UINTMAX_MAX;
}

// Whole-name wildcard match with exact characters: '?' takes any one character, and '*' tries
// every remaining tail of the name, the empty one included. Example: "a*.txt" against "ab.txt"
// fails at tail "b.txt", then matches at ".txt".
bool Matches(const char* pattern, const char* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (Matches(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        // A name that ends while pattern characters remain is no match.
        if (!*name || (*pattern != '?' && *pattern != *name)) return false;
    }
    return !*name;
}

// lstat checks a link itself, not what it points at; a folder gives 53. Links skip the W_OK test,
// because access would test the link's target instead.
void CheckDeletable(const fs::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) RaiseFileError(errno, target);
    if (S_ISDIR(info.st_mode)) runtime::Raise(err::FileNotFound);
    FileFaults::Check(FileOperation::Delete, target);
    // A read-only file cannot be deleted, as on the original platform.
    if (!S_ISLNK(info.st_mode) && ::access(target.c_str(), W_OK) != 0) runtime::Raise(err::PermissionDenied);
}

}  // namespace

bool FileExists(const std::string& path) {
    auto info = StatOf(path);
    return info && !S_ISDIR(info->st_mode);
}

bool FolderExists(const std::string& path) {
    auto info = StatOf(path);
    return info && S_ISDIR(info->st_mode);
}

void Kill(const std::string& path) {
    fs::path target = Paths::ToLinux(path);
    CheckDeletable(target);
    if (::unlink(target.c_str()) != 0) RaiseFileError(errno, target);
}

void CheckKill(const std::string& path) {
    fs::path target = Paths::ToLinux(path);
    CheckDeletable(target);
    // A bare name has no parent, so the current folder is tested. Removing an entry needs write
    // and search rights on its folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) RaiseFileError(errno, target);
}

void FileCopy(const std::string& source, const std::string& destination) {
    fs::path from = Paths::ToLinux(source);
    fs::path to = Paths::ToLinux(destination);
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) RaiseFileError(errno, from);
    if (S_ISDIR(info.st_mode)) runtime::Raise(err::FileNotFound);
    FileFaults::Check(FileOperation::Copy, to);
    // Copying a file onto itself would empty it before it is read.
    struct stat existing {};
    // The same device and inode mean the same file, even under another path or through a link, so
    // it is refused before O_TRUNC could empty it.
    if (::stat(to.c_str(), &existing) == 0 && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino)
        runtime::Raise(err::PermissionDenied);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) RaiseFileError(errno, from);
    // The permission bits apply only when the destination is created; an existing destination
    // keeps its own mode.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        int error = errno;
        ::close(in);
        RaiseFileError(error, to);
    }
    std::string bytes;
    // The whole source is read into memory before any byte is written.
    int error = FileDescriptor::ReadAll(in, bytes);
    if (error == 0) error = FileDescriptor::WriteAll(out, bytes);
    ::close(in);
    // A close failure is reported only when nothing failed before it, so the first error wins.
    if (::close(out) != 0 && error == 0) error = errno;
    if (error != 0) RaiseFileError(error, to);
}

void MkDir(const std::string& path) {
    fs::path target = Paths::ToLinux(path);
    if (::mkdir(target.c_str(), 0777) != 0) RaiseFileError(errno, target);
}

std::string ReadAllBytes(const std::string& path) {
    const fs::path target = Paths::ToLinux(path);
    std::optional<std::string> bytes = ReadRegularFile(target);
    // ReadRegularFile gives nothing only for ENOENT, so a missing file raises from here.
    if (!bytes) RaiseFileError(ENOENT, target);
    return std::move(*bytes);
}

fs::path FollowOwnLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        // A link owned by neither this account nor root is refused before its target is even read.
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            runtime::Raise(err::PermissionDenied,
                           "Permission denied: " + path.string() + " is a link another account made; it is not followed");
        char link[PATH_MAX];
        // readlink adds no terminator; the returned length bounds the text. A relative target is
        // resolved against the link's folder: "/var/app/cfg" → "data/cfg" gives
        // "/var/app/data/cfg".
        ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0) return path;
        fs::path next(std::string(link, static_cast<size_t>(length)));
        path = next.is_absolute() ? next : (path.has_parent_path() ? path.parent_path() : fs::path(".")) / next;
    }
    // More than 40 links in a row raise ELOOP.
    RaiseFileError(ELOOP, path);
}

std::optional<std::string> ReadRegularFile(const fs::path& file, bool throughLinks) {
    // Opened without blocking, so that a named pipe without a writer is refused below instead of
    // waiting for one.
    int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (throughLinks ? 0 : O_NOFOLLOW));
    if (in < 0) {
        if (errno == ENOENT) return std::nullopt;
        RaiseFileError(errno, file);
    }
    struct stat info {};
    // fstat examines the descriptor actually opened, so the type tested is that of the file that
    // will be read.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        runtime::Raise(err::PathFileAccessError);  // a pipe or a device never ends, a folder is no file
    }
    std::string bytes;
    int error = 0;
    try {
        const auto size = static_cast<uintmax_t>(info.st_size);
        if (size > PhysicalMemory()) {
            error = ENOMEM;
        } else {
            bytes.reserve(static_cast<size_t>(size));
            // Reads no more than the size seen at fstat, so a file still growing is not followed.
            error = FileDescriptor::ReadAll(in, bytes, static_cast<size_t>(size));
        }
    } catch (const std::bad_alloc&) {
        // reserve may throw either exception for a huge size; both become ENOMEM, the runtime's
        // error 7.
        error = ENOMEM;
    } catch (const std::length_error&) {
        error = ENOMEM;
    }
    ::close(in);
    if (error != 0) RaiseFileError(error, file);
    return bytes;
}

std::string Dir(const std::string& pattern) {
    fs::path target;
    try {
        target = Paths::ToLinux(pattern);
    } catch (const runtime::Error&) {
        return {};
    }
    std::string namePattern = target.filename().string();
    std::error_code error;
    std::vector<std::string> names;
    // The error_code overloads make a missing or unreadable folder yield no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(target.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with('.') || !entry.is_regular_file(error)) continue;
        if (Matches(namePattern.c_str(), name.c_str())) names.push_back(name);
    }
    if (names.empty()) return {};
    // The smallest name in byte order, so the result does not depend on the order the folder lists
    // its entries.
    return *std::min_element(names.begin(), names.end());
}

}  // namespace orvex::win32::FileSystem
