#pragma once
#include "platform/forms/Driver.h"
#include "platform/win32/FileLock.h"

#include <memory>
#include <ostream>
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

// Ends a start that did not take the guard, touching nothing of the update program that holds it: the
// refusal's line on `errors` and, when the program shows windows (`windowed` is its driver; null at the
// terminal), the same text in a message box titled "ORVEXUpdateWarden" that the person closes. Returns
// the program's exit code, 1.
int RefuseStart(const win32::FileLock& guard, std::ostream& errors, std::shared_ptr<forms::Driver> windowed);

}  // namespace orvex::updater::modSingleInstance
