#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace orvex::fuzz {

// The temporary machine every fuzz target runs on: ORVEX_ROOT, the XDG folders and the semaphore
// folder point into a folder made at the first call and removed when the process ends, so that no
// input touches the user's files.
class FuzzMachine {
public:
    // The folder for the target's own files.
    static const std::filesystem::path& Scratch();
    // Writes the input to a file of that name in the scratch folder and returns its path.
    static std::filesystem::path WriteInput(std::string_view name, const uint8_t* data, size_t size);
    // Ends the run as a crash ends it, with the property named, when a property the target checks does
    // not hold.
    static void Check(bool holds, const char* property);
};

}  // namespace orvex::fuzz
