/*
 * Translates errno values from POSIX file calls into the runtime's error numbers and Win32 codes
 * through one table, ErrorOf. FileErrorNumber and Win32ErrorOf each read one half of that table.
 * RaiseFileError raises the runtime number, and for PathNotFound it adds the path to the error's
 * text.
 */
#include "platform/win32/FileError.h"

#include "platform/runtime/Error.h"

#include <cerrno>

namespace orvex::win32 {
namespace {

namespace err = runtime::err;

struct SystemError {
    int32_t number;  // the runtime's
    DWORD win32;     // GetLastError's
};

// A missing file in a folder that exists, or a missing folder on its way.
bool FolderThere(const std::filesystem::path& path) {
    // The error_code keeps is_directory from throwing. A bare file name with no parent counts as
    // having its folder there.
    std::error_code ignored;
    auto parent = path.parent_path();
    return parent.empty() || std::filesystem::is_directory(parent, ignored);
}

SystemError ErrorOf(int errnoValue, const std::filesystem::path& path) {
    switch (errnoValue) {
    case ENOENT:
        // For example, ENOENT on "/data/x.txt" is FileNotFound when "/data" is a folder, and
        // PathNotFound when it is not.
        return FolderThere(path) ? SystemError{err::FileNotFound, ERROR_FILE_NOT_FOUND}
                                 : SystemError{err::PathNotFound, ERROR_PATH_NOT_FOUND};
    case ENOTDIR: return {err::PathNotFound, ERROR_PATH_NOT_FOUND};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return {err::PermissionDenied, ERROR_ACCESS_DENIED};
    case EISDIR:
    case ENOTEMPTY: return {err::PathFileAccessError, ERROR_ACCESS_DENIED};
    case EEXIST: return {err::PathFileAccessError, ERROR_ALREADY_EXISTS};
    case ENAMETOOLONG: return {err::BadFileNameOrNumber, ERROR_FILENAME_EXCED_RANGE};
    case EINVAL: return {err::BadFileNameOrNumber, ERROR_INVALID_PARAMETER};
    case ENOMEM: return {err::OutOfMemory, ERROR_NOT_ENOUGH_MEMORY};
    case ENOSPC:
    case EDQUOT: return {err::DiskFull, ERROR_DISK_FULL};
    case EMFILE:
    case ENFILE: return {67, ERROR_TOO_MANY_OPEN_FILES};
    case ENOEXEC: return {err::DeviceIOError, ERROR_BAD_FORMAT};
    // Every errno without its own case is reported as a device I/O error.
    default: return {err::DeviceIOError, ERROR_INVALID_FUNCTION};
    }
}

}  // namespace

int32_t FileErrorNumber(int errnoValue, const std::filesystem::path& path) { return ErrorOf(errnoValue, path).number; }

DWORD Win32ErrorOf(int errnoValue, const std::filesystem::path& path) { return ErrorOf(errnoValue, path).win32; }

void RaiseFileError(int errnoValue, const std::filesystem::path& path) {
    const int32_t number = FileErrorNumber(errnoValue, path);
    // The runtime's text alone cannot tell which folder on the way is missing: the path is named.
    if (number == err::PathNotFound) runtime::Raise(number, runtime::ErrorText(number) + ": " + path.string());
    runtime::Raise(number);
}

}  // namespace orvex::win32
