#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/AppObject.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Driver.h"
#include "platform/forms/FormsWindowSystem.h"
#include "platform/forms/ScreenObject.h"

namespace orvex::forms {

class Control;
class Form;
class Timer;

// The forms runtime of one program: the event loop and its timers, the loaded windows (the Forms
// collection, which keeps them alive), the active window, the App, Screen and Clipboard objects and
// the person's driver. A program creates one Application at start; a test creates its own with a
// ScriptedDriver under a VirtualClock. The newest living Application is the current one.
//
// Time comes from the runtime clock (runtime::CurrentClock()). A timer fires when the clock has
// reached its due time and the loop runs (the event loop, a modal Show, DoEvents or AdvanceTime);
// due timers fire in order of due time, one tick at a time per timer.
class Application {
public:
    explicit Application(std::shared_ptr<Driver> person);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current Application; fails with 91 when none exists.
    static Application& Current();
    static Application* CurrentOrNull();

    Driver& Person() { return *person_; }
    AppObject& App() { return app_; }
    ScreenObject& Screen() { return screen_; }
    ClipboardObject& Clipboard() { return clipboard_; }

    // Loaded windows, in the order they were loaded.
    const std::vector<std::shared_ptr<Form>>& Forms() const { return forms_; }
    // The most recently loaded window of that name (letter case ignored), or nullptr.
    Form* FindForm(std::string_view name) const;
    Form* ActiveForm() const { return active_; }
    Control* ActiveControl() const;

    // Runs what is due now: the person's due actions, then the due timers. Returns the number of
    // loaded windows.
    int DoEvents();
    // True while a handler runs DoEvents (the program's own loop is not the one turning).
    bool InDoEvents() const { return doEventsDepth_ > 0; }
    // The event loop: runs until no window is loaded.
    void Run();
    // Runs the event loop until `done` holds (a nested loop, as a modal window runs).
    void RunUntil(const std::function<bool()>& done);
    // Lets `milliseconds` pass while the program is idle: the clock moves on to each due timer in
    // turn, which fires, and ends at the target time. Under a virtual clock no time is waited.
    void AdvanceTime(int64_t milliseconds);
    // The program pauses (see Driver::Pause): no timer fires, no input is taken, windows keep painting.
    void Pause(int64_t milliseconds);
    // Fires the timers that are due now and nothing else (a modal dialog of the driver lets them run).
    // Returns the number fired.
    int FireDueTimers();
    // Milliseconds until the next timer is due (0 when one is due now); -1 when no timer is pending.
    int64_t MillisecondsToNextTimer() const;

    // Shows a message box through the person's driver; an empty title is App.Title.
    int32_t MessageBox(const std::string& prompt, int32_t buttons, const std::string& title);
    void Beep();

    // Used by Form and Timer.
    void FormLoaded(Form& form);
    void FormHidden(Form& form);
    void FormUnloaded(Form& form);
    void Activate(Form& form);
    void RunModal(Form& form);
    bool BlockedByModal(const Form& form) const;
    int NextDefaultPlacement() { return defaultPlacements_++; }
    // A timer that is switched on starts its interval now; the Application knows every timer that was
    // ever scheduled until the timer goes.
    void ScheduleTimer(Timer& timer);
    void RemoveTimer(Timer& timer);

private:
    int ProcessEvents();
    bool TimerEligible(const Timer& timer) const;
    bool HasTimer(const Timer* timer) const;

    std::shared_ptr<Driver> person_;
    std::shared_ptr<FormsWindowSystem> windows_;
    AppObject app_;
    ScreenObject screen_;
    ClipboardObject clipboard_;
    std::vector<std::shared_ptr<Form>> forms_;
    std::vector<Form*> zOrder_;  // shown windows, the most recently activated last
    std::vector<Form*> modal_;
    Form* active_ = nullptr;
    std::vector<Timer*> timers_;
    int64_t timerSequence_ = 0;
    int defaultPlacements_ = 0;
    int doEventsDepth_ = 0;
    Application* previous_;
};

}  // namespace orvex::forms
