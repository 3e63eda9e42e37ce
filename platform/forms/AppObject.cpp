/*
 * Fills the App object from the /proc/self/exe link; if it can't be read, all three fields stay
 * empty.
 */
#include "platform/forms/AppObject.h"

#include <filesystem>
#include <system_error>

namespace orvex::forms {

AppObject::AppObject() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    // /opt/app/tool.bin gives EXEName and Title "tool" and Path "/opt/app".
    exeName_ = program.stem().string();
    path_ = program.parent_path().string();
    title_ = exeName_;
}

}  // namespace orvex::forms
