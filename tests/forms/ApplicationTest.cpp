/*
 * Tests virtual-time timers and the life of forms: loading, modal and modeless showing,
 * QueryUnload and Form_Unload refusing a close, activation between windows, and modality. The
 * fixture supplies the Application, a virtual clock read through Now, and a scripted person whose
 * queued clicks, closes and actions run while a modal Show or a DoEvents waits. LoggingForm
 * appends each event name to a shared log, and several tests compare that log entry by entry. In
 * these logs the number after QueryUnload is 0 for a close by the person and 1 for a close from
 * code through Unload.
 */
#include <gmock/gmock.h>

#include "platform/forms/Interaction.h"
#include "platform/runtime/Error.h"
#include "tests/forms/FormsFixture.h"

namespace orvex::forms::testing {
namespace {

using ::testing::ElementsAre;

class TimerTest : public FormsTest {
protected:
    std::vector<std::string> log;
    std::shared_ptr<LoggingForm> form = std::make_shared<LoggingForm>(log);
};

// Intervals of 100 and 250 over 500 ms give poll at 100, 200, 300, 400 and 500 and other at 250
// and 500; at 500 both are due and poll is expected first.
TEST_F(TimerTest, DueTimersFireInOrderOfDueTimeAsVirtualTimePasses) {
    std::vector<std::string> ticks;
    form->tmrPoll.OnTimer = [&] { ticks.push_back("poll@" + std::to_string(Now())); };
    form->tmrOther.OnTimer = [&] { ticks.push_back("other@" + std::to_string(Now())); };
    form->Show();
    form->tmrPoll.Interval(100);
    form->tmrOther.Interval(250);
    form->tmrPoll.Enabled(true);
    form->tmrOther.Enabled(true);

    application.AdvanceTime(500);

    EXPECT_THAT(ticks, ElementsAre("poll@100", "poll@200", "other@250", "poll@300", "poll@400", "poll@500",
                                   "other@500"));
    EXPECT_EQ(Now(), 500);
}

// Poll ticks at 100, switches itself off and switches other on, so other's 30 ms counts from 100
// and it fires at 130; after it switches itself off no timer is left and MillisecondsToNextTimer
// reports -1.
TEST_F(TimerTest, TimerSwitchedOffInItsTickStopsAndOneSwitchedOnInsideAnotherTickStartsThen) {
    std::vector<std::string> ticks;
    form->tmrPoll.Interval(100);
    form->tmrOther.Interval(30);
    form->tmrPoll.OnTimer = [&] {
        ticks.push_back("poll@" + std::to_string(Now()));
        form->tmrPoll.Enabled(false);
        form->tmrOther.Enabled(true);
    };
    form->tmrOther.OnTimer = [&] {
        ticks.push_back("other@" + std::to_string(Now()));
        form->tmrOther.Enabled(false);
    };
    form->Show();
    form->tmrPoll.Enabled(true);

    application.AdvanceTime(1000);

    EXPECT_THAT(ticks, ElementsAre("poll@100", "other@130"));
    EXPECT_EQ(application.MillisecondsToNextTimer(), -1);
}

// Poll is due at 100; other is switched on at 60 with 50 ms, so it is due at 110. Sleep moves the
// clock from 100 to 500 without running timers; DoEvents then runs the overdue other at 500, but
// poll does not re-enter its own tick.
TEST_F(TimerTest, DoEventsInALongTickRunsOtherDueTimersButNeverTheTickingOne) {
    std::vector<std::string> ticks;
    form->tmrPoll.Interval(100);
    form->tmrOther.Interval(50);
    form->tmrPoll.OnTimer = [&] {
        ticks.push_back("poll begins@" + std::to_string(Now()));
        runtime::CurrentClock().Sleep(400);  // a long operation: time passes, no timer runs
        ticks.push_back("slept@" + std::to_string(Now()));
        DoEvents();
        ticks.push_back("poll ends@" + std::to_string(Now()));
        form->tmrPoll.Enabled(false);
    };
    form->tmrOther.OnTimer = [&] {
        ticks.push_back("other@" + std::to_string(Now()));
        form->tmrOther.Enabled(false);
    };
    form->Show();
    form->tmrPoll.Enabled(true);
    application.AdvanceTime(60);
    form->tmrOther.Enabled(true);  // due at 110

    application.AdvanceTime(1000);

    EXPECT_THAT(ticks, ElementsAre("poll begins@100", "slept@500", "other@500", "poll ends@500"));
}

// Both -1 and 65536 are rejected, and the interval keeps its earlier value, 0.
TEST_F(TimerTest, IntervalOutsideItsRangeFailsWith380) {
    for (int32_t interval : {-1, 65536})
        EXPECT_EQ(ErrorOf([&] { form->tmrPoll.Interval(interval); }), 380) << interval;
    EXPECT_EQ(form->tmrPoll.Interval(), 0);
}

class LifeTest : public FormsTest {
protected:
    std::vector<std::string> log;
};

// Both clicks are queued before Show and are carried out while the modal Show waits; cmdExit's
// click unloads the window from code, hence QueryUnload 1, and only then does Show return.
TEST_F(LifeTest, ModalShowReturnsOnlyAfterTheWindowCloses) {
    auto form = std::make_shared<LoggingForm>(log);
    person->Click("frmTest", "cmdOK");
    person->Click("frmTest", "cmdExit");

    form->Show(vbModal);
    log.push_back("Show returned");

    EXPECT_THAT(log, ElementsAre("Load", "Activate", "cmdOK_Click", "cmdExit_Click", "QueryUnload 1", "Unload",
                                 "Show returned"));
    EXPECT_FALSE(form->Loaded());
    EXPECT_TRUE(application.Forms().empty());
}

// With a 1 ms interval the first tick unloads the window, so the modal Show returns with the clock
// at 1.
TEST_F(LifeTest, ModalShowWaitsOnTimersUntilTheWindowUnloadsItself) {
    auto form = std::make_shared<LoggingForm>(log);
    form->tmrPoll.Interval(1);
    form->tmrPoll.OnTimer = [&] { form->Unload(); };
    form->tmrPoll.Enabled(true);

    form->Show(vbModal);

    EXPECT_EQ(Now(), 1);
    EXPECT_FALSE(form->Loaded());
}

// With refuseClose set, QueryUnload cancels both the person's close (0) and Unload (1), which
// returns false; once cleared, the person's close goes through to Unload.
TEST_F(LifeTest, QueryUnloadCancelsAClose) {
    auto form = std::make_shared<LoggingForm>(log);
    form->Show();
    form->refuseClose = true;

    form->PersonClose();
    EXPECT_TRUE(form->Loaded());
    EXPECT_FALSE(form->Unload());
    EXPECT_TRUE(form->Visible());

    form->refuseClose = false;
    form->PersonClose();
    EXPECT_FALSE(form->Loaded());
    EXPECT_THAT(log, ElementsAre("Load", "Activate", "QueryUnload 0", "QueryUnload 1", "QueryUnload 0", "Unload"));
}

// Refusing in Form_Unload leaves the window shown and in Forms, and its timer still runs: 10 ms
// later it has ticked exactly once.
TEST_F(LifeTest, UnloadCancelledInFormUnloadKeepsTheWindowAndItsTimers) {
    auto form = std::make_shared<LoggingForm>(log);
    int ticks = 0;
    form->tmrPoll.Interval(10);
    form->tmrPoll.OnTimer = [&] { ++ticks; };
    form->tmrPoll.Enabled(true);
    form->Show();
    form->refuseUnload = true;

    EXPECT_FALSE(form->Unload());
    application.AdvanceTime(10);

    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Forms().size(), 1u);
}

// Hiding ends the modal Show, but the window stays loaded, and no QueryUnload or Unload is logged.
TEST_F(LifeTest, HidingAModalWindowEndsItsShow) {
    auto form = std::make_shared<LoggingForm>(log);
    person->Do("hide", "frmTest", [](Application&, Form* window) { window->Hide(); });

    form->Show(vbModal);

    EXPECT_TRUE(form->Loaded());
    EXPECT_FALSE(form->Visible());
    EXPECT_THAT(log, ElementsAre("Load", "Activate", "Deactivate"));
}

// The close is held back until tmrPoll is ticking, so it arrives in the DoEvents inside the tick.
// The window is then closing but still exists, because Unload is logged only after the tick ends,
// and the Forms collection held the last reference after form.reset. The expired weak_ptr shows
// the window went once it was unloaded.
TEST_F(LifeTest, CloseAcceptedDuringDoEventsInsideATickTakesEffectWhenTheTickReturns) {
    auto form = std::make_shared<LoggingForm>(log);
    auto state = std::make_unique<int>(0);
    LoggingForm* window = form.get();
    form->tmrPoll.Interval(100);
    form->tmrPoll.OnTimer = [&] {
        log.push_back("tick begins");
        DoEvents();  // the person's close arrives here
        log.push_back(window->Closing() ? "closing" : "open");
        ++*state;    // the tick still works on the window's state
        log.push_back("tick ends");
    };
    form->Show();
    form->tmrPoll.Enabled(true);
    person->Close("frmTest").When([window] { return window->tmrPoll.Ticking(); });
    std::weak_ptr<LoggingForm> watch = form;
    form.reset();  // the Forms collection keeps the shown window alive

    application.Run();

    EXPECT_THAT(log, ElementsAre("Load", "Activate", "tick begins", "QueryUnload 0", "closing", "tick ends", "Unload"));
    EXPECT_EQ(*state, 1);
    EXPECT_TRUE(watch.expired());
}

// Poll ticks at 5 and unloads its window; the 100 ms advanced inside the tick passes other's 10 ms
// due time, yet other never ticks, and the unload leaves it disabled and the window out of Forms.
TEST_F(LifeTest, ClosingWindowFiresNoMoreTimersAndAClosedWindowDropsOutOfForms) {
    auto form = std::make_shared<LoggingForm>(log);
    int ticks = 0;
    form->tmrOther.Interval(10);
    form->tmrOther.OnTimer = [&] { ++ticks; };
    form->tmrPoll.Interval(5);
    form->tmrPoll.OnTimer = [&] {
        form->tmrPoll.Enabled(false);
        form->Unload();
        application.AdvanceTime(100);  // inside the tick: the closing window's timers stay quiet
    };
    form->Show();
    form->tmrOther.Enabled(true);
    form->tmrPoll.Enabled(true);

    application.AdvanceTime(5);

    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(form->Loaded());
    EXPECT_FALSE(form->tmrOther.Enabled());
    EXPECT_EQ(Forms().size(), 0u);
}

// The second window shown takes activation; unloading it hands activation back to the first, which
// logs Deactivate and then Activate again.
TEST_F(LifeTest, ActivationMovesBetweenWindowsAndBackWhenOneCloses) {
    std::vector<std::string> second;
    auto first = std::make_shared<LoggingForm>(log, "frmFirst");
    auto other = std::make_shared<LoggingForm>(second, "frmSecond");
    first->Show();
    other->Show();
    EXPECT_EQ(application.ActiveForm(), other.get());

    other->Unload();

    EXPECT_EQ(Screen().ActiveForm(), first.get());
    EXPECT_THAT(log, ElementsAre("Load", "Activate", "Deactivate", "Activate"));
    EXPECT_THAT(second, ElementsAre("Load", "Activate", "QueryUnload 1", "Unload"));
}

// The scripted step runs during the modal Show of the dialog: the owner refuses input and ignores
// the click, then the dialog is closed, after which the owner takes input again.
TEST_F(LifeTest, WindowBehindAModalWindowTakesNoInput) {
    std::vector<std::string> dialogLog;
    auto owner = std::make_shared<LoggingForm>(log, "frmOwner");
    auto dialog = std::make_shared<LoggingForm>(dialogLog, "frmDialog");
    owner->Show();
    person->Do("check and close", "frmDialog", [&](Application&, Form*) {
        EXPECT_FALSE(owner->TakesInput());
        owner->PersonClick("cmdOK");  // ignored: the owner is behind the modal dialog
        dialog->PersonClose();
    });

    dialog->Show(vbModal);

    EXPECT_EQ(std::count(log.begin(), log.end(), "cmdOK_Click"), 0);
    EXPECT_TRUE(owner->TakesInput());
}

// The queued click names frmOther, which never exists, so the modal Show cannot go on and fails
// with error 5, whose description names the action still waiting.
TEST_F(LifeTest, ScriptedWaitFailsWhenNothingCanHappen) {
    auto form = std::make_shared<LoggingForm>(log);
    person->Click("frmOther", "cmdOK");
    try {
        form->Show(vbModal);
        FAIL();
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), 5);
        EXPECT_THAT(error.Description(), ::testing::HasSubstr("click cmdOK on frmOther"));
    }
}

// Load throws for a window that is not owned by a shared_ptr, such as one created on the stack.
TEST_F(LifeTest, FormNotCreatedByMakeSharedCannotLoad) {
    LoggingForm form(log);
    EXPECT_THROW(form.Load(), runtime::Error);
}

}  // namespace
}  // namespace orvex::forms::testing

namespace orvex::forms::testing {
namespace {

// No fixture here, so the test installs its own virtual clock and ends an Application with two
// windows still loaded, one timer running and one that ran and was switched off. A timer switched
// on after the Application is gone waits instead of failing; the test passes if nothing throws or
// crashes.
TEST(ApplicationLifetime, EndsWithWindowsStillLoadedAndTheirTimersOnOrOnceOn) {
    auto clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock{clock};
    std::vector<std::string> log;
    std::shared_ptr<LoggingForm> kept;
    {
        Application application{std::make_shared<ScriptedDriver>()};
        auto running = std::make_shared<LoggingForm>(log, "frmRunning");
        auto stopped = std::make_shared<LoggingForm>(log, "frmStopped");
        kept = stopped;
        running->Show();
        stopped->Show();
        running->tmrPoll.Interval(100);
        running->tmrPoll.Enabled(true);
        stopped->tmrPoll.Interval(100);
        stopped->tmrPoll.Enabled(true);
        application.AdvanceTime(150);
        stopped->tmrPoll.Enabled(false);
    }
    kept->tmrPoll.Enabled(true);  // no Application now: the timer waits for one
    kept.reset();
    SUCCEED();
}

}  // namespace
}  // namespace orvex::forms::testing
