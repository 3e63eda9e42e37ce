#pragma once
#include <iostream>
#include <string>

#include "platform/forms/CloseSignals.h"
#include "platform/forms/Driver.h"

namespace orvex::forms {

// The person at a terminal. Message boxes, dialogs and status lines are printed to the output; the
// answer is read from the input: a button by its name or first letter ("y", "No", "ok") or its number
// in the list, a file by its path (an empty line cancels). Without a terminal (or once the input has
// ended) a message box takes its default button and a dialog is cancelled. Beep rings the terminal
// bell. While it lives and the program's event loop runs, SIGTERM, SIGHUP and SIGINT ask every window to
// close (CloseSignals).
class ConsoleDriver : public Driver {
public:
    // The process's own terminal: standard input when it is a terminal, and standard output.
    ConsoleDriver();
    // Injected streams (for tests); `interactive` says whether answers are read from `input`; `errors`
    // takes what the program says about close signals.
    ConsoleDriver(std::istream& input, std::ostream& output, bool interactive = true, std::ostream& errors = std::cerr);
    ~ConsoleDriver() override;
    ConsoleDriver(const ConsoleDriver&) = delete;
    ConsoleDriver& operator=(const ConsoleDriver&) = delete;

    int32_t MessageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override;
    void ShowStatus(const std::string& text) override;
    void Beep() override;
    bool Act(Application& application) override;
    void Wait(Application& application, int64_t milliseconds) override;

private:
    bool ReadLine(std::string& line);

    std::istream& input_;
    std::ostream& output_;
    bool interactive_;
    CloseSignals closeSignals_;
};

}  // namespace orvex::forms
