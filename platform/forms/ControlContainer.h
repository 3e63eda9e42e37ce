#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::forms {

class Control;
class Form;
class PropertyBag;
class UserControl;

// What holds controls: a form, or a user control that sites child controls of its own. Controls add
// themselves when created and remove themselves when destroyed; names compare without letter case.
//
// As a container of ActiveX-style controls it places controls by class name, keeps them alive, and
// saves and loads their property bags to and from a text file of its own:
//
//   Begin ORVEXDataGrid.DataGrid DataGrid1
//      Rows = Long 10
//      Font = Font "MS Sans Serif" 8.25 400 0 0 0 0
//   End
class ControlContainer {
public:
    // Controls still on the container when it goes (kept by their host beyond it) are told so: what
    // they need of it then fails with 398 rather than reaching a container that is gone.
    virtual ~ControlContainer();

    // The top-level window the controls live on, or nullptr (a user control that is not sited).
    virtual Form* HostForm() = 0;
    // The ambient UserMode: true while the host runs, false while it designs the form.
    virtual bool UserMode() const = 0;
    // True when a control inside may take the focus: the container is shown and enabled.
    virtual bool CanFocusInside() const = 0;
    // True when the container was itself placed on a container that is gone (a user control its host
    // kept longer than its form): the controls inside have no site either.
    virtual bool SiteLost() const { return false; }
    // Runs an event handler of a control inside, as a handler of the host form (see Form::RunHandler).
    virtual void RunHandler(const std::function<void()>& handler);

    const std::vector<Control*>& Controls() const { return controls_; }
    // The control of that name, or nullptr.
    Control* FindControl(std::string_view name) const;

    // Places a new control of the class under the name (created through the class registry; 429 when
    // it cannot be), then hands it its stored properties (ReadProperties) or, without any, lets it
    // take its new-instance defaults (InitProperties).
    std::shared_ptr<UserControl> AddControl(const std::string& className, const std::string& name,
                                            PropertyBag* stored = nullptr);
    // The controls placed through AddControl, in order.
    std::vector<std::shared_ptr<UserControl>> HostedControls() const;
    // Asks every placed control to write its properties (WriteProperties) and replaces the file with
    // them whole (see win32::FileReplacement; the runtime's file errors, and the old file kept, when it
    // cannot be written).
    void SaveControls(const std::filesystem::path& file) const;
    // Places the controls the file names, each with its stored properties (53 when the file is
    // missing, 75 for a pipe, a device or a folder in its place, 380 for a line that cannot be read, 7
    // when memory runs out for what the file asks of a control).
    void LoadControls(const std::filesystem::path& file);

protected:
    // Releases the placed controls; a container's destructor calls it while it is still whole.
    void ReleaseHosted();

private:
    friend class Control;
    struct Hosted {
        std::string className;
        std::shared_ptr<UserControl> control;
    };
    std::vector<Control*> controls_;
    std::vector<Hosted> hosted_;
};

}  // namespace orvex::forms
