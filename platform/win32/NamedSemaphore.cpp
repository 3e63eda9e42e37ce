#include "platform/win32/NamedSemaphore.h"

#include "platform/win32/FileLock.h"
#include "platform/win32/LastError.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvex::win32 {

struct NamedSemaphore::Shared {
    uint32_t magic;
    uint32_t nameLength;
    int32_t count;
    int32_t maximum;
    char name[2048];
};

namespace {

namespace fs = std::filesystem;

constexpr uint32_t Magic = 0x4D53524F;  // "ORSM"
constexpr size_t MappedSize = 4096;
constexpr size_t MaxNameCharacters = 260;

size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// A file name for any semaphore name: letters, digits, "-" and "_" stay, every other byte becomes
// %XX; a name that would grow too long for the file system keeps its beginning and a hash of the
// whole (the full name inside the file tells two such names apart).
std::string FileNameOf(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    if (encoded.size() <= 240) return encoded;
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(hash));
    return encoded.substr(0, 200) + suffix;
}

// A folder every account may create files in, as /tmp.
void EnsureSharedFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 01777) == 0) ::chmod(folder.c_str(), 01777);
}

fs::path NamespaceFolder(const NamedSemaphore::Name& name) {
    fs::path root = NamedSemaphore::RootFolder();
    fs::create_directories(root.parent_path());
    EnsureSharedFolder(root);
    fs::path folder = root / (name.global ? std::string("global") : "session-" + std::to_string(NamedSemaphore::LoginSession()));
    EnsureSharedFolder(folder);
    return folder;
}

DWORD Win32ErrorOf(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
    case ENOSPC: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace

std::optional<NamedSemaphore::Name> NamedSemaphore::ParseName(const std::string& fullName) {
    Name name;
    std::string rest = fullName;
    auto hasPrefix = [&](const char* prefix) {
        size_t length = std::strlen(prefix);
        return rest.size() >= length && strncasecmp(rest.c_str(), prefix, length) == 0;
    };
    if (hasPrefix("Global\\")) {
        name.global = true;
        rest = rest.substr(7);
    } else if (hasPrefix("Local\\")) {
        rest = rest.substr(6);
    }
    if (rest.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    if (rest.find('\\') != std::string::npos) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    if (CharacterCount(rest) > MaxNameCharacters) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    name.name = rest;
    return name;
}

fs::path NamedSemaphore::RootFolder() {
    if (const char* folder = std::getenv("ORVEX_SEMAPHORE_DIR"); folder && *folder) return folder;
    return fs::exists("/dev/shm") ? fs::path("/dev/shm/orvex-semaphores") : fs::temp_directory_path() / "orvex-semaphores";
}

uint32_t NamedSemaphore::LoginSession() {
    std::ifstream in("/proc/self/sessionid");
    uint64_t session = 0;
    if (in >> session && session != 0xFFFFFFFFull) return static_cast<uint32_t>(session);
    return static_cast<uint32_t>(::getuid());
}

std::shared_ptr<NamedSemaphore> NamedSemaphore::Open(const Name& name, bool writable, bool create, int32_t initial,
                                                     int32_t maximum, mode_t mode, bool* created) {
    if (created) *created = false;
    fs::path folder;
    try {
        folder = NamespaceFolder(name);
    } catch (const fs::filesystem_error& error) {
        SetLastError(Win32ErrorOf(error.code().value()));
        return nullptr;
    }
    FileLock lock(folder / ".lock");
    if (!lock.Held()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    fs::path file = folder / FileNameOf(name.name);
    int access = create || writable ? O_RDWR : O_RDONLY;
    int fd = ::open(file.c_str(), access | O_CLOEXEC | O_NOFOLLOW);
    bool fresh = false;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // No handle holds it: what is left is the file of a semaphore that has already vanished.
        if (!create) {
            ::unlink(file.c_str());
            ::close(fd);
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (::unlink(file.c_str()) == 0) {
            ::close(fd);
            fd = -1;
            errno = ENOENT;
        } else {
            fresh = true;  // another account's leftover in the shared folder: reuse it in place
        }
    }
    if (fd < 0) {
        if (errno != ENOENT || !create) {
            SetLastError(Win32ErrorOf(errno));
            return nullptr;
        }
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            SetLastError(Win32ErrorOf(errno));
            return nullptr;
        }
        ::fchmod(fd, mode);
        fresh = true;
    }
    if (fresh && ::ftruncate(fd, MappedSize) != 0) {
        SetLastError(Win32ErrorOf(errno));
        ::close(fd);
        return nullptr;
    }
    void* mapped = ::mmap(nullptr, MappedSize, access == O_RDWR ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        SetLastError(Win32ErrorOf(errno));
        ::close(fd);
        return nullptr;
    }
    auto* shared = static_cast<Shared*>(mapped);
    if (fresh) {
        std::memset(shared, 0, sizeof(Shared));
        shared->nameLength = static_cast<uint32_t>(name.name.size());
        std::memcpy(shared->name, name.name.data(), name.name.size());
        shared->maximum = maximum;
        std::atomic_ref<int32_t>(shared->count).store(initial);
        std::atomic_ref<uint32_t>(shared->magic).store(Magic);
        if (created) *created = true;
    } else if (shared->magic != Magic || shared->nameLength != name.name.size() ||
               std::memcmp(shared->name, name.name.data(), name.name.size()) != 0) {
        ::munmap(mapped, MappedSize);
        ::close(fd);
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ::flock(fd, LOCK_SH);  // this handle's hold on the semaphore (turns a held exclusive lock into it)
    return std::shared_ptr<NamedSemaphore>(new NamedSemaphore(fd, shared, access == O_RDWR, file, name));
}

NamedSemaphore::NamedSemaphore(int fd, Shared* shared, bool writable, fs::path file, Name name)
    : fd_(fd), writable_(writable), shared_(shared), file_(std::move(file)), name_(std::move(name)) {}

NamedSemaphore::~NamedSemaphore() {
    FileLock lock(file_.parent_path() / ".lock");
    ::munmap(shared_, MappedSize);
    // The last handle anywhere removes the file; a killed holder's file is removed by a later opener.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(file_.c_str());
    ::close(fd_);
}

bool NamedSemaphore::Release(int32_t amount, int32_t* previous) {
    if (!writable_ || amount <= 0) {
        SetLastError(writable_ ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return false;
    }
    auto count = std::atomic_ref<int32_t>(shared_->count);
    int32_t current = count.load();
    do {
        if (current > shared_->maximum - amount) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return false;
        }
    } while (!count.compare_exchange_weak(current, current + amount));
    if (previous) *previous = current;
    ::syscall(SYS_futex, &shared_->count, FUTEX_WAKE, amount, nullptr, nullptr, 0);
    return true;
}

int32_t NamedSemaphore::Count() const { return std::atomic_ref<int32_t>(shared_->count).load(); }

int32_t NamedSemaphore::Maximum() const { return shared_->maximum; }

bool NamedSemaphore::TryAcquire() {
    if (!writable_) return false;
    auto count = std::atomic_ref<int32_t>(shared_->count);
    int32_t current = count.load();
    while (current > 0)
        if (count.compare_exchange_weak(current, current - 1)) return true;
    return false;
}

void NamedSemaphore::AwaitChange(std::chrono::milliseconds limit) {
    // Sleeps while the count stays 0; a release in any process wakes the sleeper.
    timespec timeout{static_cast<time_t>(limit.count() / 1000), static_cast<long>(limit.count() % 1000) * 1000000};
    ::syscall(SYS_futex, &shared_->count, FUTEX_WAIT, 0, &timeout, nullptr, 0);
}

void NamedSemaphore::SetInheritable(bool inheritable) {
    int flags = ::fcntl(fd_, F_GETFD);
    if (flags >= 0) ::fcntl(fd_, F_SETFD, inheritable ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC);
}

std::string NamedSemaphore::KernelName() const {
    if (name_.global) return "\\BaseNamedObjects\\" + name_.name;
    return "\\Sessions\\" + std::to_string(LoginSession()) + "\\BaseNamedObjects\\" + name_.name;
}

int32_t NamedSemaphore::HandleCount() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return -1;
    char key[64];
    std::snprintf(key, sizeof key, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    std::ifstream locks("/proc/locks");
    if (!locks) return -1;
    int32_t count = 0;
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos || line.find("FLOCK") == std::string::npos) continue;
        size_t at = line.find(key);
        if (at != std::string::npos && at > 0 && line[at - 1] == ' ' && line[at + std::strlen(key)] == ' ') ++count;
    }
    return count;
}

}  // namespace orvex::win32
