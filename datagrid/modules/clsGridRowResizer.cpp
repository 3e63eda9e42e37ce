/*
 * Fits grid row heights to wrapped text in two ways. AdjustRowHeight copies one cell's font,
 * width, text and current height onto a private 2 x 2 measuring grid, lets that grid auto-size its
 * one data row, and copies the height back. AdjustRowHeights runs the target's own AutoSize over a
 * whole column and then puts the header rows' heights back. Both paths put the open editor's typed
 * text into the current cell while they work and restore the saved text afterwards. The measuring
 * grid is created and set up once, in the constructor, and every later call reuses it.
 */
#include "datagrid/modules/clsGridRowResizer.h"

#include <vector>

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using flexgrid::FlexGrid;
using runtime::Variant;

namespace {
// The extra space of a fit: two pixels in twips.
float ExtraSpace() { return static_cast<float>(2 * forms::Screen().TwipsPerPixelY()); }

// The text being typed, when the grid's editor is open and holds any.
bool HasEditText(FlexGrid& grid) { return grid.EditWindow() != 0 && !grid.EditText().empty(); }
}  // namespace

clsGridRowResizer::clsGridRowResizer() {
    // A null result and an object that is not a FlexGrid both end in error 429 on the next line.
    measureGrid_ = std::dynamic_pointer_cast<FlexGrid>(forms::CreateObject("VSFlexGrid.VSFlexGridADO"));
    if (!measureGrid_) runtime::Raise(runtime::err::CannotCreateObject);
    InitMeasureGrid();
}

void clsGridRowResizer::InitMeasureGrid() {
    FlexGrid& grid = *measureGrid_;
    modSetGridDefaultColor::SetGridDefaultColor(grid, false);
    // One fixed row and one fixed column leave cell (1, 1) as the only data cell, and every
    // measurement writes into it.
    grid.FixedRows(1);
    grid.FixedCols(1);
    grid.Rows(2);
    grid.Cols(2);
    // Auto-sizing changes heights, not widths, so the width copied from the target stays fixed and
    // the text wraps inside it.
    grid.AutoSizeMode(flexgrid::flexAutoSizeRowHeight);
    grid.WordWrap(true);
}

void clsGridRowResizer::AdjustRowHeight(FlexGrid& target, int32_t row, int32_t col, const std::string& text) {
    FlexGrid& grid = *measureGrid_;
    const std::string savedText = target.Text();
    // The current cell briefly takes the editor's text; savedText is written back once the height
    // is set.
    if (HasEditText(target)) target.Text(target.EditText());

    // The font goes both to the whole grid and to cell (1, 1), so the measured text uses the
    // target cell's font.
    const Variant font = target.Cell(flexgrid::flexcpFont, row, col);
    grid.Font(std::dynamic_pointer_cast<runtime::StdFont>(font.AsObject()));
    grid.SetCell(flexgrid::flexcpFont, 1, 1, font);
    grid.ColWidth(1, runtime::CLng(target.Cell(flexgrid::flexcpWidth, row, col)));
    grid.TextMatrix(1, 1, text);
    // Measuring starts from the target row's present height.
    grid.RowHeight(1, target.RowHeight(row));
    // ExtraSpace adds two pixels to the fitted height; at 15 twips per pixel that is 30 twips.
    grid.AutoSize(1, std::nullopt, false, ExtraSpace());
    // A row of height 0 is a deleted record and stays hidden.
    const int32_t height = target.RowHeight(row);
    // The height is written only when it differs, so an unchanged row is not set again.
    if (height != 0 && grid.RowHeight(1) != height) target.RowHeight(row, grid.RowHeight(1));

    target.Text(savedText);
}

void clsGridRowResizer::AdjustRowHeights(FlexGrid& target, int32_t col) {
    // Redraw and the header heights are saved first because the column AutoSize below can also
    // resize fixed rows.
    const flexgrid::RedrawSettings savedRedraw = target.Redraw();
    std::vector<int32_t> headerHeights;
    for (int32_t row = 0; row < target.FixedRows(); ++row) headerHeights.push_back(target.RowHeight(row));

    // With redraw off, the many height changes paint once, when the setting saved above is put
    // back at the end.
    target.Redraw(flexgrid::flexRDNone);
    if (target.AutoSizeMode() != flexgrid::flexAutoSizeRowHeight) target.AutoSizeMode(flexgrid::flexAutoSizeRowHeight);

    const std::string savedText = target.Text();
    if (HasEditText(target)) target.Text(target.EditText());
    target.AutoSize(col, std::nullopt, false, ExtraSpace());
    // The saved text is restored only when the current cell is a data cell, not a fixed one.
    if (target.Col() >= target.FixedCols() && target.Row() >= target.FixedRows()) target.Text(savedText);

    for (int32_t row = 0; row < static_cast<int32_t>(headerHeights.size()); ++row) {
        if (target.RowHeight(row) != headerHeights[static_cast<size_t>(row)]) {
            target.RowHeight(row, headerHeights[static_cast<size_t>(row)]);
        }
    }
    target.Redraw(savedRedraw);
}

}  // namespace orvex::datagrid
