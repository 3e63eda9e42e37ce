#pragma once

namespace orvex::forms {

enum class DriverKind { Desktop, Console };

// The driver a program runs on: ORVEX_DRIVER ("desktop" or "console", letter case ignored) or, when it
// is not set, the desktop when DISPLAY names a display and the console otherwise, so a program run
// over ssh or in a service still works. Another ORVEX_DRIVER value fails with 5 and says which values
// there are.
DriverKind ChosenDriver();

}  // namespace orvex::forms
