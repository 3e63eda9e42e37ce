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

void ReplaceFile(const std::string& source, const std::string& destination) {
    const fs::path from = win32::Paths::ToLinux(source);
    const fs::path target = win32::Paths::ToLinux(destination);
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) win32::RaiseFileError(errno, from);
    if (S_ISDIR(info.st_mode)) runtime::Raise(runtime::err::FileNotFound);
    win32::FileFaults::Check(win32::FileOperation::Copy, target);
    std::error_code ignored;
    const bool added = !fs::exists(target, ignored);
    win32::FileReplacement replacement(target);
    // A replaced file keeps its own permission bits; a file the list adds takes the new file's, so
    // that an added program can be run.
    if (added && !replacement.InPlace()) ::fchmod(replacement.Descriptor(), info.st_mode & 07777);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) win32::RaiseFileError(errno, from);
    std::string bytes;
    const int error = win32::FileDescriptor::ReadAll(in, bytes);
    ::close(in);
    if (error != 0) win32::RaiseFileError(error, from);
    replacement.Write(bytes);
    replacement.Commit();
}

void RemoveStagedCopies(const std::string& destination) {
    try {
        win32::FileReplacement::RemoveStrays(win32::Paths::ToLinux(destination));
    } catch (const runtime::Error&) {  // a path the copy refuses too
    }
}

}  // namespace orvex::updater::modReplaceFile
