#pragma once
#include <string>

namespace orvex::forms {

class ControlExtender;

// What a control learns from its container: whether the host runs (UserMode) or designs the form, and
// the name the control has there.
class AmbientProperties {
public:
    explicit AmbientProperties(const ControlExtender& extender) : extender_(extender) {}

    bool UserMode() const;
    const std::string& DisplayName() const;

private:
    const ControlExtender& extender_;
};

}  // namespace orvex::forms
