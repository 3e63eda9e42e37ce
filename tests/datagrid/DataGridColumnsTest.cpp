/*
 * Tests the column calls of a DataGrid by working on the FlexGrid it wraps. Covered are fitting
 * column widths, sizing the control to its cells at different screen scales, setting keys and
 * widths from arrays, header captions and appending columns. Each test sets grid properties
 * directly, makes one control call and reads back what that call left on the grid or the control.
 * Cases that share one fixture reset what they rely on at the start of each round.
 */
#include <gtest/gtest.h>

#include "datagrid/DataGrid.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/ScreenObject.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;
using runtime::VariantArray;

// Wraps the items in a Variant array whose first index is lower; with lower 1, element 1 is the
// first item.
Variant ArrayOf(std::vector<Variant> items, int32_t lower = 0) {
    return Variant(VariantArray::FromList(std::move(items), lower));
}

class DataGridColumnsTest : public ::testing::Test {
protected:
    testing::GridTestHost host;
    // Members initialize in declaration order, so the control is placed on the host before grid
    // binds to its FlexGrid.
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

TEST_F(DataGridColumnsTest, AutoSizeFitsTheDataColumnsByDefault) {
    struct Case {
        int32_t col1, col2;
        int32_t firstFitted, lastFitted;
    };
    // With seven columns and FixedCols 2: (-1,-1) fits columns 2 to 6, the data columns only;
    // (0,-1) fits 0 to 6; (3,4) fits just 3 and 4.
    for (const Case& c : {Case{-1, -1, 2, 6}, Case{0, -1, 0, 6}, Case{3, 4, 3, 4}}) {
        // Labels each case as col1 x 10 + col2, giving -11, -1 and 34.
        SCOPED_TRACE(c.col1 * 10 + c.col2);
        // Every round rebuilds the columns, so widths fitted by the previous case do not leak into
        // the next.
        grid.Cols(7);
        grid.FixedCols(2);
        for (int32_t col = 0; col < 7; ++col) {
            // 100 works as a marker: the text is wide enough that any fitted column leaves 100, so
            // a changed width means the column was fitted.
            grid.ColWidth(col, 100);
            grid.TextMatrix(1, col, "a rather wide text");
        }
        control->AutoSize(c.col1, c.col2);
        for (int32_t col = 0; col < 7; ++col) {
            const bool fitted = col >= c.firstFitted && col <= c.lastFitted;
            EXPECT_EQ(grid.ColWidth(col) != 100, fitted) << "column " << col;
        }
    }
}

// The same fit on screens of other resolutions: pixels are converted with each axis's own twips per pixel,
// and the border allowance is rounded to whole twips, a half to the even one.
TEST_F(DataGridColumnsTest, ControlSizeFollowsItsCellsAtEveryResolution) {
    grid.Cols(4);
    for (int32_t col = 0; col < 4; ++col) grid.ColWidth(col, 1000);
    grid.Rows(10);
    for (int32_t row = 0; row < 10; ++row) grid.RowHeight(row, 240);
    // Border style 1 brings in the border allowance that the case comments below add up.
    grid.BorderStyle(1);

    struct Case {
        double twipsX, twipsY;
        double width, height;
    };
    const Case cases[] = {
        // 4000 + 2 x 12.25 = 4024.5 gives 4024, then 4 x 12.25 and a scroll bar of 16 x 12.25;
        // 960 + 7.5 = 967.5 gives 968, then 4 x 7.5.
        {12.25, 7.5, 4024 + 49 + 196, 968 + 30},
        // 4000 + 2 x 20; 960 + 8.5 = 968.5 gives 968, then 4 x 8.5.
        {20, 8.5, 4040 + 80 + 320, 968 + 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twipsX) + " x " + std::to_string(c.twipsY));
        // Each case reconfigures the shared screen before the sizing call.
        forms::Screen().Configure(1024, 768, c.twipsX, c.twipsY);
        // Back to the initial size first, so a case never starts from the result of the one
        // before.
        control->Size(DataGrid::InitialWidth, DataGrid::InitialHeight);
        // Only four of the ten 240-twip rows are asked for, so rows are left out of view and the
        // vertical scroll bar is added to the width.
        control->AutoSizeGrid(4);
        EXPECT_EQ(control->Width(), c.width);
        EXPECT_EQ(control->Height(), c.height);
    }
}

TEST_F(DataGridColumnsTest, ControlSizeFollowsItsCells) {
    grid.Cols(4);
    for (int32_t col = 0; col < 4; ++col) grid.ColWidth(col, 1000);
    grid.Rows(10);
    for (int32_t row = 0; row < 10; ++row) grid.RowHeight(row, 240);

    struct Case {
        const char* name;
        int32_t borderStyle;
        std::function<void(DataGrid&)> size;
        double width, height;
    };
    // At 15 twips per pixel, four 1000-twip columns give 4090 with a border and 4060 without. Each
    // shown row adds 255 to the height, so four rows give 1035 and ten give 2565. Asking for fifty
    // rows stops at the ten there are, and a call for one axis leaves the other at its initial
    // size.
    const Case cases[] = {
        {"width with border", 1, [](DataGrid& c) { c.AutoSizeGridWidth(); }, 4090, 3600},
        {"width without border", 0, [](DataGrid& c) { c.AutoSizeGridWidth(); }, 4060, 3600},
        {"four rows", 1, [](DataGrid& c) { c.AutoSizeGridHeight(4); }, 4800, 1035},
        {"all ten rows", 1, [](DataGrid& c) { c.AutoSizeGridHeight(50); }, 4800, 2565},
        {"four rows need a scroll bar", 1, [](DataGrid& c) { c.AutoSizeGrid(4); }, 4090 + 16 * 15, 1035},
        {"ten rows fit", 1, [](DataGrid& c) { c.AutoSizeGrid(10); }, 4090, 2565},
        {"fifty rows fit", 1, [](DataGrid& c) { c.AutoSizeGrid(50); }, 4090, 2565},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->Size(DataGrid::InitialWidth, DataGrid::InitialHeight);
        grid.BorderStyle(c.borderStyle);
        // Both the control and its grid must end at the expected size.
        c.size(*control);
        EXPECT_EQ(control->Width(), c.width);
        EXPECT_EQ(control->Height(), c.height);
        EXPECT_EQ(grid.Width(), c.width);
        EXPECT_EQ(grid.Height(), c.height);
    }
}

TEST_F(DataGridColumnsTest, KeysAndWidthsGoByArrayIndex) {
    grid.Cols(5);
    // Eight keys for five columns: keys past the last column are dropped and the column count
    // stays 5.
    Variant keys = ArrayOf({"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7"});
    control->SetColKeys(keys);
    for (int32_t col = 0; col < 5; ++col) EXPECT_EQ(grid.ColKey(col), "K" + std::to_string(col));
    EXPECT_EQ(grid.Cols(), 5);

    // Lower bound 1 sends element 1 to column 1, and the string "600" converts to a width. "wide"
    // raises TypeMismatch; column 4 keeps its width, so the element after the bad one is never
    // applied.
    Variant widths = ArrayOf({Variant(int32_t{500}), Variant("600"), Variant("wide"), Variant(int32_t{800})}, 1);
    EXPECT_EQ(testing::ErrorOf([&] { control->SetColWidths(widths); }), runtime::err::TypeMismatch);
    EXPECT_EQ(grid.ColWidth(1), 500);
    EXPECT_EQ(grid.ColWidth(2), 600);
    EXPECT_NE(grid.ColWidth(4), 800);

    // A scalar in place of an array raises TypeMismatch and leaves the keys set above untouched.
    Variant notAnArray("K0");
    EXPECT_EQ(testing::ErrorOf([&] { control->SetColKeys(notAnArray); }), runtime::err::TypeMismatch);
    EXPECT_EQ(grid.ColKey(0), "K0");
}

TEST_F(DataGridColumnsTest, HeaderCaptionsGoToRowZero) {
    struct Case {
        int32_t fixedRows;
        bool autoResize;
    };
    for (const Case& c : {Case{2, true}, Case{2, false}, Case{0, true}}) {
        // Labels the cases 21, 20 and 1.
        SCOPED_TRACE(c.fixedRows * 10 + c.autoResize);
        grid.Cols(3);
        grid.FixedRows(c.fixedRows);
        for (int32_t col = 0; col < 3; ++col) {
            grid.ColWidth(col, 100);
            grid.TextMatrix(0, col, "");
            grid.TextMatrix(1, col, "");
            grid.SetCell(flexcpFontBold, 0, col, 1, col, Variant(false));
        }
        // Four captions for three columns. They reach row 0 only when there are fixed rows, and
        // then both fixed rows turn bold. Column 0 keeps its width, and column 1 is widened only
        // when autoResize is also true.
        control->SetHeaderCaptions(ArrayOf({"Key", "Customer name", "City", "ignored"}), c.autoResize);
        const bool written = c.fixedRows > 0;
        EXPECT_EQ(grid.TextMatrix(0, 1), written ? "Customer name" : "");
        EXPECT_EQ(grid.TextMatrix(1, 1), "");
        for (int32_t row = 0; row < 2; ++row) {
            EXPECT_EQ(runtime::CBool(grid.Cell(flexcpFontBold, row, 0)), written) << "row " << row;
        }
        EXPECT_EQ(grid.ColWidth(0), 100) << "fixed column";
        EXPECT_EQ(grid.ColWidth(1) != 100, written && c.autoResize);
    }
}

TEST_F(DataGridColumnsTest, AddColumnAppendsATypedColumn) {
    grid.Cols(2);
    const int32_t defaultWidth = grid.ColWidth(1);
    // Called with no caption, width or hidden flag, the new column gets an empty header and the
    // grid's width for new columns, and it stays visible.
    control->AddColumn("AMOUNT", flexDTLong, flexAlignRightCenter);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.ColKey(2), "AMOUNT");
    EXPECT_EQ(grid.ColDataType(2), flexDTLong);
    EXPECT_EQ(grid.ColAlignment(2), flexAlignRightCenter);
    EXPECT_FALSE(grid.ColHidden(2));
    EXPECT_EQ(grid.TextMatrix(0, 2), "");
    EXPECT_EQ(grid.ColWidth(2), defaultWidth);

    // The optional arguments set the row 0 caption, the width and the hidden flag.
    control->AddColumn("NOTE", flexDTString, flexAlignLeftCenter, "Note", 1500, true);
    EXPECT_TRUE(grid.ColHidden(3));
    EXPECT_EQ(grid.TextMatrix(0, 3), "Note");
    EXPECT_EQ(grid.ColWidth(3), 1500);
    EXPECT_EQ(grid.ColDataType(3), flexDTString);
}

}  // namespace
}  // namespace orvex::datagrid
