#pragma once
#include "platform/win32/Security.h"
#include "platform/win32/Win32Types.h"

#include <string>

namespace orvex::win32 {

inline constexpr DWORD SEMAPHORE_QUERY_STATE = 0x0001;
inline constexpr DWORD SEMAPHORE_MODIFY_STATE = 0x0002;
inline constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003;

// Named semaphores ("Global\name", "Local\name" or "name" for the login session's namespace; any
// character but the backslash, up to 260 characters) with the kernel's semantics: see NamedSemaphore.
//
// Creates the semaphore, or opens it when it exists (the last error is then ERROR_ALREADY_EXISTS and
// the given counts do not apply). Access to a new semaphore follows the descriptor: what it grants
// to Everyone is granted to every account; without one only the creating account may use it.
// 0 on failure: ERROR_INVALID_PARAMETER for counts out of range (initial above maximum, maximum below
// 1), ERROR_FILENAME_EXCED_RANGE for a name over 260 characters, ERROR_ACCESS_DENIED.
HANDLE CreateSemaphoreA(const SECURITY_ATTRIBUTES* attributes, LONG initialCount, LONG maximumCount,
                        const std::string& name);
// Opens an existing semaphore; 0 with ERROR_FILE_NOT_FOUND when none of that name exists and
// ERROR_ACCESS_DENIED when the account may not use it.
HANDLE OpenSemaphoreA(DWORD desiredAccess, BOOL inheritHandle, const std::string& name);
// Adds to the count; fails with ERROR_TOO_MANY_POSTS, the count unchanged, when it would pass the
// maximum. Needs SEMAPHORE_MODIFY_STATE.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

}  // namespace orvex::win32
