/*
 * Tests how modSetGridDefaultColor and modGridFunctions style FlexGrids from the user's stored
 * colour scheme. The scheme is written through GridTestHost's StoreColor and ClearColors before
 * SetGridDefaultColor reads it. That call refills the GridLevelColors table, which AddGridRow
 * later reads to colour rows by outline level. Table-driven tests loop over cases, with
 * SCOPED_TRACE naming the case that fails.
 */
#include <gtest/gtest.h>

#include <map>

#include "datagrid/modules/modGridFunctions.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using flexgrid::FlexGrid;
using modSetGridDefaultColor::GridLevelColors;
using modSetGridDefaultColor::LevelColorTable;
using runtime::Variant;

constexpr int32_t White = 0xFFFFFF;
// Nine entries, indexed 0 to 8; the last is White.
constexpr LevelColorTable BuiltInLevels = {0xB5B68F, 0xC4BEA0, 0xC8CDB7, 0xCDDCCC, 0xDBEFD9,
                                           0xDCFAEB, 0xDEF1EB, 0xF0FFFF, White};

// Converts the cell property with CLng, so a colour held as any numeric Variant compares as an
// int32_t.
int32_t CellColor(const FlexGrid& grid, flexgrid::CellPropertySettings setting, int32_t row, int32_t col) {
    return runtime::CLng(grid.Cell(setting, row, col));
}

class GridLookTest : public ::testing::Test {
protected:
    testing::GridTestHost host;
    FlexGrid grid;
};

struct SchemeCase {
    const char* name;
    std::map<std::string, std::string> stored;
    int32_t backColor;
    int32_t alternateColor;
    LevelColorTable levels;
};

// A stored back colour of 0 or -1, or none at all, selects the built-in scheme and ignores every
// other stored key. Any other back colour makes the stored keys the whole scheme, with absent keys
// as 0 and GridLevelNBackColor going to index N-1. Texts are read as numbers: " &HFF " with spaces
// gives 255, and "2.5" gives 2.
TEST_F(GridLookTest, SetGridDefaultColorTakesTheStoredOrTheBuiltInScheme) {
    const SchemeCase cases[] = {
        {"nothing stored", {}, 0xC2BFA5, 0xD5DCD9, BuiltInLevels},
        {"back colour 0", {{"GridBackColor", "0"}, {"GridLevel1BackColor", "5"}}, 0xC2BFA5, 0xD5DCD9, BuiltInLevels},
        {"back colour -1", {{"GridBackColor", "-1"}}, 0xC2BFA5, 0xD5DCD9, BuiltInLevels},
        {"back colour only", {{"GridBackColor", "100"}}, 100, 0, {}},
        {"partial stored scheme",
         {{"GridBackColor", " &HFF "}, {"GridBackColorAlternate", "7"}, {"GridLevel2BackColor", "2.5"},
          {"GridLevel9BackColor", "99"}},
         255, 7, {0, 2, 0, 0, 0, 0, 0, 0, 99}},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings persist between cases, so they are cleared first to keep one case's keys out of
        // the next.
        testing::GridTestHost::ClearColors();
        for (const auto& [key, text] : c.stored) testing::GridTestHost::StoreColor(key, text);
        FlexGrid target;
        modSetGridDefaultColor::SetGridDefaultColor(target, false);
        EXPECT_EQ(target.BackColor(), c.backColor);
        EXPECT_EQ(target.BackColorAlternate(), c.alternateColor);
        EXPECT_EQ(GridLevelColors(), c.levels);
        // Whatever scheme is chosen, the grid lines take the fixed cells' back colour, and both
        // fore colours are set to 0.
        EXPECT_EQ(target.GridColor(), target.BackColorFixed());
        EXPECT_EQ(target.ForeColor(), 0);
        EXPECT_EQ(target.ForeColorFixed(), 0);
        EXPECT_TRUE(target.ScrollTrack());
    }
}

// Choosing the built-in scheme sets index 8 back to White, even after a stored scheme put 12345
// there.
TEST_F(GridLookTest, BuiltInSchemeGivesLevelEightWhiteAfterAStoredScheme) {
    testing::GridTestHost::StoreColor("GridBackColor", "1");
    testing::GridTestHost::StoreColor("GridLevel9BackColor", "12345");
    modSetGridDefaultColor::SetGridDefaultColor(grid, false);
    ASSERT_EQ(GridLevelColors()[8], 12345);
    testing::GridTestHost::StoreColor("GridBackColor", "0");
    modSetGridDefaultColor::SetGridDefaultColor(grid, false);
    EXPECT_EQ(GridLevelColors()[8], White);
}

// With an outline bar the grid's own back colours are kept, but its fore colour is still reset to
// 0.
TEST_F(GridLookTest, OutlineGridKeepsItsBackColours) {
    grid.OutlineBar(flexgrid::flexOutlineBarComplete);
    grid.BackColor(0x111111);
    grid.BackColorAlternate(0x222222);
    grid.ForeColor(0x333333);
    modSetGridDefaultColor::SetGridDefaultColor(grid, false);
    EXPECT_EQ(grid.BackColor(), 0x111111);
    EXPECT_EQ(grid.BackColorAlternate(), 0x222222);
    EXPECT_EQ(grid.ForeColor(), 0);
    EXPECT_EQ(grid.GridColor(), grid.BackColorFixed());
}

// Reading stops with an error at the first bad key. The key before it is already in the level
// table (index 0 is 11), but the grid's back colour is still unchanged. Thousands separators,
// currency signs and exponents give TypeMismatch; a number beyond 32 bits gives Overflow.
TEST_F(GridLookTest, BadStoredValueStopsAtThatKey) {
    struct Case {
        const char* text;
        int32_t number;
    };
    for (const Case& c : {Case{"dark blue", runtime::err::TypeMismatch}, Case{"1,000", runtime::err::TypeMismatch},
                          Case{"$5", runtime::err::TypeMismatch}, Case{"1e3", runtime::err::TypeMismatch},
                          Case{"1D2", runtime::err::TypeMismatch}, Case{"99999999999", runtime::err::Overflow}}) {
        SCOPED_TRACE(c.text);
        testing::GridTestHost::ClearColors();
        testing::GridTestHost::StoreColor("GridBackColor", "10");
        testing::GridTestHost::StoreColor("GridLevel1BackColor", "11");
        testing::GridTestHost::StoreColor("GridLevel2BackColor", c.text);
        FlexGrid target;
        const int32_t before = target.BackColor();
        try {
            modSetGridDefaultColor::SetGridDefaultColor(target, false);
            FAIL() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
        EXPECT_EQ(GridLevelColors()[0], 11);
        EXPECT_EQ(target.BackColor(), before);
    }
}

// Clearing leaves only the fixed rows, and without it all 21 rows stay. FocusRect is heavy for
// both editable settings and none otherwise. Bold is checked in the last column of each fixed row
// and of the first row after them.
TEST_F(GridLookTest, SetGridDefaultsBoldsHeadersAndClearsRowsOnRequest) {
    struct Case {
        int32_t fixedRows;
        flexgrid::EditableSettings editable;
        bool clearRows;
        int32_t rowsAfter;
        int32_t focusRect;
    };
    const Case cases[] = {
        {1, flexgrid::flexEDNone, true, 1, flexgrid::flexFocusNone},
        {1, flexgrid::flexEDKbdMouse, false, 21, flexgrid::flexFocusHeavy},
        {2, flexgrid::flexEDKbd, true, 2, flexgrid::flexFocusHeavy},
        {0, flexgrid::flexEDNone, true, 0, flexgrid::flexFocusNone},
    };
    for (const Case& c : cases) {
        // Packs the case into one number, e.g. 2 fixed rows, editable e and clearing give 200 +
        // 10e + 1.
        SCOPED_TRACE(c.fixedRows * 100 + c.editable * 10 + c.clearRows);
        FlexGrid target;
        target.Rows(c.fixedRows + 20);
        target.FixedRows(c.fixedRows);
        target.Editable(c.editable);
        modSetGridDefaultColor::SetGridDefaults(target, c.clearRows);
        EXPECT_EQ(target.Rows(), c.rowsAfter);
        EXPECT_EQ(target.FocusRect(), c.focusRect);
        EXPECT_TRUE(target.ScrollTrack());
        // Bounded by Rows() so a grid cleared to fewer rows is not read past its end.
        for (int32_t row = 0; row < std::min(target.Rows(), c.fixedRows + 1); ++row) {
            const bool bold = runtime::CBool(target.Cell(flexgrid::flexcpFontBold, row, target.Cols() - 1));
            EXPECT_EQ(bold, row < c.fixedRows) << "row " << row;
        }
    }
}

// AddGridRow splits the text on tabs from column 0, sets the outline level and marks the row as a
// subtotal when asked. It paints the non-fixed cells in the level's colour, e.g. level 2 gives
// BuiltInLevels[2]. Once the grid has an outline bar, column 0 is painted too and takes the
// picture.
TEST_F(GridLookTest, AddGridRowColoursByLevel) {
    modSetGridDefaultColor::SetGridDefaultColor(grid, true);
    grid.Cols(4);
    const auto picture = std::make_shared<runtime::StdPicture>(100, 100);

    // Passing Rows() as the position appends, so the row lands at row 1.
    modGridFunctions::AddGridRow(grid, "a\tb", grid.Rows(), 2, true, nullptr);
    EXPECT_EQ(grid.TextMatrix(1, 1), "b");
    EXPECT_EQ(grid.RowOutlineLevel(1), 2);
    EXPECT_TRUE(grid.IsSubtotal(1));
    EXPECT_EQ(CellColor(grid, flexgrid::flexcpBackColor, 1, 0), 0) << "fixed column keeps its colour";
    EXPECT_EQ(CellColor(grid, flexgrid::flexcpBackColor, 1, 3), BuiltInLevels[2]);
    EXPECT_TRUE(grid.Cell(flexgrid::flexcpPicture, 1, 0).AsObject() == nullptr);

    grid.OutlineBar(flexgrid::flexOutlineBarComplete);
    modGridFunctions::AddGridRow(grid, "deep", grid.Rows(), 9, false, picture);
    EXPECT_EQ(CellColor(grid, flexgrid::flexcpBackColor, 2, 0), White);
    EXPECT_EQ(CellColor(grid, flexgrid::flexcpBackColor, 2, 3), White);
    EXPECT_EQ(grid.Cell(flexgrid::flexcpPicture, 2, 0).AsObject(), picture);

    // Inserting at row 1 pushes the earlier rows down, so the new level-0 row now sits at row 1.
    modGridFunctions::AddGridRow(grid, "top", 1, 0, false, nullptr);
    EXPECT_EQ(grid.TextMatrix(1, 0), "top");
    EXPECT_EQ(CellColor(grid, flexgrid::flexcpBackColor, 1, 0), BuiltInLevels[0]);
}

// Level 9 without an outline bar and -1 with one are both outside the table. The row is inserted,
// with its level and subtotal flag set, before the lookup fails, so the grid ends with two rows.
TEST_F(GridLookTest, AddGridRowBeyondTheTableFailsAfterInsertingTheRow) {
    struct Case {
        flexgrid::OutlineBarSettings outlineBar;
        int16_t level;
    };
    for (const Case& c : {Case{flexgrid::flexOutlineBarNone, 9}, Case{flexgrid::flexOutlineBarComplete, -1}}) {
        FlexGrid target;
        target.Rows(1);
        target.OutlineBar(c.outlineBar);
        try {
            modGridFunctions::AddGridRow(target, "x", 1, c.level, true, nullptr);
            FAIL() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::SubscriptOutOfRange);
        }
        ASSERT_EQ(target.Rows(), 2);
        EXPECT_EQ(target.RowOutlineLevel(1), c.level);
        EXPECT_TRUE(target.IsSubtotal(1));
    }
}

}  // namespace
}  // namespace orvex::datagrid
