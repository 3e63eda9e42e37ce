#pragma once
#include "platform/win32/Win32Types.h"

#include <filesystem>
#include <string>

namespace orvex::win32 {

// The one map from a failed system call's errno to what the system reports: the runtime's error
// number (53 file not found, 76 when the folder is missing too, 70 permission denied, 75 path/file
// access error, 52 bad file name, 61 disk full, 67 too many files, 7 out of memory, 57 device I/O
// error for the rest) and the matching Windows error code of GetLastError (ERROR_INVALID_FUNCTION for
// the rest). `path` is the file the call was about: it tells a missing file from a missing folder.
int32_t FileErrorNumber(int errnoValue, const std::filesystem::path& path);
DWORD Win32ErrorOf(int errnoValue, const std::filesystem::path& path);
// Raises the runtime's error with its own text; a missing path (76) is named in it, "Path not found: <path>".
[[noreturn]] void RaiseFileError(int errnoValue, const std::filesystem::path& path);

}  // namespace orvex::win32
