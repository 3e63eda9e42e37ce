#pragma once
#include <cstdint>
#include <optional>

#include "platform/forms/Control.h"

namespace orvex::forms {

class Application;
class Form;

// A rectangle in screen pixels, as the window functions report it (right and bottom exclusive).
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The Screen object: size, twips per pixel, the taskbar, the mouse pointer and the active window.
// 1024 x 768 pixels at 15 twips per pixel and no taskbar unless configured.
class ScreenObject {
public:
    explicit ScreenObject(Application& application) : application_(application) {}

    double TwipsPerPixelX() const { return twipsPerPixelX_; }
    double TwipsPerPixelY() const { return twipsPerPixelY_; }
    // Width and height in twips.
    double Width() const { return pixelsWide_ * twipsPerPixelX_; }
    double Height() const { return pixelsHigh_ * twipsPerPixelY_; }
    void Configure(int32_t pixelsWide, int32_t pixelsHigh, double twipsPerPixelX = 15, double twipsPerPixelY = 15);

    // The taskbar window ("Shell_TrayWnd") and its rectangle in pixels; none by default.
    const std::optional<Rect>& Taskbar() const { return taskbar_; }
    void Taskbar(std::optional<Rect> rectangle) { taskbar_ = rectangle; }
    HWND TaskbarWindow() const { return taskbar_ ? taskbarWindow_ : 0; }
    // The screen less the taskbar, in pixels (what a maximized window covers).
    Rect WorkArea() const;

    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer) { mousePointer_ = pointer; }

    Form* ActiveForm() const;
    Control* ActiveControl() const;

private:
    Application& application_;
    int32_t pixelsWide_ = 1024;
    int32_t pixelsHigh_ = 768;
    double twipsPerPixelX_ = 15;
    double twipsPerPixelY_ = 15;
    std::optional<Rect> taskbar_;
    HWND taskbarWindow_ = NewWindowHandle();
    int16_t mousePointer_ = 0;
};

}  // namespace orvex::forms
