#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/forms/Control.h"

namespace orvex::forms {

class UserControl;

// What the container holds for a user control placed on it, and what the host sees of the control:
// its name, Visible, Enabled and ToolTipText, position and size, and the focus. Sizing it sizes the
// control's surface and raises the control's Resize.
//
// For tests of a host's failure handling, a member ("Visible", "Enabled", "ToolTipText", or the
// ambient "UserMode") can be made to fail with an error number, as a container may refuse them.
class ControlExtender : public Control {
public:
    ControlExtender(ControlContainer& container, std::string name, UserControl& control);

    UserControl& Object() const { return control_; }

    bool Visible() const;
    void Visible(bool visible) override;
    bool Enabled() const;
    void Enabled(bool enabled) override;
    const std::string& ToolTipText() const;
    void ToolTipText(std::string text) override;
    void Move(double left, double top, double width, double height) override;

    // Makes reads and writes of the member fail with `number` (0 ends it).
    void FailMember(const std::string& member, int32_t number);
    void CheckMember(const std::string& member) const;

    void PersonClick() override;
    void PersonType(const std::string& text) override;
    bool PersonKey(int16_t keyCode, int16_t shift) override;

private:
    UserControl& control_;
    std::map<std::string, int32_t> failures_;
};

}  // namespace orvex::forms
