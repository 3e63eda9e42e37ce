#pragma once
#include <iostream>
#include <memory>

#include "platform/forms/Driver.h"

namespace orvex::desktop {

// The driver a program starts with (see forms::ChosenDriver): the desktop, or the terminal. When the
// desktop is chosen but Qt cannot open the display, the program says so in one line on `errors` and
// runs on the terminal. With DISPLAY set the desktop is X11 (XWayland on a Wayland desktop), which
// window placement and the work area need; QT_QPA_PLATFORM, when set, names another Qt platform.
// An ORVEX_DRIVER value that is neither fails with 5.
std::shared_ptr<forms::Driver> ProgramDriver(std::ostream& errors = std::cerr);

}  // namespace orvex::desktop
