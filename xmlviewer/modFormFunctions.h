#pragma once
#include <cstdint>

#include "platform/forms/Control.h"

namespace orvex::xmlviewer::modFormFunctions {

// Asks "Discard changes?" while the button (a window's Save) is enabled; any answer but Yes sets
// Cancel to True (-1) and gives True (the changes are kept). Yes, or a disabled button, gives False
// and leaves Cancel alone.
bool ConfirmDiscardChanges(forms::Control& Button, int16_t& Cancel);

}  // namespace orvex::xmlviewer::modFormFunctions
