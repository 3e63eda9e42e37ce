/*
 * Wraps NamedSemaphore objects in handles. Create and Open parse the name, open the shared object
 * through NamedSemaphore::Open, then register it in the handle table with an access mask and, when
 * asked, mark it inheritable. ReleaseSemaphore looks the object up by handle and checks that
 * recorded mask before releasing. Create also turns what the descriptor grants Everyone into file
 * mode bits.
 */
#include "platform/win32/SemaphoreApi.h"

#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/NamedSemaphore.h"

namespace orvex::win32 {
namespace {

// The access mask stored with the handle is the one ReleaseSemaphore later checks.
HANDLE AddHandle(std::shared_ptr<NamedSemaphore> semaphore, DWORD access, bool inherit) {
    HANDLE handle = Handles::Add(std::move(semaphore), access);
    if (inherit) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

// Waiting takes a count, so both waiting and releasing need to write the shared count.
bool NeedsWrite(DWORD access) { return access & (SYNCHRONIZE | SEMAPHORE_MODIFY_STATE | 0x000F0000); }

}  // namespace

HANDLE CreateSemaphoreA(const SECURITY_ATTRIBUTES* attributes, LONG initialCount, LONG maximumCount,
                        const std::string& name) {
    if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount || name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto parsed = NamedSemaphore::ParseName(name);
    if (!parsed) return 0;
    DWORD everyone = EveryoneAccess(attributes);
    // The owner always gets read and write. Wait or modify rights for Everyone add group and other
    // read-write (0666); query alone adds read (0644).
    mode_t mode = 0600;
    if (everyone & (SYNCHRONIZE | SEMAPHORE_MODIFY_STATE)) mode |= 0066;
    else if (everyone & SEMAPHORE_QUERY_STATE) mode |= 0044;
    bool created = false;
    // The counts and mode take effect only when this call creates the semaphore.
    auto semaphore = NamedSemaphore::Open(*parsed, true, true, initialCount, maximumCount, mode, &created);
    if (!semaphore) return 0;
    // The creating call's handle always gets SEMAPHORE_ALL_ACCESS, even when the semaphore already
    // existed.
    HANDLE handle = AddHandle(std::move(semaphore), SEMAPHORE_ALL_ACCESS, attributes && attributes->bInheritHandle);
    // The last error is set after success so the caller can tell a new semaphore from an existing
    // one.
    SetLastError(created ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}

HANDLE OpenSemaphoreA(DWORD desiredAccess, BOOL inheritHandle, const std::string& name) {
    auto parsed = NamedSemaphore::ParseName(name);
    if (!parsed) return 0;
    // The object is opened for writing only when the requested access needs it, and is never
    // created; the handle records the access exactly as requested.
    auto semaphore = NamedSemaphore::Open(*parsed, NeedsWrite(desiredAccess), false, 0, 0, 0);
    if (!semaphore) return 0;
    return AddHandle(std::move(semaphore), desiredAccess, inheritHandle);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
    auto object = Handles::FindAs<NamedSemaphore>(semaphore);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(Handles::GrantedAccess(semaphore) & SEMAPHORE_MODIFY_STATE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return object->Release(releaseCount, previousCount) ? TRUE : FALSE;
}

}  // namespace orvex::win32
