#pragma once
#include <cstdint>
#include <string>

// The viewer's path routines: the shell's special folders and the two halves of a path.
namespace orvex::xmlviewer::modFolderFunctions {

// The file-system path of a shell special folder (CSIDL number; 0 is the desktop); the empty text
// when the folder has none.
std::string GetSpecialFolderPath(int32_t& CSIDL);
// The path up to and including its last folder separator; without one, up to and including its last
// ":"; otherwise the empty text. Both "\" and "/" separate folders, as paths on this machine may be
// written either way.
std::string GetPathPart(const std::string& Path);
// What follows the last folder separator of the path; the whole path when it has none.
std::string GetFileNamePart(const std::string& Path);

}  // namespace orvex::xmlviewer::modFolderFunctions
