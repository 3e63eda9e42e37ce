// A sample host of the data grid control: places a DataGrid on a form and loads it from the suite's
// database through the control's loading methods. On a desktop each screen is a window of its own,
// open until the person closes it; on the console the program prints what a person would see in the
// grid.
//
//   gridhost [--picture PNG] [--report-selection] [SQL]
//
// --picture draws the orders window (or the window of the SQL given) into a PNG file and ends, on a
// desktop or Qt's offscreen platform (scripts/readme-pictures.sh). --report-selection prints a line
// on standard output each time the person moves a grid's selection: "<window>: row R col C to row R2
// col C2 (<text of the current row>)".
//
// In each window Ctrl+C copies the selected rows to the desktop's clipboard, as text and as RTF.
//
// Without SQL it shows the sample screens: the customer list, the orders as an outline, the
// customers of a stored procedure with the procedure's own captions, and one customer loaded as rows
// with the catalog's field texts. With SQL it loads the rows of that text. The database is the one
// configured for the suite: the ODBC data source of ORVEX_ODBC or of the per-user setting
// "ConnectionString", else the folder that ORVEX_DATABASE names, else the bundled sample database.
// Field names are written quoted, so they keep their upper case on a database that folds unquoted
// names to lower case.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "datagrid/DataGrid.h"
#include "platform/forms/Application.h"
#include "platform/desktop/DesktopDriver.h"
#include "platform/desktop/ProgramDriver.h"
#include "platform/forms/ConsoleDriver.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorText.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/StoredProcedureCommand.h"

namespace {

using orvex::datagrid::DataGrid;
using orvex::runtime::Variant;

constexpr const char* ProtectedMark = "*";

Variant ArrayOf(std::vector<Variant> items) {
    return Variant(orvex::runtime::VariantArray::FromList(std::move(items)));
}

std::string Cell(const DataGrid& grid, int32_t row, int32_t col) {
    return orvex::runtime::CStr(grid.Cell(orvex::datagrid::flexcpTextDisplay, row, col));
}

// Prints the visible columns that hold text as a table: the header row, then every data row with its first column
// indented by its outline level; a protected cell is followed by the mark.
void PrintGrid(const std::string& title, const DataGrid& grid) {
    std::vector<int32_t> cols;
    for (int32_t col = 0; col < grid.Cols(); ++col) {
        bool hasText = false;
        for (int32_t row = 0; row < grid.Rows() && !hasText; ++row) hasText = !grid.TextMatrix(row, col).empty();
        if (!grid.ColHidden(col) && hasText) cols.push_back(col);
    }
    std::vector<std::vector<std::string>> lines;
    for (int32_t row = 0; row < grid.Rows(); ++row) {
        if (grid.RowHidden(row)) continue;
        std::vector<std::string> line;
        for (size_t k = 0; k < cols.size(); ++k) {
            std::string text = Cell(grid, row, cols[k]);
            if (row >= grid.FixedRows()) {
                if (k == 0) text = std::string(2 * static_cast<size_t>(std::max<int16_t>(grid.RowOutlineLevel(row), 0)), ' ') + text;
                const int32_t foreColor = orvex::runtime::CLng(grid.Cell(orvex::datagrid::flexcpForeColor, row, cols[k]));
                if (foreColor == grid.ForeColorProtected() && !text.empty()) text += ProtectedMark;
            }
            line.push_back(text);
        }
        lines.push_back(line);
    }
    std::vector<int64_t> widths(cols.size(), 0);
    for (const auto& line : lines) {
        for (size_t k = 0; k < line.size(); ++k) widths[k] = std::max(widths[k], orvex::runtime::Len(line[k]));
    }
    std::cout << "== " << title << " ==\n";
    if (grid.Rows() == grid.FixedRows()) {
        std::cout << "(no record)\n\n";
        return;
    }
    for (const auto& line : lines) {
        std::string out;
        for (size_t k = 0; k < line.size(); ++k) {
            const std::string pad = orvex::runtime::Space(widths[k] - orvex::runtime::Len(line[k]));
            // The first column carries the outline's indentation, so it is never right-aligned.
            const bool right = k > 0 && grid.ColAlignment(cols[k]) == orvex::datagrid::flexAlignRightCenter;
            out += (k ? " | " : "") + (right ? pad + line[k] : line[k] + pad);
        }
        std::cout << orvex::runtime::RTrim(out) << '\n';
    }
    std::cout << '\n';
}

// A load sets the formats of the columns whose fields have one and leaves the others as they were:
// a screen that reuses the control for other fields starts from fresh columns.
void NewScreen(DataGrid& grid) { grid.Cols(grid.FixedCols()); }

// The orders as an outline: orders and their lines (a Null in a decimal field would fail the load, so the
// item text of an order, which has none, is given as empty text). The host lets the person change the
// item text of an order line: those cells lose the protected mark.
void LoadOrders(DataGrid& grid) {
    NewScreen(grid);
    grid.LoadStart();
    grid.LoadSQL("SELECT \"LVL\", \"ORDNO\", COALESCE(\"ITEM\", '') AS \"ITEM\", \"PRICE\", \"ORDDTE\", "
                 "\"SHPUDT\", \"STRTM\", \"ENDTIM\" FROM QZTDTA.ORDHIST WHERE \"LVL\" > 0 "
                 "ORDER BY \"ORDNO\", \"LINNO\"",
                 Variant::Missing(),
                 ArrayOf({Variant(""), Variant("Level"), Variant("Order"), Variant("Item"), Variant("Amount"),
                          Variant("Ordered"), Variant("Shipped"), Variant("Start"), Variant("End")}),
                 "LVL");
    grid.LoadFinish();
    const int32_t item = grid.ColIndex("ITEM");
    for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.RowOutlineLevel(row) == 2) {
            Variant unprotected(grid.ForeColorUnprotected());
            grid.Cell(orvex::datagrid::flexcpForeColor, row, item, unprotected);
        }
    }
}

void LoadCustomers(DataGrid& grid) {
    NewScreen(grid);
    grid.LoadStart();
    grid.LoadSQL("SELECT \"CUSNO\", \"CUSNAM\", \"CUSCTY\", \"CUSZIP\", \"CRTDTE\", \"LSTUDT\", \"OPNTM\", "
                 "\"CLSTIM\", \"CRDLMT\" FROM QZTDTA.CUSTMAST ORDER BY \"CUSNO\"");
    grid.LoadFinish(true, false);
}

// The procedure's captions name its fields from column 0: the grid shows no fixed column for it.
void LoadProcedure(DataGrid& grid) {
    orvex::suite::StoredProcedureCommand procedure("QZTDTA.GETCUSTOMERS");
    NewScreen(grid);
    grid.FixedCols(0);
    grid.LoadStart();
    grid.LoadStoredProcedure(procedure, ArrayOf({Variant(int32_t{1003})}));
    grid.LoadFinish(true, false);
    grid.FixedCols(1);
}

// Loaded as rows, the fields' texts go into the fixed column and the values into the one next to it.
void LoadAsRows(DataGrid& grid) {
    NewScreen(grid);
    grid.Cols(grid.FixedCols() + 1);
    grid.TextMatrix(0, 0, "Field");
    grid.TextMatrix(0, 1, "Value");
    grid.LoadFields(orvex::datagrid::dgLoadAsRows);
    grid.LoadStart();
    grid.LoadSQL("SELECT \"CUSNO\", \"CUSNAM\", \"CUSZIP\", \"CUSPHN\", \"CRTDTE\", \"CRDLMT\", "
                 "\"\"\"Order Date\"\"\" FROM QZTDTA.CUSTMAST WHERE \"CUSNO\" = ?",
                 ArrayOf({Variant(int32_t{1001})}));
    grid.LoadFinish(true, false);
    grid.AutoSize(0, 1);  // the fields' texts and their values fit their columns
    grid.LoadFields(orvex::datagrid::dgLoadAsColumns);
}

struct Screen {
    std::string Title;
    std::function<void(DataGrid&)> Load;
};

std::vector<Screen> SampleScreens() {
    return {{"Customers", LoadCustomers},
            {"Orders (" + std::string(ProtectedMark) + " protected)", LoadOrders},
            {"Stored procedure GETCUSTOMERS from customer 1003", LoadProcedure},
            {"Customer 1001 as rows", LoadAsRows}};
}

// A screen on the desktop: a window that the grid fills. Ctrl+C copies the selection; with `report`
// each move of the selection is printed.
class GridWindow : public orvex::forms::Form, private orvex::datagrid::__DataGrid {
public:
    GridWindow(const std::string& title, bool report) : Form("frmGridHost"), report_(report) {
        Caption(title);
        ClientSize(9600, 4800);
        grid.Advise(this);
    }
    ~GridWindow() override { grid.Unadvise(this); }
    void Form_Resize() override {
        if (WindowState() != orvex::forms::vbMinimized) grid.Extender().Move(0, 0, ScaleWidth(), ScaleHeight());
    }
    DataGrid grid{*this, "DataGrid1"};

private:
    static constexpr int16_t KeyC = 67, CtrlMask = 2;

    void KeyDown(int16_t& keyCode, int16_t& shift) override {
        if (keyCode == KeyC && shift == CtrlMask) grid.CopySelection(orvex::datagrid::flexcpTextDisplay);
    }
    void SelChange() override {
        if (!report_ || grid.Row() < 0 || grid.Col() < 0) return;
        std::string text;
        for (int32_t col = grid.FixedCols(); col < grid.Cols(); ++col)
            text += (col > grid.FixedCols() ? " " : "") + Cell(grid, grid.Row(), col);
        std::cout << Caption() << ": row " << grid.Row() << " col " << grid.Col() << " to row " << grid.Grid()->RowSel()
                  << " col " << grid.Grid()->ColSel() << " (" << text << ")" << std::endl;
    }

    bool report_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string picture;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "--picture") {
        picture = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const bool report = !arguments.empty() && arguments[0] == "--report-selection";
    if (report) arguments.erase(arguments.begin());
    // An option is one word; SQL text may begin with "--" too, as a comment before the statement.
    const auto isOption = [](const std::string& argument) {
        return argument.starts_with("--") && argument.find_first_of(" \t\r\n") == std::string::npos;
    };
    if (arguments.size() > 1 || (arguments.size() == 1 && isOption(arguments[0]))) {
        std::cerr << "usage: gridhost [--picture PNG] [--report-selection] [SQL]\n";
        return 2;
    }
    const std::vector<Screen> screens =
        arguments.size() == 1 ? std::vector<Screen>{{arguments[0], [sql = arguments[0]](DataGrid& grid) {
                                                        grid.LoadStart();
                                                        grid.LoadSQL(sql);
                                                        grid.LoadFinish(true, false);
                                                    }}}
                              : SampleScreens();
    try {
        std::shared_ptr<orvex::forms::Driver> person = orvex::desktop::ProgramDriver();
        orvex::forms::Application application(person);
        auto* desktop = dynamic_cast<orvex::desktop::DesktopDriver*>(person.get());
        if (desktop == nullptr) {
            auto form = std::make_shared<orvex::forms::Form>("frmGridHost");
            DataGrid grid(*form, "DataGrid1");
            form->Show();
            for (const Screen& screen : screens) {
                screen.Load(grid);
                PrintGrid(screen.Title, grid);
            }
            return 0;
        }
        std::vector<std::shared_ptr<GridWindow>> windows;
        for (const Screen& screen : screens) {
            windows.push_back(std::make_shared<GridWindow>(screen.Title, report));
            windows.back()->Show();
            screen.Load(windows.back()->grid);
        }
        if (!picture.empty()) {
            // The picture shows the orders outline, or the rows of the SQL given.
            desktop->SavePicture(application, *windows[screens.size() > 1 ? 1 : 0], picture);
            return 0;
        }
        windows.clear();
        application.Run();
    } catch (const orvex::runtime::Error& error) {
        std::cerr << "gridhost: " << orvex::runtime::ErrorText(error) << '\n';
        return 1;
    }
    return 0;
}
