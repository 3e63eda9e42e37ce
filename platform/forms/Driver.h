#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvex::forms {

class Application;

// A message box as the program asks it: prompt, style (buttons + icon + default button) and title.
struct MessageBoxRequest {
    std::string Prompt;
    int32_t Buttons = 0;
    std::string Title;
};

// The buttons of a message box style, in the order shown (vbOK, vbCancel, ...), and the one that is
// the default. Both drivers and the message box function use them.
std::vector<int32_t> MessageBoxButtons(int32_t style);
int32_t MessageBoxDefaultButton(int32_t style);
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No".
std::string MessageBoxButtonName(int32_t button);

// An open or save dialog as the person sees it.
struct FileDialogRequest {
    bool Save = false;
    std::string Title;
    std::string InitialFolder;
    std::vector<std::pair<std::string, std::string>> Filters;  // description, pattern
    int32_t FilterIndex = 1;                                    // counted from 1
    std::string ProposedName;
    std::string DefaultExtension;
    uint32_t Flags = 0;
};

// The person's answer to a file dialog. Files holds one full path, or several full paths of one folder
// for a multi-select dialog; an empty list is a cancel. A non-zero ErrorCode makes the dialog itself fail
// with that extended error (for tests of a failing dialog).
struct FileDialogAnswer {
    std::vector<std::string> Files;
    int32_t FilterIndex = 0;  // 0: the filter the dialog opened with
    uint32_t ErrorCode = 0;
    bool Cancelled() const { return Files.empty() && ErrorCode == 0; }
};

// The person in front of the program: everything a person does or answers goes through one driver.
// Application owns one; ScriptedDriver plays a person for tests, ConsoleDriver is a terminal.
class Driver {
public:
    virtual ~Driver() = default;

    // The Application that takes this driver starts: a driver on a real screen configures the
    // Screen and Clipboard objects here. Nothing by default.
    virtual void Started(Application& /*application*/) {}

    // Shows a message box and returns the button pressed (vbOK, vbYes, ...).
    virtual int32_t MessageBox(const MessageBoxRequest& request) = 0;
    // Shows an open or save dialog and returns the person's choice.
    virtual FileDialogAnswer FileDialog(const FileDialogRequest& request) = 0;
    // A one-line status the program shows (a status label, a progress line).
    virtual void ShowStatus(const std::string& text) = 0;
    // The platform's beep.
    virtual void Beep() = 0;

    // Performs the person's next action when one is due (a click, a key, a close request); false when
    // the person has nothing to do now. Called by the event loop and DoEvents.
    virtual bool Act(Application& application) = 0;
    // The event loop has nothing to do: wait for the person or until the next timer is due in
    // `milliseconds` (negative: no timer is pending).
    virtual void Wait(Application& application, int64_t milliseconds) = 0;
    // The program pauses for `milliseconds` (a blocking sleep): no timer runs and no input of the person
    // is taken. By default the runtime clock passes; a driver with windows keeps them painted meanwhile.
    virtual void Pause(Application& application, int64_t milliseconds);
};

}  // namespace orvex::forms
