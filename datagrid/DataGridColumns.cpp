// Columns, headers and fitting the control to its cells.
#include "datagrid/DataGrid.h"

#include <cmath>

#include "datagrid/modules/modGridFunctions.h"
#include "datagrid/modules/modGridScrollbarFunctions.h"
#include "platform/forms/Interaction.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;

namespace {
// Twips in one screen pixel, read from the screen on each call; the sizing methods use it to turn
// pixel allowances (one gridline per column or row, the border, the scroll bar) into twips.
double TwipsPerPixelX() { return forms::Screen().TwipsPerPixelX(); }
double TwipsPerPixelY() { return forms::Screen().TwipsPerPixelY(); }

// Rounds to a 32-bit integer, a half to the even neighbour.
int32_t RoundToLong(double value) { return runtime::CLng(Variant(value)); }

// The array a by-reference argument must hold; error 13 before anything changes when it holds none.
const runtime::VariantArray& ArrayArgument(const Variant& value) {
    if (!value.IsArray()) runtime::Raise(runtime::err::TypeMismatch);
    return value.AsArray();
}
}  // namespace

// A negative Col1 starts at the first non-fixed column and a negative Col2 ends at the last
// column. For example, with 1 fixed column and 5 columns, AutoSize(-1, -1, ...) fits columns 1 to
// 4.
void DataGrid::AutoSize(int32_t Col1, int32_t Col2, bool Equal, float ExtraSpace) {
    const int32_t first = Col1 < 0 ? grd->FixedCols() : Col1;
    const int32_t last = Col2 < 0 ? grd->Cols() - 1 : Col2;
    grd->AutoSize(first, last, Equal, ExtraSpace);
}

// Sums every column, fixed ones included, then adds one pixel per column. With 3 columns of 1000
// twips, 15 twips per pixel and border style 1: 3000 + 30 = 3030, plus 45 gives 3075.
void DataGrid::AutoSizeGridWidth() {
    const double tpx = TwipsPerPixelX();
    double width = 0;
    for (int32_t col = 0; col < grd->Cols(); ++col) width += grd->ColWidth(col);
    // Only the bordered case is rounded to whole twips, a half going to the even neighbour;
    // without a border the sum keeps any fraction.
    if (grd->BorderStyle() == 1) width = RoundToLong(width + 2 * tpx);
    Width(tpx * grd->Cols() + width);
}

// Counts rows from row 0, fixed rows included, up to MaxRows. With 10 rows of 240 twips, MaxRows
// 5, 15 twips per pixel and border style 1: 1200 + 15 = 1215, plus 75 gives 1290.
void DataGrid::AutoSizeGridHeight(int32_t MaxRows) {
    const double tpy = TwipsPerPixelY();
    const int32_t rows = grd->Rows() < MaxRows ? grd->Rows() : MaxRows;
    double height = 0;
    for (int32_t row = 0; row < rows; ++row) height += grd->RowHeight(row);
    if (grd->BorderStyle() == 1) height = RoundToLong(height + tpy);
    Height(tpy * rows + height);
}

// Width must be set before the check below, which widens it. When MaxRows cuts off rows, they need
// scrolling, so the vertical scroll bar's width in pixels is converted and added. MaxRows equal to
// or above the row count adds nothing.
void DataGrid::AutoSizeGrid(int32_t MaxRows) {
    AutoSizeGridWidth();
    AutoSizeGridHeight(MaxRows);
    if (MaxRows < grd->Rows()) {
        Width(Width() + TwipsPerPixelX() * modGridScrollbarFunctions::GetVScrollBarWidth());
    }
}

// Each array index is used as the column number itself. Entries whose index is past the last
// column are skipped without error.
void DataGrid::SetColKeys(const Variant& NewKeys) {
    const runtime::VariantArray& keys = ArrayArgument(NewKeys);
    for (int32_t i = keys.LBound(); i <= keys.UBound(); ++i) {
        if (i <= grd->Cols() - 1) grd->ColKey(i, runtime::CStr(keys(i)));
    }
}

// CLng rounds each width to whole twips before the grid gets it.
void DataGrid::SetColWidths(const Variant& NewWidths) {
    const runtime::VariantArray& widths = ArrayArgument(NewWidths);
    for (int32_t i = widths.LBound(); i <= widths.UBound(); ++i) {
        if (i <= grd->Cols() - 1) grd->ColWidth(i, runtime::CLng(widths(i)));
    }
}

// The type check comes before the fixed-row check, so a non-array raises error 13 even on a grid
// without fixed rows. Captions go into row 0 only.
void DataGrid::SetHeaderCaptions(const Variant& Captions, bool AutoResizeColumns) {
    const runtime::VariantArray& captions = ArrayArgument(Captions);
    if (grd->FixedRows() <= 0) return;
    for (int32_t i = captions.LBound(); i <= captions.UBound(); ++i) {
        if (i <= grd->Cols() - 1) grd->TextMatrix(0, i, runtime::CStr(captions(i)));
    }
    // Bolds every fixed row, not only the caption row.
    SetHeaderFontBold(true);
    if (AutoResizeColumns) AutoSize(-1, -1, false, 0);
}

// A single SetCell covers rows 0 to FixedRows - 1 across all columns. With no fixed rows nothing
// changes.
void DataGrid::SetHeaderFontBold(bool NewFontBold) {
    if (grd->FixedRows() > 0) {
        grd->SetCell(flexcpFontBold, 0, 0, grd->FixedRows() - 1, grd->Cols() - 1, Variant(NewFontBold));
    }
}

void DataGrid::AddColumn(const std::string& ColKey, DataTypeSettings ColDataType, AlignmentSettings ColAlignment,
                         const std::string& Header, int16_t ColWidth, bool ColHidden) {
    modGridFunctions::AddGridColumn(*grd, ColKey, ColDataType, ColAlignment, Header, ColWidth, ColHidden);
}

}  // namespace orvex::datagrid
