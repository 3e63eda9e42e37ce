// The property accessors of DataGrid that do more than forward to the child grid, and those of the
// control's own state; the ones that only forward are made from the grid's property table (DataGrid.h).
// The Lets of the properties stored with the host form signal the change.
#include "datagrid/DataGrid.h"

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;
namespace colors = modSetGridDefaultColor;

void DataGrid::LoadAlternateRows(bool value) {
    loadAlternateRows_ = value;
    PropertyChanged("LoadAlternateRows");
}

void DataGrid::RecordSource(const std::string& value) {
    recordSource_ = value;
    PropertyChanged("RecordSource");
}

// Stores the setting. Only dgLoadAsAltRows also turns on LoadAlternateRows, which signals
// "LoadAlternateRows". LoadFields itself signals no change, and any other value leaves
// LoadAlternateRows as it was.
void DataGrid::LoadFields(LoadFieldsSettings value) {
    loadFields_ = value;
    if (value == dgLoadAsAltRows) LoadAlternateRows(true);
}

int32_t DataGrid::ColIndex(const std::string& ColKey) const { return grd->ColIndex(ColKey); }

// Reading this property has a side effect: it sets TabBehavior from the grid's current mode. With
// flexEDNone, Tab moves between controls; with any editable mode, Tab moves between cells.
EditableSettings DataGrid::Editable() {
    const EditableSettings value = grd->Editable();
    TabBehavior(value == flexEDNone ? flexTabControls : flexTabCells);
    return value;
}
void DataGrid::Editable(EditableSettings value) {
    grd->Editable(value);
    PropertyChanged("Editable");
}

bool DataGrid::Enabled() const { return forms::UserControl::Enabled(); }
void DataGrid::Enabled(bool value) {
    forms::UserControl::Enabled(value);
    // The control's own Enabled always changes. The child grid follows only at run time
    // (UserMode), so at design time the grid stays enabled while the stored value changes.
    if (Ambient().UserMode()) grd->Enabled(value);
    PropertyChanged("Enabled");
}

// Reads a range only when both Row2 and Col2 are positive. Row2 = 3 with Col2 = 0 reads the single
// cell at Row1, Col1.
Variant DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2) const {
    if (Row2 > 0 && Col2 > 0) return grd->Cell(Setting, Row1, Col1, Row2, Col2);
    return grd->Cell(Setting, Row1, Col1);
}
void DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2,
                    const Variant& value) {
    // The setter chooses differently from the getter: it writes a single cell only when the end is
    // past the start in neither direction. Row1 = 2, Col1 = 2, Row2 = 2, Col2 = 5 writes a range
    // across columns 2 to 5.
    if (Row2 <= Row1 && Col2 <= Col1) {
        grd->SetCell(Setting, Row1, Col1, value);
    } else {
        grd->SetCell(Setting, Row1, Col1, Row2, Col2, value);
    }
}
void DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, const runtime::ObjectPtr& value) {
    // Passing 0, 0 as the end makes the overload below write the single cell.
    Cell(Setting, Row1, Col1, 0, 0, value);
}
void DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2,
                    const runtime::ObjectPtr& value) {
    // Object values use the getter's test instead: both Row2 and Col2 must be positive for a
    // range.
    if (Row2 > 0 && Col2 > 0) {
        grd->SetCell(Setting, Row1, Col1, Row2, Col2, Variant(value));
    } else {
        grd->SetCell(Setting, Row1, Col1, Variant(value));
    }
}
Variant DataGrid::CellData(int32_t Row, int32_t Col) const { return grd->Cell(flexcpData, Row, Col); }
void DataGrid::CellData(int32_t Row, int32_t Col, const Variant& value) { grd->SetCell(flexcpData, Row, Col, value); }

int32_t DataGrid::Rows() const { return grd->Rows(); }
void DataGrid::Rows(int32_t value) {
    grd->Rows(value);
    const int32_t fixedRows = grd->FixedRows();
    // The test uses the count the grid reports after the change, not value. When that count is
    // below FixedRows, the hyperlink flag is cleared.
    if (grd->Rows() < fixedRows) SetHasHyperlink(false);
    PropertyChanged("Rows");
}

runtime::StdFontPtr DataGrid::Font() const { return grd->Font(); }
void DataGrid::Font(runtime::StdFontPtr value) {
    grd->Font(value);
    // The font goes to both the grid and the control's own Font, so the two stay alike.
    forms::UserControl::Font(value);
    PropertyChanged("Font");
}

// A row counts as deleted when its height is 0, which is how DeleteRow hides rows it keeps.
bool DataGrid::IsDeletedRow(int32_t Row) const { return grd->RowHeight(Row) == 0; }

Variant DataGrid::SelectedRow(int32_t Index) const { return Variant(int32_t{grd->SelectedRow(Index)}); }

int32_t DataGrid::BackColorOdd() const { return grd->BackColor(); }
int32_t DataGrid::BackColorEven() const { return grd->BackColorAlternate(); }
int32_t DataGrid::BackColorDead() const { return colors::BackColorDead; }
int32_t DataGrid::ForeColorProtected() const { return colors::ForeColorProtected; }
int32_t DataGrid::ForeColorUnprotected() const { return colors::ForeColorUnprotected; }

Variant DataGrid::LevelBackColor(int16_t Index) const {
    // Only levels 0 to 7 have a colour. Any other index raises SubscriptOutOfRange before the
    // table is read.
    if (Index < 0 || Index > 7) runtime::Raise(runtime::err::SubscriptOutOfRange);
    return Variant(int32_t{LevelBackColors[static_cast<size_t>(Index)]});
}

std::string DataGrid::ToolTip() const { return grd->ToolTipText(); }
void DataGrid::ToolTip(const std::string& value) {
    grd->ToolTipText(value);
    PropertyChanged("ToolTip");
}

}  // namespace orvex::datagrid
