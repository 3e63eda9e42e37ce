/*
 * Tests clsGridRowResizer, which fits row heights to wrapped text using a measuring grid of its
 * own. FittedHeight sets up an independent grid the same way and returns the expected height for a
 * text, width and font, and each test compares the resizer's result with it. The fixture's target
 * has five rows and three columns, with column 1 900 wide and LongText in row 2.
 */
#include <gtest/gtest.h>

#include "datagrid/modules/clsGridRowResizer.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using flexgrid::FlexGrid;
using runtime::Variant;

constexpr const char* LongText = "a text long enough to wrap over several lines of a narrow column";

// The height a grid of its own gives the text at that width and font, with two pixels to spare.
int32_t FittedHeight(const std::string& text, int32_t width, const runtime::StdFontPtr& font) {
    FlexGrid grid;
    grid.Rows(2);
    grid.Cols(2);
    grid.Font(font);
    grid.WordWrap(true);
    grid.AutoSizeMode(flexgrid::flexAutoSizeRowHeight);
    grid.ColWidth(1, width);
    grid.TextMatrix(1, 1, text);
    // Sizes only row 1, the row that holds the text.
    grid.AutoSize(1, std::nullopt, false, 30);
    return grid.RowHeight(1);
}

class GridRowResizerTest : public ::testing::Test {
protected:
    GridRowResizerTest() {
        target.Rows(5);
        target.Cols(3);
        target.ColWidth(1, 900);
        target.TextMatrix(2, 1, LongText);
    }
    testing::GridTestHost host;
    clsGridRowResizer resizer;
    FlexGrid target;
};

TEST_F(GridRowResizerTest, MeasuringGridIsATwoByTwoWrappingGrid) {
    const FlexGrid& grid = resizer.MeasureGrid();
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.AutoSizeMode(), flexgrid::flexAutoSizeRowHeight);
    EXPECT_TRUE(grid.WordWrap());
}

// Fitting twice gives the same height, and the cell's text is left as it was.
TEST_F(GridRowResizerTest, FitsOneRowToItsWrappedText) {
    const int32_t expected = FittedHeight(LongText, 900, target.Font());
    ASSERT_GT(expected, target.RowHeight(2));
    resizer.AdjustRowHeight(target, 2, 1, LongText);
    EXPECT_EQ(target.RowHeight(2), expected);
    resizer.AdjustRowHeight(target, 2, 1, LongText);
    EXPECT_EQ(target.RowHeight(2), expected);
    EXPECT_EQ(target.TextMatrix(2, 1), LongText);
}

// A larger, bold cell font must fit taller than the grid font. The match with that taller height
// shows the resizer measures with the cell's own font.
TEST_F(GridRowResizerTest, MeasuresWithTheCellsOwnFont) {
    target.SetCell(flexgrid::flexcpFontSize, 2, 1, Variant(16.0f));
    target.SetCell(flexgrid::flexcpFontBold, 2, 1, Variant(true));
    const auto cellFont = std::dynamic_pointer_cast<runtime::StdFont>(target.Cell(flexgrid::flexcpFont, 2, 1).AsObject());
    const int32_t expected = FittedHeight(LongText, 900, cellFont);
    ASSERT_GT(expected, FittedHeight(LongText, 900, target.Font()));
    resizer.AdjustRowHeight(target, 2, 1, LongText);
    EXPECT_EQ(target.RowHeight(2), expected);
}

// Fixed rows keep their 400 height. Redraw goes back to its earlier value in both cases, while
// AutoSizeMode ends as row height either way.
TEST_F(GridRowResizerTest, FittingAllRowsKeepsHeaderHeightsAndRedraw) {
    struct Case {
        flexgrid::RedrawSettings redraw;
        flexgrid::AutoSizeSettings autoSizeMode;
    };
    for (const Case& c : {Case{flexgrid::flexRDBuffered, flexgrid::flexAutoSizeColWidth},
                          Case{flexgrid::flexRDNone, flexgrid::flexAutoSizeRowHeight}}) {
        FlexGrid grid;
        grid.Rows(6);
        grid.FixedRows(2);
        grid.ColWidth(1, 900);
        grid.WordWrap(true);
        grid.RowHeight(0, 400);
        grid.RowHeight(1, 400);
        grid.TextMatrix(0, 1, "h");
        grid.TextMatrix(3, 1, LongText);
        grid.Redraw(c.redraw);
        grid.AutoSizeMode(c.autoSizeMode);
        resizer.AdjustRowHeights(grid, 1);
        EXPECT_EQ(grid.RowHeight(0), 400);
        EXPECT_EQ(grid.RowHeight(1), 400);
        EXPECT_EQ(grid.RowHeight(3), FittedHeight(LongText, 900, grid.Font()));
        EXPECT_EQ(grid.Redraw(), c.redraw);
        EXPECT_EQ(grid.AutoSizeMode(), flexgrid::flexAutoSizeRowHeight);
    }
}

// During an edit the editor's text is measured, not the cell's. The cell itself stays empty
// because the edit is never committed.
TEST_F(GridRowResizerTest, FittingAllRowsMeasuresTheTextBeingTyped) {
    target.WordWrap(true);
    target.Editable(flexgrid::flexEDKbdMouse);
    target.Select(3, 1);
    target.EditCell();
    ASSERT_NE(target.EditWindow(), 0);
    target.EditText(LongText);
    resizer.AdjustRowHeights(target, 1);
    EXPECT_EQ(target.RowHeight(3), FittedHeight(LongText, 900, target.Font()));
    EXPECT_EQ(target.TextMatrix(3, 1), "");
}

}  // namespace
}  // namespace orvex::datagrid
