/*
 * Checks how the data grid writes database values into cells and sets up its columns. A value's
 * text depends on the field's type, precision, scale and name, and the column gets a key,
 * alignment, data type and format. Most tests load a built recordset through the fixture's control
 * and read the cell or column back. Others compare the results with the runtime's Format, with the
 * date helpers' readers, with a direct FieldWriter, or with the same values read from a library
 * file. Each case first cuts the grid back to its fixed columns, so no format or width from an
 * earlier case carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "datagrid/DataGrid.h"
#include "datagrid/FieldWriter.h"
#include "datagrid/modules/modDateTimeFunctions.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/DatabaseQuery.h"
#include "tests/datagrid/GridTestHost.h"
#include "tests/datagrid/LoadingTestData.h"

namespace orvex::datagrid {
namespace {

using runtime::Variant;

// Builds a decimal from its digit string through CDec, so a case's value reaches the grid with the
// same type a DECIMAL column gives it.
Variant Number(const char* digits) { return Variant(runtime::CDec(Variant(digits))); }

class DataGridFieldFormattingTest : public ::testing::Test {
protected:
    // Loads one record of one field as columns and gives the text of its cell.
    std::string Load(const ado::FieldInfo& field, const Variant& value) {
        // One field, one record: the recordset holds a single row whose only value is the given
        // one.
        ado::RecordsetPtr rs = testing::MakeRecordset({field}, {{value}});
        control->Cols(grid.FixedCols());  // no format of an earlier case's column stays
        control->LoadRecordset(rs);
        // The first data row and first non-fixed column is where the single value lands when
        // fields load as columns.
        return grid.TextMatrix(grid.FixedRows(), grid.FixedCols());
    }

    // Declaration order matters: the host has to exist before it places the control, and the
    // control before its grid is bound by reference.
    testing::GridTestHost host;
    std::shared_ptr<DataGrid> control = host.PlaceDataGrid();
    flexgrid::FlexGrid& grid = *control->Grid();
};

// One value-formatting case: a field's name and shape, the value in it, and the exact text the
// cell must then hold.
struct ValueCase {
    ado::FieldInfo Field;
    Variant Value;
    std::string Text;
};

TEST_F(DataGridFieldFormattingTest, ValuesAreWrittenByPrecisionScaleAndNameSuffix) {
    // Traced examples: ORDDTE reads 20240131 as year, month, day and writes 01/31/2024. SHPUDT
    // reads 1312024 as month, day, year. STRTM reads 930 as hours and minutes and gives 09:30AM,
    // but 2400 or 60 give no text. ENDTIM reads 1230 as 12:30 with no seconds. CUSZIP zero-fills
    // 12345 to 00001-2345. Lower- and mixed-case names get the same text.
    const std::vector<ValueCase> cases = {
        {{"ORDDTE", ado::adNumeric, 8, 0}, Number("20240131"), "01/31/2024"},
        {{"ORDDTE", ado::adNumeric, 8, 0}, Number("0"), ""},
        {{"ORDDTE", ado::adNumeric, 8, 0}, Number("12345678"), ""},
        {{"ORDDTE", ado::adNumeric, 8, 0}, Number("12345"), ""},  // 1/23/45 is year 1, month 23
        {{"SHPUDT", ado::adNumeric, 8, 0}, Number("1312024"), "01/31/2024"},
        {{"shpudt", ado::adNumeric, 8, 0}, Number("12252023"), "12/25/2023"},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("930"), "09:30AM"},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("2400"), ""},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("0"), ""},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("24"), "12:24AM"},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("5"), "12:05AM"},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("60"), ""},
        {{"STRTM", ado::adNumeric, 4, 0}, Number("-24"), ""},
        {{"StrTm", ado::adNumeric, 4, 0}, Number("1745"), "05:45PM"},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("1230"), "12:30:00PM"},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("123045"), "12:30:45PM"},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("93000"), "9:30:00AM"},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("0"), ""},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("24"), "12:24:00AM"},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("59"), "12:59:00AM"},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("-24"), ""},
        {{"ENDTIM", ado::adNumeric, 6, 0}, Number("246000"), ""},
        {{"CUSZIP", ado::adNumeric, 9, 0}, Number("123456789"), "12345-6789"},
        {{"CUSZIP", ado::adNumeric, 9, 0}, Number("12345"), "00001-2345"},
        {{"CUSZP", ado::adNumeric, 9, 0}, Number("972041234"), "97204-1234"},
        {{"ACCTNO", ado::adNumeric, 10, 0}, Number("5035550142"), "(503)555-0142"},
        {{"AMOUNT", ado::adNumeric, 9, 2}, Number("1234.5"), "$1,234.50"},
        {{"AMOUNT", ado::adNumeric, 9, 2}, Number("-250.75"), "($250.75)"},
        {{"AMOUNT", ado::adNumeric, 9, 2}, Variant::Null(), ""},
        {{"CUSNAM", ado::adChar, 255, 255, 10}, Variant("Harbor    "), "Harbor    "},
        {{"RATE", ado::adDouble, 15, 255}, Variant(0.125), "0.125"},
        {{"PRICE", ado::adNumeric, 7, 3}, Number("12.500"), "12.5"},
        {{"NOTES", ado::adVarChar, 255, 255}, Variant("Pays by the tenth"), "Pays by the tenth"},
    };
    // The failure message carries the field name and the value, so a failing case can be found
    // among the others.
    for (const ValueCase& c : cases) {
        EXPECT_EQ(Load(c.Field, c.Value), c.Text) << c.Field.Name << " " << runtime::CStr(c.Value);
    }
}

// Money, ZIP codes and telephone numbers held as decimals are written exactly as the runtime's Format writes
// them with the rule's format, at every size, scale and sign: rounding halves away from zero, groups of
// thousands, parentheses below zero, zero-filled digits, and values too long for their shape.
TEST_F(DataGridFieldFormattingTest, DecimalsAreWrittenAsTheirRulesFormatWritesThem) {
    // A mantissa beyond 64 bits: UINT64_MAX times 1000 plus 999 needs the 128-bit type.
    const runtime::UInt128 big = runtime::UInt128{UINT64_MAX} * 1000 + 999;
    // The mantissas sit at rounding halves (4, 5, 49, 50, 51), at digit-count edges (999/1000,
    // 999999999/1000000000), at the shapes' own examples, and at the 64-bit limit and past it.
    const std::vector<runtime::UInt128> mantissas = {0,        1,          4,          5,           9,
                                                     49,       50,         51,         99,          100,
                                                     999,      1000,       99999,      123456789,   972041234,
                                                     999999999, 1000000000, 5035550142, 99999999999, UINT64_MAX,
                                                     big};
    // Each rule pairs a field that triggers the rule with the runtime format whose output the
    // writer must match exactly.
    const struct {
        ado::FieldInfo Field;
        const char* Format;
    } rules[] = {
        {{"AMOUNT", ado::adNumeric, 11, 2}, "Currency"},
        {{"CUSZIP", ado::adNumeric, 9, 0}, "00000-0000"},
        {{"CUSPHN", ado::adNumeric, 10, 0}, "(000)000-0000"},
    };
    for (const auto& rule : rules) {
        for (const runtime::UInt128 mantissa : mantissas) {
            // Scale 28 is the largest scale a decimal holds, so every mantissa is also tried as a
            // pure fraction.
            for (const int scale : {0, 1, 2, 3, 4, 9, 28}) {
                for (const bool negative : {false, true}) {
                    // The value is mantissa / 10^scale, negated when asked: mantissa 5 at scale 1
                    // is 0.5, or -0.5.
                    const Variant value(runtime::Decimal::FromParts(mantissa, scale, negative));
                    ado::RecordsetPtr rs = testing::MakeRecordset({rule.Field}, {{value}});
                    // The writer is built straight from the recordset's field, so the text is
                    // checked without a grid in between.
                    const FieldWriter writer(rs->Fields().Item(0), rule.Field.Name);
                    const std::optional<FieldWriter::CellText> text = writer.Text();
                    // Every value under these rules must give some text; a missing one stops the
                    // test rather than dereferencing an empty optional.
                    ASSERT_TRUE(text);
                    EXPECT_EQ(text->Text, runtime::Format(value, rule.Format))
                        << rule.Field.Name << " " << runtime::CStr(value);
                    // What the writer says the cell shows is what the column's format shows of its text.
                    if (!text->ShownUnder.empty()) {
                        // Formatting the written text again under ShownUnder must give exactly the
                        // text the writer reports as shown.
                        EXPECT_EQ(runtime::Format(Variant(text->Text), text->ShownUnder), text->Shown()) << text->Text;
                    }
                }
            }
        }
    }
}

// A host that changes a column's format while the rows arrive (at the first cell it hears of).
class FormatChanger : public __DataGrid {
public:
    // Keeps a reference to the grid, so the grid must outlive the changer.
    FormatChanger(flexgrid::FlexGrid& grid, std::string format) : grid_(grid), format_(std::move(format)) {}
    // Fixed (header) rows are skipped. Once changed_ is set, later cells of the same load leave
    // the format alone.
    void CellChanged(int32_t Row, int32_t Col) override {
        if (Row < grid_.FixedRows() || changed_) return;
        changed_ = true;
        grid_.ColFormat(Col, format_);
    }

private:
    flexgrid::FlexGrid& grid_;
    std::string format_;
    // Set at the first data cell, so each instance changes the format at most once.
    bool changed_ = false;
};

// A loaded column is as wide as what its cells show in the column's format at the fit, as it is when the
// host writes the same texts into the column and fits it: times that show their hour without the
// written leading zero, dates, money, and a column whose format a handler changes during the load.
TEST_F(DataGridFieldFormattingTest, ALoadedColumnFitsWhatItsCellsShow) {
    // One width case: the field, the values loaded into it one per row, and an optional format
    // that a handler applies in the middle of the load.
    struct Case {
        ado::FieldInfo Field;
        std::vector<Variant> Values;
        std::string FormatDuringLoad;  // empty: none
    };
    const std::vector<Case> cases = {
        {{"STRTM", ado::adNumeric, 4, 0}, {Number("930"), Number("105")}, ""},  // "09:30AM" shows "9:30AM"
        {{"STRTM", ado::adNumeric, 4, 0}, {Number("930"), Number("105")}, "hh:nnAMPM"},
        {{"STRTM", ado::adNumeric, 4, 0}, {Number("1745"), Number("1200")}, ""},
        {{"StrTm", ado::adNumeric, 4, 0}, {Number("930")}, ""},  // a column without a format shows "09:30AM"
        {{"ENDTIM", ado::adNumeric, 6, 0}, {Number("93000"), Number("123045")}, ""},
        {{"ENDTIM", ado::adNumeric, 6, 0}, {Number("93000")}, "hh:nn:ss"},
        {{"ORDDTE", ado::adNumeric, 8, 0}, {Number("20240131"), Number("12345")}, ""},
        {{"SHPUDT", ado::adNumeric, 8, 0}, {Number("1312024")}, "yyyy-mm-dd"},
        {{"AMOUNT", ado::adNumeric, 9, 2}, {Number("1234567.5"), Number("-250.75")}, ""},
        {{"AMOUNT", ado::adNumeric, 9, 2}, {Number("-250.75"), Number("9.5")}, "#,##0.0"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Variant>> rows;
        for (const Variant& value : c.Values) rows.push_back({value});
        ado::RecordsetPtr rs = testing::MakeRecordset({c.Field}, rows);
        control->Cols(grid.FixedCols());
        // A changer is made for every case, but it is advised only when a format is given. It is
        // unadvised before the loop leaves its scope, so the control never holds a pointer to a
        // destroyed handler.
        FormatChanger changer(grid, c.FormatDuringLoad);
        if (!c.FormatDuringLoad.empty()) control->Advise(&changer);
        control->LoadRecordset(rs);
        if (!c.FormatDuringLoad.empty()) control->Unadvise(&changer);
        // The width the load itself fitted to, kept before the cells are rewritten.
        const int32_t col = grid.FixedCols(), loaded = grid.ColWidth(col);

        // Each cell is emptied and then given its own text again, the way a host would write it,
        // so the refit below measures host-written texts.
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const std::string text = grid.TextMatrix(row, col);
            grid.TextMatrix(row, col, "");
            grid.TextMatrix(row, col, text);
        }
        // Fits the column again over the rewritten cells; the load's width must equal this one.
        control->AutoSize(-1, -1, false, 0);
        EXPECT_EQ(loaded, grid.ColWidth(col)) << c.Field.Name << " " << runtime::CStr(c.Values.front()) << " "
                                              << c.FormatDuringLoad;
    }
}

TEST_F(DataGridFieldFormattingTest, NullIsKeptOutOfCharacterCellsAndRefusedByTheOtherRules) {
    // A character field's null gives an empty cell, not an error.
    EXPECT_EQ(Load({"CUSCTY", ado::adChar, 255, 255, 20}, Variant::Null()), "");
    for (const ado::FieldInfo& field : std::vector<ado::FieldInfo>{{"NOTES", ado::adVarChar, 255, 255},
                                                                    {"ORDDTE", ado::adNumeric, 8, 0},
                                                                    {"CUSZIP", ado::adNumeric, 9, 0},
                                                                    {"CUSPHN", ado::adNumeric, 10, 0}}) {
        ado::RecordsetPtr rs = testing::MakeRecordset({field}, {{Variant::Null()}});
        // A null in a varchar, date, ZIP or phone field fails the whole load with
        // InvalidUseOfNull, and the recordset is left open.
        EXPECT_EQ(testing::ErrorOf([&] { control->LoadRecordset(rs); }), runtime::err::InvalidUseOfNull) << field.Name;
        EXPECT_EQ(rs->State(), ado::adStateOpen) << "a failed load leaves the recordset open";
    }
    // 3000000000 is above 2147483647, so it does not fit the 32-bit number the date rule reads and
    // the load fails with Overflow.
    ado::RecordsetPtr big = testing::MakeRecordset({{"ORDDTE", ado::adNumeric, 8, 0}}, {{Number("3000000000")}});
    EXPECT_EQ(testing::ErrorOf([&] { control->LoadRecordset(big); }), runtime::err::Overflow);
}

TEST_F(DataGridFieldFormattingTest, AFailedValueNamesItsFieldAndRecordWithTheRuntimesNumberAndText) {
    struct Case {
        ado::FieldInfo Field;
        Variant Bad;
        int32_t Number;
    };
    const std::vector<Case> cases = {
        {{"NOTES", ado::adVarChar, 255, 255}, Variant::Null(), runtime::err::InvalidUseOfNull},
        {{"ORDDTE", ado::adNumeric, 8, 0}, Number("3000000000"), runtime::err::Overflow},
        {{"STRTM", ado::adNumeric, 4, 0}, Variant("half past nine"), runtime::err::TypeMismatch},
    };
    for (const Case& c : cases) {
        // Each bad value is tried with fields loaded as columns and again as rows; the error has
        // to name the same field and record in both layouts.
        for (LoadFieldsSettings loadFields : {dgLoadAsColumns, dgLoadAsRows}) {
            control->LoadFields(loadFields);
            // The bad value comes third, after two good ones, so the record number in the error is
            // 1-based: the third record is "record 3".
            ado::RecordsetPtr rs = testing::MakeRecordset({{"ID", ado::adInteger, 10, 255}, c.Field},
                                                          {{Variant(int32_t{1}), Number("930")},
                                                           {Variant(int32_t{2}), Number("1000")},
                                                           {Variant(int32_t{3}), c.Bad}});
            try {
                control->LoadRecordset(rs);
                // Reached only if the load did not throw, which is a failure in every case.
                ADD_FAILURE() << c.Field.Name << " loaded";
            } catch (const runtime::Error& failure) {
                EXPECT_EQ(failure.Number(), c.Number) << c.Field.Name;
                // The description is the runtime's own text for that error number.
                EXPECT_EQ(failure.Description(), runtime::Error(c.Number).Description()) << c.Field.Name;
                EXPECT_EQ(failure.Source(), "DataGrid: field " + c.Field.Name + " of record 3") << loadFields;
            }
        }
    }
    // Leaves the control back in the columns layout after the last case.
    control->LoadFields(dgLoadAsColumns);
}

// A library file's whole numbers are read as numbers rather than as values: under every rule, each cell
// holds and shows what it does when a host's recordset gives the same values, and each column is as wide.
TEST_F(DataGridFieldFormattingTest, ALibraryFilesWholeNumbersShowAsTheirValuesDo) {
    // A library file with edge values in every column: invalid dates such as 20230229, times of
    // 2400 and 60, a negative ZIP, 2147483648 in an INTEGER column, and a quoted '7' in a decimal
    // column.
    testing::LoadingDatabase files(std::vector<std::pair<std::string, std::string>>{{"QZTDTA", R"(
CREATE TABLE QZTDTA.NUMS ("ORDDTE" DECIMAL(8,0), "SHPUDT" DECIMAL(8,0), "STRTM" DECIMAL(4,0), "CUSZIP" DECIMAL(9,0),
    "CUSPHN" DECIMAL(10,0), "QTY" DECIMAL(7,0), "RATE" DECIMAL(5,1), "N" INTEGER, "S" SMALLINT, "B" BIGINT);
INSERT INTO QZTDTA.NUMS VALUES
    (20240131, 1312024, 930, 972041234, 5035550100, 12, 12, 7, -3, 9000000000),
    (0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    (12345, 12252023, 2400, 1234567890, 12345678901, -5, 2.5, -2147483648, 32767, -9000000000),
    (20230229, 99999999, 60, -97204, -1, 9999999, -0.5, 2147483647, -32768, 1),
    (1000101, 2292024, 5, 1, 99999, 1, 1.0, 2147483648, 1, -1),
    (99991231, 10000101, 2359, 999999999, 9999999999, -9999999, '7', -1, 0, 0))"}});
    const std::string sql = "SELECT * FROM QZTDTA.NUMS";
    // Lists each column's width, then each cell as its stored text and its displayed text, so the
    // two loads compare cell by cell and width by width.
    auto shown = [&] {
        std::vector<std::string> cells;
        for (int32_t col = grid.FixedCols(); col < grid.Cols(); ++col) {
            cells.push_back(std::to_string(grid.ColWidth(col)));
            for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row)
                cells.push_back(grid.TextMatrix(row, col) + " | " +
                                runtime::CStr(grid.Cell(flexgrid::flexcpTextDisplay, row, col)));
        }
        return cells;
    };
    // First load: the grid runs the SQL against the library file itself.
    control->LoadSQL(sql);
    const std::vector<std::string> read = shown();

    // Second load: the same query is run directly, and its field shapes and values are copied into
    // a built recordset, as a host would hand them over.
    suite::DatabaseQuery query;
    int32_t affected = 0;
    std::string text = sql;
    query.Execute(text, Variant::Missing(), true, true, affected);
    ado::Recordset& rs = *query.Recordset();
    std::vector<ado::FieldInfo> fields;
    for (int32_t i = 0; i < rs.Fields().Count(); ++i) {
        const ado::Field& f = *rs.Fields().Item(i);
        fields.push_back({f.Name(), f.Type(), f.Precision(), f.NumericScale(), f.DefinedSize()});
    }
    std::vector<std::vector<Variant>> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        rows.emplace_back();
        for (int32_t i = 0; i < rs.Fields().Count(); ++i) rows.back().push_back(rs.Fields().Item(i)->Value());
    }
    // The columns from the SQL load are dropped, so the second load starts from the fixed columns.
    control->Cols(grid.FixedCols());
    ado::RecordsetPtr values = testing::MakeRecordset(fields, rows);
    control->LoadRecordset(values);
    // Both loads must hold, show and size every cell the same.
    EXPECT_EQ(read, shown());
    // Anchors the comparison: the first ORDDTE value 20240131 must have gone through the date rule
    // in both loads.
    EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), grid.FixedCols()), "01/31/2024");
}

// Dates and times written straight from the number's digits read exactly as the mask and date reader
// read them: every month and day around the valid ranges, years around the four-digit bounds, numbers
// with digits missing, and every hhmm and many hhmmss numbers, in one load per field.
TEST_F(DataGridFieldFormattingTest, NumericDatesAndTimesMatchTheMaskAndDateReader) {
    namespace dates = modDateTimeFunctions;
    // One sweep per field: all its numbers go into one load, and each row is checked against the
    // expected function for its number.
    struct Sweep {
        ado::FieldInfo Field;
        std::vector<int32_t> Numbers;
        // Read with value_or("") below, so an unwritten cell must read as empty text.
        std::function<std::optional<std::string>(int32_t)> Expected;  // nothing: the cell stays unwritten
    };
    std::vector<int32_t> yearFirst, monthFirst, hhmm, hhmmss;
    for (int32_t year : {0, 99, 100, 999, 1000, 1899, 1900, 2000, 2023, 2024, 2100, 9999})
        for (int32_t month = 0; month <= 13; ++month)
            for (int32_t day = 0; day <= 32; ++day) {
                // Year-first packing: year 2024, month 1, day 31 give 20240131. Months 0 to 13 and
                // days 0 to 32 straddle the valid ranges.
                yearFirst.push_back(year * 10000 + month * 100 + day);
                // Month-first packing: 1*1000000 + 31*10000 + 2024 = 1312024, the SHPUDT value
                // used above.
                monthFirst.push_back(month * 1000000 + day * 10000 + year);
            }
    // Negative, short and all-nines numbers go through both packings.
    for (int32_t n : {-20240131, -1, 1, 12, 123, 1234, 12345, 123456, 99999999}) {
        yearFirst.push_back(n);
        monthFirst.push_back(n);
    }
    // Every hhmm number from -100 to 2500.
    for (int32_t n = -100; n <= 2500; ++n) hhmm.push_back(n);
    // hhmmss numbers in steps of 7 up to 10000, then in steps of 13 up to 250000, to keep one load
    // small.
    for (int32_t n = -100; n <= 10000; n += 7) hhmmss.push_back(n);
    for (int32_t n = 10000; n <= 250000; n += 13) hhmmss.push_back(n);
    const std::vector<Sweep> sweeps = {
        {{"ORDDTE", ado::adNumeric, 8, 0}, yearFirst,
         [](int32_t n) { return runtime::CStr(dates::FormatNumericDate(n, "####/##/##", "MM/dd/yyyy")); }},
        {{"SHPUDT", ado::adNumeric, 8, 0}, monthFirst,
         [](int32_t n) { return runtime::CStr(dates::FormatNumericDate(n, "##/##/####", "MM/dd/yyyy")); }},
        {{"STRTM", ado::adNumeric, 4, 0}, hhmm,
         [](int32_t n) { return dates::FormatNumericTime(static_cast<int16_t>(n), Variant("hh:mmAMPM")); }},
        {{"ENDTIM", ado::adNumeric, 6, 0}, hhmmss, [](int32_t n) -> std::optional<std::string> {
             // Four or fewer digits are taken as hours and minutes with zero seconds: 1230 becomes
             // 123000, read as 12:30:00.
             const int32_t masked = n <= 9999 ? n * 100 : n;
             auto time = dates::ReadMaskedTime(runtime::Format(Variant(masked), "##:##:##"));
             if (!time) return std::nullopt;
             return runtime::Format(Variant(runtime::OleDate{*time}), "h:nn:ssAMPM");
         }},
    };
    for (const Sweep& sweep : sweeps) {
        std::vector<std::vector<Variant>> rows;
        // Each number goes in as a decimal, as a DECIMAL column would supply it.
        for (int32_t n : sweep.Numbers) rows.push_back({Variant(runtime::CDec(Variant(n)))});
        control->Cols(grid.FixedCols());
        ado::RecordsetPtr rs = testing::MakeRecordset({sweep.Field}, rows);
        control->LoadRecordset(rs);
        // One data row per number, so row i can be matched to Numbers[i].
        ASSERT_EQ(grid.Rows(), grid.FixedRows() + static_cast<int32_t>(rows.size()));
        for (size_t i = 0; i < sweep.Numbers.size(); ++i) {
            const int32_t n = sweep.Numbers[i];
            EXPECT_EQ(grid.TextMatrix(grid.FixedRows() + static_cast<int32_t>(i), grid.FixedCols()),
                      sweep.Expected(n).value_or(""))
                << sweep.Field.Name << " " << n;
        }
    }
}

// One column case: the field, and the key, alignment, data type and format its column must get.
struct ColumnCase {
    ado::FieldInfo Field;
    std::string Key;
    int32_t Alignment;
    int32_t DataType;
    std::string Format;
};

TEST_F(DataGridFieldFormattingTest, ColumnsAreKeyedTypedAlignedAndFormatted) {
    // The last case checks that the quotes are dropped from "Order Date" and that its key becomes
    // ORDER_DATE.
    const std::vector<ColumnCase> cases = {
        {{"ORDDTE", ado::adNumeric, 8, 0}, "ORDDTE", flexAlignRightCenter, flexDTDate, "MM/dd/yyyy"},
        {{"CUSNAM", ado::adChar, 255, 255, 30}, "CUSNAM", flexAlignRightCenter, flexDTDate, "MM/dd/yyyy"},
        {{"STRTM", ado::adNumeric, 4, 0}, "STRTM", flexAlignRightCenter, flexDTDate, "h:nnAMPM"},
        {{"ENDTIM", ado::adDecimal, 6, 0}, "ENDTIM", flexAlignRightCenter, flexDTDate, "h:nn:ssAMPM"},
        {{"StrTm", ado::adNumeric, 4, 0}, "STRTM", flexAlignRightCenter, flexDTLong, "keep"},
        {{"AMOUNT", ado::adNumeric, 9, 2}, "AMOUNT", flexAlignRightCenter, flexDTCurrency, "Currency"},
        {{"RATE", ado::adDouble, 15, 255}, "RATE", flexAlignRightCenter, flexDTLong, "keep"},
        {{"NOTES", ado::adVarChar, 255, 255}, "NOTES", flexAlignLeftCenter, flexDTString, "keep"},
        {{"SHIPPED", ado::adDBDate, 255, 255}, "SHIPPED", flexAlignLeftCenter, flexDTString, "keep"},
        {{"\"Order Date\"", ado::adNumeric, 8, 0}, "ORDER_DATE", flexAlignRightCenter, flexDTDate, "MM/dd/yyyy"},
    };
    std::vector<ado::FieldInfo> fields;
    std::vector<Variant> values;
    for (const ColumnCase& c : cases) {
        fields.push_back(c.Field);
        // Text for the character fields, 0 (no date, no time) for the others.
        values.push_back(c.Key == "CUSNAM" || c.Key == "NOTES" || c.Key == "SHIPPED" ? Variant("x") : Variant(int32_t{0}));
    }
    // A format the host gave before stays where the rules set none.
    control->Cols(grid.FixedCols() + static_cast<int32_t>(cases.size()));
    // Every column, fixed ones included, starts with the format "keep", so a column the rules
    // leave alone is seen to keep it.
    for (int32_t col = 0; col < control->Cols(); ++col) grid.ColFormat(col, "keep");
    // A single record holding one value per case, all in one load.
    ado::RecordsetPtr rs = testing::MakeRecordset(fields, {values});
    control->LoadRecordset(rs);

    // The load must leave exactly one column per field after the fixed ones.
    ASSERT_EQ(grid.Cols(), grid.FixedCols() + static_cast<int32_t>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const int32_t col = grid.FixedCols() + static_cast<int32_t>(i);
        const ColumnCase& c = cases[i];
        EXPECT_EQ(grid.ColKey(col), c.Key) << c.Field.Name;
        // The header row shows the field name with its quotes removed.
        EXPECT_EQ(grid.TextMatrix(0, col), runtime::Replace(c.Field.Name, "\"", "")) << c.Field.Name;
        EXPECT_EQ(grid.ColAlignment(col), c.Alignment) << c.Field.Name;
        EXPECT_EQ(grid.ColDataType(col), c.DataType) << c.Field.Name;
        EXPECT_EQ(grid.ColFormat(col), c.Format) << c.Field.Name;
        // Every header cell is bold.
        EXPECT_TRUE(runtime::CBool(grid.Cell(flexcpFontBold, 0, col))) << c.Field.Name;
    }
}

TEST(DateTimeFunctionsTest, NumericDatesAndTimesReadInTheMasksOrder) {
    namespace dates = modDateTimeFunctions;
    // 2024 is a leap year, so February 29 is a date; in 2023 the same day gives an empty result.
    EXPECT_EQ(runtime::CStr(dates::FormatNumericDate(20240229, "####/##/##", "MM/dd/yyyy")), "02/29/2024");
    EXPECT_TRUE(dates::FormatNumericDate(20230229, "####/##/##", "MM/dd/yyyy").IsEmpty());
    EXPECT_TRUE(dates::FormatNumericDate(991231, "####/##/##", "").IsEmpty());  // year 99
    // Month-first mask: 12311999 is read as month 12, day 31, year 1999, and an empty output
    // format returns a date value, not text.
    const Variant date = dates::FormatNumericDate(12311999, "##/##/####", "");
    ASSERT_EQ(date.VarType(), runtime::vbDate);
    EXPECT_EQ(runtime::Year(date), 1999);
    EXPECT_EQ(runtime::Day(date), 31);
    // 1205 is read as 12:05, which is afternoon, and gives 12:05PM.
    EXPECT_EQ(dates::FormatNumericTime(1205, Variant("h:nnAMPM")), "12:05PM");
    EXPECT_EQ(dates::FormatNumericTime(5, Variant("h:nnAMPM")), "12:05AM");  // ":5", no hours
    EXPECT_EQ(dates::FormatNumericTime(0, Variant("h:nnAMPM")), "");       // ":", no digits
    EXPECT_FALSE(runtime::IsDate(Variant(":24"))) << "only the numeric-time masks read missing hours as zero";
    // A negative time and a minute of 60 both give empty text.
    EXPECT_EQ(dates::FormatNumericTime(-930, Variant("h:nnAMPM")), "");
    EXPECT_EQ(dates::FormatNumericTime(1260, Variant("h:nnAMPM")), "");
}

}  // namespace
}  // namespace orvex::datagrid
