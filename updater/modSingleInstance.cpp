#include "updater/modSingleInstance.h"

#include "platform/win32/Paths.h"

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

}  // namespace orvex::updater::modSingleInstance
