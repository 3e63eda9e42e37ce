#pragma once
#include <filesystem>
#include <string>

namespace orvex::win32 {

// Windows-form paths on Linux. One machine is one folder (ORVEX_ROOT, by default
// $XDG_DATA_HOME/orvex): drive C: is ORVEX_ROOT/drives/C, and so on for every letter.
namespace Paths {

// The machine's folder: $ORVEX_ROOT, else $XDG_DATA_HOME/orvex, else ~/.local/share/orvex.
std::filesystem::path MachineRoot();
// The folder that holds one folder per drive letter.
std::filesystem::path DrivesFolder();

// The Linux path of a path as the system writes it:
//  "C:\Dir\File" and "c:/Dir/File"  -> <root>/drives/C/Dir/File (letter upper-cased, the rest keeps its case)
//  "\Dir\File"                       -> on the current drive C:
//  "/usr/bin/x" (Linux absolute)     -> unchanged
//  "Dir\File" (relative)             -> from the current directory
// "." and ".." are resolved inside a drive and never climb above its root. A trailing separator is
// kept. UNC paths ("\\server\share"), empty paths and paths holding a NUL are refused with error 52.
std::filesystem::path ToLinux(const std::string& path);

// The Windows form of a Linux path: a path under a drive folder becomes "X:\...", any other absolute
// path is returned unchanged; a relative path is made absolute from the current directory first.
std::string ToWindows(const std::filesystem::path& path);

// The current directory in Windows form (the runtime's CurDir).
std::string CurrentDirectory();

}  // namespace Paths
}  // namespace orvex::win32
