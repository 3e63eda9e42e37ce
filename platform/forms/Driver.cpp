/*
 * Decodes a message box style value into the buttons shown, the default button and the buttons'
 * names, so every driver reads a style the same way.
 */
#include "platform/forms/Driver.h"

#include "platform/forms/Constants.h"
#include "platform/runtime/Clock.h"

namespace orvex::forms {

// Sleeps on the runtime clock, so a test clock can let the time pass without waiting.
void Driver::Pause(Application&, int64_t milliseconds) { runtime::CurrentClock().Sleep(milliseconds); }

std::vector<int32_t> MessageBoxButtons(int32_t style) {
    // The low three bits pick the button set, and values 0, 6 and 7 give OK alone. For example,
    // vbYesNo + vbQuestion = 36, 36 & 7 = 4, which gives Yes, No.
    switch (style & 7) {
        case vbOKCancel: return {vbOK, vbCancel};
        case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
        case vbYesNo: return {vbYes, vbNo};
        case vbRetryCancel: return {vbRetry, vbCancel};
        default: return {vbOK};
    }
}

int32_t MessageBoxDefaultButton(int32_t style) {
    std::vector<int32_t> buttons = MessageBoxButtons(style);
    // Bits 8 and 9 give a zero-based index into the buttons. For example, 4 + 256 = 260 gives
    // index 1, which is vbNo. An index past the last button falls back to the first: vbOKOnly +
    // vbDefaultButton3 gives vbOK.
    size_t index = static_cast<size_t>((style >> 8) & 3);
    return index < buttons.size() ? buttons[index] : buttons.front();
}

std::string MessageBoxButtonName(int32_t button) {
    switch (button) {
        case vbOK: return "OK";
        case vbCancel: return "Cancel";
        case vbAbort: return "Abort";
        case vbRetry: return "Retry";
        case vbIgnore: return "Ignore";
        case vbYes: return "Yes";
        case vbNo: return "No";
        // Any other number gets an empty name.
        default: return {};
    }
}

}  // namespace orvex::forms
