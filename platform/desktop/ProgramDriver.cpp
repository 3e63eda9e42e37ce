#include "platform/desktop/ProgramDriver.h"

#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QtGlobal>

#include "platform/desktop/DesktopDriver.h"
#include "platform/forms/ConsoleDriver.h"
#include "platform/forms/DriverChoice.h"

namespace orvex::desktop {
namespace {

// Qt's own complaints while it tries the display stay out of the program's output: the program says
// in its one line what happened.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

std::shared_ptr<forms::Driver> ProgramDriver(std::ostream& errors) {
    if (forms::ChosenDriver() == forms::DriverKind::Console) return std::make_shared<forms::ConsoleDriver>();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool platformChosen = platform != nullptr && *platform != '\0';
    const char* display = std::getenv("DISPLAY");
    if (!platformChosen && (display == nullptr || *display == '\0')) {
        errors << "No display (DISPLAY is not set): running on the console\n";
        return std::make_shared<forms::ConsoleDriver>();
    }
    if (platformChosen) return std::make_shared<DesktopDriver>();
    // X11, with Qt's headless platform behind it: the desktop is there when X11 is the one that started.
    ::setenv("QT_QPA_PLATFORM", "xcb;offscreen", 1);
    QtMessageHandler previous = qInstallMessageHandler(Quiet);
    auto desktop = std::make_shared<DesktopDriver>();
    qInstallMessageHandler(previous);
    ::unsetenv("QT_QPA_PLATFORM");
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) return desktop;
    desktop.reset();
    errors << "Cannot open the display " << display << ": running on the console\n";
    return std::make_shared<forms::ConsoleDriver>();
}

}  // namespace orvex::desktop
