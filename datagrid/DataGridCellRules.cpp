// Cell protection and editing rules: a protected cell has the protected fore colour, a dead cell the
// dead back colour, and only a visible cell with neither mark may be edited.
#include "datagrid/DataGrid.h"

#include "datagrid/modules/modGridDateFunctions.h"
#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Conversions.h"

namespace orvex::datagrid {

using runtime::Variant;

void DataGrid::ProtectGrid() { modSetGridDefaultColor::ProtectGridCells(*grd); }

void DataGrid::ProtectCol(int32_t Col) { modSetGridDefaultColor::ProtectGridColumn(*grd, Col); }

void DataGrid::ProtectRow(int32_t Row) {
    // Colours the row from the first non-fixed column to the last column as one range. The fixed
    // columns keep their own fore colour.
    grd->SetCell(flexcpForeColor, Row, grd->FixedCols(), Row, grd->Cols() - 1, Variant(ForeColorProtected()));
}

// A cell whose fore or back colour reads as Null is never editable. Otherwise the cell needs all
// of these: its fore colour is not the protected colour, its back colour is not the dead colour,
// its row and column are not hidden, and its row height is above 0. For example, a row that
// DeleteRow left at height 0 fails only the height test, yet it is still refused.
bool DataGrid::IsCellEditable(int32_t Row, int32_t Col) {
    const int32_t protectedColor = ForeColorProtected();
    const int32_t deadColor = BackColorDead();
    const bool rowHidden = grd->RowHidden(Row);
    const bool colHidden = grd->ColHidden(Col);
    const int32_t rowHeight = grd->RowHeight(Row);
    const Variant foreColor = grd->Cell(flexcpForeColor, Row, Col);
    const Variant backColor = grd->Cell(flexcpBackColor, Row, Col);
    if (foreColor.IsNull() || backColor.IsNull()) return false;
    return runtime::CLng(foreColor) != protectedColor && runtime::CLng(backColor) != deadColor && !rowHidden &&
           !colHidden && rowHeight > 0;
}

void DataGrid::DefaultBooleans(int32_t Row) { modSetGridDefaultColor::SetDefaultBooleans(*grd, Row); }

void DataGrid::SetCheckBox(int32_t Row, int32_t Col, const Variant& TestValue, const Variant& PositiveValue) {
    modSetGridDefaultColor::SetGridCheckBox(*grd, Row, Col, TestValue, PositiveValue);
}

void DataGrid::SetDate(int32_t Row, int32_t Col, int32_t InputDate, const std::string& InputFormat) {
    // SetGridDate takes the date before the row and column, so the arguments are reordered here.
    modGridDateFunctions::SetGridDate(*grd, InputDate, Row, Col, InputFormat);
}

void DataGrid::DisplayErrorMessage(int32_t Row, int32_t Col, const std::string& ErrorMsg,
                                   const std::string& MessageType) {
    modSetGridDefaultColor::ShowGridCellError(*grd, Row, Col, ErrorMsg, MessageType, true);
}

}  // namespace orvex::datagrid
