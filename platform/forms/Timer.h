#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Control.h"

namespace orvex::forms {

class Application;

// A timer control: while enabled with an interval above 0, OnTimer fires every Interval milliseconds
// of the runtime clock, whenever the event loop runs. Switching it on (or changing the interval while
// it is on) starts a new interval from that moment; each tick starts the next interval. A timer never
// fires inside its own tick, and one switched off inside its tick does not fire again.
class Timer : public Control {
public:
    Timer(ControlContainer& container, std::string name, int32_t interval = 0, bool enabled = true);
    ~Timer() override;

    int32_t Interval() const { return interval_; }
    void Interval(int32_t milliseconds);  // 0 to 65535, else 380
    bool Enabled() const { return Control::Enabled(); }
    void Enabled(bool enabled) override;

    std::function<void()> OnTimer;

    bool AcceptsFocus() const override { return false; }

    // Used by Application.
    int64_t Due() const { return due_; }
    int64_t Sequence() const { return sequence_; }
    bool Ticking() const { return ticking_; }
    bool Running() const { return Enabled() && interval_ > 0; }
    void Schedule(int64_t due, int64_t sequence) { due_ = due; sequence_ = sequence; }
    void Detach() { application_ = nullptr; }
    void Fire();

private:
    void Reschedule();

    int32_t interval_;
    int64_t due_ = 0;
    int64_t sequence_ = 0;
    bool ticking_ = false;
    Application* application_ = nullptr;
};

}  // namespace orvex::forms
