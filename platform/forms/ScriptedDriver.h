#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Driver.h"

namespace orvex::forms {

class Form;

// One thing the program showed the person, in the order shown.
struct ShownItem {
    enum class Kind { MessageBox, OpenDialog, SaveDialog, Status, Beep };
    Kind What = Kind::Status;
    std::string Text;    // the message box prompt or the status text
    std::string Title;   // the message box or dialog title
    int32_t Style = 0;   // the message box style
    int32_t Answer = 0;  // the button pressed
    FileDialogRequest Dialog;
    FileDialogAnswer DialogAnswer;
};

// A person for tests. Answers are queued and used in order by the message boxes and dialogs that come;
// without a queued answer a message box takes its default button and a dialog is cancelled. Actions
// are queued too and performed in order, each as soon as it is ready: its window (by name) is shown
// and takes input, its time on the clock has come and its condition holds. Everything shown is
// recorded. When the program would wait while no timer is pending and the next action cannot become
// ready, the wait fails (error 5) instead of hanging the test.
class ScriptedDriver : public Driver {
public:
    class Action {
    public:
        // Performed only once `condition` holds.
        Action& When(std::function<bool()> condition);
        // Performed no earlier than this reading of the clock (milliseconds).
        Action& AtTime(int64_t milliseconds);

    private:
        friend class ScriptedDriver;
        std::string description_;
        std::string form_;
        std::function<void(Application&, Form*)> perform_;
        std::function<bool()> condition_;
        int64_t atTime_ = 0;
    };

    void AnswerMessageBox(int32_t button);
    void AnswerFileDialog(std::string path);
    void AnswerFileDialog(FileDialogAnswer answer);
    void CancelFileDialog();

    // Clicks a button or menu item, closes a window (its close box), types into a text box, presses a
    // key on a window, activates a window: as the person, so nothing happens where the person could
    // not act (a disabled button, a window behind a modal one).
    Action& Click(std::string form, std::string control);
    Action& Close(std::string form);
    Action& Type(std::string form, std::string control, std::string text);
    Action& PressKey(std::string form, int16_t keyCode, int16_t shift = 0);
    Action& Activate(std::string form);
    // Any other action of the person (for example on a grid); `form` may be empty.
    Action& Do(std::string description, std::string form, std::function<void(Application&, Form*)> action);

    size_t PendingActions() const { return actions_.size(); }
    const std::vector<ShownItem>& Shown() const { return shown_; }
    // The prompts of the message boxes shown, and the status texts, in order.
    std::vector<std::string> MessageBoxes() const;
    std::vector<std::string> Statuses() const;
    int Beeps() const;

    int32_t MessageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override;
    void ShowStatus(const std::string& text) override;
    void Beep() override;
    bool Act(Application& application) override;
    void Wait(Application& application, int64_t milliseconds) override;

private:
    Action& Queue(std::string description, std::string form, std::function<void(Application&, Form*)> perform);
    bool Ready(const Action& action, Application& application) const;
    std::vector<std::string> TextsOf(ShownItem::Kind kind) const;

    std::deque<int32_t> buttons_;
    std::deque<FileDialogAnswer> dialogAnswers_;
    std::deque<Action> actions_;
    std::vector<ShownItem> shown_;
};

}  // namespace orvex::forms
