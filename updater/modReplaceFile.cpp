#include "updater/modReplaceFile.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileDescriptor.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater::modReplaceFile {

namespace fs = std::filesystem;

namespace {

constexpr size_t CopyChunkBytes = size_t{1} << 20;

// The new file, open for reading while the copy lasts: a regular file only, opened without blocking so
// that a pipe in its place is refused at once (75) instead of waiting for a writer; a folder is no file (53).
struct SourceFile {
    explicit SourceFile(const fs::path& path) : fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd < 0) win32::RaiseFileError(errno, path);
        if (::fstat(fd, &info) != 0) Fail(errno, path);
        if (S_ISDIR(info.st_mode)) Fail(runtime::err::FileNotFound);
        if (!S_ISREG(info.st_mode)) Fail(runtime::err::PathFileAccessError);
    }
    ~SourceFile() { ::close(fd); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    [[noreturn]] void Fail(int32_t number) {
        ::close(fd);
        runtime::Raise(number);
    }
    [[noreturn]] void Fail(int error, const fs::path& path) {
        ::close(fd);
        win32::RaiseFileError(error, path);
    }

    const int fd;
    struct stat info {};
};

}  // namespace

void ReplaceFile(const std::string& source, const std::string& destination) {
    const fs::path from = win32::Paths::ToLinux(source);
    const fs::path target = win32::Paths::ToLinux(destination);
    const SourceFile in(from);
    win32::FileFaults::Check(win32::FileOperation::Copy, target);
    // A replaced file keeps its own permission bits; a file the list adds takes the new file's, so that
    // an added program can be run.
    std::error_code ignored;
    std::optional<mode_t> mode;
    if (!fs::exists(target, ignored)) mode = in.info.st_mode & 07777;
    win32::FileReplacement::Replace(
        target,
        [&](int out) {
            // The bytes move one chunk at a time: a file of any size needs one chunk of memory. What is
            // copied is the file as long as it was when opened.
            std::string chunk;
            for (auto left = static_cast<uintmax_t>(in.info.st_size); left > 0;) {
                chunk.resize(static_cast<size_t>(std::min<uintmax_t>(left, CopyChunkBytes)));
                const ssize_t got = ::read(in.fd, chunk.data(), chunk.size());
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) win32::RaiseFileError(errno, from);
                if (got == 0) return;
                chunk.resize(static_cast<size_t>(got));
                left -= static_cast<uintmax_t>(got);
                if (const int error = win32::FileDescriptor::WriteAll(out, chunk); error != 0)
                    win32::RaiseFileError(error, target);
            }
        },
        mode);
}

void RemoveStagedCopies(const std::string& destination) {
    try {
        win32::FileReplacement::RemoveStrays(win32::Paths::ToLinux(destination));
    } catch (const runtime::Error&) {  // a path the copy refuses too
    }
}

}  // namespace orvex::updater::modReplaceFile
