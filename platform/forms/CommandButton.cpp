/*
 * A push button whose Default and Cancel flags are kept unique among the buttons of its container.
 * A click by the person, a space key or setting Value to true all raise OnClick.
 */
#include "platform/forms/CommandButton.h"

#include "platform/forms/Constants.h"
#include "platform/forms/ControlContainer.h"

namespace orvex::forms {

CommandButton::CommandButton(ControlContainer& container, std::string name, std::string caption)
    : Control(container, std::move(name)), caption_(std::move(caption)) {}

void CommandButton::Default(bool value) {
    if (value) {
        // The scan also reaches this button, so every button is cleared first and then this one is
        // set.
        for (Control* control : Container().Controls())
            if (auto* other = dynamic_cast<CommandButton*>(control)) other->default_ = false;
    }
    default_ = value;
}

void CommandButton::Cancel(bool value) {
    if (value) {
        for (Control* control : Container().Controls())
            if (auto* other = dynamic_cast<CommandButton*>(control)) other->cancel_ = false;
    }
    cancel_ = value;
}

void CommandButton::Value(bool pressed) {
    // Setting false does nothing.
    if (pressed) Raise(OnClick);
}

bool CommandButton::PersonKey(int16_t keyCode, int16_t) {
    // Only the space key clicks the button. Returning true marks the key as handled, and the shift
    // state is ignored.
    if (keyCode != ' ') return false;
    Raise(OnClick);
    return true;
}

}  // namespace orvex::forms
