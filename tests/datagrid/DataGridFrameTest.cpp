/*
 * Checks how a DataGrid placed on a test host builds itself: the colours it starts with or reads
 * from the stored settings, the grid that fills its area, the errors that stop its creation,
 * resizing, focus, refresh and creation by class name. Each test places a fresh control through
 * the fixture's GridTestHost. Colours are stored on the host before the control is placed, because
 * the control reads them while it is being created.
 */
#include <gtest/gtest.h>

#include <map>

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;

// The eight outline-level back colours a control has when no stored colour replaces them, in order
// from level 0 to level 7; tests compare whole arrays against it.
constexpr std::array<int32_t, 8> BuiltInLevels = {0xB5B68F, 0xC4BEA0, 0xC8CDB7, 0xCDDCCC,
                                                  0xDBEFD9, 0xDCFAEB, 0xDEF1EB, 0xF0FFFF};

// Dereferences Get<int32_t>() without a check, so it relies on each level colour being held as a
// 32-bit integer.
std::array<int32_t, 8> LevelColors(const DataGrid& control) {
    std::array<int32_t, 8> colors{};
    for (int16_t level = 0; level < 8; ++level) {
        colors[static_cast<size_t>(level)] = *control.LevelBackColor(level).Get<int32_t>();
    }
    return colors;
}

// One host per test, so no control or stored state carries over between tests.
class DataGridFrameTest : public ::testing::Test {
protected:
    testing::GridTestHost host;
};

TEST_F(DataGridFrameTest, NewControlTakesTheBuiltInSchemeAndFillsItsArea) {
    auto control = host.PlaceDataGrid();
    const flexgrid::FlexGrid& grid = *control->Grid();
    EXPECT_EQ(grid.BackColor(), 0xC2BFA5);
    EXPECT_EQ(grid.BackColorAlternate(), 0xD5DCD9);
    EXPECT_EQ(LevelColors(*control), BuiltInLevels);
    // Level 0 is also checked against modSetGridDefaultColor::GridLevelColors, which ties the
    // module's table to what a new control shows.
    EXPECT_EQ(modSetGridDefaultColor::GridLevelColors()[0], BuiltInLevels[0]);
    EXPECT_TRUE(grid.ScrollTrack());
    EXPECT_EQ(grid.Rows(), 50);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.FontName(), "MS Sans Serif");
    EXPECT_EQ(grid.Left(), 0);
    EXPECT_EQ(grid.Top(), 0);
    EXPECT_EQ(grid.Width(), 4800);
    EXPECT_EQ(grid.Height(), 3600);
}

// Each stored text is converted as it is read. "0" gives black, and a &H prefix is read as
// hexadecimal, so &HFF gives 255 and &H80000005 keeps its top bit as a negative int32_t.
// GridLevel9BackColor changes nothing, while GridLevel1BackColor sets the first entry of the level
// array.
TEST_F(DataGridFrameTest, StoredColoursAreUsedExactlyAsRead) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        int32_t backColor;
        int32_t alternateColor;
        std::array<int32_t, 8> levels;
    };
    // Level keys count from 1, so GridLevel1BackColor lands in index 0.
    std::array<int32_t, 8> firstLevelBlack = BuiltInLevels;
    firstLevelBlack[0] = 0;
    const Case cases[] = {
        {"black background", {{"GridBackColor", "0"}}, 0, 0xD5DCD9, BuiltInLevels},
        {"hexadecimal red", {{"GridBackColor", "&HFF"}, {"GridBackColorAlternate", "&H80000005"}}, 255,
         static_cast<int32_t>(0x80000005), BuiltInLevels},
        {"level nine ignored", {{"GridLevel9BackColor", "1"}, {"GridLevel1BackColor", "0"}}, 0xC2BFA5, 0xD5DCD9,
         firstLevelBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the colours left by the previous case, so each case sees only its own keys.
        testing::GridTestHost::ClearColors();
        for (const auto& [key, text] : c.stored) testing::GridTestHost::StoreColor(key, text);
        auto control = host.PlaceDataGrid();
        EXPECT_EQ(control->BackColor(), c.backColor);
        EXPECT_EQ(control->BackColorAlternate(), c.alternateColor);
        EXPECT_EQ(LevelColors(*control), c.levels);
    }
}

// A colour text that is not a number, one that needs more than 32 bits, or a failure to create the
// measuring grid each raise their runtime error from PlaceDataGrid, and the form is left with no
// control.
TEST_F(DataGridFrameTest, FailingInitializeFailsTheCreation) {
    struct Case {
        const char* name;
        const char* storedBackColor;
        bool measuringGridFails;
        int32_t number;
    };
    const Case cases[] = {
        {"colour is no number", "blue", false, runtime::err::TypeMismatch},
        {"colour beyond 32 bits", "4294967296", false, runtime::err::Overflow},
        {"no measuring grid", "1", true, runtime::err::CannotCreateObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case "1" is a valid colour, so only the creation failure can cause the
        // error.
        testing::GridTestHost::StoreColor("GridBackColor", c.storedBackColor);
        std::optional<forms::ScopedCreationFailure> failure;
        // Declared inside the loop body, so the failure it sets up lasts only for this iteration;
        // the expected CannotCreateObject shows that creating that class name fails while it
        // lives.
        if (c.measuringGridFails) failure.emplace("VSFlexGrid.VSFlexGridADO");
        EXPECT_EQ(testing::ErrorOf([&] { host.PlaceDataGrid(); }), c.number);
        // A failed creation must not leave a half-built control in the form's collection.
        EXPECT_TRUE(host.form->Controls().empty());
    }
}

// A zero size is included: the grid follows each Size call exactly, with no minimum.
TEST_F(DataGridFrameTest, ResizingKeepsTheGridOverTheWholeControl) {
    auto control = host.PlaceDataGrid();
    for (auto [width, height] : {std::pair{1000, 500}, std::pair{0, 0}, std::pair{12345, 6789}}) {
        control->Size(width, height);
        const flexgrid::FlexGrid& grid = *control->Grid();
        EXPECT_EQ(grid.Left(), 0);
        EXPECT_EQ(grid.Top(), 0);
        EXPECT_EQ(grid.Width(), width);
        EXPECT_EQ(grid.Height(), height);
    }
}

TEST_F(DataGridFrameTest, SetFocusGoesToTheGridOrFails) {
    auto control = host.PlaceDataGrid();
    // Before the form is shown, setting focus raises InvalidProcedureCall. After Show the grid
    // takes the focus, and disabling the control makes the call fail again.
    EXPECT_EQ(testing::ErrorOf([&] { control->SetFocus(); }), runtime::err::InvalidProcedureCall) << "form not shown";
    host.form->Show();
    control->SetFocus();
    EXPECT_TRUE(control->Grid()->HasFocus());
    control->Enabled(false);
    EXPECT_EQ(testing::ErrorOf([&] { control->SetFocus(); }), runtime::err::InvalidProcedureCall);
}

// Creation by class name goes through the registry, which names the control and gives it
// InitialWidth. The stored GridLevel2BackColor reaches the data row added at level 1, the same
// one-off mapping of keys to levels seen above.
TEST_F(DataGridFrameTest, HostBuildsAnOutlineInItsColourSchemeThroughTheClassName) {
    testing::GridTestHost::StoreColor("GridLevel2BackColor", "&H00FF00");
    auto created = forms::CreateControl(DataGrid::ClassName, *host.form, "grdOrders");
    auto control = std::dynamic_pointer_cast<DataGrid>(created);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Name(), "grdOrders");
    EXPECT_EQ(control->Width(), DataGrid::InitialWidth);

    // Starts from one header row and one column; the two AddColumn calls then add columns 1 and 2,
    // each with its caption in row 0.
    control->Rows(1);
    control->Cols(1);
    control->AddColumn("ORDER", flexDTLong, flexAlignRightCenter, "Order");
    control->AddColumn("ITEM", flexDTString, flexAlignLeftCenter, "Item");
    // Row text is split on tabs, and the leading tab fills column 0, so "1001" goes to column 1
    // (ORDER) and "Bolts", after two tabs, goes to column 2.
    control->AddRow("\t1001\t", 0, true);
    control->AddRow("\t\tBolts", 1, false);
    // After ProtectGrid no cell is editable. Setting cell (2,2)'s fore colour to
    // ForeColorUnprotected is what makes that one cell editable, so editability follows the cell's
    // fore colour.
    control->ProtectGrid();
    Variant unprotected(control->ForeColorUnprotected());
    control->Cell(flexcpForeColor, 2, 2, unprotected);
    control->AutoSizeGrid(10);

    const flexgrid::FlexGrid& grid = *control->Grid();
    EXPECT_EQ(grid.TextMatrix(0, 1), "Order");
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpBackColor, 2, 2)), 0x00FF00);
    EXPECT_FALSE(control->IsCellEditable(1, 1));
    EXPECT_TRUE(control->IsCellEditable(2, 2));
    // Expected width is 15 for each of the three columns, plus their widths, plus 30. For example,
    // widths of 300, 900 and 600 give 45 + 1800 + 30 = 1875.
    EXPECT_EQ(control->Width(), 15 * 3 + grid.ColWidth(0) + grid.ColWidth(1) + grid.ColWidth(2) + 30);
    EXPECT_EQ(grid.Width(), control->Width());
}

// Refresh reaches the grid exactly once per call.
TEST_F(DataGridFrameTest, RefreshRepaintsTheGrid) {
    auto control = host.PlaceDataGrid();
    const int32_t before = control->Grid()->RefreshCount();
    control->Refresh();
    EXPECT_EQ(control->Grid()->RefreshCount(), before + 1);
}

}  // namespace
}  // namespace orvex::datagrid
