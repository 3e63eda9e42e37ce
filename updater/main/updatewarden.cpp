// updatewarden: the update program. It shows its window (on a desktop as a window; at the terminal as
// the caption, then each new big status on a line of its own, and message boxes), waits until the
// suite's programs have ended, applies the file list, starts the programs again and ends when the
// window is closed. A close request (the close box, or SIGINT and SIGTERM) asks the window to close;
// it refuses while suite programs still run and no update is done. Only one update program runs on a
// machine: a second start writes one line to standard error (and shows it in a message box when it
// runs in windows) and ends with exit code 1 before it reads or writes anything of the first.
#include "platform/desktop/DesktopDriver.h"
#include "platform/desktop/ProgramDriver.h"
#include "platform/forms/Application.h"
#include "updater/frmMain.h"
#include "updater/modSingleInstance.h"

#include <iostream>
#include <memory>
#include <sstream>

#include "platform/runtime/Error.h"

namespace {

// The desktop driver when the program runs in windows; null at the terminal, where the refusal's line on
// standard error says all (and so does a driver that cannot be chosen).
std::shared_ptr<orvex::forms::Driver> WindowedDriver() {
    try {
        std::ostringstream ignored;
        return std::dynamic_pointer_cast<orvex::desktop::DesktopDriver>(orvex::desktop::ProgramDriver(ignored));
    } catch (const orvex::runtime::Error&) {
        return nullptr;
    }
}

}  // namespace

int main() {
    using namespace orvex;
    // Loading the window deletes the log: the guard comes before anything else.
    const std::unique_ptr<win32::FileLock> guard = updater::modSingleInstance::TakeGuard();
    if (!guard->Held()) return updater::modSingleInstance::RefuseStart(*guard, std::cerr, WindowedDriver());
    std::shared_ptr<forms::Driver> person;
    try {
        person = desktop::ProgramDriver();
    } catch (const runtime::Error& error) {
        std::cerr << "updatewarden: " << error.Description() << " (" << error.Number() << ")\n";
        return 2;
    }
    forms::Application application(person);
    application.App().Title(updater::ProgramName);
    auto window = std::make_shared<updater::frmMain>();
    person->ShowStatus(window->Caption());
    window->Show();
    application.Run();
    return 0;
}
