#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace orvex::win32 {

class SharedFolder;

// An exclusive advisory lock (flock) on a lock file, held for the life of the object and released by
// the kernel also when the process dies. The lock file's folder is a shared folder (see SharedFolder:
// made when missing, refused when another account could have prepared it); the lock file is created
// readable by every account, so that programs of several accounts can share it, and is never reached
// through a link.
class FileLock {
public:
    enum class Mode { Wait, DoNotWait };
    // Takes the lock, waiting while another holder has it; with DoNotWait a lock held elsewhere is not
    // taken (Held() is false, Error() is EWOULDBLOCK).
    explicit FileLock(const std::filesystem::path& file, Mode mode = Mode::Wait);
    // The same for the lock file `name` of a shared folder already open.
    FileLock(const SharedFolder& folder, const std::string& name, Mode mode = Mode::Wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // The errno of a lock that could not be taken (EACCES for a folder that is refused).
    int Error() const { return error_; }
    // Why the lock could not be taken, naming a refused folder.
    std::string Reason() const;
    // Raises the runtime's error for a lock that could not be taken (70 for a refused folder).
    [[noreturn]] void RaiseError() const;

private:
    void Take(const SharedFolder& folder, const std::string& name, Mode mode);
    void Fail(int error, const std::filesystem::path& file);

    int fd_ = -1;
    int error_ = 0;
    int32_t errorNumber_ = 0;
    std::string reason_;  // the refused folder's text; empty for a failed call
};

}  // namespace orvex::win32
