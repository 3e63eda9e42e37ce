/*
 * Stands between a container and a placed user control as an ordinary Control. It forwards the
 * person's clicks, typing and keys to the user control and raises the user control's Resize when
 * its size changes. A table maps member names to error numbers, and each Visible, Enabled and
 * ToolTipText accessor consults it before doing anything.
 */
#include "platform/forms/ControlExtender.h"

#include "platform/forms/UserControl.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

ControlExtender::ControlExtender(ControlContainer& container, std::string name, UserControl& control)
    : Control(container, std::move(name)), control_(control) {}

void ControlExtender::FailMember(const std::string& member, int32_t number) {
    // Error number 0 removes the entry, so the member works again. Any other number replaces an
    // earlier one for that member.
    if (number == 0) {
        failures_.erase(member);
    } else {
        failures_[member] = number;
    }
}

void ControlExtender::CheckMember(const std::string& member) const {
    auto failure = failures_.find(member);
    // Members with no entry pass silently. These getters hide Control's non-virtual getters, so
    // the check applies only to calls made through a ControlExtender.
    if (failure != failures_.end()) runtime::Raise(failure->second);
}

bool ControlExtender::Visible() const {
    CheckMember("Visible");
    return Control::Visible();
}

void ControlExtender::Visible(bool visible) {
    CheckMember("Visible");
    Control::Visible(visible);
}

bool ControlExtender::Enabled() const {
    CheckMember("Enabled");
    return Control::Enabled();
}

void ControlExtender::Enabled(bool enabled) {
    CheckMember("Enabled");
    Control::Enabled(enabled);
}

const std::string& ControlExtender::ToolTipText() const {
    CheckMember("ToolTipText");
    return Control::ToolTipText();
}

void ControlExtender::ToolTipText(std::string text) {
    CheckMember("ToolTipText");
    Control::ToolTipText(std::move(text));
}

void ControlExtender::Move(double left, double top, double width, double height) {
    // Compared before the base Move stores the new size. Moving to a new position at the same size
    // raises no Resize, and a negative size fails in the base Move before any Resize.
    bool resized = width != Width() || height != Height();
    Control::Move(left, top, width, height);
    // Goes through Raise, so the user control's Resize runs as a handler of the form.
    if (resized) Raise([this] { control_.Resize(); });
}

void ControlExtender::PersonClick() { control_.PersonClick(); }

void ControlExtender::PersonType(const std::string& text) { control_.PersonType(text); }

bool ControlExtender::PersonKey(int16_t keyCode, int16_t shift) { return control_.PersonKey(keyCode, shift); }

}  // namespace orvex::forms
