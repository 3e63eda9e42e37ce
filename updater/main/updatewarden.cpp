// updatewarden: the update program. It shows its window at the terminal (the caption, then each new
// big status on a line of its own, and message boxes), waits until the suite's programs have ended,
// applies the file list, starts the programs again and ends when the window is closed. SIGINT and
// SIGTERM ask the window to close; it refuses while suite programs still run and no update is done.
#include "platform/forms/Application.h"
#include "platform/forms/ConsoleDriver.h"
#include "updater/frmMain.h"

#include <memory>

int main() {
    using namespace orvex;
    auto person = std::make_shared<forms::ConsoleDriver>();
    forms::Application application(person);
    application.App().Title("ORVEXUpdateWarden");
    auto window = std::make_shared<updater::frmMain>();
    person->ShowStatus(window->Caption());
    window->Show();
    application.Run();
    return 0;
}
