/*
 * Models the screen for forms code. It reads the system's screen width and height at construction
 * and keeps them as the starting size. Configure replaces the pixel size and twips scale and
 * writes the new size into the system metrics; the destructor writes the values read at
 * construction back. WorkArea cuts the optional taskbar rectangle off the side the taskbar lies
 * against. The active form and control are read from the Application on each call.
 */
#include "platform/forms/ScreenObject.h"

#include "platform/forms/Application.h"
#include "platform/runtime/Error.h"
#include "platform/win32/SystemInfo.h"

namespace orvex::forms {

ScreenObject::ScreenObject(Application& application)
    : application_(application),
      systemWide_(win32::GetSystemMetrics(win32::SM_CXSCREEN)),
      systemHigh_(win32::GetSystemMetrics(win32::SM_CYSCREEN)),
      pixelsWide_(systemWide_),
      pixelsHigh_(systemHigh_) {}

ScreenObject::~ScreenObject() {
    win32::SetSystemMetric(win32::SM_CXSCREEN, systemWide_);
    win32::SetSystemMetric(win32::SM_CYSCREEN, systemHigh_);
}

void ScreenObject::Configure(int32_t pixelsWide, int32_t pixelsHigh, double twipsPerPixelX, double twipsPerPixelY) {
    // All four checks come before any assignment, so a rejected call leaves the fields and the
    // system metrics unchanged.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || twipsPerPixelX <= 0 || twipsPerPixelY <= 0)
        runtime::Raise(runtime::err::InvalidPropertyValue);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    twipsPerPixelX_ = twipsPerPixelX;
    twipsPerPixelY_ = twipsPerPixelY;
    win32::SetSystemMetric(win32::SM_CXSCREEN, pixelsWide);
    win32::SetSystemMetric(win32::SM_CYSCREEN, pixelsHigh);
}

win32::RECT ScreenObject::WorkArea() const {
    win32::RECT area{0, 0, pixelsWide_, pixelsHigh_};
    if (!taskbar_) return area;
    const win32::RECT& bar = *taskbar_;
    // A bar reaching both horizontal edges sits at the top or bottom, and its top decides which;
    // otherwise its left edge picks the side. On 1024 x 768, a bar {0, 728, 1024, 768} spans the
    // width with top 728, so the area becomes {0, 0, 1024, 728}. A bar {0, 0, 60, 768} does not
    // span and has left 0, so the area becomes {60, 0, 1024, 768}.
    bool spansWidth = bar.left <= 0 && bar.right >= pixelsWide_;
    if (spansWidth && bar.top > 0) area.bottom = bar.top;          // at the bottom
    else if (spansWidth) area.top = bar.bottom;                    // at the top
    else if (bar.left > 0) area.right = bar.left;                  // at the right
    else area.left = bar.right;                                    // at the left
    return area;
}

Form* ScreenObject::ActiveForm() const { return application_.ActiveForm(); }

Control* ScreenObject::ActiveControl() const { return application_.ActiveControl(); }

}  // namespace orvex::forms
