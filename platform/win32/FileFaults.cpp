/*
 * Process-wide fault table for tests, guarded by one mutex. Inject stores path-matched faults that
 * Check, called by the file operations, uses up and raises. FailCall arms a separate counter that
 * Call advances once per I/O call. Clear empties both, and every ScopedFileFault calls it on
 * destruction, so ending any scope drops all faults, not only its own.
 */
#include "platform/win32/FileFaults.h"

#include "platform/runtime/Error.h"
#include "platform/win32/Paths.h"

#include <mutex>
#include <vector>

namespace orvex::win32 {
namespace {

struct Fault {
    FileOperation operation;
    std::filesystem::path path;  // empty: any path
    int32_t errorNumber;
    int remaining;               // < 0: unlimited
};

std::mutex faultsMutex;
std::vector<Fault> faults;

struct CountedFault {
    int failAt = 0;  // 0: not counting
    int errnoValue = 0;
    int counted = 0;
};
CountedFault counting;

}  // namespace

void FileFaults::Inject(FileOperation operation, const std::string& path, int32_t errorNumber, int times) {
    // Stored in normalized Linux form so that Check, which normalizes too, matches "a/./b" against
    // "a/b"; an empty path stays empty and matches any path.
    std::filesystem::path target = path.empty() ? std::filesystem::path() : Paths::ToLinux(path).lexically_normal();
    std::lock_guard lock(faultsMutex);
    faults.push_back({operation, target, errorNumber, times});
}

void FileFaults::Clear() {
    std::lock_guard lock(faultsMutex);
    faults.clear();
    counting = {};
}

void FileFaults::FailCall(int n, int errnoValue) {
    std::lock_guard lock(faultsMutex);
    counting = {n, errnoValue, 0};
}

int FileFaults::CountedCalls() {
    std::lock_guard lock(faultsMutex);
    return counting.counted;
}

int FileFaults::Call() {
    std::lock_guard lock(faultsMutex);
    if (counting.failAt == 0) return 0;
    // Only the nth call fails: with failAt 3, calls return 0, 0, the errno, then 0 again as
    // counted passes 3.
    return ++counting.counted == counting.failAt ? counting.errnoValue : 0;
}

void FileFaults::Check(FileOperation operation, const std::filesystem::path& linuxPath) {
    int32_t error = 0;
    {
        std::lock_guard lock(faultsMutex);
        auto normal = linuxPath.lexically_normal();
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->operation != operation || (!it->path.empty() && it->path != normal)) continue;
            error = it->errorNumber;
            // The first matching fault in insertion order wins. A positive count is used up and
            // the fault erased at zero, before the break so the iterator is not touched again; a
            // negative count never changes.
            if (it->remaining > 0 && --it->remaining == 0) faults.erase(it);
            break;
        }
    }
    if (error != 0) runtime::Raise(error);
}

ScopedFileFault::ScopedFileFault(FileOperation operation, const std::string& path, int32_t errorNumber, int times) {
    FileFaults::Inject(operation, path, errorNumber, times);
}

ScopedFileFault::ScopedFileFault(int n, int errnoValue) { FileFaults::FailCall(n, errnoValue); }

ScopedFileFault::~ScopedFileFault() { FileFaults::Clear(); }

}  // namespace orvex::win32
