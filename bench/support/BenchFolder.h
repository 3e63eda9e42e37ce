#pragma once
// A benchmark's own folder under the temporary folder, named for the benchmark and this process so
// that runs side by side keep apart; the benchmark removes it when it ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace orvex::bench {

inline std::filesystem::path MakeBenchFolder(std::string_view name) {
    auto path = std::filesystem::temp_directory_path() /
                ("orvex-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace orvex::bench
