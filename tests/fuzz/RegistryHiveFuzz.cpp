// Registry hive files: any text parses or is refused with 75, and a parsed hive is written as text that
// parses again.
#include <cstdint>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/win32/RegistryHive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using orvex::win32::RegistryHive;
    RegistryHive hive;
    try {
        hive = RegistryHive::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.reg");
    } catch (const orvex::runtime::Error&) {
        return 0;  // refused with the system's error: a defined result
    }
    // Anything written is read back; a refusal here escapes as a fault.
    RegistryHive::Parse(hive.ToText(), "written.reg").ToText();
    return 0;
}
