#pragma once
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"

// Date helpers for grid cells and the grid's cell editor.
namespace orvex::datagrid::modGridDateFunctions {

// Completes the text of the open editor of a date cell: an empty date becomes "00/00/0000", a date
// typed as month and day only ("12/31/" and four blanks) gets the current year when that makes a date.
// Anything else stays as typed.
void CompleteDateEdit(flexgrid::FlexGrid& grid);

// Writes a numeric date (such as the YYYYMMDD number 20240315 under the mask "####/##/##") into the
// cell in the column's own format; a number that makes no date leaves the cell as it was.
void SetGridDate(flexgrid::FlexGrid& grid, int32_t inputDate, int32_t row, int32_t col,
                 const std::string& inputFormat);

}  // namespace orvex::datagrid::modGridDateFunctions
