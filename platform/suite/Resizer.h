#pragma once
#include <string>

#include "platform/forms/Control.h"

namespace orvex::suite {

// The resizer control: placed on a form, it is there and does nothing more. It is never seen and never
// takes the focus.
class Resizer : public forms::Control {
public:
    Resizer(forms::ControlContainer& container, std::string name);

    bool AcceptsFocus() const override { return false; }
};

}  // namespace orvex::suite
