#include "updater/modFolderFunctions.h"

#include "platform/runtime/Strings.h"
#include "updater/modRegistry.h"

namespace orvex::updater::modFolderFunctions {

std::string GetMakerFolder() {
    const std::string fallback = "C:\\Program Files";
    std::string programFiles;
    win32::HKEY key = 0;
    if (win32::RegOpenKeyExA(win32::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                             win32::KEY_READ, &key) == win32::ERROR_SUCCESS) {
        programFiles = modRegistry::ReadValueText(key, "ProgramFilesDir").value_or(fallback);
        // An empty value names no folder at all: it falls back like an unreadable one.
        if (programFiles.empty() || runtime::UCase(programFiles) == "%PROGRAMFILES%") programFiles = fallback;
        win32::RegCloseKey(key);
    }
    return programFiles + "\\" + "Tolvane, Ltd";
}

}  // namespace orvex::updater::modFolderFunctions
