/*
 * Puts a Yes/No prompt in front of discarding a window's changes, asked only while its Save button
 * is enabled.
 */
#include "xmlviewer/modFormFunctions.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Interaction.h"

namespace orvex::xmlviewer::modFormFunctions {

bool ConfirmDiscardChanges(forms::Control& Button, int16_t& Cancel) {
    if (!Button.Enabled()) return false;
    if (forms::MsgBox("Discard changes?", forms::vbYesNo, "Exit") == forms::vbYes) return false;
    // -1 is True in the caller's Cancel convention.
    Cancel = -1;
    return true;
}

}  // namespace orvex::xmlviewer::modFormFunctions
