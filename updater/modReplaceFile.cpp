#include "updater/modReplaceFile.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileDescriptor.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater::modReplaceFile {

namespace fs = std::filesystem;

namespace {

constexpr size_t CopyChunkBytes = size_t{1} << 20;

// The new file, open for reading while the copy lasts.
struct SourceFile {
    explicit SourceFile(const fs::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd < 0) win32::RaiseFileError(errno, path);
    }
    ~SourceFile() { ::close(fd); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    const int fd;
};

}  // namespace

void ReplaceFile(const std::string& source, const std::string& destination) {
    const fs::path from = win32::Paths::ToLinux(source);
    const fs::path target = win32::Paths::ToLinux(destination);
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) win32::RaiseFileError(errno, from);
    if (S_ISDIR(info.st_mode)) runtime::Raise(runtime::err::FileNotFound);
    win32::FileFaults::Check(win32::FileOperation::Copy, target);
    std::error_code ignored;
    const bool added = !fs::exists(target, ignored);
    const SourceFile in(from);
    win32::FileReplacement::Replace(target, [&](int out) {
        // A replaced file keeps its own permission bits; a file the list adds takes the new file's, so
        // that an added program can be run.
        if (added) ::fchmod(out, info.st_mode & 07777);
        // The bytes move one chunk at a time: a file of any size needs one chunk of memory.
        std::string chunk;
        for (;;) {
            chunk.resize(CopyChunkBytes);
            const ssize_t got = ::read(in.fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) win32::RaiseFileError(errno, from);
            if (got == 0) return;
            chunk.resize(static_cast<size_t>(got));
            if (const int error = win32::FileDescriptor::WriteAll(out, chunk); error != 0)
                win32::RaiseFileError(error, target);
        }
    });
}

void RemoveStagedCopies(const std::string& destination) {
    try {
        win32::FileReplacement::RemoveStrays(win32::Paths::ToLinux(destination));
    } catch (const runtime::Error&) {  // a path the copy refuses too
    }
}

}  // namespace orvex::updater::modReplaceFile
