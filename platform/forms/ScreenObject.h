#pragma once
#include <cstdint>
#include <optional>

#include "platform/forms/Control.h"
#include "platform/win32/WindowSystem.h"

namespace orvex::forms {

class Application;
class Form;

// The Screen object: size, twips per pixel, the taskbar, the mouse pointer and the active window.
// The size is the system's screen metrics (1024 x 768 pixels unless configured), 15 twips per pixel,
// and there is no taskbar unless one is configured.
class ScreenObject {
public:
    explicit ScreenObject(Application& application);
    // Gives the system's screen metrics back the values they had before a Configure.
    ~ScreenObject();
    ScreenObject(const ScreenObject&) = delete;
    ScreenObject& operator=(const ScreenObject&) = delete;

    double TwipsPerPixelX() const { return twipsPerPixelX_; }
    double TwipsPerPixelY() const { return twipsPerPixelY_; }
    // Width and height in twips.
    double Width() const { return pixelsWide_ * twipsPerPixelX_; }
    double Height() const { return pixelsHigh_ * twipsPerPixelY_; }
    int32_t PixelsWide() const { return pixelsWide_; }
    int32_t PixelsHigh() const { return pixelsHigh_; }
    // Sets the screen's size (and the system's screen metrics); a size or scale not above 0 fails with 380.
    void Configure(int32_t pixelsWide, int32_t pixelsHigh, double twipsPerPixelX = 15, double twipsPerPixelY = 15);

    // The taskbar window ("Shell_TrayWnd") and its rectangle in pixels; none by default.
    const std::optional<win32::RECT>& Taskbar() const { return taskbar_; }
    void Taskbar(std::optional<win32::RECT> rectangle) { taskbar_ = rectangle; }
    HWND TaskbarWindow() const { return taskbar_ ? taskbarWindow_ : 0; }
    // The screen less the taskbar, in pixels (what a maximized window covers).
    win32::RECT WorkArea() const;

    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer) { mousePointer_ = pointer; }

    Form* ActiveForm() const;
    Control* ActiveControl() const;

private:
    Application& application_;
    int32_t systemWide_;
    int32_t systemHigh_;
    int32_t pixelsWide_;
    int32_t pixelsHigh_;
    double twipsPerPixelX_ = 15;
    double twipsPerPixelY_ = 15;
    std::optional<win32::RECT> taskbar_;
    HWND taskbarWindow_ = NewWindowHandle();
    int16_t mousePointer_ = 0;
};

}  // namespace orvex::forms
