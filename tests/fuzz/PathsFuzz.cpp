// Windows-form paths into their Linux paths: any path maps or is refused with the system's error; a path
// maps the same each time, a path on a drive stays inside that drive's folder, and the Windows form of
// a mapped path maps back to it.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/win32/Paths.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex;
    using fuzz::Check;
    fuzz::FuzzMachine::Scratch();  // the machine's folder is the temporary machine's
    const std::string path(reinterpret_cast<const char*>(data), size);
    std::filesystem::path mapped;
    try {
        mapped = win32::Paths::ToLinux(path);
    } catch (const runtime::Error&) {
        return 0;  // refused with the system's error: a defined result
    }
    Check(win32::Paths::ToLinux(path) == mapped);
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        const std::string drive = (win32::Paths::DrivesFolder() / std::string(1, static_cast<char>(std::toupper(
                                                                                     static_cast<unsigned char>(path[0])))))
                                      .string();
        const std::string text = mapped.string();
        Check(text.starts_with(drive) && (text.size() == drive.size() || text[drive.size()] == '/'));
    }
    Check(win32::Paths::ToLinux(win32::Paths::ToWindows(mapped)) == mapped);
    return 0;
}
