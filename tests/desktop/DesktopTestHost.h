#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QImage>

#include "platform/desktop/DesktopDriver.h"
#include "platform/desktop/FormWindow.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Clock.h"

namespace orvex::desktop::testing {

// Qt for the whole test program, on its headless platform: the tests never open a window on a
// developer's desktop. Text is drawn in DejaVu Sans, the font the install script brings. The
// application stays to the end of the process: Qt's own statics go before any static destructor
// could end it.
inline void StartQt() {
    static const QApplication* application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int count = 1;
        static char name[] = "test_desktop";
        static char* arguments[] = {name, nullptr};
        return new QApplication(count, arguments);
    }();
    (void)application;
}

// A program on the desktop driver for one test: a virtual clock, the desktop person and a form.
class DesktopTestHost {
public:
    DesktopTestHost() : DesktopTestHost((StartQt(), std::make_shared<DesktopDriver>())) {}

    // Shows the form and brings its window up to date.
    FormWindow& ShowForm() {
        form->Show();
        person->Sync(application);
        return *person->WindowOf(*form);
    }
    // Performs the person's queued input and shows the outcome.
    void Settle() {
        application.DoEvents();
        person->Sync(application);
    }

private:
    explicit DesktopTestHost(std::shared_ptr<DesktopDriver> driver)
        : clock_(std::make_shared<runtime::VirtualClock>()), person(std::move(driver)), application(person),
          form(std::make_shared<forms::Form>("frmHost")) {
        flexgrid::RegisterFlexGridClasses();
    }
    runtime::ScopedClock clock_;

public:
    std::shared_ptr<DesktopDriver> person;
    forms::Application application;
    std::shared_ptr<forms::Form> form;
};

}  // namespace orvex::desktop::testing
