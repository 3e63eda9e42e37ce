/*
 * Exercises the DataGrid's link and condition helpers on a prepared grid: reading and setting
 * single links, marking links down a column either unconditionally or when another column matches
 * a text, and formatting or hiding rows by a match. A link is simply an underlined cell. The
 * fixture fills six data rows whose link texts and match texts are chosen so that each case picks
 * a known set of rows. ClearLinks removes the underline from column 2 before each case, so cases
 * do not build on one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using flexgrid::FlexGrid;
using runtime::Variant;

// The fore colour that every link setter gives a link cell.
constexpr int32_t LinkBlue = 0xFF0000;

// Data rows 1 to 6: link texts in column 2, match texts in column 3, outline levels alternating 0 and 1.
class DataGridHyperlinksTest : public ::testing::Test {
protected:
    // (row + 1) % 2 gives level 0 to odd rows and level 1 to even rows: row 1 gets 0, row 2 gets
    // 1. Row 5 has an empty link text.
    DataGridHyperlinksTest() {
        grid.Cols(6);
        grid.Rows(7);
        const char* links[] = {"N", "m", "M", "A", "", "Zed"};
        const char* matches[] = {"Red", "red", "Reddish", "blue", "RED", "tired"};
        for (int32_t row = 1; row <= 6; ++row) {
            grid.TextMatrix(row, 2, links[row - 1]);
            grid.TextMatrix(row, 3, matches[row - 1]);
            grid.RowOutlineLevel(row, static_cast<int16_t>((row + 1) % 2));
        }
    }
    // The data rows whose column-2 cell is a link.
    std::vector<int32_t> LinkedRows() const {
        std::vector<int32_t> rows;
        // Starts at row 1, so header row 0 is never included.
        for (int32_t row = 1; row < grid.Rows(); ++row) {
            if (control->IsCellHyperlink(row, 2)) rows.push_back(row);
        }
        return rows;
    }
    // Removes the underline from rows 1 to 6 of column 2 in one range call, which undoes every
    // link from an earlier case.
    void ClearLinks() { grid.SetCell(flexcpFontUnderline, 1, 2, 6, 2, Variant(false)); }

    testing::GridTestHost host;
    // Member order matters: control is built from host and grid from control, so these three
    // declarations must stay in this order.
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    FlexGrid& grid = *control->Grid();
};

// A negative row or column gives false rather than an error. A row past the end, however, raises
// the same error the grid itself raises for that cell.
TEST_F(DataGridHyperlinksTest, ALinkIsAnyUnderlinedCell) {
    EXPECT_FALSE(control->IsCellHyperlink(-1, 0));
    EXPECT_FALSE(control->IsCellHyperlink(0, -1));
    EXPECT_FALSE(control->IsCellHyperlink(1, 1));
    grid.SetCell(flexcpFontUnderline, 1, 1, Variant(true));
    EXPECT_TRUE(control->IsCellHyperlink(1, 1));
    EXPECT_FALSE(control->HasHyperlink());  // underlining by the host does not mark the control
    EXPECT_EQ(testing::ErrorOf([&] { control->IsCellHyperlink(9, 1); }),
              testing::ErrorOf([&] { grid.Cell(flexcpFontUnderline, 9, 1); }));
}

// In every case the link look is applied. Data is replaced only when something other than Missing
// is passed, and an empty Variant does clear it. Passing a picture stores it with alignment 4.
TEST_F(DataGridHyperlinksTest, SetCellHyperlinkGivesTheLinkLookAndOnlyWhatIsGiven) {
    auto picture = std::make_shared<runtime::StdPicture>(100, 100);
    struct Case {
        const char* name;
        Variant data;
        runtime::StdPicturePtr image;
        std::string dataAfter;
        bool pictured;
    };
    const Case cases[] = {
        {"nothing more", Variant::Missing(), nullptr, "old", false},
        {"data", Variant("https://example.test/7"), nullptr, "https://example.test/7", false},
        {"an empty value", Variant(), nullptr, "", false},
        {"a picture", Variant::Missing(), picture, "old", true},
    };
    for (const Case& c : cases) {
        grid.SetCell(flexcpData, 1, 1, Variant("old"));
        grid.SetCell(flexcpPicture, 1, 1, Variant());
        grid.SetCell(flexcpPictureAlignment, 1, 1, Variant(int32_t{0}));
        control->SetCellHyperlink(1, 1, c.data, c.image);
        EXPECT_EQ(runtime::CLng(grid.Cell(flexcpForeColor, 1, 1)), LinkBlue) << c.name;
        EXPECT_TRUE(control->IsCellHyperlink(1, 1)) << c.name;
        EXPECT_EQ(runtime::CStr(grid.Cell(flexcpData, 1, 1)), c.dataAfter) << c.name;
        // Compares the stored object with the shared picture by pointer identity.
        EXPECT_EQ(grid.Cell(flexcpPicture, 1, 1).AsObject() == picture, c.pictured) << c.name;
        EXPECT_EQ(runtime::CLng(grid.Cell(flexcpPictureAlignment, 1, 1)), c.pictured ? 4 : 0) << c.name;
        EXPECT_TRUE(control->HasHyperlink());
    }
}

// Under an outline bar, only rows at the requested level get links. greaterThan keeps texts that
// compare above it by character code: after "M", the texts "N", "m" and "Zed" pass while "M" and
// "A" do not. Row 5's empty text is never linked.
TEST_F(DataGridHyperlinksTest, UnconditionalLinksFollowTheLevelAndTheLinkText) {
    struct Case {
        const char* name;
        OutlineBarSettings outlineBar;
        const char* greaterThan;
        int32_t level;
        std::vector<int32_t> linked;
    };
    const Case cases[] = {
        {"every non-empty text, no outline bar", flexOutlineBarNone, "", 0, {1, 2, 3, 4, 6}},
        {"level 0 only under an outline bar", flexOutlineBarComplete, "", 0, {1, 3}},
        {"level 1 under an outline bar", flexOutlineBarComplete, "", 1, {2, 4, 6}},
        {"after capital M by character code", flexOutlineBarNone, "M", 0, {1, 2, 6}},
        {"nothing sorts after z", flexOutlineBarNone, "z", 0, {}},
    };
    for (const Case& c : cases) {
        ClearLinks();
        grid.OutlineBar(c.outlineBar);
        // Returns true exactly when at least one row was linked.
        EXPECT_EQ(control->SetUnconditionalHyperlinks(2, c.greaterThan, c.level), !c.linked.empty()) << c.name;
        EXPECT_EQ(LinkedRows(), c.linked) << c.name;
    }
    // Nothing was linked in the last case, yet row 3 keeps the link colour. ClearLinks removes
    // only the underline, so a colour set in an earlier case stays. Column 3 is never underlined,
    // so only the target column changes.
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpForeColor, 3, 2)), LinkBlue);
    EXPECT_FALSE(runtime::CBool(grid.Cell(flexcpFontUnderline, 3, 3)));
}

// Column 3 is matched and column 2 is linked. A row must still pass the link-text rule with an
// empty greaterThan, so row 5, whose link text is empty, never links even though its "RED"
// matches.
TEST_F(DataGridHyperlinksTest, ConditionalLinksMatchWholeOrPartWithOrWithoutCase) {
    struct Case {
        const char* name;
        const char* matchText;
        bool matchCase, fullMatch;
        std::vector<int32_t> linked;
    };
    // Link texts pass for rows 1 to 4 and 6; match texts: Red, red, Reddish, blue, RED, tired.
    const Case cases[] = {
        {"anywhere, any case", "red", false, false, {1, 2, 3, 6}},
        {"whole, any case (the text is upper-cased too)", "red", false, true, {1, 2}},
        {"whole, exact case", "Red", true, true, {1}},
        {"anywhere, exact case", "red", true, false, {2, 6}},
        {"an empty text is in every cell", "", false, false, {1, 2, 3, 4, 6}},
        {"no row", "green", false, false, {}},
    };
    for (const Case& c : cases) {
        ClearLinks();
        EXPECT_EQ(control->SetConditionalHyperlinks(2, "", 3, c.matchText, c.matchCase, c.fullMatch),
                  !c.linked.empty())
            << c.name;
        EXPECT_EQ(LinkedRows(), c.linked) << c.name;
    }
    ClearLinks();
    EXPECT_TRUE(control->SetConditionalHyperlinks(2, "", 3, "RED"));  // both omitted: anywhere, any case
    EXPECT_EQ(LinkedRows(), std::vector<int32_t>({1, 2, 3, 6}));
}

// With -1 after the first column, only column 2 is formatted; with 5, columns 2 to 5 are. With
// whole matching and any case, "red" matches Red, red and RED but not Reddish or tired. In the
// second call only the back colour is given, so row 4 stays not bold.
TEST_F(DataGridHyperlinksTest, ConditionalFormattingFormatsTheColumnsOfEachMatchingRow) {
    const Variant bold(true), red(int32_t{0x0000FF}), missing = Variant::Missing();
    const auto formatted = [&](int32_t row, int32_t col) { return runtime::CBool(grid.Cell(flexcpFontBold, row, col)); };

    EXPECT_TRUE(control->SetConditionalFormatting(3, "red", 2, -1, false, bold));
    for (int32_t row = 1; row <= 6; ++row) {
        EXPECT_EQ(formatted(row, 2), row == 1 || row == 2 || row == 5) << row;  // whole texts, any case
        EXPECT_FALSE(formatted(row, 3)) << row;
    }

    EXPECT_TRUE(control->SetConditionalFormatting(3, "blue", 2, 5, true, missing, missing, missing, red));
    for (int32_t col = 1; col <= 5; ++col) {
        EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 4, col)), col >= 2 ? 0x0000FF : 0) << col;
    }
    EXPECT_FALSE(formatted(4, 2));

    EXPECT_TRUE(control->SetConditionalFormatting(3, "tired", 1));  // nothing to apply, but a row matched
    // With exact case, "Blue" finds no row because the text is "blue", so nothing is applied and
    // the call returns false.
    EXPECT_FALSE(control->SetConditionalFormatting(3, "Blue", 2, -1, true, bold));
    EXPECT_FALSE(formatted(4, 2));
}

// Each call starts with drawing buffered and ends with it direct, whether or not any row changed.
// Hiding builds up across cases: "red" in any case hides rows 1, 2 and 5, and showing whole, exact
// "Red" brings back only row 1.
TEST_F(DataGridHyperlinksTest, ConditionalRowVisibilityDrawsDirectlyAfterwards) {
    struct Case {
        const char* matchText;
        bool visible;
        bool matchCase;
        bool changed;
        std::vector<int32_t> hidden;
    };
    const Case cases[] = {
        {"red", false, false, true, {1, 2, 5}},
        {"Red", true, true, true, {2, 5}},
        {"green", false, false, false, {2, 5}},
    };
    for (const Case& c : cases) {
        grid.Redraw(flexRDBuffered);
        EXPECT_EQ(control->SetConditionalRowVisible(3, c.matchText, c.visible, c.matchCase), c.changed);
        EXPECT_EQ(grid.Redraw(), flexRDDirect) << c.matchText;
        std::vector<int32_t> hidden;
        for (int32_t row = 1; row <= 6; ++row) {
            if (grid.RowHidden(row)) hidden.push_back(row);
        }
        EXPECT_EQ(hidden, c.hidden) << c.matchText;
    }

    // A failing search ends the call with drawing still off.
    EXPECT_NE(testing::ErrorOf([&] { control->SetConditionalRowVisible(9, "red", false); }), 0);
    // Drawing is switched off before the search, and it is not restored when the search of column
    // 9, which is past the last column, raises.
    EXPECT_EQ(grid.Redraw(), flexRDNone);
}

}  // namespace
}  // namespace orvex::datagrid
