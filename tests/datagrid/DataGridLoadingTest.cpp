/*
 * Tests how DataGrid loads ADO recordsets. It covers the LoadStart/LoadRecordset/LoadFinish
 * bracket, empty and null recordsets, a container that refuses to show the control, spacer rows,
 * outline levels, captions, field-per-row layouts, and the order of events and cells in a large
 * load that fails part way. Each test gets a placed control with a RowCounter advised for RowAdded
 * events. Recordsets come from memory through MakeRecordset, or through a BreakingCursor that
 * raises a provider error at a chosen fetch. The shared database loading suite is instantiated at
 * the end on library files.
 */
#include <gtest/gtest.h>

#include "datagrid/DataGrid.h"
#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "tests/datagrid/DatabaseLoadingSuite.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/datagrid/LoadingTestData.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;
using testing::DatabaseLoadingTest;
using testing::ErrorOf;
using testing::MakeRecordset;

// Event sink that keeps the number of every row announced by RowAdded, in the order the events
// came.
class RowCounter : public __DataGrid {
public:
    void RowAdded(int32_t Row) override { rows.push_back(Row); }
    std::vector<int32_t> rows;
};

// Wraps the items in a VariantArray inside a Variant, the form in which LoadRecordset takes header
// captions.
Variant Captions(std::vector<Variant> items) { return Variant(runtime::VariantArray::FromList(std::move(items))); }

// Three customers of three fields: number, name and outline level.
ado::RecordsetPtr Customers() {
    // LVL holds 0, 1 and 2 for the three records, which the outline-level test relies on.
    return MakeRecordset({{"CUSNO", ado::adNumeric, 7, 0}, {"CUSNAM", ado::adVarChar}, {"LVL", ado::adSmallInt, 5, 255}},
                         {{Variant(int32_t{1001}), Variant("Harbor"), Variant(int16_t{0})},
                          {Variant(int32_t{1002}), Variant("Millbrook"), Variant(int16_t{1})},
                          {Variant(int32_t{1003}), Variant("Northwind"), Variant(int16_t{2})}});
}

class DataGridLoadingTest : public ::testing::Test {
protected:
    // The destructor body runs before any member is destroyed, so the control lets go of counter
    // before counter itself goes away.
    DataGridLoadingTest() { control->Advise(&counter); }
    ~DataGridLoadingTest() override { control->Unadvise(&counter); }

    std::vector<std::string> Column(int32_t col) const {
        std::vector<std::string> texts;
        // Starts at FixedRows, so header rows are left out.
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) texts.push_back(grid.TextMatrix(row, col));
        return texts;
    }

    testing::GridTestHost host;
    // Built from host and used to bind grid, so its place between those two members must stay.
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
    RowCounter counter;
};

// LoadStart empties the data rows, hides the control, turns drawing off and sets pointer 11.
// LoadRecordset then closes the recordset, draws directly, shows the control again and raises
// RowAdded for rows 1 to 3. LoadFinish resets the pointer to 0 and colours the cells as protected,
// with no message box.
TEST_F(DataGridLoadingTest, TheLoadBracketHidesStopsDrawingThenProtectsShowsAndFocuses) {
    grid.Rows(5);
    control->LoadStart();
    EXPECT_EQ(grid.Rows(), grid.FixedRows());
    EXPECT_FALSE(control->Extender().Visible());
    EXPECT_EQ(grid.Redraw(), flexRDNone);
    EXPECT_EQ(control->forms::UserControl::MousePointer(), 11);

    ado::RecordsetPtr rs = Customers();
    EXPECT_TRUE(control->LoadRecordset(rs));
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    EXPECT_EQ(grid.Redraw(), flexRDDirect);
    EXPECT_TRUE(control->Extender().Visible());
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(counter.rows, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_GT(grid.ColWidth(2), 0);

    control->LoadFinish();
    EXPECT_EQ(control->forms::UserControl::MousePointer(), 0);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpForeColor, 1, 1)), control->ForeColorProtected());
    EXPECT_TRUE(host.person->MessageBoxes().empty());
    const auto& changed = control->ChangedProperties();
    // Exactly two Redraw changes are recorded over the whole bracket; any further Redraw write
    // inside it would break this count.
    EXPECT_EQ(std::count(changed.begin(), changed.end(), "Redraw"), 2);
}

// A recordset with no records empties the grid and hides the control, but unlike a full load it
// leaves the recordset open. LoadFinish(false) shows nothing, while the default call shows "No
// record found." titled "Search" with style 0 and keeps the control hidden.
TEST_F(DataGridLoadingTest, AnEmptyRecordsetHidesTheControlAndLoadFinishSaysSo) {
    grid.Rows(4);
    ado::RecordsetPtr rs = MakeRecordset({{"CUSNO", ado::adNumeric, 7, 0}}, {});
    EXPECT_TRUE(control->LoadRecordset(rs));
    EXPECT_EQ(grid.Rows(), grid.FixedRows());
    EXPECT_FALSE(control->Extender().Visible());
    EXPECT_EQ(rs->State(), ado::adStateOpen);

    control->LoadFinish(false);
    EXPECT_TRUE(host.person->Shown().empty());
    control->LoadFinish();
    ASSERT_EQ(host.person->Shown().size(), 1u);
    EXPECT_EQ(host.person->Shown()[0].Text, "No record found.");
    EXPECT_EQ(host.person->Shown()[0].Title, "Search");
    EXPECT_EQ(host.person->Shown()[0].Style, 0);
    EXPECT_FALSE(control->Extender().Visible());

    // A null recordset pointer is refused with ObjectNotSet.
    ado::RecordsetPtr none;
    EXPECT_EQ(ErrorOf([&] { control->LoadRecordset(none); }), runtime::err::ObjectNotSet);
}

// Once the extender's Visible raises 398, LoadStart(true, false) and LoadFinish both absorb the
// error and carry on, while LoadRecordset lets it out. LoadStart with false as its second argument
// gives no focus, whereas LoadFinish does.
TEST_F(DataGridLoadingTest, ARefusingContainerNeitherStopsLoadStartNorLoadFinish) {
    host.form->Show();
    ado::RecordsetPtr rs = Customers();
    control->LoadRecordset(rs);
    // From here on, setting Visible on the extender raises 398.
    control->Extender().FailMember("Visible", 398);
    EXPECT_EQ(ErrorOf([&] { control->LoadStart(true, false); }), 0);
    EXPECT_FALSE(grid.HasFocus());
    EXPECT_EQ(ErrorOf([&] { control->LoadFinish(); }), 0);
    EXPECT_EQ(runtime::CLng(grid.Cell(flexcpForeColor, 3, 2)), control->ForeColorProtected());
    EXPECT_TRUE(grid.HasFocus()) << "the focus is given although the control could not be shown";
    ado::RecordsetPtr again = Customers();
    EXPECT_EQ(ErrorOf([&] { control->LoadRecordset(again); }), 398) << "LoadRecordset shows the control untrapped";
}

// Each record is followed by an empty spacer row one third the height of the row before it, so
// three records give six rows and six RowAdded events. For example, a record row of 240 gives a
// spacer of 80, rounded the way CLng rounds a Variant double.
TEST_F(DataGridLoadingTest, AlternateRowsAddAThirdHighSpacerAfterEveryRecord) {
    control->LoadAlternateRows(true);
    ado::RecordsetPtr rs = Customers();
    control->LoadRecordset(rs);
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 6);
    EXPECT_EQ(counter.rows.size(), 6u);
    for (int32_t spacer = 2; spacer <= 6; spacer += 2) {
        EXPECT_EQ(grid.TextMatrix(spacer, 1), "");
        EXPECT_EQ(grid.RowHeight(spacer), runtime::CLng(Variant(grid.RowHeight(spacer - 1) / 3.0)));
    }
}

// The level field sets each row's outline level, so row r gets r - 1. Every row is marked as a
// subtotal, and the field is kept as a hidden column. A level that is not a number raises
// TypeMismatch and leaves the recordset open.
TEST_F(DataGridLoadingTest, AnOutlineLevelFieldGivesLevelsSubtotalsAndIsHidden) {
    ado::RecordsetPtr rs = Customers();
    control->LoadRecordset(rs, Variant::Missing(), "LVL");
    const int32_t levelCol = grid.ColIndex("LVL");
    ASSERT_GE(levelCol, 0);
    EXPECT_TRUE(grid.ColHidden(levelCol));
    for (int32_t row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.RowOutlineLevel(row), row - 1);
        EXPECT_TRUE(grid.IsSubtotal(row));
    }
    ado::RecordsetPtr bad = MakeRecordset({{"LVL", ado::adVarChar}}, {{Variant("x")}});
    EXPECT_EQ(ErrorOf([&] { control->LoadRecordset(bad, Variant::Missing(), "LVL"); }), runtime::err::TypeMismatch);
    EXPECT_EQ(bad->State(), ado::adStateOpen);
    EXPECT_EQ(grid.Redraw(), flexRDNone) << "a failed load does not draw until LoadFinish";
}

// Captions go to columns by position: "Number" and "Name" land in columns 1 and 2, after "#". A
// column beyond the list keeps its field name, here LVL.
TEST_F(DataGridLoadingTest, HeaderCaptionsReplaceTheFieldNames) {
    ado::RecordsetPtr rs = Customers();
    control->LoadRecordset(rs, Captions({Variant("#"), Variant("Number"), Variant("Name")}));
    EXPECT_EQ(grid.TextMatrix(0, 1), "Number");
    EXPECT_EQ(grid.TextMatrix(0, 2), "Name");
    EXPECT_EQ(grid.TextMatrix(0, 3), "LVL");
}

// In dgLoadAsRows each record becomes a block of rows, one per field, with the field name in
// column 0 and the value in column 1, and no RowAdded is raised. The quotes around "Order Date"
// are dropped, 20240131 is shown as 01/31/2024, 0 becomes empty, and column 1 is left-aligned.
TEST_F(DataGridLoadingTest, LoadAsRowsWritesABlockOfFieldRowsPerRecord) {
    control->LoadFields(dgLoadAsRows);
    ado::RecordsetPtr rs = MakeRecordset({{"CUSNO", ado::adNumeric, 7, 0}, {"\"Order Date\"", ado::adNumeric, 8, 0},
                                          {"CUSNAM", ado::adVarChar}},
                                         {{Variant(int32_t{1001}), Variant(int32_t{20240131}), Variant("Harbor")},
                                          {Variant(int32_t{1002}), Variant(int32_t{0}), Variant("Millbrook")}});
    control->LoadRecordset(rs);
    EXPECT_EQ(counter.rows.size(), 0u);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"CUSNO", "Order Date", "CUSNAM", "CUSNO", "Order Date", "CUSNAM"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1001", "01/31/2024", "Harbor", "1002", "", "Millbrook"}));
    EXPECT_EQ(grid.ColAlignment(1), flexAlignLeftCenter);
}

// dgLoadAsAltRows puts an empty spacer row after each field row, one third of the normal row
// height, and the alternate back colour takes the fixed back colour.
TEST_F(DataGridLoadingTest, LoadAsAlternateRowsSpacesFieldRowsAndTakesTheFixedColour) {
    control->BackColorFixed(0x00C0C0C0);
    control->LoadFields(dgLoadAsAltRows);
    const int32_t normal = grid.RowHeight(0);
    ado::RecordsetPtr rs = MakeRecordset({{"A", ado::adVarChar}, {"B", ado::adVarChar}, {"C", ado::adVarChar}},
                                         {{Variant("a"), Variant("b"), Variant("c")}});
    control->LoadRecordset(rs);
    ASSERT_EQ(grid.Rows(), grid.FixedRows() + 6);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A", "", "B", "", "C", ""}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "", "b", "", "c", ""}));
    for (int32_t spacer = 2; spacer <= 6; spacer += 2) {
        EXPECT_EQ(grid.RowHeight(spacer), runtime::CLng(Variant(normal / 3.0)));
    }
    EXPECT_EQ(control->BackColorAlternate(), 0x00C0C0C0);
}

// A load-fields value below zero loads no rows, yet the call still closes the recordset, shows the
// hidden control and returns true.
TEST_F(DataGridLoadingTest, ANegativeLoadFieldsLoadsNothingButClosesAndShows) {
    control->LoadFields(static_cast<LoadFieldsSettings>(-1));
    control->Extender().Visible(false);
    ado::RecordsetPtr rs = Customers();
    EXPECT_TRUE(control->LoadRecordset(rs));
    EXPECT_EQ(grid.Rows(), grid.FixedRows());
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    EXPECT_TRUE(control->Extender().Visible());
}

// Rows from memory that break, as a database file read while it is damaged does, when the recordset moves
// past record `breaksAfter`.
class BreakingCursor : public ado::MemoryCursor {
public:
    BreakingCursor(std::vector<ado::FieldInfo> fields, std::vector<std::vector<Variant>> rows, size_t breaksAfter)
        : MemoryCursor(std::move(fields), std::move(rows)), breaksAfter_(breaksAfter) {}
    // The count is compared before it is incremented, so the fetch numbered breaksAfter, counting
    // from 0, raises instead of fetching; with 1500, fetches 0 to 1499 succeed.
    bool Fetch() override {
        if (fetched_++ == breaksAfter_) ado::RaiseProvider("disk I/O error", "Database");
        return MemoryCursor::Fetch();
    }

private:
    size_t breaksAfter_;
    size_t fetched_ = 0;
};

// What the host hears of the records while a load runs: "row 5" for RowAdded, "cell 5,2" for CellChanged
// (the captions' cells in row 0 left out); a handler may fail at one row.
class LoadListener : public __DataGrid {
public:
    // Throwing at failAtRow makes the load stop inside the event, after the row was added but
    // before its cells are written.
    void RowAdded(int32_t Row) override {
        heard.push_back("row " + std::to_string(Row));
        if (Row == failAtRow) throw runtime::Error(runtime::err::InvalidProcedureCall);
    }
    void CellChanged(int32_t Row, int32_t Col) override {
        // Row 0 is skipped, so writing the captions does not enter the log.
        if (Row > 0) heard.push_back("cell " + std::to_string(Row) + "," + std::to_string(Col));
    }
    std::vector<std::string> heard;
    int32_t failAtRow = -1;
};

// A load of several thousand records adds the rows, writes the cells and raises the events in the order of
// the records; a failure (a value its rule refuses, a bad outline level, a recordset that breaks, a handler
// that fails) stops it at that step: after everything before it, with the runtime's number and a Source
// naming the field and record where a value failed.
TEST_F(DataGridLoadingTest, ALargeLoadKeepsTheOrderOfRecordsAndEventsAndStopsAtTheStepThatFailed) {
    constexpr int32_t Records = 2500, Broken = 1500;
    enum class Fault { None, Value, Level, Reading, Handler };
    struct Case {
        Fault What;
        int32_t Number;        // the error the load ends with, 0 for none
        int32_t WholeRecords;  // the records loaded whole before it
        int32_t Cells;         // the cells written in the next record's row; -1: it has no row
        std::string Source;
    };
    // The fault is always placed at record 1500. Value: 3000000000 in ORDDTE overflows after the
    // ID cell of row 1500 is written, giving 1499 whole records and one cell. Level: the bad LVL
    // fails before row 1500 is added. Reading: the fetch after record 1500 raises. Handler:
    // RowAdded for row 1500 throws before any cell is written.
    const std::vector<Case> cases = {
        {Fault::None, 0, Records, -1, ""},
        {Fault::Value, runtime::err::Overflow, Broken - 1, 1, "DataGrid: field ORDDTE of record 1500"},
        {Fault::Level, runtime::err::TypeMismatch, Broken - 1, -1, ""},
        {Fault::Reading, ado::adErr::ProviderFailed, Broken, -1, "Database"},
        {Fault::Handler, runtime::err::InvalidProcedureCall, Broken - 1, 0, ""},
    };
    const std::vector<ado::FieldInfo> fields = {
        {"ID", ado::adInteger, 10, 255}, {"ORDDTE", ado::adNumeric, 8, 0}, {"LVL", ado::adVarChar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << static_cast<int>(c.What));
        std::vector<std::vector<Variant>> rows;
        for (int32_t record = 1; record <= Records; ++record) {
            const bool broken = record == Broken;
            // Only the broken record in the Value case gets a value whose conversion fails with
            // Overflow; every other ORDDTE is 20240131.
            rows.push_back({Variant(record),
                            Variant(runtime::CDec(Variant(broken && c.What == Fault::Value ? "3000000000" : "20240131"))),
                            Variant(broken && c.What == Fault::Level ? "x" : "0")});
        }
        auto rs = std::make_shared<ado::Recordset>(std::make_unique<BreakingCursor>(
            fields, std::move(rows), c.What == Fault::Reading ? Broken : Records + 1));
        LoadListener listener;
        if (c.What == Fault::Handler) listener.failAtRow = Broken;
        control->Advise(&listener);
        // Trims the grid back to its fixed rows, so each case starts empty even after an earlier
        // case failed.
        control->Rows(grid.FixedRows());
        int32_t number = 0;
        std::string source;
        // The error is caught here rather than through ErrorOf, so its Source can be checked as
        // well as its number.
        try {
            control->LoadRecordset(rs, Variant::Missing(), "LVL");
        } catch (const runtime::Error& failure) {
            number = failure.Number();
            source = failure.Source();
        }
        // Unadvised before the checks, so a failing ASSERT cannot leave the control holding this
        // loop-local listener.
        control->Unadvise(&listener);
        EXPECT_EQ(number, c.Number);
        if (!c.Source.empty()) {
            EXPECT_EQ(source, c.Source);
        }

        std::vector<std::string> expected;
        // Builds the expected log as one row event followed by one cell event per written column.
        // For example, record(3, 2) adds "row 3", "cell 3,1" and "cell 3,2".
        auto record = [&](int32_t row, int32_t cells) {
            expected.push_back("row " + std::to_string(row));
            for (int32_t col = 1; col <= cells; ++col)
                expected.push_back("cell " + std::to_string(row) + "," + std::to_string(col));
        };
        for (int32_t row = 1; row <= c.WholeRecords; ++row) record(row, 3);
        if (c.Cells >= 0) record(c.WholeRecords + 1, c.Cells);
        EXPECT_EQ(listener.heard, expected);
        // The grid keeps every row added before the failure, including a partly written one.
        ASSERT_EQ(grid.Rows(), grid.FixedRows() + c.WholeRecords + (c.Cells >= 0 ? 1 : 0));
        // Row n holds record n's ID, which holds while there is a single fixed row.
        EXPECT_EQ(grid.TextMatrix(c.WholeRecords, 1), std::to_string(c.WholeRecords));
        EXPECT_EQ(grid.TextMatrix(c.WholeRecords, 2), "01/31/2024");
        // The partly written row holds the ID only when its first cell was written, as in the
        // Value case, and it never holds the ORDDTE value.
        if (c.Cells >= 0 && c.WholeRecords < Records) {
            EXPECT_EQ(grid.TextMatrix(c.WholeRecords + 1, 1), c.Cells >= 1 ? std::to_string(Broken) : "");
            EXPECT_EQ(grid.TextMatrix(c.WholeRecords + 1, 2), "");
        }
    }
}

// The loading methods through the database services, on library files (the server runs the same suite in
// the PostgreSQL tests).
INSTANTIATE_TEST_SUITE_P(Databases, DatabaseLoadingTest, ::testing::Values(testing::LibraryFiles()), testing::NameOf);

}  // namespace
}  // namespace orvex::datagrid
