#include "updater/modSingleInstance.h"

#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Interaction.h"
#include "platform/win32/Paths.h"
#include "updater/frmMain.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orvex::updater::modSingleInstance {

std::unique_ptr<win32::FileLock> TakeGuard() {
    const std::filesystem::path root = win32::Paths::MachineRoot();
    std::error_code ignored;  // a folder that cannot be made fails the lock below
    std::filesystem::create_directories(root, ignored);
    return std::make_unique<win32::FileLock>(root / "updatewarden.lock", win32::FileLock::Mode::DoNotWait);
}

std::string RefusalText(const win32::FileLock& guard) {
    if (guard.Error() == EWOULDBLOCK)
        return "ORVEXUpdateWarden is already running on this machine; this start changes nothing.";
    return "ORVEXUpdateWarden cannot take its lock in " + win32::Paths::MachineRoot().string() + ": " +
           std::strerror(guard.Error());
}

int RefuseStart(const win32::FileLock& guard, std::ostream& errors, std::shared_ptr<forms::Driver> windowed) {
    const std::string text = RefusalText(guard);
    errors << text << std::endl;
    if (windowed) {
        forms::Application application(std::move(windowed));
        application.App().Title(ProgramName);
        forms::MsgBox(text, forms::vbOKOnly | forms::vbExclamation, ProgramName);
    }
    return 1;
}

}  // namespace orvex::updater::modSingleInstance
