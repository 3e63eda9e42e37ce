/*
 * Keeps one update program per machine. TakeGuard tries a lock on a file in the machine root
 * without waiting for it. A start that does not hold the lock passes it to RefuseStart, which
 * builds its message with RefusalText.
 */
#include "updater/modSingleInstance.h"

#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Interaction.h"
#include "platform/win32/Paths.h"
#include "updater/frmMain.h"

#include <cerrno>

namespace orvex::updater::modSingleInstance {

std::unique_ptr<win32::FileLock> TakeGuard() {
    return std::make_unique<win32::FileLock>(win32::Paths::MachineRoot() / "updatewarden.lock",
                                             win32::FileLock::Mode::DoNotWait);
}

std::string RefusalText(const win32::FileLock& guard) {
    // EWOULDBLOCK means another process holds the lock; any other error gives the folder and the
    // lock's own reason.
    if (guard.Error() == EWOULDBLOCK)
        return "ORVEXUpdateWarden is already running on this machine; this start changes nothing.";
    return "ORVEXUpdateWarden cannot take its lock in " + win32::Paths::MachineRoot().string() + ": " + guard.Reason();
}

int RefuseStart(const win32::FileLock& guard, std::ostream& errors, std::shared_ptr<forms::Driver> windowed) {
    const std::string text = RefusalText(guard);
    errors << text << std::endl;
    if (windowed) {
        // The application exists only for the message box and ends with this block, before the
        // exit code is returned.
        forms::Application application(std::move(windowed));
        application.App().Title(ProgramName);
        forms::MsgBox(text, forms::vbOKOnly | forms::vbExclamation, ProgramName);
    }
    return 1;
}

}  // namespace orvex::updater::modSingleInstance
