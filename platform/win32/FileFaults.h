#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orvex::win32 {

// Delete and Copy are the file statements; Flush and Rename the steps of a file replaced whole (the new
// content reaching the disk, then taking the old file's place).
enum class FileOperation { Delete, Copy, Flush, Rename };

// A seam for tests: makes chosen file operations fail with a chosen runtime error, such as 70 for a
// file held open by another program, which Linux itself rarely reports. Process-wide.
class FileFaults {
public:
    // The next `times` operations of that kind on `path` (any path when empty; Windows or Linux form)
    // fail with `errorNumber`; times < 0 means every one until cleared.
    static void Inject(FileOperation operation, const std::string& path, int32_t errorNumber, int times = -1);
    static void Clear();
    // Raises the injected error when one applies to this operation (called by the file functions).
    static void Check(FileOperation operation, const std::filesystem::path& linuxPath);

    // The counting form: from now on, the I/O calls of every file written whole (creating its new file,
    // each write, the flush, the close, the rename) are counted, and the `n`th one fails with the
    // system error `errnoValue` (ENOSPC: a full disk). Cleared by Clear.
    static void FailCall(int n, int errnoValue);
    // I/O calls counted since FailCall.
    static int CountedCalls();
    // Counts one I/O call of a file written whole: the errno it is to fail with, 0 to go on (called by
    // the file functions).
    static int Call();
};

// Injects for the life of the scope; every injected fault is cleared at its end.
class ScopedFileFault {
public:
    ScopedFileFault(FileOperation operation, const std::string& path, int32_t errorNumber, int times = -1);
    // The counting form: the `n`th I/O call fails with `errnoValue`.
    ScopedFileFault(int n, int errnoValue);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

}  // namespace orvex::win32
