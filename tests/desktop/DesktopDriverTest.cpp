/*
 * Checks that the desktop driver puts the forms layer onto Qt: message boxes, common file dialogs,
 * the clipboard, screen metrics, form windows with their controls and menus, and the choice
 * between desktop and console drivers. Each test builds a DesktopTestHost, which starts Qt on its
 * offscreen platform, and reaches the Qt widgets through the driver's WindowOf and WidgetOf. A
 * modal dialog is answered by AnswerNextDialog, which queues its answer before the blocking call
 * so the answer runs inside the dialog's own event loop. Input goes in as synthetic Qt events, and
 * Settle runs DoEvents and then Sync, so the form sees the input and the window shows the form's
 * state. Tests that change ORVEX_DRIVER, DISPLAY or QT_QPA_PLATFORM set them again before they
 * end, leaving ORVEX_DRIVER at console.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "datagrid/DataGrid.h"
#include "platform/desktop/ProgramDriver.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ConsoleDriver.h"
#include "platform/forms/DriverChoice.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/Menu.h"
#include "platform/forms/TextBox.h"
#include "platform/runtime/Error.h"
#include "platform/suite/PictureFile.h"
#include "platform/win32/Paths.h"
#include "tests/desktop/DesktopTestHost.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::desktop {
namespace {

// Answers the dialog that the next Qt turn shows, as the person would.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
    // A zero-delay timer fires only once control is back in an event loop, which here is the modal
    // loop of the dialog the caller is about to open; calling answer at once would find no dialog.
    // ASSERT_NE inside the lambda returns from the lambda alone.
    QTimer::singleShot(0, [answer] {
        // activeModalWidget is the top modal window; qobject_cast gives null when that window is
        // not a Dialog, and the assertion then fails.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

// Sends only a key press, with no release, straight to the widget without going through focus;
// text is the typed character and is empty for keys such as Return or Backspace.
void PressKey(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
}

// Each case opens MsgBox with a style made by adding button, default and icon constants, answers
// by clicking a caption or pressing a key, and checks both the return value and what the box
// showed.
TEST(DesktopDriverTest, AMessageBoxShowsItsStyleAndReturnsTheButtonThePersonChose) {
    testing::DesktopTestHost host;
    struct Case {
        const char* what;
        int32_t style;
        std::function<void(QMessageBox&)> answer;
        int32_t expected;
        QMessageBox::Icon icon;
    };
    // Builds an answer that clicks every button whose caption equals the given UTF-8 text.
    auto click = [](const char* caption) {
        return [caption](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                if (button->text() == QString::fromUtf8(caption)) button->click();
        };
    };
    // Builds an answer that presses one key at the box, so Return and Esc go through the box's own
    // default and escape handling.
    auto key = [](int code) { return [code](QMessageBox& box) { PressKey(box, code); }; };
    // Return picks the default button, so vbDefaultButton2 on Yes/No/Cancel yields No. Esc yields
    // Cancel, and yields OK when OK is the only button. vbExclamation must show as Qt's Warning
    // icon, and a style with no icon constant as NoIcon.
    const Case cases[] = {
        {"No of Yes/No", forms::vbYesNo + forms::vbQuestion, click("No"), forms::vbNo, QMessageBox::Question},
        {"Retry", forms::vbAbortRetryIgnore + forms::vbCritical, click("Retry"), forms::vbRetry, QMessageBox::Critical},
        {"Enter takes the second default", forms::vbYesNoCancel + forms::vbDefaultButton2 + forms::vbExclamation,
         key(Qt::Key_Return), forms::vbNo, QMessageBox::Warning},
        {"Esc is Cancel", forms::vbOKCancel + forms::vbInformation, key(Qt::Key_Escape), forms::vbCancel,
         QMessageBox::Information},
        {"Esc on OK only is OK", forms::vbOKOnly, key(Qt::Key_Escape), forms::vbOK, QMessageBox::NoIcon},
    };
    // Fresh locals for each case, so a box from one case cannot feed the checks of the next.
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // The answer is copied into the lambda because the lambda runs later, from the timer; the
        // locals captured by reference are still alive because MsgBox blocks until the lambda has
        // run.
        AnswerNextDialog<QMessageBox>([&, answer = c.answer](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            for (QAbstractButton* button : box.buttons()) buttons.push_back(button->text());
            answer(box);
        });
        // MsgBox blocks in the modal loop where the timer answers. The CRLF in the prompt must
        // come out as a single newline in the box's text.
        EXPECT_EQ(forms::MsgBox("Save the changes?\r\nThey are not saved yet.", c.style, "Orders"), c.expected) << c.what;
        EXPECT_EQ(title, QStringLiteral("Orders")) << c.what;
        EXPECT_EQ(text, QStringLiteral("Save the changes?\nThey are not saved yet.")) << c.what;
        EXPECT_EQ(icon, c.icon) << c.what;
        // The box must have exactly as many buttons as MessageBoxButtons lists for the style, for
        // example three for vbYesNoCancel.
        EXPECT_EQ(buttons.size(), static_cast<qsizetype>(forms::MessageBoxButtons(c.style).size())) << c.what;
    }
}

// Runs an open or save dialog through the common dialog functions, as the system calls them.
struct DialogRun {
    int32_t result = 0;
    // The chosen path, cut at its first NUL.
    std::string file;
    int32_t filterIndex = 0;
};

// Fills an OPENFILENAMEA as a program would, with filter 1 selected, and reads back the return
// value, the file and the filter index; save switches the call to GetSaveFileNameA.
DialogRun RunOpenDialog(uint32_t flags, const std::string& initialDir, bool save = false) {
    forms::OPENFILENAMEA record;
    record.lStructSize = 76;
    record.nMaxFile = 1024;
    // Descriptions and patterns alternate, each ended by a NUL, and the list ends with a second
    // NUL. The explicit length keeps the embedded NULs, which a constructor taking a plain C
    // string would stop at.
    record.lpstrFilter = std::string("XML files\0*.xml\0All files\0*.*\0\0", 31);
    record.nFilterIndex = 1;
    record.lpstrInitialDir = initialDir;
    record.lpstrTitle = "Open Document";
    record.Flags = flags;
    DialogRun run;
    run.result = save ? forms::GetSaveFileNameA(record) : forms::GetOpenFileNameA(record);
    // The path is cut at the first NUL in lpstrFile; if there is none, find returns npos and
    // substr keeps the whole string.
    run.file = record.lpstrFile.substr(0, record.lpstrFile.find('\0'));
    run.filterIndex = record.nFilterIndex;
    return run;
}

TEST(DesktopDriverTest, AFileDialogStartsAsAskedAndGivesDriveFilesInDriveLetterFormAndOthersAsLinuxPaths) {
    testing::DesktopTestHost host;
    // The Linux directory behind C:\Orders\. It is created so the dialog can start there and so
    // march.xml exists for OFN_FILEMUSTEXIST.
    const std::filesystem::path orders = win32::Paths::ToLinux("C:\\Orders\\");
    std::filesystem::create_directories(orders);
    std::ofstream(orders / "march.xml") << "<a/>";
    // A file outside the drive mapping, in the test's scratch directory.
    const std::filesystem::path elsewhere = orvex::testing::TestEnvironment::Scratch() / "april.xml";
    std::ofstream(elsewhere) << "<a/>";

    struct Case {
        const char* what;
        std::string chosen;  // a Linux path; empty cancels
        int filter;          // the filter the person picks, counted from 1
        DialogRun expected;
    };
    // A cancelled run returns 0 with an empty file and leaves the filter index at the 1 the record
    // started with.
    const Case cases[] = {
        {"a file on drive C:", (orders / "march.xml").string(), 1, {1, "C:\\Orders\\march.xml", 1}},
        {"a file elsewhere", elsewhere.string(), 2, {1, elsewhere.string(), 2}},
        {"cancelled", "", 1, {0, "", 1}},
    };
    for (const Case& c : cases) {
        QString title, folder;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // The dialog's state is read before the answer, so a cancelled run still records its
        // title, folder, filters and mode.
        AnswerNextDialog<QFileDialog>([&, chosen = c.chosen, filter = c.filter](QFileDialog& dialog) {
            title = dialog.windowTitle();
            folder = dialog.directory().absolutePath();
            filters = dialog.nameFilters();
            mode = dialog.fileMode();
            if (chosen.empty()) {
                dialog.reject();
                return;
            }
            // The person's filter is counted from 1, while nameFilters counts from 0.
            dialog.selectNameFilter(dialog.nameFilters()[filter - 1]);
            dialog.selectFile(QString::fromStdString(chosen));
            static_cast<QDialog&>(dialog).accept();
        });
        // Every case starts in C:\Orders with OFN_FILEMUSTEXIST, and the dialog must show that
        // flag as ExistingFile mode.
        const DialogRun run = RunOpenDialog(forms::OFN_FILEMUSTEXIST, "C:\\Orders");
        EXPECT_EQ(run.result, c.expected.result) << c.what;
        EXPECT_EQ(run.file, c.expected.file) << c.what;
        EXPECT_EQ(run.filterIndex, c.expected.filterIndex) << c.what;
        EXPECT_EQ(title, QStringLiteral("Open Document")) << c.what;
        // canonical resolves links and dots in the path built here, so both sides name the
        // directory the same way.
        EXPECT_EQ(std::filesystem::path(folder.toStdString()), std::filesystem::canonical(orders)) << c.what;
        // Each description and pattern pair becomes one Qt name filter, with the pattern in
        // parentheses.
        EXPECT_EQ(filters, QStringList({QStringLiteral("XML files (*.xml)"), QStringLiteral("All files (*.*)")})) << c.what;
        EXPECT_EQ(mode, QFileDialog::ExistingFile) << c.what;
    }
}

// Multi-select with OFN_EXPLORER must open in ExistingFiles mode, no flags in AnyFile, and the
// save call with AcceptSave. In every case Qt's own overwrite question must be switched off.
TEST(DesktopDriverTest, TheFileDialogsModeFollowsTheFlags) {
    testing::DesktopTestHost host;
    const struct {
        uint32_t flags;
        bool save;
        QFileDialog::FileMode mode;
        QFileDialog::AcceptMode accept;
    } cases[] = {
        {forms::OFN_ALLOWMULTISELECT | forms::OFN_EXPLORER, false, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen},
        {0, false, QFileDialog::AnyFile, QFileDialog::AcceptOpen},
        {forms::OFN_OVERWRITEPROMPT, true, QFileDialog::AnyFile, QFileDialog::AcceptSave},
    };
    for (const auto& c : cases) {
        // mode and confirms start at values that no case expects, so a dialog that never appeared
        // fails those checks.
        QFileDialog::FileMode mode = QFileDialog::Directory;
        QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
        bool confirms = true;
        AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
            mode = dialog.fileMode();
            accept = dialog.acceptMode();
            confirms = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
            dialog.reject();
        });
        // An empty initial directory is enough here, because only the mode is checked and the
        // dialog is rejected.
        RunOpenDialog(c.flags, "", c.save);
        EXPECT_EQ(mode, c.mode) << c.flags;
        EXPECT_EQ(accept, c.accept) << c.flags;
        EXPECT_FALSE(confirms) << "the common dialog asks about overwriting itself";
    }
}

// forms::Clipboard works on QApplication::clipboard. Text written through one is read through the
// other, other formats sit beside the text, and a grid's copy lands there too.
TEST(DesktopDriverTest, TheClipboardObjectIsTheDesktopsClipboard) {
    testing::DesktopTestHost host;
    forms::Clipboard().Clear();
    forms::Clipboard().SetText("a\tb\r\nc\td");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td"));
    // vbCFRTF stores the RTF under its own format and leaves the plain text as it was.
    forms::Clipboard().SetText("{\\rtf1 x}", forms::vbCFRTF);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td")) << "another format keeps the text";
    EXPECT_EQ(forms::Clipboard().GetText(forms::vbCFRTF), "{\\rtf1 x}");
    // Text set from outside replaces all formats, so the RTF is gone afterwards.
    QApplication::clipboard()->setText(QStringLiteral("pasted elsewhere"));
    EXPECT_EQ(forms::Clipboard().GetText(), "pasted elsewhere");
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFRTF));
    forms::Clipboard().Clear();
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFText));

    // A grid's copied block reaches the desktop, where a spreadsheet pastes it.
    datagrid::DataGrid control(*host.form, "DataGrid1");
    // The data goes in rows 1 and 2, columns 1 and 2, and Select then covers exactly that block.
    flexgrid::FlexGrid& grid = *control.Grid();
    grid.Rows(3);
    grid.Cols(3);
    grid.TextMatrix(1, 1, "1001");
    grid.TextMatrix(1, 2, "Tolvane");
    grid.TextMatrix(2, 1, "1002");
    grid.TextMatrix(2, 2, "Orvex");
    grid.Select(1, 1, 2, 2);
    // Copies the selected block as tab-separated text, so row 1 gives 1001, a tab and Tolvane.
    control.CopySelection(flexgrid::flexcpTextDisplay);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), forms::Clipboard().GetText());
    EXPECT_NE(QApplication::clipboard()->text().indexOf(QStringLiteral("1001\tTolvane")), -1)
        << QApplication::clipboard()->text().toStdString();
}

// A small window: a text box, a locked one, OK (default) and Cancel buttons and a View menu.
class Dialog : public forms::Form {
public:
    // Positions are in twips. Locked makes the box read-only, Default makes OK the default button,
    // and Cancel ties Esc to cmdCancel. Every handler appends to log, so the test can check the
    // order of the events.
    Dialog() : Form("frmDialog") {
        txtName.Move(120, 120, 3000, 315);
        txtLocked.Move(120, 600, 3000, 315);
        txtLocked.Locked(true);
        cmdOK.Move(120, 1200, 1200, 375);
        cmdOK.Default(true);
        cmdCancel.Move(1500, 1200, 1200, 375);
        cmdCancel.Cancel(true);
        txtName.OnChange = [this] { log.push_back("Change " + txtName.Text()); };
        cmdOK.OnClick = [this] { log.push_back("OK"); };
        cmdCancel.OnClick = [this] { log.push_back("Cancel"); };
        mnuGrid.OnClick = [this] { log.push_back("Grid"); };
        mnuGrid.Checked(true);
    }
    // Runs before unloading. A nonzero cancel keeps the form loaded, and mode says where the close
    // came from: vbFormControlMenu for the window's close box.
    void Form_QueryUnload(int16_t& cancel, int16_t mode) override {
        log.push_back("QueryUnload " + std::to_string(mode));
        cancel = refuseClose ? 1 : 0;
    }

    forms::TextBox txtName{*this, "txtName"};
    forms::TextBox txtLocked{*this, "txtLocked", "fixed"};
    forms::CommandButton cmdOK{*this, "cmdOK", "OK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel", "Cancel"};
    forms::Menu mnuView{*this, "mnuView", "&View"};
    forms::Menu mnuGrid{*this, "mnuGrid", "As &Grid", &mnuView};
    std::vector<std::string> log;
    // Starts as true, so the first close-box attempt is refused.
    bool refuseClose = true;
};

TEST(DesktopDriverTest, ThePersonsTypingClicksKeysAndCloseBoxGoTheFormsRoutes) {
    testing::DesktopTestHost host;
    auto dialog = std::make_shared<Dialog>();
    dialog->Show();
    // Sync brings the driver's windows in line with the shown forms and creates this form's
    // window.
    host.person->Sync(host.application);
    FormWindow& window = *host.person->WindowOf(*dialog);
    auto* name = qobject_cast<QLineEdit*>(window.WidgetOf(dialog->txtName));
    auto* locked = qobject_cast<QLineEdit*>(window.WidgetOf(dialog->txtLocked));
    auto* ok = qobject_cast<QPushButton*>(window.WidgetOf(dialog->cmdOK));
    ASSERT_TRUE(name != nullptr && locked != nullptr && ok != nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(locked->isReadOnly());

    // Typing A, then b, then Backspace fires Change three times, with A, Ab and A. The key sent to
    // the locked box must change nothing.
    PressKey(*name, Qt::Key_A, "A");
    PressKey(*name, Qt::Key_B, "b");
    PressKey(*name, Qt::Key_Backspace);
    PressKey(*locked, Qt::Key_X, "x");
    // DoEvents carries out the queued input, and Sync then pushes the form's values back to the
    // widgets.
    host.Settle();
    EXPECT_EQ(dialog->txtName.Text(), "A");
    EXPECT_EQ(name->text(), QStringLiteral("A"));
    EXPECT_EQ(dialog->txtLocked.Text(), "fixed");

    // The OK click and the Esc key sent to the window both reach log, as OK and then Cancel,
    // because Esc goes to the Cancel button.
    ok->click();
    PressKey(window, Qt::Key_Escape);
    host.Settle();
    // The menu bar holds one action per top menu; mnuGrid is the first item of View's submenu.
    QList<QAction*> menus = window.findChild<QMenuBar*>()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&View"));
    QAction* grid = menus[0]->menu()->actions().value(0);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isChecked());
    grid->trigger();
    // A close event like the one the close box sends; the same event object serves both attempts.
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    host.Settle();
    EXPECT_TRUE(dialog->Loaded()) << "the form refused the close";
    EXPECT_EQ(dialog->log, (std::vector<std::string>{"Change A", "Change Ab", "Change A", "OK", "Cancel", "Grid",
                                                     "QueryUnload " + std::to_string(forms::vbFormControlMenu)}))
        << "typing, Backspace, the button, Esc, the menu and the close box";
    EXPECT_TRUE(window.isVisible());

    // Once the close is allowed, the form unloads and the driver drops its window.
    dialog->refuseClose = false;
    QApplication::sendEvent(&window, &close);
    host.Settle();
    EXPECT_FALSE(dialog->Loaded());
    EXPECT_EQ(host.person->WindowOf(*dialog), nullptr);
}

// Makes each dialog in the same storage, so that a dialog made after another was freed lies where it lay;
// its shared count lives apart from it, as for any form made with new, and outlives it while weakly held.
std::shared_ptr<Dialog> DialogInOnePlace() {
    // Static storage sized and aligned for one Dialog and reused by every call; placement new
    // builds each Dialog in it.
    alignas(Dialog) static unsigned char storage[sizeof(Dialog)];
    // The deleter only runs the destructor, because the storage is static and was never allocated
    // on the heap.
    return std::shared_ptr<Dialog>(new (storage) Dialog, [](Dialog* dialog) { dialog->~Dialog(); });
}

// The driver tells forms apart by the form, not by its address: a form made where an unloaded and freed
// one lay gets a window of its own, and the person's click on its button reaches it.
TEST(DesktopDriverTest, AFormMadeWhereAFreedOneLayGetsAWindowOfItsOwn) {
    testing::DesktopTestHost host;
    auto first = DialogInOnePlace();
    first->refuseClose = false;
    first->Show();
    host.person->Sync(host.application);
    // The address is kept only for comparison and is not dereferenced after the reset.
    const void* place = first.get();
    // Unload first, so the driver sees the form go, then reset destroys the Dialog and frees the
    // storage for the second one.
    ASSERT_TRUE(first->Unload());
    first.reset();
    auto second = DialogInOnePlace();
    // Checks the premise of the test: the new dialog lies exactly where the freed one lay.
    ASSERT_EQ(static_cast<const void*>(second.get()), place);
    second->refuseClose = false;
    second->Show();
    host.person->Sync(host.application);
    FormWindow* window = host.person->WindowOf(*second);
    ASSERT_NE(window, nullptr);
    auto* ok = qobject_cast<QPushButton*>(window->WidgetOf(second->cmdOK));
    ASSERT_NE(ok, nullptr);
    ok->click();
    host.Settle();
    // The click reached the second form's own handler, exactly once.
    EXPECT_EQ(second->log, std::vector<std::string>{"OK"});
    second->Unload();
}

// Changes the program makes to position, size, caption, text, enabled, visible and checked reach
// the widgets only when Settle runs Sync.
TEST(DesktopDriverTest, WhatTheProgramChangesShowsAtTheNextTurnOfTheLoop) {
    testing::DesktopTestHost host;
    auto dialog = std::make_shared<Dialog>();
    dialog->Show();
    host.person->Sync(host.application);
    FormWindow& window = *host.person->WindowOf(*dialog);
    // Move takes twips. The window's pixels are twips divided by the screen's twips per pixel,
    // truncated for the position.
    dialog->Move(1500, 900, 6000, 4500);
    host.Settle();
    const double perPixelX = host.application.Screen().TwipsPerPixelX();
    const double perPixelY = host.application.Screen().TwipsPerPixelY();
    // Example: at 15 twips a pixel, 1500 and 900 twips put the window at 100, 60.
    EXPECT_EQ(window.pos(), QPoint(static_cast<int>(1500 / perPixelX), static_cast<int>(900 / perPixelY)));
    // The window's width is ScaleWidth converted to pixels and rounded to the nearest pixel rather
    // than truncated.
    EXPECT_EQ(window.width(), static_cast<int>(std::lround(dialog->ScaleWidth() / perPixelX)));
    dialog->Caption("Customers");
    dialog->txtName.Text("Tolvane");
    dialog->cmdOK.Enabled(false);
    dialog->cmdCancel.Visible(false);
    dialog->mnuGrid.Checked(false);
    host.Settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Customers"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.WidgetOf(dialog->txtName))->text(), QStringLiteral("Tolvane"));
    EXPECT_FALSE(window.WidgetOf(dialog->cmdOK)->isEnabled());
    EXPECT_FALSE(window.WidgetOf(dialog->cmdCancel)->isVisible());
    EXPECT_FALSE(window.findChild<QMenuBar*>()->actions()[0]->menu()->actions()[0]->isChecked());
    dialog->Hide();
    host.Settle();
    EXPECT_FALSE(window.isVisible());
}

// A form shows its icon (the pixels of the picture it holds) and follows a new one; a form that stays out
// of the taskbar is a tool window, which taskbars skip.
TEST(DesktopDriverTest, AFormShowsItsIconAndStaysOutOfTheTaskbarWhenAsked) {
    namespace ImageFiles = orvex::testing::ImageFiles;
    testing::DesktopTestHost host;
    // Writes a 32 x 32 PNG filled with one ARGB colour into the scratch directory and loads it as
    // a picture; 0xFFFF0000 is opaque red and 0xFF0000FF opaque blue.
    auto icon = [](const char* name, uint32_t argb) {
        const auto file = orvex::testing::TestEnvironment::Scratch() / name;
        return suite::PictureFile::LoadPicture(
            ImageFiles::Write(file, ImageFiles::Png(32, 32, ImageFiles::Filled(32, 32, argb))).string());
    };
    host.form->Icon(icon("red.png", 0xFFFF0000));
    FormWindow& window = host.ShowForm();
    // Reads the centre pixel of the window's icon rendered at 32 x 32.
    auto shown = [&window] { return window.windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16); };
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    // A new icon set after the window exists shows only after Settle.
    host.form->Icon(icon("blue.png", 0xFF0000FF));
    host.Settle();
    EXPECT_EQ(shown(), QColor(0, 0, 255));

    struct Case {
        bool showInTaskbar;
        Qt::WindowType type;
    };
    // ShowInTaskbar true must give a plain Qt::Window, and false a Qt::Tool window.
    for (const Case c : {Case{true, Qt::Window}, Case{false, Qt::Tool}}) {
        // A fresh form for each case, with the flag set before its first Show and the form
        // unloaded at the end.
        auto form = std::make_shared<forms::Form>("frmOther");
        form->ShowInTaskbar(c.showInTaskbar);
        form->Show();
        host.person->Sync(host.application);
        ASSERT_NE(host.person->WindowOf(*form), nullptr);
        EXPECT_EQ(host.person->WindowOf(*form)->windowType(), c.type) << "ShowInTaskbar " << c.showInTaskbar;
        form->Unload();
    }
}

// The Screen object mirrors Qt's primary screen: pixel size from geometry, twips per pixel as 1440
// over the logical DPI (15 at 96 DPI), and the work area as availableGeometry.
TEST(DesktopDriverTest, TheScreenIsTheDesktops) {
    testing::DesktopTestHost host;
    QScreen* screen = QGuiApplication::primaryScreen();
    const forms::ScreenObject& shown = host.application.Screen();
    EXPECT_EQ(shown.PixelsWide(), screen->geometry().width());
    EXPECT_EQ(shown.PixelsHigh(), screen->geometry().height());
    EXPECT_DOUBLE_EQ(shown.TwipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    const win32::RECT work = shown.WorkArea();
    // RECT holds edges rather than a size, so the width is right minus left and the height is
    // bottom minus top.
    EXPECT_EQ(QRect(work.left, work.top, work.right - work.left, work.bottom - work.top), screen->availableGeometry());
}

// A set ORVEX_DRIVER wins over DISPLAY and is accepted with a capital letter as well, as "Desktop"
// shows. When it is unset, a non-empty DISPLAY picks the desktop, and an unset or empty one picks
// the console.
TEST(DesktopDriverTest, TheDriverChoiceFollowsOrvexDriverAndTheDisplay) {
    struct Case {
        const char* driver;  // nullptr: not set
        const char* display;
        forms::DriverKind expected;
    };
    const Case cases[] = {
        {nullptr, ":0", forms::DriverKind::Desktop},      {nullptr, nullptr, forms::DriverKind::Console},
        {nullptr, "", forms::DriverKind::Console},        {"console", ":0", forms::DriverKind::Console},
        {"Desktop", nullptr, forms::DriverKind::Desktop},
    };
    // DISPLAY is saved first, keeping unset apart from empty, so it can be set again after the
    // cases.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    const bool hadDisplay = std::getenv("DISPLAY") != nullptr;
    for (const Case& c : cases) {
        // Each case sets or unsets both variables, so no case depends on the one before it.
        c.driver != nullptr ? ::setenv("ORVEX_DRIVER", c.driver, 1) : ::unsetenv("ORVEX_DRIVER");
        c.display != nullptr ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
        EXPECT_EQ(forms::ChosenDriver(), c.expected) << (c.driver ? c.driver : "-") << " " << (c.display ? c.display : "-");
    }
    ::setenv("ORVEX_DRIVER", "windows", 1);
    try {
        forms::ChosenDriver();
        ADD_FAILURE() << "an unknown driver was taken";
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), 5);
        EXPECT_NE(error.Description().find("desktop or console"), std::string::npos);
    }
    // DISPLAY goes back to its saved state, and ORVEX_DRIVER is set to console rather than unset.
    hadDisplay ? ::setenv("DISPLAY", display.c_str(), 1) : ::unsetenv("DISPLAY");
    ::setenv("ORVEX_DRIVER", "console", 1);
}

// Asking for the desktop with neither DISPLAY nor QT_QPA_PLATFORM set makes ProgramDriver return a
// ConsoleDriver and write exactly one line to the stream it is given.
TEST(DesktopDriverTest, WithoutADisplayTheProgramSaysSoOnceAndRunsOnTheConsole) {
    // StartQt sets QT_QPA_PLATFORM to offscreen in this process, so it is saved here, cleared, and
    // set again afterwards.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string savedPlatform = platform != nullptr ? platform : "";
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    ::setenv("ORVEX_DRIVER", "desktop", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    std::ostringstream errors;
    std::shared_ptr<forms::Driver> driver = ProgramDriver(errors);
    EXPECT_NE(dynamic_cast<forms::ConsoleDriver*>(driver.get()), nullptr);
    EXPECT_EQ(errors.str(), "No display (DISPLAY is not set): running on the console\n");
    // The saved strings are used instead of the getenv pointers, because setenv and unsetenv may
    // invalidate what getenv returned.
    if (platform != nullptr) ::setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
    if (display != nullptr) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    ::setenv("ORVEX_DRIVER", "console", 1);
}

// Text indented by tabs, as the viewer's text view shows XML, stays in view: a tab stop is a few
// characters wide.
TEST(DesktopDriverTest, ATextBoxsTabStopsAreAFewCharactersWide) {
    testing::DesktopTestHost host;
    forms::TextBox txtXML(*host.form, "txtXML");
    txtXML.MultiLine(true);
    txtXML.ScrollBars(forms::vbBoth);
    // 300 by 100 pixels, written in twips at 15 twips a pixel.
    txtXML.Move(0, 0, 300 * 15, 100 * 15);
    txtXML.Text("<a>\r\n\t\t\t<deep/>");
    FormWindow& window = host.ShowForm();
    auto* edit = qobject_cast<QPlainTextEdit*>(window.WidgetOf(txtXML));
    ASSERT_NE(edit, nullptr);
    QTextCursor cursor(edit->document());
    // The CRLF in Text becomes a single newline in the widget, so the position just after the
    // three tabs counts the line break as one character.
    cursor.setPosition(static_cast<int>(std::string_view("<a>\n\t\t\t").size()));
    // The caret's x position after the three tabs is the indent. Example: if <deep/> is 50 pixels
    // wide, the indent must be between 25 and 150.
    const int indent = edit->cursorRect(cursor).left();
    const int characters = QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("<deep/>"));
    EXPECT_LT(indent, characters * 3) << "three tabs reach pixel " << indent;
    EXPECT_GT(indent, characters / 2) << "tabs still indent";
}

}  // namespace
}  // namespace orvex::desktop
