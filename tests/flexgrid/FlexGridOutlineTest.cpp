/*
 * Exercises the grid's outline, sorting, subtotal, aggregate and search operations through its
 * public calls, comparing results with expected strings and row numbers. Most tests build a grid
 * whose only fixed row is row 0 and that has no fixed columns, so data rows start at 1 and column
 * 0 holds the texts. Outline renders column 0 of every data row as one line, with "level:" before
 * node rows, and that text is what most expectations compare. The fixture builds a fresh node tree
 * for each test. Tests that change row order in a loop build their own grid for each case, so one
 * case's moves cannot shift the next case's rows.
 */
#include <gtest/gtest.h>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "tests/flexgrid/GridTesting.h"

namespace orvex::flexgrid {
namespace {

// Texts of column 0 from the first data row, with the outline level as a prefix for node rows.
std::string Outline(const FlexGrid& grid) {
    // Texts are joined by single spaces, with none before the first. A top-level node C followed
    // by its leaf c1 renders as "0:C c1".
    std::string all;
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!all.empty()) all += ' ';
        if (grid.IsSubtotal(r)) all += std::to_string(grid.RowOutlineLevel(r)) + ":";
        all += grid.TextMatrix(r, 0);
    }
    return all;
}

// AddItem appends, so Rows() - 1 is the row just added. That row is given its level and marked as
// a node.
void AddNode(FlexGrid& grid, const std::string& text, int level) {
    grid.AddItem(text);
    grid.RowOutlineLevel(grid.Rows() - 1, level);
    grid.IsSubtotal(grid.Rows() - 1, true);
}

// C (c1), A (a1, a2), B (b1): three top-level nodes with their leaves.
void BuildNodes(FlexGrid& grid) {
    // Rows(1) keeps only the header row, so the data rows are C=1, c1=2, A=3, a1=4, a2=5, B=6,
    // b1=7. The case tables below rely on these numbers.
    grid.Rows(1);
        grid.Cols(3);
        grid.FixedCols(0);
        AddNode(grid, "C", 0);
        grid.AddItem("c1");
        AddNode(grid, "A", 0);
        grid.AddItem("a1");
        grid.AddItem("a2");
        AddNode(grid, "B", 0);
        grid.AddItem("b1");
}

class FlexGridOutline : public ::testing::Test {
protected:
    FlexGridOutline() { BuildNodes(grid); }
    FlexGrid grid;
};

TEST_F(FlexGridOutline, NodeRowsByType) {
    const struct {
        int32_t row;
        NodeTypeSettings which;
        int32_t expected;
    } cases[] = {
        {4, flexNTParent, 3},         {4, flexNTRoot, 3},          {3, flexNTParent, -1},
        {3, flexNTFirstChild, 4},     {3, flexNTLastChild, 5},     {4, flexNTFirstChild, -1},
        {3, flexNTNextSibling, 6},    {3, flexNTPreviousSibling, 1}, {1, flexNTPreviousSibling, -1},
        {4, flexNTNextSibling, 5},    {5, flexNTNextSibling, -1},  {6, flexNTFirstSibling, 1},
        {1, flexNTLastSibling, 6},
    };
    // For example, a1 (row 4) has parent A (row 3). A's children run from row 4 to row 5, and its
    // next sibling is B at row 6. Asking a leaf for its first child, or asking the first node for
    // its previous sibling, gives -1.
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetNodeRow(c.row, c.which), c.expected) << c.row << " " << c.which;
    }
}

TEST_F(FlexGridOutline, MovesUnderARootSortAndMoveOutAgain) {
    // What a host does to sort the top-level nodes with their subtrees.
    grid.AddItem("ROOT", 1);
    grid.IsSubtotal(1, true);
    auto root = grid.GetNode(1);
    // The row count is read once before the loop. Moves keep the count the same, and row 1 is the
    // root itself, so the loop starts at 2.
    const int32_t rows = grid.Rows();
    for (int32_t i = 2; i < rows; ++i) {
        if (grid.RowOutlineLevel(i) == 0 && grid.IsSubtotal(i)) grid.GetNode(i)->Move(flexNMChildOf, root);
    }
    EXPECT_EQ(Outline(grid), "0:ROOT 1:C c1 1:A a1 a2 1:B b1");
    root->Sort(flexSortGenericAscending);
    EXPECT_EQ(Outline(grid), "0:ROOT 1:A a1 a2 1:B b1 1:C c1");
    EXPECT_EQ(root->Row(), 1);
    // The loop walks from the last row up to row 2, moving each level-1 node out of the root.
    for (int32_t i = grid.Rows() - 1; i > 1; --i) {
        if (grid.RowOutlineLevel(i) == 1 && grid.IsSubtotal(i)) grid.GetNode(i)->Move(flexNMOut);
    }
    // Row 1 can be removed only after every node has been moved out, which leaves ROOT with no
    // children. The node object kept in root then refers to a row that no longer exists.
    grid.RemoveItem(1);
    EXPECT_EQ(Outline(grid), "0:A a1 a2 0:B b1 0:C c1");
    EXPECT_THROW(root->Row(), runtime::Error);  // its row is gone
}

TEST_F(FlexGridOutline, MoveCodesKeepSubtreesTogether) {
    const struct {
        int32_t row;
        NodeMoveSettings move;
        const char* expected;
    } cases[] = {
        {3, flexNMUp, "0:A a1 a2 0:C c1 0:B b1"},
        {3, flexNMDown, "0:C c1 0:B b1 0:A a1 a2"},
        {6, flexNMFirst, "0:B b1 0:C c1 0:A a1 a2"},
        {1, flexNMLast, "0:A a1 a2 0:B b1 0:C c1"},
        {3, flexNMIn, "0:C c1 1:A a1 a2 0:B b1"},
    };
    // Each move runs on a new grid, so every case starts from C, A, B. Moving A (row 3) Up swaps
    // it with C's whole group. Moving A In puts it under its previous sibling C at level 1, and
    // A's leaves go with it.
    for (const auto& c : cases) {
        FlexGrid fresh;
        BuildNodes(fresh);
        fresh.GetNode(c.row)->Move(c.move);
        EXPECT_EQ(Outline(fresh), c.expected) << c.move;
    }
    EXPECT_THROW(grid.GetNode(1)->Move(flexNMOut), runtime::Error);        // already at the top
    EXPECT_THROW(grid.GetNode(3)->Move(flexNMChildOf), runtime::Error);    // no relative node
}

TEST_F(FlexGridOutline, CollapsingHidesTheSubtreeAndOutlineShowsLevels) {
    // Collapsing A hides only its leaves, rows 4 and 5. Neither A nor C's leaf at row 2 is hidden.
    grid.IsCollapsed(3, flexOutlineCollapsed);
    EXPECT_TRUE(grid.RowHidden(4));
    EXPECT_TRUE(grid.RowHidden(5));
    EXPECT_FALSE(grid.RowHidden(3));
    EXPECT_FALSE(grid.RowHidden(2));
    // Outline(-1) shows every row. Outline(0) collapses each level-0 node, which hides c1 but
    // leaves the node row B visible.
    grid.Outline(-1);
    for (int32_t r = 1; r < grid.Rows(); ++r) EXPECT_FALSE(grid.RowHidden(r));
    grid.Outline(0);
    EXPECT_EQ(grid.IsCollapsed(1), flexOutlineCollapsed);
    EXPECT_TRUE(grid.RowHidden(2));
    EXPECT_FALSE(grid.RowHidden(6));
}

TEST_F(FlexGridOutline, AClickOnANodesButtonCollapsesAndExpandsIt) {
    testing::EventLog log(grid);
    grid.OutlineBar(flexOutlineBarComplete);
    const auto [x, y] = grid.CellCenter(3, 0);
    // The button is expected at a point 60 units right of column 0's left edge. The first click
    // there collapses A, and the second click expands it again.
    const float onButton = static_cast<float>(grid.ColPos(0)) + 60;
    grid.UserClick(onButton, y);
    EXPECT_EQ(grid.IsCollapsed(3), flexOutlineCollapsed);
    EXPECT_TRUE(grid.RowHidden(4));
    grid.UserClick(onButton, y);
    EXPECT_EQ(grid.IsCollapsed(3), flexOutlineExpanded);
    EXPECT_FALSE(grid.RowHidden(4));
    grid.UserClick(x + 200, y);  // on the text, not the button
    EXPECT_EQ(grid.IsCollapsed(3), flexOutlineExpanded);
}

TEST(FlexGridOutlineBelow, NodesCloseTheRowsBeforeThem) {
    FlexGrid grid;
    grid.Rows(1);
    grid.Cols(3);
    grid.FixedCols(0);
    // With subtotals below, each node row follows its leaves. The rows become c1=1, C=2, a1=3,
    // a2=4, A=5, b1=6, B=7, which is why row 1's parent is row 2.
    grid.SubtotalPosition(flexSTBelow);
    grid.AddItem("c1");
    AddNode(grid, "C", 0);
    grid.AddItem("a1");
    grid.AddItem("a2");
    AddNode(grid, "A", 0);
    grid.AddItem("b1");
    AddNode(grid, "B", 0);
    const struct {
        int32_t row;
        NodeTypeSettings which;
        int32_t expected;
    } cases[] = {
        {1, flexNTParent, 2},      {3, flexNTParent, 5},     {5, flexNTFirstChild, 3}, {5, flexNTLastChild, 4},
        {2, flexNTNextSibling, 5}, {5, flexNTPreviousSibling, 2}, {7, flexNTFirstSibling, 2}, {4, flexNTRoot, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(grid.GetNodeRow(c.row, c.which), c.expected) << c.row << " " << c.which;
    grid.IsCollapsed(5, flexOutlineCollapsed);
    EXPECT_TRUE(grid.RowHidden(3));
    EXPECT_TRUE(grid.RowHidden(4));
    EXPECT_FALSE(grid.RowHidden(6));
    grid.Outline(-1);
    // A at row 5 swaps with C's group, giving a1=1, a2=2, A=3, c1=4, C=5, b1=6, B=7. Row 5 is now
    // C, and row 7 is B.
    grid.GetNode(5)->Move(flexNMUp);
    EXPECT_EQ(Outline(grid), "a1 a2 0:A c1 0:C b1 0:B");
    grid.GetNode(5)->Move(flexNMChildOf, grid.GetNode(7));  // C under B
    EXPECT_EQ(Outline(grid), "a1 a2 0:A c1 1:C b1 0:B");
    EXPECT_EQ(grid.GetNodeRow(5, flexNTParent), 7);
    EXPECT_EQ(grid.GetNodeRow(6, flexNTParent), 7);  // b1 stays B's
    grid.GetNode(7)->Sort(flexSortStringDescending);  // a leaf never moves before a sibling node here
    EXPECT_EQ(Outline(grid), "a1 a2 0:A c1 1:C b1 0:B");
    // Moved out, C returns to level 0 and follows B's group with its leaf c1 ahead of it.
    grid.GetNode(5)->Move(flexNMOut);
    EXPECT_EQ(Outline(grid), "a1 a2 0:A b1 0:B c1 0:C");
}

TEST_F(FlexGridOutline, SortKeepsNodeRowsInPlaceAndSortsBetweenThem) {
    // Node rows keep their places. Only the leaves inside A's group trade order: a9 comes before
    // a2 when descending and after it when ascending.
    grid.Select(1, 0);
    grid.TextMatrix(4, 0, "a9");
    grid.Sort(flexSortStringDescending);
    EXPECT_EQ(Outline(grid), "0:C c1 0:A a9 a2 0:B b1");
    grid.Sort(flexSortStringAscending);
    EXPECT_EQ(Outline(grid), "0:C c1 0:A a2 a9 0:B b1");
}

TEST(FlexGridSort, EverySettingOrdersRows) {
    const struct {
        SortSettings setting;
        const char* expected;
    } cases[] = {
        {flexSortGenericAscending, "2 10 a B c"},
        {flexSortGenericDescending, "c B a 10 2"},
        {flexSortNumericAscending, "c a B 2 10"},  // texts are 0 and keep their order
        {flexSortNumericDescending, "10 2 c a B"},
        {flexSortStringNoCaseAscending, "10 2 a B c"},
        {flexSortStringNoCaseDescending, "c B a 2 10"},
        {flexSortStringAscending, "10 2 B a c"},
        {flexSortStringDescending, "c a B 2 10"},
    };
    for (const auto& c : cases) {
        FlexGrid grid;
        grid.Rows(1);
        grid.Cols(1);
        grid.FixedCols(0);
        // The expected orders show how each setting ranks texts. Generic puts numbers first in
        // numeric order (2 before 10) and compares texts without case ("a B c"). String compares
        // characters, so "10" comes before "2", and case-sensitive ascending puts "B" before "a".
        for (const char* text : {"c", "10", "a", "B", "2"}) grid.AddItem(text);
        grid.Select(1, 0);
        grid.Sort(c.setting);
        std::string all;
        for (int32_t r = 1; r < grid.Rows(); ++r) all += (r > 1 ? " " : "") + grid.TextMatrix(r, 0);
        EXPECT_EQ(all, c.expected) << c.setting;
    }
}

TEST(FlexGridSort, CustomAndColumnSettingsAndHeaderClicks) {
    struct Reverse : testing::EventLog {
        using EventLog::EventLog;
        // The comparison always ranks the higher row first, which reverses the rows. b1, a1, a2
        // becomes a2, a1, b1, so cell (1,1) reads "2" and cell (3,0) reads "b".
        void Compare(int32_t row1, int32_t row2, int16_t& cmp) override { cmp = row1 > row2 ? -1 : 1; }
    };
    FlexGrid grid;
    grid.Rows(1);
    grid.Cols(2);
    grid.FixedCols(0);
    grid.AddItem("b\t1");
    grid.AddItem("a\t1");
    grid.AddItem("a\t2");
    Reverse log(grid);
    grid.Select(1, 0);
    grid.Sort(flexSortCustom);
    EXPECT_EQ(grid.TextMatrix(1, 1) + grid.TextMatrix(3, 0), "2b");
    grid.ColSort(0, flexSortStringAscending);
    grid.ColSort(1, flexSortNumericDescending);
    // Each column's own setting is used, column 0 ascending and then column 1 descending. The
    // result is a 2, a 1, b 1.
    grid.Select(1, 0, 1, 1);
    grid.Sort(flexSortUseColSort);
    EXPECT_EQ(grid.TextMatrix(1, 0) + grid.TextMatrix(1, 1) + grid.TextMatrix(3, 0), "a2b");

    grid.ExplorerBar(flexExSort);
    log.Clear();
    // The handler replaces the order the header click would use with descending text order, so "b"
    // comes first. The last logged event is the AfterSort of column 0.
    log.OnBeforeSort = [](int16_t& order) { order = flexSortStringDescending; };
    const auto [x, y] = grid.CellCenter(0, 0);
    grid.UserClick(x, y);
    EXPECT_EQ(grid.TextMatrix(1, 0), "b");
    EXPECT_EQ(log.Events.back(), "AfterSort 0,8");
}

TEST(FlexGridSubtotal, GroupsTotalsAndClears) {
    FlexGrid grid;
    grid.Rows(1);
    grid.Cols(2);
    grid.FixedCols(0);
    for (const char* item : {"x\t1", "x\t2", "y\t5"}) grid.AddItem(item);
    EXPECT_EQ(grid.SubtotalPosition(), flexSTAbove);
    // The sums are grouped by column 0 and formatted with "0.00", with the caption built from "Sum
    // %s", so x gets 1+2 = "3.00" and y gets "5.00". The header, three data rows and two total
    // rows make six rows.
    grid.Subtotal(flexSTSum, 0, 1, "0.00", 0xFF, 0, true, "Sum %s");
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_TRUE(grid.IsSubtotal(1));
    EXPECT_EQ(grid.TextMatrix(1, 0), "Sum x");
    EXPECT_EQ(grid.TextMatrix(1, 1), "3.00");
    EXPECT_EQ(grid.TextMatrix(4, 1), "5.00");
    EXPECT_EQ(grid.RowOutlineLevel(4), 1);
    EXPECT_EQ(*grid.Cell(flexcpBackColor, 4, 0).Get<int32_t>(), 0xFF);
    EXPECT_EQ(*grid.Cell(flexcpFontBold, 4, 1).Get<bool>(), true);
    EXPECT_EQ(grid.GetNodeRow(2, flexNTParent), 1);
    // The grand average is 8/3, the mean of 1, 2 and 5. That value shows the existing total rows
    // are not counted as data.
    grid.Subtotal(flexSTAverage, -1, 1);  // a grand total above everything, existing groups inside it
    EXPECT_EQ(grid.TextMatrix(1, 0), "Grand Total");
    EXPECT_NEAR(grid.ValueMatrix(1, 1), 8.0 / 3.0, 1e-12);
    // Clearing removes every total row, including the grand total, and leaves the header and three
    // data rows.
    grid.Subtotal(flexSTClear);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 0), "y");
    grid.SubtotalPosition(flexSTBelow);
    // With totals below, each group's maximum follows its rows: "Total x" at row 3 after x at rows
    // 1 and 2, and y's total at row 5.
    grid.Subtotal(flexSTMax, 0, 1);
    EXPECT_EQ(grid.TextMatrix(3, 0), "Total x");
    EXPECT_EQ(grid.TextMatrix(3, 1), "2");
    EXPECT_EQ(grid.TextMatrix(5, 1), "5");
}

TEST(FlexGridSubtotal, AggregateFunctions) {
    FlexGrid grid;
    grid.Rows(1);
    grid.Cols(1);
    grid.FixedCols(0);
    for (const char* v : {"2", "4", "", "6"}) grid.AddItem(v);
    const struct {
        SubtotalSettings function;
        double expected;
    } cases[] = {{flexSTSum, 12}, {flexSTCount, 3}, {flexSTAverage, 4}, {flexSTMax, 6},
                 {flexSTMin, 2},  {flexSTVar, 4},   {flexSTStd, 2},     {flexSTNone, 0}};
    // The empty cell is left out, so the aggregates use 2, 4 and 6: count 3, mean 4. The squared
    // deviations sum to 8, and dividing by n - 1 = 2 gives a variance of 4 and a standard
    // deviation of 2.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(grid.Aggregate(c.function, 1, 0, 4, 0), c.expected) << c.function;
}

TEST(FlexGridFind, FindRowWithEachOption) {
    FlexGrid grid;
    grid.Rows(1);
    grid.Cols(2);
    // The leading tab leaves column 0 empty, so the texts sit in column 1: Apple=1, apple pie=2,
    // Banana=3. Row 3's RowData 7 is found by the case whose column is -1. A partial match finds
    // "apple" inside row 2's "apple pie".
    for (const char* item : {"\tApple", "\tapple pie", "\tBanana"}) grid.AddItem(item);
    grid.RowData(3, 7);
    const struct {
        runtime::Variant item;
        int32_t row, col;
        bool caseSensitive, fullMatch;
        int32_t expected;
    } cases[] = {
        {"apple", 0, 1, true, true, -1},  {"apple", 0, 1, false, true, 1}, {"apple", 2, 1, false, true, -1},
        {"apple", 0, 1, true, false, 2},  {"BAN", 0, 1, false, false, 3}, {"Banana", -1, 1, true, true, 3},
        {7, 0, -1, true, true, 3},        {"none", 0, 1, true, true, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.FindRow(c.item, c.row, c.col, c.caseSensitive, c.fullMatch), c.expected)
            << runtime::CStr(c.item) << " " << c.row << " " << c.col;
    }
}

}  // namespace
}  // namespace orvex::flexgrid
