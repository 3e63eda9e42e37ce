/*
 * Wraps one named kernel semaphore whose name is prefixed with "Global\" or "Local\". Initialize
 * cleans the name, then opens an existing semaphore or creates one; a global one gets a descriptor
 * that lets everyone use it but not change its permissions or owner. The held handle serves the
 * count operations and the native queries of count, maximum, handle total and kernel name. Those
 * queries run only when ntdll exports the routine, a check cached per object. The destructor and a
 * repeated Initialize close the held handle.
 */
#include "updater/clsSemaphore.h"

#include "platform/runtime/Strings.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Library.h"
#include "platform/win32/SemaphoreApi.h"

#include <vector>

namespace orvex::updater {
namespace {

using namespace orvex::win32;

// Rights asked for when opening: waiting (Decrement), releasing (Increment) and reading state (the
// native queries).
constexpr DWORD OpenForUse = SYNCHRONIZE | SEMAPHORE_MODIFY_STATE | SEMAPHORE_QUERY_STATE;  // &H00100003
constexpr size_t MaxNameLength = 260;

bool IsHandle(HANDLE handle) { return handle != 0 && handle != INVALID_HANDLE_VALUE; }

// A zeroed block of `bytes` bytes, aligned for the records the native queries write.
std::vector<uint64_t> ZeroedBlock(uint32_t bytes) { return std::vector<uint64_t>((bytes + 7) / 8, 0); }

}  // namespace

clsSemaphore::~clsSemaphore() { CloseSemaphore(); }

bool clsSemaphore::SemaphoreSecurityEnabled() const { return GetHandleProtection(SemaphoreHandle_); }

void clsSemaphore::SemaphoreSecurityEnabled(bool bEnabled) { SetHandleProtection(SemaphoreHandle_, bEnabled); }

bool clsSemaphore::Initialize(std::string& SemName, int32_t SemInitialCount, int32_t SemMaxCount, bool SemGlobal,
                              bool EnableHandleSecurity) {
    if (!ValidateSemName(SemName)) return false;
    SemaphoreName_ = SemName;
    IsSemGlobal_ = SemGlobal;
    SemFullName_ = (SemGlobal ? "Global\\" : "Local\\") + SemName;
    // Counts are clamped, so an initial count of -5 becomes 0 and a maximum of 0 becomes 1.
    SemInitialCount_ = SemInitialCount >= 0 ? SemInitialCount : 0;
    SemMaxCount_ = SemMaxCount >= 1 ? SemMaxCount : 1;
    // A handle held from an earlier Initialize is closed before another is opened.
    if (SemaphoreHandle_ != 0) CloseSemaphore();

    // An existing semaphore is opened first; creating is only the fallback.
    if (const HANDLE opened = OpenSemaphoreA(OpenForUse, FALSE, SemFullName_); IsHandle(opened)) {
        SemaphoreHandle_ = opened;
        // A kernel name under "\Sessions\" marks a session-local object. An empty name, when the
        // query fails, counts as global.
        IsSemGlobal_ = QueryName().find("\\Sessions\\") == std::string::npos;
        // The opened semaphore's real maximum replaces the requested one; it is 0 when
        // NtQuerySemaphore is missing.
        SemMaxCount_ = QueryMaxValue();
        if (EnableHandleSecurity) SetHandleProtection(opened, true);
        return true;
    }

    SECURITY_DESCRIPTOR descriptor{};
    SECURITY_ATTRIBUTES attributes{12, nullptr, FALSE};
    HANDLE created = 0;
    if (IsSemGlobal_) {
        BuildWorldSecurityDescriptor(descriptor);
        attributes.lpSecurityDescriptor = &descriptor;
        // A global semaphore is created only when the access list was allocated; otherwise created
        // stays 0 and Initialize returns false.
        if (SemAcl_ != nullptr) created = CreateSemaphoreA(&attributes, SemInitialCount_, SemMaxCount_, SemFullName_);
    } else {
        created = CreateSemaphoreA(&attributes, SemInitialCount_, SemMaxCount_, SemFullName_);
    }
    // The list is freed once the create call has returned, whether it succeeded or not, so no
    // allocation outlives Initialize.
    if (SemAcl_ != nullptr) {
        HeapFree(GetProcessHeap(), 0, SemAcl_);
        SemAcl_ = nullptr;
    }
    if (!IsHandle(created)) return false;
    if (EnableHandleSecurity) SetHandleProtection(created, true);
    SemaphoreHandle_ = created;
    return true;
}

bool clsSemaphore::IsSemaphore(const std::string& SemName, bool SemGlobal) const {
    const HANDLE handle = OpenSemaphoreA(SYNCHRONIZE, FALSE, (SemGlobal ? "Global\\" : "Local\\") + SemName);
    // Both a null handle and the invalid value -1 count as not found.
    if (static_cast<int32_t>(handle) <= 0) return false;
    // The probe handle is closed at once, so the check keeps nothing open.
    CloseHandle(handle);
    return true;
}

bool clsSemaphore::Increment(int32_t IncrementSize, int32_t& RetPreviousVal) {
    if (SemaphoreHandle_ == 0) return false;
    LONG previous = 0;
    // The call fails when the count would pass the maximum, and RetPreviousVal is then left
    // untouched.
    if (!ReleaseSemaphore(SemaphoreHandle_, IncrementSize, &previous)) return false;
    RetPreviousVal = previous;
    return true;
}

bool clsSemaphore::Decrement() {
    if (SemaphoreHandle_ == 0) return false;
    // A zero timeout means the call never blocks; any result other than WAIT_OBJECT_0, such as a
    // timeout, counts as failure.
    return WaitForSingleObject(SemaphoreHandle_, 0) == WAIT_OBJECT_0;
}

int32_t clsSemaphore::QueryCurrentValue() {
    if (SemaphoreHandle_ == 0 || !HasSemaphoreQuery()) return -1;
    SEMAPHORE_BASIC_INFORMATION information{};
    uint32_t returned = 0;
    NtQuerySemaphore(SemaphoreHandle_, SemaphoreBasicInformation, &information, sizeof information, &returned);
    return information.CurrentCount;
}

int32_t clsSemaphore::QueryMaxValue() {
    if (SemaphoreHandle_ == 0) return -1;
    // Returns 0 rather than -1 here, so a caller can tell a missing routine from a missing handle.
    if (!HasSemaphoreQuery()) return 0;
    SEMAPHORE_BASIC_INFORMATION information{};
    uint32_t returned = 0;
    NtQuerySemaphore(SemaphoreHandle_, SemaphoreBasicInformation, &information, sizeof information, &returned);
    return information.MaximumCount;
}

int32_t clsSemaphore::QueryHandleCount() {
    if (SemaphoreHandle_ == 0 || !HasObjectQuery()) return -1;
    OBJECT_BASIC_INFORMATION information{};
    uint32_t returned = 0;
    // The fixed-size record is tried first; only if that fails does the size reported in returned
    // drive a second read.
    if (NtQueryObject(SemaphoreHandle_, ObjectBasicInformation, &information, sizeof information, &returned) ==
        STATUS_SUCCESS)
        return static_cast<int32_t>(information.HandleCount);
    if (returned == 0) return -1;
    // A block of 8-byte units is used; for example, 60 bytes gives 8 units, 64 bytes.
    std::vector<uint64_t> block = ZeroedBlock(returned);
    if (NtQueryObject(SemaphoreHandle_, ObjectBasicInformation, block.data(), returned, nullptr) != STATUS_SUCCESS)
        return -1;
    return static_cast<int32_t>(reinterpret_cast<const OBJECT_BASIC_INFORMATION*>(block.data())->HandleCount);
}

std::string clsSemaphore::QueryName() {
    if (SemaphoreHandle_ == 0 || !HasObjectQuery()) return {};
    // First ask for the size of the name record, then read it into a block of that size.
    OBJECT_NAME_INFORMATION probe{};
    uint32_t returned = 0;
    // The name follows the record in memory, so this call is only expected to report the full size
    // in returned.
    NtQueryObject(SemaphoreHandle_, ObjectNameInformation, &probe, sizeof probe, &returned);
    if (returned == 0) return {};
    std::vector<uint64_t> block = ZeroedBlock(returned);
    NtQueryObject(SemaphoreHandle_, ObjectNameInformation, block.data(), returned, nullptr);
    // The string's Buffer points into block, so it must be read before block goes out of scope.
    const UNICODE_STRING& name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(block.data())->Name;
    // An unnamed object yields an empty result.
    if (name.Length == 0 || name.Buffer == nullptr) return {};
    return UnicodeStringToText(name);
}

// Everyone may use the semaphore fully (allowed SEMAPHORE_ALL_ACCESS) but neither change its
// permissions nor take its ownership (denied WRITE_DAC and WRITE_OWNER, listed first). On a failed
// step the descriptor is left empty; SemAcl_ holds the list when it was allocated.
void clsSemaphore::BuildWorldSecurityDescriptor(SECURITY_DESCRIPTOR& descriptor) {
    PSID everyone = nullptr;
    // The && chain stops at the first failed step.
    bool built = InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                 AllocateAndInitializeSid(&SECURITY_WORLD_SID_AUTHORITY, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0,
                                          0, &everyone) &&
                 IsValidSid(everyone);
    if (built) {
        const DWORD size = GetAclSize(everyone);
        SemAcl_ = static_cast<ACL*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size));
        built = SemAcl_ != nullptr && InitializeAcl(SemAcl_, size, ACL_REVISION) &&
                AddAccessDeniedAce(SemAcl_, ACL_REVISION, WRITE_DAC | WRITE_OWNER, everyone) &&
                SetSecurityDescriptorDacl(&descriptor, TRUE, SemAcl_, FALSE) &&
                AddAccessAllowedAce(SemAcl_, ACL_REVISION, SEMAPHORE_ALL_ACCESS, everyone) &&
                SetSecurityDescriptorDacl(&descriptor, TRUE, SemAcl_, FALSE);
    }
    // The access entries hold their own copy of the SID, so it is freed here in every case.
    if (everyone != nullptr) FreeSid(everyone);
    if (!built) descriptor = SECURITY_DESCRIPTOR{};
}

// The list header and two entries, each entry a header, a mask and the SID.
DWORD clsSemaphore::GetAclSize(PSID sid) { return 24 + 2 * GetLengthSid(sid); }

std::string clsSemaphore::UnicodeStringToText(const UNICODE_STRING& text) {
    std::u32string codePoints;
    // Length counts bytes, so halving it gives UTF-16 units.
    const size_t units = text.Length / 2;
    for (size_t i = 0; i < units; ++i) {
        char32_t unit = text.Buffer[i];
        // A high surrogate followed by a low one merges into one code point: 0xD83D, 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate passes through unchanged.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units && text.Buffer[i + 1] >= 0xDC00 &&
            text.Buffer[i + 1] < 0xE000)
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text.Buffer[++i] - 0xDC00);
        codePoints.push_back(unit);
    }
    return runtime::FromCodePoints(codePoints);
}

bool clsSemaphore::SetHandleProtection(HANDLE handle, bool protect) {
    // The mask limits the change to the protect-from-close flag, leaving inheritance as it was.
    return SetHandleInformation(handle, HANDLE_FLAG_PROTECT_FROM_CLOSE, protect ? HANDLE_FLAG_PROTECT_FROM_CLOSE : 0);
}

bool clsSemaphore::GetHandleProtection(HANDLE handle) {
    DWORD flags = 0;
    // The flags must equal the protect flag exactly, so a handle that is both protected and
    // inheritable reads as unprotected.
    return GetHandleInformation(handle, &flags) && flags == HANDLE_FLAG_PROTECT_FROM_CLOSE;
}

// Closes the held handle and forgets it; a protected handle stays open.
void clsSemaphore::CloseSemaphore() {
    CloseHandle(SemaphoreHandle_);
    SemaphoreHandle_ = 0;
}

bool clsSemaphore::ValidateSemName(std::string& SemName) {
    // For example, "a\b c" becomes "ab c". The trim below only tests for blankness, and the
    // cleaned name keeps its spaces.
    SemName = runtime::Replace(SemName, "\\", "");
    if (runtime::Len(SemName) > static_cast<int64_t>(MaxNameLength)) SemName = runtime::Left(SemName, MaxNameLength);
    return !runtime::Trim(SemName).empty();
}

bool clsSemaphore::IsApiExported(const std::string& moduleName, const std::string& routineName) {
    // GetModuleHandleA only finds a module already loaded in the process; it does not load one.
    const HMODULE module = GetModuleHandleA(moduleName);
    return module != 0 && GetProcAddress(module, routineName) != nullptr;
}

bool clsSemaphore::HasSemaphoreQuery() {
    // Only a found routine is cached; a missing one is looked up again on every call.
    if (!HasNtQuerySemaphore_) HasNtQuerySemaphore_ = IsApiExported("ntdll.dll", "NtQuerySemaphore");
    return HasNtQuerySemaphore_;
}

bool clsSemaphore::HasObjectQuery() {
    if (!HasNtQueryObject_) HasNtQueryObject_ = IsApiExported("ntdll.dll", "NtQueryObject");
    return HasNtQueryObject_;
}

}  // namespace orvex::updater
