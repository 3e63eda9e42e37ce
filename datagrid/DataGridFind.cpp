/*
 * Passes the control's find, selection and editing methods on to the child grid, or to the grid
 * find module. Only SelectCells and ShowCell add steps of their own.
 */
#include "datagrid/DataGrid.h"
#include "datagrid/modules/modGridFindFunctions.h"

namespace orvex::datagrid {

void DataGrid::EditCell() { grd->EditCell(); }

bool DataGrid::Find(int32_t Col, bool ForceUpperCase, const std::string& SearchText) {
    return modGridFindFunctions::FindInGrid(*grd, Col, ForceUpperCase, SearchText);
}

int32_t DataGrid::FindRow(const runtime::Variant& Item, int32_t Row, int32_t Col, bool CaseSensitive,
                          bool FullMatch) {
    return grd->FindRow(Item, Row, Col, CaseSensitive, FullMatch);
}

void DataGrid::SelectCells(int32_t Row, int32_t Col, int32_t RowSel, int32_t ColSel) {
    // A negative far corner is left out, so the grid applies its own rule to it.
    const auto present = [](int32_t value) { return value >= 0 ? std::optional<int32_t>(value) : std::nullopt; };
    // For example, SelectCells(3, 2, -1, -1) passes only the anchor cell 3, 2.
    grd->Select(Row, Col, present(RowSel), present(ColSel));
}

void DataGrid::GetSelection(int32_t& UpperRow, int32_t& LeftCol, int32_t& LowerRow, int32_t& RightCol) {
    grd->GetSelection(UpperRow, LeftCol, LowerRow, RightCol);
}

// Makes the cell current before scrolling it into view, so a later edit or key press acts on it.
void DataGrid::ShowCell(int32_t Row, int32_t Col) {
    grd->Row(Row);
    grd->Col(Col);
    grd->ShowCell(Row, Col);
}

}  // namespace orvex::datagrid
