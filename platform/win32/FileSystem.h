#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace orvex::win32 {

// The runtime's file statements over Windows-form paths (see Paths). Failures raise the runtime's
// errors: 53 file not found, 76 path not found, 70 permission denied, 75 path/file access error.
namespace FileSystem {

// True when a file (not a folder) exists at the path; never raises for a bad path.
bool FileExists(const std::string& path);
// True when a folder exists at the path; never raises for a bad path.
bool FolderExists(const std::string& path);
// Kill: deletes one file. A missing file or a folder gives 53, a read-only file 70.
void Kill(const std::string& path);
// The tests of Kill without the deletion: raises what Kill would raise for the file as it is now, and
// 70 when its folder does not let it be removed or replaced.
void CheckKill(const std::string& path);
// FileCopy: copies a file over any file at the destination.
void FileCopy(const std::string& source, const std::string& destination);
// MkDir: makes one folder; 75 when it exists, 76 when its parent does not.
void MkDir(const std::string& path);
// Every byte of a regular file. A pipe, a device or a folder gives 75 (it may never end), a file larger
// than the machine's memory 7.
std::string ReadAllBytes(const std::string& path);
// The same for a Linux path, and nothing when no file has that name: the file is opened without
// blocking (a pipe without a writer never makes it wait) and read no further than its size when opened.
// Without `throughLinks` a symbolic link in the file's place is refused rather than followed.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, bool throughLinks = true);
// The file a Linux path names once every symbolic link on its last part is followed (a dangling link
// names the file it would point at). Only links of this program's account or of root are followed: a
// link another account made (in a folder it may write, as a shared one) is refused with 70. Files the
// system keeps for itself (a registry hive) are written and read by this rule alike.
std::filesystem::path FollowOwnLinks(std::filesystem::path path);
// Dir with the normal-files attribute: the name (without folder) of the first regular, non-hidden
// (not dot-) file that matches the last part of the pattern ("*" and "?" allowed), in name order;
// the empty text when none does or the folder does not exist.
std::string Dir(const std::string& pattern);

}  // namespace FileSystem
}  // namespace orvex::win32
