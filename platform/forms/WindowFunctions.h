#pragma once
#include <cstdint>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/ScreenObject.h"

// The window functions of the user interface over the forms runtime's windows (nothing is drawn):
// repainting, the active window, the focus, finding a window and reading its rectangle.
namespace orvex::forms {

// Repaints the window (0: every window); false for an unknown window.
bool InvalidateRect(HWND window, const Rect* rectangle, bool erase);
// The active top-level window of the program, or 0.
HWND GetActiveWindow();
// Gives the focus to the window or control and returns the one that had it (0 when none did); 0 and
// no change when it cannot take the focus or is unknown.
HWND SetFocus(HWND window);
// The top-level window of the class without a title: "Shell_TrayWnd" finds the taskbar when the
// screen has one; 0 for anything else.
HWND FindWindowA(const std::string& className, const std::string& windowName);
// The window's rectangle in screen pixels; false for an unknown window.
bool GetWindowRect(HWND window, Rect* rectangle);
HWND GetDesktopWindow();

}  // namespace orvex::forms
