/*
 * Keeps named semaphores shared between processes as small files, one per name, in a folder per
 * namespace, each mapped into memory. Open takes the folder's lock file, opens or creates the
 * name's file, checks it, maps one 4096-byte page holding a Shared record, and keeps a shared
 * flock on the descriptor as the handle's hold; the destructor takes the same folder lock, unmaps
 * and removes the file when no other holder is left. Release, TryAcquire and AwaitChange work on
 * the mapped count with atomic operations and a futex on that same address, so releasers and
 * waiters in different processes meet there.
 */
#include "platform/win32/NamedSemaphore.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileLock.h"
#include "platform/win32/LastError.h"
#include "platform/win32/SharedFolder.h"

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

// The record at the start of the mapped page, read in place by every process that opens the name;
// count is touched only through atomic_ref and is also the futex word.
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
// Every character of a name takes at most four bytes of UTF-8; a name of more bytes is refused whatever
// it counts in characters.
constexpr size_t MaxNameBytes = 4 * MaxNameCharacters;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é" as the two bytes C3 A9
// counts as one.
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
            // Every other byte, each byte of a multi-byte character included, becomes three
            // characters, e.g. a space gives %20 and "." gives %2E.
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    // Longer encodings keep their first 200 characters plus "~" and 16 hex digits, 217 characters
    // in all.
    if (encoded.size() <= 240) return encoded;
    // A 64-bit multiply-xor hash over the raw name bytes, not the encoding, so two names whose
    // encodings share their first 200 characters get different suffixes unless the hash collides.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(hash));
    return encoded.substr(0, 200) + suffix;
}

// The folder of a namespace: shared by every account, as /tmp is.
std::unique_ptr<SharedFolder> NamespaceFolder(const NamedSemaphore::Name& name) {
    // rootFolder is built for the root before the namespace folder below it; a runtime::Error from
    // either reaches Open, which reports ERROR_ACCESS_DENIED.
    const fs::path root = NamedSemaphore::RootFolder();
    const SharedFolder rootFolder(root, 01777);
    return std::make_unique<SharedFolder>(
        root / (name.global ? std::string("global") : "session-" + std::to_string(NamedSemaphore::LoginSession())),
        01777);
}

}  // namespace

std::optional<NamedSemaphore::Name> NamedSemaphore::ParseName(const std::string& fullName) {
    Name name;
    std::string rest = fullName;
    // Prefixes compare without regard to letter case, so "GLOBAL\x" is global too.
    auto hasPrefix = [&](const char* prefix) {
        size_t length = std::strlen(prefix);
        return rest.size() >= length && strncasecmp(rest.c_str(), prefix, length) == 0;
    };
    if (hasPrefix("Global\\")) {
        name.global = true;
        // 7 and 6 are the lengths of "Global\" and "Local\"; a name with neither prefix stays
        // local with all its text.
        rest = rest.substr(7);
    } else if (hasPrefix("Local\\")) {
        rest = rest.substr(6);
    }
    if (rest.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    // A backslash left after the prefix, as in "Global\a\b", reads as a folder that does not
    // exist.
    if (rest.find('\\') != std::string::npos) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    // Both limits apply: 300 ASCII characters fail on the count, and 260 four-byte characters
    // reach exactly the 1,040-byte limit.
    if (CharacterCount(rest) > MaxNameCharacters || rest.size() > MaxNameBytes) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    name.name = rest;
    return name;
}

fs::path NamedSemaphore::RootFolder() {
    // An empty value counts as unset.
    if (const char* folder = std::getenv("ORVEX_SEMAPHORE_DIR"); folder && *folder) return folder;
    return fs::exists("/dev/shm") ? fs::path("/dev/shm/orvex-semaphores") : fs::temp_directory_path() / "orvex-semaphores";
}

uint32_t NamedSemaphore::LoginSession() {
    std::ifstream in("/proc/self/sessionid");
    uint64_t session = 0;
    // A value of all ones means the kernel keeps no session for this process; that and a failed
    // read both fall back to the account's number.
    if (in >> session && session != 0xFFFFFFFFull) return static_cast<uint32_t>(session);
    return static_cast<uint32_t>(::getuid());
}

std::shared_ptr<NamedSemaphore> NamedSemaphore::Open(const Name& name, bool writable, bool create, int32_t initial,
                                                     int32_t maximum, mode_t mode, bool* created) {
    static_assert(MaxNameBytes <= sizeof Shared::name, "a name fits its record");
    static_assert(sizeof(Shared) <= MappedSize, "the record fits its mapping");
    if (created) *created = false;
    std::unique_ptr<SharedFolder> folder;
    try {
        folder = NamespaceFolder(name);
    } catch (const runtime::Error&) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Held through the whole open, so the exclusive-lock probe below and the removal or creation
    // after it cannot interleave with another opener or with a destructor, which takes the same
    // lock.
    FileLock lock(*folder, ".lock");
    if (!lock.Held()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::string fileName = FileNameOf(name.name);
    const fs::path file = folder->Path() / fileName;
    const auto fail = [&](int error) {
        SetLastError(Win32ErrorOf(error, file));
        return nullptr;
    };
    // Creating needs write access to fill in a fresh record, even for a handle that will not
    // release.
    int access = create || writable ? O_RDWR : O_RDONLY;
    // Opened first without creating, to see whether a file, live or left over, is already there.
    int fd = folder->OpenFile(fileName, access, false, 0);
    bool fresh = false;
    // Getting LOCK_EX means no descriptor anywhere holds LOCK_SH on the file, so no handle to the
    // semaphore is open.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // No handle holds it: what is left is the file of a semaphore that has already vanished.
        if (!create) {
            folder->RemoveFile(fileName);
            ::close(fd);
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        // When the leftover can be removed, errno is set to ENOENT so the create branch below
        // makes a new file.
        if (folder->RemoveFile(fileName)) {
            ::close(fd);
            fd = -1;
            errno = ENOENT;
        } else {
            fresh = true;  // another account's leftover in the shared folder: reuse it in place
        }
    }
    if (fd < 0) {
        // Only a missing file may be created; any other error, or a missing file without create,
        // goes through Win32ErrorOf.
        if (errno != ENOENT || !create) return fail(errno);
        // The last argument lets OpenFile set fresh, which decides below whether the record is
        // written.
        fd = folder->OpenFile(fileName, O_RDWR, true, mode, &fresh);
        if (fd < 0) return fail(errno);
    }
    // Whatever another account left under the name must be one plain file that holds a whole record:
    // no pipe, device or second name of another file, and nothing shorter than the mapping.
    struct stat info {};
    // The size check is skipped for a fresh file, which may still be empty; it is grown to the
    // full page just below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        (!fresh && info.st_size < static_cast<off_t>(MappedSize))) {
        ::close(fd);
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Grows the file to the whole page before mapping, so no part of the mapped record lies past
    // the end of the file.
    if (fresh && ::ftruncate(fd, MappedSize) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    // A read-only handle maps the page read-only; Release and TryAcquire check writable_ before
    // writing to it.
    void* mapped = ::mmap(nullptr, MappedSize, access == O_RDWR ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    auto* shared = static_cast<Shared*>(mapped);
    // A fresh record is filled in and its magic stored last; other openers wait on the folder lock
    // until this open ends.
    if (fresh) {
        std::memset(shared, 0, sizeof(Shared));
        shared->nameLength = static_cast<uint32_t>(name.name.size());
        std::memcpy(shared->name, name.name.data(), name.name.size());
        shared->maximum = maximum;
        // count goes through atomic_ref, since other processes already read it atomically once the
        // file is visible.
        std::atomic_ref<int32_t>(shared->count).store(initial);
        std::atomic_ref<uint32_t>(shared->magic).store(Magic);
        if (created) *created = true;
    } else if (shared->magic != Magic || shared->nameLength != name.name.size() ||
               std::memcmp(shared->name, name.name.data(), name.name.size()) != 0) {
        ::munmap(mapped, MappedSize);
        ::close(fd);
        // A file with another magic, length or name is no semaphore of this name, e.g. another
        // long name that shares the same shortened file name and hash.
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ::flock(fd, LOCK_SH);  // this handle's hold on the semaphore (turns a held exclusive lock into it)
    // The constructor is private, so the handle is built with a plain new.
    return std::shared_ptr<NamedSemaphore>(new NamedSemaphore(fd, shared, access == O_RDWR, file, name));
}

NamedSemaphore::NamedSemaphore(int fd, Shared* shared, bool writable, fs::path file, Name name)
    : fd_(fd), writable_(writable), shared_(shared), file_(std::move(file)), name_(std::move(name)) {}

// Takes the namespace lock from the folder beside the file, so no opener can probe or reuse the
// file between the unmapping and the unlink; LOCK_EX on this descriptor fails while any other
// handle in any process holds its shared lock.
NamedSemaphore::~NamedSemaphore() {
    FileLock lock(file_.parent_path() / ".lock");
    ::munmap(shared_, MappedSize);
    // The last handle anywhere removes the file; a killed holder's file is removed by a later opener.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(file_.c_str());
    ::close(fd_);
}

// A read-only handle gets ERROR_ACCESS_DENIED, and a zero or negative amount
// ERROR_INVALID_PARAMETER.
bool NamedSemaphore::Release(int32_t amount, int32_t* previous) {
    if (!writable_ || amount <= 0) {
        SetLastError(writable_ ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return false;
    }
    auto count = std::atomic_ref<int32_t>(shared_->count);
    int32_t current = count.load();
    do {
        // Compares against maximum - amount so that the sum is never formed when it would pass the
        // maximum: with maximum 5, current 3 and amount 3, 3 > 2 fails.
        if (current > shared_->maximum - amount) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return false;
        }
    } while (!count.compare_exchange_weak(current, current + amount));
    // previous gets the count before the addition.
    if (previous) *previous = current;
    ::syscall(SYS_futex, &shared_->count, FUTEX_WAKE, amount, nullptr, nullptr, 0);
    return true;
}

// count is read atomically; maximum is set only when the record is created, so a plain read
// serves.
int32_t NamedSemaphore::Count() const { return std::atomic_ref<int32_t>(shared_->count).load(); }

int32_t NamedSemaphore::Maximum() const { return shared_->maximum; }

// A read-only handle never takes a count and returns false without setting the last error.
bool NamedSemaphore::TryAcquire() {
    if (!writable_) return false;
    auto count = std::atomic_ref<int32_t>(shared_->count);
    int32_t current = count.load();
    // Each failed exchange reloads current and tries again; the loop gives up as soon as the count
    // is 0 or below.
    while (current > 0)
        if (count.compare_exchange_weak(current, current - 1)) return true;
    return false;
}

// FUTEX_WAIT returns at once when the count is no longer 0, so a release between TryAcquire and
// this call is not missed; a limit of 1500 ms gives 1 s and 500000000 ns.
void NamedSemaphore::AwaitChange(std::chrono::milliseconds limit) {
    // Sleeps while the count stays 0; a release in any process wakes the sleeper.
    timespec timeout{static_cast<time_t>(limit.count() / 1000), static_cast<long>(limit.count() % 1000) * 1000000};
    ::syscall(SYS_futex, &shared_->count, FUTEX_WAIT, 0, &timeout, nullptr, 0);
}

// Clearing FD_CLOEXEC lets a started program keep the descriptor and so its shared lock, which
// counts as a further handle.
void NamedSemaphore::SetInheritable(bool inheritable) {
    int flags = ::fcntl(fd_, F_GETFD);
    if (flags >= 0) ::fcntl(fd_, F_SETFD, inheritable ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC);
}

// E.g. "Local\x" in session 3 gives "\Sessions\3\BaseNamedObjects\x".
std::string NamedSemaphore::KernelName() const {
    if (name_.global) return "\\BaseNamedObjects\\" + name_.name;
    return "\\Sessions\\" + std::to_string(LoginSession()) + "\\BaseNamedObjects\\" + name_.name;
}

// Builds the file's key in the form /proc/locks uses, e.g. "08:01:1234", and counts the FLOCK
// lines carrying it; lines with "->" are blocked waiters, and the spaces on both sides keep inode
// 12 from matching 123.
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
