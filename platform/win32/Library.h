#pragma once
#include "platform/win32/Win32Types.h"

#include <string>

namespace orvex::win32 {

using HMODULE = void*;
using FARPROC = void (*)();

// Libraries over dlopen, dlsym and dlclose. A self-registering server on Linux is a shared object
// exporting extern "C" DllRegisterServer and DllUnregisterServer, each returning a 32-bit result.
//
// Loads a library by a Windows-form or Linux path (a bare file name is looked for in the current
// directory, then where the system looks for shared objects). Each load is one reference; the image
// leaves the process when every reference is freed, so a file replaced on disk and loaded again runs
// its new code. Nothing on failure: ERROR_MOD_NOT_FOUND when the file is missing, ERROR_BAD_EXE_FORMAT
// when it is no shared object of this machine.
HMODULE LoadLibraryA(const std::string& fileName);
// The address of an exported routine, or nothing (ERROR_PROC_NOT_FOUND). Cast it to the routine's type.
FARPROC GetProcAddress(HMODULE module, const std::string& procedureName);
// Drops one reference; FALSE (ERROR_INVALID_HANDLE) for a module that is not loaded.
BOOL FreeLibrary(HMODULE module);
// A module already in the process, without a new reference: the built-in "ntdll.dll" (whose
// NtQuerySemaphore and NtQueryObject are those of NtDll.h) or a loaded library by its file name.
// Names compare without regard to letter case.
HMODULE GetModuleHandleA(const std::string& moduleName);

}  // namespace orvex::win32
