#pragma once
#include "platform/win32/KernelObject.h"
#include "platform/win32/Win32Types.h"

#include <memory>

namespace orvex::win32 {

inline constexpr DWORD HANDLE_FLAG_INHERIT = 0x1;
inline constexpr DWORD HANDLE_FLAG_PROTECT_FROM_CLOSE = 0x2;

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// The process's table of kernel handles: 32-bit numbers (multiples of 4, never 0) for kernel objects,
// each with its own flags and the rights it was opened with.
namespace Handles {

HANDLE Add(std::shared_ptr<KernelObject> object, DWORD grantedAccess);
// The object of an open handle, or nothing (ERROR_INVALID_HANDLE is then the last error).
std::shared_ptr<KernelObject> Find(HANDLE handle);
// The rights of an open handle; 0 when it is not open.
DWORD GrantedAccess(HANDLE handle);

template <typename T>
std::shared_ptr<T> FindAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
}

}  // namespace Handles

// Closes a handle; fails (ERROR_INVALID_HANDLE) for a handle that is not open or is protected from
// closing, which then stays open.
BOOL CloseHandle(HANDLE handle);
BOOL SetHandleInformation(HANDLE handle, DWORD mask, DWORD flags);
BOOL GetHandleInformation(HANDLE handle, DWORD* flags);
// Waits until the object is signalled or the time-out (milliseconds of the runtime's clock) has
// passed: WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED. On a virtual clock the wait moves time on as
// a pause does, so a long time-out ends without waiting as long in real time.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

}  // namespace orvex::win32
