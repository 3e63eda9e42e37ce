#pragma once
#include "platform/win32/Win32Types.h"

#include <cstddef>
#include <sys/types.h>

namespace orvex::win32 {

// Security descriptors in their binary layout, as a program builds them to create a kernel object.
// On Linux an object's descriptor becomes the file mode of the file behind it: access granted to
// Everyone opens the object to every account, a missing descriptor (default security) keeps it to
// the creating account, and only that account may change its permissions later.

struct SID_IDENTIFIER_AUTHORITY {
    uint8_t Value[6];
};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_WORLD_SID_AUTHORITY = {{0, 0, 0, 0, 0, 1}};
inline constexpr DWORD SECURITY_WORLD_RID = 0;

struct SID {
    uint8_t Revision;
    uint8_t SubAuthorityCount;
    SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
    DWORD SubAuthority[1];  // SubAuthorityCount entries
};
using PSID = void*;

struct ACL {
    uint8_t AclRevision;
    uint8_t Sbz1;
    uint16_t AclSize;
    uint16_t AceCount;
    uint16_t Sbz2;
};
inline constexpr DWORD ACL_REVISION = 2;
inline constexpr uint8_t ACCESS_ALLOWED_ACE_TYPE = 0;
inline constexpr uint8_t ACCESS_DENIED_ACE_TYPE = 1;

struct SECURITY_DESCRIPTOR {
    uint8_t Revision;
    uint8_t Sbz1;
    uint16_t Control;
    PSID Owner;
    PSID Group;
    ACL* Sacl;
    ACL* Dacl;
};
inline constexpr DWORD SECURITY_DESCRIPTOR_REVISION = 1;
inline constexpr uint16_t SE_DACL_PRESENT = 0x0004;
inline constexpr uint16_t SE_DACL_DEFAULTED = 0x0008;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    void* lpSecurityDescriptor;
    BOOL bInheritHandle;
};

inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD WRITE_DAC = 0x00040000;
inline constexpr DWORD WRITE_OWNER = 0x00080000;

BOOL InitializeSecurityDescriptor(SECURITY_DESCRIPTOR* descriptor, DWORD revision);
BOOL SetSecurityDescriptorDacl(SECURITY_DESCRIPTOR* descriptor, BOOL present, ACL* dacl, BOOL defaulted);
BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, uint8_t count, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid);
void* FreeSid(PSID sid);
BOOL IsValidSid(PSID sid);
DWORD GetLengthSid(PSID sid);
BOOL InitializeAcl(ACL* acl, DWORD size, DWORD revision);
BOOL AddAccessAllowedAce(ACL* acl, DWORD revision, DWORD mask, PSID sid);
BOOL AddAccessDeniedAce(ACL* acl, DWORD revision, DWORD mask, PSID sid);

// The process heap, for blocks that a caller allocates for these records.
using HANDLE_HEAP = void*;
inline constexpr DWORD HEAP_ZERO_MEMORY = 0x8;
HANDLE_HEAP GetProcessHeap();
void* HeapAlloc(HANDLE_HEAP heap, DWORD flags, size_t bytes);
BOOL HeapFree(HANDLE_HEAP heap, DWORD flags, void* block);

// The access that a descriptor grants to Everyone (allowed rights less those denied before them);
// a missing descriptor or DACL grants nothing, a present but empty (null) DACL grants everything.
DWORD EveryoneAccess(const SECURITY_ATTRIBUTES* attributes);

}  // namespace orvex::win32
