/*
 * Keeps two lists: raw pointers to every control sited here, kept current by Control's constructor
 * and destructor, and owning pointers to the user controls placed through AddControl, with their
 * class names. Save and load turn the placed controls into Begin/End text blocks of property bags
 * and back, with load placing each control as its End line is read. A derived container must call
 * ReleaseHosted in its own destructor so that placed controls are destroyed, and remove
 * themselves, while it is still whole. The base destructor then detaches any control still alive
 * so it reports a lost site.
 */
#include "platform/forms/ControlContainer.h"

#include <optional>
#include <sstream>

#include "platform/forms/ClassRegistry.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/TextCompare.h"
#include "platform/forms/UserControl.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/FileSystem.h"

namespace orvex::forms {

ControlContainer::~ControlContainer() {
    // Controls kept alive by other owners lose their container here. Their destructors then skip
    // unregistering, and Container raises 398.
    for (Control* control : controls_) control->container_ = nullptr;
}

// A user control that is not sited has no form, so its controls' handlers run directly, without
// the form's deferred-unload bookkeeping.
void ControlContainer::RunHandler(const std::function<void()>& handler) {
    if (Form* form = HostForm()) {
        form->RunHandler(handler);
    } else {
        handler();
    }
}

Control* ControlContainer::FindControl(std::string_view name) const {
    // Names compare without letter case, and with duplicate names the control added first wins.
    for (Control* control : controls_)
        if (EqualNoCase(control->Name(), name)) return control;
    return nullptr;
}

std::shared_ptr<UserControl> ControlContainer::AddControl(const std::string& className, const std::string& name,
                                                          PropertyBag* stored) {
    std::shared_ptr<UserControl> control = CreateControl(className, *this, name);
    // The control is listed before its properties are set, so it already appears in HostedControls
    // while ReadProperties or InitProperties runs.
    hosted_.push_back({className, control});
    if (stored != nullptr) {
        control->ReadProperties(*stored);
    } else {
        control->InitProperties();
    }
    return control;
}

std::vector<std::shared_ptr<UserControl>> ControlContainer::HostedControls() const {
    std::vector<std::shared_ptr<UserControl>> controls;
    // Copies the shared pointers, so a caller that keeps the result shares ownership and can keep
    // controls alive after the container is gone.
    for (const Hosted& hosted : hosted_) controls.push_back(hosted.control);
    return controls;
}

void ControlContainer::SaveControls(const std::filesystem::path& file) const {
    std::string text;
    for (const Hosted& hosted : hosted_) {
        PropertyBag bag;
        hosted.control->WriteProperties(bag);
        // Each block is the Begin line with class and name, the bag's lines indented three spaces,
        // and End. With no placed controls, the text is empty.
        text += "Begin " + hosted.className + " " + hosted.control->Name() + "\n" + bag.ToText("   ") + "End\n";
    }
    // The whole text is built before any writing, so the file is replaced in a single step.
    win32::FileReplacement::Replace(file, text);
}

void ControlContainer::LoadControls(const std::filesystem::path& file) {
    // Whatever a form file asks of a control (a text, a list, a grid of any size), an allocation that
    // fails on the way is the runtime's error 7, never the end of the host.
    runtime::OrOutOfMemory([&] {
        const std::optional<std::string> text = win32::FileSystem::ReadRegularFile(file);
        // No text at all, not an empty text, means the file could not be read and raises 53. An
        // empty file places nothing.
        if (!text) runtime::Raise(runtime::err::FileNotFound);
        std::istringstream in(*text);
        std::string line;
        std::string className, name;
        PropertyBag bag;
        bool inside = false;
        while (std::getline(in, line)) {
            // Drops the carriage return of CRLF line ends so that "End" and the class and name
            // words compare exactly.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            std::istringstream words(line);
            std::string first;
            words >> first;
            // Begin needs both a class and a name. "Begin X" alone, outside a block, falls through
            // to the 380 below, and a Begin line inside a block goes to the bag as a property
            // line.
            if (!inside && first == "Begin" && words >> className >> name) {
                inside = true;
                // Each block starts with a fresh bag, so properties never carry from one control
                // to the next.
                bag = PropertyBag();
            } else if (inside && first == "End") {
                inside = false;
                // The control is created and reads the bag at its End line, so controls before a
                // later bad line are already placed when the error is raised.
                AddControl(className, name, &bag);
            } else if (inside) {
                bag.ParseLine(line);
            } else {
                runtime::Raise(runtime::err::InvalidPropertyValue, "Invalid control file line: " + line);
            }
        }
        // An unterminated last block raises 380 and names that block's control, which is therefore
        // not placed.
        if (inside) runtime::Raise(runtime::err::InvalidPropertyValue, "Control file ends inside " + name);
    });
}

void ControlContainer::ReleaseHosted() {
    while (!hosted_.empty()) hosted_.pop_back();
}

}  // namespace orvex::forms
