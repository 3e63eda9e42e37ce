/*
 * Runs work on a detached std::thread and shows it as a kernel object in the handle table. The
 * thread and the handle share one ThreadObject, which records the exit code and wakes waiters when
 * the work returns. Waits go through TryAcquire and AwaitChange, and GetExitCodeThread reads the
 * code, which is STILL_ACTIVE until Finish.
 */
#include "platform/win32/Thread.h"

#include "platform/runtime/Clock.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace orvex::win32 {
namespace {

// done_ only goes from false to true, so once signalled the object stays signalled for every
// waiter; TryAcquire does not use the signal up.
class ThreadObject : public KernelObject {
public:
    void Finish(DWORD exitCode) {
        {
            std::lock_guard lock(mutex_);
            exitCode_ = exitCode;
            done_ = true;
        }
        // Waiters are notified after the lock is released, so they can take it at once.
        changed_.notify_all();
    }
    DWORD ExitCode() {
        std::lock_guard lock(mutex_);
        // Work that returns 259 (STILL_ACTIVE) reads the same as work still running.
        return done_ ? exitCode_ : STILL_ACTIVE;
    }
    bool TryAcquire() override {
        std::lock_guard lock(mutex_);
        return done_;
    }
    void AwaitChange(std::chrono::milliseconds limit) override {
        std::unique_lock lock(mutex_);
        // The predicate filters spurious wakes, and the wait also ends when the limit runs out.
        changed_.wait_for(lock, limit, [this] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

// Atomic, so threads created at the same time get distinct ids starting at 1; the ids are not tied
// to handle values.
std::atomic<DWORD> nextThreadId{1};

}  // namespace

HANDLE CreateThread(std::function<DWORD()> work, DWORD* threadId) {
    auto object = std::make_shared<ThreadObject>();
    try {
        // The lambda holds its own shared_ptr, so the object outlives a closed handle while the
        // work still runs.
        std::thread([object, work = std::move(work)] { object->Finish(work()); }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // The id is assigned only after the thread has started, so a failed creation leaves *threadId
    // untouched.
    if (threadId) *threadId = nextThreadId++;
    return Handles::Add(object, THREAD_ALL_ACCESS);
}

HANDLE CreateThread(const SECURITY_ATTRIBUTES*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD,
                    DWORD* threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CreateThread([start, parameter] { return start(parameter); }, threadId);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    auto object = Handles::FindAs<ThreadObject>(thread);
    if (!object || !exitCode) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

void Sleep(DWORD milliseconds) { runtime::CurrentClock().Sleep(milliseconds); }

}  // namespace orvex::win32
