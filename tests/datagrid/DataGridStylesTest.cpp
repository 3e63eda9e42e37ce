/*
 * Checks SetDefaultColor, SetNoteBookStyle, SetDocumentStyle and SetDefaults against a protected
 * outline grid that the fixture builds, reading colours, fonts, borders, grid lines and row
 * heights back from the FlexGrid. Some cases show that a failing style call keeps the steps it had
 * already done. Others show that passing true first to SetDefaultColor, SetDocumentStyle or
 * SetDefaults leaves only the header row.
 */
#include <gtest/gtest.h>

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;
using testing::ErrorOf;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t LegalPad = 0x7AEAE8;

// A loaded, protected outline grid: one header row, rows at levels 0, 1, 9 and 2 over three columns.
class DataGridStylesTest : public ::testing::Test {
protected:
    // Rows 1 to 4 take levels 0, 1, 9 and 2, and only the level-0 row is a node; protecting comes
    // last so it covers every added row.
    DataGridStylesTest() {
        grid.Cols(3);
        grid.Rows(1);
        grid.FixedRows(1);
        grid.FixedCols(0);
        grid.OutlineBar(flexOutlineBarComplete);
        for (int16_t level : {0, 1, 9, 2}) control->AddRow("a\tb\tc", level, level == 0);
        control->ProtectGrid();
    }
    int32_t CellLong(CellPropertySettings setting, int32_t row, int32_t col) const {
        return runtime::CLng(grid.Cell(setting, row, col));
    }
    // Checks the control's colour for levels 0 to 7.
    void ExpectAllLevelColors(int32_t color) const {
        for (int16_t level = 0; level < 8; ++level) EXPECT_EQ(runtime::CLng(control->LevelBackColor(level)), color);
    }

    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

// Each style is applied to a grid that was just protected and given a bold cell. Afterwards row 2
// is editable, its fore colour is not the protected one, and the bold is gone.
TEST_F(DataGridStylesTest, EveryStyleClearsProtectionAndCellColours) {
    const std::pair<const char*, std::function<void()>> styles[] = {
        {"SetDefaultColor", [&] { control->SetDefaultColor(); }},
        {"SetNoteBookStyle", [&] { control->SetNoteBookStyle(); }},
        {"SetDocumentStyle", [&] { control->SetDocumentStyle(); }},
    };
    for (const auto& [name, apply] : styles) {
        SCOPED_TRACE(name);
        control->ProtectGrid();
        grid.SetCell(flexcpFontBold, 1, 1, Variant(true));
        apply();
        EXPECT_NE(CellLong(flexcpForeColor, 2, 1), modSetGridDefaultColor::ForeColorProtected);
        EXPECT_TRUE(control->IsCellEditable(2, 1));
        EXPECT_FALSE(runtime::CBool(grid.Cell(flexcpFontBold, 1, 1)));
        EXPECT_EQ(grid.BorderStyle(), 1);
        EXPECT_EQ(grid.ForeColorSel(), static_cast<int32_t>(0x8000000E));
    }
}

TEST_F(DataGridStylesTest, SetDefaultColorColoursRowsByLevelOnlyWithTheCompleteOutlineBar) {
    // Rows take the shared table that placing the control filled (the built-in scheme then); the control's
    // own level colours are read from the scheme as it is now.
    testing::GridTestHost::StoreColor("GridBackColor", "&H102030");
    // Stored under the name with 1, this value comes back as the control's level 0 colour.
    testing::GridTestHost::StoreColor("GridLevel1BackColor", "77");
    const auto& levels = modSetGridDefaultColor::GridLevelColors();
    ASSERT_EQ(levels[1], 0xC4BEA0);
    control->SetDefaultColor();
    EXPECT_EQ(grid.BackColor(), 0x102030);
    EXPECT_EQ(runtime::CLng(control->LevelBackColor(0)), 77);
    EXPECT_EQ(grid.BackColorSel(), static_cast<int32_t>(0x8000000D));
    // Rows 1, 2 and 4 sit at levels 0, 1 and 2 and take those table entries.
    EXPECT_EQ(CellLong(flexcpBackColor, 1, 0), levels[0]);
    EXPECT_EQ(CellLong(flexcpBackColor, 2, 2), levels[1]);
    EXPECT_EQ(CellLong(flexcpBackColor, 4, 2), levels[2]);
    EXPECT_EQ(CellLong(flexcpBackColor, 3, 1), 0);  // level 9 is outside the table
    EXPECT_TRUE(runtime::CBool(grid.Cell(flexcpFontBold, 0, 2)));

    // With the simple bar and true passed, the header cell is left uncoloured and only the header
    // row remains.
    grid.OutlineBar(flexOutlineBarSimple);
    control->SetDefaultColor(true);
    EXPECT_EQ(CellLong(flexcpBackColor, 0, 0), 0);
    EXPECT_EQ(grid.Rows(), 1);
}

// The first call doubles the 300 header to 600; the second call, with factor 3, leaves 600 rather
// than giving 900 or 1800.
TEST_F(DataGridStylesTest, NoteBookHeaderHeightIsFixedByTheFirstCall) {
    grid.RowHeight(0, 300);
    control->SetNoteBookStyle(false, 2);
    control->SetNoteBookStyle(false, 3);
    EXPECT_EQ(grid.RowHeight(0), 600);
    EXPECT_EQ(grid.BackColor(), White);
    EXPECT_EQ(grid.GridColor(), 0xFFFFC0);
    EXPECT_EQ(grid.GridLines(), flexGridFlatHorz);

    // A true third argument sets every back colour and all level colours to LegalPad, with grid
    // lines of 0x0000FF.
    control->SetNoteBookStyle(false, 2, true);
    EXPECT_EQ(grid.BackColor(), LegalPad);
    EXPECT_EQ(grid.BackColorAlternate(), LegalPad);
    EXPECT_EQ(grid.BackColorFixed(), LegalPad);
    EXPECT_EQ(grid.GridColor(), 0x0000FF);
    EXPECT_EQ(grid.GridColorFixed(), 0x0000FF);
    EXPECT_EQ(grid.GridLinesFixed(), flexGridFlatHorz);
    ExpectAllLevelColors(LegalPad);
}

// The oversized header with factor 32767 makes the first call fail with 6. With no rows left, the
// legal-pad call fails with 381, yet its back colour and grid lines were already set.
TEST_F(DataGridStylesTest, NoteBookStyleFailuresLeaveTheEarlierStepsDone) {
    grid.RowHeight(0, 70000);
    EXPECT_EQ(ErrorOf([&] { control->SetNoteBookStyle(false, 32767); }), 6);
    grid.FixedRows(0);
    grid.Rows(0);
    EXPECT_EQ(ErrorOf([&] { control->SetNoteBookStyle(false, 2, true); }), 381);
    EXPECT_EQ(grid.BackColor(), LegalPad);
    EXPECT_EQ(grid.GridLines(), flexGridFlatHorz);
}

TEST_F(DataGridStylesTest, DocumentStyleGivesAWhiteListInTheDocumentFont) {
    control->SetDocumentStyle();
    EXPECT_EQ(grid.FontName(), "Tahoma");
    EXPECT_EQ(grid.FontSize(), 12.0f);
    EXPECT_EQ(grid.BackColor(), White);
    EXPECT_EQ(grid.BackColorBkg(), White);
    EXPECT_EQ(grid.ForeColor(), 0);
    EXPECT_EQ(CellLong(flexcpBackColor, 3, 1), White);
    EXPECT_EQ(CellLong(flexcpForeColor, 0, 1), 0);
    EXPECT_EQ(runtime::CStr(grid.Cell(flexcpFontName, 0, 2)), "Tahoma");
    EXPECT_EQ(grid.GridLines(), flexGridNone);
    EXPECT_EQ(grid.GridLinesFixed(), flexGridNone);
    EXPECT_EQ(grid.SelectionMode(), flexSelectionListBox);
    // The control's own border is cleared while the inner grid keeps border style 1.
    EXPECT_EQ(control->forms::UserControl::BorderStyle(), 0);
    EXPECT_EQ(grid.BorderStyle(), 1);
    EXPECT_TRUE(control->Extender().Visible());
    ExpectAllLevelColors(White);

    // The fifth argument false hides the control through its extender, and true first leaves only
    // the header row.
    control->SetDocumentStyle(true, "Courier", 9, true, Variant(false));
    EXPECT_FALSE(control->Extender().Visible());
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.FontName(), "Courier");
}

// With no fixed row, row 0 is a data row and still gets black text; with no rows at all, the style
// still completes.
TEST_F(DataGridStylesTest, DocumentStyleOnAGridWithoutHeaderOrRows) {
    grid.FixedRows(0);
    control->SetDocumentStyle();
    EXPECT_EQ(CellLong(flexcpForeColor, 0, 0), 0);
    EXPECT_EQ(grid.SelectionMode(), flexSelectionListBox);
    grid.Rows(0);
    control->SetDocumentStyle();
    EXPECT_EQ(grid.GridLines(), flexGridNone);
}

// Keyboard editing gives the heavy focus rectangle and no editing gives none; SetDefaults(true)
// then leaves only the header row, in bold.
TEST_F(DataGridStylesTest, SetDefaultsFocusRectFollowsEditability) {
    const std::pair<EditableSettings, FocusRectSettings> cases[] = {{flexEDKbd, flexFocusHeavy}, {flexEDNone, flexFocusNone}};
    for (const auto& [editable, focusRect] : cases) {
        grid.Editable(editable);
        control->SetDefaults();
        EXPECT_EQ(grid.FocusRect(), focusRect);
        EXPECT_TRUE(grid.ScrollTrack());
    }
    control->SetDefaults(true);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_TRUE(runtime::CBool(grid.Cell(flexcpFontBold, 0, 1)));
}

}  // namespace
}  // namespace orvex::datagrid
