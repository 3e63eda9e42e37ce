#pragma once
#include "platform/win32/KernelObject.h"
#include "platform/win32/Win32Types.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <string>

namespace orvex::win32 {

// A named semaphore shared between processes, with the lifetime of a kernel object.
//
// Each semaphore is a file in a namespace folder on tmpfs: "global" for "Global\" names, shared by
// every account, and "session-<n>" for "Local\" names, one per login session. The file holds the
// count, the maximum and the name, mapped into every process that opens it; counts change by atomic
// operations on that shared memory. Every open handle holds its own descriptor of the file with a
// shared advisory lock (flock) on it. The semaphore exists exactly while somebody holds such a lock:
// an opener that can lock the file exclusively knows that no handle is left and treats the file as
// gone (removing or reusing it). The kernel drops a process's locks when its descriptors close, also
// when the process crashes or is killed with SIGKILL, so a semaphore vanishes with its last holder
// whatever way that holder ends. Opening, creating and closing are serialised per namespace by an
// exclusive lock on the folder's ".lock" file, which the kernel likewise releases with a dead process.
// The folders are shared folders (see SharedFolder): a folder or file another account prepared in their
// place is refused (ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE), never followed or given another mode.
class NamedSemaphore : public KernelObject {
public:
    struct Name {
        bool global = false;
        std::string name;  // without the namespace prefix
    };
    // Splits "Global\x", "Local\x" or "x" (local). Fails (the last error is set) for an empty name,
    // a backslash in the name, or a name longer than 260 characters or 1,040 bytes.
    static std::optional<Name> ParseName(const std::string& fullName);

    // Opens an existing semaphore, or creates it when `create` is set and it does not exist (then
    // `initial`, `maximum` and `mode` apply; `created` tells which happened). Nothing on failure, with
    // the last error set: ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE (the name
    // belongs to another kind of object).
    static std::shared_ptr<NamedSemaphore> Open(const Name& name, bool writable, bool create, int32_t initial,
                                                int32_t maximum, mode_t mode, bool* created = nullptr);
    ~NamedSemaphore() override;

    // Adds to the count; false (count unchanged) when it would pass the maximum.
    bool Release(int32_t amount, int32_t* previous);
    int32_t Count() const;
    int32_t Maximum() const;

    bool TryAcquire() override;
    void AwaitChange(std::chrono::milliseconds limit) override;
    void SetInheritable(bool inheritable) override;
    std::string KernelName() const override;
    // Counted from the kernel's table of file locks: one shared lock per open handle in any process.
    int32_t HandleCount() const override;

    // The folder of all namespaces: $ORVEX_SEMAPHORE_DIR, else /dev/shm/orvex-semaphores.
    static std::filesystem::path RootFolder();
    // The login session that "Local\" names belong to: the kernel's audit session of the login,
    // which programs started from it inherit; the account's number when the kernel keeps none.
    static uint32_t LoginSession();

private:
    struct Shared;
    NamedSemaphore(int fd, Shared* shared, bool writable, std::filesystem::path file, Name name);
    int fd_;
    bool writable_;
    Shared* shared_;
    std::filesystem::path file_;
    Name name_;
};

}  // namespace orvex::win32
