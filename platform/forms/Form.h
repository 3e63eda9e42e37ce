#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/forms/ControlContainer.h"
#include "platform/runtime/StdPicture.h"

namespace orvex::forms {

class Application;
class CommandButton;

// A top-level window. A window class derives from Form, declares its controls as members (each
// constructed with the form as container) and overrides the Form_ events it handles. Forms are
// created with std::make_shared: the Forms collection keeps a shown window alive.
//
// Life: created -> Load (Form_Load) -> Show (visible, Form_Resize, Form_Activate) -> close request
// (Form_QueryUnload, may cancel) -> unload (Form_Unload, may cancel; then hidden, timers off, out of
// the Forms collection). A close accepted while one of the form's own handlers runs (for example
// through DoEvents inside a timer tick) is carried out when the outermost handler returns: the form's
// timers stop firing at once, Form_Unload and the teardown come after the handler.
class Form : public ControlContainer, public std::enable_shared_from_this<Form> {
public:
    explicit Form(std::string name);
    ~Form() override;

    const std::string& Name() const { return name_; }
    HWND hWnd() const { return hwnd_; }

    // Events, for the window class to override.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int16_t& /*Cancel*/, int16_t /*UnloadMode*/) {}
    virtual void Form_Unload(int16_t& /*Cancel*/) {}

    // Loads the form (Form_Load) when it is not loaded yet.
    void Load();
    bool Loaded() const { return loaded_; }
    // Loads, shows and activates the form. vbModal runs a nested event loop that returns when the form
    // is hidden or unloaded; vbModeless returns at once.
    void Show(int16_t modal = vbModeless);
    void Hide();
    // The Unload statement: a close request with vbFormCode. False when a handler cancelled it.
    bool Unload();
    // A close request for any reason (UnloadMode). True when it was accepted; see the class comment
    // for a close accepted inside one of the form's own handlers.
    bool Close(int16_t unloadMode);
    // A close was accepted and waits for the running handler to return.
    bool Closing() const { return closing_; }

    // Runs an event handler of this form or of one of its controls. Keeps the form alive meanwhile
    // and carries out a close accepted during the handler once the outermost handler has returned.
    void RunHandler(const std::function<void()>& handler) override;

    const std::string& Caption() const { return caption_; }
    void Caption(std::string caption) { caption_ = std::move(caption); }
    bool Visible() const { return visible_; }
    // True shows the form modelessly (loading it first); false hides it.
    void Visible(bool visible);
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled) { enabled_ = enabled; }

    // Outer position and size in twips. While the window is minimized or maximized, moving or sizing
    // fails with 384; a maximized window reports the screen's work area. A negative size fails with 380.
    double Left() const;
    void Left(double left) { Move(left, normalTop_, normalWidth_, normalHeight_); }
    double Top() const;
    void Top(double top) { Move(normalLeft_, top, normalWidth_, normalHeight_); }
    double Width() const;
    void Width(double width) { Move(normalLeft_, normalTop_, width, normalHeight_); }
    double Height() const;
    void Height(double height) { Move(normalLeft_, normalTop_, normalWidth_, height); }
    void Move(double left, double top, double width, double height);
    // The client area (inside the border, caption and menu bar), in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Sets the outer size so that the client area has this size.
    void ClientSize(double width, double height);

    int16_t WindowState() const { return windowState_; }
    void WindowState(int16_t state);  // 0 normal, 1 minimized, 2 maximized; another value fails with 380
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);  // 0 to 5; keeps the client area's size
    bool ControlBox() const { return controlBox_; }
    void ControlBox(bool value) { controlBox_ = value; }
    bool MinButton() const { return minButton_; }
    void MinButton(bool value) { minButton_ = value; }
    bool MaxButton() const { return maxButton_; }
    void MaxButton(bool value) { maxButton_ = value; }
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void ShowInTaskbar(bool value) { showInTaskbar_ = value; }
    int16_t StartUpPosition() const { return startUpPosition_; }
    void StartUpPosition(int16_t value) { startUpPosition_ = value; }
    const runtime::StdPicturePtr& Icon() const { return icon_; }
    void Icon(runtime::StdPicturePtr icon) { icon_ = std::move(icon); }
    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer) { mousePointer_ = pointer; }
    // Repaints the window at once (counted, as nothing is drawn).
    void Refresh() { ++repaints_; }
    int Repaints() const { return repaints_; }

    // Set when a hosted control signals a property change (the designer would save the form).
    bool Modified() const { return modified_; }
    void Modified(bool modified) { modified_ = modified; }

    // The control with the focus on this form, or nullptr.
    Control* ActiveControl() const { return activeControl_; }
    // The buttons that Enter and Esc press, or nullptr.
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;

    // The person's actions on this window. They do nothing while the window does not take input
    // (not shown, disabled, or behind a modal window).
    bool TakesInput() const;
    void PersonClose();
    // Esc presses the cancel button, Enter the default button (or the button with the focus); any
    // other key goes to the control with the focus.
    void PersonKey(int16_t keyCode, int16_t shift = 0);
    void PersonActivate();
    // Clicks, types into or presses a key on the named control when it takes input.
    void PersonClick(const std::string& control);
    void PersonType(const std::string& control, const std::string& text);

    // The ambient UserMode of hosted controls: true (run time) unless set to design the form.
    bool UserMode() const override { return userMode_; }
    void UserMode(bool userMode) { userMode_ = userMode; }

    Form* HostForm() override { return this; }
    bool CanFocusInside() const override { return loaded_ && visible_ && enabled_; }

    // Used by Control.
    void FocusControl(Control& control);
    void ForgetControl(const Control& control);
    // Used by Application when the form becomes or stops being the active window.
    void RaiseActivate(bool active);

private:
    bool CompleteUnload();
    // The Resize event: first the controls that follow the window's size, then Form_Resize.
    void RaiseResize();
    void PlaceAtFirstShow();
    double FrameWidth() const;    // twips of one side border
    double CaptionHeight() const; // twips of caption and menu bar
    void CheckNormal() const;
    Control* FindTarget(const std::string& control) const;

    std::string name_;
    HWND hwnd_;
    std::string caption_;
    bool loaded_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    bool placed_ = false;
    bool closing_ = false;
    bool modified_ = false;
    bool userMode_ = true;
    int handlerDepth_ = 0;
    double normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 4800, normalHeight_ = 3600;
    int16_t windowState_ = vbNormal;
    int16_t borderStyle_ = vbSizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    int16_t startUpPosition_ = vbStartUpWindowsDefault;
    runtime::StdPicturePtr icon_;
    int16_t mousePointer_ = vbDefault;
    int repaints_ = 0;
    Control* activeControl_ = nullptr;
};

}  // namespace orvex::forms
