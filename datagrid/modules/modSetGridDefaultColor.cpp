/*
 * Loads the per-user grid colour scheme into a per-thread level table and gives grids the standard
 * look. GridLevelColor serves that table to modGridFunctions' row colouring, so
 * SetGridDefaultColor runs on a thread before rows are coloured there. A cell is protected only by
 * its fore colour: ProtectGridCells and ProtectGridColumn paint ForeColorProtected, and
 * ShowGridCellError compares a cell against it to decide whether to reopen the editor.
 */
#include "datagrid/modules/modSetGridDefaultColor.h"

#include "platform/forms/Interaction.h"
#include "platform/forms/Settings.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid::modSetGridDefaultColor {

using flexgrid::FlexGrid;
using runtime::Variant;

// Level 0 gives "GridLevel1BackColor", level 8 "GridLevel9BackColor".
std::string GridLevelKey(int level) { return "GridLevel" + std::to_string(level + 1) + "BackColor"; }

int32_t ReadGridColor(const std::string& key, int32_t defaultColor) {
    // The default is turned into text, so a missing key passes through the same numeric
    // conversion: 0 becomes "0" and then 0.
    std::string text = forms::GetSetting(GridColorsApp, GridColorsSection, key, std::to_string(defaultColor));
    return forms::SettingNumber(text);
}

LevelColorTable& GridLevelColors() {
    thread_local LevelColorTable table{};
    return table;
}

int32_t GridLevelColor(int level) {
    // Raises rather than indexing past the nine entries.
    if (level < 0 || level > 8) runtime::Raise(runtime::err::SubscriptOutOfRange);
    return GridLevelColors()[static_cast<size_t>(level)];
}

void SetGridDefaults(FlexGrid& grid, bool clearRows) {
    if (grid.FixedRows() > 0) {
        // Skipped without fixed rows, where the range would end at row -1.
        grid.SetCell(flexgrid::flexcpFontBold, 0, 0, grid.FixedRows() - 1, grid.Cols() - 1, Variant(true));
    }
    grid.FocusRect(grid.Editable() != flexgrid::flexEDNone ? flexgrid::flexFocusHeavy : flexgrid::flexFocusNone);
    grid.ScrollTrack(true);
    if (clearRows) grid.Rows(grid.FixedRows());
}

void SetGridDefaultColor(FlexGrid& grid, bool clearRows) {
    LevelColorTable& levels = GridLevelColors();
    int32_t backColor = ReadGridColor("GridBackColor", 0);
    int32_t alternateColor = 0;
    // A missing key and a stored value of 0 or below both pick the built-in scheme.
    if (backColor <= 0) {
        backColor = BuiltInBackColor;
        alternateColor = BuiltInBackColorAlternate;
        // The built-in list has eight entries, so level 8 is set on its own.
        for (size_t level = 0; level < BuiltInLevelColors.size(); ++level) levels[level] = BuiltInLevelColors[level];
        levels[8] = BuiltInLevel8Color;
    } else {
        // With a stored scheme, a missing alternate or level key reads as 0.
        alternateColor = ReadGridColor("GridBackColorAlternate", 0);
        for (int level = 0; level <= 8; ++level) {
            levels[static_cast<size_t>(level)] = ReadGridColor(GridLevelKey(level), 0);
        }
    }
    // An outline grid keeps its back colours, but the level table above is still loaded for its
    // rows.
    if (grid.OutlineBar() == flexgrid::flexOutlineBarNone) {
        grid.BackColor(backColor);
        grid.BackColorAlternate(alternateColor);
    }
    grid.GridColor(grid.BackColorFixed());
    grid.ForeColor(0);
    grid.ForeColorFixed(0);
    SetGridDefaults(grid, clearRows);
}

void ProtectGridCells(FlexGrid& grid) {
    // Without data rows the range would run from FixedRows up to a smaller Rows - 1.
    if (grid.Rows() > grid.FixedRows()) {
        grid.SetCell(flexgrid::flexcpForeColor, grid.FixedRows(), grid.FixedCols(), grid.Rows() - 1, grid.Cols() - 1,
                  Variant(ForeColorProtected));
    }
}

void ProtectGridColumn(FlexGrid& grid, int32_t col) {
    grid.SetCell(flexgrid::flexcpForeColor, grid.FixedRows(), col, grid.Rows() - 1, col, Variant(ForeColorProtected));
}

void SetGridCheckBox(FlexGrid& grid, int32_t row, int32_t col, const Variant& testValue,
                     const Variant& positiveValue) {
    int32_t state = runtime::VariantEquals(testValue, positiveValue) ? flexgrid::flexChecked : flexgrid::flexUnchecked;
    grid.SetCell(flexgrid::flexcpChecked, row, col, Variant(state));
    grid.SetCell(flexgrid::flexcpPictureAlignment, row, col, Variant(int32_t{flexgrid::flexAlignCenterCenter}));
}

void SetDefaultBooleans(FlexGrid& grid, int32_t row) {
    const int32_t lastCol = grid.Cols() - 1;
    for (int32_t col = grid.FixedCols(); col <= lastCol; ++col) {
        if (grid.ColDataType(col) == flexgrid::flexDTBoolean) grid.TextMatrix(row, col, runtime::CStr(Variant(false)));
    }
}

namespace {
// One pointing step whose failure is tolerated: the next step runs all the same.
template <class Step>
void TryStep(Step step) {
    // Only runtime errors are swallowed; any other exception leaves the caller.
    try {
        step();
    } catch (const runtime::Error&) {
    }
}
}  // namespace

void ShowGridCellError(FlexGrid& grid, int32_t row, int32_t col, const std::string& errorMsg,
                       const std::string& messageType, bool reopenEditor) {
    // Each step is tried alone, so a bad row or column skips only the steps that fail and focus
    // still lands on the grid.
    TryStep([&] { grid.SetFocus(); });
    TryStep([&] { grid.Row(row); });
    TryStep([&] { grid.Col(col); });
    TryStep([&] { grid.ShowCell(row, col); });
    TryStep([&] { grid.Select(row, col); });

    if (!errorMsg.empty()) forms::MsgBox(errorMsg, forms::vbOKOnly, messageType);
    // A cell whose fore colour is ForeColorProtected never gets the editor back.
    if (reopenEditor && runtime::CLng(grid.Cell(flexgrid::flexcpForeColor, row, col)) != ForeColorProtected &&
        grid.Editable() == flexgrid::flexEDKbdMouse) {
        // A hidden row is shown first so the editor has a place to open.
        if (grid.RowHidden(row)) grid.RowHidden(row, false);
        // Boolean cells get no text editor; the cell stays selected for its check box.
        if (grid.ColDataType(col) != flexgrid::flexDTBoolean) grid.EditCell();
    }
}

}  // namespace orvex::datagrid::modSetGridDefaultColor
