/*
 * Checks FlexGrid's data members, one behaviour per test: keyed row data and its maker, the
 * starting settings, adding and removing rows, reserving room, refusals, cell settings and looks,
 * shared styles, column and row records, ValueMatrix, and what shrinking does. Each test builds
 * its own grid. ErrorOf runs an action and gives back the error number it raised, 0 when none, so
 * refusals are checked by number: 381 for places outside the grid, 380 for bad values, 383 for a
 * read-only setting. The last test runs every member on grids with no data rows or no cells and
 * checks the cursor after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "tests/flexgrid/GridTesting.h"

namespace orvex::flexgrid {
namespace {

using runtime::Variant;

using testing::ErrorOf;
using testing::EventLog;

// A keyed row's data is made from its key by the grid's maker each time it is read, and the key moves with
// its row as rows are sorted, added and removed; writing the row's data replaces the key, and a grid
// without a maker reads a keyed row as Empty. FindRow reads made data as it reads data of the row's own.
TEST(FlexGridData, KeyedRowDataIsMadeWhenItIsRead) {
    FlexGrid grid;
    grid.Rows(1);
    grid.Cols(2);
    // With one fixed row, the three items become rows 1 to 3, holding c, a and b in column 1 and
    // nothing in column 0.
    for (const char* item : {"\tc", "\ta", "\tb"}) grid.AddItem(item);
    int made = 0;
    // The maker counts its calls. After the two reads of row 1 below, made is 2, not 1, which
    // shows the maker runs on every read.
    grid.RowDataSource([&made](uint64_t key) {
        ++made;
        return Variant("made " + std::to_string(key));
    });
    grid.RowDataKey(1, 3);
    // MaxKey is the largest key accepted, and one more is refused with 380 below. 0 is a key like
    // any other.
    grid.RowDataKey(2, RowDataSlot::MaxKey);
    grid.RowDataKey(3, 0);
    EXPECT_EQ(*grid.RowData(1).Get<std::string>(), "made 3");
    EXPECT_EQ(*grid.RowData(1).Get<std::string>(), "made 3");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(*grid.RowData(2).Get<std::string>(), "made " + std::to_string(RowDataSlot::MaxKey));
    // With -1 as the third argument, the search from row 1 matches made data and finds row 3's
    // text.
    EXPECT_EQ(grid.FindRow("made 0", 1, -1), 3);

    grid.Col(1);
    // Sorting column 1 orders a, b, c, so the keys follow to rows 1 to 3 as MaxKey, 0 and 3. The
    // insert at row 1 then shifts them to rows 2 to 4, and removing row 4 drops key 3 along with
    // c.
    grid.Sort(flexSortGenericAscending);
    grid.AddItem("\tfirst", 1);
    grid.RemoveItem(4);
    EXPECT_EQ(grid.TextMatrix(2, 1), "a");
    EXPECT_EQ(*grid.RowData(2).Get<std::string>(), "made " + std::to_string(RowDataSlot::MaxKey));
    EXPECT_EQ(*grid.RowData(3).Get<std::string>(), "made 0");
    // The inserted row never had a key, so it reads Empty even with a maker set.
    EXPECT_TRUE(grid.RowData(1).IsEmpty());

    // Plain data written to a keyed row replaces its key, and 7 reads back as written.
    grid.RowData(2, 7);
    EXPECT_EQ(runtime::CLng(grid.RowData(2)), 7);
    // An empty function removes the maker. Row 3 still holds key 0 but now reads Empty, and
    // FindRow matches that Empty against the empty string.
    grid.RowDataSource({});
    EXPECT_TRUE(grid.RowData(3).IsEmpty());
    EXPECT_EQ(grid.FindRow("", 3, -1), 3);
    EXPECT_EQ(ErrorOf([&] { grid.RowDataKey(3, RowDataSlot::MaxKey + 1); }), 380);
    // After the removal the grid has rows 0 to 3, so row 4 is outside the grid and refused with
    // 381.
    EXPECT_EQ(ErrorOf([&] { grid.RowDataKey(4, 1); }), 381);
}

TEST(FlexGridData, StartsFromTheDesignDefaults) {
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 50);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.FontName(), "MS Sans Serif");
    EXPECT_FLOAT_EQ(grid.FontSize(), 8.25f);
    EXPECT_EQ(static_cast<uint32_t>(grid.BackColor()), 0x80000005u);
    EXPECT_EQ(static_cast<uint32_t>(grid.BackColorFixed()), 0x8000000Fu);
    EXPECT_EQ(static_cast<uint32_t>(grid.ForeColor()), 0x80000008u);
    // Each grid gets its own nonzero window handle, including a grid made and dropped inside this
    // expression.
    EXPECT_NE(grid.hwnd(), 0);
    EXPECT_NE(FlexGrid().hwnd(), grid.hwnd());
}

TEST(FlexGridData, AddItemSplitsAtTabsAndInsertsOrAppends) {
    FlexGrid grid;
    // This gives rows 0 to 2, so the first AddItem appends at row 3, with pieces a and b in
    // columns 0 and 1.
    grid.Rows(3);
    grid.AddItem("a\tb");
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 0), "a");
    EXPECT_EQ(grid.TextMatrix(3, 1), "b");
    EXPECT_EQ(grid.TextMatrix(3, 2), "");
    // An index inserts before that row: the x row becomes row 1 and the a row moves to row 4. The
    // empty piece between the two tabs leaves column 1 empty.
    grid.AddItem("x\t\ty", 1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "x");
    EXPECT_EQ(grid.TextMatrix(1, 2), "y");
    EXPECT_EQ(grid.TextMatrix(4, 0), "a");
    // 12 tabs give 13 pieces against the default 10 columns. The row is added as row 5, and column
    // 9 gets the tenth piece, which is empty.
    grid.AddItem(std::string(12, '\t') + "dropped");  // more pieces than columns: the rest is dropped
    EXPECT_EQ(grid.TextMatrix(5, 9), "");
    // The rows are now 0 to 5, so index 7 is past the end and refused with 381.
    EXPECT_EQ(ErrorOf([&] { grid.AddItem("z", 7); }), 381);
    // Removing the inserted row moves the a-b row back to row 3.
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(3, 1), "b");
    // Cutting the grid down to its fixed rows leaves only row 0.
    grid.Rows(grid.FixedRows());
    EXPECT_EQ(grid.Rows(), 1);
}

// A new row gets all its columns at once: the cells past its pieces read and style as empty ones, and
// only the pieces with text are reported as changed.
TEST(FlexGridData, AddedRowsHaveEveryColumnAndReportOnlyTheirTexts) {
    FlexGrid grid;
    grid.Cols(4);
    grid.Rows(1);
    // The log records only the events raised from here on, after the shape is set.
    EventLog log(grid);
    grid.AddItem("a\t\tc");
    grid.AddItem("only");
    // Empty pieces raise no CellChanged: the first item reports columns 0 and 2 only, the second
    // column 0 only.
    EXPECT_EQ(log.Joined(), "CellChanged 1,0; CellChanged 1,2; CellChanged 2,0");
    const char* const pieces[] = {"a", "", "c", ""};
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        EXPECT_EQ(grid.TextMatrix(1, c), pieces[c]) << c;
        EXPECT_EQ(grid.TextMatrix(2, c), c == 0 ? "only" : "") << c;
        EXPECT_EQ(grid.CellStyleIndex(2, c), 0u) << c;
    }
    // With two columns the third piece, z, has no cell. Widening to three columns afterwards shows
    // an empty cell, so the dropped piece is not kept anywhere.
    grid.Cols(2);
    grid.AddItem("x\ty\tz");
    EXPECT_EQ(grid.TextMatrix(3, 1), "y");
    grid.Cols(3);
    EXPECT_EQ(grid.TextMatrix(3, 2), "");
}

// Room reserved for rows is a hint: whether it is none, too little, exact, too much or past the largest
// grid, the rows added after it come out the same.
TEST(FlexGridData, ReservingRowsChangesNothingButRoom) {
    // Builds the same 44 rows each time: 3 from Rows, 40 added and one inserted at row 5. It then
    // reads every row's two texts, so only the reserve differs between builds.
    const auto build = [](std::optional<int32_t> reserve) {
        FlexGrid grid;
        grid.Cols(2);
        grid.Rows(3);
        grid.TextMatrix(2, 1, "before");
        if (reserve) grid.ReserveRows(*reserve);
        for (int i = 0; i < 40; ++i) grid.AddItem("r" + std::to_string(i) + "\t" + std::to_string(i * i));
        grid.AddItem("inserted", 5);
        grid.RowData(7, Variant(7));
        std::vector<std::string> texts;
        for (int32_t r = 0; r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, 0) + "|" + grid.TextMatrix(r, 1));
        EXPECT_EQ(runtime::CLng(grid.RowData(7)), 7);
        return texts;
    };
    const std::vector<std::string> expected = build(std::nullopt);
    ASSERT_EQ(expected.size(), 44u);
    // None of these reserves may throw, because the call is not wrapped in ErrorOf; that includes
    // values past MaxRows and the largest int32_t. Only a negative reserve is refused, as the
    // refusals test shows.
    for (const int32_t reserve : {0, 2, 10, 44, 45, 1000, FlexGrid::MaxRows, FlexGrid::MaxRows + 1, 0x7FFFFFFF}) {
        EXPECT_EQ(build(reserve), expected) << reserve;
    }
}

TEST(FlexGridData, RefusesBadIndexesAndValuesAndChangesNothing) {
    FlexGrid grid;
    // The default grid has rows 0 to 49 and columns 0 to 9, which sets the bounds the cases cross.
    grid.TextMatrix(1, 1, "kept");
    const struct {
        const char* what;
        std::function<void()> action;
        int32_t error;
    } cases[] = {
        {"row past the end", [&] { grid.TextMatrix(50, 1, "x"); }, 381},
        {"negative col", [&] { grid.TextMatrix(1, -1, "x"); }, 381},
        {"cell range corner", [&] { grid.SetCell(flexcpBackColor, 1, 1, 60, 1, 255); }, 381},
        {"negative rows", [&] { grid.Rows(-1); }, 380},
        {"negative row reserve", [&] { grid.ReserveRows(-1); }, 380},
        {"fixed rows above rows", [&] { grid.FixedRows(51); }, 380},
        {"unknown grid lines", [&] { grid.GridLines(static_cast<GridStyleSettings>(14)); }, 380},
        {"explorer bar 4", [&] { grid.ExplorerBar(static_cast<ExplorerBarSettings>(4)); }, 380},
        {"not a colour", [&] { grid.BackColor(0x12345678); }, 380},
        {"cell colour text", [&] { grid.SetCell(flexcpBackColor, 1, 1, Variant("red")); }, 380},
        {"read-only cell width", [&] { grid.SetCell(flexcpWidth, 1, 1, 10); }, 383},
        {"editor text without editor", [&] { (void)grid.EditText(); }, 30001},
        {"col key past end", [&] { grid.ColKey(10, "k"); }, 381},
    };
    // Every case must raise its own number. Afterwards, the kept text and the default back colour
    // of 0 show that none of the refused writes landed.
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.action), c.error) << c.what;
    EXPECT_EQ(grid.TextMatrix(1, 1), "kept");
    EXPECT_EQ(*grid.Cell(flexcpBackColor, 1, 1).Get<int32_t>(), 0);
}

TEST(FlexGridData, CellSettingsReadBackForOneCellAndRanges) {
    FlexGrid grid;
    const struct {
        CellPropertySettings setting;
        Variant value;
    } cases[] = {
        {flexcpBackColor, 0xA5A5A5},
        {flexcpForeColor, 0x800000},
        {flexcpAlignment, static_cast<int32_t>(flexAlignRightCenter)},
        {flexcpChecked, static_cast<int32_t>(flexChecked)},
        {flexcpTextStyle, 2},
        {flexcpFloodPercent, 40},
        {flexcpFloodColor, 0xFF},
        {flexcpPictureAlignment, 4},
        {flexcpFontBold, true},
        {flexcpFontName, "Tahoma"},
        {flexcpFontSize, 12.0f},
        {flexcpData, "link"},
        {flexcpText, "hello"},
    };
    for (const auto& c : cases) {
        // Each setting is written over rows 2 to 4 and columns 1 to 3 and read back at column 3 of
        // each row. It must differ in row 5, outside the range.
        grid.SetCell(c.setting, 2, 1, 4, 3, c.value);
        for (int32_t r = 2; r <= 4; ++r) {
            EXPECT_EQ(grid.Cell(c.setting, r, 3).Raw(), c.value.Raw()) << c.setting;
        }
        EXPECT_NE(grid.Cell(c.setting, 5, 3).Raw(), c.value.Raw()) << c.setting;
    }
    // Corners in any order; the range form reads the first cell, texts joined as the clip text.
    grid.SetCell(flexcpText, 2, 2, 1, 1, "t");
    EXPECT_EQ(grid.TextMatrix(1, 1), "t");
    // The range text is the clip text: the four t's are joined by a tab, then a carriage return
    // between the rows, then a tab.
    EXPECT_EQ(*grid.Cell(flexcpText, 1, 1, 2, 2).Get<std::string>(), "t\tt\rt\tt");
    // The width of a range is the sum of its columns' widths.
    EXPECT_EQ(*grid.Cell(flexcpWidth, 1, 1, 1, 2).Get<int32_t>(), grid.ColWidth(1) + grid.ColWidth(2));
}

TEST(FlexGridData, EmptyObjectClearsACellsOwnColourAndFont) {
    FlexGrid grid;
    grid.SetCell(flexcpBackColor, 1, 1, 0xFF);
    grid.SetCell(flexcpFontBold, 1, 1, true);
    grid.SetCell(flexcpForeColor, 1, 1, 0xFF00);
    // A null value over the whole range clears each cell's own back colour, and the next line does
    // the same for its font.
    grid.SetCell(flexcpBackColor, 0, 0, 9, 9, nullptr);
    grid.SetCell(flexcpFont, 0, 0, 9, 9, nullptr);
    EXPECT_EQ(*grid.Cell(flexcpBackColor, 1, 1).Get<int32_t>(), 0);
    EXPECT_EQ(*grid.Cell(flexcpFontBold, 1, 1).Get<bool>(), false);
    EXPECT_EQ(*grid.Cell(flexcpForeColor, 1, 1).Get<int32_t>(), 0xFF00);  // the fore colour stays
    grid.FontBold(true);  // the grid's font shows through again
    EXPECT_EQ(*grid.Cell(flexcpFontBold, 1, 1).Get<bool>(), true);
}

// What a view paints and the printer prints: each setting the cell's own, else the grid's for the cell's
// place; a general alignment shows numbers at the right, except in fixed cells.
TEST(FlexGridData, ACellsLookIsItsOwnSettingsElseTheGridsForItsPlace) {
    FlexGrid grid;
    grid.Rows(6);
    grid.Cols(3);
    // Row 0 and column 0 are fixed and row 1 is frozen, so rows 2 to 5 scroll. Every colour
    // differs, so each case shows which source its colour came from.
    grid.FrozenRows(1);
    grid.BackColorFixed(0x101010);
    grid.ForeColorFixed(0x202020);
    grid.BackColorFrozen(0x303030);
    grid.ForeColorFrozen(0x404040);
    grid.BackColorAlternate(0x505050);
    grid.BackColor(0x606060);
    grid.ForeColor(0x707070);
    // Column 2's format turns 1234.5 into 1,234.50 in the look, and as a number it aligns right
    // under the general alignment.
    grid.ColFormat(2, "#,##0.00");
    grid.TextMatrix(0, 1, "12");
    grid.TextMatrix(1, 2, "1234.5");
    grid.TextMatrix(2, 1, "abc");
    grid.TextMatrix(3, 1, "-7");
    grid.TextMatrix(4, 1, "8");
    grid.SetCell(flexcpBackColor, 1, 2, 0xA0A0A0);
    grid.SetCell(flexcpAlignment, 4, 1, static_cast<int32_t>(flexAlignCenterBottom));
    grid.SetCell(flexcpFontBold, 4, 1, true);
    const struct {
        int32_t row, col;
        const char* text;
        int32_t back, fore;
        AlignmentSettings alignment;
        bool bold;
    } cases[] = {
        {0, 1, "12", 0x101010, 0x202020, flexAlignLeftCenter, false},            // fixed
        {1, 0, "", 0x101010, 0x202020, flexAlignLeftCenter, false},              // fixed before frozen
        {1, 2, "1,234.50", 0xA0A0A0, 0x404040, flexAlignRightCenter, false},     // frozen, own back colour
        {2, 1, "abc", 0x505050, 0x707070, flexAlignLeftCenter, false},           // every other scrolled row
        {3, 1, "-7", 0x606060, 0x707070, flexAlignRightCenter, false},
        {4, 1, "8", 0x505050, 0x707070, flexAlignCenterBottom, true},            // own alignment and font
    };
    // Rows 2 and 4 take the alternate back colour and row 3 the plain one, so the alternation
    // counts from the first scrolled row. The fixed 12 stays left, while -7 in a scrolled cell
    // goes right.
    for (const auto& c : cases) {
        const CellLook look = grid.CellLookAt(c.row, c.col);
        EXPECT_EQ(look.Text, c.text) << c.row << "," << c.col;
        EXPECT_EQ(look.BackColor, c.back) << c.row << "," << c.col;
        EXPECT_EQ(look.ForeColor, c.fore) << c.row << "," << c.col;
        EXPECT_EQ(look.Alignment, c.alignment) << c.row << "," << c.col;
        EXPECT_EQ(look.Font.Bold, c.bold) << c.row << "," << c.col;
    }
    // A frozen colour of 0 is none: the frozen row shows the grid's colours.
    grid.BackColorFrozen(0);
    EXPECT_EQ(grid.CellLookAt(1, 1).BackColor, 0x606060);
    // Only the frozen back colour was cleared, so the frozen fore colour still applies.
    EXPECT_EQ(grid.CellLookAt(1, 1).ForeColor, 0x404040);
    // Row 6 is past rows 0 to 5.
    EXPECT_EQ(ErrorOf([&] { grid.CellLookAt(6, 0); }), 381);
}

TEST(FlexGridData, PictureAndFontSettingsAreObjects) {
    FlexGrid grid;
    auto picture = std::make_shared<runtime::StdPicture>(100, 100);
    // A cell with no picture still reads as an object, one holding null.
    EXPECT_TRUE(grid.Cell(flexcpPicture, 1, 1).IsObject());
    EXPECT_EQ(grid.Cell(flexcpPicture, 1, 1).AsObject(), nullptr);
    grid.SetCell(flexcpPicture, 1, 1, picture);
    EXPECT_EQ(grid.Cell(flexcpPicture, 1, 1).AsObject(), picture);
    auto font = std::make_shared<runtime::StdFont>("Courier New", 10, true);
    grid.SetCell(flexcpFont, 1, 2, font);
    // The font comes back as a StdFont equal to the one given, compared with SameAs rather than by
    // pointer.
    auto read = std::dynamic_pointer_cast<runtime::StdFont>(grid.Cell(flexcpFont, 1, 2).AsObject());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->SameAs(*font));
}

TEST(FlexGridData, RangeAssignmentSharesOneStyle) {
    FlexGrid grid;
    grid.Rows(2000);
    const size_t before = grid.StyleCount();
    // 1999 rows by 9 columns of cells get one new style between them, and writing the same colour
    // again adds none, so equal styles are shared.
    grid.SetCell(flexcpForeColor, 1, 1, 1999, 9, 0x800000);
    EXPECT_EQ(grid.StyleCount(), before + 1);
    grid.SetCell(flexcpForeColor, 1, 1, 1999, 9, 0x800000);
    EXPECT_EQ(grid.StyleCount(), before + 1);
}

// A row keeps one run of neighbouring cells with a shared style in little room, and any other pattern in a
// style per cell: whichever way the styles of a row's cells are given, widened, narrowed, broken up or cut
// off by fewer columns, every cell reads back what was given to it, and its text stays.
TEST(FlexGridData, CellStylesReadBackAsGivenInAnyPatternOfARow) {
    constexpr int32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;
    struct Step {
        const char* what;
        int32_t row1, col1, row2, col2;
        CellPropertySettings setting;
        std::optional<int32_t> color;  // none: cleared
    };
    // Each step paints or clears one colour over a range. Together the steps widen, split, narrow
    // and remove a run of equal styles in a row.
    const std::vector<Step> steps = {
        {"a range of columns", 1, 1, 5, 7, flexcpForeColor, Red},
        {"the run widened to the left", 2, 0, 2, 0, flexcpForeColor, Red},
        {"the run widened to the right", 3, 8, 3, 9, flexcpForeColor, Red},
        {"another colour inside the run", 3, 4, 3, 4, flexcpForeColor, Green},
        {"another setting on the run", 4, 2, 4, 3, flexcpBackColor, Blue},
        {"another colour after the run", 5, 8, 5, 8, flexcpForeColor, Green},
        {"the run narrowed at its end", 1, 7, 1, 7, flexcpForeColor, std::nullopt},
        {"the run narrowed at its start", 1, 1, 1, 2, flexcpForeColor, std::nullopt},
        {"a cell apart from the run", 2, 9, 2, 9, flexcpForeColor, Red},
        {"the run cleared whole", 6, 1, 6, 9, flexcpForeColor, std::nullopt},
        {"a fresh run in a row without one", 6, 3, 6, 5, flexcpBackColor, Blue},
    };
    FlexGrid grid;
    grid.Rows(8);
    for (int32_t r = 1; r < grid.Rows(); ++r) grid.TextMatrix(r, 1, "text " + std::to_string(r));
    // Read before any step, these defaults stand for every cell that is absent from expected.
    const int32_t fore = *grid.Cell(flexcpForeColor, 1, 1).Get<int32_t>();
    const int32_t back = *grid.Cell(flexcpBackColor, 1, 1).Get<int32_t>();
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> expected;  // (row, col): fore, back
    auto check = [&](const std::string& after) {
        SCOPED_TRACE(after);
        for (int32_t r = 0; r < grid.Rows(); ++r) {
            for (int32_t c = 0; c < grid.Cols(); ++c) {
                const auto found = expected.find({r, c});
                // A cell missing from expected must show both defaults.
                const auto [f, b] = found == expected.end() ? std::pair(fore, back) : found->second;
                EXPECT_EQ(*grid.Cell(flexcpForeColor, r, c).Get<int32_t>(), f) << r << "," << c;
                EXPECT_EQ(*grid.Cell(flexcpBackColor, r, c).Get<int32_t>(), b) << r << "," << c;
            }
            if (r > 0) {
                EXPECT_EQ(grid.TextMatrix(r, 1), "text " + std::to_string(r));
            }
        }
    };
    // Row 7 takes part in no step: the column changes below must leave it unstyled.
    grid.SetCell(flexcpForeColor, 6, 1, 6, 9, Variant(Red));
    // Row 6 starts as one red run over columns 1 to 9.
    for (int32_t c = 1; c <= 9; ++c) expected[{6, c}] = {Red, back};
    for (const Step& step : steps) {
        // An empty colour clears the cell's own setting, so the cell reads back the default.
        grid.CellColor(step.setting, step.row1, step.col1, step.row2, step.col2, step.color);
        for (int32_t r = step.row1; r <= step.row2; ++r) {
            for (int32_t c = step.col1; c <= step.col2; ++c) {
                // A cell seen for the first time starts from the defaults. Only the channel of
                // this step's setting is then overwritten, and the other channel is kept.
                auto [it, added] = expected.try_emplace({r, c}, fore, back);
                (step.setting == flexcpForeColor ? it->second.first : it->second.second) =
                    step.color.value_or(step.setting == flexcpForeColor ? fore : back);
            }
        }
        check(step.what);
    }
    // The new columns 10 and 11 must read as defaults, while the old cells keep their colours.
    grid.Cols(12);
    check("more columns");
    grid.Cols(6);
    // Columns 6 and up are gone, so their expectations are dropped too.
    std::erase_if(expected, [](const auto& cell) { return cell.first.second >= 6; });
    check("fewer columns");
}

// The typed members give the same cells as the Variant ones and refuse the same bad input.
TEST(FlexGridData, TypedTextAndStylesMatchTheVariantMembers) {
    FlexGrid typed, variant;
    for (FlexGrid* grid : {&typed, &variant}) {
        grid->TextMatrix(2, 3, "text");
        grid->SetCell(flexcpFontBold, 2, 1, 2, 4, true);
    }
    // The typed call gets its corners bottom-right first and the Variant call top-left first. Both
    // must end with the same cell style indexes.
    typed.CellColor(flexcpBackColor, 3, 4, 1, 2, 0xFF00);
    variant.SetCell(flexcpBackColor, 1, 2, 3, 4, Variant(0xFF00));
    typed.CellColor(flexcpForeColor, 2, 2, 2, 2, std::nullopt);
    // An empty optional and an empty Variant both clear the fore colour of cell (2,2).
    variant.SetCell(flexcpForeColor, 2, 2, Variant());
    for (int32_t r = 0; r < 5; ++r) {
        for (int32_t c = 0; c < 6; ++c) {
            EXPECT_EQ(typed.CellStyleIndex(r, c), variant.CellStyleIndex(r, c)) << r << "," << c;
            // The indexes must match, and so must the styles they name.
            EXPECT_TRUE(typed.Style(typed.CellStyleIndex(r, c)) == variant.Style(variant.CellStyleIndex(r, c)));
        }
    }
    EXPECT_EQ(typed.CellText(2, 3), "text");
    EXPECT_EQ(typed.CellText(4, 4), "");

    CellStyle level;
    level.BackColor = 0xC0FFC0;
    level.ForeColor = static_cast<int32_t>(0x80000011);
    // Interning an equal style again gives the same index, so the cells below share one style.
    const uint32_t index = typed.InternStyle(level);
    EXPECT_EQ(typed.InternStyle(level), index);
    // The columns are given from 5 down to 0 and cover the same cells as 0 to 5.
    typed.CellStyleIndex(4, 5, 4, 0, index);  // replaces the cells' own settings
    for (int32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(*typed.Cell(flexcpBackColor, 4, c).Get<int32_t>(), 0xC0FFC0);
        EXPECT_EQ(static_cast<uint32_t>(*typed.Cell(flexcpForeColor, 4, c).Get<int32_t>()), 0x80000011u);
    }
    // Style index 0 drops the cells' own settings, so the back colour reads 0 again.
    typed.CellStyleIndex(4, 0, 4, 5, 0);
    EXPECT_EQ(*typed.Cell(flexcpBackColor, 4, 0).Get<int32_t>(), 0);

    auto styleWith = [](auto set) {
        CellStyle style;
        set(style);
        return style;
    };
    // Each style breaks one range: a colour above 24 bits, an out-of-range flood colour, an
    // alignment past General, a Checked of -1, a flood percent over 100, and a font of size 0.
    const CellStyle refused[] = {
        styleWith([](CellStyle& s) { s.BackColor = 0x01000000; }),
        styleWith([](CellStyle& s) { s.FloodColor = static_cast<int32_t>(0x80000100); }),
        styleWith([](CellStyle& s) { s.Alignment = flexAlignGeneral + 1; }),
        styleWith([](CellStyle& s) { s.Checked = -1; }),
        styleWith([](CellStyle& s) { s.FloodPercent = 101; }),
        styleWith([](CellStyle& s) { s.Font = FontValue{.Name = "Arial", .Size = 0}; }),
    };
    const size_t styles = typed.StyleCount();
    for (const CellStyle& style : refused) EXPECT_EQ(ErrorOf([&] { typed.InternStyle(style); }), 380);
    // Refused styles add nothing to the style list.
    EXPECT_EQ(typed.StyleCount(), styles);
    const uint32_t before = typed.CellStyleIndex(1, 2);
    // Each refusal must raise some error and leave the style of cell (1,2) as it was. StyleCount
    // is one past the last index, so it names no style.
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"unknown style", [&] { typed.CellStyleIndex(1, 1, 1, 2, static_cast<uint32_t>(styles)); }},
        {"style outside", [&] { typed.CellStyleIndex(1, 1, 50, 2, index); }},
        {"colour outside", [&] { typed.CellColor(flexcpBackColor, -1, 1, 1, 2, 0); }},
        {"not a colour", [&] { typed.CellColor(flexcpBackColor, 1, 1, 1, 2, 0x01000000); }},
        {"not a colour setting", [&] { typed.CellColor(flexcpFontBold, 1, 1, 1, 2, 0); }},
        {"text outside", [&] { typed.CellText(1, 10); }},
    };
    for (const auto& [what, refusal] : refusals) {
        EXPECT_NE(ErrorOf(refusal), 0) << what;
        EXPECT_EQ(typed.CellStyleIndex(1, 2), before) << what;
    }
    // Reading the style at StyleCount is refused with 380.
    EXPECT_EQ(ErrorOf([&] { typed.Style(static_cast<uint32_t>(typed.StyleCount())); }), 380);
}

TEST(FlexGridData, ColumnAndRowRecords) {
    FlexGrid grid;
    grid.ColKey(3, "OLDRCD");
    EXPECT_EQ(grid.ColIndex("OLDRCD"), 3);
    // Key lookup is case-sensitive, so the lower-case key finds no column.
    EXPECT_EQ(grid.ColIndex("oldrcd"), -1);
    grid.ColDataType(3, flexDTBoolean);
    grid.ColFormat(3, "#,##0.00");
    grid.ColEditMask(3, "99/99/9999");
    grid.ColAlignment(3, flexAlignCenterCenter);
    EXPECT_EQ(grid.FixedAlignment(3), flexAlignCenterCenter);  // follows until set
    grid.FixedAlignment(3, flexAlignLeftCenter);
    grid.ColWidth(3, 1500);
    grid.ColHidden(3, true);
    grid.ColComboList(3, "#1;One|#2;Two");
    grid.ColData(3, 42);
    EXPECT_EQ(grid.ColDataType(3), flexDTBoolean);
    EXPECT_EQ(grid.ColFormat(3), "#,##0.00");
    EXPECT_EQ(grid.ColEditMask(3), "99/99/9999");
    EXPECT_EQ(grid.ColAlignment(3), flexAlignCenterCenter);
    EXPECT_EQ(grid.FixedAlignment(3), flexAlignLeftCenter);
    EXPECT_EQ(grid.ColWidth(3), 1500);
    EXPECT_TRUE(grid.ColHidden(3));
    EXPECT_EQ(*grid.ColData(3).Get<int32_t>(), 42);
    grid.TextMatrix(1, 3, "2");
    // The cell keeps the key 2, and its display text is the combo item keyed 2.
    EXPECT_EQ(*grid.Cell(flexcpTextDisplay, 1, 3).Get<std::string>(), "Two");
    grid.TextMatrix(1, 4, "1234.5");
    // A format set after the text still changes the display text.
    grid.ColFormat(4, "#,##0.00");
    EXPECT_EQ(*grid.Cell(flexcpTextDisplay, 1, 4).Get<std::string>(), "1,234.50");
    EXPECT_EQ(grid.TextMatrix(1, 4), "1234.5");  // the text itself stays

    // A row height of 0 reads back as 0.
    grid.RowHeight(2, 0);
    grid.RowHidden(3, true);
    grid.RowOutlineLevel(4, 2);
    grid.IsSubtotal(4, true);
    grid.RowData(4, "r");
    EXPECT_EQ(grid.RowHeight(2), 0);
    EXPECT_EQ(grid.RowHeight(5), 240);  // the default for "MS Sans Serif" 8.25
    EXPECT_TRUE(grid.RowHidden(3));
    EXPECT_EQ(grid.RowOutlineLevel(4), 2);
    EXPECT_TRUE(grid.IsSubtotal(4));
    EXPECT_EQ(*grid.RowData(4).Get<std::string>(), "r");
    // Records move with their rows.
    grid.AddItem("new", 1);
    // Inserting at row 1 moves every record down by one row: the subtotal flag goes from row 4 to
    // row 5, and the zero height from row 2 to row 3.
    EXPECT_TRUE(grid.IsSubtotal(5));
    EXPECT_EQ(grid.RowHeight(3), 0);
}

TEST(FlexGridData, ValueMatrixReadsNumbersDatesAndBooleans) {
    FlexGrid grid;
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5", 12.5}, {" -3 ", -3}, {"$1,234.50", 1234.5}, {"(12)", -12}, {"1E3", 1000},
                 {"True", -1}, {"abc", 0}, {"", 0}, {"12/30/1899", 0}, {"1/1/1900", 2}};
    // Dates count days from 12/30/1899 as 0, so 1/1/1900 is 2. True reads as -1, parentheses make
    // a number negative, and text that is not a number reads as 0.
    for (const auto& c : cases) {
        grid.TextMatrix(1, 1, c.text);
        EXPECT_DOUBLE_EQ(grid.ValueMatrix(1, 1), c.value) << c.text;
    }
}

TEST(FlexGridData, ShrinkingKeepsTheCurrentCellInside) {
    FlexGrid grid;
    grid.Row(40);
    grid.Col(8);
    // Cutting to 10 rows and 5 columns pulls the current cell from (40,8) to the last row, 9, and
    // the last column, 4.
    grid.Rows(10);
    grid.Cols(5);
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.Col(), 4);
    // With no rows there is no current row, so Row reads -1.
    grid.Rows(0);
    EXPECT_EQ(grid.Row(), -1);
    EXPECT_EQ(grid.FixedRows(), 1);  // kept for when rows come back
    EXPECT_LT(grid.Rows(), grid.FixedRows());
}

}  // namespace
}  // namespace orvex::flexgrid

namespace orvex::flexgrid {
namespace {

// Every member on grids without data rows or without any cells either works or refuses with an
// error; none crashes or leaves the grid inconsistent.
TEST(FlexGridData, EmptyGridsRefuseCleanly) {
    // The operations run in this order on the grid the earlier ones left behind, so each meets
    // whatever shape the earlier successes or refusals produced. The last one, Rows(3), grows the
    // grid.
    const std::function<void(FlexGrid&)> operations[] = {
        [](FlexGrid& g) { g.AddItem("a\tb"); },
        [](FlexGrid& g) { g.RemoveItem(); },
        [](FlexGrid& g) { g.Sort(flexSortGenericAscending); },
        [](FlexGrid& g) { g.Subtotal(flexSTSum, 0, 0); },
        [](FlexGrid& g) { g.Subtotal(flexSTClear); },
        [](FlexGrid& g) { g.Outline(0); },
        [](FlexGrid& g) { g.AutoSize(0); },
        [](FlexGrid& g) { (void)g.FindRow("a", 0, 0); },
        [](FlexGrid& g) { g.EditCell(); },
        [](FlexGrid& g) { g.FinishEditing(); },
        [](FlexGrid& g) { g.UserKey(40); },
        [](FlexGrid& g) { g.UserKey(13); },
        [](FlexGrid& g) { g.UserType("x"); },
        [](FlexGrid& g) { g.UserClick(100, 100); },
        [](FlexGrid& g) { g.UserDblClick(100, 100); },
        [](FlexGrid& g) { g.ShowCell(0, 0); },
        [](FlexGrid& g) { (void)g.Clip(); },
        [](FlexGrid& g) { g.Clip("a\tb"); },
        [](FlexGrid& g) { g.OLEDrag(); },
        [](FlexGrid& g) { (void)g.GetNode(); },
        [](FlexGrid& g) { (void)g.Cell(flexcpText); },
        [](FlexGrid& g) { g.CellBorder(0, 1, 1, 1, 1, 0, 0); },
        [](FlexGrid& g) { (void)g.BottomRow(); },
        [](FlexGrid& g) { (void)g.CellLeft(); },
        [](FlexGrid& g) { (void)g.SelectedRows(); },
        [](FlexGrid& g) { g.Rows(3); },
    };
    // The four shapes: no cells at all, one fixed cell only, one row and no columns, and no rows
    // with three columns.
    const std::pair<int32_t, int32_t> shapes[] = {{0, 0}, {1, 1}, {1, 0}, {0, 3}};
    for (const auto& [rows, cols] : shapes) {
        FlexGrid grid;
        grid.Rows(rows);
        grid.Cols(cols);
        // Editing by keyboard and mouse is switched on, so the edit and key operations run with it
        // on.
        grid.Editable(flexEDKbdMouse);
        for (size_t i = 0; i < std::size(operations); ++i) {
            // Only runtime::Error is caught. Any other exception escapes and fails the test.
            try {
                operations[i](grid);
            } catch (const runtime::Error&) {
            }
            EXPECT_GE(grid.Rows(), 0);
            // The cursor is on a cell while there is a scrollable row, nowhere while there is none; the
            // first scrolled row is never a fixed one.
            if (grid.Rows() > grid.FixedRows()) {
                EXPECT_GE(grid.Row(), 0) << rows << "x" << cols << " #" << i;
                EXPECT_LT(grid.Row(), grid.Rows());
            } else {
                EXPECT_EQ(grid.Row(), -1) << rows << "x" << cols << " #" << i;
            }
            // TopRow is never above the first row after the fixed and frozen ones, or above Rows
            // when the grid has fewer rows than that.
            EXPECT_GE(grid.TopRow(), std::min(grid.FixedRows() + grid.FrozenRows(), grid.Rows())) << rows << "x" << cols << " #" << i;
        }
    }
}

}  // namespace
}  // namespace orvex::flexgrid
