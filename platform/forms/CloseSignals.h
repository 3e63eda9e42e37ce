#pragma once
#include <atomic>

namespace orvex::forms {

class Application;

// While an instance lives, SIGINT and SIGTERM become a close request for the program's main window
// (the first loaded one): vbFormControlMenu for SIGINT, vbAppTaskManager for SIGTERM. The drivers of
// real programs hold one, so a program ends as its window decides when it is interrupted or told to
// terminate.
class CloseSignals {
public:
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // A signal came and waits to be delivered.
    bool Pending() const;
    // Delivers the signal that came, if any: true when there was one.
    bool Deliver(Application& application);
};

}  // namespace orvex::forms
