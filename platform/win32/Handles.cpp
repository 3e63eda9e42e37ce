/*
 * A process-wide table of handle values, each mapping to a shared kernel object with its granted
 * access and handle flags, all behind one mutex. Add hands out values in steps of 4. Find and
 * GrantedAccess look entries up, and the Win32 functions here close handles, change their flags
 * and wait on the object through them. Waiting polls the object's TryAcquire against the current
 * clock, which may be real or virtual.
 */
#include "platform/win32/Handles.h"

#include "platform/runtime/Clock.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Security.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace orvex::win32 {
namespace {

struct Entry {
    // Shared, so a thread still waiting through a pointer from Find keeps the object alive after
    // its handle is closed.
    std::shared_ptr<KernelObject> object;
    DWORD access;
    DWORD flags = 0;
};

std::mutex tableMutex;
HANDLE nextHandle = 4;

std::map<HANDLE, Entry>& Table() {
    static auto* table = new std::map<HANDLE, Entry>;  // outlives every static that may still close handles
    return *table;
}

}  // namespace

namespace Handles {

HANDLE Add(std::shared_ptr<KernelObject> object, DWORD grantedAccess) {
    std::lock_guard lock(tableMutex);
    while (nextHandle == 0 || nextHandle == INVALID_HANDLE_VALUE || Table().count(nextHandle)) nextHandle += 4;
    HANDLE handle = nextHandle;
    nextHandle += 4;
    // Flags start at 0: neither inheritable nor protected from closing.
    Table()[handle] = Entry{std::move(object), grantedAccess};
    return handle;
}

std::shared_ptr<KernelObject> Find(HANDLE handle) {
    std::lock_guard lock(tableMutex);
    auto found = Table().find(handle);
    if (found == Table().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.object;
}

DWORD GrantedAccess(HANDLE handle) {
    std::lock_guard lock(tableMutex);
    auto found = Table().find(handle);
    // An unknown handle grants nothing, so WaitForSingleObject refuses it with
    // ERROR_ACCESS_DENIED.
    return found == Table().end() ? 0 : found->second.access;
}

}  // namespace Handles

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object;  // released outside the lock: closing may touch the file system
    {
        std::lock_guard lock(tableMutex);
        auto found = Table().find(handle);
        // A protected handle fails like an unknown one and stays in the table.
        if (found == Table().end() || (found->second.flags & HANDLE_FLAG_PROTECT_FROM_CLOSE)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(found->second.object);
        Table().erase(found);
    }
    return TRUE;
}

BOOL SetHandleInformation(HANDLE handle, DWORD mask, DWORD flags) {
    std::shared_ptr<KernelObject> object;
    DWORD updated = 0;
    {
        std::lock_guard lock(tableMutex);
        auto found = Table().find(handle);
        // An unknown handle is reported first; otherwise any mask bit beyond inherit and protect
        // is an invalid parameter.
        if (found == Table().end() || (mask & ~(HANDLE_FLAG_INHERIT | HANDLE_FLAG_PROTECT_FROM_CLOSE))) {
            SetLastError(found == Table().end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Only masked bits change: old PROTECT with mask and flags both INHERIT gives
        // INHERIT|PROTECT.
        found->second.flags = (found->second.flags & ~mask) | (flags & mask);
        updated = found->second.flags;
        object = found->second.object;
    }
    // The object learns its inheritability outside the lock.
    if (mask & HANDLE_FLAG_INHERIT) object->SetInheritable(updated & HANDLE_FLAG_INHERIT);
    return TRUE;
}

BOOL GetHandleInformation(HANDLE handle, DWORD* flags) {
    std::lock_guard lock(tableMutex);
    auto found = Table().find(handle);
    if (found == Table().end() || !flags) {
        SetLastError(found == Table().end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *flags = found->second.flags;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = Handles::Find(handle);
    if (!object) return WAIT_FAILED;
    // Waiting needs SYNCHRONIZE in the access granted at Add.
    if (!(Handles::GrantedAccess(handle) & SYNCHRONIZE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return WAIT_FAILED;
    }
    auto clock = runtime::CurrentClockPtr();
    bool realTime = dynamic_cast<runtime::RealClock*>(clock.get()) != nullptr;
    const int64_t deadline = clock->Milliseconds() + milliseconds;
    for (;;) {
        if (object->TryAcquire()) return WAIT_OBJECT_0;
        int64_t now = clock->Milliseconds();
        if (milliseconds != INFINITE && now >= deadline) return WAIT_TIMEOUT;
        // Waits in slices of at most 50 ms: a 120 ms timeout waits 50, 50, then 20.
        int64_t step = milliseconds == INFINITE ? 50 : std::min<int64_t>(deadline - now, 50);
        if (realTime || milliseconds == INFINITE) {
            object->AwaitChange(std::chrono::milliseconds(step));
        } else {
            // Virtual time: give the object a moment of real time, then move the clock on.
            object->AwaitChange(std::chrono::milliseconds(1));
            // The virtual clock is moved on only when the object is still not acquired, so time
            // passes only for a wait that goes on.
            if (!object->TryAcquire()) clock->Sleep(step);
            else return WAIT_OBJECT_0;
        }
    }
}

}  // namespace orvex::win32
