#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::win32 {

// Whole reads and writes on an open file descriptor, retried across interruptions and short counts.
namespace FileDescriptor {

// Appends everything up to the end of the file, and at most `limit` bytes, to `bytes`; 0, or the errno
// of the failure.
int ReadAll(int fd, std::string& bytes, size_t limit = SIZE_MAX);
// Writes every byte; 0, or the errno of the failure.
int WriteAll(int fd, const std::string& bytes);

}  // namespace FileDescriptor
}  // namespace orvex::win32
