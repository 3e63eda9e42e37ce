#pragma once
#include "platform/win32/FileLock.h"

#include <memory>
#include <string>

namespace orvex::updater::modSingleInstance {

// Takes the machine's update-program guard: an exclusive lock on "updatewarden.lock" in the machine's
// folder, held while the returned lock lives and released by the kernel when the process ends, also
// when it is killed. Not held when another update program of this machine holds it (Error() is then
// EWOULDBLOCK), or when the lock file cannot be opened (Error() tells why). Opening the lock file
// changes nothing that the holder uses.
std::unique_ptr<win32::FileLock> TakeGuard();

// The one line a start that finds the guard taken reports, or that cannot take it.
std::string RefusalText(const win32::FileLock& guard);

}  // namespace orvex::updater::modSingleInstance
