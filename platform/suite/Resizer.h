#pragma once
#include <map>
#include <string>

#include "platform/forms/Control.h"

namespace orvex::suite {

// The resizer control: placed on a form, it keeps the form's layout in proportion to the form's size.
// The first time the form takes a size (when it is shown, after its Load event) that size is the design
// size and the controls' places are their design places. Whenever the form's client area changes size
// afterwards, every other control of the form is moved and sized by the ratio of the new client area to
// the design one, before the form's own Resize handler runs; at the design size every control is exactly
// at its design place again. A control the program moves or sizes itself keeps that place as its own:
// it is taken back to the design size by the ratio in force. Not seen, never takes the focus; a
// minimized form leaves the layout as it is.
class Resizer : public forms::Control {
public:
    Resizer(forms::ControlContainer& container, std::string name);

    bool AcceptsFocus() const override { return false; }
    void FormResized() override;

private:
    struct Place {
        double Left = 0, Top = 0, Width = 0, Height = 0;
        bool operator==(const Place&) const = default;
    };
    struct Follower {
        Place Design;   // at the design size
        Place Applied;  // as the resizer last left it
    };
    static Place PlaceOf(const forms::Control& control);

    double designWidth_ = 0, designHeight_ = 0;
    double scaleX_ = 1, scaleY_ = 1;  // the ratio of the last layout
    std::map<forms::HWND, Follower> followers_;
};

}  // namespace orvex::suite
