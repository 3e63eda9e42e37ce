#pragma once
#include "platform/win32/Win32Types.h"

#include <cstdint>

namespace orvex::win32 {

// The native object queries of the built-in module "ntdll.dll" (see Library.h: GetModuleHandleA
// finds it and GetProcAddress gives these routines by name). The records have the shapes of the
// native ones for this 64-bit process: every count is a 32-bit field at its usual place, and the
// counted name holds a native pointer, so a caller reads them through these types, not by fixed offsets.
using NTSTATUS = int32_t;
inline constexpr NTSTATUS STATUS_SUCCESS = 0;
inline constexpr NTSTATUS STATUS_INVALID_INFO_CLASS = static_cast<NTSTATUS>(0xC0000003);
inline constexpr NTSTATUS STATUS_INFO_LENGTH_MISMATCH = static_cast<NTSTATUS>(0xC0000004);
inline constexpr NTSTATUS STATUS_INVALID_HANDLE = static_cast<NTSTATUS>(0xC0000008);
inline constexpr NTSTATUS STATUS_ACCESS_DENIED = static_cast<NTSTATUS>(0xC0000022);
inline constexpr NTSTATUS STATUS_OBJECT_TYPE_MISMATCH = static_cast<NTSTATUS>(0xC0000024);

inline constexpr int32_t SemaphoreBasicInformation = 0;
inline constexpr int32_t ObjectBasicInformation = 0;
inline constexpr int32_t ObjectNameInformation = 1;

struct SEMAPHORE_BASIC_INFORMATION {
    LONG CurrentCount;
    LONG MaximumCount;
};

struct OBJECT_BASIC_INFORMATION {
    uint32_t Attributes;
    DWORD GrantedAccess;
    uint32_t HandleCount;
    uint32_t PointerCount;
    uint32_t PagedPoolCharge;
    uint32_t NonPagedPoolCharge;
    uint32_t Reserved[3];
    uint32_t NameInfoSize;
    uint32_t TypeInfoSize;
    uint32_t SecurityDescriptorSize;
    int64_t CreationTime;
};
static_assert(sizeof(OBJECT_BASIC_INFORMATION) == 56);

struct UNICODE_STRING {
    uint16_t Length;         // in bytes, without a terminating NUL
    uint16_t MaximumLength;  // in bytes
    char16_t* Buffer;
};

// Followed in the caller's block by the characters that Name.Buffer points at.
struct OBJECT_NAME_INFORMATION {
    UNICODE_STRING Name;
};

// The semaphore's current and maximum count; needs SEMAPHORE_QUERY_STATE.
NTSTATUS NtQuerySemaphore(HANDLE handle, int32_t informationClass, void* information, uint32_t length,
                          uint32_t* returnLength);
// Basic information (the handle count among it) or the kernel name of any object. A block too small
// gives STATUS_INFO_LENGTH_MISMATCH with the size needed in `returnLength`.
NTSTATUS NtQueryObject(HANDLE handle, int32_t informationClass, void* information, uint32_t length,
                       uint32_t* returnLength);

using NtQuerySemaphoreFunction = decltype(&NtQuerySemaphore);
using NtQueryObjectFunction = decltype(&NtQueryObject);

}  // namespace orvex::win32
