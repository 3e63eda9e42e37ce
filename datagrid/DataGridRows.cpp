// Rows and outline: adding rows (each announced with RowAdded), removing or hiding them, outline levels
// and nodes, and fitting row heights to wrapped text.
#include "datagrid/DataGrid.h"


#include "datagrid/modules/modGridFunctions.h"
#include "platform/runtime/Compare.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;

// A negative row means append. It becomes the current row count, which is the index the new row
// gets: with 5 rows, -1 resolves to 5.
int32_t DataGrid::ResolveRowIndex(int32_t row) const { return row < 0 ? grd->Rows() : row; }

int32_t DataGrid::AddEmptyRow() {
    const int32_t row = ResolveRowIndex(-1);
    // Goes through AddItem so that the empty row is also announced with RowAdded.
    AddItem("\t", row);
    return row;
}

void DataGrid::AddItem(const std::string& Item, int32_t Row) {
    const int32_t row = ResolveRowIndex(Row);
    grd->AddItem(Item, row);
    RaiseRowAdded(row);
}

void DataGrid::AddRow(const std::string& GridText, int16_t RowOutlineLevel, bool IsSubtotal, int32_t Row,
                      const runtime::StdPicturePtr& PrmImage) {
    const int32_t row = ResolveRowIndex(Row);
    grd->AddItem(GridText, row);
    grd->RowOutlineLevel(row, RowOutlineLevel);
    grd->IsSubtotal(row, IsSubtotal);
    // Without an outline bar, only the columns from FixedCols on are coloured, and a level outside
    // 0 to 7 raises from LevelBackColor after the row is already in. With a bar, the whole row
    // from column 0 is coloured, and levels above 7 get white.
    if (grd->OutlineBar() == flexOutlineBarNone) {
        grd->SetCell(flexcpBackColor, row, grd->FixedCols(), row, grd->Cols() - 1, LevelBackColor(RowOutlineLevel));
    } else {
        const Variant color = RowOutlineLevel > 7 ? Variant(int32_t{0xFFFFFF}) : LevelBackColor(RowOutlineLevel);
        grd->SetCell(flexcpBackColor, row, 0, row, grd->Cols() - 1, color);
    }
    if (PrmImage) grd->SetCell(flexcpPicture, row, 0, Variant(PrmImage));
    RaiseRowAdded(row);
}

void DataGrid::AddRowArray(const Variant& Items) {
    if (!Items.IsArray()) runtime::Raise(runtime::err::TypeMismatch);
    const runtime::VariantArray& items = Items.AsArray();
    // The row is added and announced before the elements are written. Element k lands in column
    // FixedCols() + k, so an array with LBound 1 and one fixed column starts in column 2.
    const int32_t row = AddEmptyRow();
    // The index is held as a 16-bit integer: bounds beyond its range overflow once the row is in.
    auto toIndex = [](int32_t bound) { return runtime::CInt(Variant(bound)); };
    const int16_t last = toIndex(items.UBound());
    for (int32_t k = toIndex(items.LBound()); k <= last; ++k) {
        TextMatrix(row, FixedCols() + k, runtime::CStr(items(k)));
    }
}

void DataGrid::AddRowCollection(const runtime::Collection& Items) {
    const int32_t row = AddEmptyRow();
    // Collection items are counted from 0, so the first item goes in the first non-fixed column.
    int32_t k = 0;
    for (const Variant& item : Items) {
        TextMatrix(row, FixedCols() + k, runtime::CStr(item));
        ++k;
    }
}

void DataGrid::RemoveItem(int32_t Row) { grd->RemoveItem(Row); }

void DataGrid::RemoveItems(int32_t FromRow, int32_t ToRow) {
    // Removes from the bottom up, so each removal leaves the indexes still to remove unchanged:
    // 3..5 removes 5, 4, 3.
    for (int32_t row = ToRow; row >= FromRow; --row) grd->RemoveItem(row);
}

Variant DataGrid::DeleteRow(int32_t Row, const std::string& ColKeyOldRecord) {
    Variant result;
    const int32_t col = grd->ColIndex(ColKeyOldRecord);
    // When the ColKeyOldRecord cell reads true, the row is only hidden (height 0) and the result
    // stays Empty. Otherwise the row is removed and the result is true.
    if (runtime::CBool(Variant(grd->TextMatrix(Row, col)))) {
        grd->RowHeight(Row, 0);
    } else {
        grd->RemoveItem(Row);
        result = Variant(true);
    }
    return result;
}

void DataGrid::SetRowsVisible(int32_t FromRow, int32_t ToRow, bool NewVisible) {
    for (int32_t row = FromRow; row <= ToRow; ++row) grd->RowHidden(row, !NewVisible);
}

void DataGrid::SetColumnsVisible(int32_t FromCol, int32_t ToCol, bool NewVisible) {
    if (FromCol < 0) return;
    // A negative ToCol means FromCol alone. A negative FromCol changes nothing.
    const int32_t last = ToCol < 0 ? FromCol : ToCol;
    for (int32_t col = FromCol; col <= last; ++col) grd->ColHidden(col, !NewVisible);
}

void DataGrid::SetSubtotal(bool NewSubtotalValue, const Variant& OutlineLevel) {
    const int32_t rows = grd->Rows();
    for (int32_t row = grd->FixedRows(); row < rows; ++row) {
        // Checks the non-fixed rows, comparing each row's level with OutlineLevel as a 16-bit
        // value through TypedEquals.
        if (runtime::TypedEquals(Variant(int16_t{grd->RowOutlineLevel(row)}), OutlineLevel)) {
            grd->IsSubtotal(row, NewSubtotalValue);
        }
    }
}

void DataGrid::SortOutline(SortSettings SortOrder) {
    grd->Redraw(flexRDNone);
    // A temporary ROOT row at the first non-fixed row gathers every level-0 row as its child, so
    // all of them sort together as one group. Drawing is off until the end.
    modGridFunctions::AddGridRow(*grd, "ROOT", grd->FixedRows(), 0, true, nullptr);
    flexgrid::FlexNodePtr root = grd->GetNode(grd->FixedRows());
    const int32_t first = grd->FixedRows() + 1;
    const int32_t last = grd->Rows() - 1;
    for (int32_t row = first; row <= last; ++row) {
        if (grd->RowOutlineLevel(row) == 0) grd->GetNode(row)->Move(flexgrid::flexNMChildOf, root);
    }
    root->Sort(SortOrder);
    // The node reference is released before rows move and the ROOT row is removed.
    root.reset();
    // After the sort, the former top-level rows sit at level 1 under ROOT. Moving each one out
    // returns it to level 0, and the ROOT row is then removed.
    for (int32_t row = grd->Rows() - 1; row >= grd->FixedRows() + 1; --row) {
        if (grd->RowOutlineLevel(row) == 1) grd->GetNode(row)->Move(flexgrid::flexNMOut);
    }
    grd->RemoveItem(grd->FixedRows());
    grd->Redraw(flexRDBuffered);
}

void DataGrid::AdjustRowHeight(int32_t Row, int32_t Col) {
    // When this cell has an open editor, the height is measured from the editor's text, since the
    // typed text can differ from the text stored in the cell.
    const bool editing = grd->Row() == Row && grd->Col() == Col && grd->EditWindow() != 0;
    const std::string text = editing ? grd->EditText() : grd->TextMatrix(Row, Col);
    RowResizer->AdjustRowHeight(*grd, Row, Col, text);
}

void DataGrid::AdjustRowHeights(int32_t Col) { RowResizer->AdjustRowHeights(*grd, Col); }

void DataGrid::Outline(int16_t Level) { grd->Outline(Level); }

void DataGrid::OLEDrag() { grd->OLEDrag(); }

flexgrid::FlexNodePtr DataGrid::GetNode(int32_t Row) { return grd->GetNode(Row); }

int32_t DataGrid::GetNodeRow(int32_t Row, int32_t Which) { return grd->GetNodeRow(Row, Which); }

void DataGrid::Subtotal(SubtotalSettings SubtotalSetting, int32_t GroupOnCol, int32_t TotalOnCol,
                        const std::string& FormatString, int32_t BackColor, int32_t ForeColor, bool FontBold,
                        const std::string& Caption, int32_t MatchFromCol, bool TotalOnly) {
    grd->Subtotal(SubtotalSetting, GroupOnCol, TotalOnCol, FormatString, BackColor, ForeColor, FontBold, Caption,
                  MatchFromCol, TotalOnly);
}

double DataGrid::Aggregate(SubtotalSettings SubtotalSetting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2) {
    return grd->Aggregate(SubtotalSetting, Row1, Col1, Row2, Col2);
}

void DataGrid::FinishEditing(bool& Cancel) { grd->FinishEditing(Cancel); }

}  // namespace orvex::datagrid
