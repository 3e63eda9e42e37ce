/*
 * Drives the control's row operations against a grid the fixture sizes to three rows and three
 * columns: adding rows from texts, arrays and collections, removing, deleting, showing and hiding
 * rows, subtotal flags, outline sorting and row-height fitting. A RowSink attached to the control
 * records every RowAdded, so a test can check which rows were announced and whether their cells
 * were already filled at that moment. Each test calls the control, then reads the results straight
 * from the FlexGrid.
 */
#include <gtest/gtest.h>

#include <functional>

#include "datagrid/DataGrid.h"
#include "platform/runtime/Collection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;
using runtime::VariantArray;

constexpr int32_t White = 0xFFFFFF;

// Records each RowAdded with the texts the row held at that moment.
class RowSink : public __DataGrid {
public:
    explicit RowSink(flexgrid::FlexGrid& grid) : grid_(grid) {}
    // Reads the last column's text as the event fires, not after the operation returns, so an
    // empty entry means the row was announced before that cell was written.
    void RowAdded(int32_t Row) override {
        rows.push_back(Row);
        textAtEvent.push_back(grid_.TextMatrix(Row, grid_.Cols() - 1));
    }
    std::vector<int32_t> rows;
    std::vector<std::string> textAtEvent;

private:
    // Held by reference, so the grid must outlive the sink; the fixture declares the grid before
    // the sink so it is initialised first.
    flexgrid::FlexGrid& grid_;
};

class DataGridRowsTest : public ::testing::Test {
protected:
    // Sizing comes before Advise, so the sink hears only the tests' own operations; with three
    // rows, the first appended row lands at index 3.
    DataGridRowsTest() {
        grid.Rows(3);
        grid.Cols(3);
        control->Advise(&sink);
    }
    // The destructor body runs before any member is destroyed, so the sink is detached while it
    // still exists.
    ~DataGridRowsTest() override { control->Unadvise(&sink); }
    int32_t BackColor(int32_t row, int32_t col) const { return runtime::CLng(grid.Cell(flexcpBackColor, row, col)); }

    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
    RowSink sink{grid};
};

// Rows go 3, 4, 5, 6: "a\tb" appends at row 3, one cell per tab-separated part; index 1 inserts
// before the old row 1; the negative index -7 appends at the then-last row 5. Each call announces
// the row where its text ended up.
TEST_F(DataGridRowsTest, AddItemAppendsOrInsertsAndAnnouncesTheRow) {
    control->AddItem("a\tb");
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 0), "a");
    EXPECT_EQ(grid.TextMatrix(3, 1), "b");
    control->AddItem("first", 1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "first");
    control->AddItem("last", -7);
    EXPECT_EQ(grid.TextMatrix(5, 0), "last");
    EXPECT_EQ(sink.rows, (std::vector<int32_t>{3, 1, 5}));
}

// Without the complete outline bar, the level-2 row at 3 takes the level colour in columns 1 and 2
// but not in column 0. Once the bar is complete, the later level-2 row at 5 is coloured in column
// 0 too. Level 9 gets white (checked in columns 0 and 2), and the picture argument goes into
// column 0 of the row inserted at 1.
TEST_F(DataGridRowsTest, AddRowColoursByTheControlsLevelColours) {
    const auto picture = std::make_shared<runtime::StdPicture>(1, 1);
    const int32_t level2 = runtime::CLng(control->LevelBackColor(2));

    control->AddRow("x\ty\tz", 2, true);
    EXPECT_EQ(grid.RowOutlineLevel(3), 2);
    EXPECT_TRUE(grid.IsSubtotal(3));
    EXPECT_EQ(BackColor(3, 0), 0);
    EXPECT_EQ(BackColor(3, 1), level2);
    EXPECT_EQ(BackColor(3, 2), level2);
    EXPECT_EQ(grid.Cell(flexcpPicture, 3, 0).AsObject(), nullptr);

    grid.OutlineBar(flexOutlineBarComplete);
    control->AddRow("deep", 9, false, 1, picture);
    EXPECT_EQ(BackColor(1, 0), White);
    EXPECT_EQ(BackColor(1, 2), White);
    EXPECT_EQ(grid.Cell(flexcpPicture, 1, 0).AsObject(), picture);
    control->AddRow("top", 2, false);
    EXPECT_EQ(BackColor(5, 0), level2);
    EXPECT_EQ(sink.rows, (std::vector<int32_t>{3, 1, 5}));
}

// Both cases fail with SubscriptOutOfRange only after the row is in: it sits at the old row
// count's index with its level and node flag, and no RowAdded is raised for it.
TEST_F(DataGridRowsTest, AddRowOutsideTheLevelTableFailsAfterInsertingTheRow) {
    struct Case {
        OutlineBarSettings outlineBar;
        int16_t level;
    };
    for (const Case& c : {Case{flexOutlineBarNone, 8}, Case{flexOutlineBarSimple, -1}}) {
        grid.OutlineBar(c.outlineBar);
        const int32_t rows = grid.Rows();
        EXPECT_EQ(testing::ErrorOf([&] { control->AddRow("orphan", c.level, true); }), runtime::err::SubscriptOutOfRange);
        EXPECT_EQ(grid.Rows(), rows + 1);
        EXPECT_EQ(grid.RowOutlineLevel(rows), c.level);
        EXPECT_TRUE(grid.IsSubtotal(rows));
    }
    EXPECT_TRUE(sink.rows.empty());
}

// An element's column is its array index plus FixedCols. With lower bound 0, index 0 goes to
// column 1; with lower bound 1, index 1 goes to column 2.
TEST_F(DataGridRowsTest, AddRowArrayPlacesElementsByIndex) {
    struct Case {
        int32_t lower;
        int32_t firstCol;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
        grid.Cols(4);
        grid.FixedCols(1);
        control->AddRowArray(Variant(VariantArray::FromList({Variant("p"), Variant(int32_t{42})}, c.lower)));
        const int32_t row = grid.Rows() - 1;
        EXPECT_EQ(grid.TextMatrix(row, c.firstCol), "p");
        EXPECT_EQ(grid.TextMatrix(row, c.firstCol + 1), "42");
    }
    // Column 3 is the one the sink reads. In the second round it later holds "42", so its empty
    // entry shows that the event came first.
    EXPECT_EQ(sink.textAtEvent, (std::vector<std::string>{"", ""})) << "announced before the cells are filled";

    const int32_t rows = grid.Rows();
    // A plain string is refused before any row is added, while the array with bounds 40000 to
    // 40001 fails only after its row is in, leaving one more row.
    EXPECT_EQ(testing::ErrorOf([&] { control->AddRowArray(Variant("p")); }), runtime::err::TypeMismatch);
    EXPECT_EQ(grid.Rows(), rows);
    EXPECT_EQ(testing::ErrorOf([&] { control->AddRowArray(Variant(VariantArray(40000, 40001))); }), runtime::err::Overflow);
    EXPECT_EQ(grid.Rows(), rows + 1);
}

// With no fixed columns, the items fill columns 0, 1 and 2 of a new row appended at 3, in the
// order they were added. The item's key plays no part, and true is written as "True".
TEST_F(DataGridRowsTest, AddRowCollectionFillsFromTheFirstDataColumn) {
    grid.FixedCols(0);
    grid.TextMatrix(1, 0, "kept");
    runtime::Collection items;
    items.Add(Variant("a"));
    items.Add(Variant(int32_t{2}), "second");
    items.Add(Variant(true));
    control->AddRowCollection(items);
    EXPECT_EQ(grid.TextMatrix(3, 0), "a");
    EXPECT_EQ(grid.TextMatrix(3, 1), "2");
    EXPECT_EQ(grid.TextMatrix(3, 2), "True");
    EXPECT_EQ(grid.TextMatrix(1, 0), "kept") << "the current row is not overwritten";
    EXPECT_EQ(sink.rows, (std::vector<int32_t>{3}));
}

// RemoveItems(5, 3) gives a first row past its last and removes nothing. RemoveItems(3, 5) removes
// rows 3 to 5 of seven, so row 3 then holds "6" from the former last row, and RemoveItem(1) moves
// old row 2 up.
TEST_F(DataGridRowsTest, RemoveItemsGoesFromTheLastRow) {
    grid.Rows(7);
    for (int32_t row = 0; row < 7; ++row) grid.TextMatrix(row, 0, std::to_string(row));
    control->RemoveItems(5, 3);
    EXPECT_EQ(grid.Rows(), 7);
    control->RemoveItems(3, 5);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 0), "6");
    control->RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "2");
}

// The flag in the key column decides the outcome. A true value ("True" or "-1") keeps the row,
// marks it deleted and returns Empty. A false value removes the row and returns True. An empty
// text fails with TypeMismatch and leaves the row with a positive height. The one-argument call is
// used for OLDRCD, so those cases rely on that key being found when none is given.
TEST_F(DataGridRowsTest, DeleteRowHidesStoredRecordsAndRemovesNewOnes) {
    struct Case {
        const char* flag;
        const char* key;
        int32_t error;
        bool removed;
    };
    const Case cases[] = {
        {"True", "OLDRCD", 0, false}, {"-1", "OLDRCD", 0, false},  {"false", "OLDRCD", 0, true},
        {"0", "OLDRCD", 0, true},     {"True", "STORED", 0, false}, {"", "OLDRCD", runtime::err::TypeMismatch, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.flag);
        grid.Rows(3);
        grid.ColKey(1, c.key);
        grid.ColDataType(1, flexDTBoolean);
        grid.RowHeight(2, -1);
        grid.TextMatrix(2, 1, c.flag);
        grid.TextMatrix(2, 2, "row two");
        Variant result;
        const int32_t error = testing::ErrorOf([&] {
            result = std::string(c.key) == "OLDRCD" ? control->DeleteRow(2) : control->DeleteRow(2, c.key);
        });
        EXPECT_EQ(error, c.error);
        if (c.error != 0) {
            EXPECT_EQ(grid.Rows(), 3);
            EXPECT_GT(grid.RowHeight(2), 0);
        } else if (c.removed) {
            EXPECT_EQ(grid.Rows(), 2);
            EXPECT_TRUE(result.IsBoolean() && *result.Get<bool>());
        } else {
            EXPECT_EQ(grid.Rows(), 3);
            EXPECT_TRUE(control->IsDeletedRow(2));
            EXPECT_TRUE(result.IsEmpty());
        }
    }
}

// Fitting row heights fits every row but the deleted records, which stay at height 0 and deleted.
TEST_F(DataGridRowsTest, DeletedRecordsStayDeletedWhenRowHeightsAreFitted) {
    // Long enough to need several lines in the 900-wide wrapped column, so a fitted row 1 must
    // grow.
    const std::string longText = "a text long enough to wrap over several lines of a narrow column";
    const std::vector<std::pair<const char*, std::function<void()>>> fits = {
        {"AdjustRowHeights", [&] { control->AdjustRowHeights(2); }},
        {"AdjustRowHeight", [&] {
             control->AdjustRowHeight(1, 2);
             control->AdjustRowHeight(2, 2);
         }},
        {"AutoSize by height", [&] {
             grid.AutoSizeMode(flexAutoSizeRowHeight);
             grid.AutoSize(2);
         }},
    };
    for (const auto& [name, fit] : fits) {
        SCOPED_TRACE(name);
        grid.Rows(3);
        grid.ColKey(1, "OLDRCD");
        grid.ColDataType(1, flexDTBoolean);
        grid.WordWrap(true);
        grid.ColWidth(2, 900);
        grid.RowHeight(1, -1);
        grid.RowHeight(2, -1);
        const int32_t before = grid.RowHeight(1);
        grid.TextMatrix(1, 2, longText);
        grid.TextMatrix(2, 1, "True");
        grid.TextMatrix(2, 2, longText);
        // Row 2's flag is true, so it is marked deleted rather than removed.
        control->DeleteRow(2);
        ASSERT_TRUE(control->IsDeletedRow(2));
        fit();
        EXPECT_GT(grid.RowHeight(1), before);
        EXPECT_EQ(grid.RowHeight(2), 0);
        EXPECT_TRUE(control->IsDeletedRow(2));
    }
}

// The reversed range 2 to 1 shows nothing, so row 1 stays hidden. With -1 at one end, (2, -1)
// hides only column 2 and (-1, 5) hides none; only the full range 3 to 5 hides column 5.
TEST_F(DataGridRowsTest, RowsAndColumnsShownAndHidden) {
    grid.Cols(6);
    control->SetRowsVisible(1, 2, false);
    EXPECT_TRUE(grid.RowHidden(1));
    EXPECT_TRUE(grid.RowHidden(2));
    control->SetRowsVisible(2, 1, true);
    EXPECT_TRUE(grid.RowHidden(1));
    control->SetColumnsVisible(2, -1, false);
    control->SetColumnsVisible(-1, 5, false);
    for (int32_t col = 0; col < 6; ++col) EXPECT_EQ(grid.ColHidden(col), col == 2) << col;
    control->SetColumnsVisible(3, 5, false);
    EXPECT_TRUE(grid.ColHidden(5));
}

// With levels 0, 0, 1, 0, 1, setting flags rows 1 and 3, the level-0 rows after row 0. Clearing
// with the level given as the text "1" unflags rows 2 and 4 and leaves row 3 flagged.
TEST_F(DataGridRowsTest, SetSubtotalFlagsRowsOfOneLevel) {
    grid.Rows(5);
    const int16_t levels[] = {0, 0, 1, 0, 1};
    for (int32_t row = 0; row < 5; ++row) grid.RowOutlineLevel(row, levels[row]);
    control->SetSubtotal(true);
    for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(grid.IsSubtotal(row), row >= 1 && levels[row] == 0) << row;
    grid.IsSubtotal(2, true);
    grid.IsSubtotal(4, true);
    control->SetSubtotal(false, Variant("1"));
    EXPECT_FALSE(grid.IsSubtotal(2));
    EXPECT_FALSE(grid.IsSubtotal(4));
    EXPECT_TRUE(grid.IsSubtotal(3));
}

// A grid holding only the header comes back unchanged, but with Redraw set to buffered. With three
// level-0 nodes over one child each, sorting orders the nodes by text and carries each child with
// its node. Six announced rows means the sort announced none beyond the six AddRow calls.
TEST_F(DataGridRowsTest, SortOutlineSortsTopNodesWithTheirSubtrees) {
    grid.Rows(1);
    grid.Redraw(flexRDDirect);
    control->SortOutline(flexSortGenericAscending);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Redraw(), flexRDBuffered);

    grid.OutlineBar(flexOutlineBarComplete);
    for (const char* name : {"Charlie", "Alpha", "Bravo"}) {
        control->AddRow(name, 0, true);
        control->AddRow(std::string(name) + " child", 1, false);
    }
    control->SortOutline(flexSortGenericAscending);
    const std::vector<std::string> expected = {"Alpha", "Alpha child", "Bravo", "Bravo child", "Charlie",
                                               "Charlie child"};
    ASSERT_EQ(grid.Rows(), 7);
    for (int32_t row = 1; row < 7; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 0), expected[static_cast<size_t>(row - 1)]);
        EXPECT_EQ(grid.RowOutlineLevel(row), row % 2 == 1 ? 0 : 1);
    }
    EXPECT_EQ(grid.Redraw(), flexRDBuffered);
    EXPECT_EQ(sink.rows.size(), 6u) << "the temporary ROOT row is not announced";
}

// While an edit is open, the fitted height follows the editor's text: the row grows for the long
// text although the cell still holds "short". The edit is then cancelled, and AdjustRowHeights(1)
// fits the wrapped long text in row 1.
TEST_F(DataGridRowsTest, AdjustRowHeightMeasuresTheEditorsText) {
    const std::string longText = "a text long enough to wrap over several lines of a narrow column";
    grid.ColWidth(1, 900);
    grid.TextMatrix(2, 1, "short");
    control->AdjustRowHeight(2, 1);
    const int32_t before = grid.RowHeight(2);

    grid.Editable(flexEDKbdMouse);
    grid.Select(2, 1);
    grid.EditCell();
    ASSERT_NE(grid.EditWindow(), 0);
    grid.EditText(longText);
    control->AdjustRowHeight(2, 1);
    EXPECT_GT(grid.RowHeight(2), before);
    EXPECT_EQ(grid.TextMatrix(2, 1), "short");

    bool cancel = true;
    grid.FinishEditing(cancel);
    grid.WordWrap(true);
    grid.TextMatrix(1, 1, longText);
    control->AdjustRowHeights(1);
    EXPECT_GT(grid.RowHeight(1), before);
}

}  // namespace
}  // namespace orvex::datagrid
