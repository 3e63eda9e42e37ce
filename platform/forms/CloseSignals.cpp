#include "platform/forms/CloseSignals.h"

#include <csignal>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace orvex::forms {
namespace {

// The last close signal received (0: none); a signal handler may only set a lock-free atomic.
std::atomic<int> pendingSignal{0};
struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};
int instances = 0;

extern "C" void OnCloseSignal(int signal) { pendingSignal.store(signal); }

}  // namespace

CloseSignals::CloseSignals() {
    if (instances++ > 0) return;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

CloseSignals::~CloseSignals() {
    if (--instances > 0) return;
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool CloseSignals::Pending() const { return pendingSignal.load() != 0; }

bool CloseSignals::Deliver(Application& application) {
    int signal = pendingSignal.exchange(0);
    if (signal == 0) return false;
    if (application.Forms().empty()) return true;
    std::shared_ptr<Form> main = application.Forms().front();
    main->Close(signal == SIGINT ? vbFormControlMenu : vbAppTaskManager);
    return true;
}

}  // namespace orvex::forms
