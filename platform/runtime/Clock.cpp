/*
 * Implements the process clock. RealClock reads the steady and system clocks, while VirtualClock
 * keeps a start date and an elapsed count under its own mutex. The installed clock is one
 * shared_ptr behind a second mutex: SetClock replaces it, and ScopedClock saves and restores it.
 */
#include "platform/runtime/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace orvex::runtime {
namespace {

constexpr double MillisecondsPerDay = 86400000.0;

// Made on first use, so the real clock stays installed until SetClock runs.
std::shared_ptr<Clock>& InstalledClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

int64_t RealClock::Milliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same reading as seconds, to add back the milliseconds that to_time_t drops.
    int64_t millisecond = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Days from 30 December 1899 to the local calendar date, by the civil-from-days algorithm in reverse.
    int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    year -= month <= 2;
    int era = (year >= 0 ? year : year - 399) / 400;
    int yoe = year - era * 400;
    int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970: year becomes 1969, era 4, yoe 369, doy 306 and doe 135080. Then 4 *
    // 146097 + 135080 - 719468 is 0, so days is 25569.
    int64_t daysSince1970 = static_cast<int64_t>(era) * 146097 + doe - 719468;
    double days = static_cast<double>(daysSince1970 + 25569);
    // Noon, 12:00:00.000, gives 43200000 milliseconds, which is a fraction of 0.5.
    double time = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) * 1000.0 + millisecond;
    return days + time / MillisecondsPerDay;
}

void RealClock::Sleep(int64_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

VirtualClock::VirtualClock(double start) : start_(start) {}

int64_t VirtualClock::Milliseconds() {
    std::lock_guard lock(mutex_);
    return elapsed_;
}

double VirtualClock::Now() {
    std::lock_guard lock(mutex_);
    return start_ + static_cast<double>(elapsed_) / MillisecondsPerDay;
}

void VirtualClock::Sleep(int64_t milliseconds) { Advance(milliseconds); }

void VirtualClock::Advance(int64_t milliseconds) {
    std::lock_guard lock(mutex_);
    // A zero or negative step is ignored, so the clock never goes back.
    if (milliseconds > 0) elapsed_ += milliseconds;
}

Clock& CurrentClock() { return *CurrentClockPtr(); }

std::shared_ptr<Clock> CurrentClockPtr() {
    std::lock_guard lock(ClockMutex());
    return InstalledClock();
}

void SetClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(ClockMutex());
    // The mutex guards only the swap of the pointer; callers already holding a shared_ptr from
    // CurrentClockPtr keep the old clock alive.
    InstalledClock() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

// Saves the clock current at construction, so nested scopes restore properly when they end in
// reverse order.
ScopedClock::ScopedClock(std::shared_ptr<Clock> clock) : previous_(CurrentClockPtr()) { SetClock(std::move(clock)); }

ScopedClock::~ScopedClock() { SetClock(std::move(previous_)); }

}  // namespace orvex::runtime
