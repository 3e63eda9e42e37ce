#include "platform/forms/Timer.h"

#include "platform/forms/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

Timer::Timer(ControlContainer& container, std::string name, int32_t interval, bool enabled)
    : Control(container, std::move(name)), interval_(0) {
    Control::Enabled(enabled);
    Interval(interval);
}

Timer::~Timer() {
    if (application_ != nullptr) application_->RemoveTimer(*this);
}

void Timer::Interval(int32_t milliseconds) {
    if (milliseconds < 0 || milliseconds > 65535) runtime::Raise(runtime::err::InvalidPropertyValue);
    interval_ = milliseconds;
    Reschedule();
}

void Timer::Enabled(bool enabled) {
    if (enabled == Enabled()) return;
    Control::Enabled(enabled);
    Reschedule();
}

void Timer::Reschedule() {
    if (!Running()) return;
    if (application_ == nullptr) application_ = Application::CurrentOrNull();
    if (application_ != nullptr) application_->ScheduleTimer(*this);
}

void Timer::Fire() {
    // The next interval starts with this tick; a tick that switches the timer off and on again
    // starts it anew from that moment.
    due_ = runtime::CurrentClock().Milliseconds() + interval_;
    ticking_ = true;
    try {
        Raise(OnTimer);
    } catch (...) {
        ticking_ = false;
        throw;
    }
    ticking_ = false;
}

}  // namespace orvex::forms
