#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace orvex::win32 {

// A folder that other accounts may be able to write to (the semaphore namespaces, a machine root shared
// between accounts, the folders of lock files), opened so that nothing another account prepared in it
// can redirect what this program creates or opens there.
//
// The folder itself is opened, never a symbolic link in its place, and accepted only when it is owned
// by root or by this program's account and, when other accounts may write to it, has the sticky bit
// (then nobody can remove or rename what another account made in it). A missing folder is made with
// the given mode. Files in it are opened relative to the open folder and never through a link; a file
// is created with its final mode, and the mode of a file that was already there is never changed.
class SharedFolder {
public:
    // Opens the folder, making it (and ordinary folders above it) when missing. A folder that may not
    // be trusted raises 70 with a text naming it; other failures raise the runtime's file errors.
    SharedFolder(const std::filesystem::path& folder, mode_t modeWhenMade);
    ~SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Opens the file `name` of the folder for `access` (O_RDONLY, O_RDWR, O_WRONLY), never through a
    // link; when `create` is set and no file of that name is there, creates it with exactly `mode`
    // (`created` tells which happened). The descriptor, or -1 with errno set.
    int OpenFile(const std::string& name, int access, bool create, mode_t mode, bool* created = nullptr) const;
    // Removes the file `name` of the folder; false (errno set) when it could not be.
    bool RemoveFile(const std::string& name) const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace orvex::win32
