/*
 * Plays a scripted person against the forms runtime. MessageBox and FileDialog consume queued
 * answers first in, first out. Act performs queued actions one at a time, always the front one,
 * and only once Ready finds that its clock time, condition and window allow it. Wait sleeps on the
 * runtime clock, cut short at the front action's time. It raises error 5 for a negative wait when
 * no later-scheduled action is ahead. Every message box, dialog, status text and beep is appended
 * to shown_, which the query methods filter by kind.
 */
#include "platform/forms/ScriptedDriver.h"

#include <algorithm>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

// Returns the same action so calls chain, as in Click(...).When(...).AtTime(...).
ScriptedDriver::Action& ScriptedDriver::Action::When(std::function<bool()> condition) {
    condition_ = std::move(condition);
    return *this;
}

ScriptedDriver::Action& ScriptedDriver::Action::AtTime(int64_t milliseconds) {
    atTime_ = milliseconds;
    return *this;
}

void ScriptedDriver::AnswerMessageBox(int32_t button) { buttons_.push_back(button); }

void ScriptedDriver::AnswerFileDialog(std::string path) { AnswerFileDialog(FileDialogAnswer{{std::move(path)}}); }

void ScriptedDriver::AnswerFileDialog(FileDialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }

void ScriptedDriver::CancelFileDialog() { dialogAnswers_.push_back(FileDialogAnswer{}); }

// The returned reference points into a deque, and emplace_back at a deque's end keeps references
// to existing elements valid. The caller can therefore still chain When or AtTime after more
// actions are queued, until Act removes this one.
ScriptedDriver::Action& ScriptedDriver::Queue(std::string description, std::string form,
                                              std::function<void(Application&, Form*)> perform) {
    Action& action = actions_.emplace_back();
    action.description_ = std::move(description);
    action.form_ = std::move(form);
    action.perform_ = std::move(perform);
    return action;
}

ScriptedDriver::Action& ScriptedDriver::Click(std::string form, std::string control) {
    std::string description = "click " + control + " on " + form;
    // The control name is captured by copy, so the lambda does not depend on the moved-from or
    // out-of-scope parameters when it runs later.
    return Queue(std::move(description), std::move(form),
                 [control](Application&, Form* window) { window->PersonClick(control); });
}

ScriptedDriver::Action& ScriptedDriver::Close(std::string form) {
    std::string description = "close " + form;
    return Queue(std::move(description), std::move(form), [](Application&, Form* window) { window->PersonClose(); });
}

ScriptedDriver::Action& ScriptedDriver::Type(std::string form, std::string control, std::string text) {
    std::string description = "type into " + control + " on " + form;
    return Queue(std::move(description), std::move(form),
                 [control, text](Application&, Form* window) { window->PersonType(control, text); });
}

ScriptedDriver::Action& ScriptedDriver::PressKey(std::string form, int16_t keyCode, int16_t shift) {
    std::string description = "press key " + std::to_string(keyCode) + " on " + form;
    return Queue(std::move(description), std::move(form),
                 [keyCode, shift](Application&, Form* window) { window->PersonKey(keyCode, shift); });
}

ScriptedDriver::Action& ScriptedDriver::Activate(std::string form) {
    std::string description = "activate " + form;
    return Queue(std::move(description), std::move(form), [](Application&, Form* window) { window->PersonActivate(); });
}

ScriptedDriver::Action& ScriptedDriver::Do(std::string description, std::string form,
                                           std::function<void(Application&, Form*)> action) {
    return Queue(std::move(description), std::move(form), std::move(action));
}

bool ScriptedDriver::Ready(const Action& action, Application& application) const {
    // The condition is called only once the clock has reached atTime_, so a condition with side
    // effects is not evaluated early.
    if (runtime::CurrentClock().Milliseconds() < action.atTime_) return false;
    if (action.condition_ && !action.condition_()) return false;
    // An action with no form name needs no window. Otherwise the named form must be found and
    // report TakesInput, or the action keeps waiting.
    if (action.form_.empty()) return true;
    Form* form = application.FindForm(action.form_);
    return form != nullptr && form->TakesInput();
}

bool ScriptedDriver::Act(Application& application) {
    // Only the front action is considered, so a later action that is ready never overtakes an
    // earlier one that is not.
    if (actions_.empty() || !Ready(actions_.front(), application)) return false;
    // The action leaves the queue before it is performed. If perform_ re-enters the event loop and
    // calls Act again, that call sees the next action rather than running this one twice.
    Action action = std::move(actions_.front());
    actions_.pop_front();
    Form* form = action.form_.empty() ? nullptr : application.FindForm(action.form_);
    // Holds a shared reference to the form while perform_ runs, so a close that would release the
    // form cannot free it mid-call. lock yields null if the form is not owned by a shared_ptr.
    std::shared_ptr<Form> keepAlive = form != nullptr ? form->weak_from_this().lock() : nullptr;
    action.perform_(application, form);
    return true;
}

void ScriptedDriver::Wait(Application&, int64_t milliseconds) {
    const int64_t now = runtime::CurrentClock().Milliseconds();
    // Example: with now at 1000 and the front action at 1500, a requested 2000 becomes 500 so the
    // next Act can run it. A requested -1 also becomes 500.
    if (!actions_.empty() && actions_.front().atTime_ > now) {
        int64_t untilAction = actions_.front().atTime_ - now;
        milliseconds = milliseconds < 0 ? untilAction : std::min(milliseconds, untilAction);
    }
    // A wait that is still negative is unbounded and has no scheduled action ahead. The call fails
    // with error 5 naming the blocked action rather than sleeping forever.
    if (milliseconds < 0) {
        std::string reason = actions_.empty() ? "the scripted person has nothing left to do"
                                              : "the scripted person cannot " + actions_.front().description_;
        runtime::Raise(runtime::err::InvalidProcedureCall,
                       "The program waits for the person, no timer is pending and " + reason);
    }
    runtime::CurrentClock().Sleep(milliseconds);
}

int32_t ScriptedDriver::MessageBox(const MessageBoxRequest& request) {
    // Without a queued answer the style's default button is returned. A queued answer is popped
    // even when it is not one of the offered buttons, and then fails with error 5.
    int32_t answer = MessageBoxDefaultButton(request.Buttons);
    if (!buttons_.empty()) {
        answer = buttons_.front();
        buttons_.pop_front();
        std::vector<int32_t> offered = MessageBoxButtons(request.Buttons);
        if (std::ranges::find(offered, answer) == offered.end())
            runtime::Raise(runtime::err::InvalidProcedureCall, "The scripted answer " + std::to_string(answer) +
                                                                   " is not a button of the message box \"" +
                                                                   request.Prompt + "\"");
    }
    // The answer is recorded with the prompt, title and style, so a test can check both what was
    // asked and what was chosen.
    shown_.push_back({ShownItem::Kind::MessageBox, request.Prompt, request.Title, request.Buttons, answer, {}, {}});
    return answer;
}

FileDialogAnswer ScriptedDriver::FileDialog(const FileDialogRequest& request) {
    // A default-constructed answer is the cancelled result, the same value CancelFileDialog
    // queues.
    FileDialogAnswer answer;
    if (!dialogAnswers_.empty()) {
        answer = std::move(dialogAnswers_.front());
        dialogAnswers_.pop_front();
    }
    ShownItem::Kind kind = request.Save ? ShownItem::Kind::SaveDialog : ShownItem::Kind::OpenDialog;
    shown_.push_back({kind, {}, request.Title, 0, 0, request, answer});
    return answer;
}

void ScriptedDriver::ShowStatus(const std::string& text) {
    shown_.push_back({ShownItem::Kind::Status, text, {}, 0, 0, {}, {}});
}

void ScriptedDriver::Beep() { shown_.push_back({ShownItem::Kind::Beep, {}, {}, 0, 0, {}, {}}); }

std::vector<std::string> ScriptedDriver::TextsOf(ShownItem::Kind kind) const {
    std::vector<std::string> texts;
    for (const ShownItem& item : shown_)
        if (item.What == kind) texts.push_back(item.Text);
    return texts;
}

std::vector<std::string> ScriptedDriver::MessageBoxes() const { return TextsOf(ShownItem::Kind::MessageBox); }

std::vector<std::string> ScriptedDriver::Statuses() const { return TextsOf(ShownItem::Kind::Status); }

int ScriptedDriver::Beeps() const {
    // Counts by projecting each item's What, so the texts are not copied.
    return static_cast<int>(std::ranges::count(shown_, ShownItem::Kind::Beep, &ShownItem::What));
}

}  // namespace orvex::forms
