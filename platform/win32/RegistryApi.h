#pragma once
#include "platform/win32/RegistryValue.h"
#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <string>

namespace orvex::win32 {

// Registry keys as the Windows registry calls hand them out: the predefined roots and opened keys.
using HKEY = uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_NOTIFY = 0x0010;
inline constexpr DWORD KEY_CREATE_LINK = 0x0020;
inline constexpr DWORD REGISTRY_DELETE = 0x00010000;  // DELETE
inline constexpr DWORD KEY_READ = 0x00020019;
inline constexpr DWORD KEY_WRITE = 0x00020006;
inline constexpr DWORD KEY_ALL_ACCESS = 0x000F003F;

// The registry calls over the hives of Registry.h. Results are Win32 error codes (ERROR_SUCCESS,
// ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_MORE_DATA, ERROR_INVALID_HANDLE, ERROR_BADDB for a
// badly formed hive file). Sub-keys may end with a backslash. A key opened with rights that change
// it needs an account that can write the hive; a handle only does what its rights allow.
LONG RegOpenKeyExA(HKEY key, const std::string& subKey, DWORD options, DWORD desiredAccess, HKEY* result);
// Opens the key, creating it (and the keys above it) when missing; disposition 1 created, 2 opened.
LONG RegCreateKeyExA(HKEY key, const std::string& subKey, DWORD desiredAccess, HKEY* result,
                     DWORD* disposition = nullptr);
// Reads a value into `data` of `*dataSize` bytes. A text arrives with its terminating NUL. When the
// data does not fit, the result is ERROR_MORE_DATA and `*dataSize` the size needed; with no buffer
// only the size and type are reported. An empty name is the key's default value.
LONG RegQueryValueExA(HKEY key, const std::string& valueName, DWORD* type, uint8_t* data, DWORD* dataSize);
LONG RegSetValueExA(HKEY key, const std::string& valueName, DWORD type, const uint8_t* data, DWORD dataSize);
LONG RegDeleteValueA(HKEY key, const std::string& valueName);
// Deletes a key that has no sub-keys.
LONG RegDeleteKeyA(HKEY key, const std::string& subKey);
LONG RegEnumValueA(HKEY key, DWORD index, std::string* valueName, DWORD* type);
LONG RegEnumKeyExA(HKEY key, DWORD index, std::string* name);
LONG RegCloseKey(HKEY key);

}  // namespace orvex::win32
