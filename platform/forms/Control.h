#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32/Win32Types.h"

namespace orvex::forms {

class ControlContainer;
class Form;

// A window handle, unique in the process.
using HWND = win32::HWND;
HWND NewWindowHandle();

// Base of every control: a name on its container, a window handle, position and size in twips,
// visible and enabled states, a tool tip, a tag and the focus. Nothing is drawn.
class Control {
public:
    Control(ControlContainer& container, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    // The container the control was placed on. A control may outlive it (a host keeps a control whose
    // form is gone): what needs the container then fails with 398 "Client Site not available", while
    // the control's own state and work go on.
    ControlContainer& Container() const;
    bool Sited() const { return container_ != nullptr; }
    // The form the control lives on, or nullptr (none, or no longer).
    Form* Parent() const;
    HWND hWnd() const { return hwnd_; }

    bool Visible() const { return visible_; }
    virtual void Visible(bool visible);
    bool Enabled() const { return enabled_; }
    virtual void Enabled(bool enabled);

    // Twips. A negative width or height fails with 380 (invalid property value).
    double Left() const { return left_; }
    void Left(double left) { Move(left, top_, width_, height_); }
    double Top() const { return top_; }
    void Top(double top) { Move(left_, top, width_, height_); }
    double Width() const { return width_; }
    void Width(double width) { Move(left_, top_, width, height_); }
    double Height() const { return height_; }
    void Height(double height) { Move(left_, top_, width_, height); }
    virtual void Move(double left, double top, double width, double height);

    const std::string& ToolTipText() const { return toolTipText_; }
    virtual void ToolTipText(std::string text) { toolTipText_ = std::move(text); }
    const std::string& Tag() const { return tag_; }
    void Tag(std::string tag) { tag_ = std::move(tag); }

    // Moves the focus here. Fails with 5 (invalid procedure call) when the control cannot take the
    // focus: it is hidden or disabled, or so is its container or form, or it never takes the focus;
    // with 398 when its form is gone.
    void SetFocus();
    bool CanFocus() const;
    // True for controls that can hold the focus (not labels, timers or menus).
    virtual bool AcceptsFocus() const { return true; }

    // The person's input, delivered by the form once it has checked that the control may receive it.
    virtual void PersonClick() {}
    virtual void PersonType(const std::string& text);
    // A key the form did not act on itself; true when the control used it.
    virtual bool PersonKey(int16_t keyCode, int16_t shift);

    // The form the control lives on has changed size; runs before the form's Resize event. Nothing by
    // default (a resizer places the form's controls here).
    virtual void FormResized() {}

protected:
    // Runs an event handler of this control as a handler of its form (directly once the container is
    // gone); an empty handler does nothing.
    void Raise(const std::function<void()>& handler);
    // After the position or size changed.
    virtual void Moved() {}

private:
    friend class ControlContainer;
    ControlContainer* container_;  // nullptr once the container is gone
    std::string name_;
    HWND hwnd_;
    bool visible_ = true;
    bool enabled_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string toolTipText_;
    std::string tag_;
};

}  // namespace orvex::forms
