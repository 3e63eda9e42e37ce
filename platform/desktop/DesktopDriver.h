#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/forms/CloseSignals.h"
#include "platform/forms/Driver.h"
#include "platform/win32/Win32Types.h"

class QApplication;
class QEventLoop;

namespace orvex::forms {
class Form;
}

namespace orvex::desktop {

class FormWindow;

// The person at a real desktop. Every loaded, visible form is a window (FormWindow); message boxes and
// file dialogs are Qt dialogs; Beep is the desktop's bell. The person's mouse and keys are queued as
// the person's input and performed by Act in order, by the same routes as the scripted person
// (PersonClick, PersonType, PersonKey, PersonClose, the grid's user input), so events come in the
// order the forms layer defines.
//
// Wait runs Qt's event loop until the person does something or the next timer of the runtime clock is
// due; under a virtual clock (tests) it takes the pending events and lets the virtual time pass.
// While the driver lives, the Screen object has the desktop's size, resolution and work area, the
// Clipboard object is the desktop's clipboard and new grids measure text with the real fonts.
//
// While the program's event loop runs, SIGTERM, SIGHUP and SIGINT ask every window to close, as on the
// console (CloseSignals); a Qt host's own loop gets them as it would without the driver.
// It joins the QApplication of a Qt host when one runs, else starts its own (Qt needs a display).
class DesktopDriver : public forms::Driver {
public:
    DesktopDriver();
    ~DesktopDriver() override;
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    int32_t MessageBox(const forms::MessageBoxRequest& request) override;
    forms::FileDialogAnswer FileDialog(const forms::FileDialogRequest& request) override;
    // The windows show the program's status themselves; nothing else is shown.
    void ShowStatus(const std::string& text) override;
    void Beep() override;
    bool Act(forms::Application& application) override;
    void Wait(forms::Application& application, int64_t milliseconds) override;
    void Pause(forms::Application& application, int64_t milliseconds) override;
    void Started(forms::Application& application) override;

    // Queues an input of the person; it is performed by the next Act.
    void Post(std::function<void()> input);
    // Brings the windows up to date with their forms: new windows for forms shown, none for forms unloaded.
    void Sync(forms::Application& application);
    // The window of a form, or nullptr while it has none.
    FormWindow* WindowOf(const forms::Form& form) const;
    // Draws the form's window as it is now into a PNG file (for pictures of the programs, made
    // offscreen). Fails with 75 when the form has no window or the file cannot be written.
    void SavePicture(forms::Application& application, const forms::Form& form, const std::string& file);

private:
    std::unique_ptr<QApplication> ownApplication_;
    std::deque<std::function<void()>> inputs_;
    // By the form's window handle, which no other form is ever given: a form made where a freed one
    // was gets a window of its own.
    std::map<win32::HWND, std::unique_ptr<FormWindow>> windows_;
    QEventLoop* waiting_ = nullptr;
    bool hourglass_ = false;
    int boxesOpen_ = 0;
    forms::CloseSignals closeSignals_;
};

}  // namespace orvex::desktop
