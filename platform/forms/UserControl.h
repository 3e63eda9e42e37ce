#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/AmbientProperties.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/ControlExtender.h"
#include "platform/forms/PropertyBag.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/StdFont.h"

namespace orvex::forms {

// Base of an ActiveX-style control: placed on a container (a form, or another user control) under a
// name, it has a surface of its own (size, enabled state, font, border, mouse pointer, repaint), an
// extender on the container (see ControlExtender), the container's ambient properties, the
// property-changed signal and property bags. It is itself a container for child controls it sites.
//
// Life cycle, as the platform drives it: the control's constructor runs Initialize (a base class
// cannot call the derived handler, so the derived constructor calls it); the container then calls
// InitProperties for a newly placed control or ReadProperties with its stored bag; Resize whenever the
// surface's size changes; WriteProperties when the container saves; the destructor runs Terminate.
class UserControl : public runtime::Object, public ControlContainer {
public:
    UserControl(ControlContainer& container, std::string name, double width, double height);
    ~UserControl() override;
    UserControl(const UserControl&) = delete;
    UserControl& operator=(const UserControl&) = delete;

    virtual void Initialize() {}
    virtual void InitProperties() {}
    virtual void ReadProperties(PropertyBag& /*bag*/) {}
    virtual void WriteProperties(PropertyBag& /*bag*/) {}
    virtual void Resize() {}
    virtual void Terminate() {}

    ControlExtender& Extender() const { return *extender_; }
    AmbientProperties Ambient() const { return AmbientProperties(*extender_); }
    // Tells the container that a property changed: the host form counts as modified (its designer
    // would save the control) and the name is recorded in order.
    void PropertyChanged(const std::string& name);
    const std::vector<std::string>& ChangedProperties() const { return changed_; }

    const std::string& Name() const { return extender_->Name(); }
    HWND hWnd() const { return hwnd_; }

    // The surface's size in twips. A negative, non-finite or too large size fails with 380.
    double Width() const { return extender_->Width(); }
    void Width(double width) { Size(width, Height()); }
    double Height() const { return extender_->Height(); }
    void Height(double height) { Size(Width(), height); }
    void Size(double width, double height);

    // The control's own enabled state (not the extender's).
    bool Enabled() const { return enabled_; }
    virtual void Enabled(bool enabled) { enabled_ = enabled; }
    const runtime::StdFontPtr& Font() const { return font_; }
    virtual void Font(runtime::StdFontPtr font) { font_ = std::move(font); }
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);  // 0 none, 1 fixed single, else 380
    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer);  // 0 to 15 or 99, else 380
    void Refresh() { ++repaints_; }
    int Repaints() const { return repaints_; }

    // The person's input reaching the control through its extender.
    virtual void PersonClick() {}
    virtual void PersonType(const std::string& /*text*/) {}
    virtual bool PersonKey(int16_t /*keyCode*/, int16_t /*shift*/) { return false; }

    Form* HostForm() override { return extender_->Parent(); }
    bool UserMode() const override { return extender_->Container().UserMode(); }
    bool CanFocusInside() const override;
    bool SiteLost() const override { return !extender_->Sited() || extender_->Container().SiteLost(); }

private:
    std::unique_ptr<ControlExtender> extender_;
    HWND hwnd_;
    bool enabled_ = true;
    runtime::StdFontPtr font_ = std::make_shared<runtime::StdFont>();
    int16_t borderStyle_ = 0;
    int16_t mousePointer_ = 0;
    int repaints_ = 0;
    std::vector<std::string> changed_;
};

}  // namespace orvex::forms
