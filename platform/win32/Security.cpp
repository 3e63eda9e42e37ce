/*
 * Builds security descriptors, SIDs and ACLs in their binary layout, reads back what a DACL grants
 * to Everyone, and supplies a process heap over malloc. A caller initializes a descriptor,
 * allocates a SID, initializes an ACL sized for its entries, appends entries to it, then sets it
 * as the descriptor's DACL. EveryoneAccess later walks that DACL. A SID is a byte buffer:
 * revision, sub-authority count, six authority bytes, then four bytes per sub-authority.
 */
#include "platform/win32/Security.h"

#include "platform/win32/LastError.h"

#include <cstdlib>
#include <cstring>

namespace orvex::win32 {
namespace {

// Each ACE is this header followed directly by its SID.
constexpr size_t AceHeaderSize = 8;  // type, flags, size, mask

// Matches revision 1, one sub-authority, the world authority and the world RID, which is twelve
// bytes in all.
bool IsEveryone(const uint8_t* sid) {
    return sid[0] == 1 && sid[1] == 1 && std::memcmp(sid + 2, SECURITY_WORLD_SID_AUTHORITY.Value, 6) == 0 &&
           std::memcmp(sid + 8, &SECURITY_WORLD_RID, 4) == 0;
}

// Appends after the existing entries. It finds their end by starting past the ACL header and
// adding the size stored in bytes 2 and 3 of each of the AceCount entries.
BOOL AddAce(ACL* acl, DWORD revision, uint8_t type, DWORD mask, PSID sid) {
    if (!acl || !IsValidSid(sid) || revision != acl->AclRevision) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(acl);
    size_t used = sizeof(ACL);
    for (uint16_t i = 0; i < acl->AceCount; ++i) {
        uint16_t size;
        std::memcpy(&size, bytes + used + 2, 2);
        used += size;
    }
    DWORD sidLength = GetLengthSid(sid);
    // With one sub-authority the SID takes 12 bytes, so the entry takes 8 + 12 = 20.
    auto aceSize = static_cast<uint16_t>(AceHeaderSize + sidLength);
    // AclSize comes from InitializeAcl; when the entry does not fit, nothing is written and the
    // count is unchanged.
    if (used + aceSize > acl->AclSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    uint8_t* ace = bytes + used;
    ace[0] = type;
    ace[1] = 0;
    std::memcpy(ace + 2, &aceSize, 2);
    std::memcpy(ace + 4, &mask, 4);
    std::memcpy(ace + AceHeaderSize, sid, sidLength);
    ++acl->AceCount;
    return TRUE;
}

}  // namespace

BOOL InitializeSecurityDescriptor(SECURITY_DESCRIPTOR* descriptor, DWORD revision) {
    if (!descriptor || revision != SECURITY_DESCRIPTOR_REVISION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *descriptor = SECURITY_DESCRIPTOR{static_cast<uint8_t>(revision), 0, 0, nullptr, nullptr, nullptr, nullptr};
    return TRUE;
}

BOOL SetSecurityDescriptorDacl(SECURITY_DESCRIPTOR* descriptor, BOOL present, ACL* dacl, BOOL defaulted) {
    if (!descriptor || descriptor->Revision != SECURITY_DESCRIPTOR_REVISION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both bits are cleared first, so a call with present false leaves neither set.
    descriptor->Control &= static_cast<uint16_t>(~(SE_DACL_PRESENT | SE_DACL_DEFAULTED));
    if (present) descriptor->Control |= SE_DACL_PRESENT;
    if (present && defaulted) descriptor->Control |= SE_DACL_DEFAULTED;
    // Only the caller's pointer is stored, so the ACL must stay alive while the descriptor is
    // used.
    descriptor->Dacl = present ? dacl : nullptr;
    return TRUE;
}

BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, uint8_t count, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid) {
    if (!authority || !sid || count == 0 || count > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The buffer is zeroed and holds 8 + 4 * count bytes (12 for one sub-authority); FreeSid
    // releases it.
    auto* bytes = static_cast<uint8_t*>(std::calloc(1, 8 + 4 * count));
    if (!bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    bytes[0] = 1;
    bytes[1] = count;
    std::memcpy(bytes + 2, authority->Value, 6);
    const DWORD subs[] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    // Only the first count sub-authorities are copied.
    std::memcpy(bytes + 8, subs, 4 * count);
    *sid = bytes;
    return TRUE;
}

void* FreeSid(PSID sid) {
    std::free(sid);
    return nullptr;
}

BOOL IsValidSid(PSID sid) {
    auto* bytes = static_cast<const uint8_t*>(sid);
    return bytes && bytes[0] == 1 && bytes[1] >= 1 && bytes[1] <= 15 ? TRUE : FALSE;
}

// The length is 8 + 4 * count, or 0 for a SID that IsValidSid rejects.
DWORD GetLengthSid(PSID sid) { return IsValidSid(sid) ? 8 + 4 * static_cast<const uint8_t*>(sid)[1] : 0; }

BOOL InitializeAcl(ACL* acl, DWORD size, DWORD revision) {
    // The size must cover the header and fit the 16-bit AclSize.
    if (!acl || size < sizeof(ACL) || size > 0xFFFF || revision != ACL_REVISION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *acl = ACL{static_cast<uint8_t>(revision), 0, static_cast<uint16_t>(size), 0, 0};
    return TRUE;
}

BOOL AddAccessAllowedAce(ACL* acl, DWORD revision, DWORD mask, PSID sid) {
    return AddAce(acl, revision, ACCESS_ALLOWED_ACE_TYPE, mask, sid);
}

BOOL AddAccessDeniedAce(ACL* acl, DWORD revision, DWORD mask, PSID sid) {
    return AddAce(acl, revision, ACCESS_DENIED_ACE_TYPE, mask, sid);
}

// The address of one static object stands for the process heap; HeapAlloc and HeapFree refuse any
// other handle.
HANDLE_HEAP GetProcessHeap() {
    static int heap;
    return &heap;
}

void* HeapAlloc(HANDLE_HEAP heap, DWORD flags, size_t bytes) {
    if (heap != GetProcessHeap()) return nullptr;
    // A request for zero bytes allocates one, so a block is still returned.
    return (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
}

BOOL HeapFree(HANDLE_HEAP heap, DWORD, void* block) {
    if (heap != GetProcessHeap()) return FALSE;
    std::free(block);
    return TRUE;
}

DWORD EveryoneAccess(const SECURITY_ATTRIBUTES* attributes) {
    if (!attributes || !attributes->lpSecurityDescriptor) return 0;
    const auto* descriptor = static_cast<const SECURITY_DESCRIPTOR*>(attributes->lpSecurityDescriptor);
    if (!(descriptor->Control & SE_DACL_PRESENT)) return 0;
    // A DACL marked present but null grants every bit.
    if (!descriptor->Dacl) return 0xFFFFFFFFu;
    const auto* bytes = reinterpret_cast<const uint8_t*>(descriptor->Dacl);
    DWORD allowed = 0, denied = 0;
    size_t offset = sizeof(ACL);
    // The walk stops early when the next entry's header would run past AclSize.
    for (uint16_t i = 0; i < descriptor->Dacl->AceCount && offset + AceHeaderSize <= descriptor->Dacl->AclSize; ++i) {
        uint16_t size;
        DWORD mask;
        std::memcpy(&size, bytes + offset + 2, 2);
        std::memcpy(&mask, bytes + offset + 4, 4);
        if (IsEveryone(bytes + offset + AceHeaderSize)) {
            // Order matters. With allow 0x3 then deny 0x2, the result is 0x3; with deny 0x2 then
            // allow 0x3, it is 0x1.
            if (bytes[offset] == ACCESS_DENIED_ACE_TYPE) denied |= mask & ~allowed;
            else if (bytes[offset] == ACCESS_ALLOWED_ACE_TYPE) allowed |= mask & ~denied;
        }
        offset += size;
    }
    return allowed;
}

}  // namespace orvex::win32
