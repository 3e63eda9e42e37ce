/*
 * Tests how the viewer's screen-position module saves and restores a form's window state, place
 * and size through the settings store. They also check how a restored window is fitted onto the
 * screen beside the taskbar, and how the discard-changes question behaves. The fixture shows a
 * fresh form for each test and converts between pixels and the form's units at 15 per pixel. It
 * reads and writes settings in one section and calls the restore with fixed flags. Each test runs
 * a table of cases and resets the form before each case.
 */
#include "xmlviewer/modScreenPos.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Settings.h"
#include "tests/xmlviewer/ViewerTestHost.h"
#include "xmlviewer/modFormFunctions.h"

namespace orvex::xmlviewer {
namespace {

using testing::ViewerTest;

// Settings key that both the tests and the module under test read and write.
constexpr const char* App = "Tolvane, Ltd\\ORVEXXMLViewer";

class ViewerPlacement : public ViewerTest {
protected:
    // The form is built and shown once per test, so saving and restoring act on a window that is
    // already visible.
    std::shared_ptr<forms::Form> form = [] {
        auto window = std::make_shared<forms::Form>("frmPlaced");
        window->Show();
        return window;
    }();

    static std::string Stored(const std::string& key) { return forms::GetSetting(App, "Placed", key, "<none>"); }
    static void Store(const std::string& key, const std::string& value) { forms::SaveSetting(App, "Placed", key, value); }
    void Restore(bool keepLarger = false) {
        // Only keepLarger varies; the first flag is the hide flag, which
        // HideOnlyHidesAndReadsNothing sets to true.
        modScreenPos::RestoreFormPosition(*form, false, true, true, true, keepLarger);
    }
    // The window's rectangle in pixels: left, top, width, height.
    std::array<double, 4> Pixels() const {
        // Dividing by 15 turns stored units back into pixels, for example 3007.5 / 15 = 200.5.
        return {form->Left() / 15, form->Top() / 15, form->Width() / 15, form->Height() / 15};
    }
    void PlacePixels(double left, double top, double width, double height) {
        form->Move(left * 15, top * 15, width * 15, height * 15);
    }
};

TEST_F(ViewerPlacement, SavesStateAlwaysAndPlaceOnlyInTheNormalState) {
    // A fractional height of 200.5 pixels is stored as 3007.5, so sizes are saved without
    // rounding.
    PlacePixels(10, 20, 300, 200.5);
    modScreenPos::SaveFormPosition(*form);
    EXPECT_EQ(Stored("WindowState"), "0");
    EXPECT_EQ(Stored("FormLeft"), "150");
    EXPECT_EQ(Stored("FormTop"), "300");
    EXPECT_EQ(Stored("FormHeight"), "3007.5");
    EXPECT_EQ(Stored("FormWidth"), "4500");

    // Once maximized, only the state (2) is written, and FormLeft keeps the 150 from the normal
    // save instead of the new 750.
    PlacePixels(50, 50, 100, 100);
    form->WindowState(forms::vbMaximized);
    modScreenPos::SaveFormPosition(*form);
    EXPECT_EQ(Stored("WindowState"), "2");
    EXPECT_EQ(Stored("FormLeft"), "150");

    // The section is cleared first, so the missing WindowState shows that a minimized form writes
    // nothing, not even its state.
    form->WindowState(forms::vbMinimized);
    forms::DeleteSetting(App, "Placed");
    modScreenPos::SaveFormPosition(*form);
    EXPECT_EQ(Stored("WindowState"), "<none>");
}

TEST_F(ViewerPlacement, RestoresStoredStatePositionAndSize) {
    struct Case {
        const char* state;
        int16_t expectedState;
    };
    // A stored "1" still restores as normal, and the unknown values "7" and "many" fall back to
    // normal too.
    for (const Case& c : {Case{"1", forms::vbNormal}, Case{"0", forms::vbNormal}, Case{"2", forms::vbMaximized},
                          Case{"7", forms::vbNormal}, Case{"many", forms::vbNormal}}) {
        form->WindowState(forms::vbNormal);
        PlacePixels(5, 5, 100, 100);
        Store("WindowState", c.state);
        Store("FormLeft", "1500");
        // 1515 / 15 gives the expected top of 101 pixels.
        Store("FormTop", "1515");
        Store("FormHeight", "3000");
        Store("FormWidth", "4500");
        Restore();
        EXPECT_EQ(form->WindowState(), c.expectedState) << c.state;
        // A maximized window's rectangle is not compared.
        if (c.expectedState == forms::vbNormal) {
            EXPECT_EQ(Pixels(), (std::array<double, 4>{100, 101, 300, 200})) << c.state;
        }
    }
}

TEST_F(ViewerPlacement, PartlyStoredPlaceOrSizeIsIgnored) {
    struct Case {
        const char* left;
        const char* top;
        const char* height;
        const char* width;
        bool keepLarger;
        std::array<double, 4> expected;
    };
    // Place (left, top) and size (height, width) are accepted or ignored as separate pairs: a
    // zero, negative or non-numeric member leaves its pair as it was, as the "x" and "3e3" cases
    // show.
    const Case cases[] = {
        {"0", "1500", "0", "4500", false, {5, 6, 100, 120}},
        {"-15", "1500", "3000", "-1", false, {5, 6, 100, 120}},
        {"1500", "1500", "150", "4500", true, {100, 100, 300, 120}},  // the taller window keeps its height
        {"x", "1500", "3000.4", "4500", false, {5, 6, 300, 200}},
        {"1500", "1,500", "3000", "4500", false, {5, 6, 300, 200}},  // only decimal or "&H" text is a number
        {"1500", "1500", "3e3", "4500", false, {100, 100, 100, 120}},
    };
    for (const Case& c : cases) {
        PlacePixels(5, 6, 100, 120);
        Store("FormLeft", c.left);
        Store("FormTop", c.top);
        Store("FormHeight", c.height);
        Store("FormWidth", c.width);
        Restore(c.keepLarger);
        EXPECT_EQ(Pixels(), c.expected) << c.left << " " << c.height;
    }
}

TEST_F(ViewerPlacement, FitsTheWindowIntoTheScreenLessTheTaskbar) {
    struct Case {
        const char* where;
        std::optional<win32::RECT> taskbar;
        std::array<double, 4> start, expected;
    };
    // The rectangles imply a 1024 by 768 screen. In "bottom", 560 + 200 = 760 passes the taskbar
    // top of 728, so the top becomes 528. In "right", 800 + 300 passes 964, so the left becomes
    // 664. A window too large for the free area is cut to it and moved to 0.
    const Case cases[] = {
        {"bottom", win32::RECT{0, 728, 1024, 768}, {100, 560, 300, 200}, {100, 528, 300, 200}},
        {"left", win32::RECT{0, 0, 60, 768}, {10, 100, 300, 200}, {60, 100, 300, 200}},
        {"left, fits", win32::RECT{0, 0, 60, 768}, {700, 500, 300, 200}, {700, 500, 300, 200}},
        {"top", win32::RECT{0, 0, 1024, 30}, {10, 5, 300, 200}, {10, 30, 300, 200}},
        {"top, fits", win32::RECT{0, 0, 1024, 30}, {724, 568, 300, 200}, {724, 568, 300, 200}},
        {"right", win32::RECT{964, 0, 1024, 768}, {800, 100, 300, 200}, {664, 100, 300, 200}},
        {"none, too wide", std::nullopt, {300, 100, 1200, 200}, {0, 100, 1024, 200}},
        {"bottom, too tall", win32::RECT{0, 728, 1024, 768}, {10, 100, 300, 900}, {10, 0, 300, 728}},
    };
    for (const Case& c : cases) {
        // Each case sets its own taskbar; std::nullopt means the whole screen is free.
        application.Screen().Taskbar(c.taskbar);
        PlacePixels(c.start[0], c.start[1], c.start[2], c.start[3]);
        // This test stores no place or size, so the fitting alone moves the window.
        Restore();
        EXPECT_EQ(Pixels(), c.expected) << c.where;
    }
}

TEST_F(ViewerPlacement, HideOnlyHidesAndReadsNothing) {
    Store("WindowState", "2");
    // With the hide flag set, the form is only hidden: the stored maximized state is not applied.
    modScreenPos::RestoreFormPosition(*form, true, true, true, true, false);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->WindowState(), forms::vbNormal);
}

TEST_F(ViewerPlacement, DiscardQuestionOnlyWhileSaveIsEnabled) {
    forms::CommandButton save(*form, "cmdSave", "&Save");
    struct Case {
        bool enabled;
        int32_t answer;
        bool result;
        int16_t cancel;
        size_t questions;
    };
    // A disabled Save button asks nothing and returns false. Answering Yes (discard) returns false
    // and leaves cancel at 0. Answering No returns true and sets cancel to -1.
    for (const Case& c : {Case{false, forms::vbNo, false, 0, 0}, Case{true, forms::vbYes, false, 0, 1},
                          Case{true, forms::vbNo, true, -1, 1}}) {
        // Message boxes pile up across the cases, so each case counts only the ones it added.
        size_t before = person->MessageBoxes().size();
        save.Enabled(c.enabled);
        // The answer is queued before the call because the question is asked inside it.
        if (c.questions > 0) person->AnswerMessageBox(c.answer);
        int16_t cancel = 0;
        EXPECT_EQ(modFormFunctions::ConfirmDiscardChanges(save, cancel), c.result);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(person->MessageBoxes().size() - before, c.questions);
        if (c.questions > 0) {
            const forms::ShownItem& box = person->Shown().back();
            EXPECT_EQ(box.Text, "Discard changes?");
            EXPECT_EQ(box.Title, "Exit");
            EXPECT_EQ(box.Style, forms::vbYesNo);
        }
    }
}

}  // namespace
}  // namespace orvex::xmlviewer
