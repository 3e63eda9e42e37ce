#pragma once
#include "platform/win32/Security.h"
#include "platform/win32/Win32Types.h"

#include <cstddef>
#include <functional>

namespace orvex::win32 {

using LPTHREAD_START_ROUTINE = DWORD (*)(void*);
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD THREAD_ALL_ACCESS = 0x001FFFFF;

// Worker threads as kernel objects: the handle is signalled when the work has ended, so
// WaitForSingleObject (Handles.h) waits for it with a time-out on the runtime's clock. Closing the
// handle does not stop the thread. 0 when no thread can be started.
HANDLE CreateThread(const SECURITY_ATTRIBUTES* attributes, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    void* parameter, DWORD creationFlags, DWORD* threadId);
// The same for work given as a callable; its result is the thread's exit code.
HANDLE CreateThread(std::function<DWORD()> work, DWORD* threadId = nullptr);
// The exit code of an ended thread, STILL_ACTIVE while it runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// A pause of the calling thread on the runtime's clock (virtual time in tests).
void Sleep(DWORD milliseconds);

}  // namespace orvex::win32
