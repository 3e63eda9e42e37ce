/*
 * Tests of DataGrid's property setters and getters against the FlexGrid child it wraps. The
 * fixture places one control and keeps a reference to that child, so each test sets a value on one
 * side and reads it on the other. SignalsOf slices ChangedProperties to show exactly which names
 * one action signalled, in order. Namespace-scope static_asserts fix at compile time which
 * argument types the setters and the Cell overloads accept.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;

class DataGridPropertiesTest : public ::testing::Test {
protected:
    // The names signalled while the action ran.
    std::vector<std::string> SignalsOf(const std::function<void()>& action) {
        // The slice assumes ChangedProperties only grows at its end. Taking its length before the
        // action leaves just that action's names, duplicates included.
        const size_t before = control->ChangedProperties().size();
        action();
        const auto& all = control->ChangedProperties();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    testing::GridTestHost host;
    // Members initialise in declaration order: host first, then control placed on it, then grid
    // taken from control. Reordering these fields would use a control that is not yet placed.
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

using Names = std::vector<std::string>;

TEST_F(DataGridPropertiesTest, LetsWriteThroughAndSignalTheStoredProperties) {
    struct Case {
        const char* name;
        std::function<void(DataGrid&)> let;
        std::function<bool(const flexgrid::FlexGrid&)> reached;
        Names signals;
    };
    const Case cases[] = {
        {"BackColor", [](DataGrid& c) { c.BackColor(0x123456); },
         [](const flexgrid::FlexGrid& g) { return g.BackColor() == 0x123456; }, {"BackColor"}},
        {"Cols", [](DataGrid& c) { c.Cols(4); }, [](const flexgrid::FlexGrid& g) { return g.Cols() == 4; }, {"Cols"}},
        {"OutlineBar", [](DataGrid& c) { c.OutlineBar(flexOutlineBarComplete); },
         [](const flexgrid::FlexGrid& g) { return g.OutlineBar() == flexOutlineBarComplete; }, {"OutlineBar"}},
        {"Redraw", [](DataGrid& c) { c.Redraw(flexRDNone); },
         [](const flexgrid::FlexGrid& g) { return g.Redraw() == flexRDNone; }, {"Redraw"}},
        {"FontSize", [](DataGrid& c) { c.FontSize(12); },
         [](const flexgrid::FlexGrid& g) { return g.FontSize() == 12; }, {"FontSize"}},
        {"WordWrap", [](DataGrid& c) { bool on = true; c.WordWrap(on); },
         [](const flexgrid::FlexGrid& g) { return g.WordWrap(); }, {"WordWrap"}},
        {"ToolTip", [](DataGrid& c) { c.ToolTip("Orders"); },
         [](const flexgrid::FlexGrid& g) { return g.ToolTipText() == "Orders"; }, {"ToolTip"}},
        {"FocusRect is stored but not signalled", [](DataGrid& c) { c.FocusRect(flexFocusSolid); },
         [](const flexgrid::FlexGrid& g) { return g.FocusRect() == flexFocusSolid; }, {}},
        {"ColWidth", [](DataGrid& c) { c.ColWidth(2, 777); },
         [](const flexgrid::FlexGrid& g) { return g.ColWidth(2) == 777; }, {}},
        {"TextMatrix", [](DataGrid& c) { c.TextMatrix(1, 1, "x"); },
         [](const flexgrid::FlexGrid& g) { return g.TextMatrix(1, 1) == "x"; }, {}},
    };
    for (const Case& c : cases) {
        // The loop shares a single assertion site, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignalsOf([&] { c.let(*control); }), c.signals);
        EXPECT_TRUE(c.reached(grid));
    }
}

TEST_F(DataGridPropertiesTest, RefusedLetRaisesTheGridErrorAndSignalsNothing) {
    // The grid refuses 0x7F000000 with InvalidPropertyValue, and the control signals nothing and
    // keeps its old colour, so signalling happens only after the grid accepts.
    const int32_t before = control->BackColor();
    try {
        SignalsOf([&] { control->BackColor(0x7F000000); });
        // FAIL returns from the test, so it is reached only if the setter accepted the value.
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::InvalidPropertyValue);
    }
    EXPECT_TRUE(control->ChangedProperties().empty());
    EXPECT_EQ(control->BackColor(), before);
}

// A host writes properties with literals and temporaries, and a number cannot stand where the property
// is one of the control's enumerations.
template <class Control>
concept SavesInFormatSeven = requires(Control& c) { c.Save(std::string(), 7); };
template <class Control>
concept TakesTabBehaviorOne = requires(Control& c) { c.TabBehavior(1); };
template <class Control>
concept SavesGridWithZero = requires(Control& c) { c.SaveGrid(std::string(), 0); };
// Each requirement must fail to compile. A plain number cannot be passed to Save, TabBehavior or
// SaveGrid, because those parameters take the control's enumerations.
static_assert(!SavesInFormatSeven<DataGrid> && !TakesTabBehaviorOne<DataGrid> && !SavesGridWithZero<DataGrid>);
// Writing a cell needs a Variant as the last argument, as the test below does. Four numbers after
// the setting always pick the getter.
static_assert(std::same_as<decltype(std::declval<DataGrid&>().Cell(flexcpText, 1, 1, 1)), Variant>,
              "a number after the cell is the Get's Row2, not a value to write");

TEST_F(DataGridPropertiesTest, SettersTakeLiteralsTemporariesAndEnumerations) {
    // Three rows give rows 1 and 2 for the single-cell and range writes below.
    grid.Rows(3);
    control->WordWrap(true);
    control->TabBehavior(flexTabCells);
    control->WallPaperAlignment(flexPicAlignCenterCenter);
    control->Cell(flexcpText, 1, 1, Variant("x"));
    control->Cell(flexcpBackColor, 1, 1, 2, 2, Variant(int32_t{0xFF}));
    // The array's second element "B" ends up as ColKey(1).
    control->SetColKeys(Variant(runtime::VariantArray::FromList({Variant("A"), Variant("B")})));
    EXPECT_TRUE(grid.WordWrap());
    EXPECT_EQ(grid.TabBehavior(), flexTabCells);
    EXPECT_EQ(control->WallPaperAlignment(), flexPicAlignCenterCenter);
    EXPECT_EQ(grid.TextMatrix(1, 1), "x");
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 2, 2)), 0xFF);
    EXPECT_EQ(grid.ColKey(1), "B");

    // A number outside the enumeration, forced into it, is still the runtime's error and changes nothing.
    for (const auto& let : std::vector<std::function<void()>>{
             [&] { control->TabBehavior(static_cast<TabBehaviorSettings>(9)); },
             [&] { control->GridLines(static_cast<GridStyleSettings>(99)); },
             [&] { control->ColAlignment(1, static_cast<AlignmentSettings>(-1)); }}) {
        try {
            let();
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::InvalidPropertyValue);
        }
    }
    EXPECT_EQ(grid.TabBehavior(), flexTabCells);
}

TEST_F(DataGridPropertiesTest, ReadingEditableSetsTabBehavior) {
    for (EditableSettings editable : {flexEDNone, flexEDKbd, flexEDKbdMouse}) {
        grid.Editable(editable);
        // Reading Editable is itself the action: the getter signals TabBehavior and sets it on the
        // grid, to flexTabControls for flexEDNone and to flexTabCells otherwise.
        EXPECT_EQ(SignalsOf([&] { EXPECT_EQ(control->Editable(), editable); }), Names{"TabBehavior"});
        EXPECT_EQ(grid.TabBehavior(), editable == flexEDNone ? flexTabControls : flexTabCells);
    }
}

TEST_F(DataGridPropertiesTest, LoadFieldsSwitchesAlternateRowsOnOnly) {
    // dgLoadAsAltRows turns LoadAlternateRows on and signals it. Going back to dgLoadAsColumns
    // leaves it on and signals nothing.
    EXPECT_EQ(SignalsOf([&] { control->LoadFields(dgLoadAsAltRows); }), Names{"LoadAlternateRows"});
    EXPECT_TRUE(control->LoadAlternateRows());
    EXPECT_EQ(SignalsOf([&] { control->LoadFields(dgLoadAsColumns); }), Names{});
    EXPECT_TRUE(control->LoadAlternateRows());
    // A value outside the enumeration, 7, is kept as given and raises no error.
    control->LoadFields(static_cast<LoadFieldsSettings>(7));
    EXPECT_EQ(control->LoadFields(), 7);
    EXPECT_EQ(SignalsOf([&] { control->RecordSource("QZTDTA.CUSTMAST"); }), Names{"RecordSource"});
    EXPECT_EQ(control->RecordSource(), "QZTDTA.CUSTMAST");
}

TEST_F(DataGridPropertiesTest, RowsSignalsAndKeepsTheFixedRows) {
    grid.Rows(3);
    control->SetCellHyperlink(1, 1);
    ASSERT_TRUE(control->HasHyperlink());
    // Rows equal to the fixed-row count (1 here, as the next check shows) leaves only fixed rows
    // and keeps HasHyperlink. One row fewer, 0, clears the flag. Both lets signal Rows.
    EXPECT_EQ(SignalsOf([&] { control->Rows(grid.FixedRows()); }), Names{"Rows"});
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_TRUE(control->HasHyperlink()) << "emptying the grid keeps the flag";
    EXPECT_EQ(SignalsOf([&] { control->Rows(grid.FixedRows() - 1); }), Names{"Rows"});
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_FALSE(control->HasHyperlink()) << "fewer rows than fixed rows clear it";
}

TEST_F(DataGridPropertiesTest, CellChoosesTheSingleOrTheRangeForm) {
    grid.Rows(5);
    grid.Cols(4);
    for (int32_t row = 1; row <= 3; ++row) grid.TextMatrix(row, 1, "r" + std::to_string(row));
    // Three numbers after the setting select the single cell (1,1). A fourth positive number, Col2
    // 1 in the next call, selects rows 1 to 3 of column 1, with the texts joined by carriage
    // returns.
    EXPECT_EQ(runtime::CStr(control->Cell(flexcpText, 1, 1, 3)), "r1") << "Col2 omitted: the single cell";
    EXPECT_EQ(runtime::CStr(control->Cell(flexcpText, 1, 1, 3, 1)), "r1\rr2\rr3") << "both above 0: the range";

    Variant red(int32_t{0xFF});
    control->Cell(flexcpBackColor, 1, 1, 3, 0, red);  // Col2 0 goes to the grid as it is: columns 0 and 1
    for (int32_t row = 1; row <= 3; ++row) {
        for (int32_t col = 0; col <= 1; ++col) EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, row, col)), 0xFF);
    }
    // Row 4 lies outside the range written above, so it keeps colour 0.
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 4, 1)), 0);

    Variant blue(int32_t{0xFF0000});
    // A range whose corners are the same cell (2,2 to 2,2) changes that cell alone, just like the
    // single-cell form at (4,3). The check at (2,3) shows that neither write spread.
    control->Cell(flexcpBackColor, 2, 2, 2, 2, blue);
    control->Cell(flexcpBackColor, 4, 3, blue);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 2, 2)), 0xFF0000);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 4, 3)), 0xFF0000);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 2, 3)), 0);

    runtime::ObjectPtr picture = std::make_shared<runtime::StdPicture>(10, 10);
    control->Cell(flexcpPicture, 2, 1, picture);
    // The picture getter hands back the same object that was set, compared by pointer identity.
    EXPECT_EQ(control->Cell(flexcpPicture, 2, 1).AsObject(), picture);

    Variant data("key 7");
    // CellData reads and writes the grid's flexcpData entry of the same cell.
    control->CellData(3, 2, data);
    EXPECT_EQ(runtime::CStr(control->CellData(3, 2)), "key 7");
    EXPECT_EQ(runtime::CStr(grid.Cell(flexcpData, 3, 2)), "key 7");
}

TEST_F(DataGridPropertiesTest, DerivedAndFixedColours) {
    grid.BackColor(0x010203);
    grid.BackColorAlternate(0x040506);
    // The odd and even colours mirror the grid's BackColor and BackColorAlternate. The dead and
    // protected colours are fixed values that the grid settings made here do not touch.
    EXPECT_EQ(control->BackColorOdd(), 0x010203);
    EXPECT_EQ(control->BackColorEven(), 0x040506);
    EXPECT_EQ(control->BackColorDead(), 10855845);
    EXPECT_EQ(control->ForeColorProtected(), 8388608);
    EXPECT_EQ(control->ForeColorUnprotected(), 0);
    // Index 0 gives a Long. Both 8 and -1 raise SubscriptOutOfRange.
    EXPECT_EQ(control->LevelBackColor(0).VarType(), runtime::vbLong);
    for (int16_t index : {int16_t{8}, int16_t{-1}}) {
        try {
            control->LevelBackColor(index);
            FAIL() << index;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::SubscriptOutOfRange);
        }
    }
}

TEST_F(DataGridPropertiesTest, DeletedRowIsARowOfHeightZero) {
    // Only a row of height 0 counts as deleted. Row 2 is hidden but keeps its height, and row 4 is
    // untouched.
    grid.RowHidden(2, true);
    grid.RowHeight(3, 0);
    EXPECT_FALSE(control->IsDeletedRow(2));
    EXPECT_TRUE(control->IsDeletedRow(3));
    EXPECT_FALSE(control->IsDeletedRow(4));
}

TEST_F(DataGridPropertiesTest, EnabledReachesTheGridOnlyAtRunTime) {
    host.form->UserMode(false);
    // At design time Enabled is signalled and held by the control, but the grid stays enabled. In
    // user mode both false and true reach the grid.
    EXPECT_EQ(SignalsOf([&] { control->Enabled(false); }), Names{"Enabled"});
    EXPECT_FALSE(control->Enabled());
    EXPECT_TRUE(grid.Enabled());
    host.form->UserMode(true);
    control->Enabled(false);
    EXPECT_FALSE(grid.Enabled());
    control->Enabled(true);
    EXPECT_TRUE(grid.Enabled());
}

TEST_F(DataGridPropertiesTest, FontIsSharedByGridAndControl) {
    auto font = std::make_shared<runtime::StdFont>("Arial", 10);
    // Grid, control and the UserControl base all return the same pointer, so a change to that font
    // object shows through all three.
    EXPECT_EQ(SignalsOf([&] { control->Font(font); }), Names{"Font"});
    EXPECT_EQ(grid.Font(), font);
    EXPECT_EQ(control->Font(), font);
    EXPECT_EQ(control->forms::UserControl::Font(), font);
}

TEST_F(DataGridPropertiesTest, GridMembersUnderOtherNames) {
    // In list-box selection mode with row 4 selected, SelectedRow(0) gives that row number as a
    // Long.
    grid.SelectionMode(flexSelectionListBox);
    grid.IsSelected(4, true);
    const Variant selected = control->SelectedRow(0);
    EXPECT_EQ(selected.VarType(), runtime::vbLong);
    EXPECT_EQ(runtime::CLng(selected), 4);
    EXPECT_EQ(control->hwnd(), grid.hwnd());
    // The two differently cased handle properties give different values: hwnd is the grid's
    // handle, and hWnd differs from it.
    EXPECT_NE(control->hwnd(), control->hWnd());
    EXPECT_EQ(control->Grid().get(), &grid);
}

}  // namespace
}  // namespace orvex::datagrid
