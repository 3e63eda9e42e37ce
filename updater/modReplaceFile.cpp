#include "updater/modReplaceFile.h"

#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace orvex::updater::modReplaceFile {
namespace {

namespace fs = std::filesystem;

// Staged copies of a destination are named after it: ".<name>.updatewarden-<process id>".
std::string StagingPrefix(const fs::path& target) { return "." + target.filename().string() + ".updatewarden-"; }

}  // namespace

void ReplaceFile(const std::string& source, const std::string& destination) {
    const fs::path target = win32::Paths::ToLinux(destination);
    const fs::path staging = target.parent_path() / (StagingPrefix(target) + std::to_string(::getpid()));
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

void RemoveStagedCopies(const std::string& destination) {
    fs::path target;
    try {
        target = win32::Paths::ToLinux(destination);
    } catch (const runtime::Error&) {  // a path the copy refuses too
        return;
    }
    const std::string prefix = StagingPrefix(target);
    std::error_code error;
    for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
}

}  // namespace orvex::updater::modReplaceFile
