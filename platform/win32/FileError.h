#pragma once
#include <filesystem>
#include <string>

namespace orvex::win32 {

// The runtime's error for a failed file-system call: 53 file not found (76 when the folder is
// missing too), 70 permission denied, 75 path/file access error, 52 bad file name, 61 disk full,
// 67 too many files, 57 device I/O error for the rest.
int32_t FileErrorNumber(int errnoValue, const std::filesystem::path& path);
[[noreturn]] void RaiseFileError(int errnoValue, const std::filesystem::path& path);

}  // namespace orvex::win32
