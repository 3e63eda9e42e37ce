/*
 * Moves and sizes every other control of the form in proportion to the form's client area. The
 * first usable size seen becomes the design size. Each control's design place is kept in
 * followers_, keyed by its window handle, together with the place the resizer last gave it.
 * scaleX_ and scaleY_ carry the previous ratio from one call to the next.
 */
#include "platform/suite/Resizer.h"

#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"

namespace orvex::suite {

Resizer::Resizer(forms::ControlContainer& container, std::string name) : forms::Control(container, std::move(name)) {
    // The resizer starts hidden.
    Visible(false);
}

Resizer::Place Resizer::PlaceOf(const forms::Control& control) {
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

void Resizer::FormResized() {
    forms::Form* form = Parent();
    // No parent, a minimized form or an empty client area leaves every control and the stored
    // ratio untouched.
    if (form == nullptr || form->WindowState() == forms::vbMinimized) return;
    const double width = form->ScaleWidth(), height = form->ScaleHeight();
    if (width <= 0 || height <= 0) return;
    // The first usable size becomes the design size, so that first pass runs at ratio 1.
    if (designWidth_ <= 0) {
        designWidth_ = width;
        designHeight_ = height;
    }
    const double scaleX = width / designWidth_, scaleY = height / designHeight_;
    // Moving one control may run code that adds or removes others: work on the list as it was.
    const std::vector<forms::Control*> controls = Container().Controls();
    for (forms::Control* control : controls) {
        if (control == this) continue;
        const Place now = PlaceOf(*control);
        auto [found, added] = followers_.try_emplace(control->hWnd());
        Follower& follower = found->second;
        // A new control, or one whose place differs from what the resizer left, gets its design
        // place back by dividing by the previous ratio. Example: with scaleX_ 2, a control moved
        // to Left 300 gets design Left 150, and at a new ratio of 1.5 it goes to 225.
        if (added || now != follower.Applied)
            follower.Design = {now.Left / scaleX_, now.Top / scaleY_, now.Width / scaleX_, now.Height / scaleY_};
        const Place& design = follower.Design;
        control->Move(design.Left * scaleX, design.Top * scaleY, design.Width * scaleX, design.Height * scaleY);
        // The place is read back after Move, so any adjustment Move makes is stored and is not
        // taken next time for a move made by the program.
        follower.Applied = PlaceOf(*control);
    }
    // The ratio is saved only after every control has been placed, so the loop above always
    // divides by the previous layout's ratio.
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

}  // namespace orvex::suite
