#pragma once
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace orvex::testing {

// Waits for another process without sleeping: the condition is checked again whenever something changes
// in one of the folders (a file written, created, renamed or removed) or one of the processes ends.
// A folder that does not exist yet is watched from the moment it appears. True once the condition
// holds; false when the limit passes first.
bool WaitUntil(const std::function<bool()>& condition, const std::vector<std::filesystem::path>& folders,
               const std::vector<pid_t>& processes = {},
               std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace orvex::testing
