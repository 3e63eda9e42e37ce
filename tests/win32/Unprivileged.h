#pragma once
#include <functional>

namespace orvex::win32 {

// Runs `check` in a child process as an unprivileged account (nobody) when the tests run as root,
// so that permission checks are real; returns the check's result (0 to 255). The test's folder must
// be reachable by that account.
int RunUnprivileged(const std::function<int()>& check);

}  // namespace orvex::win32
