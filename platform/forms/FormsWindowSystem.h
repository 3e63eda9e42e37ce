#pragma once
#include "platform/win32/WindowSystem.h"

namespace orvex::forms {

class Application;

// The window calls of the desktop over the windows of one Application (nothing is drawn): repainting
// counts a form's repaints, the active window and the focus follow the focus model, "Shell_TrayWnd"
// finds the configured taskbar, and rectangles are the windows' places in screen pixels. Each
// Application installs its own for its life.
class FormsWindowSystem : public win32::WindowSystem {
public:
    explicit FormsWindowSystem(Application& application) : application_(application) {}

    bool InvalidateRect(win32::HWND window, const win32::RECT* rectangle, bool erase) override;
    win32::HWND GetActiveWindow() override;
    win32::HWND SetFocus(win32::HWND window) override;
    win32::HWND FindWindow(const std::string& className, const std::string& title) override;
    bool GetWindowRect(win32::HWND window, win32::RECT* rectangle) override;

private:
    Application& application_;
};

}  // namespace orvex::forms
