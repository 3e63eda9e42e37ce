/*
 * Holds each thread's own last error code, starting as ERROR_SUCCESS.
 */
#include "platform/win32/LastError.h"

namespace orvex::win32 {
namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

}  // namespace orvex::win32
