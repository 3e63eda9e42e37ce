/*
 * Checks that modScreenText::HideScreenText repaints each shown form exactly once and leaves both
 * the active form and its focused text box as they were; the forms run under an Application built
 * on a ScriptedDriver.
 */
#include "updater/modScreenText.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/TextBox.h"

#include <gtest/gtest.h>

namespace orvex::updater {
namespace {

// A form with a single text box, so that there is a control the focus can be put on.
class Window : public forms::Form {
public:
    explicit Window(std::string name) : Form(std::move(name)) {}
    forms::TextBox txtText{*this, "txtText"};
};

TEST(ScreenText, RepaintsEveryWindowAndKeepsTheFocusOnTheActiveOne) {
    forms::Application application(std::make_shared<forms::ScriptedDriver>());
    auto first = std::make_shared<Window>("First");
    auto second = std::make_shared<Window>("Second");
    first->Show();
    second->Show();
    // The focus goes to the second form's box, which is the control HideScreenText must leave
    // focused.
    second->txtText.SetFocus();
    // The counts are taken after Show, so only repaints caused by HideScreenText are measured;
    // each must grow by exactly one.
    const int firstRepaints = first->Repaints();
    const int secondRepaints = second->Repaints();

    modScreenText::HideScreenText();

    EXPECT_EQ(first->Repaints(), firstRepaints + 1);
    EXPECT_EQ(second->Repaints(), secondRepaints + 1);
    EXPECT_EQ(application.ActiveForm(), second.get());
    EXPECT_EQ(application.ActiveControl(), &second->txtText);
    first->Unload();
    second->Unload();
}

}  // namespace
}  // namespace orvex::updater
