/*
 * Checks that a Resizer placed on a form scales each control's place in proportion to the client
 * area whenever the form's client size changes, measured against the layout the form had when
 * shown. Places come back exactly at the design size. A place the program gives while the form is
 * resized is kept in proportion from then on. The form's own Resize handler sees the layout
 * already scaled, and minimizing and restoring leave the layout as it was.
 */
#include "platform/suite/Resizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "tests/forms/FormsFixture.h"

namespace orvex::suite {
namespace {

// Place compares all four doubles exactly, and PrintTo lets gtest print one when a comparison
// fails.
struct Place {
    double left, top, width, height;
    bool operator==(const Place&) const = default;
};

Place PlaceOf(const forms::Control& control) {
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.left << ", " << place.top << ", " << place.width << " x " << place.height;
}

// A window laid out like the viewer: a view with buttons below it, on a client area of 4240 x 4185.
class LaidOutForm : public forms::Form {
public:
    // The controls are members, built before this body runs, so they can be moved here; this is
    // the design layout that the resizer keeps its proportions from.
    LaidOutForm() : Form("frmLaidOut") {
        ClientSize(4240, 4185);
        txtView.Move(120, 120, 4000, 3000);
        cmdPrint.Move(120, 3240, 4000, 345);
        cmdExit.Move(120, 3720, 4000, 345);
        lblNote.Move(2000, 1000, 400, 200);
    }
    // Records the view's place each time the form's Resize handler runs, to show what layout the
    // handler sees.
    void Form_Resize() override { seenByResize.push_back(PlaceOf(txtView)); }

    forms::TextBox txtView{*this, "txtView"};
    forms::CommandButton cmdPrint{*this, "cmdPrint", "&Print"};
    forms::CommandButton cmdExit{*this, "cmdExit", "E&xit"};
    forms::Label lblNote{*this, "lblNote"};
    Resizer Resizer1{*this, "Resizer1"};
    std::vector<Place> seenByResize;
};

class ResizerTest : public forms::testing::FormsTest {};

TEST_F(ResizerTest, TheLayoutKeepsItsProportionsAndComesBackExactlyAtTheDesignSize) {
    auto form = std::make_shared<LaidOutForm>();
    form->Show();
    const Place view = PlaceOf(form->txtView), print = PlaceOf(form->cmdPrint), exit = PlaceOf(form->cmdExit);

    // At one and a half times the design size, 120 becomes 180, 4000 becomes 6000 and 345 becomes
    // 517.5, and the tops 3240 and 3720 become 4860 and 5580.
    form->ClientSize(4240 * 1.5, 4185 * 1.5);
    EXPECT_EQ(PlaceOf(form->txtView), (Place{180, 180, 6000, 4500}));
    EXPECT_EQ(PlaceOf(form->cmdPrint), (Place{180, 4860, 6000, 517.5}));
    EXPECT_EQ(PlaceOf(form->cmdExit), (Place{180, 5580, 6000, 517.5}));
    // The form's own Resize handler runs after the resizer, on the new layout.
    EXPECT_EQ(form->seenByResize.back(), (Place{180, 180, 6000, 4500}));

    form->ClientSize(4240 * 0.5, 4185 * 2);  // narrower and taller
    // Widths scale by 0.5 and heights by 2, each on its own: left 120 gives 60, top 3720 gives
    // 7440, width 4000 gives 2000 and height 345 gives 690.
    EXPECT_EQ(PlaceOf(form->cmdExit), (Place{60, 7440, 2000, 690}));

    form->ClientSize(4240, 4185);
    EXPECT_EQ(PlaceOf(form->txtView), view);
    EXPECT_EQ(PlaceOf(form->cmdPrint), print);
    EXPECT_EQ(PlaceOf(form->cmdExit), exit);
}

TEST_F(ResizerTest, APlaceTheProgramGivesIsKeptInProportionAndAMinimizedFormChangesNothing) {
    auto form = std::make_shared<LaidOutForm>();
    form->Show();
    form->ClientSize(4240 * 2, 4185 * 2);
    form->lblNote.Move(3000, 1600, 1000, 500);  // the program's own place at twice the size

    // Halving back from twice the size halves the label's new place: 3000, 1600, 1000, 500 become
    // 1500, 800, 500, 250.
    form->ClientSize(4240, 4185);
    EXPECT_EQ(PlaceOf(form->lblNote), (Place{1500, 800, 500, 250}));

    form->WindowState(forms::vbMinimized);
    EXPECT_EQ(PlaceOf(form->txtView), (Place{120, 120, 4000, 3000}));
    form->WindowState(forms::vbNormal);
    EXPECT_EQ(PlaceOf(form->txtView), (Place{120, 120, 4000, 3000}));
}

}  // namespace
}  // namespace orvex::suite
