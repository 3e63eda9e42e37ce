#include "platform/win32/FileError.h"

#include "platform/runtime/Error.h"

#include <cerrno>

namespace orvex::win32 {

int32_t FileErrorNumber(int errnoValue, const std::filesystem::path& path) {
    namespace err = runtime::err;
    switch (errnoValue) {
    case ENOENT: {
        std::error_code ignored;
        auto parent = path.parent_path();
        bool folderThere = parent.empty() || std::filesystem::is_directory(parent, ignored);
        return folderThere ? err::FileNotFound : err::PathNotFound;
    }
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return err::PermissionDenied;
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return err::PathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL: return err::BadFileNameOrNumber;
    case ENOMEM: return err::OutOfMemory;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    case EMFILE:
    case ENFILE: return 67;
    default: return err::DeviceIOError;
    }
}

void RaiseFileError(int errnoValue, const std::filesystem::path& path) {
    runtime::Raise(FileErrorNumber(errnoValue, path));
}

}  // namespace orvex::win32
