/*
 * Tests the console driver, the ending of Application::Run on close signals, the common file
 * dialog record and the desktop window calls. ConsoleTest feeds typed answers through an
 * istringstream and reads every prompt back from an ostringstream, each test on a virtual clock
 * installed by ScopedClock. The signal tests raise SIGTERM, SIGHUP or SIGINT while the program's
 * loop listens, then check the order of each window's events as Run winds down. One test forks a
 * child instead, to see a signal outside that loop end the process. CommonDialogTest fills an
 * OPENFILENAMEA record, lets the scripted person from FormsTest answer the dialog, and checks how
 * the buffers, offsets and flags come back.
 */
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/ConsoleDriver.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/WindowSystem.h"
#include "tests/forms/FormsFixture.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::forms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A console person whose terminal is a pair of string streams.
class ConsoleTest : public ::testing::Test {
protected:
    // Declared before scopedClock, because members are built in declaration order and ScopedClock
    // needs the clock to exist when it takes it.
    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock{clock};
    // Each case refills input and makes a new driver; output gathers every prompt the driver
    // writes.
    std::istringstream input;
    std::ostringstream output;
};

TEST_F(ConsoleTest, MessageBoxIsAnsweredFromTheInputStream) {
    struct Case {
        const char* typed;
        int32_t style;
        int32_t expected;
    };
    // An empty line takes the default button, so "\n" with vbDefaultButton2 gives vbNo. A line
    // that is no answer is skipped and the next one is read, so "maybe" then "2" gives vbNo.
    const std::vector<Case> cases = {
        {"n\n", vbYesNo, vbNo},          {"Yes\n", vbYesNo, vbYes},
        {"maybe\n2\n", vbYesNo, vbNo},   {"\n", vbYesNo + vbDefaultButton2, vbNo},
        {"retry\n", vbAbortRetryIgnore, vbRetry},
        {"", vbYesNoCancel + vbDefaultButton3, vbCancel},  // the input has ended: the default button
    };
    for (const Case& test : cases) {
        // clear() drops the eof state left by the previous case. Without it the new text would
        // read as ended input, and every case would take its default button.
        input.clear();
        input.str(test.typed);
        output.str({});
        // A new Application for each case, so MsgBox goes to a driver that reads this case's text.
        Application application(std::make_shared<ConsoleDriver>(input, output));
        EXPECT_EQ(MsgBox("Discard changes?", test.style, "Exit"), test.expected) << test.typed;
        // The prompt shows the title in brackets before the message.
        EXPECT_THAT(output.str(), HasSubstr("[Exit] Discard changes?"));
    }
}

TEST_F(ConsoleTest, WithoutATerminalTheDefaultButtonIsTakenAndDialogsAreCancelled) {
    input.str("y\n/tmp/chosen.xml\n");
    // The false argument makes the driver act as if no terminal is attached. The "y" and the path
    // waiting in input are never read, so the message box takes default button 2 (vbNo) and the
    // dialog is cancelled.
    auto console = std::make_shared<ConsoleDriver>(input, output, false);
    Application application(console);
    EXPECT_EQ(MsgBox("Discard changes?", vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_TRUE(console->FileDialog({false, "Open XML File", "C:\\Desktop", {}, 1, {}, {}, 0}).Cancelled());
    Beep();
    application.Person().ShowStatus("Updating...");
    // Beep and ShowStatus still write to output without a terminal: a BEL character, then the
    // status text and a newline.
    EXPECT_THAT(output.str(), HasSubstr("\aUpdating...\n"));
}

TEST_F(ConsoleTest, FileDialogReadsAPathOrAnEmptyLineToCancel) {
    input.str("C:\\Data\\orders.xml\n\n");
    ConsoleDriver console(input, output);
    FileDialogRequest request{true, "Save XML File", "C:\\Data", {}, 1, "orders.xml", "xml", 0};
    EXPECT_THAT(console.FileDialog(request).Files, ElementsAre("C:\\Data\\orders.xml"));
    // The second call reads the empty line left after the path, and an empty line cancels.
    EXPECT_TRUE(console.FileDialog(request).Cancelled());
    // The save prompt names the title, the initial folder and the proposed file name.
    EXPECT_THAT(output.str(), HasSubstr("[Save XML File] in C:\\Data, proposed orders.xml"));
}

// A window that refuses to close while it has work, and counts down that work on a timer.
class BusyForm : public LoggingForm {
public:
    // ticks is the number of timer firings the window must see before it lets itself close.
    BusyForm(std::vector<std::string>& log, std::string name, int ticks)
        : LoggingForm(log, std::move(name)), ticksLeft(ticks) {
        tmrWork.OnTimer = [this] {
            // The timer disables itself when the count reaches zero, so no further events are due
            // and Run can end once the window closes.
            if (--ticksLeft == 0) tmrWork.Enabled(false);
        };
    }
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override {
        LoggingForm::Form_QueryUnload(Cancel, UnloadMode);
        // The request is logged first, so a refused attempt still shows in the log; -1 keeps the
        // window open while work remains.
        if (ticksLeft > 0) Cancel = -1;
    }
    int ticksLeft;
    // Built after ticksLeft, in declaration order. OnTimer is attached in the constructor body,
    // once both members exist.
    Timer tmrWork{*this, "tmrWork", 1000};
};

TEST_F(ConsoleTest, EndSignalsAskEveryWindowToCloseAndARefusingWindowEndsOnceItsWorkIsDone) {
    struct Case {
        int signal;
        const char* mode;
    };
    // The expected QueryUnload mode is 2 for SIGHUP and 3 for SIGTERM and SIGINT.
    for (const Case c : {Case{SIGTERM, "QueryUnload 3"}, Case{SIGHUP, "QueryUnload 2"}, Case{SIGINT, "QueryUnload 3"}}) {
        std::ostringstream errors;
        // The fourth argument receives the refusal message that is checked at the end.
        Application application(std::make_shared<ConsoleDriver>(input, output, true, errors));
        std::vector<std::string> first, second, busy;
        auto one = std::make_shared<LoggingForm>(first, "frmOne");
        auto two = std::make_shared<LoggingForm>(second, "frmTwo");
        auto worker = std::make_shared<BusyForm>(busy, "frmBusy", 3);
        worker->Caption("Busy window");
        for (auto form : {std::shared_ptr<Form>(one), std::shared_ptr<Form>(two), std::shared_ptr<Form>(worker)})
            form->Show();
        {
            // Within this scope the raised signal becomes a request to close the windows, not the
            // end of the test process. CloseSignalsOutsideTheLoop shows the other case.
            const CloseSignals::Listening inTheLoop;  // as when the signal comes while the loop runs
            std::raise(c.signal);
        }

        application.Run();  // ends when the last window has closed

        // frmOne and frmTwo log Deactivate when the next window is shown and takes activation. The
        // worker is shown last and logs none.
        EXPECT_THAT(first, ElementsAre("Load", "Activate", "Deactivate", c.mode, "Unload"));
        EXPECT_THAT(second, ElementsAre("Load", "Activate", "Deactivate", c.mode, "Unload"));
        // Refused once while its timer had work; asked again once nothing was left to run.
        EXPECT_THAT(busy, ElementsAre("Load", "Activate", c.mode, c.mode, "Unload"));
        // All three ticks ran before the second request, which the worker then accepted.
        EXPECT_EQ(worker->ticksLeft, 0);
        // The message names the window by its Caption, not by its name.
        EXPECT_EQ(errors.str(), std::string("The window \"Busy window\" refused to close on ") +
                                    (c.signal == SIGHUP ? "SIGHUP" : c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                    ": the program goes on and ends once its windows can close\n");
    }
}

// A handler that lets events through with DoEvents is not interrupted by the request to end: its window
// is asked once the handler has returned to the loop, so its timer may still tick while a question waits.
TEST_F(ConsoleTest, ASignalThatComesWhileAHandlerRunsDoEventsWaitsForTheLoop) {
    std::ostringstream errors;
    Application application(std::make_shared<ConsoleDriver>(input, output, true, errors));
    std::vector<std::string> log;
    auto form = std::make_shared<LoggingForm>(log);
    Timer tmrWork(*form, "tmrWork", 100);
    // The handler disables its own timer first, so the DoEvents inside it cannot run the handler
    // again.
    tmrWork.OnTimer = [&] {
        tmrWork.Enabled(false);
        log.push_back("tick");
        std::raise(SIGTERM);
        DoEvents();
        log.push_back("tick done");
    };
    form->Show();

    // No Listening scope here: the signal raised inside the handler still becomes a close request
    // rather than killing the process, because Run is what listens.
    application.Run();

    EXPECT_THAT(log, ElementsAre("Load", "Activate", "tick", "tick done", "QueryUnload 3", "Unload"));
}

TEST(CloseSignalsOutsideTheLoop, ASignalOutsideTheProgramsLoopHasItsUsualEffect) {
    // A host that made an Application on the console and waits in a loop of its own: the signal ends it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Only the child makes the Application and signals itself, so the test process is never
    // signalled.
    if (child == 0) {
        std::istringstream none;
        std::ostringstream shown;
        // The child never calls Run, so its signal comes outside the program's loop.
        Application application(std::make_shared<ConsoleDriver>(none, shown, false));
        ::kill(::getpid(), SIGTERM);
        ::_exit(0);  // reached only when the signal was swallowed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFSIGNALED with SIGTERM shows the signal's default action ended the child; a normal exit
    // status would mean the Application swallowed it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// The common dialogs' record, answered by the scripted person.
class CommonDialogTest : public FormsTest {
protected:
    // Builds the record as a caller would. lpstrFile holds the proposed name padded with NULs to
    // maxFile bytes, and nMaxFile matches that size, so the dialog knows how much room the buffer
    // has.
    OPENFILENAMEA Record(const std::string& proposed = {}, uint32_t maxFile = 260) {
        OPENFILENAMEA record;
        // The dialog accepts 76; a record with 12 is refused with CDERR_STRUCTSIZE in the failure
        // test.
        record.lStructSize = 76;
        // The explicit length keeps the embedded NULs, where construction from a plain char
        // pointer would stop at the first one.
        record.lpstrFilter = std::string("XML Files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0\0", 43);
        record.nFilterIndex = 1;
        record.lpstrFile = proposed;
        record.lpstrFile.resize(maxFile, '\0');
        record.nMaxFile = maxFile;
        record.lpstrFileTitle.assign(130, '\0');
        record.nMaxFileTitle = 130;
        record.lpstrInitialDir = "C:\\Data";
        record.lpstrTitle = "Open XML File";
        record.lpstrDefExt = ".xml";
        return record;
    }
};

TEST_F(CommonDialogTest, ChosenFileFillsTheRecord) {
    // The answer has no extension, so the default extension ".xml" is added to it.
    person->AnswerFileDialog("C:\\Data\\orders");
    OPENFILENAMEA record = Record("old.xml");

    ASSERT_EQ(GetOpenFileNameA(record), 1);

    EXPECT_EQ(record.lpstrFile.substr(0, record.lpstrFile.find('\0')), "C:\\Data\\orders.xml");
    // The buffer keeps its full size of 260; only its leading bytes are overwritten.
    EXPECT_EQ(record.lpstrFile.size(), 260u);
    // Offsets count from the buffer start in "C:\Data\orders.xml": the name begins after
    // "C:\Data\" at 8. The dot is at 14, so the extension begins at 15.
    EXPECT_EQ(record.nFileOffset, 8);
    EXPECT_EQ(record.nFileExtension, 15);
    EXPECT_EQ(record.lpstrFileTitle.substr(0, record.lpstrFileTitle.find('\0')), "orders.xml");
    // The name took the default extension, so OFN_EXTENSIONDIFFERENT stays clear.
    EXPECT_EQ(record.Flags & OFN_EXTENSIONDIFFERENT, 0u);
    const ShownItem& shown = person->Shown().back();
    EXPECT_EQ(shown.What, ShownItem::Kind::OpenDialog);
    EXPECT_EQ(shown.Dialog.Title, "Open XML File");
    EXPECT_EQ(shown.Dialog.InitialFolder, "C:\\Data");
    EXPECT_EQ(shown.Dialog.ProposedName, "old.xml");
    EXPECT_EQ(shown.Dialog.Filters.size(), 2u);
    // The filter string arrives as description and pattern pairs, two here.
    EXPECT_EQ(shown.Dialog.Filters[0].second, "*.xml");
}

TEST_F(CommonDialogTest, CancelAndFailuresReturnZeroWithTheExtendedError) {
    OPENFILENAMEA record = Record();
    // With no answer queued, the scripted person cancels.
    EXPECT_EQ(GetOpenFileNameA(record), 0);
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";

    const std::string longName = "C:\\A\\much-too-long-a-name.xml";
    person->AnswerFileDialog(longName);
    record = Record({}, 10);
    EXPECT_EQ(GetOpenFileNameA(record), 0);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // On FNERR_BUFFERTOOSMALL the first two bytes hold the required size, low byte first. That is
    // the name's 29 characters plus a terminating NUL: 30.
    EXPECT_EQ(static_cast<unsigned char>(record.lpstrFile[0]) + 256 * static_cast<unsigned char>(record.lpstrFile[1]),
              static_cast<int>(longName.size() + 1));

    record = Record();
    record.lStructSize = 12;
    EXPECT_EQ(GetOpenFileNameA(record), 0);
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

    // The answer's third field makes the dialog itself fail with that code.
    person->AnswerFileDialog(FileDialogAnswer{{}, 0, CDERR_DIALOGFAILURE});
    record = Record();
    EXPECT_EQ(GetSaveFileNameA(record), 0);
    EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
}

TEST_F(CommonDialogTest, SaveAsksBeforeReplacingAnExistingFile) {
    std::string existing = (orvex::testing::TestEnvironment::Scratch() / "orders.xml").string();
    std::ofstream(existing) << "<Root/>";
    // Answers are used in order. The first path is declined with No at the replace prompt, so the
    // dialog is shown again. The second is accepted with Yes.
    person->AnswerFileDialog(existing);
    person->AnswerMessageBox(vbNo);
    person->AnswerFileDialog(existing);
    person->AnswerMessageBox(vbYes);
    OPENFILENAMEA record = Record();
    record.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES;

    ASSERT_EQ(GetSaveFileNameA(record), 1);

    EXPECT_EQ(record.lpstrFile.substr(0, existing.size() + 1), existing + '\0');
    EXPECT_THAT(person->MessageBoxes(), ElementsAre(existing + " already exists.\r\nDo you want to replace it?",
                                                    existing + " already exists.\r\nDo you want to replace it?"));
    // Four items were shown: dialog, prompt, dialog, prompt.
    EXPECT_EQ(person->Shown().size(), 4u);
}

TEST_F(CommonDialogTest, MultiSelectReturnsTheFolderAndTheNames) {
    person->AnswerFileDialog(FileDialogAnswer{{"C:\\Data\\a.xml", "C:\\Data\\b.xml"}, 2, 0});
    OPENFILENAMEA record = Record();
    record.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;

    ASSERT_EQ(GetOpenFileNameA(record), 1);

    // With multi-select the buffer holds the folder, then each name, every one NUL-terminated, and
    // one more NUL at the end. That makes 21 bytes, and byte 21 is checked to be NUL as well.
    EXPECT_EQ(record.lpstrFile.substr(0, 22), std::string("C:\\Data\0a.xml\0b.xml\0\0", 21) + '\0');
    // The first name starts right after "C:\Data" and its NUL, at 8.
    EXPECT_EQ(record.nFileOffset, 8);
    EXPECT_EQ(record.nFilterIndex, 2);
}

TEST_F(CommonDialogTest, DesktopWindowCallsSeeTheApplicationsWindows) {
    std::vector<std::string> log;
    auto form = std::make_shared<LoggingForm>(log);
    form->StartUpPosition(vbStartUpManual);
    // The expected rectangle implies 15 units per pixel. Left 1500 becomes 100, top 3000 becomes
    // 200, right is 100 + 4500/15 = 400, and bottom is 200 + 1500/15 = 300.
    form->Move(1500, 3000, 4500, 1500);
    form->Show();

    win32::RECT rectangle{};
    ASSERT_TRUE(win32::GetWindowRect(form->hWnd(), &rectangle));
    EXPECT_EQ(std::tie(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom), std::make_tuple(100, 200, 400, 300));
    // FindWindowA finds the taskbar only after Screen().Taskbar has set its rectangle.
    EXPECT_EQ(win32::FindWindowA("Shell_TrayWnd", ""), 0) << "no taskbar unless configured";
    Screen().Taskbar(win32::RECT{0, 728, 1024, 768});
    ASSERT_TRUE(win32::GetWindowRect(win32::FindWindowA("Shell_TrayWnd", ""), &rectangle));
    EXPECT_EQ(rectangle.top, 728);

    EXPECT_EQ(win32::GetActiveWindow(), form->hWnd());
    // A null window handle invalidates every window, which here repaints the one form once.
    EXPECT_TRUE(win32::InvalidateRect(0, nullptr, win32::FALSE));
    EXPECT_EQ(form->Repaints(), 1);
    EXPECT_NE(win32::SetFocus(form->txtName.hWnd()), 0);
    EXPECT_EQ(Screen().ActiveControl(), &form->txtName);
    form->txtName.Enabled(false);
    // A disabled control refuses the focus, and SetFocus returns 0.
    EXPECT_EQ(win32::SetFocus(form->txtName.hWnd()), 0);

    // Configure changes the screen size that GetSystemMetrics reports.
    Screen().Configure(800, 600);
    EXPECT_EQ(win32::GetSystemMetrics(win32::SM_CXSCREEN), 800);
}

TEST(DesktopTest, WithoutAnApplicationTheDesktopIsEmptyAndMetricsAreBack) {
    EXPECT_EQ(win32::GetActiveWindow(), 0);
    // With no Application alive, the width reads 1024 even though another test configured 800
    // under its own Application.
    EXPECT_EQ(win32::GetSystemMetrics(win32::SM_CXSCREEN), 1024);
}

}  // namespace
}  // namespace orvex::forms::testing
