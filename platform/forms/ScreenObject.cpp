#include "platform/forms/ScreenObject.h"

#include "platform/forms/Application.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

void ScreenObject::Configure(int32_t pixelsWide, int32_t pixelsHigh, double twipsPerPixelX, double twipsPerPixelY) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || twipsPerPixelX <= 0 || twipsPerPixelY <= 0)
        runtime::Raise(runtime::err::InvalidPropertyValue);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    twipsPerPixelX_ = twipsPerPixelX;
    twipsPerPixelY_ = twipsPerPixelY;
}

Rect ScreenObject::WorkArea() const {
    Rect area{0, 0, pixelsWide_, pixelsHigh_};
    if (!taskbar_) return area;
    const Rect& bar = *taskbar_;
    bool spansWidth = bar.Left <= 0 && bar.Right >= pixelsWide_;
    if (spansWidth && bar.Top > 0) area.Bottom = bar.Top;          // at the bottom
    else if (spansWidth) area.Top = bar.Bottom;                    // at the top
    else if (bar.Left > 0) area.Right = bar.Left;                  // at the right
    else area.Left = bar.Right;                                    // at the left
    return area;
}

Form* ScreenObject::ActiveForm() const { return application_.ActiveForm(); }

Control* ScreenObject::ActiveControl() const { return application_.ActiveControl(); }

}  // namespace orvex::forms
