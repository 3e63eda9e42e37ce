/*
 * Answers a control's ambient questions through its extender: UserMode asks the container after
 * CheckMember, and DisplayName is the control's name.
 */
#include "platform/forms/AmbientProperties.h"

#include "platform/forms/ControlContainer.h"
#include "platform/forms/ControlExtender.h"

namespace orvex::forms {

bool AmbientProperties::UserMode() const {
    extender_.CheckMember("UserMode");
    return extender_.Container().UserMode();
}

const std::string& AmbientProperties::DisplayName() const { return extender_.Name(); }

}  // namespace orvex::forms
