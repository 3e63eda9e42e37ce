#pragma once
#include <cstdint>
#include <string>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/StdPicture.h"

// Plain routines that add rows and columns to any grid.
namespace orvex::datagrid::modGridFunctions {

// Inserts the tab-separated gridText as row `row` (Rows appends; a negative row goes to the grid as it
// is), with its outline level and subtotal flag, the level's back colour from GridLevelColors and, when
// given, a picture in column 0. With an outline bar the whole row is coloured and levels above 8 are
// white; without one the fixed columns keep their colour. A level outside the table fails with error 9
// after the row is in.
void AddGridRow(flexgrid::FlexGrid& grid, const std::string& gridText, int32_t row, int16_t rowOutlineLevel,
                bool isSubtotal, const runtime::StdPicturePtr& prmImage);

// Appends a column with its key, data type, alignment and hidden flag, the header caption when one is
// given and the width when it is above 0.
void AddGridColumn(flexgrid::FlexGrid& grid, const std::string& colKey, int32_t colDataType, int32_t colAlignment,
                   const std::string& header, int16_t colWidth, bool colHidden);

}  // namespace orvex::datagrid::modGridFunctions
