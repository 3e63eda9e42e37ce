/*
 * Checks the suite's progress bar on a form. Start sets the maximum, clears the value, shows the
 * bar and enables the button it is given as the cancel button, and the display text joins the
 * caller's text with the percentage. Refused values raise InvalidPropertyValue and leave the value
 * as it was. A Resizer placed on a form is found by name yet stays hidden and takes no focus.
 */
#include "tests/support/ErrorOf.h"
#include "platform/suite/ProgressBar.h"

#include <gtest/gtest.h>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"
#include "platform/suite/Resizer.h"

namespace orvex::suite {
namespace {

using orvex::testing::ErrorOf;

TEST(ProgressBar, StartsACountAndShowsItsPercentage) {
    auto form = std::make_shared<forms::Form>("frmTest");
    ProgressBar prg(*form, "prg");
    forms::CommandButton cmdExit(*form, "cmdExit", "E&xit");
    cmdExit.Enabled(false);
    prg.Visible(false);
    prg.Value(7);

    // Start undoes both the value of 7 and the hidden bar set before it.
    prg.Start(250, &cmdExit);
    EXPECT_EQ(form->FindControl("prg"), &prg);
    EXPECT_TRUE(prg.Visible());
    EXPECT_TRUE(cmdExit.Enabled());
    EXPECT_EQ(prg.CancelButton(), &cmdExit);
    EXPECT_EQ(prg.Max(), 250);
    EXPECT_EQ(prg.Value(), 0);
    EXPECT_EQ(prg.DisplayText(), "0%");

    prg.Value(prg.Value() + 100);
    prg.Text("Rows: 101 | Loading Node: 100 of 250");
    // 100 of 250 is 40 percent, and it is appended to the text after a blank.
    EXPECT_EQ(prg.Percentage(), 40);
    EXPECT_EQ(prg.DisplayText(), "Rows: 101 | Loading Node: 100 of 250 40%");
    prg.ShowPercentage(false);
    EXPECT_EQ(prg.DisplayText(), "Rows: 101 | Loading Node: 100 of 250");
    prg.Value(250);
    EXPECT_EQ(prg.Percentage(), 100);

    EXPECT_EQ(ErrorOf([&] { prg.Value(251); }), runtime::err::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { prg.Value(-1); }), runtime::err::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { prg.Start(-1); }), runtime::err::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { prg.Alignment(3); }), runtime::err::InvalidPropertyValue);
    EXPECT_EQ(prg.Value(), 250);

    prg.Max(50);  // the value follows a smaller maximum
    EXPECT_EQ(prg.Value(), 50);
    // A maximum of 0 gives 0 percent.
    prg.Start(0);
    EXPECT_EQ(prg.Percentage(), 0);
    prg.Visible(false);
    EXPECT_FALSE(prg.Visible());
}

TEST(Resizer, SitsOnAFormUnseen) {
    auto form = std::make_shared<forms::Form>("frmTest");
    Resizer resizer(*form, "Resizer1");
    // The lookup is given the name in lower case, so names match whatever their case.
    EXPECT_EQ(form->FindControl("resizer1"), &resizer);
    EXPECT_FALSE(resizer.Visible());
    EXPECT_FALSE(resizer.AcceptsFocus());
}

}  // namespace
}  // namespace orvex::suite
