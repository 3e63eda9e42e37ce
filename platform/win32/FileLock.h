#pragma once
#include <filesystem>

namespace orvex::win32 {

// An exclusive advisory lock (flock) on a lock file, held for the life of the object and released by
// the kernel also when the process dies. The lock file is created open to every account, so that
// programs of several accounts can share it.
class FileLock {
public:
    enum class Mode { Wait, DoNotWait };
    // Takes the lock, waiting while another holder has it; with DoNotWait a lock held elsewhere is not
    // taken (Held() is false, Error() is EWOULDBLOCK).
    explicit FileLock(const std::filesystem::path& file, Mode mode = Mode::Wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // The errno of a lock that could not be taken.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace orvex::win32
