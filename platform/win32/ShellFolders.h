#pragma once
#include "platform/win32/Win32Types.h"

#include <optional>
#include <string>

namespace orvex::win32 {

inline constexpr int32_t CSIDL_DESKTOP = 0x0000;
inline constexpr int32_t CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int32_t MAX_PATH = 260;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// The shell's special folders. The desktop (CSIDL_DESKTOP, CSIDL_DESKTOPDIRECTORY) is
// $XDG_DESKTOP_DIR, else ~/Desktop. Paths are given in Windows form when they lie on a drive of the
// machine, else as Linux paths.
std::optional<std::string> SpecialFolderPath(int32_t folder);

// The item list of a special folder, as the shell hands it out; freed with CoTaskMemFree.
struct ITEMIDLIST {
    std::string path;
};
// E_INVALIDARG for a folder number that has no folder here.
HRESULT SHGetSpecialFolderLocation(HWND owner, int32_t folder, ITEMIDLIST** list);
// Writes the path with its NUL into `path`, a buffer of MAX_PATH characters; FALSE when there is no
// list or the path does not fit.
BOOL SHGetPathFromIDListA(const ITEMIDLIST* list, char* path);
void CoTaskMemFree(ITEMIDLIST* list);

}  // namespace orvex::win32
