#include "platform/forms/CloseSignals.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace orvex::forms {
namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int SignalCount = sizeof(Signals) / sizeof(Signals[0]);

// The last signal received (0: none) and the number of event loops running; a signal handler may only
// touch lock-free atomics and async-signal-safe calls.
std::atomic<int> pendingSignal{0};
std::atomic<int> loopsRunning{0};
struct sigaction previousActions[SignalCount] {};
bool installed[SignalCount] = {};
int instances = 0;

int IndexOf(int signal) {
    for (int index = 0; index < SignalCount; ++index)
        if (Signals[index] == signal) return index;
    return 0;
}

extern "C" void OnCloseSignal(int signal) {
    if (loopsRunning.load() > 0) {
        pendingSignal.store(signal);
        return;
    }
    // No loop of ours runs: the signal gets the effect it had before, once this handler returns.
    sigaction(signal, &previousActions[IndexOf(signal)], nullptr);
    raise(signal);
}

const char* NameOf(int signal) {
    switch (signal) {
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        default: return "SIGTERM";
    }
}

}  // namespace

CloseSignals::CloseSignals(std::ostream& errors) : errors_(errors) {
    if (instances++ > 0) return;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    for (int index = 0; index < SignalCount; ++index) {
        struct sigaction previous {};
        sigaction(Signals[index], nullptr, &previous);
        installed[index] = previous.sa_handler != SIG_IGN;
        if (installed[index]) sigaction(Signals[index], &action, &previousActions[index]);
    }
}

CloseSignals::~CloseSignals() {
    if (--instances > 0) return;
    for (int index = 0; index < SignalCount; ++index)
        if (installed[index]) sigaction(Signals[index], &previousActions[index], nullptr);
}

CloseSignals::Listening::Listening() { ++loopsRunning; }

CloseSignals::Listening::~Listening() { --loopsRunning; }

bool CloseSignals::Pending() const { return pendingSignal.load() != 0; }

bool CloseSignals::Deliver(Application& application) {
    // A handler that lets events through with DoEvents is not interrupted: its timer could not tick
    // again while a window's answer (a message box) waits, so the request waits for the loop.
    if (application.InDoEvents()) return false;
    if (const int signal = pendingSignal.exchange(0); signal != 0) {
        askedWhileIdle_ = false;
        for (const std::string& window : AskToClose(application, signal))
            errors_ << "The window \"" << window << "\" refused to close on " << NameOf(signal)
                    << ": the program goes on and ends once its windows can close" << std::endl;
        return true;
    }
    if (refused_ == 0) return false;
    if (application.MillisecondsToNextTimer() >= 0) {
        askedWhileIdle_ = false;  // work is pending: ask again once it is done
        return false;
    }
    if (askedWhileIdle_) return false;
    askedWhileIdle_ = true;
    AskToClose(application, refused_);
    return true;
}

// Asks every loaded window to close, in the order they were loaded; the captions of those that refused.
std::vector<std::string> CloseSignals::AskToClose(Application& application, int signal) {
    const int16_t mode = signal == SIGHUP ? vbAppWindows : vbAppTaskManager;
    const std::vector<std::shared_ptr<Form>> forms = application.Forms();
    std::vector<std::string> refused;
    for (const std::shared_ptr<Form>& form : forms)
        if (form->Loaded() && !form->Close(mode)) refused.push_back(form->Caption());
    refused_ = refused.empty() ? 0 : signal;
    return refused;
}

}  // namespace orvex::forms
