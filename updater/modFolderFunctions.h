#pragma once
#include <string>

namespace orvex::updater::modFolderFunctions {

// The maker folder, without a trailing backslash: the Program Files folder named by the machine's
// ProgramFilesDir value followed by "\Tolvane, Ltd". "C:\Program Files" stands in when the value
// cannot be read, is empty or reads "%PROGRAMFILES%"; when the key itself cannot be opened the folder is
// "\Tolvane, Ltd" at the root of the current drive.
std::string GetMakerFolder();

}  // namespace orvex::updater::modFolderFunctions
