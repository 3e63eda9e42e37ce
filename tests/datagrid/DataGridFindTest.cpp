/*
 * Checks the data grid's text search and its selection helpers. Find keeps one shared search
 * state: the text, the column, the last row and the 1-based position. A call that passes text
 * starts a new search. A call without text goes on from the stored state, on whatever grid is
 * called, and column 0 means the stored column. The fixture clears that state before each test and
 * fills five data rows. Stop() reports where the last search stopped, and the host records beeps
 * and message boxes. FindRow, SelectCells, GetSelection, ShowCell and EditCell are checked against
 * the grid's own answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modGridFindFunctions.h"
#include "platform/runtime/Strings.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using flexgrid::FlexGrid;
using modGridFindFunctions::CurrentFindState;
using modGridFindFunctions::FindState;
using runtime::Variant;
using testing::ErrorOf;

// The message text expected when a search runs out of rows.
constexpr const char* NoMatch = "No match found.";

class DataGridFindTest : public ::testing::Test {
protected:
    DataGridFindTest() {
        CurrentFindState() = FindState{};  // the state outlives a test: every test starts from none
        Fill(grid, {"alpha", "ab-ab", "zab", "Hello World", "last"});
    }
    // Data rows from row 1, the texts in column 1 and "c2:" plus the text in column 2.
    static void Fill(FlexGrid& g, const std::vector<std::string>& texts) {
        g.Cols(3);
        g.Rows(1 + static_cast<int32_t>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i) {
            g.TextMatrix(static_cast<int32_t>(i) + 1, 1, texts[i]);
            g.TextMatrix(static_cast<int32_t>(i) + 1, 2, "c2:" + texts[i]);
        }
    }
    // Where the search stopped: "row:pos", or "none".
    static std::string Stop() {
        const FindState& state = CurrentFindState();
        // Pos is the 1-based start of the hit: "ab" at the start of "ab-ab" in row 2 reads "2:1",
        // and its second "ab" reads "2:4". "5:0" means the search reached the last row with no
        // hit.
        return state.LastRow ? std::to_string(*state.LastRow) + ":" + std::to_string(state.Pos) : "none";
    }
    size_t Messages() const { return host.person->MessageBoxes().size(); }

    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    FlexGrid& grid = *control->Grid();
};

TEST_F(DataGridFindTest, ForceUpperCaseComparesUpperCasedCellTexts) {
    struct Case {
        const char* text;
        bool newUpper;   // ForceUpperCase of the new search
        bool nextUpper;  // ForceUpperCase of the find-next that follows
        bool hit;
        std::string nextStop;
    };
    const Case cases[] = {
        {"world", true, true, true, "5:0"},    // "HELLO WORLD" holds "WORLD" once
        {"world", false, false, false, "none"},
        {"World", false, true, true, "5:0"},   // stored as typed: "World" is not in "HELLO WORLD"
        {"world", true, false, true, "5:0"},   // "WORLD" is not in "Hello World" either
    };
    for (const Case& c : cases) {
        CurrentFindState() = FindState{};
        // When the new search upper-cases, the stored text is upper-cased too, so a later
        // find-next compares the upper-cased form.
        EXPECT_EQ(control->Find(1, c.newUpper, c.text), c.hit) << c.text << c.newUpper;
        EXPECT_EQ(CurrentFindState().SearchText, c.newUpper ? runtime::UCase(c.text) : c.text);
        if (!c.hit) continue;
        // "World" starts at the seventh character of "Hello World" in row 4.
        EXPECT_EQ(Stop(), "4:7");
        EXPECT_FALSE(control->Find(1, c.nextUpper));
        EXPECT_EQ(Stop(), c.nextStop);
    }
}

TEST_F(DataGridFindTest, FindNextGoesOnInTheSameCellThenDownAndStopsAtTheEnd) {
    EXPECT_TRUE(control->Find(1, false, "ab"));
    EXPECT_EQ(Stop(), "2:1");
    EXPECT_TRUE(control->Find(1, false));
    EXPECT_EQ(Stop(), "2:4");
    EXPECT_TRUE(control->Find(1, false));
    EXPECT_EQ(Stop(), "3:2");
    EXPECT_EQ(Messages(), 0u);
    EXPECT_EQ(grid.Row(), 3);  // a free selection: the hit is selected

    for (int attempt = 0; attempt < 2; ++attempt) {  // no wrapping: the last row is searched again
        EXPECT_FALSE(control->Find(0, false));
        EXPECT_EQ(Stop(), "5:0");
    }
    // One "no match" message for each of the two failed attempts.
    ASSERT_EQ(Messages(), 2u);
    const forms::ShownItem& shown = host.person->Shown().back();
    EXPECT_EQ(shown.Text, NoMatch);
    EXPECT_EQ(shown.Title, "Find");
    EXPECT_EQ(shown.Style, forms::vbOKOnly);
    EXPECT_EQ(host.person->Beeps(), 0);
}

TEST_F(DataGridFindTest, AHitIsShownByEditorOrSelectionMode) {
    struct Case {
        const char* name;
        EditableSettings editable;
        SelModeSettings selectionMode;
        bool protectHit;
        std::string editorSelection;  // empty: no editor open
        int32_t row;                  // the current row afterwards
    };
    const Case cases[] = {
        {"editable", flexEDKbdMouse, flexSelectionFree, false, "Wor", 4},
        {"editable, protected hit", flexEDKbdMouse, flexSelectionFree, true, "", 4},
        {"free selection", flexEDNone, flexSelectionFree, false, "", 4},
        {"list box", flexEDNone, flexSelectionListBox, false, "", 1},
        {"by row", flexEDNone, flexSelectionByRow, false, "", 1},
    };
    for (const Case& c : cases) {
        // Closing any editor from the previous case and resetting the current cell and row-4
        // selection makes each case start alike.
        bool cancel = true;
        grid.FinishEditing(cancel);
        grid.Select(1, 1);
        grid.IsSelected(4, false);
        grid.Editable(c.editable);
        grid.SelectionMode(c.selectionMode);
        // The hit cell's fore color is set per case. The protectHit color is the one under which
        // the expected editor selection is empty.
        grid.SetCell(flexcpForeColor, 4, 1, Variant(c.protectHit ? 0x800000 : 0));
        EXPECT_TRUE(control->Find(1, true, "wor")) << c.name;
        // The editor selects the hit as it is stored in the cell, "Wor", even though the search
        // text was upper-cased.
        EXPECT_EQ(grid.EditWindow() != 0 ? grid.EditSelText() : "", c.editorSelection) << c.name;
        EXPECT_EQ(grid.Row(), c.row) << c.name;
        if (c.selectionMode == flexSelectionListBox) {
            EXPECT_TRUE(grid.IsSelected(4));
        }
    }
}

TEST_F(DataGridFindTest, HiddenRowsAndRowsOfHeightZeroAreNeverHits) {
    grid.RowHidden(2, true);
    grid.RowHeight(3, 0);
    // Row 2 is hidden and row 3 has height zero, so neither "ab-ab" nor "zab" counts and the
    // search ends at the last row.
    EXPECT_FALSE(control->Find(1, false, "ab"));
    EXPECT_EQ(Stop(), "5:0");
    grid.RowHidden(2, false);
    EXPECT_TRUE(control->Find(1, false, "ab"));
    EXPECT_EQ(Stop(), "2:1");
}

TEST_F(DataGridFindTest, OneStatePerThreadAndTheStoredColumn) {
    auto second = host.PlaceDataGrid("DataGrid2");
    Fill(*second->Grid(), {"ab", "ab-ab", "xx", "xx", "ab"});
    // The state is shared between grids: the second grid's find-next starts from row 2, after
    // position 1, as stored by the first grid.
    EXPECT_TRUE(control->Find(1, false, "ab"));  // row 2 of the first grid, at 1
    EXPECT_TRUE(second->Find(0, false));         // the second grid goes on from row 2 after position 1
    EXPECT_EQ(Stop(), "2:4");
    EXPECT_EQ(second->Grid()->Row(), 2);
    // Column 2 holds "c2:ab-ab", whose second "ab" starts at position 7 after the stored position
    // 4.
    EXPECT_TRUE(second->Find(2, false));         // column 2 for this call only: "c2:ab-ab" after position 4
    EXPECT_EQ(Stop(), "2:7");
    EXPECT_TRUE(second->Find(0, false));         // back in column 1
    EXPECT_EQ(Stop(), "5:1");
    // The column passed for one call is not stored: column 1 stays the search column.
    EXPECT_EQ(CurrentFindState().Col, 1);
}

TEST_F(DataGridFindTest, NothingToSearchBeepsAndNothingFoundSaysSo) {
    EXPECT_FALSE(control->Find(1, false));  // no search before
    EXPECT_EQ(host.person->Beeps(), 1);
    EXPECT_EQ(Messages(), 0u);

    // No data rows are left, so even a new search finds nothing: it beeps, shows the message and
    // stores no stop.
    grid.Rows(1);
    EXPECT_FALSE(control->Find(1, false, "ab"));
    EXPECT_EQ(host.person->Beeps(), 2);
    EXPECT_EQ(host.person->MessageBoxes(), std::vector<std::string>{NoMatch});
    EXPECT_EQ(Stop(), "none");
    EXPECT_FALSE(control->Find(1, false));  // and a find-next after it has nothing to go on from
    EXPECT_EQ(host.person->Beeps(), 3);
    EXPECT_EQ(Messages(), 1u);
}

TEST_F(DataGridFindTest, AHitBeyondTheLastCountablePositionOverflows) {
    // 32766 spaces put the hit at position 32767, the last one the state can count. One more space
    // makes the position overflow.
    grid.TextMatrix(1, 1, std::string(32766, ' ') + "ab");
    EXPECT_TRUE(control->Find(1, false, "ab"));
    EXPECT_EQ(Stop(), "1:32767");
    grid.TextMatrix(1, 1, std::string(32767, ' ') + "ab");
    EXPECT_EQ(ErrorOf([&] { control->Find(1, false, "ab"); }), runtime::err::Overflow);
}

TEST_F(DataGridFindTest, SelectionMethodsPassTheirArgumentsOn) {
    grid.Rows(8);
    grid.Cols(6);
    struct Case {
        int32_t row, col, rowSel, colSel;
        int32_t top, left, bottom, right;
    };
    const Case cases[] = {
        {2, 1, -1, -1, 2, 1, 2, 1},
        {2, 1, 5, 4, 2, 1, 5, 4},
        {2, 1, 5, -1, 2, 1, 5, 1},  // the grid keeps the current column for the far corner
        {2, 1, -1, 4, 2, 1, 2, 4},
        {5, 4, 2, 1, 2, 1, 5, 4},
    };
    for (const Case& c : cases) {
        // -1 for rowSel or colSel leaves that far coordinate at the current row or column.
        // GetSelection returns the corners in order, so reversed corners come back as top-left to
        // bottom-right.
        control->SelectCells(c.row, c.col, c.rowSel, c.colSel);
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        control->GetSelection(top, left, bottom, right);
        EXPECT_EQ(std::vector<int32_t>({top, left, bottom, right}), std::vector<int32_t>({c.top, c.left, c.bottom, c.right}))
            << c.row << "," << c.col << "," << c.rowSel << "," << c.colSel;
    }

    control->ShowCell(6, 3);
    EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(6, 3));
    // A row past the end fails with the same error the grid's own Select raises.
    EXPECT_EQ(ErrorOf([&] { control->SelectCells(9, 1); }), ErrorOf([&] { grid.Select(9, 1); }));

    grid.Editable(flexEDKbdMouse);
    control->EditCell();
    EXPECT_NE(grid.EditWindow(), 0);
}

TEST_F(DataGridFindTest, FindRowDefaultsToAWholeCaseSensitiveTextFromTheTop) {
    // Arguments: the value, the first row to search, the column, then case sensitivity and
    // whole-text matching, both on by default.
    EXPECT_EQ(control->FindRow(Variant("zab"), 0, 1), 3);
    EXPECT_EQ(control->FindRow(Variant("ZAB"), 0, 1), -1);
    EXPECT_EQ(control->FindRow(Variant("ZAB"), 0, 1, false), 3);
    EXPECT_EQ(control->FindRow(Variant("za"), 0, 1, true), -1);
    EXPECT_EQ(control->FindRow(Variant("za"), 0, 1, true, false), 3);
    // The search starts at row 3, so row 2's "ab-ab" is never reached.
    EXPECT_EQ(control->FindRow(Variant("ab-ab"), 3, 1), -1);
    grid.RowData(2, Variant("key"));
    // Without a column, rows are matched on their row data instead of their cell text.
    EXPECT_EQ(control->FindRow(Variant("key")), 2);  // no column: the rows' data
}

}  // namespace
}  // namespace orvex::datagrid
