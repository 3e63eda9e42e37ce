#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/AppObject.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Constants.h"
#include "platform/forms/ScreenObject.h"

// The forms runtime's global functions and objects, acting on the current Application.
namespace orvex::forms {

class Form;

// Shows a message box and returns the button pressed; an empty title shows App.Title.
int32_t MsgBox(const std::string& prompt, int32_t buttons = vbOKOnly, const std::string& title = {});
// Runs what is due (the person's actions, due timers) and returns the number of loaded windows.
int DoEvents();
// The program pauses for that many milliseconds, as a blocking sleep of its thread: no timer fires and
// no input is taken, but its windows keep painting what they show.
void Pause(int64_t milliseconds);
void Beep();

AppObject& App();
ScreenObject& Screen();
ClipboardObject& Clipboard();
const std::vector<std::shared_ptr<Form>>& Forms();

}  // namespace orvex::forms
