/*
 * Global entry points that forward each call to Application::Current(), so they act on whichever
 * Application is current when called; Forms returns a reference to that Application's own
 * collection, not a copy.
 */
#include "platform/forms/Interaction.h"

#include "platform/forms/Application.h"

namespace orvex::forms {

int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    return Application::Current().MessageBox(prompt, buttons, title);
}

int DoEvents() { return Application::Current().DoEvents(); }

void Pause(int64_t milliseconds) { Application::Current().Pause(milliseconds); }

void Beep() { Application::Current().Beep(); }

AppObject& App() { return Application::Current().App(); }

ScreenObject& Screen() { return Application::Current().Screen(); }

ClipboardObject& Clipboard() { return Application::Current().Clipboard(); }

const std::vector<std::shared_ptr<Form>>& Forms() { return Application::Current().Forms(); }

}  // namespace orvex::forms
