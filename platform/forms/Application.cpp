/*
 * Runs one program's forms. The person's driver supplies actions, ProcessEvents drains them and
 * then fires due timers, and Run, RunUntil, DoEvents, AdvanceTime and a modal form differ only in
 * when they stop or wait. Applications nest through a file-level pointer: each installs its own
 * window system and restores the one before when destroyed. forms_ keeps forms alive, while
 * zOrder_, modal_ and active_ hold plain pointers that FormUnloaded clears.
 */
#include "platform/forms/Application.h"

#include <algorithm>

#include "platform/forms/CloseSignals.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextCompare.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {
namespace {

// The newest living Application; each one restores the one before it when it ends.
Application* current = nullptr;

int64_t Now() { return runtime::CurrentClock().Milliseconds(); }

}  // namespace

Application::Application(std::shared_ptr<Driver> person)
    : person_(std::move(person)),
      windows_(std::make_shared<FormsWindowSystem>(*this)),
      screen_(*this),
      previous_(current) {
    // Raised before current changes, so a failed construction leaves the previous Application
    // current.
    if (!person_) runtime::Raise(runtime::err::ObjectRequired);
    current = this;
    win32::InstallWindowSystem(windows_);
    // Started runs last, once this Application is current and its window system installed.
    person_->Started(*this);
}

Application::~Application() {
    // Detaches each timer still listed, then restores the previous Application and its window
    // system, or none.
    for (Timer* timer : timers_) timer->Detach();
    current = previous_;
    win32::InstallWindowSystem(previous_ != nullptr ? previous_->windows_ : nullptr);
}

Application& Application::Current() {
    if (current == nullptr) runtime::Raise(runtime::err::ObjectNotSet, "No forms Application is running");
    return *current;
}

Application* Application::CurrentOrNull() { return current; }

Form* Application::FindForm(std::string_view name) const {
    // Searched from the back so the most recently loaded form of that name wins.
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form)
        if (EqualNoCase((*form)->Name(), name)) return form->get();
    return nullptr;
}

Control* Application::ActiveControl() const { return active_ != nullptr ? active_->ActiveControl() : nullptr; }

int Application::DoEvents() {
    ++doEventsDepth_;
    // The guard lowers the depth again even when ProcessEvents throws.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{doEventsDepth_};
    ProcessEvents();
    return static_cast<int>(forms_.size());
}

void Application::Run() {
    RunUntil([this] { return forms_.empty(); });
}

void Application::RunUntil(const std::function<bool()>& done) {
    const CloseSignals::Listening listening;
    while (!done()) {
        if (ProcessEvents() > 0) continue;
        // Checked again so the driver is not asked to wait once the condition already holds; a -1
        // wait means no timer is pending.
        if (done()) break;
        person_->Wait(*this, MillisecondsToNextTimer());
    }
}

void Application::AdvanceTime(int64_t milliseconds) {
    // A negative time counts as 0. With a timer due in 30 and a target 100 ahead, the clock sleeps
    // 30, the timer fires, and the loop repeats until the next due time lies past the target.
    const int64_t target = Now() + std::max<int64_t>(milliseconds, 0);
    for (;;) {
        ProcessEvents();
        int64_t wait = MillisecondsToNextTimer();
        if (wait < 0 || Now() + wait > target) break;
        runtime::CurrentClock().Sleep(wait);
    }
    runtime::CurrentClock().Sleep(target - Now());
    ProcessEvents();
}

void Application::Pause(int64_t milliseconds) { person_->Pause(*this, std::max<int64_t>(milliseconds, 0)); }

int64_t Application::MillisecondsToNextTimer() const {
    int64_t next = -1;
    for (const Timer* timer : timers_) {
        if (!TimerEligible(*timer)) continue;
        if (next < 0 || timer->Due() < next) next = timer->Due();
    }
    // A timer due at 1500 with the clock at 1200 gives 300; an overdue timer gives 0.
    return next < 0 ? -1 : std::max<int64_t>(0, next - Now());
}

int Application::ProcessEvents() {
    int done = 0;
    while (person_->Act(*this)) ++done;
    return done + FireDueTimers();
}

bool Application::TimerEligible(const Timer& timer) const {
    if (!timer.Running() || timer.Ticking()) return false;
    Form* form = timer.Parent();
    return form == nullptr || !form->Closing();
}

bool Application::HasTimer(const Timer* timer) const {
    return std::ranges::find(timers_, timer) != timers_.end();
}

int Application::FireDueTimers() {
    const int64_t now = Now();
    std::vector<Timer*> due;
    for (Timer* timer : timers_)
        if (TimerEligible(*timer) && timer->Due() <= now) due.push_back(timer);
    // Equal due times fire in the order the timers were scheduled.
    std::ranges::sort(due, [](const Timer* a, const Timer* b) {
        return a->Due() != b->Due() ? a->Due() < b->Due() : a->Sequence() < b->Sequence();
    });
    int fired = 0;
    for (Timer* timer : due) {
        // An earlier tick may have switched this timer off, rescheduled it or destroyed its form.
        if (!HasTimer(timer) || !TimerEligible(*timer) || timer->Due() > now) continue;
        Form* form = timer->Parent();
        // Keeps the timer's form alive while its tick runs, even if the tick unloads it.
        std::shared_ptr<Form> keepAlive = form != nullptr ? form->weak_from_this().lock() : nullptr;
        timer->Fire();
        ++fired;
    }
    return fired;
}

void Application::ScheduleTimer(Timer& timer) {
    // Each scheduling takes a new sequence number for tie order; an already listed timer is not
    // added twice.
    timer.Schedule(Now() + timer.Interval(), timerSequence_++);
    if (!HasTimer(&timer)) timers_.push_back(&timer);
}

void Application::RemoveTimer(Timer& timer) { std::erase(timers_, &timer); }

int32_t Application::MessageBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    return person_->MessageBox({prompt, buttons, title.empty() ? app_.Title() : title});
}

void Application::Beep() { person_->Beep(); }

void Application::FormLoaded(Form& form) {
    std::shared_ptr<Form> shared = form.weak_from_this().lock();
    // The lock fails unless a shared_ptr owns the form.
    if (!shared) runtime::Raise(runtime::err::InvalidProcedureCall, "A form must be created with std::make_shared");
    forms_.push_back(std::move(shared));
}

void Application::Activate(Form& form) {
    // The form moves to the top of zOrder_ even when it is already active.
    std::erase(zOrder_, &form);
    zOrder_.push_back(&form);
    if (active_ == &form) return;
    Form* previous = active_;
    active_ = &form;
    if (previous != nullptr) previous->RaiseActivate(false);
    // The previous form's deactivation handler may have activated another form, so the activation
    // is raised only if this one is still active.
    if (active_ == &form) form.RaiseActivate(true);
}

void Application::FormHidden(Form& form) {
    std::erase(zOrder_, &form);
    if (active_ != &form) return;
    active_ = nullptr;
    if (form.Loaded()) form.RaiseActivate(false);
    // The most recently activated form that is still visible and loaded becomes active.
    for (auto next = zOrder_.rbegin(); next != zOrder_.rend(); ++next) {
        if ((*next)->Visible() && (*next)->Loaded()) {
            Activate(**next);
            break;
        }
    }
}

void Application::FormUnloaded(Form& form) {
    // Erasing from forms_ may drop the last owner, so the form is held until this method returns.
    std::shared_ptr<Form> keepAlive = form.weak_from_this().lock();
    FormHidden(form);
    std::erase(modal_, &form);
    std::erase_if(forms_, [&](const std::shared_ptr<Form>& loaded) { return loaded.get() == &form; });
}

void Application::RunModal(Form& form) {
    std::shared_ptr<Form> keepAlive = form.weak_from_this().lock();
    modal_.push_back(&form);
    try {
        RunUntil([&] { return !form.Loaded() || !form.Visible(); });
    } catch (...) {
        std::erase(modal_, &form);
        throw;
    }
    std::erase(modal_, &form);
}

// Only the top modal form takes input; with no modal form, no form is blocked.
bool Application::BlockedByModal(const Form& form) const { return !modal_.empty() && modal_.back() != &form; }

}  // namespace orvex::forms
