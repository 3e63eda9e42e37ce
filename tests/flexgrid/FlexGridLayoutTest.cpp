#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/flexgrid/GridActions.h"
#include "platform/flexgrid/TextMetrics.h"
#include "platform/forms/Application.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StdFont.h"
#include "platform/runtime/StdPicture.h"
#include "platform/win32/FileFaults.h"
#include "tests/flexgrid/GridTesting.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::flexgrid {
namespace {

using testing::ErrorOf;

TEST(FlexGridLayout, PositionsAndClientAreaInTwips) {
    FlexGrid grid;  // 4800 x 3600 with a border: rows of 240, columns of 960
    grid.Row(2);
    grid.Col(3);
    EXPECT_EQ(grid.CellLeft(), 3 * 960);
    EXPECT_EQ(grid.CellTop(), 2 * 240);
    EXPECT_EQ(grid.CellWidth(), 960);
    EXPECT_EQ(grid.CellHeight(), 240);
    EXPECT_EQ(grid.ClientWidth(), 4800 - 60 - 240);   // border and vertical scroll bar
    EXPECT_EQ(grid.ClientHeight(), 3600 - 60 - 240);  // border and horizontal scroll bar
    grid.ScrollBars(flexScrollBarNone);
    EXPECT_EQ(grid.ClientWidth(), 4740);
    grid.ColHidden(1, true);
    EXPECT_EQ(grid.ColPos(2), 960);
    EXPECT_EQ(*grid.Cell(flexcpLeft, 1, 2).Get<int32_t>(), 960);
}

TEST(FlexGridLayout, MouseRowAndColForPoints) {
    FlexGrid grid;
    const struct {
        float x, y;
        int32_t row, col;
    } cases[] = {
        {40, 40, 0, 0},       {30 + 960 + 1, 30 + 240 + 1, 1, 1}, {10, 10, -1, -1},
        {4400, 100, 0, 4},    {100, 3500, -1, -1},                {30 + 959, 30 + 239, 0, 0},
    };
    for (const auto& c : cases) {
        grid.UserMouseMove(c.x, c.y);
        EXPECT_EQ(grid.MouseRow(), c.row) << c.x << "," << c.y;
        EXPECT_EQ(grid.MouseCol(), c.col) << c.x << "," << c.y;
    }
}

// A grid emptied down to its fixed rows (as every load starts) and filled again: the first scrolled row
// is the first data row, so a point in it is that row, and the cursor comes to it.
TEST(FlexGridLayout, AfterTheRowsAreClearedAndAddedAgainPointsHitTheirRows) {
    FlexGrid grid;  // a border of 30; rows of 240
    grid.Rows(1);
    EXPECT_EQ(grid.Row(), -1) << "no data row, no cursor";
    EXPECT_GE(grid.TopRow(), 1);
    for (int n = 0; n < 20; ++n) grid.AddItem("x");
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowPos(1), 240) << "the header counted once";
    const struct {
        float y;
        int32_t row;
    } cases[] = {{30 + 10, 0}, {30 + 239, 0}, {30 + 240, 1}, {30 + 479, 1}, {30 + 480, 2}};
    for (const auto& c : cases) EXPECT_EQ(grid.HitTest(100, c.y).first, c.row) << c.y;
    grid.FrozenRows(2);
    grid.TopRow(1);
    EXPECT_EQ(grid.TopRow(), 3) << "never on a frozen row";
}

TEST(FlexGridLayout, TheStretchedLastColumnTakesThePointsItIsPaintedAt) {
    FlexGrid grid;  // 4800 wide with a border of 30 and the vertical bar: a client 4500 wide
    grid.Cols(3);
    grid.ExtendLastCol(true);
    const int32_t client = grid.ClientWidth();
    EXPECT_EQ(grid.ShownColWidth(2), client - 2 * 960);
    EXPECT_EQ(grid.HitTest(30 + client - 1, 100).second, 2);
    EXPECT_EQ(grid.HitTest(30 + 2 * 960 + 970, 100).second, 2);
    grid.ExtendLastCol(false);
    EXPECT_EQ(grid.HitTest(30 + 2 * 960 + 970, 100).second, -1);
}

TEST(FlexGridLayout, ShowCellScrollsAndPositionsFollow) {
    FlexGrid grid;
    grid.ShowCell(40, 8);
    EXPECT_GT(grid.TopRow(), 1);
    EXPECT_GE(grid.RowPos(40), 240);
    EXPECT_LE(grid.RowPos(40) + 240, grid.ClientHeight());
    EXPECT_LE(grid.ColPos(8) + 960, grid.ClientWidth());
    EXPECT_EQ(grid.RowPos(0), 0);  // fixed rows do not scroll
    EXPECT_LT(grid.RowPos(1), 0);  // scrolled out above
    grid.ShowCell(1, 1);
    EXPECT_EQ(grid.TopRow(), 1);
}

// The row and column offsets stay equal to the sums of the visible sizes through every kind of
// change: single rows, bulk changes, reordering, outlines, a new font and files.
TEST(FlexGridLayout, OffsetsFollowEveryChangeOfSizes) {
    auto expectOffsets = [](const FlexGrid& grid, const std::string& step) {
        int64_t top = 0;
        for (int32_t r = 0; r < grid.Rows(); ++r) {
            ASSERT_EQ(grid.RowStart(r), top) << step << " row " << r;
            const int32_t height = grid.RowHidden(r) ? 0 : grid.RowHeight(r);
            if (height > 0) {
                EXPECT_EQ(grid.RowAtOffset(top), r) << step << " row " << r;
                EXPECT_EQ(grid.RowAtOffset(top + height - 1), r) << step << " row " << r;
            }
            top += height;
        }
        EXPECT_EQ(grid.RowStart(grid.Rows()), top) << step;
        EXPECT_EQ(grid.RowAtOffset(top), -1) << step;
        EXPECT_EQ(grid.RowAtOffset(-1), -1) << step;
        int64_t left = 0;
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            ASSERT_EQ(grid.ColStart(c), left) << step << " col " << c;
            const int32_t width = grid.ColHidden(c) ? 0 : grid.ColWidth(c);
            if (width > 0) {
                EXPECT_EQ(grid.ColAtOffset(left + width - 1), c) << step << " col " << c;
            }
            left += width;
        }
        EXPECT_EQ(grid.ColAtOffset(left), -1) << step;
    };
    FlexGrid grid;
    grid.Rows(12);
    for (int32_t r = 1; r < 12; ++r) grid.TextMatrix(r, 1, std::string(1, static_cast<char>('a' + (r * 5) % 11)));
    const auto file = (orvex::testing::TestEnvironment::Scratch() / "offsets.txt").string();
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first question", [] {}},
        {"one height", [&] { grid.RowHeight(3, 600); }},
        {"hidden rows", [&] { grid.RowHidden(4, true); grid.RowHidden(5, true); }},
        {"default again", [&] { grid.RowHeight(3, -1); grid.RowHeight(7, 1000); }},
        {"appended", [&] { grid.AddItem("\tz"); grid.AddItem("\ty"); }},
        {"inserted", [&] { grid.AddItem("\tx", 2); }},
        {"removed", [&] { grid.RemoveItem(6); }},
        {"sorted", [&] { grid.Select(1, 1, grid.Rows() - 1, 1); grid.Sort(flexSortGenericAscending); }},
        {"new font", [&] { grid.FontSize(14); }},
        {"grown", [&] { grid.Rows(20); }},
        {"shrunk", [&] { grid.Rows(9); }},
        {"row heights fitted", [&] { grid.AutoSizeMode(flexAutoSizeRowHeight); grid.AutoSize(1); }},
        {"column sizes", [&] { grid.ColWidth(2, 100); grid.ColHidden(3, true); grid.Cols(12); }},
        {"column widths fitted", [&] { grid.AutoSizeMode(flexAutoSizeColWidth); grid.AutoSize(0, 1); }},
        {"subtotals", [&] { grid.Subtotal(flexSTCount, 1, 1); }},
        {"collapsed", [&] { grid.IsCollapsed(grid.GetNodeRow(1, flexNTRoot), flexOutlineCollapsed); }},
        {"outline", [&] { grid.Outline(1); }},
        {"subtotals cleared", [&] { grid.Subtotal(flexSTClear); }},
        {"saved and loaded", [&] {
            grid.RowHeight(2, 450);
            grid.SaveGrid(file, flexFileAll);
            grid.RowHeight(2, -1);
            grid.LoadGrid(file, flexFileAll);
         }},
    };
    for (const auto& [step, change] : steps) {
        change();
        expectOffsets(grid, step);
    }
    EXPECT_EQ(grid.RowHeight(2), 450);
    EXPECT_EQ(ErrorOf([&] { grid.RowStart(grid.Rows() + 1); }), flexerr::InvalidIndex);
}

TEST(FlexGridLayout, AutoSizeWidthsAndHeights) {
    FlexGrid grid;
    grid.TextMatrix(1, 1, "abcd");                       // 4 x 82.5 = 330
    grid.TextMatrix(2, 2, "ab");                         // 165
    grid.SetCell(flexcpFontBold, 3, 3, true);
    grid.TextMatrix(3, 3, "abcd");                       // bold: 363
    grid.AutoSize(1, 3);
    EXPECT_EQ(grid.ColWidth(1), 390);                    // plus two pixels each side
    EXPECT_EQ(grid.ColWidth(2), 225);
    EXPECT_EQ(grid.ColWidth(3), 423);
    grid.AutoSize(1, 3, true, 15);
    EXPECT_EQ(grid.ColWidth(2), 438);                    // equal widths, extra space

    grid.AutoSizeMode(flexAutoSizeRowHeight);
    grid.WordWrap(true);
    grid.ColWidth(1, 960);
    grid.TextMatrix(1, 1, "aaaa bbbb cccc");             // two lines at 900 twips
    grid.AutoSize(1, {}, false, 30);
    EXPECT_EQ(grid.RowHeight(1), 2 * 210 + 30 + 30);
    EXPECT_EQ(grid.RowHeight(2), 210 + 30 + 30);
    grid.WordWrap(false);
    grid.AutoSize(1);
    EXPECT_EQ(grid.RowHeight(1), 240);

    grid.RowHeight(2, 0);                                // hidden on purpose: stays hidden
    grid.TextMatrix(2, 1, "aaaa bbbb cccc dddd eeee");
    grid.AutoSize(1, {}, true);
    EXPECT_EQ(grid.RowHeight(2), 0);
    EXPECT_EQ(grid.RowHeight(1), 240);                   // and is not measured for equal heights
}

// Formatted and keyed columns fit their display texts, each cell in its own font, however often a
// text repeats; fixed cells are measured as they are.
TEST(FlexGridLayout, AutoSizeMeasuresDisplayTextsInEachCellsFont) {
    FlexGrid grid;
    grid.ColFormat(1, "#,##0.00");
    grid.ColComboList(2, "#1;One|#2;Twenty");
    grid.TextMatrix(0, 1, "12345");                      // fixed: as it is, 5 x 82.5
    for (int32_t r = 1; r <= 4; ++r) grid.TextMatrix(r, 1, "1234.5");  // "1,234.50"
    grid.SetCell(flexcpFontBold, 3, 1, true);            // bold: 8 x 90.75 = 726
    grid.TextMatrix(1, 2, "1");
    grid.TextMatrix(2, 2, "2");                          // "Twenty": 6 x 82.5 = 495
    grid.TextMatrix(3, 2, "2");
    grid.TextMatrix(4, 2, "3");                          // no such key: as it is
    grid.AutoSize(1, 2);
    EXPECT_EQ(grid.ColWidth(1), 726 + 60);
    EXPECT_EQ(grid.ColWidth(2), 495 + 60);
    grid.SetCell(flexcpFontBold, 3, 1, false);
    grid.AutoSize(1);
    EXPECT_EQ(grid.ColWidth(1), 660 + 60);
}

// A formatted column with more different texts than one pass remembers still fits the widest display
// text, wherever it is: the texts past the remembered ones are formatted one by one.
TEST(FlexGridLayout, AutoSizeFitsAColumnOfManyDifferentFormattedTexts) {
    FlexGrid grid;
    grid.ColFormat(1, "#,##0.00");
    grid.Rows(20001);
    for (int32_t r = 1; r <= 20000; ++r) grid.TextMatrix(r, 1, std::to_string(r));
    grid.TextMatrix(19999, 1, "1000000");                // "1,000,000.00": 12 x 82.5 = 990
    grid.AutoSize(1);
    EXPECT_EQ(grid.ColWidth(1), 990 + 60);
}

// Widths AutoSize keeps in the cells never outlive what they were measured from: after each change
// the next fit gives what a first fit of the changed grid gives. Column 1 holds "ab", "1234.5" (the
// widest, 6 x 82.5 = 495) and "abcd"; `before` runs ahead of the first fit.
TEST(FlexGridLayout, AutoSizeAfterEachChangeFitsTheChangedGrid) {
    const auto file = (orvex::testing::TestEnvironment::Scratch() / "kept-widths.txt").string();
    struct WideMetrics : DefaultTextMetrics {
        int32_t TextWidth(const FontValue&, std::string_view line) const override {
            return static_cast<int32_t>(line.size()) * 100;
        }
    };
    const struct {
        const char* change;
        std::function<void(FlexGrid&)> before, after;
        int32_t width;
    } cases[] = {
        {"the widest text shortened", {}, [](FlexGrid& g) { g.TextMatrix(2, 1, "ab"); }, 330 + 60},
        {"the widest text cleared through Cell", {},
         [](FlexGrid& g) { g.SetCell(flexcpText, 2, 1, 2, 1, runtime::Variant("")); }, 330 + 60},
        {"the widest row removed", {}, [](FlexGrid& g) { g.RemoveItem(2); }, 330 + 60},
        {"sorted, then the widest text shortened at its new row", {},
         [](FlexGrid& g) {
             g.Select(1, 1);
             g.Sort(flexSortStringAscending);  // "1234.5" moves to row 1
             g.TextMatrix(1, 1, "ab");
         },
         330 + 60},
        {"a wider font on the widest cell", {}, [](FlexGrid& g) { g.SetCell(flexcpFontWidth, 2, 1, 50); },
         6 * 750 + 60},
        {"a style in a wider font on the widest cell", {},
         [](FlexGrid& g) {
             FontValue font;
             font.Width = 50;
             CellStyle style;
             style.Font = font;
             g.CellStyleIndex(2, 1, 2, 1, g.InternStyle(style));
         },
         6 * 750 + 60},
        {"a display format", {}, [](FlexGrid& g) { g.ColFormat(1, "#,##0.00"); }, 660 + 60},  // "1,234.50"
        {"a keyed list", {}, [](FlexGrid& g) { g.ColComboList(1, "#1234.5;x"); }, 330 + 60},
        {"the grid's font size", {}, [](FlexGrid& g) { g.FontSize(16.5); }, 6 * 165 + 60},
        {"the grid's font object resized", {}, [](FlexGrid& g) { g.Font()->Size(16.5); }, 6 * 165 + 60},
        {"the grid's FontWidth", {}, [](FlexGrid& g) { g.FontWidth(40); }, 6 * 600 + 60},
        {"other text metrics", {}, [](FlexGrid& g) { g.Metrics(std::make_shared<WideMetrics>()); }, 600 + 60},
        {"fewer columns, then as many again", {},
         [](FlexGrid& g) {
             g.Cols(1);
             g.Cols(10);
         },
         60},
        {"formatted rows made fixed", [](FlexGrid& g) { g.ColFormat(1, "#,##0.00"); },
         [](FlexGrid& g) { g.FixedRows(3); }, 495 + 60},
        {"fixed rows made formatted", [](FlexGrid& g) { g.ColFormat(1, "#,##0.00"); g.FixedRows(3); },
         [](FlexGrid& g) { g.FixedRows(1); }, 660 + 60},
        {"texts loaded from a file",
         [&](FlexGrid& g) {
             g.SaveGrid(file, flexFileData, false);
             g.TextMatrix(2, 1, "ab");
         },
         [&](FlexGrid& g) { g.LoadGrid(file, flexFileData, false); }, 495 + 60},
        {"a display format loaded from a file",
         [&](FlexGrid& g) {
             g.ColFormat(1, "#,##0.00");
             g.SaveGrid(file, flexFileFormat, false);
             g.ColFormat(1, "");
         },
         [&](FlexGrid& g) { g.LoadGrid(file, flexFileFormat, false); }, 660 + 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        FlexGrid grid;
        grid.Rows(4);
        grid.TextMatrix(1, 1, "ab");
        grid.TextMatrix(2, 1, "1234.5");
        grid.TextMatrix(3, 1, "abcd");
        if (c.before) c.before(grid);
        grid.AutoSize(1);
        c.after(grid);
        grid.AutoSize(1);
        EXPECT_EQ(grid.ColWidth(1), c.width);
    }
}

// A fit measures only cells it has not measured yet: a second fit measures nothing, a colour keeps
// the widths, a new text is measured alone; fixed cells are measured each time.
TEST(FlexGridLayout, AutoSizeMeasuresEachCellOnce) {
    struct CountingMetrics : DefaultTextMetrics {
        mutable int32_t Measured = 0;
        int32_t TextWidth(const FontValue& font, std::string_view line) const override {
            ++Measured;
            return DefaultTextMetrics::TextWidth(font, line);
        }
    };
    const auto metrics = std::make_shared<CountingMetrics>();
    FlexGrid grid;
    grid.Metrics(metrics);
    grid.ColFormat(1, "#,##0.00");
    grid.TextMatrix(0, 1, "Amount");
    for (int32_t r = 1; r <= 4; ++r) grid.TextMatrix(r, 1, std::to_string(r * 1000));
    grid.AutoSize(1);
    EXPECT_EQ(metrics->Measured, 5);
    EXPECT_EQ(grid.ColWidth(1), 660 + 60);               // "4,000.00"
    const auto measuredAfter = [&](const std::function<void()>& change) {
        metrics->Measured = 0;
        change();
        grid.AutoSize(1);
        return metrics->Measured;
    };
    EXPECT_EQ(measuredAfter([] {}), 1);
    EXPECT_EQ(measuredAfter([&] { grid.SetCell(flexcpBackColor, 1, 1, 4, 1, 0xFF); }), 1);
    EXPECT_EQ(measuredAfter([&] { grid.TextMatrix(2, 1, "120000"); }), 2);
    EXPECT_EQ(grid.ColWidth(1), 825 + 60);               // "120,000.00"
}

TEST(FlexGridFile, SaveAndLoadRoundTripForEverySetting) {
    const auto file = (orvex::testing::TestEnvironment::Scratch() / "grid.txt").string();
    const struct {
        SaveLoadSettings what;
        bool fixedCells;
        bool texts, formats, fixedText;
    } cases[] = {
        {flexFileAll, true, true, true, true},     {flexFileAll, false, true, true, false},
        {flexFileData, true, true, false, true},   {flexFileData, false, true, false, false},
        {flexFileFormat, true, false, true, false}, {flexFileFormat, false, false, true, false},
    };
    for (const auto& c : cases) {
        FlexGrid source;
        source.Rows(4);
        source.Cols(3);
        source.TextMatrix(0, 1, "Head");
        source.TextMatrix(2, 1, "tab\there\nline \\ end");
        source.SetCell(flexcpBackColor, 2, 2, 0xFF);
        source.SetCell(flexcpFontBold, 2, 2, true);
        source.ColWidth(2, 1234);
        source.ColKey(1, "KEY");
        source.RowHeight(3, 500);
        source.SaveGrid(file, c.what, c.fixedCells);

        FlexGrid target;
        target.TextMatrix(0, 1, "old head");
        target.LoadGrid(file, c.what, c.fixedCells);
        EXPECT_EQ(target.Rows(), 4);
        EXPECT_EQ(target.Cols(), 3);
        EXPECT_EQ(target.TextMatrix(2, 1), c.texts ? "tab\there\nline \\ end" : "") << c.what;
        EXPECT_EQ(target.TextMatrix(0, 1), c.fixedText ? "Head" : "old head") << c.what << c.fixedCells;
        EXPECT_EQ(*target.Cell(flexcpBackColor, 2, 2).Get<int32_t>(), c.formats ? 0xFF : 0) << c.what;
        EXPECT_EQ(*target.Cell(flexcpFontBold, 2, 2).Get<bool>(), c.formats) << c.what;
        EXPECT_EQ(target.ColWidth(2), c.formats ? 1234 : 960) << c.what;
        EXPECT_EQ(target.ColKey(1), c.formats ? "KEY" : "") << c.what;
        EXPECT_EQ(target.RowHeight(3), c.formats ? 500 : 240) << c.what;
    }
}

TEST(FlexGridFile, FontNamesReadBackWhateverTheyHoldAndEarlierFilesStillLoad) {
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    const auto file = (folder / "grid.txt").string();
    for (const std::string name : {"Odd;Name", ";", "a;b;c;d;e;f;g;h", "Tahoma", "back\\slash;"}) {
        FlexGrid source;
        source.Rows(2);
        source.Cols(2);
        source.SetCell(flexcpFontName, 1, 1, name);
        source.SetCell(flexcpFontSize, 1, 1, 9.5);
        source.SaveGrid(file, flexFileAll);
        FlexGrid target;
        target.LoadGrid(file, flexFileAll);
        EXPECT_EQ(runtime::CStr(target.Cell(flexcpFontName, 1, 1)), name);
        EXPECT_EQ(runtime::CDbl(target.Cell(flexcpFontSize, 1, 1)), 9.5) << name;
    }
    // A file as grids have always been saved.
    std::ofstream(file, std::ios::binary) << "ORVEX FlexGrid 1\nwhat\t0\t1\nsize\t2\t2\t1\t1\n"
                                             "text\t1\t1\tkept\n"
                                             "style\t1\t1\t255\t-\tArial Narrow;11.25;1;0;1;0;0\t0\t0\t0\t0\t-\t0\nend\n";
    FlexGrid earlier;
    earlier.LoadGrid(file, flexFileAll);
    EXPECT_EQ(earlier.TextMatrix(1, 1), "kept");
    EXPECT_EQ(runtime::CStr(earlier.Cell(flexcpFontName, 1, 1)), "Arial Narrow");
    EXPECT_EQ(runtime::CDbl(earlier.Cell(flexcpFontSize, 1, 1)), 11.25);
    EXPECT_TRUE(runtime::CBool(earlier.Cell(flexcpFontBold, 1, 1)));
    EXPECT_TRUE(runtime::CBool(earlier.Cell(flexcpFontUnderline, 1, 1)));
    for (const char* font : {"Arial;11.25;1;0;1;0", ";1;0;1;0;0", "Arial;x;1;0;1;0;0"}) {
        std::ofstream(file, std::ios::binary) << "ORVEX FlexGrid 1\nwhat\t0\t1\nsize\t2\t2\t1\t1\n"
                                                 "style\t1\t1\t-\t-\t" << font << "\t0\t0\t0\t0\t-\t0\nend\n";
        EXPECT_EQ(ErrorOf([&] { earlier.LoadGrid(file, flexFileAll); }), 321) << font;
    }
}

TEST(FlexGridFile, ASaveThatFailsKeepsTheOldFileAndAFullDiskIsDiskFull) {
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    const auto file = (folder / "grid.txt").string();
    std::ofstream(file, std::ios::binary) << "old";
    FlexGrid grid;
    grid.TextMatrix(1, 1, "new");
    {
        win32::ScopedFileFault failing(win32::FileOperation::Rename, file, runtime::err::DeviceIOError);
        EXPECT_EQ(ErrorOf([&] { grid.SaveGrid(file, flexFileAll); }), 57);
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    std::filesystem::create_symlink("/dev/full", folder / "full.txt");
    EXPECT_EQ(ErrorOf([&] { grid.SaveGrid((folder / "full.txt").string(), flexFileAll); }), 61);
}

TEST(FlexGridFile, RefusesMissingAndForeignFilesAndBadSettings) {
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    std::ofstream((folder / "foreign.txt").string()) << "not a grid\n";
    FlexGrid grid;
    grid.TextMatrix(1, 1, "kept");
    EXPECT_EQ(ErrorOf([&] { grid.LoadGrid((folder / "missing.txt").string(), flexFileAll); }), 53);
    EXPECT_EQ(ErrorOf([&] { grid.LoadGrid((folder / "foreign.txt").string(), flexFileAll); }), 321);
    EXPECT_EQ(ErrorOf([&] { grid.SaveGrid((folder / "x.txt").string(), static_cast<SaveLoadSettings>(3)); }), 380);
    EXPECT_EQ(grid.TextMatrix(1, 1), "kept");
}

// A text's lines end at LF, CR LF or CR; a block is as wide as its widest line, and an ending line
// break adds an empty line.
TEST(FlexGridLayout, TextMeasuresSplitLinesAtEveryLineBreak) {
    const DefaultTextMetrics metrics;
    FontValue font;
    font.Width = 1;  // 15 twips a character
    const struct {
        const char* text;
        int32_t width, lines;
    } cases[] = {
        {"", 0, 1},           {"abc", 45, 1},     {"a\nbbbb\ncc", 60, 3}, {"a\r\nbbb", 45, 2},
        {"aa\rb", 30, 2},     {"abc\r\n", 45, 2}, {"\n\r\n\r", 0, 4},     {"\xc3\xa9t\xc3\xa9\nx", 45, 2},
        {"Customer name 123456", 300, 1},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xe2\x82\xac!", 150, 1},  // 8 x e-acute, euro, !
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metrics.BlockWidth(font, c.text), c.width) << c.text;
        EXPECT_EQ(metrics.LineCount(font, c.text, 0), c.lines) << c.text;
    }
}

TEST(FlexGridLayout, TextMeasuresStopAtTheLargestExtent) {
    const DefaultTextMetrics metrics;
    FontValue huge;
    huge.Size = 555555555;
    FontValue wide;
    wide.Width = 555555555;
    FontValue none;
    none.Size = -8;
    const struct {
        const char* what;
        FontValue font;
        int32_t width, height;
    } cases[] = {
        {"huge size", huge, INT32_MAX, INT32_MAX},
        {"huge width", wide, INT32_MAX, 210},
        {"negative size", none, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metrics.TextWidth(c.font, "abc"), c.width) << c.what;
        EXPECT_EQ(metrics.LineHeight(c.font), c.height) << c.what;
    }
    // Words as wide as the widest column each take a line of their own.
    EXPECT_EQ(metrics.LineCount(wide, "abc def ghi", 1000), 3);

    FlexGrid grid;
    grid.TextMatrix(1, 1, "abc");
    EXPECT_EQ(ErrorOf([&] { grid.SetCell(flexcpFontWidth, 1, 1, 555555555); }), 380);
    grid.AutoSize(1, {}, false, 3e9f);
    EXPECT_EQ(grid.ColWidth(1), INT32_MAX);
    grid.AutoSizeMode(flexAutoSizeRowHeight);
    grid.AutoSize(1, {}, false, -3e9f);
    EXPECT_EQ(grid.RowHeight(1), 0);  // a negative height sized to nothing
}

TEST(FlexGridFile, RefusesSizesAndFontsBeyondTheGridsLimitsWithNothingChanged) {
    const auto file = (orvex::testing::TestEnvironment::Scratch() / "hostile.txt").string();
    const std::string style = "style\t1\t1\t-\t-\t";
    const std::string cell = "\t0\t0\t0\t0\t-\t0\n";
    const std::string formats = "what\t0\t0\nsize\t2\t2\t0\t0\n"
                                "col\t0\t\t-1\t0\t0\t9\t9\t0\t\t\t\ncol\t1\t\t-1\t0\t0\t9\t9\t0\t\t\t\n"
                                "row\t0\t-1\t0\t0\t0\t0\nrow\t1\t-1\t0\t0\t0\t0\n";
    const struct {
        const char* what;
        std::string body;
        int32_t error;
    } cases[] = {
        {"fits", formats + style + "Arial;2048;0;0;0;0;1000" + cell, 0},
        {"200 million rows", "what\t1\t0\nsize\t200000000\t1\t0\t0\n", 321},
        {"too many columns", "what\t1\t0\nsize\t1\t16385\t0\t0\n", 321},
        {"rows without their lines", "what\t0\t0\nsize\t3\t2\t0\t0\n" + formats.substr(formats.find("col")), 321},
        {"columns without their lines", "what\t2\t0\nsize\t2\t3\t0\t0\n" + formats.substr(formats.find("col")), 321},
        {"font size", formats + style + "Arial;555555555;0;0;0;0;0" + cell, 321},
        {"font size 0", formats + style + "Arial;0;0;0;0;0;0" + cell, 321},
        {"font size nan", formats + style + "Arial;nan;0;0;0;0;0" + cell, 321},
        {"font width", formats + style + "Arial;8;0;0;0;0;555555555" + cell, 321},
        {"negative font width", formats + style + "Arial;8;0;0;0;0;-1" + cell, 321},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "ORVEX FlexGrid 1\n" << c.body << "end\n";
        FlexGrid grid;
        grid.TextMatrix(1, 1, "kept");
        EXPECT_EQ(ErrorOf([&] { grid.LoadGrid(file, flexFileAll, true); }), c.error) << c.what;
        if (c.error == 0) continue;
        EXPECT_EQ(grid.Rows(), 50) << c.what;
        EXPECT_EQ(grid.TextMatrix(1, 1), "kept") << c.what;
    }
}

TEST(FlexGridFile, AnEmptyMillionRowGridSavedAsDataLoadsFromAFewBytes) {
    const auto file = orvex::testing::TestEnvironment::Scratch() / "million.txt";
    FlexGrid source;
    source.Rows(1'000'000);
    source.SaveGrid(file.string(), flexFileData);
    EXPECT_LT(std::filesystem::file_size(file), 100u);
    FlexGrid target;
    target.LoadGrid(file.string(), flexFileData);
    EXPECT_EQ(target.Rows(), 1'000'000);
}

// Every record goes through the checks of the setter that would take its value: a value the setter
// refuses makes the file one that is not a saved grid, and the grid stays as it was.
TEST(FlexGridFile, RefusesRecordsWithValuesTheSettersRefuseWithNothingChanged) {
    const auto file = (orvex::testing::TestEnvironment::Scratch() / "refused.txt").string();
    // col <col> <key> <width> <hidden> <dataType> <alignment> <fixedAlignment> <sort> <format> <mask> <list>
    const auto col = [](std::string fields) { return "col\t1\t\t" + fields + "\t\t\t\n"; };
    // row <row> <height> <hidden> <level> <subtotal> <collapsed>
    const auto row = [](std::string fields) { return "row\t1\t" + fields + "\n"; };
    // style <row> <col> <back> <fore> <font> <alignment> <textStyle> <checked> <flood%> <floodColor> <pictureAlignment>
    const auto style = [](std::string fields) { return "style\t1\t1\t" + fields + "\n"; };
    const std::string okCol = col("-1\t0\t0\t9\t-1\t0"), okRow = row("-1\t0\t0\t0\t0");
    const std::string okStyle = style("-\t-\t-\t0\t0\t0\t0\t-\t0");
    const struct {
        const char* what;
        std::string colLine, rowLine, styleLine;
        int32_t error;
    } cases[] = {
        {"every value in range", col("2000\t1\t8\t0\t-1\t9"), row("300\t1\t-32768\t1\t2"),
         style("255\t-2147483643\tArial;8;1;0;0;0;0\t8\t4\t2\t-100\t255\t9"), 0},
        {"a style's alignment of 100000000", okCol, okRow, style("-\t-\t-\t100000000\t0\t0\t0\t-\t0"), 321},
        {"a style's colour that is no colour", okCol, okRow, style("305419896\t-\t-\t0\t0\t0\t0\t-\t0"), 321},
        {"a style's check state", okCol, okRow, style("-\t-\t-\t0\t0\t9\t0\t-\t0"), 321},
        {"a style's flood percent", okCol, okRow, style("-\t-\t-\t0\t0\t0\t101\t-\t0"), 321},
        {"a style's text style", okCol, okRow, style("-\t-\t-\t0\t5\t0\t0\t-\t0"), 321},
        {"a style's picture alignment", okCol, okRow, style("-\t-\t-\t0\t0\t0\t0\t-\t99"), 321},
        {"a column's width", col("-5\t0\t0\t9\t-1\t0"), okRow, okStyle, 321},
        {"a column's data type", col("-1\t0\t99\t9\t-1\t0"), okRow, okStyle, 321},
        {"a column's alignment", col("-1\t0\t0\t10\t-1\t0"), okRow, okStyle, 321},
        {"a column's fixed alignment", col("-1\t0\t0\t9\t-2\t0"), okRow, okStyle, 321},
        {"a column's sort", col("-1\t0\t0\t9\t-1\t99"), okRow, okStyle, 321},
        {"a row's height", okCol, row("-2\t0\t0\t0\t0"), okStyle, 321},
        {"a row's outline level", okCol, row("-1\t0\t40000\t0\t0"), okStyle, 321},
        {"a row's collapsed state", okCol, row("-1\t0\t0\t0\t7"), okStyle, 321},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "ORVEX FlexGrid 1\nwhat\t0\t1\nsize\t2\t2\t1\t1\n"
            << "col\t0\t\t-1\t0\t0\t9\t-1\t0\t\t\t\n" << c.colLine << "row\t0\t-1\t0\t0\t0\t0\n" << c.rowLine
            << c.styleLine << "text\t1\t1\tloaded\nend\n";
        FlexGrid grid;
        grid.TextMatrix(1, 1, "kept");
        grid.ColWidth(1, 123);
        EXPECT_EQ(ErrorOf([&] { grid.LoadGrid(file, flexFileAll, true); }), c.error) << c.what;
        if (c.error == 0) {
            EXPECT_EQ(grid.TextMatrix(1, 1), "loaded");
            EXPECT_EQ(grid.ColWidth(1), 2000);
            EXPECT_EQ(grid.RowOutlineLevel(1), -32768);
            EXPECT_EQ(runtime::CLng(grid.Cell(flexcpAlignment, 1, 1)), 8);
            continue;
        }
        EXPECT_EQ(grid.Rows(), 50) << c.what;
        EXPECT_EQ(grid.TextMatrix(1, 1), "kept") << c.what;
        EXPECT_EQ(grid.ColWidth(1), 123) << c.what;
    }
}

// A grid file whose lines end in CR LF (as a file edited or carried on another system may) reads as
// the same file with LF; a CR inside a text stays the text's own.
TEST(FlexGridFile, LinesEndingInCarriageReturnAndLineFeedReadAsLineFeed) {
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    FlexGrid source;
    source.Rows(3);
    source.Cols(3);
    source.TextMatrix(1, 1, "two\r\nlines");
    source.TextMatrix(2, 2, "ends in CR\r");
    source.ColWidth(2, 1234);
    source.SaveGrid((folder / "lf.txt").string(), flexFileAll, true);
    std::ifstream in(folder / "lf.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(folder / "crlf.txt", std::ios::binary) << crlf;
    FlexGrid target;
    target.LoadGrid((folder / "crlf.txt").string(), flexFileAll, true);
    EXPECT_EQ(target.Rows(), 3);
    EXPECT_EQ(target.TextMatrix(1, 1), "two\r\nlines");
    EXPECT_EQ(target.TextMatrix(2, 2), "ends in CR\r");
    EXPECT_EQ(target.ColWidth(2), 1234);
}

// What a grid file makes the engine allocate follows what it holds. A file of a few thousand short
// records, each writing the last of 16,384 columns of its own row, asks for 33 million cells (half a
// gigabyte) and is refused with 7, the grid unchanged; a row gets cells only up to the last one its
// records write, so a file that really holds a wide grid still loads.
TEST(FlexGridFile, AFileCannotMakeTheEngineAllocateOutOfProportionToIt) {
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    {
        std::ofstream out(folder / "wide.txt", std::ios::binary);
        out << "ORVEX FlexGrid 1\nwhat\t1\t1\nsize\t2000\t16384\t0\t0\n";
        for (int32_t r = 0; r < 2000; ++r) out << "text\t" << r << "\t16383\tx\n";
        out << "end\n";
    }
    FlexGrid grid;
    grid.TextMatrix(1, 1, "kept");
    EXPECT_EQ(ErrorOf([&] { grid.LoadGrid((folder / "wide.txt").string(), flexFileData, true); }), 7);
    EXPECT_EQ(grid.Rows(), 50);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.TextMatrix(1, 1), "kept");

    FlexGrid source;
    source.Rows(40);
    source.Cols(16384);
    for (int32_t r = 0; r < 40; ++r) source.TextMatrix(r, 16383, "far " + std::to_string(r));
    source.SaveGrid((folder / "far.txt").string(), flexFileData, true);
    FlexGrid target;
    target.LoadGrid((folder / "far.txt").string(), flexFileData, true);
    EXPECT_EQ(target.TextMatrix(39, 16383), "far 39");
    EXPECT_EQ(target.TextMatrix(39, 16382), "");
}

// Rows and columns a file asks for count with the cells it makes: a size line of a few bytes asking for
// ten million empty rows (some 240 MB of row records), or rows, columns and cells each within bounds but
// too many together for the file's size, is refused with 7 and changes nothing. A grid SaveGrid wrote
// with its layout holds a line for every row, so a large sparse grid it saved still loads in full.
TEST(FlexGridFile, RowsAndColumnsAFileAsksForCountWithItsCells) {
    const auto folder = orvex::testing::TestEnvironment::Scratch();
    std::string wideRows;
    for (int32_t r = 0; r < 30; ++r) wideRows += "text\t" + std::to_string(r) + "\t16383\tx\n";
    const struct {
        const char* what;
        std::string body;
    } refused[] = {
        {"ten million empty rows", "what\t1\t0\nsize\t10000000\t1\t0\t0\n"},
        {"two million rows and every column", "what\t1\t0\nsize\t2000000\t16384\t0\t0\n"},
        {"600,000 rows, every column and 30 rows of cells", "what\t1\t0\nsize\t600000\t16384\t0\t0\n" + wideRows},
    };
    for (const auto& c : refused) {
        std::ofstream(folder / "asks.txt", std::ios::binary | std::ios::trunc) << "ORVEX FlexGrid 1\n" << c.body << "end\n";
        FlexGrid grid;
        grid.TextMatrix(1, 1, "kept");
        EXPECT_EQ(ErrorOf([&] { grid.LoadGrid((folder / "asks.txt").string(), flexFileData, true); }), 7) << c.what;
        EXPECT_EQ(grid.Rows(), 50) << c.what;
        EXPECT_EQ(grid.Cols(), 10) << c.what;
        EXPECT_EQ(grid.TextMatrix(1, 1), "kept") << c.what;
    }

    FlexGrid source;
    source.Rows(1'100'000);
    source.Cols(3);
    source.TextMatrix(1'099'999, 2, "last");
    source.RowHeight(700'000, 333);
    source.SaveGrid((folder / "sparse.txt").string(), flexFileAll);
    FlexGrid target;
    target.LoadGrid((folder / "sparse.txt").string(), flexFileAll);
    EXPECT_EQ(target.Rows(), 1'100'000);
    EXPECT_EQ(target.TextMatrix(1'099'999, 2), "last");
    EXPECT_EQ(target.RowHeight(700'000), 333);
}

// Widths at the largest a Long holds: AutoSize's margin and extra space, and the width of a range of
// such columns, saturate there instead of wrapping round to negative sizes.
TEST(FlexGridLayout, SizesAtTheLargestLongSaturate) {
    FlexGrid grid;
    grid.Rows(3);
    grid.Cols(3);
    grid.FontWidth(FlexGrid::MaxFontWidth);
    grid.TextMatrix(1, 1, std::string(200'000, 'W'));  // some 3 billion twips wide
    grid.AutoSize(1, 1, false, 100);
    EXPECT_EQ(grid.ColWidth(1), INT32_MAX);
    grid.ColWidth(0, INT32_MAX);
    grid.ColWidth(2, INT32_MAX);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpWidth, 0, 0, 0, 2)), INT32_MAX);
    grid.RowHeight(0, INT32_MAX);
    grid.RowHeight(1, INT32_MAX);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpHeight, 0, 0, 2, 0)), INT32_MAX);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpWidth, 1, 0, 1, 1)), INT32_MAX);
    grid.ColWidth(0, 100);
    grid.ColWidth(1, 200);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpWidth, 1, 0, 1, 1)), 300);
}

// Rows and Cols set from outside (a stored form, a host) stop at the grid's limits.
TEST(FlexGridLayout, RowsAndColsStopAtTheGridsLimits) {
    FlexGrid grid;
    EXPECT_EQ(ErrorOf([&] { grid.Rows(FlexGrid::MaxRows + 1); }), 380);
    EXPECT_EQ(ErrorOf([&] { grid.Rows(2'000'000'000); }), 380);
    EXPECT_EQ(ErrorOf([&] { grid.Cols(FlexGrid::MaxCols + 1); }), 380);
    EXPECT_EQ(grid.Rows(), 50);
    EXPECT_EQ(grid.Cols(), 10);
    grid.Cols(FlexGrid::MaxCols);
    EXPECT_EQ(grid.Cols(), FlexGrid::MaxCols);
}

TEST(FlexGridDispatch, MembersByNumber) {
    FlexGrid grid;
    grid.Property(84, runtime::Variant(int16_t{0}));
    grid.Property(191, 0);
    grid.Property(5, true);
    EXPECT_EQ(grid.GridLineWidth(), 0);
    EXPECT_EQ(grid.BackColorFrozen(), 0);
    EXPECT_TRUE(grid.FontStrikethru());
    EXPECT_EQ(*grid.Property(7).Get<int32_t>(), 50);
    EXPECT_EQ(ErrorOf([&] { grid.Property(-515, 1); }), 383);
    EXPECT_EQ(ErrorOf([&] { (void)grid.Property(9999); }), 438);
}

// A font must be given as a font object: the grid refuses another object (380) and keeps its font; a
// value that is no object at all is 424.
TEST(FlexGridDispatch, TheFontIsGivenAsAFontObject) {
    FlexGrid grid;
    const auto font = grid.Font();
    EXPECT_EQ(ErrorOf([&] { grid.Property(-512, std::make_shared<runtime::StdPicture>(100, 100)); }), 380);
    EXPECT_EQ(ErrorOf([&] { grid.Property(-512, 1); }), 424);
    EXPECT_EQ(grid.Font(), font);
    auto other = std::make_shared<runtime::StdFont>();
    grid.Property(-512, other);
    EXPECT_EQ(grid.Font(), other);
}

// The wallpaper likewise: another object is refused (380) and the picture kept, where Nothing clears it.
TEST(FlexGridDispatch, TheWallPaperIsGivenAsAPicture) {
    FlexGrid grid;
    auto picture = std::make_shared<runtime::StdPicture>(2540, 1270);
    grid.Property(201, picture);
    EXPECT_EQ(ErrorOf([&] { grid.Property(201, std::make_shared<runtime::StdFont>()); }), 380);
    EXPECT_EQ(grid.WallPaper(), picture);
    grid.Property(201, nullptr);
    EXPECT_EQ(grid.WallPaper(), nullptr);
}

// What a host that reaches the grid by number meets, identifier by identifier: what each one reads as,
// and what it reads after a value of that type is written (or the error refused with). The fixture
// holds the answers as they stand, so a change of the dispatch table that moves any answer shows.
TEST(FlexGridDispatch, EveryIdentifierReadsAndWritesAsTheFixtureHolds) {
    auto describe = [](const runtime::Variant& value) -> std::string {
        if (!value.IsObject()) return value.TypeName() + " " + runtime::CStr(value);
        if (auto font = std::dynamic_pointer_cast<runtime::StdFont>(value.AsObject())) return "Font " + font->Name();
        if (auto picture = std::dynamic_pointer_cast<runtime::StdPicture>(value.AsObject())) {
            return "Picture " + std::to_string(picture->Width());
        }
        return value.TypeName();
    };
    auto probe = [](const std::string& typeName) -> runtime::Variant {
        if (typeName == "Integer") return int16_t{2};
        if (typeName == "Boolean") return true;
        if (typeName == "String") return "A|B";
        if (typeName == "Single") return 12.5f;
        if (typeName == "Nothing") return std::make_shared<runtime::StdPicture>(2540, 1270);
        if (typeName != "Long") return std::make_shared<runtime::StdFont>();
        return int32_t{1};
    };
    FlexGrid grid;
    std::string answers;
    for (int32_t id = -600; id <= 300; ++id) {
        std::string typeName = "Long";
        std::string line = std::to_string(id) + ": ";
        const int32_t readError = ErrorOf([&] {
            const runtime::Variant value = grid.Property(id);
            typeName = value.TypeName();
            // The window handle differs from grid to grid.
            line += id == -515 ? typeName + " handle" : describe(value);
        });
        if (readError == 438 && ErrorOf([&] { grid.Property(id, 0); }) == 438) continue;
        if (readError != 0) line += "error " + std::to_string(readError);
        line += " <- ";
        const int32_t writeError = ErrorOf([&] { grid.Property(id, probe(typeName)); });
        if (writeError != 0) {
            line += "error " + std::to_string(writeError);
        } else if (readError == 0) {
            line += describe(grid.Property(id));
        }
        answers += line + "\n";
    }
    EXPECT_EQ(runtime::CLng(grid.Property(-515)), grid.hwnd());
    const auto fixture = std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/fixtures/flexgrid/Dispatch.txt";
    std::ifstream in(fixture, std::ios::binary);
    EXPECT_EQ(answers, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

class FlexGridHosting : public ::testing::Test {
protected:
    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<forms::ScriptedDriver> person = std::make_shared<forms::ScriptedDriver>();
    forms::Application application{person};
};

TEST_F(FlexGridHosting, CreatedByClassNameAndPlacedOnAForm) {
    for (const char* name : {"VSFlexGrid.VSFlexGridADO", "VSFlex7Ctl.VSFlexGrid", "vsflexgrid.vsflexgridado"}) {
        EXPECT_TRUE(std::dynamic_pointer_cast<FlexGrid>(forms::CreateObject(name))) << name;
    }
    auto form = std::make_shared<forms::Form>("frmHost");
    auto control = std::dynamic_pointer_cast<FlexGridControl>(forms::CreateControl("VSFlex7Ctl.VSFlexGrid", *form, "grd"));
    ASSERT_TRUE(control);
    FlexGrid& grid = *control->Grid();
    grid.Move(0, 0, 2000, 1000);
    EXPECT_EQ(control->Width(), 2000);
    EXPECT_EQ(grid.Height(), 1000);
    EXPECT_EQ(ErrorOf([&] { grid.SetFocus(); }), 5);  // the form is not shown
    form->Show();
    grid.SetFocus();
    EXPECT_TRUE(grid.HasFocus());
    grid.Visible(false);
    EXPECT_EQ(ErrorOf([&] { grid.SetFocus(); }), 5);
    grid.Refresh();
    EXPECT_EQ(control->Repaints(), 1);
    form->Unload();
}

TEST_F(FlexGridHosting, ThePersonClicksAndTypesThroughTheDriver) {
    auto form = std::make_shared<forms::Form>("frmHost");
    auto control = std::dynamic_pointer_cast<FlexGridControl>(forms::CreateControl("VSFlex7Ctl.VSFlexGrid", *form, "grd"));
    const FlexGridPtr grid = control->Grid();
    grid->Editable(flexEDKbdMouse);
    form->Show();
    GridActions::DblClickCell(*person, "frmHost", grid, 2, 3);
    GridActions::Type(*person, "frmHost", grid, "hi");
    GridActions::Key(*person, "frmHost", grid, 13);
    application.DoEvents();
    EXPECT_EQ(person->PendingActions(), 0u);
    EXPECT_EQ(grid->TextMatrix(2, 3), "hi");
    EXPECT_EQ(grid->MouseRow(), 2);
    grid->Enabled(false);  // a disabled grid takes no input
    GridActions::ClickCell(*person, "frmHost", grid, 4, 4);
    application.DoEvents();
    EXPECT_EQ(grid->Row(), 2);
    form->Unload();
}

TEST(FlexGridStandalone, FocusFollowsItsOwnState) {
    FlexGrid grid;
    grid.SetFocus();
    EXPECT_TRUE(grid.HasFocus());
    grid.Enabled(false);
    EXPECT_FALSE(grid.HasFocus());
    EXPECT_EQ(ErrorOf([&] { grid.SetFocus(); }), 5);
}

}  // namespace
}  // namespace orvex::flexgrid
