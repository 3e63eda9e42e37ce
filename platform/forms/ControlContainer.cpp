#include "platform/forms/ControlContainer.h"

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextCompare.h"

namespace orvex::forms {

void ControlContainer::RunHandler(const std::function<void()>& handler) {
    if (Form* form = HostForm()) {
        form->RunHandler(handler);
    } else {
        handler();
    }
}

Control* ControlContainer::FindControl(std::string_view name) const {
    for (Control* control : controls_)
        if (EqualNoCase(control->Name(), name)) return control;
    return nullptr;
}

}  // namespace orvex::forms
