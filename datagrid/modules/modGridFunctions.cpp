#include "datagrid/modules/modGridFunctions.h"

#include "datagrid/modules/modSetGridDefaultColor.h"

namespace orvex::datagrid::modGridFunctions {

using flexgrid::FlexGrid;
using runtime::Variant;

void AddGridRow(FlexGrid& grid, const std::string& gridText, int32_t row, int16_t rowOutlineLevel, bool isSubtotal,
                const runtime::StdPicturePtr& prmImage) {
    grid.AddItem(gridText, row);
    grid.RowOutlineLevel(row, rowOutlineLevel);
    grid.IsSubtotal(row, isSubtotal);
    if (grid.OutlineBar() != flexgrid::flexOutlineBarNone) {
        int32_t color = rowOutlineLevel > 8 ? 0xFFFFFF : modSetGridDefaultColor::GridLevelColor(rowOutlineLevel);
        grid.SetCell(flexgrid::flexcpBackColor, row, 0, row, grid.Cols() - 1, Variant(color));
    } else {
        int32_t color = modSetGridDefaultColor::GridLevelColor(rowOutlineLevel);
        grid.SetCell(flexgrid::flexcpBackColor, row, grid.FixedCols(), row, grid.Cols() - 1, Variant(color));
    }
    if (prmImage) grid.SetCell(flexgrid::flexcpPicture, row, 0, Variant(prmImage));
}

void AddGridColumn(FlexGrid& grid, const std::string& colKey, int32_t colDataType, int32_t colAlignment,
                   const std::string& header, int16_t colWidth, bool colHidden) {
    grid.Cols(grid.Cols() + 1);
    const int32_t col = grid.Cols() - 1;
    grid.ColKey(col, colKey);
    grid.ColDataType(col, colDataType);
    grid.ColAlignment(col, colAlignment);
    grid.ColHidden(col, colHidden);
    if (!header.empty()) grid.TextMatrix(0, col, header);
    if (colWidth > 0) grid.ColWidth(col, colWidth);
}

}  // namespace orvex::datagrid::modGridFunctions
