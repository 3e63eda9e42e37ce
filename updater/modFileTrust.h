#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace orvex::updater::modFileTrust {

// Why a file that a privileged account is about to act on could have been written by someone else:
// the file is a link, or it or one of its folders is owned by an account other than `trustedOwner`
// (root excepted), or is writable by group or others (a folder with the sticky bit excepted, as /tmp
// is). The empty text when the file can be trusted.
std::string UntrustedReason(const std::filesystem::path& file, uid_t trustedOwner);
// The same for a file a privileged run is about to write, whether it exists or not: judged as above
// when anything has its name (a dangling link too), and refused besides when another account may
// create files in its folder, even a sticky one (a link could take the name before the write).
std::string UntrustedDestinationReason(const std::filesystem::path& file, uid_t trustedOwner);
// The same for a folder (it need not exist yet: then its nearest existing folder is judged) and
// every folder above it.
std::string UntrustedFolderReason(const std::filesystem::path& folder, uid_t trustedOwner);

// The account that must own what the running program acts on: root, when the program runs as root;
// nothing otherwise (an ordinary account acts only with its own rights).
std::optional<uid_t> RequiredOwner();

}  // namespace orvex::updater::modFileTrust
