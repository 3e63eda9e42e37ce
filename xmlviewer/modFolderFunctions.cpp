/*
 * Looks up shell special folders by number and splits paths at their last folder separator, with
 * "\" and "/" treated alike.
 */
#include "xmlviewer/modFolderFunctions.h"

#include <array>

#include "platform/win32/ShellFolders.h"
#include "platform/win32/WindowSystem.h"

namespace orvex::xmlviewer::modFolderFunctions {

std::string GetSpecialFolderPath(int32_t& CSIDL) {
    win32::ITEMIDLIST* list = nullptr;
    // A failed lookup returns the empty text before any item list exists to free.
    if (win32::SHGetSpecialFolderLocation(win32::GetDesktopWindow(), CSIDL, &list) != win32::S_OK) return {};
    // The shell writes up to MAX_PATH characters: the buffer has room for all of them.
    std::array<char, win32::MAX_PATH> buffer{};
    bool found = win32::SHGetPathFromIDListA(list, buffer.data());
    // The item list is freed whether or not a path was found, and only after the shell has copied
    // the path into the buffer.
    win32::CoTaskMemFree(list);
    return found ? std::string(buffer.data()) : std::string();
}

std::string GetPathPart(const std::string& Path) {
    size_t separator = Path.find_last_of("\\/");
    // A drive-only path such as "C:file.xml" falls back to its colon and gives "C:".
    if (separator == std::string::npos) separator = Path.rfind(':');
    // The + 1 keeps the separator itself, so "C:\a\b.xml" gives "C:\a\".
    return separator == std::string::npos ? std::string() : Path.substr(0, separator + 1);
}

std::string GetFileNamePart(const std::string& Path) {
    size_t separator = Path.find_last_of("\\/");
    // A path ending in a separator gives the empty text.
    return separator == std::string::npos ? Path : Path.substr(separator + 1);
}

}  // namespace orvex::xmlviewer::modFolderFunctions
