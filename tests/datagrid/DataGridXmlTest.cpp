#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datagrid/DataGrid.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::datagrid {
namespace {

using orvex::testing::TestEnvironment;

// A two-column grid with one header row.
class DataGridXmlTest : public ::testing::Test {
protected:
    DataGridXmlTest() {
        grid.Cols(2);
        grid.Rows(1);
        grid.FixedRows(1);
        grid.TextMatrix(0, 0, "Node");
    }

    // Each row as "level name|value", node rows marked with "+".
    std::vector<std::string> Outline() const {
        std::vector<std::string> rows;
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) {
            rows.push_back(std::to_string(grid.RowOutlineLevel(row)) + (grid.IsSubtotal(row) ? "+" : " ") +
                           grid.TextMatrix(row, 0) + "|" + grid.TextMatrix(row, 1));
        }
        return rows;
    }

    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

TEST_F(DataGridXmlTest, ElementsBecomeNodeRowsAndAttributesValueRows) {
    grid.Redraw(flexRDBuffered);
    EXPECT_TRUE(control->LoadXML(R"(<?xml version="1.0"?><!-- note --><p:order xmlns:p="urn:o" no="7" to="Ann"/>)"));
    EXPECT_EQ(Outline(), (std::vector<std::string>{"0+p:order|", "1 |urn:o", "1 |7", "1 |Ann"}));
    // Rows go through the control's AddRow: coloured by the control's level colours.
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 2, 1)), runtime::CLng(control->LevelBackColor(1)));
    EXPECT_EQ(grid.TextMatrix(0, 0), "Node");
    EXPECT_EQ(grid.OutlineBar(), flexOutlineBarComplete);
    EXPECT_EQ(grid.Redraw(), flexRDDirect);
    EXPECT_GT(grid.ColWidth(0), 0);
}

TEST_F(DataGridXmlTest, TheLevelFollowsTheElementJustAdded) {
    const struct {
        const char* xml;
        std::vector<std::string> levels;
    } cases[] = {
        {"<r><a><b/></a><c/></r>", {"0+r|", "1+a|", "2+b|", "1+c|"}},
        {"<r><a><b><d/></b></a><c/></r>", {"0+r|", "1+a|", "2+b|", "3+d|", "2+c|"}},
        {"<r><a>text</a><c/></r>", {"0+r|", "1+a|", "2+c|"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(control->LoadXML(c.xml)) << c.xml;
        EXPECT_EQ(Outline(), c.levels) << c.xml;
    }
}

TEST_F(DataGridXmlTest, LoadingReplacesTheRowsAndABadTextLeavesThemAlone) {
    ASSERT_TRUE(control->LoadXML("<r><a/><b/></r>"));
    ASSERT_TRUE(control->LoadXML("<only/>"));
    EXPECT_EQ(Outline(), (std::vector<std::string>{"0+only|"}));
    EXPECT_FALSE(control->LoadXML("<broken><x></broken>"));
    EXPECT_FALSE(control->LoadXMLFile((TestEnvironment::Scratch() / "missing.xml").string()));
    EXPECT_EQ(Outline(), (std::vector<std::string>{"0+only|"}));
}

TEST_F(DataGridXmlTest, FilesAndDocumentsLoadTheSameWay) {
    const auto file = TestEnvironment::Scratch() / "order.xml";
    std::ofstream(file) << "<order no=\"7\">\n  <line qty=\"2\"/>\n</order>\n";
    ASSERT_TRUE(control->LoadXMLFile(file.string()));
    EXPECT_EQ(Outline(), (std::vector<std::string>{"0+order|", "1 |7", "1+line|", "2 |2"}));

    xml::DOMDocument40 document;
    ASSERT_TRUE(document.loadXML("<a x=\"1\"/>"));
    EXPECT_TRUE(control->LoadXMLDocument(document));
    EXPECT_EQ(Outline(), (std::vector<std::string>{"0+a|", "1 |1"}));
}

// The level is a 16-bit integer that each element holding text takes one deeper. Under a root, 30,000
// sibling elements with text load (the last at level 30,000); 40,000 take it past 32,767, and the load
// fails there with overflow (6), as the level's own arithmetic gives, the rows added so far staying.
TEST_F(DataGridXmlTest, SiblingsWithTextTakeTheLevelToItsLimitAndPastItFailWithOverflow) {
    const auto write = [](int count) {
        const auto file = TestEnvironment::Scratch() / ("siblings" + std::to_string(count) + ".xml");
        std::ofstream out(file, std::ios::binary);
        out << "<r>";
        for (int i = 0; i < count; ++i) out << "<e>t</e>";
        out << "</r>";
        return file.string();
    };
    ASSERT_TRUE(control->LoadXMLFile(write(30'000)));
    EXPECT_EQ(grid.Rows(), 1 + 30'001);
    EXPECT_EQ(grid.RowOutlineLevel(grid.Rows() - 1), 30'000);

    try {
        control->LoadXMLFile(write(40'000));
        ADD_FAILURE() << "loaded";
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), 6);
    }
    // The root at 0 and the siblings at 1 to 32,767: every level a 16-bit integer holds was used.
    EXPECT_EQ(grid.Rows(), 1 + 1 + 32'767);
    EXPECT_EQ(grid.RowOutlineLevel(grid.Rows() - 1), 32'767);
}

}  // namespace
}  // namespace orvex::datagrid
