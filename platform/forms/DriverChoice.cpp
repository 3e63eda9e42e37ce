/*
 * Picks the desktop or console driver from the environment and raises 5 for an unknown explicit
 * choice.
 */
#include "platform/forms/DriverChoice.h"

#include <cstdlib>
#include <string>

#include "platform/forms/TextCompare.h"
#include "platform/runtime/Error.h"

namespace orvex::forms {

DriverKind ChosenDriver() {
    const char* chosen = std::getenv("ORVEX_DRIVER");
    // An empty ORVEX_DRIVER counts as unset, and so does an empty DISPLAY.
    if (chosen == nullptr || *chosen == '\0') {
        const char* display = std::getenv("DISPLAY");
        return display != nullptr && *display != '\0' ? DriverKind::Desktop : DriverKind::Console;
    }
    if (EqualNoCase(chosen, "desktop")) return DriverKind::Desktop;
    if (EqualNoCase(chosen, "console")) return DriverKind::Console;
    // Raises 5; a misspelled value is never silently replaced by the automatic choice.
    runtime::Raise(runtime::err::InvalidProcedureCall,
                   "ORVEX_DRIVER is \"" + std::string(chosen) + "\"; it must be desktop or console");
}

}  // namespace orvex::forms
