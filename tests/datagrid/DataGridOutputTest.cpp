/*
 * Tests the DataGrid's output paths: Save to CSV, HTML and XML, export column names, failures that
 * must leave an existing file untouched, copying a selection to the clipboard with an optional
 * frame, SaveGrid/LoadGrid, and printing to PDF. The fixture fills a four-column grid with one
 * header row and three data rows whose texts hold quotes, commas and markup. Export saves to a
 * scratch file and reads its bytes back, so tests compare exact output.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modGridExportFunctions.h"
#include "platform/xml/DOMElement.h"
#include "platform/xml/DOMNodeList.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Conversions.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/Paths.h"
#include "platform/xml/XmlErrors.h"
#include "tests/support/AwkwardTexts.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestEnvironment.h"

// Fontconfig, which the printer's text drawing uses, keeps a configuration for the life of the process
// that the leak checker of the sanitizer build would report; it is allocated once, not per print.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orvex::datagrid {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;
using testing::ErrorOf;

// Binary mode keeps the CRLF line ends intact for the exact comparisons.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A grid of one header row and three data rows over four columns: column 0 keyed "ID", column 1 with a
// caption only, column 2 keyed "Name", column 3 with neither.
class DataGridOutputTest : public ::testing::Test {
protected:
    // Columns 1 and 3 have no key, so where a name is needed they fall back to the caption or to
    // the COL rule. AddItem splits each text on tabs across the four columns.
    DataGridOutputTest() {
        grid.Cols(4);
        grid.Rows(1);
        grid.FixedRows(1);
        grid.FixedCols(0);
        grid.ColKey(0, "ID");
        grid.TextMatrix(0, 1, "Amount");
        grid.ColKey(2, "Name");
        control->AddItem("1\t10\tAnn\tx");
        control->AddItem("2\t20\tBo \"B\", jr\ty");
        control->AddItem("3\t30\t<b>&\tz");
    }
    // Every Export call writes the same scratch file, so each call replaces the file from the one
    // before.
    std::string Export(GridSaveFormat format, bool includeHidden = false) {
        const fs::path file = TestEnvironment::Scratch() / "export.out";
        control->Save(file.string(), format, includeHidden);
        return ReadFile(file);
    }

    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

// Every field is quoted and inner quotes are doubled. The header takes the caption, else the key,
// else COL0003 for column 3, and every line ends with CRLF.
TEST_F(DataGridOutputTest, CsvQuotesEveryFieldAndDoublesQuotesInside) {
    grid.TextMatrix(0, 1, "Amount \"net\"");
    grid.TextMatrix(1, 3, "12\" pipe");
    grid.TextMatrix(3, 3, "a\",\"b");
    EXPECT_EQ(Export(dgFormatCSV),
              "\"ID\",\"Amount \"\"net\"\"\",\"Name\",\"COL0003\"\r\n"
              "\"1\",\"10\",\"Ann\",\"12\"\" pipe\"\r\n"
              "\"2\",\"20\",\"Bo \"\"B\"\", jr\",\"y\"\r\n"
              "\"3\",\"30\",\"<b>&\",\"a\"\",\"\"b\"\r\n");
}

// With ORVEX_CODEPAGE set to 1252 at save time, the ë is written as the single byte 0xEB in both
// the CSV and the HTML file. The Windows path is mapped through Paths::ToLinux.
TEST_F(DataGridOutputTest, TextExportsTakeWindowsPathsAndTheSystemCodePage) {
    setenv("ORVEX_CODEPAGE", "1252", 1);
    grid.Rows(2);
    grid.TextMatrix(1, 2, "Zoë");
    fs::create_directories(win32::Paths::ToLinux("C:\\Exports"));
    control->Save("C:\\Exports\\orders.csv", dgFormatCSV);
    control->Save("C:\\Exports\\orders.htm", dgFormatHTML);
    unsetenv("ORVEX_CODEPAGE");
    EXPECT_NE(ReadFile(win32::Paths::ToLinux("C:\\Exports\\orders.csv")).find("\"Zo\xEB\""), std::string::npos);
    EXPECT_NE(ReadFile(win32::Paths::ToLinux("C:\\Exports\\orders.htm")).find("<td>Zo\xEB</td>"), std::string::npos);
}

// A comma goes before each written column other than column 0. Hiding column 0 therefore leaves a
// leading comma, while hiding the last column leaves nothing behind. Hidden data row 2 is left
// out, and with includeHidden true column 0 is written again.
TEST_F(DataGridOutputTest, HiddenColumnZeroLeavesEveryCsvLineBeginningWithAComma) {
    grid.ColHidden(0, true);
    grid.ColHidden(3, true);
    grid.RowHidden(2, true);
    grid.RowHidden(0, true);  // fixed rows are written whatever their hidden state
    EXPECT_EQ(Export(dgFormatCSV), ",\"Amount\",\"Name\"\r\n,\"10\",\"Ann\"\r\n,\"30\",\"<b>&\"\r\n");
    EXPECT_EQ(Export(dgFormatCSV, true).substr(0, 4), "\"ID\"");
}

// With two fixed rows, each fixed row writes the header line rather than its own texts, and only
// row 2 is data. With no fixed rows, row 0 is written as data, and its empty cells give empty
// fields in CSV and empty attributes in XML.
TEST_F(DataGridOutputTest, EveryFixedRowRepeatsTheHeaderAndWithoutFixedRowsRowZeroIsData) {
    grid.Rows(3);
    grid.FixedRows(2);
    EXPECT_EQ(Export(dgFormatCSV),
              "\"ID\",\"Amount\",\"Name\",\"COL0003\"\r\n\"ID\",\"Amount\",\"Name\",\"COL0003\"\r\n"
              "\"2\",\"20\",\"Bo \"\"B\"\", jr\",\"y\"\r\n");
    grid.FixedRows(0);
    grid.Rows(1);
    EXPECT_EQ(Export(dgFormatCSV), "\"\",\"Amount\",\"\",\"\"\r\n");
    EXPECT_NE(Export(dgFormatXML).find("<Row ID=\"\" COL0001=\"Amount\" Name=\"\" COL0003=\"\"/>"), std::string::npos);
}

// Hidden row 3 and hidden column 1 are left out. Header cells are wrapped in strong, markup
// characters and quotes become entities, and every element sits on its own tab-indented CRLF line.
TEST_F(DataGridOutputTest, HtmlTableLinesWithTabsAndMarkupEscaped) {
    grid.RowHidden(3, true);
    grid.ColHidden(1, true);
    grid.TextMatrix(0, 3, "<i>Note</i>");
    EXPECT_EQ(Export(dgFormatHTML),
              "<html>\r\n\t<body>\r\n\t\t<table border=1 width=100%>\r\n"
              "\t\t\t<tr>\r\n\t\t\t\t<td><strong>ID</strong></td>\r\n\t\t\t\t<td><strong>Name</strong></td>\r\n"
              "\t\t\t\t<td><strong>&lt;i&gt;Note&lt;/i&gt;</strong></td>\r\n\t\t\t</tr>\r\n"
              "\t\t\t<tr>\r\n\t\t\t\t<td>1</td>\r\n\t\t\t\t<td>Ann</td>\r\n\t\t\t\t<td>x</td>\r\n\t\t\t</tr>\r\n"
              "\t\t\t<tr>\r\n\t\t\t\t<td>2</td>\r\n\t\t\t\t<td>Bo &quot;B&quot;, jr</td>\r\n\t\t\t\t<td>y</td>\r\n"
              "\t\t\t</tr>\r\n\t\t</table>\r\n\t</body>\r\n</html>\r\n");
    EXPECT_NE(Export(dgFormatHTML, true).find("<td>&lt;b&gt;&amp;</td>"), std::string::npos);
    grid.TextMatrix(3, 2, "<script>alert(1)</script>");
    EXPECT_NE(Export(dgFormatHTML, true).find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
}

// Each AwkwardTexts entry gives a text and the exact HTML cell it must become.
TEST_F(DataGridOutputTest, HtmlCellsEscapeOnlyMarkupAndKeepEveryOtherByte) {
    grid.Rows(2);
    grid.Cols(1);
    for (const auto& c : orvex::testing::AwkwardTexts()) {
        grid.TextMatrix(1, 0, c.Text);
        EXPECT_NE(Export(dgFormatHTML).find("\t\t\t\t<td>" + c.HtmlCell + "</td>\r\n"), std::string::npos) << c.Text;
    }
}

// Attributes are named by ColKey or the COL rule and never by caption, so column 1 appears as
// COL0001 and no Amount attribute exists. Hidden rows are skipped unless includeHidden is true.
TEST_F(DataGridOutputTest, XmlNamesAttributesByKeyNeverByCaption) {
    grid.RowHidden(3, true);
    xml::DOMDocument40 document;
    ASSERT_TRUE(document.loadXML(Export(dgFormatXML)));
    auto rows = document.selectNodes("/Root/Row");
    ASSERT_EQ(rows->length(), 2);
    auto second = std::dynamic_pointer_cast<xml::DOMElement>(rows->item(1));
    EXPECT_EQ(runtime::CStr(second->getAttribute("Name")), "Bo \"B\", jr");
    EXPECT_EQ(runtime::CStr(second->getAttribute("COL0001")), "20");
    EXPECT_TRUE(second->getAttribute("Amount").IsNull());
    EXPECT_EQ(document.selectNodes("/Root/Row")->length(), 2);
    ASSERT_TRUE(document.loadXML(Export(dgFormatXML, true)));
    EXPECT_EQ(document.selectNodes("/Root/Row")->length(), 3);
}

// A name is the key; else the caption when allowCaption is true; else COL followed by the index
// padded to four digits. Longer indices are written whole, so 12345 gives COL12345.
TEST_F(DataGridOutputTest, ColumnNamesFollowTheirRules) {
    grid.Cols(12346);
    const struct {
        int32_t col;
        bool allowCaption;
        const char* name;
    } cases[] = {{0, true, "ID"}, {1, true, "Amount"}, {1, false, "COL0001"}, {3, true, "COL0003"},
                 {123, true, "COL0123"}, {12345, false, "COL12345"}};
    for (const auto& c : cases) {
        EXPECT_EQ(modGridExportFunctions::GetExportColumnName(grid, c.col, c.allowCaption), c.name) << c.col;
    }
}

// Format 3 raises nothing and writes no file. A key containing a space makes the XML save fail
// before any file appears, and a missing folder raises as well.
TEST_F(DataGridOutputTest, FailuresReachTheHostAndUnknownFormatsWriteNothing) {
    const fs::path file = TestEnvironment::Scratch() / "none.csv";
    control->Save(file.string(), static_cast<GridSaveFormat>(3));
    EXPECT_FALSE(fs::exists(file));
    grid.ColKey(2, "Bad Name");
    EXPECT_NE(ErrorOf([&] { control->Save(file.string(), dgFormatXML); }), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(ErrorOf([&] { control->Save((TestEnvironment::Scratch() / "no/such/x.csv").string(), dgFormatCSV); }),
              0);
}

// A bad key, values that XML refuses and a full disk at flush all leave the existing file with its
// old content. Each of these values fails with the same number as the bad key, while tab, CRLF and
// the last text are accepted.
TEST_F(DataGridOutputTest, AnExportThatFailsKeepsTheFileItWouldHaveReplaced) {
    const fs::path file = TestEnvironment::Scratch() / "kept.out";
    std::ofstream(file, std::ios::binary) << "old";
    grid.ColKey(3, "Bad Name");
    const int32_t badName = ErrorOf([&] { control->Save(file.string(), dgFormatXML); });
    EXPECT_EQ(badName, xml::XmlErrorNumber);
    grid.ColKey(3, "");
    for (const char* value : {"bell\a", "nul\x01", "\xff\xfe", "cut \xc3", "\xed\xa0\x80", "\xef\xbf\xbe"}) {
        grid.TextMatrix(2, 2, value);
        EXPECT_EQ(ErrorOf([&] { control->Save(file.string(), dgFormatXML); }), badName) << value;
    }
    EXPECT_EQ(ReadFile(file), "old");
    grid.TextMatrix(2, 2, "tab\tline\r\nend \xf0\x9f\x98\x80");
    control->Save(file.string(), dgFormatXML);
    xml::DOMDocument40 document;
    ASSERT_TRUE(document.load(file.string()));
    std::ofstream(file, std::ios::binary) << "old";

    for (GridSaveFormat format : {dgFormatCSV, dgFormatHTML, dgFormatXML}) {
        // While it lives, the flush of this file fails with DiskFull; every format's Save reports
        // that as 61.
        win32::ScopedFileFault full(win32::FileOperation::Flush, file.string(), runtime::err::DiskFull);
        EXPECT_EQ(ErrorOf([&] { control->Save(file.string(), format); }), 61) << format;
        EXPECT_EQ(ReadFile(file), "old") << format;
    }
    std::vector<std::string> names;
    // Only kept.out remains in the folder, so the failed saves left no other file behind.
    for (const auto& entry : fs::directory_iterator(file.parent_path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"kept.out"});
}

// The copy gives one tab-separated field per column, including an empty one for hidden column 2.
// It skips row 2, whose height is 0, and joins rows with CRLF with none after the last. Selecting
// from 0,0 copies empty text, and so does row selection mode, though a text format is still put on
// the clipboard.
TEST_F(DataGridOutputTest, RangeCopyGivesAFieldPerColumnAndSkipsRowsWithoutHeight) {
    grid.ColHidden(2, true);
    grid.RowHeight(2, 0);
    grid.Select(1, 1, 3, 3);
    control->CopySelection(flexcpText);
    EXPECT_EQ(forms::Clipboard().GetText(), "10\t\tx\r\n30\t\tz");
    grid.Select(0, 0, 3, 3);
    control->CopySelection(flexcpText);
    EXPECT_EQ(forms::Clipboard().GetText(), "");
    grid.SelectionMode(flexSelectionByRow);
    control->CopySelection(flexcpText);
    EXPECT_TRUE(forms::Clipboard().GetFormat(forms::vbCFText));
    EXPECT_EQ(forms::Clipboard().GetText(), "");
}

// With the mark flag, the copied block gets a border of width 2 in colour 0x646464, the previous
// copy's frame is cleared, and the selection stays as it was.
TEST_F(DataGridOutputTest, CopyMarkFramesTheBlockAndClearsTheEarlierOne) {
    grid.Select(1, 0, 1, 1);
    control->CopySelection(flexcpText, true);
    EXPECT_EQ(grid.CellBorderAt(1, 0).Left, 2);
    grid.Select(2, 2, 3, 3);
    control->CopySelection(flexcpText, true);
    EXPECT_EQ(forms::Clipboard().GetText(), "Bo \"B\", jr\ty\r\n<b>&\tz");
    EXPECT_EQ(grid.CellBorderAt(1, 0).Left, 0);
    const auto mark = grid.CellBorderAt(2, 2);
    EXPECT_EQ(mark.Color, 0x646464);
    EXPECT_EQ(mark.Left, 2);
    EXPECT_EQ(mark.Top, 2);
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    grid.GetSelection(top, left, bottom, right);
    EXPECT_EQ((std::array{top, left, bottom, right}), (std::array{2, 2, 3, 3}));
}

// In list-box mode only picked rows 5 and 8 are copied. Fixed column 0 is left out, and hidden
// column 1 gives an empty field, hence the leading tab. Afterwards the frame and the selection
// cover the whole block from row 5 to row 8.
TEST_F(DataGridOutputTest, ListBoxCopyTakesPickedRowsAndMarksTheWholeBlock) {
    for (int i = 0; i < 6; ++i) control->AddItem("r\t" + std::to_string(i) + "\tn\tm");
    grid.SelectionMode(flexSelectionListBox);
    grid.FixedCols(1);
    grid.ColHidden(1, true);
    grid.IsSelected(5, true);
    grid.IsSelected(8, true);
    control->CopySelection(flexcpText, true);
    EXPECT_EQ(forms::Clipboard().GetText(), "\tn\tm\r\n\tn\tm");
    EXPECT_EQ(grid.SelectionMode(), flexSelectionListBox);
    for (int32_t row = 4; row <= 9; ++row) EXPECT_EQ(grid.IsSelected(row), row >= 5 && row <= 8) << row;
    EXPECT_EQ(grid.CellBorderAt(5, 1).Color, 0x646464);

    // With no row picked there is no block: the earlier mark goes and nothing is framed or picked.
    for (int32_t row = 5; row <= 8; ++row) grid.IsSelected(row, false);
    control->CopySelection(flexcpText, true);
    EXPECT_EQ(forms::Clipboard().GetText(), "");
    EXPECT_EQ(grid.CellBorderAt(5, 1).Left, 0);
    EXPECT_EQ(grid.SelectedRows(), 0);
}

// Reloading the saved file brings back all four rows after the grid was cut down to one.
TEST_F(DataGridOutputTest, SaveGridAndLoadGridPassTheGridsFormatThrough) {
    const std::string file = (TestEnvironment::Scratch() / "grid.dat").string();
    control->SaveGrid(file, flexFileAll, true);
    grid.Rows(1);
    control->LoadGrid(file, flexFileAll, true);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 2), "<b>&");
}

// With no printer set, each print becomes one PDF in "ORVEX Print" under the documents folder, so
// a second PrintGrid call makes two files. Orientation 7 is refused with 380.
TEST_F(DataGridOutputTest, PrintGoesThroughTheGridPrinterWithTheCallersVariables) {
    setenv("XDG_DOCUMENTS_DIR", (TestEnvironment::Scratch() / "Documents").c_str(), 1);
    unsetenv("ORVEX_PRINTER");
    std::string title = "Orders";
    bool preview = false;
    int32_t orientation = 2, left = 720, top = 720, right = 720, bottom = 720;
    control->PrintGrid(title, preview, orientation, left, top, right, bottom);
    const fs::path folder = TestEnvironment::Scratch() / "Documents" / "ORVEX Print";
    const fs::path pdf = fs::directory_iterator(folder)->path();
    const std::string text = orvex::testing::PdfText(pdf);
    EXPECT_NE(text.find("Orders"), std::string::npos);
    EXPECT_NE(text.find("Ann"), std::string::npos);
    control->PrintGrid();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    orientation = 7;
    EXPECT_EQ(ErrorOf([&] { control->PrintGrid(title, preview, orientation, left, top, right, bottom); }), 380);
    unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace orvex::datagrid
