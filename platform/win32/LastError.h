#pragma once
#include "platform/win32/Win32Types.h"

namespace orvex::win32 {

// Error code of the calling thread's last failed call.
DWORD GetLastError();
void SetLastError(DWORD error);

}  // namespace orvex::win32
