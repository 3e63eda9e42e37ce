#pragma once
#include <chrono>
#include <string>

namespace orvex::win32 {

// An object behind a kernel handle (a semaphore, a thread) as the wait and handle calls see it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Takes the object's signal when it is signalled now (one count of a semaphore; a thread that
    // has ended stays signalled). Never blocks.
    virtual bool TryAcquire() = 0;
    // Blocks the calling thread for at most `limit` of real time or until the object may have changed.
    virtual void AwaitChange(std::chrono::milliseconds limit) = 0;
    // Whether a program started by this one inherits the object.
    virtual void SetInheritable(bool) {}
    // The object's name in the kernel's namespace ("\BaseNamedObjects\..."), empty when it has none.
    virtual std::string KernelName() const { return {}; }
    // Open handles to the object in every process, -1 when they cannot be counted.
    virtual int32_t HandleCount() const { return 1; }
};

}  // namespace orvex::win32
