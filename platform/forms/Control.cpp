/*
 * Gives every control a process-unique window handle, position, size and visible and enabled
 * states, and keeps the container's list of controls current: each control adds itself when built
 * and removes itself when destroyed. Once its container is destroyed, the container pointer is
 * null; calls that need the container then raise 398, and destruction skips unregistering. Focus
 * requests and event handlers go through the container to the host form, so they obey the form's
 * handler bookkeeping.
 */
#include "platform/forms/Control.h"

#include <algorithm>
#include <atomic>

#include "platform/forms/ControlContainer.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

// Handles come from one process-wide atomic counter, so two controls created at the same moment on
// different threads still get different handles.
HWND NewWindowHandle() {
    static std::atomic<HWND> next{0x20000};
    return next.fetch_add(4);
}

Control::Control(ControlContainer& container, std::string name)
    : container_(&container), name_(std::move(name)), hwnd_(NewWindowHandle()) {
    // The container keeps only a raw pointer and does not own the control; the destructor must
    // take it back out.
    container_->controls_.push_back(this);
}

Control::~Control() {
    // A null container means the container's destructor already ran, and its list and form may be
    // gone, so neither is touched.
    if (!container_) return;
    std::erase(container_->controls_, this);
    // Clears the form's active control if it is this one, so the form never keeps a pointer to a
    // destroyed control.
    if (Form* form = Parent()) form->ForgetControl(*this);
}

ControlContainer& Control::Container() const {
    if (!container_) runtime::Raise(runtime::err::ClientSiteNotAvailable);
    return *container_;
}

Form* Control::Parent() const { return container_ ? container_->HostForm() : nullptr; }

void Control::Visible(bool visible) { visible_ = visible; }

void Control::Enabled(bool enabled) { enabled_ = enabled; }

void Control::Move(double left, double top, double width, double height) {
    if (width < 0 || height < 0) runtime::Raise(runtime::err::InvalidPropertyValue);
    // The new values are stored even when unchanged, but Moved runs only on a real change:
    // Left(100) on a control already at left 100 raises nothing.
    bool changed = left != left_ || top != top_ || width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (changed) Moved();
}

bool Control::CanFocus() const {
    return AcceptsFocus() && visible_ && enabled_ && container_ && container_->CanFocusInside();
}

void Control::SetFocus() {
    // The missing-site check comes first, so a control left behind by its form fails with 398
    // rather than 5.
    if (!container_ || container_->SiteLost()) runtime::Raise(runtime::err::ClientSiteNotAvailable);
    Form* form = Parent();
    if (form == nullptr || !CanFocus()) runtime::Raise(runtime::err::InvalidProcedureCall);
    form->FocusControl(*this);
}

void Control::PersonType(const std::string&) {}

bool Control::PersonKey(int16_t, int16_t) { return false; }

// Running the handler through the container counts it as a handler of the form, so an Unload
// requested inside it waits until the handler ends.
void Control::Raise(const std::function<void()>& handler) {
    if (!handler) return;
    if (container_) {
        container_->RunHandler(handler);
    } else {
        handler();
    }
}

}  // namespace orvex::forms
