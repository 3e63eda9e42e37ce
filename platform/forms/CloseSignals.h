#pragma once
#include <atomic>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace orvex::forms {

class Application;

// SIGTERM, SIGHUP and SIGINT ask the program to end, as the end of the session or the task manager
// asks a program on the system's desktop. While an instance lives and an Application's event loop runs
// (Run, a modal Show), such a signal waits for the loop: every loaded window is asked to close in turn,
// with UnloadMode vbAppWindows for SIGHUP (the session ends) and vbAppTaskManager for SIGTERM and
// SIGINT. A window may refuse in its QueryUnload; the program then says on `errors` which window
// refused and goes on, and asks again once the program has nothing left to run (no timer pending), so
// a window that refused while it had work ends when that work is done. Outside the loop a signal has
// the effect it would have without this object (the default ends the process; a host's own handler
// receives it), so a host with its own loop never loses one. Signals the process ignores stay ignored.
// The drivers of real programs hold one.
class CloseSignals {
public:
    explicit CloseSignals(std::ostream& errors = std::cerr);
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // A signal came and waits to be delivered.
    bool Pending() const;
    // Delivers the signal that came, or asks again after a refusal once the program is idle: true when
    // windows were asked to close. Nothing is delivered inside DoEvents: the loop delivers it.
    bool Deliver(Application& application);

    // Marks the time an event loop runs; only then does a signal wait for delivery.
    class Listening {
    public:
        Listening();
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
    };

private:
    std::vector<std::string> AskToClose(Application& application, int signal);

    std::ostream& errors_;
    int refused_ = 0;          // the signal whose request a window refused, 0 when none is open
    bool askedWhileIdle_ = false;
};

}  // namespace orvex::forms
