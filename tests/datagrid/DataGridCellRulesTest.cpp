/*
 * Tests the cell rules of DataGrid on a hosted grid. The rules covered are which cells protecting
 * marks, when a cell is editable, how check boxes compare their values, how dates are written and
 * how date edits are completed. Further tests check how an error message moves to its cell and
 * reopens the editor, and how Boolean columns are reset. Most tests use the fixture's four-by-four
 * grid; cases whose marks must not carry over build a fresh host and grid of their own.
 */
#include <gtest/gtest.h>

#include "datagrid/DataGrid.h"
#include "datagrid/modules/modGridDateFunctions.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/GridTestHost.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;

// The fore colour that protecting gives a cell, as the tests compare it.
constexpr int32_t Protected = 0x800000;
// A back colour that makes a cell not editable, as the editability cases show.
constexpr int32_t Dead = 0xA5A5A5;

class DataGridCellRulesTest : public ::testing::Test {
protected:
    // Four rows and four columns, so cells from row 1 and column 1 on are the data cells that
    // protecting marks.
    DataGridCellRulesTest() {
        grid.Rows(4);
        grid.Cols(4);
    }
    // Reads the cell's fore colour as a Long so it compares with Protected.
    int32_t ForeColor(int32_t row, int32_t col) const { return runtime::CLng(grid.Cell(flexcpForeColor, row, col)); }
    // Opens the grid's editor on the cell with the text typed so far.
    void Edit(int32_t row, int32_t col, const std::string& text) {
        grid.Editable(flexEDKbdMouse);
        grid.Select(row, col);
        grid.EditCell();
        // An ASSERT inside a helper ends only the helper, so the caller's EditText would still run
        // if the editor had not opened.
        ASSERT_NE(grid.EditWindow(), 0);
        grid.EditText(text);
    }

    // Declared in this order because each member is built from the one before: the host places the
    // control, and the control owns the grid.
    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

TEST_F(DataGridCellRulesTest, ProtectingMarksDataCellsOnly) {
    // With a single row there is no data row, so protecting marks nothing.
    grid.Rows(1);
    control->ProtectGrid();
    EXPECT_EQ(ForeColor(0, 1), 0);

    grid.Rows(4);
    control->ProtectGrid();
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t col = 0; col < 4; ++col) {
            EXPECT_EQ(ForeColor(row, col) == Protected, row >= 1 && col >= 1) << row << "," << col;
        }
    }

    // Clears the marks of rows 1 to 3 over columns 0 to 3, so the next steps mark just one row and
    // one column.
    grid.SetCell(flexcpForeColor, 1, 0, 3, 3, Variant(int32_t{0}));
    control->ProtectRow(2);
    control->ProtectCol(3);
    // Protecting a row leaves its column 0 unmarked.
    EXPECT_EQ(ForeColor(2, 0), 0);
    EXPECT_EQ(ForeColor(2, 1), Protected);
    EXPECT_EQ(ForeColor(1, 3), Protected);
    EXPECT_EQ(ForeColor(3, 3), Protected);
    // Cell (1,1) lies in neither the protected row nor the protected column.
    EXPECT_EQ(ForeColor(1, 1), 0);
}

TEST_F(DataGridCellRulesTest, EditableOnlyWithoutMarksAndVisible) {
    struct Case {
        const char* name;
        std::function<void(flexgrid::FlexGrid&)> mark;
        bool editable;
    };
    const Case cases[] = {
        {"plain", [](flexgrid::FlexGrid&) {}, true},
        {"protected", [](flexgrid::FlexGrid& g) { g.SetCell(flexcpForeColor, 2, 2, Variant(Protected)); }, false},
        {"dead", [](flexgrid::FlexGrid& g) { g.SetCell(flexcpBackColor, 2, 2, Variant(Dead)); }, false},
        {"hidden row", [](flexgrid::FlexGrid& g) { g.RowHidden(2, true); }, false},
        {"hidden column", [](flexgrid::FlexGrid& g) { g.ColHidden(2, true); }, false},
        {"row of height 0", [](flexgrid::FlexGrid& g) { g.RowHeight(2, 0); }, false},
        {"unprotected again",
         [](flexgrid::FlexGrid& g) {
             // Protecting the block and then clearing the one cell leaves it editable, so only the
             // cell's own mark counts.
             g.SetCell(flexcpForeColor, 1, 1, 3, 3, Variant(Protected));
             g.SetCell(flexcpForeColor, 2, 2, Variant(int32_t{0}));
         },
         true},
    };
    // Each case gets a fresh grid so that one case's marks do not reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GridTestHost fresh;
        auto target = fresh.PlaceDataGrid();
        c.mark(*target->Grid());
        EXPECT_EQ(target->IsCellEditable(2, 2), c.editable);
    }
}

TEST_F(DataGridCellRulesTest, CheckBoxFollowsTheVariantRules) {
    struct Case {
        Variant test;
        Variant positive;
        int32_t checked;
    };
    // The box is checked only when test equals positive as Variants compare: text compares case by
    // case, integers of different widths are equal, text "1" differs from the number 1, Null never
    // matches, and Empty matches empty text.
    const Case cases[] = {
        {Variant("Y"), Variant("Y"), flexChecked},
        {Variant("y"), Variant("Y"), flexUnchecked},
        {Variant(int32_t{1}), Variant(int16_t{1}), flexChecked},
        {Variant("1"), Variant(int32_t{1}), flexUnchecked},
        {Variant::Null(), Variant::Null(), flexUnchecked},
        {Variant(), Variant(""), flexChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(runtime::CStr(c.test.IsNull() ? Variant("Null") : c.test));
        control->SetCheckBox(1, 2, c.test, c.positive);
        EXPECT_EQ(runtime::CLng(grid.Cell(flexcpChecked, 1, 2)), c.checked);
        EXPECT_EQ(runtime::CLng(grid.Cell(flexcpPictureAlignment, 1, 2)), flexAlignCenterCenter);
    }
    // With no positive value given, "Y" checks the box.
    control->SetCheckBox(2, 2, Variant("Y"));
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpChecked, 2, 2)), flexChecked);
}

TEST_F(DataGridCellRulesTest, SetDateWritesValidDatesInTheColumnFormat) {
    struct Case {
        int32_t input;
        const char* mask;
        const char* text;
    };
    // The mask places year, month and day within the number: 20240315 under "####/##/##" is
    // 2024-03-15, and 3152024 under "##/##/####" reads as 03152024. A 0 or a month of 13 leaves
    // the text unchanged.
    const Case cases[] = {
        {20240315, "####/##/##", "03/15/2024"},
        {3152024, "##/##/####", "03/15/2024"},
        {0, "####/##/##", "unchanged"},
        {20241315, "####/##/##", "unchanged"},
    };
    // Valid dates are written in this column format.
    grid.ColFormat(1, "MM/dd/yyyy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        grid.TextMatrix(1, 1, "unchanged");
        control->SetDate(1, 1, c.input, c.mask);
        EXPECT_EQ(grid.TextMatrix(1, 1), c.text);
    }
}

TEST_F(DataGridCellRulesTest, DateEditsAreCompleted) {
    struct Case {
        const char* typed;
        const char* completed;
    };
    // A blank year takes the current year, an impossible date is left as typed, and an edit with
    // no digits becomes zeros.
    const Case cases[] = {
        {"12/31/    ", "12/31/2024"},  // the virtual clock's year
        {"02/30/    ", "02/30/    "},
        {"", "00/00/0000"},
        {"   ", "00/00/0000"},
        {"  /  /    ", "00/00/0000"},
        {"__/__/____", "00/00/0000"},
        {"12/31/2023", "12/31/2023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Edit(1, 1, c.typed);
        modGridDateFunctions::CompleteDateEdit(grid);
        EXPECT_EQ(grid.EditText(), c.completed);
        // Ends the edit with cancel set, so each case opens the editor on the cell afresh.
        bool cancel = true;
        grid.FinishEditing(cancel);
    }
}

TEST_F(DataGridCellRulesTest, ErrorMessagePointsAtTheCellAndReopensTheEditor) {
    struct Case {
        const char* name;
        int32_t row;
        std::string message;
        std::function<void(flexgrid::FlexGrid&)> prepare;
        bool editorOpen;
    };
    // The editor reopens only on an editable, visible cell in an editable grid; the row of a
    // Boolean column is shown again, and the invalid row raises only after its message is shown.
    const Case cases[] = {
        {"plain cell", 2, "Amount is required.", [](flexgrid::FlexGrid&) {}, true},
        {"no message", 2, "", [](flexgrid::FlexGrid&) {}, true},
        {"protected cell", 2, "Locked.", [](flexgrid::FlexGrid& g) { g.SetCell(flexcpForeColor, 2, 2, Variant(Protected)); },
         false},
        {"Boolean column", 2, "", [](flexgrid::FlexGrid& g) {
             g.ColDataType(2, flexDTBoolean);
             g.RowHidden(2, true);
         },
         false},
        {"grid not editable", 2, "", [](flexgrid::FlexGrid& g) { g.Editable(flexEDKbd); }, false},
        {"invalid row", 99, "Bad row.", [](flexgrid::FlexGrid&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GridTestHost fresh;
        fresh.form->Show();
        auto target = fresh.PlaceDataGrid();
        flexgrid::FlexGrid& g = *target->Grid();
        g.Rows(4);
        g.Cols(4);
        g.Editable(flexEDKbdMouse);
        c.prepare(g);
        try {
            // Any message is shown before this call can raise.
            target->DisplayErrorMessage(c.row, 2, c.message, "Order entry");
        } catch (const runtime::Error&) {
            EXPECT_EQ(c.row, 99) << "only the invalid row may fail after the message";
        }
        // The host's person records each message box shown, with its text and title.
        const auto& shown = fresh.person->Shown();
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].Text, c.message);
            EXPECT_EQ(shown[0].Title, "Order entry");
        }
        // Tells whether the editor was reopened on the cell.
        EXPECT_EQ(g.EditWindow() != 0, c.editorOpen);
        if (c.row == 2) {
            EXPECT_EQ(g.Row(), 2);
            EXPECT_EQ(g.Col(), 2);
            EXPECT_FALSE(g.RowHidden(2) && g.ColDataType(2) == flexDTBoolean) << "a Boolean row is shown again";
        }
    }
}

TEST_F(DataGridCellRulesTest, DefaultBooleansResetsBooleanColumnsOnly) {
    // Only column 2 is Boolean, so DefaultBooleans on row 1 resets just that cell to a value that
    // reads as False, and columns 1 and 3 keep their text.
    grid.ColDataType(2, flexDTBoolean);
    grid.TextMatrix(1, 1, "Y");
    grid.TextMatrix(1, 2, "True");
    grid.TextMatrix(1, 3, "True");
    control->DefaultBooleans(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), "Y");
    EXPECT_EQ(runtime::CBool(Variant(grid.TextMatrix(1, 2))), false);
    EXPECT_EQ(grid.TextMatrix(1, 3), "True");
}

}  // namespace
}  // namespace orvex::datagrid
