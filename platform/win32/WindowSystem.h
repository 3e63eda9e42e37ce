#pragma once
#include "platform/win32/Win32Types.h"

#include <memory>
#include <string>

namespace orvex::win32 {

struct RECT {
    LONG left, top, right, bottom;
};

// The window calls that the system makes of the desktop. Windows live in the forms layer above this
// one, which installs its own WindowSystem; until then there is a desktop and no window on it.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Marks a window, or every window when `window` is 0, for repainting.
    virtual bool InvalidateRect(HWND window, const RECT* rectangle, bool erase);
    virtual HWND GetActiveWindow();
    // Gives the keyboard focus to the window; the window that had it, 0 for none.
    virtual HWND SetFocus(HWND window);
    // The top-level window of that class (and title, when not empty), 0 when there is none.
    virtual HWND FindWindow(const std::string& className, const std::string& title);
    // The window's rectangle in screen pixels.
    virtual bool GetWindowRect(HWND window, RECT* rectangle);
    virtual HWND GetDesktopWindow();
};

// Installs the forms layer's window system for the process; nullptr restores the empty desktop.
void InstallWindowSystem(std::shared_ptr<WindowSystem> system);

BOOL InvalidateRect(HWND window, const RECT* rectangle, BOOL erase);
HWND GetActiveWindow();
HWND SetFocus(HWND window);
HWND FindWindowA(const std::string& className, const std::string& title);
BOOL GetWindowRect(HWND window, RECT* rectangle);
HWND GetDesktopWindow();

}  // namespace orvex::win32
