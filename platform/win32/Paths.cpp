/*
 * Translates between Windows-style paths and Linux paths below a per-user machine folder, where
 * each drive letter is a one-letter folder under "drives". ToLinux sends drive paths and
 * backslash-rooted paths there, passes Linux absolute paths through and anchors relative ones at
 * the current directory. ToWindows reverses this only for paths under the drives folder and
 * returns any other path in its Linux form.
 */
#include "platform/win32/Paths.h"

#include "platform/runtime/Error.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace orvex::win32::Paths {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(const std::string& path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Splits at either separator; empty parts (doubled separators) are dropped.
std::vector<std::string> Components(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (IsSeparator(c)) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// Resolves "." and ".." below a drive's root; ".." at the root stays at the root.
std::filesystem::path UnderDrive(char letter, const std::string& rest) {
    // E.g. "\a\..\..\b\.\c" keeps only b and c; the second ".." finds nothing left to drop.
    std::vector<std::string> kept;
    for (auto& part : Components(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    // The letter is upper-cased, so "c:" and "C:" share one folder.
    std::filesystem::path result = DrivesFolder() / std::string(1, static_cast<char>(std::toupper(letter)));
    for (auto& part : kept) result /= part;
    // A trailing separator is kept only when some component remains: "C:\dir\" ends in "dir/",
    // while "C:\" stays the drive folder itself.
    if (!rest.empty() && IsSeparator(rest.back()) && !kept.empty()) result += "/";
    return result;
}

}  // namespace

std::filesystem::path MachineRoot() {
    // ORVEX_ROOT comes first, then XDG_DATA_HOME, then HOME; empty values are skipped, and without
    // HOME the folder is built under "/".
    if (const char* root = std::getenv("ORVEX_ROOT"); root && *root) return root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "orvex";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/") / ".local/share/orvex";
}

std::filesystem::path DrivesFolder() { return MachineRoot() / "drives"; }

std::filesystem::path ToLinux(const std::string& path) {
    // A NUL would end the name where the file system reads it: such a text names no file.
    if (path.empty() || path.find('\0') != std::string::npos) runtime::Raise(runtime::err::BadFileNameOrNumber);
    // Two leading separators of either kind mean a network path, which is refused.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        runtime::Raise(runtime::err::BadFileNameOrNumber,
                       "Bad file name or number: network (UNC) paths are not supported: " + path);
    if (HasDrive(path)) return UnderDrive(path[0], path.substr(2));
    // A path rooted by a backslash without a drive belongs to drive C.
    if (path[0] == '\\') return UnderDrive('C', path);
    // A path starting with "/" is returned untouched, with "." and ".." left in place.
    if (path[0] == '/') return path;
    std::string relative = path;
    // Only backslashes are changed; "." and ".." are left for the file system to resolve.
    for (char& c : relative)
        if (c == '\\') c = '/';
    return std::filesystem::current_path() / relative;
}

std::string ToWindows(const std::filesystem::path& path) {
    std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::current_path() / path;
    std::string text = absolute.lexically_normal().string();
    std::string drives = DrivesFolder().lexically_normal().string();
    if (!drives.empty() && drives.back() != '/') drives += '/';
    // The path must start with the drives folder and go at least one character beyond it;
    // otherwise it stays a Linux path.
    if (text.size() < drives.size() + 1 || text.compare(0, drives.size(), drives) != 0) return absolute.string();
    std::string rest = text.substr(drives.size());
    // "C/x" and "C" pass; "CD/x" is no drive folder and is returned as a Linux path.
    if (rest.size() >= 2 && rest[1] != '/') return absolute.string();  // not a one-letter drive folder
    // Only upper-case letter folders are drives, matching the upper-cased letter ToLinux writes.
    if (!std::isupper(static_cast<unsigned char>(rest[0]))) return absolute.string();
    std::string result = std::string(1, rest[0]) + ":\\";
    // E.g. "C/Users/a" gives "C:\Users\a", and "C" alone gives "C:\".
    for (char c : rest.size() > 2 ? rest.substr(2) : std::string())
        result += c == '/' ? '\\' : c;
    return result;
}

std::string CurrentDirectory() { return ToWindows(std::filesystem::current_path()); }

}  // namespace orvex::win32::Paths
