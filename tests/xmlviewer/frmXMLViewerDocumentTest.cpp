/*
 * Tests frmXMLViewer on its own. A window is made and loaded directly, text or a file is parsed
 * into its Document, and LoadGridFromDocument or LoadGridNode turns the tree into grid rows. Row
 * reads back each row's text, outline level, subtotal mark and the protection of its cells. The
 * static helpers are checked alone: FormatXMLText for the indented text, IsGridCellEditable and
 * CancelIfCellProtected for guarding edits, and EstimateFinishTime for the progress text.
 * GetCurrentXML is checked to follow whichever view item is checked.
 */
#include <cstdlib>
#include <filesystem>

#include "datagrid/modules/modGridFunctions.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/xml/DOMNamedNodeMap.h"
#include "tests/support/TestEnvironment.h"
#include "tests/xmlviewer/ViewerTestHost.h"
#include "xmlviewer/frmXMLViewer.h"

namespace orvex::xmlviewer {
namespace {

using orvex::testing::TestEnvironment;
using testing::RaisedBy;
using testing::ViewerTest;
using testing::WriteFile;

// Fore colour the viewer gives cells that may not be edited; Rows compares each cell against it.
constexpr int32_t Protected = 0x800000;

// One grid row as the viewer builds it.
struct Row {
    std::string name, value;
    int16_t level;
    // Set only on element rows.
    bool subtotal;
    bool nameProtected, valueProtected;
    // Defaulted equality lets whole row lists be compared with EXPECT_EQ, and << prints the rows
    // on failure.
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& r) {
        return out << r.name << "|" << r.value << "|" << r.level << "|" << r.subtotal << r.nameProtected
                   << r.valueProtected;
    }
};

class ViewerDocumentLayer : public ViewerTest {
protected:
    std::shared_ptr<frmXMLViewer> viewer = std::make_shared<frmXMLViewer>();

    // AllowEdit is set before Load. An ASSERT failure here ends only this helper, so the calling
    // test goes on with whatever grid exists.
    void Build(const std::string& text, bool allowEdit) {
        viewer->AllowEdit = allowEdit;
        viewer->Load();
        ASSERT_TRUE(viewer->LoadDocumentText(text));
        viewer->LoadGridFromDocument();
    }
    std::vector<Row> Rows() const {
        const flexgrid::FlexGrid& grid = viewer->Grid();
        std::vector<Row> rows;
        // Starts at the fixed row count, so only data rows are read.
        for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
            rows.push_back({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.RowOutlineLevel(r), grid.IsSubtotal(r),
                            runtime::CLng(grid.Cell(flexgrid::flexcpForeColor, r, 0)) == Protected,
                            runtime::CLng(grid.Cell(flexgrid::flexcpForeColor, r, 1)) == Protected});
        }
        return rows;
    }
};

TEST_F(ViewerDocumentLayer, OneRowPerElementAndAttributeInDocumentOrder) {
    // The declaration, the text, the comment and the processing instruction give no rows.
    Build("<?xml version=\"1.0\"?><orders region=\"west\">text<!--note--><?pi data?>"
          "<order id=\"1\" p:state=\"open\" xmlns:p=\"urn:p\" total=\"9.50\"><line/></order>"
          "<o:order xmlns:o=\"urn:o\"/></orders>",
          true);
    // The declaration xmlns:p becomes row "p" holding its URI and comes before the other
    // attributes, although it is written after them. The prefixed attribute shows by its local
    // name "state", while the prefixed element keeps "o:order". Element rows protect both cells;
    // attribute rows protect only the name.
    std::vector<Row> expected = {
        {"orders", "", 0, true, true, true},   {"region", "west", 1, false, true, false},
        {"order", "", 1, true, true, true},    {"p", "urn:p", 2, false, true, false},
        {"id", "1", 2, false, true, false},    {"state", "open", 2, false, true, false},
        {"total", "9.50", 2, false, true, false}, {"line", "", 2, true, true, true},
        {"o:order", "", 1, true, true, true},  {"o", "urn:o", 2, false, true, false},
    };
    EXPECT_EQ(Rows(), expected);

    const flexgrid::FlexGrid& grid = viewer->Grid();
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        EXPECT_TRUE(runtime::CBool(grid.Cell(flexgrid::flexcpFontBold, r, 0))) << r;
        EXPECT_FALSE(runtime::CBool(grid.Cell(flexgrid::flexcpFontBold, r, 1))) << r;
    }
    // Row 1 (the element orders) holds no object as row data; row 2 (the attribute region) holds
    // one.
    EXPECT_FALSE(grid.RowData(1).IsObject());
    EXPECT_TRUE(grid.RowData(2).IsObject());
    EXPECT_FALSE(viewer->prg.Visible());
    // Progress counts elements: orders, order, line and o:order make 4, the value reaches the
    // maximum, and the bar is hidden afterwards.
    EXPECT_EQ(viewer->prg.Value(), 4);
    EXPECT_EQ(viewer->prg.Max(), 4);
}

// Entities declared in the document show expanded in both views; an external one, never loaded, is no
// row of the grid and is left out of the text, which carries no document type to declare it.
TEST_F(ViewerDocumentLayer, DeclaredEntitiesShowExpandedInBothViews) {
    const std::string text =
        "<!DOCTYPE r [<!ENTITY e \"x\"><!ENTITY far SYSTEM \"http://127.0.0.1:9/far\">]><r a=\"&e;\"><b>&e;&far;</b></r>";
    // With editing off, attribute values are protected too.
    Build(text, false);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"r", "", 0, true, true, true},
                                        {"a", "x", 1, false, true, true},
                                        {"b", "", 1, true, true, true}}));
    // The doctype is left out of the indented text, and &e; is written as x.
    EXPECT_EQ(frmXMLViewer::FormatXMLText(text), "<r a=\"x\">\r\n\t<b>x</b>\r\n</r>");
}

// A document nested as deep as the parser allows is shown in both views; a deeper one is refused.
TEST_F(ViewerDocumentLayer, DeepDocumentsShowInBothViews) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    // The deepest document accepted: 2048 rows at levels 0 to 2047.
    const int depth = 2048;
    Build(nested(depth), false);
    const flexgrid::FlexGrid& grid = viewer->Grid();
    ASSERT_EQ(grid.Rows() - grid.FixedRows(), depth);
    EXPECT_EQ(grid.RowOutlineLevel(grid.Rows() - 1), depth - 1);
    const std::string indented = frmXMLViewer::FormatXMLText(nested(depth));
    EXPECT_EQ(indented.substr(indented.size() - 6), "\r\n</a>");
    // The innermost element has no children, so it is written self-closed after 2047 tabs.
    EXPECT_NE(indented.find(std::string(depth - 1, '\t') + "<a/>"), std::string::npos);

    // One level deeper, the parse is refused and the text comes back unchanged.
    EXPECT_FALSE(viewer->LoadDocumentText(nested(depth + 1)));
    EXPECT_EQ(frmXMLViewer::FormatXMLText(nested(depth + 1)), nested(depth + 1));
}

// The rows of one element reach down through its descendants, past text and comments, and stop at
// its end, however many elements follow it; its attribute rows keep their nodes as row data.
TEST_F(ViewerDocumentLayer, AnElementsRowsStopAtItsEnd) {
    Build("<r><a k=\"1\">t<b><c/><!--n--></b>t<d/></a><e/></r>", true);
    flexgrid::FlexGrid& grid = viewer->Grid();
    // The grid is emptied down to its fixed rows, so only the rows from LoadGridNode remain.
    grid.Rows(grid.FixedRows());
    viewer->prg.Start(4);
    auto a = viewer->Document->documentElement()->firstChild();
    // Rows start at level 4 from element a. Its sibling e gives no row, and neither do the text
    // and the comment inside a.
    viewer->LoadGridNode(a, 4);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"a", "", 4, true, true, true},
                                        {"k", "1", 5, false, true, false},
                                        {"b", "", 5, true, true, true},
                                        {"c", "", 6, true, true, true},
                                        {"d", "", 5, true, true, true}}));
    // Row 2 is k's row, and its row data is the attribute node with value "1".
    EXPECT_EQ(runtime::CStr(std::dynamic_pointer_cast<xml::DOMNode>(grid.RowData(2).AsObject())->nodeValue()), "1");
}

// Each cell's whole style is what the suite's row routine and the protected colour give, at every level
// (past level 8 the back colour is white), for element and attribute rows, with and without editing.
TEST_F(ViewerDocumentLayer, RowStylesAreThoseOfTheSuitesRowRoutine) {
    std::string text;
    // Eleven elements, e0 to e10, each with one attribute and nested inside the one before, so
    // levels 0 to 10 go past 8.
    for (int level = 0; level < 11; ++level) text += "<e" + std::to_string(level) + " a=\"" + std::to_string(level) + "\">";
    for (int level = 10; level >= 0; --level) text += "</e" + std::to_string(level) + ">";
    for (const bool allowEdit : {true, false}) {
        Build(text, allowEdit);
        const flexgrid::FlexGrid& grid = viewer->Grid();
        flexgrid::FlexGrid expected;
        expected.Cols(grid.Cols());
        expected.FixedRows(grid.FixedRows());
        expected.FixedCols(grid.FixedCols());
        expected.OutlineBar(grid.OutlineBar());
        expected.Font(grid.Font());
        expected.Rows(expected.FixedRows());
        // The expected grid is built with the suite's AddGridRow and then coloured by the same
        // rule: element rows across all columns, and attribute rows on the name only when editing
        // is allowed or on all columns when it is not.
        for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const bool element = grid.IsSubtotal(r);
            datagrid::modGridFunctions::AddGridRow(expected, grid.TextMatrix(r, 0), r, grid.RowOutlineLevel(r), element,
                                                   nullptr);
            expected.SetCell(flexgrid::flexcpForeColor, r, 0, r, !element && allowEdit ? 0 : expected.Cols() - 1,
                             runtime::Variant(Protected));
        }
        // The name column is bold on every row.
        expected.SetCell(flexgrid::flexcpFontBold, expected.FixedRows(), 0, expected.Rows() - 1, 0, runtime::Variant(true));
        ASSERT_EQ(grid.Rows(), expected.Rows());
        for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
            for (int32_t c = 0; c < grid.Cols(); ++c) {
                EXPECT_TRUE(grid.Style(grid.CellStyleIndex(r, c)) == expected.Style(expected.CellStyleIndex(r, c)))
                    << "row " << r << " column " << c << " editing " << allowEdit;
            }
        }
    }
}

TEST_F(ViewerDocumentLayer, WithoutEditingEveryCellIsProtectedAndRebuildsGiveTheSameRows) {
    Build("<root a=\"1\"><child b=\"2\"/></root>", false);
    std::vector<Row> expected = {
        {"root", "", 0, true, true, true}, {"a", "1", 1, false, true, true},
        {"child", "", 1, true, true, true}, {"b", "2", 2, false, true, true},
    };
    EXPECT_EQ(Rows(), expected);
    // A second build replaces the rows instead of adding to them.
    viewer->LoadGridFromDocument();
    EXPECT_EQ(Rows(), expected);
    // Rows 1 to 4 cover root, a, child and b; none of their value cells is editable.
    for (int32_t r = 1; r <= 4; ++r) EXPECT_FALSE(frmXMLViewer::IsGridCellEditable(viewer->Grid(), r, 1)) << r;
}

TEST_F(ViewerDocumentLayer, EditTestReadsVisibilityHeightAndCellColours) {
    // root is row 1, and attributes a to e are rows 2 to 6.
    Build("<root a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\"/>", true);
    flexgrid::FlexGrid& grid = viewer->Grid();
    EXPECT_TRUE(frmXMLViewer::IsGridCellEditable(grid, 2, 1));
    // Four ways to block editing, one per row: a hidden row, zero height, the dead back colour and
    // the protected fore colour.
    grid.RowHidden(2, true);
    grid.RowHeight(3, 0);
    grid.SetCell(flexgrid::flexcpBackColor, 4, 1, runtime::Variant(datagrid::modSetGridDefaultColor::BackColorDead));
    grid.SetCell(flexgrid::flexcpForeColor, 5, 1, runtime::Variant(Protected));
    bool cancel = false;
    for (int32_t r = 2; r <= 5; ++r) {
        EXPECT_FALSE(frmXMLViewer::IsGridCellEditable(grid, r, 1)) << r;
        cancel = false;
        // Each of them makes CancelIfCellProtected set cancel and return true.
        EXPECT_TRUE(frmXMLViewer::CancelIfCellProtected(grid, r, 1, cancel));
        EXPECT_TRUE(cancel);
    }
    // Row 6 is left untouched, so the call returns false and cancel keeps the true value from the
    // loop.
    EXPECT_FALSE(frmXMLViewer::CancelIfCellProtected(grid, 6, 1, cancel));
    EXPECT_TRUE(cancel);  // left alone
    // A hidden column makes even row 6 not editable.
    grid.ColHidden(1, true);
    EXPECT_FALSE(frmXMLViewer::IsGridCellEditable(grid, 6, 1));
}

TEST_F(ViewerDocumentLayer, ProgressTextFromTheHundredthElementOn) {
    struct Case {
        int elements;
        std::string text;
    };
    // 99 elements leave the progress text empty; with 250, the text left behind counts node 200 of
    // 250.
    for (const Case& c : {Case{99, ""}, Case{250, "Rows: 200 | Loading Node: 200 of 250 | ETA:9:00:00 AM"}}) {
        std::string text = "<root>";
        // Starts at 1 because root is itself one of the counted elements.
        for (int i = 1; i < c.elements; ++i) text += "<e/>";
        Build(text + "</root>", false);
        EXPECT_EQ(viewer->prg.Text(), c.text) << c.elements;
        EXPECT_EQ(static_cast<int>(Rows().size()), c.elements);
    }
}

TEST_F(ViewerDocumentLayer, FinishEstimateScalesTheTimeSoFar) {
    struct Case {
        double startClock;  // the virtual clock's first moment
        int64_t advance;    // milliseconds until the estimate
        int32_t total, done;
        double seconds;     // the estimate, in seconds after the start
    };
    // The estimate lies elapsed × total ÷ done after the start: 10 s × 250/100 = 25 s, zero
    // elapsed gives 0, and 3 s × 1000/300 = 10 s. In the last case, 40000 s × 100000 is 4 × 10^9
    // before the division by 100 gives 40000000 s.
    const Case cases[] = {
        {45366.375, 10000, 250, 100, 25},
        {45366.375, 0, 250, 100, 0},
        {45366.375, 3000, 1000, 300, 10},
        {45366.375, 7000, 5, 2, 18},  // 17.5 rounds to the even 18
        {45366.375, 9000, 5, 2, 22},  // 22.5 rounds to the even 22
        // Past midnight the elapsed time is negative, so the estimate lies before the start.
        {45366.0 + 86390.0 / 86400.0, 20000, 200, 100, -172760},
        // A product beyond 32 bits.
        {45366.375, 40000000, 100000, 100, 40000000},
    };
    for (const Case& c : cases) {
        auto caseClock = std::make_shared<runtime::VirtualClock>(c.startClock);
        runtime::ScopedClock scoped(caseClock);
        double start = runtime::Time().Serial;
        // Past midnight, the start is 86390 s into the day and the clock then reads 10 s, so the
        // elapsed time is 10 − 86390 = −86380 s, and × 200/100 gives −172760 s.
        caseClock->Advance(c.advance);
        double finish = frmXMLViewer::EstimateFinishTime(start, c.total, c.done);
        // Serial counts days, so the difference × 86400 is in seconds.
        EXPECT_NEAR((finish - start) * 86400.0, c.seconds, 1e-3) << c.advance;
    }
}

TEST_F(ViewerDocumentLayer, NoDocumentOrNoRowsIsReported) {
    viewer->Load();
    // With no document the message is "No valid document to load."; an empty document gives
    // "Nothing to see here." instead, and the grid stays empty.
    viewer->LoadGridFromDocument();
    viewer->Document = std::make_shared<xml::DOMDocument40>();
    viewer->LoadGridFromDocument();
    EXPECT_EQ(person->MessageBoxes(), (std::vector<std::string>{"No valid document to load.", "Nothing to see here."}));
    EXPECT_EQ(person->Shown().front().Title, "XMLViewer");
    EXPECT_EQ(viewer->Grid().Rows(), viewer->Grid().FixedRows());
}

TEST_F(ViewerDocumentLayer, IndentedTextLeavesOutDeclarationCommentsAndCdataBoundaries) {
    // The declaration and the comment are dropped, and the CDATA content is written escaped,
    // without its boundaries.
    EXPECT_EQ(frmXMLViewer::FormatXMLText("<?xml version=\"1.0\"?><a x=\"1\"><!--c--><b><![CDATA[<1>]]></b><c/></a>"),
              "<a x=\"1\">\r\n\t<b>&lt;1&gt;</b>\r\n\t<c/>\r\n</a>");
    // Text that does not parse, including the empty string, comes back as it is.
    for (const std::string rejected : {"<a><b></a>", "plain text", ""}) {
        EXPECT_EQ(frmXMLViewer::FormatXMLText(rejected), rejected);
    }
}

TEST_F(ViewerDocumentLayer, FilesParseOrFallBackToTheirRawText) {
    const std::filesystem::path folder = TestEnvironment::Scratch();
    WriteFile(folder / "good.xml", "<a b=\"1\"/>");
    WriteFile(folder / "bad.xml", "<a>caf\xe9");
    // With this code page the raw byte reads back as é.
    setenv("ORVEX_CODEPAGE", "ISO-8859-1", 1);

    EXPECT_TRUE(viewer->LoadDocumentFile((folder / "good.xml").string()));
    EXPECT_EQ(viewer->XMLText(), "<a b=\"1\"/>\r\n");
    // bad.xml does not parse, but the raw read succeeds and leaves no Document.
    EXPECT_FALSE(viewer->LoadDocumentFile((folder / "bad.xml").string()));
    EXPECT_TRUE(viewer->LoadRawFile((folder / "bad.xml").string()));
    EXPECT_EQ(viewer->XMLText(), "<a>caf\u00e9");
    EXPECT_EQ(viewer->Document, nullptr);
    // For a missing file the raw read fails and the text stays as before, but the file name is
    // still updated.
    EXPECT_FALSE(viewer->LoadRawFile((folder / "missing.xml").string()));
    EXPECT_EQ(viewer->XMLText(), "<a>caf\u00e9");
    EXPECT_EQ(viewer->XMLFileName, (folder / "missing.xml").string());
    unsetenv("ORVEX_CODEPAGE");
}

// The text of a loaded file is the document as it was loaded: neither the file changed on disk since
// nor a change to the loaded document shows in it, however large the file.
TEST_F(ViewerDocumentLayer, TheTextOfALoadedFileIsTheDocumentAsLoaded) {
    const std::filesystem::path file = TestEnvironment::Scratch() / "loaded.xml";
    std::string rows, rowsWritten;
    for (int i = 0; i < 300; ++i) {
        rows += "  <r n=\"" + std::to_string(i) + "\"/>\n";
        rowsWritten += "<r n=\"" + std::to_string(i) + "\"/>";
    }
    // The file declares ISO-8859-1 and uses LF. The text comes back with a plain declaration and
    // CRLF, é decoded and the whitespace between rows gone.
    const std::string declared = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const std::string written = "<?xml version=\"1.0\"?>\r\n";
    const struct {
        std::string file, text;
    } cases[] = {
        {declared + "<a b=\"caf\xe9\"/>", written + "<a b=\"caf\u00e9\"/>\r\n"},
        {declared + "<a b=\"caf\xe9\">\n" + rows + "</a>", written + "<a b=\"caf\u00e9\">" + rowsWritten + "</a>\r\n"},
    };
    for (const auto& c : cases) {
        WriteFile(file, c.file);
        ASSERT_TRUE(viewer->LoadDocumentFile(file.string()));
        // After the load the file is overwritten and the attribute is changed; neither change
        // shows in the text.
        WriteFile(file, "<other/>");
        viewer->Document->documentElement()->attributes()->getNamedItem("b")->nodeValue("changed");
        EXPECT_EQ(viewer->XMLText(), c.text);
    }
}

TEST_F(ViewerDocumentLayer, CurrentXmlFollowsTheCheckedView) {
    Build("<a b=\"1\"/>", true);
    viewer->mnuViewAsGrid.Checked(true);
    EXPECT_EQ(viewer->GetCurrentXML(), "<a b=\"1\"/>\r\n");
    viewer->mnuViewAsGrid.Checked(false);
    viewer->mnuViewAsText.Checked(true);
    viewer->txtXML.Text("<edited/>");
    EXPECT_EQ(viewer->GetCurrentXML(), "<edited/>");
    viewer->mnuViewAsText.Checked(false);
    // With neither view item checked, the call raises error 1.
    runtime::Error error = RaisedBy([&] { viewer->GetCurrentXML(); });
    EXPECT_EQ(error.Number(), 1);
    EXPECT_EQ(error.Description(), "Unknown view mode.");
}

}  // namespace
}  // namespace orvex::xmlviewer
