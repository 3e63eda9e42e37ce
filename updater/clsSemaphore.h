#pragma once
#include "platform/runtime/Variant.h"
#include "platform/win32/NtDll.h"
#include "platform/win32/Security.h"
#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <string>

namespace orvex::updater {

// One named semaphore in the "Global\" or "Local\" namespace. It carries the running-program contract
// with the suite's programs: a suite program counts as running while the semaphore "Global\" followed
// by its full path without backslashes exists. Initialize opens or creates a semaphore and holds it;
// IsSemaphore asks whether one exists. A global semaphore this class creates may be used by every
// account, but only its owner may change its permissions. Nothing here raises: failures show in the
// results. Releasing the object closes the held handle (a handle protected from closing stays open).
class clsSemaphore {
public:
    clsSemaphore() = default;
    ~clsSemaphore();
    clsSemaphore(const clsSemaphore&) = delete;
    clsSemaphore& operator=(const clsSemaphore&) = delete;

    win32::HANDLE SemaphoreHandle() const { return SemaphoreHandle_; }
    const std::string& SemaphoreName() const { return SemaphoreName_; }
    runtime::Variant SemMaxCount() const { return runtime::Variant(SemMaxCount_); }
    int32_t SemInitialCount() const { return SemInitialCount_; }
    runtime::Variant IsSemGlobal() const { return runtime::Variant(IsSemGlobal_); }
    // True when the held handle's flags are exactly "protect from close".
    bool SemaphoreSecurityEnabled() const;
    void SemaphoreSecurityEnabled(bool bEnabled);

    // Opens the named semaphore, or creates it with these counts; true when one is held. The name loses
    // its backslashes and is cut to 260 characters (the caller's variable receives it); an empty or
    // blank name is refused.
    bool Initialize(std::string& SemName, int32_t SemInitialCount, int32_t SemMaxCount, bool SemGlobal,
                    bool EnableHandleSecurity);
    // True when a semaphore of that name (taken as given) exists and may be waited on by this account.
    bool IsSemaphore(const std::string& SemName, bool SemGlobal) const;
    // Adds to the count; RetPreviousVal receives the count before. False when no semaphore is held or
    // the count would pass the maximum.
    bool Increment(int32_t IncrementSize, int32_t& RetPreviousVal);
    // Takes one count without waiting; false when the count is 0 or no semaphore is held.
    bool Decrement();
    // The current count; -1 when it cannot be read.
    int32_t QueryCurrentValue();
    // The maximum count; -1 without a semaphore, 0 when the query routine is missing.
    int32_t QueryMaxValue();
    // Open handles to the semaphore in every process; -1 when they cannot be counted.
    int32_t QueryHandleCount();
    // The kernel's name of the semaphore ("\BaseNamedObjects\..." or "\Sessions\<n>\BaseNamedObjects\...");
    // empty when it cannot be read.
    std::string QueryName();

private:
    void BuildWorldSecurityDescriptor(win32::SECURITY_DESCRIPTOR& descriptor);
    static win32::DWORD GetAclSize(win32::PSID sid);
    static std::string UnicodeStringToText(const win32::UNICODE_STRING& text);
    static bool SetHandleProtection(win32::HANDLE handle, bool protect);
    static bool GetHandleProtection(win32::HANDLE handle);
    void CloseSemaphore();
    static bool ValidateSemName(std::string& SemName);
    static bool IsApiExported(const std::string& moduleName, const std::string& routineName);
    bool HasSemaphoreQuery();
    bool HasObjectQuery();

    win32::HANDLE SemaphoreHandle_ = 0;
    std::string SemaphoreName_;
    std::string SemFullName_;
    bool IsSemGlobal_ = false;
    int32_t SemInitialCount_ = 0;
    int32_t SemMaxCount_ = 0;
    bool HasNtQuerySemaphore_ = false;
    bool HasNtQueryObject_ = false;
    win32::ACL* SemAcl_ = nullptr;
};

}  // namespace orvex::updater
