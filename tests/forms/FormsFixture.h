/*
 * Provides the fixture and the window shared by the forms tests. FormsTest installs a virtual
 * clock for the length of each test and makes an Application driven by a ScriptedDriver. Tests
 * reach that driver as person, to queue answers and inspect what was shown. LoggingForm writes
 * each lifecycle event and button click into a vector the test owns, and its two flags let a test
 * make the window refuse to close or to unload.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ErrorOf.h"
#include "platform/forms/Application.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

namespace orvex::forms::testing {

using orvex::testing::ErrorOf;

// Each test runs its own Application on a virtual clock, with a scripted person.
class FormsTest : public ::testing::Test {
protected:
    int64_t Now() { return clock->Milliseconds(); }

    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<ScriptedDriver> person = std::make_shared<ScriptedDriver>();
    // Declared after person, so the Application is built with a driver that already exists and is
    // destroyed before it.
    Application application{person};
};

// A window that writes what happens to it into a log shared with the test.
class LoggingForm : public Form {
public:
    explicit LoggingForm(std::vector<std::string>& log, std::string name = "frmTest")
        : Form(std::move(name)), log_(log) {
        cmdOK.OnClick = [this] { log_.push_back("cmdOK_Click"); };
        cmdExit.OnClick = [this] {
            log_.push_back("cmdExit_Click");
            // Logs first and then unloads, so the log shows cmdExit_Click before QueryUnload.
            Unload();
        };
        cmdExit.Cancel(true);
        cmdOK.Default(true);
    }

    void Form_Load() override { log_.push_back("Load"); }
    void Form_Activate() override { log_.push_back("Activate"); }
    void Form_Deactivate() override { log_.push_back("Deactivate"); }
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override {
        // The mode is logged as a number, for example "QueryUnload 3" for SIGTERM in the driver
        // tests.
        log_.push_back("QueryUnload " + std::to_string(UnloadMode));
        if (refuseClose) Cancel = -1;
    }
    void Form_Unload(int16_t& Cancel) override {
        log_.push_back("Unload");
        if (refuseUnload) Cancel = -1;
    }

    bool refuseClose = false;
    bool refuseUnload = false;
    CommandButton cmdOK{*this, "cmdOK", "&OK"};
    CommandButton cmdExit{*this, "cmdExit", "E&xit"};
    TextBox txtName{*this, "txtName"};
    Label lblStatus{*this, "lblStatus"};
    Menu mnuFile{*this, "mnuFile", "&File"};
    Menu mnuFileExit{*this, "mnuFileExit", "E&xit", &mnuFile};
    Timer tmrPoll{*this, "tmrPoll", 0, false};
    Timer tmrOther{*this, "tmrOther", 0, false};

private:
    // A reference: the test's vector must outlive the form.
    std::vector<std::string>& log_;
};

}  // namespace orvex::forms::testing
