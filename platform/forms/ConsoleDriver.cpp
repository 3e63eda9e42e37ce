/*
 * Plays the person at a text terminal. Prompts are written to one stream and answers are read line
 * by line from another, until input ends or there is no terminal; from then on every message box
 * takes its default button and every file dialog is cancelled. The event loop's Act and Wait hand
 * close signals to the CloseSignals member, waking often enough to see them.
 */
#include "platform/forms/ConsoleDriver.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <unistd.h>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Clock.h"

namespace orvex::forms {
namespace {

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    // Carriage returns are stripped too, so input with Windows line endings matches.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The button an answer names, or 0.
int32_t ButtonOf(const std::string& answer, const std::vector<int32_t>& buttons) {
    // Full names and 1-based numbers are tried first, then a single letter. With Yes/No/Cancel,
    // "2" gives No and "c" gives Cancel; when two buttons share a first letter, the earlier one
    // wins.
    std::string text = Lower(Trimmed(answer));
    if (text.empty()) return 0;
    for (size_t index = 0; index < buttons.size(); ++index) {
        std::string name = Lower(MessageBoxButtonName(buttons[index]));
        if (text == name || text == std::to_string(index + 1)) return buttons[index];
    }
    for (int32_t button : buttons)
        if (Lower(MessageBoxButtonName(button)).front() == text.front() && text.size() == 1) return button;
    return 0;
}

}  // namespace

// Answers are read only when standard input is a terminal.
ConsoleDriver::ConsoleDriver() : ConsoleDriver(std::cin, std::cout, ::isatty(STDIN_FILENO) == 1) {}

ConsoleDriver::ConsoleDriver(std::istream& input, std::ostream& output, bool interactive, std::ostream& errors)
    : input_(input), output_(output), interactive_(interactive), closeSignals_(errors) {}

ConsoleDriver::~ConsoleDriver() = default;

bool ConsoleDriver::ReadLine(std::string& line) {
    // Once reading fails it stays off, so later prompts no longer block on the input.
    if (!interactive_ || !std::getline(input_, line)) {
        interactive_ = false;
        return false;
    }
    return true;
}

int32_t ConsoleDriver::MessageBox(const MessageBoxRequest& request) {
    std::vector<int32_t> buttons = MessageBoxButtons(request.Buttons);
    int32_t fallback = MessageBoxDefaultButton(request.Buttons);
    output_ << "[" << request.Title << "] " << request.Prompt << "\n";
    std::string choices;
    for (size_t index = 0; index < buttons.size(); ++index)
        choices += (index > 0 ? " / " : "") + MessageBoxButtonName(buttons[index]);
    for (;;) {
        output_ << "  " << choices << " (default " << MessageBoxButtonName(fallback) << ")? " << std::flush;
        std::string line;
        if (!ReadLine(line)) {
            // Echoes the default so the output shows what was chosen.
            output_ << MessageBoxButtonName(fallback) << "\n";
            return fallback;
        }
        if (Trimmed(line).empty()) return fallback;
        // An answer that names no button shows the prompt again.
        if (int32_t button = ButtonOf(line, buttons)) return button;
    }
}

FileDialogAnswer ConsoleDriver::FileDialog(const FileDialogRequest& request) {
    output_ << "[" << request.Title << "] in " << request.InitialFolder;
    if (!request.ProposedName.empty()) output_ << ", proposed " << request.ProposedName;
    output_ << "\n  file (empty to cancel)? " << std::flush;
    std::string line;
    if (!ReadLine(line)) {
        output_ << "cancelled\n";
        return {};
    }
    std::string path = Trimmed(line);
    if (path.empty()) return {};
    // Only one path is ever returned, so a multi-select dialog receives a single file.
    return FileDialogAnswer{{path}};
}

void ConsoleDriver::ShowStatus(const std::string& text) { output_ << text << "\n" << std::flush; }

void ConsoleDriver::Beep() { output_ << '\a' << std::flush; }

bool ConsoleDriver::Act(Application& application) { return closeSignals_.Deliver(application); }

void ConsoleDriver::Wait(Application&, int64_t milliseconds) {
    // Wakes at least every 50 ms to see a close signal.
    constexpr int64_t poll = 50;
    // A negative time, meaning nothing is scheduled, sleeps one poll; 200 ms also sleeps 50 and
    // leaves the rest to the caller's loop.
    runtime::CurrentClock().Sleep(milliseconds < 0 ? poll : std::min(milliseconds, poll));
}

}  // namespace orvex::forms
