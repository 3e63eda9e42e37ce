/*
 * Tests clsCommonDialog against a scripted person who cancels, answers with paths or fails with an
 * error code. Each test queues that answer before calling ShowOpen or ShowSave. The tests check
 * the OPENFILENAMEA record the object builds (struct size, NUL-separated filter, buffer sizes),
 * how Show arguments and results update its properties, and how failure codes become runtime
 * errors with symbolic names. Tests outside the fixture cover TrimNull, the path splitting of
 * modFolderFunctions and the special-folder lookup.
 */
#include "xmlviewer/clsCommonDialog.h"

#include <unistd.h>

#include "platform/win32/Paths.h"
#include "tests/support/TestEnvironment.h"
#include "tests/xmlviewer/ViewerTestHost.h"
#include "xmlviewer/modFolderFunctions.h"

namespace orvex::xmlviewer {
namespace {

using namespace std::string_literals;
using orvex::testing::TestEnvironment;
using testing::RaisedBy;
using testing::ViewerTest;

class ViewerFileDialog : public ViewerTest {
protected:
    clsCommonDialog dialog;

    // Reads the request of the most recent Show call, so it is used only after one.
    const forms::FileDialogRequest& LastRequest() const { return person->Shown().back().Dialog; }
};

TEST_F(ViewerFileDialog, NewObjectOffersAllFilesAndKeepsItsRulesForIndexAndSize) {
    EXPECT_EQ(dialog.FilterIndex(), 1);
    // An index of 0 is not taken and the property stays at 1, while 2 is kept.
    dialog.FilterIndex(0);
    EXPECT_EQ(dialog.FilterIndex(), 1);
    dialog.FilterIndex(2);
    EXPECT_EQ(dialog.FilterIndex(), 2);

    // A MaxFileSize of 100 still yields a 1025-character buffer in the record, so small sizes are
    // raised.
    dialog.MaxFileSize(100);
    person->CancelFileDialog();
    dialog.ShowOpen();
    EXPECT_EQ(dialog.Record().nMaxFile, 1025u);  // one NUL and 1024
    EXPECT_EQ(dialog.Record().nFilterIndex, 2);
    // With no Filter set, the request carries a single all-files pair.
    std::vector<std::pair<std::string, std::string>> allFiles{{"All Files (*.*)", "*.*"}};
    EXPECT_EQ(LastRequest().Filters, allFiles);
}

TEST_F(ViewerFileDialog, DialogTitleDefaultsToTheComponentsFolder) {
    // readlink does not write a terminating NUL, so the buffer is zero-filled and one byte is kept
    // free. The expected title is the running binary's folder in Windows form.
    char exe[4096] = {};
    ssize_t size = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(size, 0);
    EXPECT_EQ(dialog.DialogTitle(), win32::Paths::ToWindows(std::filesystem::path(exe).parent_path()));
}

TEST_F(ViewerFileDialog, RecordCarriesTheBarSeparatedFilterAndBuffersSizedByTheProposedName) {
    struct Case {
        std::string proposed;
        uint32_t fileBuffer;
    };
    // An empty proposed name gives a 2049-character file buffer and the eight-character abcd.xml
    // gives 2056, so the buffer size follows the name's length.
    for (const Case& c : {Case{"", 2049}, Case{"abcd.xml", 2056}}) {
        clsCommonDialog fresh;
        fresh.Filter("XML Files (*.xml)|*.xml");
        fresh.FileName(c.proposed);
        fresh.DefaultPath("C:\\Data\\");
        fresh.DefaultExtension(".xml");
        fresh.Flags(0x280006);
        person->CancelFileDialog();
        fresh.ShowSave();
        const forms::OPENFILENAMEA& record = fresh.Record();
        // The bar-separated Filter reaches the record with each bar turned into a NUL and one more
        // NUL closing the list.
        EXPECT_EQ(record.lStructSize, 76u);
        EXPECT_EQ(record.lpstrFilter, "XML Files (*.xml)\0*.xml\0\0"s);
        EXPECT_EQ(record.nMaxFile, c.fileBuffer) << c.proposed;
        EXPECT_EQ(record.nMaxFileTitle, 1024u);
        EXPECT_EQ(LastRequest().ProposedName, c.proposed);
        EXPECT_EQ(LastRequest().InitialFolder, "C:\\Data\\");
        EXPECT_TRUE(LastRequest().Save);
    }
}

TEST_F(ViewerFileDialog, ShowOpenArgumentsReplaceOnlyWhenGiven) {
    dialog.DefaultPath("C:\\Keep\\");
    dialog.DialogTitle("Kept");
    person->CancelFileDialog();
    dialog.ShowOpen();
    EXPECT_EQ(dialog.DefaultPath(), "C:\\Keep\\");
    EXPECT_EQ(dialog.DialogTitle(), "Kept");
    EXPECT_EQ(dialog.DefaultExtension(), "");

    person->CancelFileDialog();
    // Arguments given to ShowOpen are written back into the object's properties, and the request
    // takes its title and filter from them.
    dialog.ShowOpen(".txt", "Text (*.txt)|*.txt|", "C:\\Other\\", "Pick one");
    EXPECT_EQ(dialog.DefaultExtension(), ".txt");
    EXPECT_EQ(dialog.DefaultPath(), "C:\\Other\\");
    EXPECT_EQ(dialog.DialogTitle(), "Pick one");
    EXPECT_EQ(LastRequest().Title, "Pick one");
    EXPECT_EQ(LastRequest().Filters.front().second, "*.txt");
}

TEST_F(ViewerFileDialog, ChoosingAFileThenCancellingTheNextDialog) {
    // With OFN_EXPLORER alone, selection stays single, so FileName holds the plain path and
    // FileTitle and FileExtension are split from it. The extension comes without its dot.
    dialog.Flags(static_cast<int32_t>(forms::OFN_EXPLORER));
    person->AnswerFileDialog("C:\\Data\\orders.xml");
    dialog.ShowOpen();
    EXPECT_FALSE(dialog.CancelPressed());
    EXPECT_EQ(dialog.FileName(), "C:\\Data\\orders.xml");
    EXPECT_EQ(dialog.FileTitle(), "orders.xml");
    EXPECT_EQ(dialog.FileExtension(), "xml");
    EXPECT_FALSE(dialog.MultiSelect());

    // The chosen path is proposed again by the next dialog on the same object.
    person->CancelFileDialog();
    dialog.ShowOpen();
    EXPECT_EQ(LastRequest().ProposedName, "C:\\Data\\orders.xml");
    EXPECT_TRUE(dialog.CancelPressed());
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FileTitle(), "");
    EXPECT_EQ(dialog.FileExtension(), "");
}

TEST_F(ViewerFileDialog, SeveralFilesComeBackAsTheWholeBuffer) {
    dialog.Flags(static_cast<int32_t>(forms::OFN_ALLOWMULTISELECT | forms::OFN_EXPLORER));
    person->AnswerFileDialog(forms::FileDialogAnswer{{"C:\\Data\\a.xml", "C:\\Data\\b.xml"}});
    dialog.ShowOpen();
    EXPECT_TRUE(dialog.MultiSelect());
    // With multiselect, the result is the folder, then each name, NUL-separated and ended by a
    // double NUL (21 characters here). FileName is left untrimmed, so its size equals nMaxFile and
    // no extension is derived.
    EXPECT_EQ(dialog.FileName().substr(0, 21), "C:\\Data\0a.xml\0b.xml\0\0"s);
    EXPECT_EQ(dialog.FileName().size(), dialog.Record().nMaxFile);
    EXPECT_EQ(dialog.FileExtension(), "");
}

TEST_F(ViewerFileDialog, AFailingDialogRaisesItsCodeWithTheSymbolicName) {
    struct Case {
        uint32_t code;
        int32_t number;
        std::string description;
    };
    // Known codes raise their own number with the symbolic name as description. An unknown code
    // such as 0x1234 raises 666 with a generic description.
    const Case cases[] = {
        {1, 1, "CDERR_STRUCTSIZE"},
        {4, 4, "CDERR_NOOFNInstance"},
        {12, 12, "CDERR_REGISTERMSGFAIL"},
        {0x3000, 0x3000, "FNERR_FILENAMECODES"},
        {0x3002, 0x3002, "FNERR_INVALIDFILENAME"},
        {0x4001, 0x4001, "FRERR_BUFFERLENGTHZERO"},
        {0xFFFF, 0xFFFF, "CDERR_DIALOGFAILURE"},
        {0x1234, 666, "Unknown CommonDialog Error"},
    };
    // A failing dialog must leave this FileName untouched and must not count as cancelled.
    dialog.FileName("C:\\Kept.xml");
    for (const Case& c : cases) {
        forms::FileDialogAnswer failure;
        failure.ErrorCode = c.code;
        person->AnswerFileDialog(failure);
        runtime::Error error = RaisedBy([&] { dialog.ShowOpen(); });
        EXPECT_EQ(error.Number(), c.number);
        EXPECT_EQ(error.Description(), c.description);
        EXPECT_EQ(dialog.FileName(), "C:\\Kept.xml");
        EXPECT_FALSE(dialog.CancelPressed());
    }
}

TEST_F(ViewerFileDialog, ABufferTooSmallNamesTheSizeNeeded) {
    dialog.MaxFileSize(1024);
    std::string longPath = "C:\\" + std::string(1100, 'x') + ".xml";
    person->AnswerFileDialog(longPath);
    runtime::Error error = RaisedBy([&] { dialog.ShowSave(); });
    EXPECT_EQ(error.Number(), 0x3003);
    EXPECT_EQ(error.Description(),
              "FNERR_BUFFERTOOSMALL - Increase MaxFileSize to: " + std::to_string(longPath.size() + 1));
}

// A leading NUL gives an empty string, and a string without any NUL comes back whole.
TEST(ViewerTrimNull, EndsAtTheFirstNul) {
    EXPECT_EQ(clsCommonDialog::TrimNull("plain"), "plain");
    EXPECT_EQ(clsCommonDialog::TrimNull("\0rest"s), "");
    EXPECT_EQ(clsCommonDialog::TrimNull("name.xml\0\0\0"s), "name.xml");
}

TEST(ViewerPathParts, SplitFromTheEnd) {
    struct Case {
        std::string path, pathPart, namePart;
    };
    // The path part runs through the last backslash or slash. C: with no separator gives C: as
    // path part while the name part keeps the whole string, and a path ending in a separator has
    // an empty name.
    const Case cases[] = {
        {"C:\\Data\\Orders\\orders.xml", "C:\\Data\\Orders\\", "orders.xml"},
        {"C:orders.xml", "C:", "C:orders.xml"},
        {"orders.xml", "", "orders.xml"},
        {"/home/user/orders.xml", "/home/user/", "orders.xml"},
        {"C:\\Data\\", "C:\\Data\\", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modFolderFunctions::GetPathPart(c.path), c.pathPart) << c.path;
        EXPECT_EQ(modFolderFunctions::GetFileNamePart(c.path), c.namePart) << c.path;
    }
}

TEST(ViewerSpecialFolder, DesktopIsTheUsersDesktopAndAnUnknownFolderIsEmpty) {
    // Folder code 0 maps to the desktop under the test environment's folder, and 0x7F is not a
    // known code, so it gives an empty path.
    int32_t desktop = 0;
    EXPECT_EQ(win32::Paths::ToLinux(modFolderFunctions::GetSpecialFolderPath(desktop)),
              TestEnvironment::Folder() / "desktop");
    int32_t unknown = 0x7F;
    EXPECT_EQ(modFolderFunctions::GetSpecialFolderPath(unknown), "");
}

}  // namespace
}  // namespace orvex::xmlviewer
