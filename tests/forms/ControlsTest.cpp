/*
 * Tests forms controls and shared services on a LoggingForm: which controls may take the focus,
 * default and cancel buttons, which controls the scripted person can reach, TextBox change events
 * and character-based selection, message boxes answered by the person, beep, status and clipboard,
 * screen size and work area, form geometry in twips, and which Application is current. The
 * person's queued actions run during DoEvents or a modal Show, and the shared log checks the order
 * of events.
 */
#include <gmock/gmock.h>

#include "platform/forms/Interaction.h"
#include "platform/runtime/Error.h"
#include "tests/forms/FormsFixture.h"

namespace orvex::forms::testing {
namespace {

using ::testing::ElementsAre;

class ControlsTest : public FormsTest {
protected:
    std::vector<std::string> log;
    std::shared_ptr<LoggingForm> form = std::make_shared<LoggingForm>(log);
};

TEST_F(ControlsTest, SetFocusFailsWith5WhereTheControlCannotTakeTheFocus) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int expected;
    };
    // The arrange lambdas capture the fixture by reference, so they act on whichever window form
    // holds when they run.
    const std::vector<Case> cases = {
        {"shown and enabled", [] {}, 0},
        {"control hidden", [&] { form->txtName.Visible(false); }, 5},
        {"control disabled", [&] { form->txtName.Enabled(false); }, 5},
        {"form hidden", [&] { form->Hide(); }, 5},
        {"form disabled", [&] { form->Enabled(false); }, 5},
    };
    // Each case gets a fresh shown window, assigned to form before arrange runs, and unloads it
    // afterwards so no case inherits another's hidden or disabled state.
    for (const Case& test : cases) {
        auto window = std::make_shared<LoggingForm>(log);
        form = window;
        form->Show();
        test.arrange();
        EXPECT_EQ(ErrorOf([&] { form->txtName.SetFocus(); }), test.expected) << test.what;
        form->Unload();
    }
    // A label fails with error 5 even on the last window, already unloaded, so the check does not
    // tell which condition raised it.
    EXPECT_EQ(ErrorOf([&] { form->lblStatus.SetFocus(); }), 5) << "a label never takes the focus";
}

TEST_F(ControlsTest, FocusMakesTheControlAndItsWindowActive) {
    auto other = std::make_shared<LoggingForm>(log, "frmOther");
    form->Show();
    other->Show();

    form->txtName.SetFocus();

    EXPECT_EQ(Screen().ActiveForm(), form.get());
    EXPECT_EQ(Screen().ActiveControl(), &form->txtName);
}

// Enter clicks the default cmdOK; Escape does nothing while cancel button cmdExit is disabled, and
// once enabled clicks it, which unloads the form from code (QueryUnload 1).
TEST_F(ControlsTest, EscPressesTheCancelButtonAndEnterTheDefaultOneOnlyWhileEnabled) {
    form->Show();
    form->PersonKey(vbKeyReturn);
    form->cmdExit.Enabled(false);
    form->PersonKey(vbKeyEscape);
    EXPECT_TRUE(form->Loaded());
    form->cmdExit.Enabled(true);
    form->PersonKey(vbKeyEscape);

    EXPECT_THAT(log, ElementsAre("Load", "Activate", "cmdOK_Click", "cmdExit_Click", "QueryUnload 1", "Unload"));
}

// Making cmdExit the default takes the role away from cmdOK, so each form has at most one default
// and one cancel button.
TEST_F(ControlsTest, OnlyOneDefaultAndOneCancelButtonPerForm) {
    form->cmdExit.Default(true);
    form->cmdOK.Cancel(true);
    EXPECT_EQ(form->DefaultButton(), &form->cmdExit);
    EXPECT_EQ(form->CancelButton(), &form->cmdOK);
    EXPECT_FALSE(form->cmdOK.Default());
}

// The menu click is carried out; after its parent menu is disabled and cmdOK hidden, the same kind
// of clicks do nothing, yet every queued action is used up.
TEST_F(ControlsTest, PersonReachesOnlyEnabledVisibleControlsAndMenus) {
    form->mnuFileExit.OnClick = [&] { log.push_back("mnuFileExit_Click"); };
    form->Show();
    person->Click("frmTest", "mnuFileExit");
    person->Do("disable the menu", "frmTest", [&](Application&, Form*) { form->mnuFile.Enabled(false); });
    person->Click("frmTest", "mnuFileExit");
    person->Do("hide OK", "frmTest", [&](Application&, Form*) { form->cmdOK.Visible(false); });
    person->Click("frmTest", "cmdOK");
    DoEvents();

    EXPECT_THAT(log, ElementsAre("Load", "Activate", "mnuFileExit_Click"));
    EXPECT_EQ(person->PendingActions(), 0u);
}

// Setting the same text again raises no Change, typing " line" raises one, Backspace one more, and
// typing into the locked box none: 3 in all.
TEST_F(ControlsTest, TextBoxRaisesChangeForEveryChangeOfItsText) {
    int changes = 0;
    form->txtName.OnChange = [&] { ++changes; };
    form->Show();

    form->txtName.Text("first");
    form->txtName.Text("first");
    form->txtName.SelStart(static_cast<int32_t>(form->txtName.Text().size()));
    form->PersonType("txtName", " line");
    form->PersonKey(vbKeyBack);
    form->txtName.Locked(true);
    form->PersonType("txtName", "ignored");

    EXPECT_EQ(form->txtName.Text(), "first lin");
    EXPECT_EQ(changes, 3);
}

// Positions count characters, not UTF-8 bytes: "Grüße" has 5, so (1,3) selects "rüß", a length
// past the end is cut to "e", and a start of 99 becomes 5. Replacing "üß" at 2 with "a" gives
// "Grae" and puts the start after the inserted text, at 3.
TEST_F(ControlsTest, TextBoxSelectionCountsCharacters) {
    TextBox& box = form->txtName;
    box.Text("Grüße");
    struct Case {
        int32_t start;
        int32_t length;
        const char* selected;
        int32_t expectedStart;
    };
    for (const Case& test : std::vector<Case>{{1, 3, "rüß", 1}, {4, 9, "e", 4}, {99, 1, "", 5}, {0, 0, "", 0}}) {
        box.SelStart(test.start);
        box.SelLength(test.length);
        EXPECT_EQ(box.SelText(), test.selected) << test.start;
        EXPECT_EQ(box.SelStart(), test.expectedStart);
    }
    box.SelStart(2);
    box.SelLength(2);
    box.SelText("a");
    EXPECT_EQ(box.Text(), "Grae");
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_EQ(ErrorOf([&] { box.SelStart(-1); }), 380);
}

// One answer is queued, so the first box returns vbNo; the next two return OK and, as the second
// button of Retry/Cancel, Cancel. A box given no title shows App's title. An answer of vbYes to an
// OK-only box fails with error 5.
TEST_F(ControlsTest, MessageBoxGoesThroughThePersonWithTheRuntimesButtons) {
    App().Title("ORVEXUpdateWarden");
    person->AnswerMessageBox(vbNo);

    EXPECT_EQ(MsgBox("Discard changes?", vbYesNo, "Exit"), vbNo);
    EXPECT_EQ(MsgBox("No record found.", vbOKOnly, "Search"), vbOK);
    EXPECT_EQ(MsgBox("Retry?", vbRetryCancel + vbDefaultButton2), vbCancel);

    ASSERT_EQ(person->Shown().size(), 3u);
    EXPECT_EQ(person->Shown()[2].Title, "ORVEXUpdateWarden");
    EXPECT_THAT(person->MessageBoxes(), ElementsAre("Discard changes?", "No record found.", "Retry?"));

    person->AnswerMessageBox(vbYes);
    EXPECT_EQ(ErrorOf([] { MsgBox("Only OK", vbOKOnly); }), 5);
}

TEST_F(ControlsTest, BeepStatusAndClipboardAreShared) {
    Beep();
    person->ShowStatus("Updating...");
    Clipboard().SetText("a\tb");
    EXPECT_EQ(person->Beeps(), 1);
    EXPECT_THAT(person->Statuses(), ElementsAre("Updating..."));
    EXPECT_EQ(application.Clipboard().GetText(), "a\tb");
    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().GetFormat(vbCFText));
    EXPECT_EQ(Clipboard().GetText(), "");
}

// The default screen is 1024 by 768 pixels at 15 twips each; a taskbar on any edge is cut from the
// work area, e.g. one at the bottom from y 728 leaves 0,0,1024,728.
TEST_F(ControlsTest, ScreenDefaultsAndWorkAreaByTaskbarPlace) {
    EXPECT_EQ(Screen().TwipsPerPixelX(), 15);
    EXPECT_EQ(Screen().Width(), 1024 * 15);
    EXPECT_EQ(Screen().Height(), 768 * 15);
    EXPECT_EQ(Screen().TaskbarWindow(), 0);
    struct Case {
        win32::RECT taskbar;
        win32::RECT work;
    };
    for (const Case& test : std::vector<Case>{{{0, 728, 1024, 768}, {0, 0, 1024, 728}},
                                              {{0, 0, 1024, 30}, {0, 30, 1024, 768}},
                                              {{0, 0, 60, 768}, {60, 0, 1024, 768}},
                                              {{964, 0, 1024, 768}, {0, 0, 964, 768}}}) {
        Screen().Taskbar(test.taskbar);
        win32::RECT area = Screen().WorkArea();
        EXPECT_EQ(std::tie(area.left, area.top, area.right, area.bottom),
                  std::tie(test.work.left, test.work.top, test.work.right, test.work.bottom));
        EXPECT_NE(Screen().TaskbarWindow(), 0);
    }
}

// A tool window adds two 3-pixel frames to the width (12405 + 90 = 12495 twips) and 16 caption, 6
// frame and 19 menu-bar pixels, 615 twips, to the height; centring then gives Left round((15360 -
// 12495) / 2).
TEST_F(ControlsTest, FormGeometryInTwips) {
    form->BorderStyle(vbFixedToolWindow);
    form->ClientSize(12405, 765);
    EXPECT_DOUBLE_EQ(form->ScaleWidth(), 12405);
    EXPECT_DOUBLE_EQ(form->ScaleHeight(), 765);
    EXPECT_DOUBLE_EQ(form->Width(), 12405 + 2 * 3 * 15);
    EXPECT_DOUBLE_EQ(form->Height(), 765 + (16 + 2 * 3 + 19) * 15);  // caption, frame, menu bar

    form->StartUpPosition(vbStartUpScreen);
    form->Show();
    EXPECT_DOUBLE_EQ(form->Left(), std::round((1024 * 15 - form->Width()) / 2));
    EXPECT_DOUBLE_EQ(form->Top(), std::round((768 * 15 - form->Height()) / 2));

    // Maximized, the window spans the screen and refuses a move with error 384; restoring it
    // brings back the earlier client size.
    form->WindowState(vbMaximized);
    EXPECT_DOUBLE_EQ(form->Width(), 1024 * 15);
    EXPECT_EQ(ErrorOf([&] { form->Left(100); }), 384);
    form->WindowState(vbNormal);
    EXPECT_DOUBLE_EQ(form->ScaleWidth(), 12405);
    EXPECT_EQ(ErrorOf([&] { form->Width(-1); }), 380);
    EXPECT_EQ(ErrorOf([&] { form->WindowState(3); }), 380);
}

// An Application made inside a scope is current only until that scope ends; the fixture's
// Application is current again afterwards.
TEST_F(ControlsTest, NestedApplicationIsCurrentUntilItEnds) {
    Application* saved = &application;
    {
        Application nested(std::make_shared<ScriptedDriver>());
        EXPECT_EQ(&Application::Current(), &nested);
    }
    EXPECT_EQ(&Application::Current(), saved);
}

}  // namespace
}  // namespace orvex::forms::testing
