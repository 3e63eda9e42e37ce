/*
 * Judges whether a file or folder that a privileged run acts on could have been changed by another
 * account, and returns the reason as text, or the empty text when there is none. The folders are
 * always judged with their links resolved. A file's own name is examined without following a link.
 * Then every folder from the resolved one up to the root is walked, and the same ownership and
 * write-bit rules apply to each. Destinations get one stricter check on their folder, because the
 * file may not exist yet.
 */
#include "updater/modFileTrust.h"

#include <sys/stat.h>
#include <unistd.h>

namespace orvex::updater::modFileTrust {
namespace {

// Ownership is checked before the write bits, so only the first reason found is given.
std::string Problem(const std::filesystem::path& path, const struct stat& info, uid_t trustedOwner,
                    bool isFolder) {
    const std::string what = (isFolder ? "folder " : "file ") + path.string();
    // Root is accepted as well as trustedOwner, since folders such as / belong to root whatever
    // account is trusted.
    const bool ownerTrusted = info.st_uid == trustedOwner || info.st_uid == 0;
    if (!ownerTrusted) return what + " is owned by another account";
    const bool writableByOthers = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // The sticky bit excuses only folders, where others may add entries but cannot replace the
    // ones they do not own.
    const bool stickyFolder = isFolder && (info.st_mode & S_ISVTX) != 0;
    if (writableByOthers && !stickyFolder) return what + " is writable by group or others";
    return {};
}

// Judges a folder that exists, with its links resolved, and every folder above it.
std::string FolderChainProblem(const std::filesystem::path& realFolder, uid_t trustedOwner) {
    struct stat info {};
    // For example, /opt/a yields /opt/a, then /opt, then /, and stops there because the root is
    // its own root_path.
    for (std::filesystem::path folder = realFolder;; folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &info) != 0) return "folder " + folder.string() + " cannot be examined";
        if (std::string problem = Problem(folder, info, trustedOwner, true); !problem.empty()) return problem;
        if (folder == folder.root_path()) return {};
    }
}

}  // namespace

std::string UntrustedReason(const std::filesystem::path& file, uid_t trustedOwner) {
    // The folders are judged as they really are, links resolved; the file itself must be no link.
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(std::filesystem::absolute(file).parent_path(), error);
    const std::filesystem::path full = folder / file.filename();
    struct stat info {};
    // lstat, unlike stat, sees a link in the file's own name instead of following it; a missing
    // folder also fails canonical and ends here.
    if (error || ::lstat(full.c_str(), &info) != 0) return "file " + file.string() + " cannot be examined";
    if (S_ISLNK(info.st_mode)) return "file " + full.string() + " is a symbolic link";
    if (std::string problem = Problem(full, info, trustedOwner, false); !problem.empty()) return problem;
    return FolderChainProblem(folder, trustedOwner);
}

std::string UntrustedDestinationReason(const std::filesystem::path& file, uid_t trustedOwner) {
    const std::filesystem::path parent = std::filesystem::absolute(file).parent_path();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(parent, error);
    // A parent folder that does not resolve is judged through its nearest existing folder.
    if (error) return UntrustedFolderReason(parent, trustedOwner);
    struct stat info {};
    // No sticky exception here: in any folder others may write, they could plant a link under the
    // name before the write.
    if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "folder " + folder.string() + " is writable by group or others";
    // lstat also sees a dangling link, so anything holding the name is judged as an existing file.
    if (::lstat((folder / file.filename()).c_str(), &info) == 0) return UntrustedReason(file, trustedOwner);
    return FolderChainProblem(folder, trustedOwner);
}

std::string UntrustedFolderReason(const std::filesystem::path& folder, uid_t trustedOwner) {
    std::filesystem::path existing = std::filesystem::absolute(folder);
    while (!std::filesystem::exists(existing) && existing != existing.root_path()) existing = existing.parent_path();
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(existing, error);
    if (error) return "folder " + existing.string() + " cannot be examined";
    return FolderChainProblem(real, trustedOwner);
}

std::optional<uid_t> RequiredOwner() {
    // An effective user other than root gives no required owner.
    if (::geteuid() != 0) return std::nullopt;
    return uid_t{0};
}

}  // namespace orvex::updater::modFileTrust
