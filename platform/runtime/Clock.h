#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvex::runtime {

// The source of time for the whole process: timers, time-outs, Now and Sleep all ask it. Programs run
// on the real clock; tests install a VirtualClock so that nothing waits on the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale, for timers, pauses and time-outs.
    virtual int64_t Milliseconds() = 0;
    // The local date and time as a serial date (days since 30 December 1899, time as the fraction).
    virtual double Now() = 0;
    // Blocks the calling thread; runs no timer and no event.
    virtual void Sleep(int64_t milliseconds) = 0;
};

class RealClock : public Clock {
public:
    int64_t Milliseconds() override;
    double Now() override;
    void Sleep(int64_t milliseconds) override;
};

// Time that moves only when told. Sleep advances it at once, without running anything, as a real
// blocking sleep runs nothing; the forms layer's event loop advances it to fire due timers in order.
class VirtualClock : public Clock {
public:
    // start: the serial date of the first moment (default 15 March 2024, 09:00:00).
    explicit VirtualClock(double start = 45366.375);
    int64_t Milliseconds() override;
    double Now() override;
    void Sleep(int64_t milliseconds) override;
    void Advance(int64_t milliseconds);

private:
    std::mutex mutex_;
    double start_;
    int64_t elapsed_ = 0;
};

// The process's clock (the real one unless another was installed).
Clock& CurrentClock();
std::shared_ptr<Clock> CurrentClockPtr();
// Installs a clock for the whole process; nullptr restores the real clock.
void SetClock(std::shared_ptr<Clock> clock);

// Installs a clock for the life of the scope, then restores the one before.
class ScopedClock {
public:
    explicit ScopedClock(std::shared_ptr<Clock> clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::shared_ptr<Clock> previous_;
};

}  // namespace orvex::runtime
