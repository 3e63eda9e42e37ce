#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::forms {

class Control;
class Form;

// What holds controls: a form, or a user control that sites child controls of its own. Controls add
// themselves when created and remove themselves when destroyed; names compare without letter case.
class ControlContainer {
public:
    virtual ~ControlContainer() = default;

    // The top-level window the controls live on, or nullptr (a user control that is not sited).
    virtual Form* HostForm() = 0;
    // The ambient UserMode: true while the host runs, false while it designs the form.
    virtual bool UserMode() const = 0;
    // True when a control inside may take the focus: the container is shown and enabled.
    virtual bool CanFocusInside() const = 0;
    // Runs an event handler of a control inside, as a handler of the host form (see Form::RunHandler).
    virtual void RunHandler(const std::function<void()>& handler);

    const std::vector<Control*>& Controls() const { return controls_; }
    // The control of that name, or nullptr.
    Control* FindControl(std::string_view name) const;

private:
    friend class Control;
    std::vector<Control*> controls_;
};

}  // namespace orvex::forms
