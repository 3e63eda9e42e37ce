#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace orvex::updater::modFileTrust {

// Why a file that a privileged account is about to act on could have been written by someone else:
// the file or one of its folders is owned by an account other than `trustedOwner` (root excepted),
// or is writable by group or others (a folder with the sticky bit owned by the trusted account or
// root excepted, as /tmp is). The empty text when the file can be trusted.
std::string UntrustedReason(const std::filesystem::path& file, uid_t trustedOwner);

// The check that applies to the running program: the empty text unless it runs as root and
// UntrustedReason(file, 0) finds a reason.
std::string UntrustedReasonForThisProcess(const std::filesystem::path& file);

}  // namespace orvex::updater::modFileTrust
