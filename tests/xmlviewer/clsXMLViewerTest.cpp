/*
 * Drives clsXMLViewer end to end through a scripted person. Most tests first queue clicks, key
 * presses and answers for dialogs and message boxes, then make the blocking LoadFile or LoadText
 * call; the modal viewer window runs the queued actions in order during that call. The window, the
 * stored settings, the host's record and the files on disk are checked after the call returns or
 * inside queued actions. A Host advised in the fixture records every text offered through
 * SaveRequested and can replace that text or cancel the save.
 */
#include "xmlviewer/clsXMLViewer.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Settings.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestEnvironment.h"
#include "tests/xmlviewer/ViewerTestHost.h"

// Printing goes through cairo, whose font configuration is allocated once and never freed: not a leak
// the sanitizer build should report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orvex::xmlviewer {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using testing::ReadFile;
using testing::ViewerTest;
using testing::WriteFile;

// Application key under which the window stores its settings; Setting reads the "XMLViewer"
// section of it and ForgetSettings deletes the whole key.
constexpr const char* App = "Tolvane, Ltd\\ORVEXXMLViewer";
// Name that queued actions use to find the viewer window.
constexpr const char* Window = "frmXMLViewer";
const std::string Orders = "<orders><order id=\"1\" state=\"open\"/></orders>";
// The grid has one fixed row, so the four data rows orders, order, id and state sit at rows 1 to
// 4, and the id attribute is row 3; its value is in column 1.
constexpr int32_t IdRow = 3;  // orders, order, id, state

// A host that listens to SaveRequested and answers as told.
class Host : public clsXMLViewerEvents {
public:
    // Each text the viewer offered, one entry per SaveRequested call, in call order.
    std::vector<std::string> received;
    // When set, this overwrites the offered text, so the viewer goes on with this text instead.
    std::optional<std::string> replacement;
    // Copied into Cancel on every request; TheHostsAnswerDecidesWhatIsWritten shows that true
    // stops the save before any save dialog appears.
    bool cancel = false;

    // The text is recorded before it is replaced, so received holds what the viewer offered and
    // not the host's answer.
    void SaveRequested(std::string& ChangedXML, bool& Cancel) override {
        received.push_back(ChangedXML);
        if (replacement) ChangedXML = *replacement;
        Cancel = cancel;
    }
};

// Queued actions receive the window as a plain form; the cast holds only for actions queued
// against Window.
frmXMLViewer& Viewer(forms::Form* form) { return static_cast<frmXMLViewer&>(*form); }

class ViewerClass : public ViewerTest {
protected:
    // Declared before viewer, so it is destroyed after viewer, whose Advise call is given its
    // address.
    Host host;
    clsXMLViewer viewer;
    fs::path file = TestEnvironment::Scratch() / "orders.xml";

    ViewerClass() {
        // Advised before any load, so every window this viewer opens reports its saves to host.
        viewer.Advise(&host);
        // Each test starts from the Orders text, whatever an earlier test saved over the file.
        WriteFile(file, Orders);
    }

    // Window of the latest load. Call it only after a LoadFile or LoadText, because each load
    // replaces the window that Viewer returns, as the modeless test shows.
    frmXMLViewer& Last() const { return *viewer.Viewer(); }
    static std::string Setting(const std::string& key) { return forms::GetSetting(App, "XMLViewer", key, "<none>"); }
    // The whole application key is deleted, but only when the section holds settings. Loops call
    // this so that each case starts with nothing stored.
    static void ForgetSettings() {
        if (forms::GetAllSettings(App, "XMLViewer").IsEmpty()) return;
        forms::DeleteSetting(App);
    }
    // Opens the value cell of a row for editing and types the text; the edit is committed or left open.
    forms::ScriptedDriver::Action& EditValue(int32_t row, std::string text, bool commit) {
        // The action is only queued; the edit happens once the window is open. With commit false
        // the editor is left open when the next action runs, and
        // AnEditedValueChangesTheDocumentSurvivesViewSwitchesAndIsSaved relies on that open edit
        // still reaching the document.
        return person->Do("edit a value", Window, [row, text, commit](forms::Application&, forms::Form* form) {
            flexgrid::FlexGrid& grid = Viewer(form).Grid();
            grid.Row(row);
            grid.Col(1);
            grid.EditCell();
            grid.EditText(text);
            if (commit) grid.FinishEditing();
        });
    }
    // Keeps open and save dialogs in the order shown. The record holds every earlier dialog, so
    // tests compare sizes before and after a call.
    std::vector<forms::ShownItem> Dialogs() const {
        std::vector<forms::ShownItem> dialogs;
        for (const forms::ShownItem& item : person->Shown()) {
            if (item.What == forms::ShownItem::Kind::OpenDialog || item.What == forms::ShownItem::Kind::SaveDialog) {
                dialogs.push_back(item);
            }
        }
        return dialogs;
    }
};

TEST_F(ViewerClass, AFileIsShownAsAReadOnlyGridUntilExit) {
    // Exit is queued before the load because LoadFile does not return until the window closes.
    person->Click(Window, "cmdExit");
    viewer.LoadFile(file.string());

    frmXMLViewer& window = Last();
    EXPECT_FALSE(window.Loaded());
    EXPECT_EQ(window.Caption(), "XMLViewer - " + file.string());
    EXPECT_TRUE(window.mnuViewAsGrid.Checked());
    EXPECT_TRUE(window.grd.Extender().Visible());
    EXPECT_FALSE(window.txtXML.Visible());
    EXPECT_TRUE(window.txtXML.Locked());
    EXPECT_TRUE(window.cmdPrint.Enabled());
    EXPECT_FALSE(window.cmdSave.Visible());
    // The height is 7575 without editing; with editing allowed it is 7095, as the save test
    // checks.
    EXPECT_EQ(window.grd.Extender().Height(), 7575);
    EXPECT_EQ(window.txtXML.Height(), 7575);
    EXPECT_EQ(window.Grid().Rows(), 5);
    EXPECT_EQ(window.Grid().FontName(), "Tahoma");
    EXPECT_TRUE(person->MessageBoxes().empty());
    // The designed client area of 7290 twips, inside a sizable border of 4 pixels on each side.
    EXPECT_EQ(window.ScaleWidth(), 7290);
    // 7410 is the client width 7290 plus 120 twips of border, 60 on each side.
    EXPECT_EQ(Setting("FormWidth"), "7410");
    EXPECT_TRUE(host.received.empty());
}

// In every case the window closes on its own, so no action is queued, and no message box appears
// in any case.
TEST_F(ViewerClass, NothingToShowClosesTheWindowAtOnceWithoutAMessage) {
    struct Case {
        const char* what;
        std::function<void(clsXMLViewer&)> call;
        std::string caption;
        size_t openDialogs;
    };
    // This path is never created, so loading it fails.
    const std::string missing = (TestEnvironment::Scratch() / "missing.xml").string();
    // Files that never end: a named pipe nobody writes to and a device.
    const fs::path pipe = TestEnvironment::Scratch() / "pipe.xml", device = TestEnvironment::Scratch() / "zero.xml";
    // A fifo with no writer: the test can only finish if the viewer never waits forever on it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", device);
    // Only the two calls with no name and no text ask through an open dialog; the others load
    // directly. The caption carries the file name whenever one was given.
    const Case cases[] = {
        {"empty name", [](clsXMLViewer& v) { v.LoadFile(); }, "XMLViewer", 1},
        {"empty text", [](clsXMLViewer& v) { v.LoadText("", true); }, "XMLViewer", 1},
        {"missing file", [&](clsXMLViewer& v) { v.LoadFile(missing); }, "XMLViewer - " + missing, 0},
        {"named pipe", [&](clsXMLViewer& v) { v.LoadFile(pipe.string()); }, "XMLViewer - " + pipe.string(), 0},
        {"device", [&](clsXMLViewer& v) { v.LoadFile(device.string()); }, "XMLViewer - " + device.string(), 0},
        {"broken text", [](clsXMLViewer& v) { v.LoadText("<a><b></a>"); }, "XMLViewer", 0},
    };
    for (const Case& c : cases) {
        // Clearing first means that a FormLeft found afterwards was written by this case.
        ForgetSettings();
        size_t dialogsBefore = Dialogs().size();
        c.call(viewer);
        EXPECT_FALSE(Last().Loaded()) << c.what;
        EXPECT_EQ(Last().Caption(), c.caption) << c.what;
        // The dialog record spans all cases, so each case counts only its own difference.
        EXPECT_EQ(Dialogs().size() - dialogsBefore, c.openDialogs) << c.what;
        EXPECT_NE(Setting("FormLeft"), "<none>") << c.what;  // the placement is stored all the same
    }
    EXPECT_TRUE(person->MessageBoxes().empty());
    // front is the dialog from the "empty name" case, which is the first dialog shown in this
    // test.
    const forms::FileDialogRequest open = Dialogs().front().Dialog;
    EXPECT_FALSE(open.Save);
    EXPECT_EQ(open.Title, "Open XML File");
    EXPECT_EQ(open.DefaultExtension, "xml");
    // The request's folder is converted with Paths::ToLinux before it is compared with the test
    // folder.
    EXPECT_EQ(win32::Paths::ToLinux(open.InitialFolder), TestEnvironment::Folder() / "desktop");
    EXPECT_EQ(open.Filters, (std::vector<std::pair<std::string, std::string>>{{"XML Files (*.xml)", "*.xml"}}));
}

TEST_F(ViewerClass, AFailingOpenDialogIsReportedAndTheWindowCloses) {
    // The dialog is answered with an error code instead of a file; the code's name becomes the
    // message text, and the window closes without loading.
    forms::FileDialogAnswer failure;
    failure.ErrorCode = forms::CDERR_DIALOGFAILURE;
    person->AnswerFileDialog(failure);
    viewer.LoadFile();
    EXPECT_FALSE(Last().Loaded());
    EXPECT_EQ(person->MessageBoxes(), std::vector<std::string>{"CDERR_DIALOGFAILURE"});
    EXPECT_EQ(person->Shown().back().Title, "XMLViewer");
}

TEST_F(ViewerClass, TheOpenDialogsChoiceIsShown) {
    // LoadText with no text asks for a file through the open dialog, answered here with the orders
    // file; the file's text comes back with "\r\n" appended.
    person->AnswerFileDialog(file.string());
    person->Click(Window, "cmdExit");
    viewer.LoadText();
    EXPECT_EQ(Last().Caption(), "XMLViewer - " + file.string());
    EXPECT_EQ(Last().XMLText(), Orders + "\r\n");
}

TEST_F(ViewerClass, AFileThatDoesNotParseIsShownAsItsRawText) {
    WriteFile(file, "<orders><order>");
    // The view is switched to text before Exit. The first message comes from filling the grid and
    // the second from the switch; the text view then shows the file byte for byte.
    person->Click(Window, "mnuViewAsText");
    person->Click(Window, "cmdExit");
    viewer.LoadFile(file.string());
    EXPECT_EQ(person->MessageBoxes(), (std::vector<std::string>{"No valid document to load.", "Failed to parse XML."}));
    EXPECT_EQ(Last().txtXML.Text(), "<orders><order>");
    EXPECT_TRUE(Last().txtXML.Visible());
}

// A file that declares an encoding the system does not know is no document in either view: opened in
// the grid or in the text view, and switched to the other, it shows as its raw text and never as rows.
TEST_F(ViewerClass, AnUnknownEncodingIsRefusedByBothViewsAlike) {
    const std::string raw = "<?xml version=\"1.0\" encoding=\"X-NONE\"?>\n<orders><order id=\"1\"/></orders>";
    WriteFile(file, raw);
    // Two passes, opening first in the grid and then in the text view.
    for (const char* first : {"mnuViewAsGrid", "mnuViewAsText"}) {
        const bool gridFirst = std::string(first) == "mnuViewAsGrid";
        // Both settings are saved before the load, so the window opens in the view named by first.
        forms::SaveSetting(App, "XMLViewer", "mnuViewAsGrid", gridFirst ? "True" : "False");
        forms::SaveSetting(App, "XMLViewer", "mnuViewAsText", gridFirst ? "False" : "True");
        // Checked right after opening, before the switch below.
        person->Do("look", Window, [&](forms::Application&, forms::Form* form) {
            frmXMLViewer& window = Viewer(form);
            // Row count equal to the fixed row count means the grid holds no data rows.
            EXPECT_EQ(window.Grid().Rows(), window.Grid().FixedRows()) << first;
            if (!gridFirst) {
                EXPECT_EQ(window.txtXML.Text(), raw);
            }
        });
        person->Click(Window, gridFirst ? "mnuViewAsText" : "mnuViewAsGrid");
        person->Click(Window, "cmdExit");
        viewer.LoadFile(file.string());
        EXPECT_EQ(Last().txtXML.Text(), raw) << first;
        EXPECT_TRUE(Last().txtXML.Visible()) << first;
        EXPECT_EQ(Last().Grid().Rows(), Last().Grid().FixedRows()) << first;
    }
    // The grid-first pass accounts for the first two messages and the text-first pass for the
    // third.
    EXPECT_EQ(person->MessageBoxes(), (std::vector<std::string>{"No valid document to load.", "Failed to parse XML.",
                                                                "Failed to parse XML."}));
}

TEST_F(ViewerClass, AnEditedValueChangesTheDocumentSurvivesViewSwitchesAndIsSaved) {
    const fs::path target = TestEnvironment::Scratch() / "saved.xml";
    WriteFile(target, "<older>" + std::string(500, 'x') + "</older>");  // replaced whole, longer than the new text
    // The edit is left uncommitted; the value 42 in the saved text shows it carried through both
    // view switches.
    EditValue(IdRow, "42", false);
    person->Click(Window, "mnuViewAsText");
    person->Click(Window, "mnuViewAsGrid");
    person->AnswerFileDialog(target.string());
    // The click waits until cmdSave reports enabled.
    person->Click(Window, "cmdSave").When([&] { return Last().cmdSave.Enabled(); });
    // true allows editing, which gives the 7095 heights checked below.
    viewer.LoadFile(file.string(), true);

    frmXMLViewer& window = Last();
    EXPECT_FALSE(window.Loaded());
    ASSERT_EQ(host.received.size(), 1u);
    // The host gets the document with one "\r\n"; the file written gets a second "\r\n", as the
    // next check shows.
    const std::string edited = "<orders><order id=\"42\" state=\"open\"/></orders>\r\n";
    EXPECT_EQ(host.received[0], edited);
    EXPECT_EQ(ReadFile(target), edited + "\r\n");
    // After the save the window's file name is the chosen target, and Save is disabled again.
    EXPECT_EQ(window.XMLFileName, target.string());
    EXPECT_EQ(window.Grid().TextMatrix(IdRow, 1), "42");
    EXPECT_FALSE(window.cmdSave.Enabled());
    EXPECT_EQ(window.grd.Extender().Height(), 7095);
    EXPECT_EQ(window.txtXML.Height(), 7095);

    const forms::FileDialogRequest save = Dialogs().back().Dialog;
    EXPECT_TRUE(save.Save);
    EXPECT_EQ(save.Title, "Save XML File");
    EXPECT_EQ(save.Flags, 0x280006u);
    // The save dialog proposes the opened file's name and its folder with a trailing slash.
    EXPECT_EQ(save.ProposedName, "orders.xml");
    EXPECT_EQ(save.InitialFolder, file.parent_path().string() + "/");
    // The grid was the last view checked, so that is the view stored.
    EXPECT_EQ(Setting("mnuViewAsGrid"), "True");
    EXPECT_EQ(Setting("mnuViewAsText"), "False");
}

// Leaving the grid, the tree is written as text and indented. A value whose text no parser reads back
// (a control character) makes the text view show that text as it is, with the parse message, and
// leaves no document behind.
TEST_F(ViewerClass, AnEditedValueThatDoesNotReadBackLeavesTheTextViewWithoutADocument) {
    // The literal is split because "\x01b" would be read as one hex escape; this way the value is
    // the three characters a, 0x01 and b.
    EditValue(IdRow, "a\x01" "b", false);
    person->Click(Window, "mnuViewAsText");
    person->Do("look", Window, [](forms::Application&, forms::Form* form) {
        frmXMLViewer& window = Viewer(form);
        // With no Document, the text view holds only the raw text.
        EXPECT_EQ(window.Document, nullptr);
        EXPECT_EQ(window.txtXML.Text(), "<orders><order id=\"a\x01" "b\" state=\"open\"/></orders>\r\n");
        EXPECT_TRUE(window.txtXML.Visible());
        EXPECT_EQ(window.Grid().Rows(), window.Grid().FixedRows());
    });
    // Closing with a changed document asks "Discard changes?"; the window closes, and the text
    // view remains the stored view.
    person->Close(Window);
    viewer.LoadFile(file.string(), true);
    EXPECT_EQ(person->MessageBoxes(), (std::vector<std::string>{"Failed to parse XML.", "Discard changes?"}));
    EXPECT_EQ(Setting("mnuViewAsText"), "True");
}

TEST_F(ViewerClass, TheHostsAnswerDecidesWhatIsWritten) {
    struct Case {
        const char* what;
        std::optional<std::string> replacement;
        bool cancel;
        std::optional<std::string> written;
    };
    // No save dialog is answered in the cancel case, and its dialog count of zero shows the host
    // is asked before the save dialog.
    const Case cases[] = {
        {"own text", std::string("<mine/>"), false, std::string("<mine/>\r\n")},
        {"cancel", std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const fs::path target = TestEnvironment::Scratch() / (std::string(c.what) + ".xml");
        host.replacement = c.replacement;
        host.cancel = c.cancel;
        size_t dialogsBefore = Dialogs().size();
        // The dialog is answered only where a file is expected; each case writes to its own file,
        // named after the case.
        if (c.written) person->AnswerFileDialog(target.string());
        EditValue(IdRow, "7", true);
        person->PressKey(Window, forms::vbKeyEscape);  // Esc presses Save
        // Each pass opens a new window with editing allowed.
        viewer.LoadFile(file.string(), true);
        EXPECT_FALSE(Last().Loaded()) << c.what;
        EXPECT_EQ(Dialogs().size() - dialogsBefore, c.written ? 1u : 0u) << c.what;
        EXPECT_EQ(fs::exists(target), c.written.has_value()) << c.what;
        if (c.written) {
            EXPECT_EQ(ReadFile(target), *c.written);
            // The window's text becomes the host's replacement exactly, while the file gets "\r\n"
            // added.
            EXPECT_EQ(Last().XMLText(), *c.replacement);
        }
    }
    // Neither the cancel nor the write raises a message box.
    EXPECT_TRUE(person->MessageBoxes().empty());
}

TEST_F(ViewerClass, UnsavedChangesAskBeforeTheWindowCloses) {
    EditValue(IdRow, "8", true);
    // The save dialog is cancelled after the host was asked, so nothing is written.
    person->CancelFileDialog();
    person->Click(Window, "cmdSave");
    // The answers are used in queue order: No keeps the window open for the second close, and Yes
    // lets it close.
    person->Close(Window);
    person->Close(Window);
    person->AnswerMessageBox(forms::vbNo);
    person->AnswerMessageBox(forms::vbYes);
    viewer.LoadFile(file.string(), true);
    EXPECT_EQ(person->MessageBoxes(), (std::vector<std::string>{"Discard changes?", "Discard changes?"}));
    // The host is asked once, by the single Save click, and the file keeps its text.
    EXPECT_EQ(host.received.size(), 1u);
    EXPECT_EQ(ReadFile(file), Orders);
}

TEST_F(ViewerClass, AKeyTypedInTheEditorEnablesSaveAndAFailedWriteKeepsTheWindowOpen) {
    // "no folder" is never created, so the write there fails.
    const std::string unwritable = (TestEnvironment::Scratch() / "no folder" / "saved.xml").string();
    person->Do("type a key", Window, [](forms::Application&, forms::Form* form) {
        frmXMLViewer& window = Viewer(form);
        flexgrid::FlexGrid& grid = window.Grid();
        grid.Row(IdRow);
        grid.Col(1);
        grid.EditCell();
        // Save is still disabled with the editor open; a single key typed into the editor enables
        // it before any commit.
        EXPECT_FALSE(window.cmdSave.Enabled());
        grid.UserKeyPress('9');
        EXPECT_TRUE(window.cmdSave.Enabled());
    });
    person->AnswerFileDialog(unwritable);
    person->Click(Window, "cmdSave");
    // After the failed write the window stays visible and Save stays enabled.
    person->Do("look", Window, [](forms::Application&, forms::Form* form) {
        EXPECT_TRUE(Viewer(form).cmdSave.Enabled());
        EXPECT_TRUE(Viewer(form).Visible());
    });
    // OK answers the write error, and Yes answers the discard question at the close.
    person->AnswerMessageBox(forms::vbOK);
    person->AnswerMessageBox(forms::vbYes);
    person->Close(Window);
    viewer.LoadFile(file.string(), true);
    ASSERT_EQ(person->MessageBoxes().size(), 2u);
    EXPECT_EQ(person->MessageBoxes()[1], "Discard changes?");
    EXPECT_EQ(person->Shown()[person->Shown().size() - 2].Title, "XMLViewer");
    EXPECT_FALSE(fs::exists(unwritable));
}

TEST_F(ViewerClass, ASaveOverTheOpenedFileOnAFullDiskKeepsTheFile) {
    // Flushing the opened file fails with disk full for as long as this object lives, which is the
    // whole test.
    win32::ScopedFileFault full(win32::FileOperation::Flush, file.string(), runtime::err::DiskFull);
    EditValue(IdRow, "42", true);
    person->AnswerFileDialog(file.string());
    person->AnswerMessageBox(forms::vbYes);  // replace the file that exists
    person->Click(Window, "cmdSave").When([&] { return Last().cmdSave.Enabled(); });
    // OK answers the "Disk full" message, and Yes answers the discard question at the close.
    person->AnswerMessageBox(forms::vbOK);
    person->AnswerMessageBox(forms::vbYes);
    person->Close(Window);
    viewer.LoadFile(file.string(), true);
    // The three messages are the replace question, "Disk full" and the discard question.
    ASSERT_EQ(person->MessageBoxes().size(), 3u);
    EXPECT_EQ(person->MessageBoxes()[1], "Disk full");
    // The file keeps its old text although the save over it failed at the flush.
    EXPECT_EQ(ReadFile(file), Orders);
}

TEST_F(ViewerClass, WithoutAllowEditNothingCanBeEditedOrSaved) {
    person->Do("try to edit", Window, [](forms::Application&, forms::Form* form) {
        flexgrid::FlexGrid& grid = Viewer(form).Grid();
        // Starts at row 1, below the fixed row. No data row, element or attribute, opens an
        // editor; an EditWindow of 0 shows this.
        for (int32_t row = 1; row < grid.Rows(); ++row) {
            grid.Row(row);
            grid.Col(1);
            grid.EditCell();
            EXPECT_EQ(grid.EditWindow(), 0) << row;
        }
    });
    // Typing into the locked text box and pressing Esc, the Save key, change nothing, and the host
    // is never asked.
    person->Type(Window, "txtXML", "typed");
    person->PressKey(Window, forms::vbKeyEscape);
    person->Click(Window, "mnuViewAsText");
    person->Close(Window);
    viewer.LoadFile(file.string());
    EXPECT_FALSE(Last().Loaded());
    EXPECT_TRUE(host.received.empty());
    EXPECT_TRUE(person->MessageBoxes().empty());
    // The text view shows indented text: one tab per level, "\r\n" between lines and no line break
    // at the end.
    EXPECT_EQ(Last().txtXML.Text(), "<orders>\r\n\t<order id=\"1\" state=\"open\"/>\r\n</orders>");
    EXPECT_TRUE(Last().txtXML.Locked());
    EXPECT_FALSE(Last().cmdSave.Enabled());
}

TEST_F(ViewerClass, TheViewAndPlacementAreKeptPerUser) {
    person->Click(Window, "mnuViewAsText");
    person->Click(Window, "cmdExit");
    viewer.LoadFile(file.string());
    // The load stores the view that was chosen.
    EXPECT_EQ(Setting("mnuViewAsGrid"), "False");
    EXPECT_EQ(Setting("mnuViewAsText"), "True");

    // Stored before the next load, so the window opens at this place.
    forms::SaveSetting(App, "XMLViewer", "FormLeft", "1500");
    forms::SaveSetting(App, "XMLViewer", "FormTop", "750");
    person->Do("look", Window, [](forms::Application&, forms::Form* form) {
        frmXMLViewer& window = Viewer(form);
        EXPECT_TRUE(window.txtXML.Visible());
        EXPECT_FALSE(window.grd.Extender().Visible());
        // In the text view both Print and Save are disabled.
        EXPECT_FALSE(window.cmdPrint.Enabled());
        EXPECT_FALSE(window.cmdSave.Enabled());
        EXPECT_EQ(window.Left(), 1500);
        EXPECT_EQ(window.Top(), 750);
    });
    // A click on the item already checked changes nothing but stores both settings again.
    person->Do("forget the view", Window, [](forms::Application&, forms::Form*) { ForgetSettings(); });
    person->Click(Window, "mnuViewAsText");
    person->Click(Window, "cmdExit");
    viewer.LoadFile(file.string(), true);
    EXPECT_EQ(Setting("mnuViewAsText"), "True");
    EXPECT_EQ(Setting("mnuViewAsGrid"), "False");
    // Every queued action ran.
    EXPECT_EQ(person->PendingActions(), 0u);
}

TEST_F(ViewerClass, EditedTextThatDoesNotParseStaysInTheTextView) {
    // The window opens straight in the text view.
    forms::SaveSetting(App, "XMLViewer", "mnuViewAsGrid", "False");
    forms::SaveSetting(App, "XMLViewer", "mnuViewAsText", "True");
    // The typed text lands before the existing text, giving "<broken<orders>".
    person->Type(Window, "txtXML", "<broken");
    // The switch to the grid is refused: text stays checked and no document is made.
    person->Click(Window, "mnuViewAsGrid");
    person->Do("look", Window, [](forms::Application&, forms::Form* form) {
        frmXMLViewer& window = Viewer(form);
        EXPECT_TRUE(window.mnuViewAsText.Checked());
        EXPECT_FALSE(window.mnuViewAsGrid.Checked());
        EXPECT_EQ(window.txtXML.Text().substr(0, 15), "<broken<orders>");
        EXPECT_TRUE(window.cmdSave.Enabled());
        EXPECT_EQ(window.Document, nullptr);
    });
    person->AnswerMessageBox(forms::vbOK);
    person->AnswerMessageBox(forms::vbYes);
    person->Close(Window);
    viewer.LoadFile(file.string(), true);
    EXPECT_EQ(person->MessageBoxes(), (std::vector<std::string>{"Failed to parse XML.", "Discard changes?"}));
    // The first item shown is the parse message, titled "Error".
    EXPECT_EQ(person->Shown().front().Title, "Error");
}

TEST_F(ViewerClass, AModelessWindowLivesOnAndLeavesTheHostOnceReplaced) {
    // Modeless: LoadFile returns while the window is still open.
    viewer.LoadFile(file.string(), true, forms::vbModeless);
    std::shared_ptr<frmXMLViewer> first = viewer.Viewer();
    ASSERT_TRUE(first->Visible());
    viewer.LoadText(Orders, true, forms::vbModeless);
    std::shared_ptr<frmXMLViewer> second = viewer.Viewer();
    // Each load makes a new window.
    ASSERT_NE(first, second);

    person->CancelFileDialog();
    // Save is enabled by hand because no edit was made.
    first->cmdSave.Enabled(true);
    // The replaced window no longer asks the host, but it still shows the save dialog (cancelled
    // here) and stays open.
    first->PersonClick("cmdSave");
    EXPECT_TRUE(host.received.empty());
    EXPECT_EQ(Dialogs().size(), 1u);
    EXPECT_TRUE(first->Visible());

    // The current window asks the host, which cancels; that window unloads while the first one
    // stays loaded.
    host.cancel = true;
    second->cmdSave.Enabled(true);
    second->PersonClick("cmdSave");
    EXPECT_EQ(host.received.size(), 1u);
    EXPECT_FALSE(second->Loaded());
    EXPECT_TRUE(first->Loaded());
}

TEST_F(ViewerClass, PrintMakesTheGridsPages) {
    const fs::path documents = TestEnvironment::Scratch() / "documents";
    const fs::path noPrograms = TestEnvironment::Scratch() / "bin";
    fs::create_directories(noPrograms);
    // PATH is kept so it can be restored after the call.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Print output goes under this folder.
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    setenv("PATH", noPrograms.c_str(), 1);  // no preview program is started
    // Printing happens during LoadFile, so the environment is restored only after LoadFile
    // returns.
    person->Click(Window, "cmdPrint");
    person->Click(Window, "cmdExit");
    viewer.LoadFile(file.string());
    setenv("PATH", path.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    const fs::path folder = documents / "ORVEX Print";
    // Exactly one file is written to the print folder.
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    const std::string text = orvex::testing::PdfText(fs::directory_iterator(folder)->path());
    // The title names the file; the rows are the grid's: element names, attribute names and values.
    EXPECT_NE(text.find("XMLViewer " + file.string()), std::string::npos) << text;
    for (const char* cell : {"orders", "order", "id", "state", "open"}) {
        EXPECT_NE(text.find(cell), std::string::npos) << cell;
    }
}

}  // namespace
}  // namespace orvex::xmlviewer
