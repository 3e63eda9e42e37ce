/*
 * Builds a user control whose name, placement and site live in a ControlExtender it owns. The
 * control itself keeps its own window handle, border style, mouse pointer and list of changed
 * property names. Size validates both dimensions, then moves the extender while keeping its left
 * and top. PropertyChanged records the name and marks the hosting form modified when there is one.
 */
#include "platform/forms/UserControl.h"

#include <cmath>
#include <limits>

#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

UserControl::UserControl(ControlContainer& container, std::string name, double width, double height)
    : extender_(std::make_unique<ControlExtender>(container, std::move(name), *this)), hwnd_(NewWindowHandle()) {
    Size(width, height);
}

UserControl::~UserControl() { ReleaseHosted(); }

void UserControl::PropertyChanged(const std::string& name) {
    changed_.push_back(name);
    if (Form* form = HostForm()) form->Modified(true);
}

void UserControl::Size(double width, double height) {
    // Each size must be finite and between 0 and the largest 32-bit integer. Both are checked
    // before the extender moves, so one bad value changes neither.
    constexpr double largest = std::numeric_limits<int32_t>::max();
    for (double size : {width, height})
        if (!std::isfinite(size) || size < 0 || size > largest) runtime::Raise(runtime::err::InvalidPropertyValue);
    extender_->Move(extender_->Left(), extender_->Top(), width, height);
}

void UserControl::BorderStyle(int16_t style) {
    if (style != 0 && style != 1) runtime::Raise(runtime::err::InvalidPropertyValue);
    borderStyle_ = style;
}

void UserControl::MousePointer(int16_t pointer) {
    if ((pointer < 0 || pointer > 15) && pointer != 99) runtime::Raise(runtime::err::InvalidPropertyValue);
    mousePointer_ = pointer;
}

bool UserControl::CanFocusInside() const {
    // Uses the base Control versions of Visible and Enabled on the extender, and also requires the
    // container's own CanFocusInside test to pass.
    return enabled_ && extender_->Control::Visible() && extender_->Control::Enabled() && extender_->Sited() &&
           extender_->Container().CanFocusInside();
}

}  // namespace orvex::forms
