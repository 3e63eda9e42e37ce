/*
 * Maps the desktop special folders to a path and hands it out in an ITEMIDLIST.
 * SHGetSpecialFolderLocation allocates the list with new, SHGetPathFromIDListA copies its path
 * out, and CoTaskMemFree deletes it. Each list must therefore be freed exactly once, through
 * CoTaskMemFree.
 */
#include "platform/win32/ShellFolders.h"

#include "platform/win32/Paths.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace orvex::win32 {

std::optional<std::string> SpecialFolderPath(int32_t folder) {
    if (folder != CSIDL_DESKTOP && folder != CSIDL_DESKTOPDIRECTORY) return std::nullopt;
    std::filesystem::path desktop;
    // An XDG_DESKTOP_DIR that is set but empty falls through to $HOME/Desktop, and that becomes
    // /Desktop when HOME is unset.
    if (const char* xdg = std::getenv("XDG_DESKTOP_DIR"); xdg && *xdg) desktop = xdg;
    else desktop = std::filesystem::path(std::getenv("HOME") ? std::getenv("HOME") : "/") / "Desktop";
    return Paths::ToWindows(desktop);
}

HRESULT SHGetSpecialFolderLocation(HWND, int32_t folder, ITEMIDLIST** list) {
    if (!list) return E_INVALIDARG;
    *list = nullptr;
    auto path = SpecialFolderPath(folder);
    if (!path) return E_INVALIDARG;
    *list = new ITEMIDLIST{*path};
    return S_OK;
}

BOOL SHGetPathFromIDListA(const ITEMIDLIST* list, char* path) {
    // The NUL needs one byte more, so the longest path that fits is 259 characters; an empty
    // buffer string marks the failure.
    if (!list || !path || list->path.size() >= static_cast<size_t>(MAX_PATH)) {
        if (path) path[0] = '\0';
        return FALSE;
    }
    std::memcpy(path, list->path.c_str(), list->path.size() + 1);
    return TRUE;
}

void CoTaskMemFree(ITEMIDLIST* list) { delete list; }

}  // namespace orvex::win32
