#include "updater/modReplaceFile.h"

#include "platform/win32/FileError.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace orvex::updater::modReplaceFile {

void ReplaceFile(const std::string& source, const std::string& destination) {
    const std::filesystem::path target = win32::Paths::ToLinux(destination);
    const std::filesystem::path staging =
        target.parent_path() / ("." + target.filename().string() + ".updatewarden-" + std::to_string(::getpid()));
    try {
        win32::FileSystem::FileCopy(source, staging.string());
    } catch (...) {
        ::unlink(staging.c_str());
        throw;
    }
    if (std::rename(staging.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
        win32::RaiseFileError(error, target);
    }
}

}  // namespace orvex::updater::modReplaceFile
