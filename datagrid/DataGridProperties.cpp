// The property accessors of DataGrid: most read and write the child grid's member of the same name;
// the Lets of the properties stored with the host form signal the change.
#include "datagrid/DataGrid.h"

#include "datagrid/modules/modSetGridDefaultColor.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;
namespace colors = modSetGridDefaultColor;

int32_t DataGrid::hwnd() const { return grd->hwnd(); }

void DataGrid::LoadAlternateRows(bool value) {
    loadAlternateRows_ = value;
    PropertyChanged("LoadAlternateRows");
}

void DataGrid::RecordSource(const std::string& value) {
    recordSource_ = value;
    PropertyChanged("RecordSource");
}

void DataGrid::LoadFields(LoadFieldsSettings value) {
    loadFields_ = value;
    if (value == dgLoadAsAltRows) LoadAlternateRows(true);
}

bool DataGrid::AllowBigSelection() const { return grd->AllowBigSelection(); }
void DataGrid::AllowBigSelection(bool value) {
    grd->AllowBigSelection(value);
    PropertyChanged("AllowBigSelection");
}
bool DataGrid::AllowSelection() const { return grd->AllowSelection(); }
void DataGrid::AllowSelection(bool value) {
    grd->AllowSelection(value);
    PropertyChanged("AllowSelection");
}
AllowUserResizeSettings DataGrid::AllowUserResizing() const { return grd->AllowUserResizing(); }
void DataGrid::AllowUserResizing(AllowUserResizeSettings value) {
    grd->AllowUserResizing(value);
    PropertyChanged("AllowUserResizing");
}
AutoSizeSettings DataGrid::AutoSizeMode() const { return grd->AutoSizeMode(); }
void DataGrid::AutoSizeMode(AutoSizeSettings value) {
    grd->AutoSizeMode(value);
    PropertyChanged("AutoSizeMode");
}
int32_t DataGrid::BackColor() const { return grd->BackColor(); }
void DataGrid::BackColor(int32_t value) {
    grd->BackColor(value);
    PropertyChanged("BackColor");
}
int32_t DataGrid::BackColorSel() const { return grd->BackColorSel(); }
void DataGrid::BackColorSel(int32_t value) {
    grd->BackColorSel(value);
    PropertyChanged("BackColorSel");
}
int32_t DataGrid::BackColorFixed() const { return grd->BackColorFixed(); }
void DataGrid::BackColorFixed(int32_t value) {
    grd->BackColorFixed(value);
    PropertyChanged("BackColorFixed");
}
int32_t DataGrid::BackColorAlternate() const { return grd->BackColorAlternate(); }
void DataGrid::BackColorAlternate(int32_t value) {
    grd->BackColorAlternate(value);
    PropertyChanged("BackColorAlternate");
}
int32_t DataGrid::BackColorBkg() const { return grd->BackColorBkg(); }
void DataGrid::BackColorBkg(int32_t value) {
    grd->BackColorBkg(value);
    PropertyChanged("BackColorBkg");
}

int32_t DataGrid::CellLeft() const { return grd->CellLeft(); }
int32_t DataGrid::CellTop() const { return grd->CellTop(); }
int32_t DataGrid::CellWidth() const { return grd->CellWidth(); }
int32_t DataGrid::CellHeight() const { return grd->CellHeight(); }
int32_t DataGrid::ClientWidth() const { return grd->ClientWidth(); }
int32_t DataGrid::ClientHeight() const { return grd->ClientHeight(); }

std::string DataGrid::Clip() const { return grd->Clip(); }
void DataGrid::Clip(const std::string& value) { grd->Clip(value); }
std::string DataGrid::ClipSeparators() const { return grd->ClipSeparators(); }
void DataGrid::ClipSeparators(const std::string& value) { grd->ClipSeparators(value); }
AlignmentSettings DataGrid::FixedAlignment(int32_t Col) const { return grd->FixedAlignment(Col); }
void DataGrid::FixedAlignment(int32_t Col, AlignmentSettings value) { grd->FixedAlignment(Col, value); }
FocusRectSettings DataGrid::FocusRect() const { return grd->FocusRect(); }
void DataGrid::FocusRect(FocusRectSettings value) { grd->FocusRect(value); }
AlignmentSettings DataGrid::ColAlignment(int32_t Col) const { return grd->ColAlignment(Col); }
void DataGrid::ColAlignment(int32_t Col, AlignmentSettings value) { grd->ColAlignment(Col, value); }
std::string DataGrid::ColComboList(int32_t Col) const { return grd->ColComboList(Col); }
void DataGrid::ColComboList(int32_t Col, const std::string& value) { grd->ColComboList(Col, value); }
Variant DataGrid::ColData(int32_t Col) const { return grd->ColData(Col); }
void DataGrid::ColData(int32_t Col, const Variant& value) { grd->ColData(Col, value); }
DataTypeSettings DataGrid::ColDataType(int32_t Col) const { return grd->ColDataType(Col); }
void DataGrid::ColDataType(int32_t Col, DataTypeSettings value) { grd->ColDataType(Col, value); }
std::string DataGrid::ColFormat(int32_t Col) const { return grd->ColFormat(Col); }
void DataGrid::ColFormat(int32_t Col, const std::string& value) { grd->ColFormat(Col, value); }
std::string DataGrid::ColEditMask(int32_t Col) const { return grd->ColEditMask(Col); }
void DataGrid::ColEditMask(int32_t Col, const std::string& value) { grd->ColEditMask(Col, value); }
int32_t DataGrid::ColWidth(int32_t Col) const { return grd->ColWidth(Col); }
void DataGrid::ColWidth(int32_t Col, int32_t value) { grd->ColWidth(Col, value); }
int32_t DataGrid::ColPos(int32_t Col) const { return grd->ColPos(Col); }
std::string DataGrid::ColKey(int32_t Col) const { return grd->ColKey(Col); }
void DataGrid::ColKey(int32_t Col, const std::string& value) { grd->ColKey(Col, value); }
int32_t DataGrid::ColIndex(const std::string& ColKey) const { return grd->ColIndex(ColKey); }
bool DataGrid::ColHidden(int32_t Col) const { return grd->ColHidden(Col); }
void DataGrid::ColHidden(int32_t Col, bool value) { grd->ColHidden(Col, value); }
std::string DataGrid::ComboList() const { return grd->ComboList(); }
void DataGrid::ComboList(const std::string& value) { grd->ComboList(value); }
int32_t DataGrid::EditMaxLength() const { return grd->EditMaxLength(); }
void DataGrid::EditMaxLength(int32_t value) { grd->EditMaxLength(value); }
std::string DataGrid::EditText() const { return grd->EditText(); }
void DataGrid::EditText(const std::string& value) { grd->EditText(value); }
int32_t DataGrid::EditWindow() const { return grd->EditWindow(); }

ExplorerBarSettings DataGrid::ExplorerBar() const { return grd->ExplorerBar(); }
void DataGrid::ExplorerBar(ExplorerBarSettings value) {
    grd->ExplorerBar(value);
    PropertyChanged("ExplorerBar");
}
bool DataGrid::ExtendLastCol() const { return grd->ExtendLastCol(); }
void DataGrid::ExtendLastCol(bool value) {
    grd->ExtendLastCol(value);
    PropertyChanged("ExtendLastCol");
}
OleDragModeSettings DataGrid::OLEDragMode() const { return grd->OLEDragMode(); }
void DataGrid::OLEDragMode(OleDragModeSettings value) {
    grd->OLEDragMode(value);
    PropertyChanged("OLEDragMode");
}
OleDropModeSettings DataGrid::OLEDropMode() const { return grd->OLEDropMode(); }
void DataGrid::OLEDropMode(OleDropModeSettings value) {
    grd->OLEDropMode(value);
    PropertyChanged("OLEDropMode");
}
OutlineBarSettings DataGrid::OutlineBar() const { return grd->OutlineBar(); }
void DataGrid::OutlineBar(OutlineBarSettings value) {
    grd->OutlineBar(value);
    PropertyChanged("OutlineBar");
}
int32_t DataGrid::ForeColor() const { return grd->ForeColor(); }
void DataGrid::ForeColor(int32_t value) {
    grd->ForeColor(value);
    PropertyChanged("ForeColor");
}
int32_t DataGrid::ForeColorSel() const { return grd->ForeColorSel(); }
void DataGrid::ForeColorSel(int32_t value) {
    grd->ForeColorSel(value);
    PropertyChanged("ForeColorSel");
}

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
    if (Ambient().UserMode()) grd->Enabled(value);
    PropertyChanged("Enabled");
}

GridStyleSettings DataGrid::GridLines() const { return grd->GridLines(); }
void DataGrid::GridLines(GridStyleSettings value) {
    grd->GridLines(value);
    PropertyChanged("GridLines");
}
bool DataGrid::IsSelected(int32_t Row) const { return grd->IsSelected(Row); }
void DataGrid::IsSelected(int32_t Row, bool value) { grd->IsSelected(Row, value); }

Variant DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2) const {
    if (Row2 > 0 && Col2 > 0) return grd->Cell(Setting, Row1, Col1, Row2, Col2);
    return grd->Cell(Setting, Row1, Col1);
}
void DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2,
                    const Variant& value) {
    if (Row2 <= Row1 && Col2 <= Col1) {
        grd->SetCell(Setting, Row1, Col1, value);
    } else {
        grd->SetCell(Setting, Row1, Col1, Row2, Col2, value);
    }
}
void DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, const runtime::ObjectPtr& value) {
    Cell(Setting, Row1, Col1, 0, 0, value);
}
void DataGrid::Cell(CellPropertySettings Setting, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2,
                    const runtime::ObjectPtr& value) {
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
    if (grd->Rows() < fixedRows) SetHasHyperlink(false);
    PropertyChanged("Rows");
}
int32_t DataGrid::Cols() const { return grd->Cols(); }
void DataGrid::Cols(int32_t value) {
    grd->Cols(value);
    PropertyChanged("Cols");
}
int32_t DataGrid::Row() const { return grd->Row(); }
void DataGrid::Row(int32_t value) { grd->Row(value); }
int32_t DataGrid::Col() const { return grd->Col(); }
void DataGrid::Col(int32_t value) { grd->Col(value); }
int32_t DataGrid::MouseRow() const { return grd->MouseRow(); }
int32_t DataGrid::MouseCol() const { return grd->MouseCol(); }
MousePointerSettings DataGrid::MousePointer() const { return grd->MousePointer(); }
void DataGrid::MousePointer(MousePointerSettings value) { grd->MousePointer(value); }
int32_t DataGrid::FixedRows() const { return grd->FixedRows(); }
void DataGrid::FixedRows(int32_t value) {
    grd->FixedRows(value);
    PropertyChanged("FixedRows");
}
int32_t DataGrid::FrozenRows() const { return grd->FrozenRows(); }
void DataGrid::FrozenRows(int32_t value) {
    grd->FrozenRows(value);
    PropertyChanged("FrozenRows");
}
int32_t DataGrid::FixedCols() const { return grd->FixedCols(); }
void DataGrid::FixedCols(int32_t value) {
    grd->FixedCols(value);
    PropertyChanged("FixedCols");
}
int32_t DataGrid::FrozenCols() const { return grd->FrozenCols(); }
void DataGrid::FrozenCols(int32_t value) {
    grd->FrozenCols(value);
    PropertyChanged("FrozenCols");
}
std::string DataGrid::TextMatrix(int32_t Row, int32_t Col) const { return grd->TextMatrix(Row, Col); }
void DataGrid::TextMatrix(int32_t Row, int32_t Col, const std::string& value) { grd->TextMatrix(Row, Col, value); }
double DataGrid::ValueMatrix(int32_t Row, int32_t Col) const { return grd->ValueMatrix(Row, Col); }

runtime::StdFontPtr DataGrid::Font() const { return grd->Font(); }
void DataGrid::Font(runtime::StdFontPtr value) {
    grd->Font(value);
    forms::UserControl::Font(value);
    PropertyChanged("Font");
}
std::string DataGrid::FontName() const { return grd->FontName(); }
void DataGrid::FontName(const std::string& value) {
    grd->FontName(value);
    PropertyChanged("FontName");
}
float DataGrid::FontSize() const { return grd->FontSize(); }
void DataGrid::FontSize(float value) {
    grd->FontSize(value);
    PropertyChanged("FontSize");
}

bool DataGrid::IsDeletedRow(int32_t Row) const { return grd->RowHeight(Row) == 0; }

ScrollBarsSettings DataGrid::ScrollBars() const { return grd->ScrollBars(); }
void DataGrid::ScrollBars(ScrollBarsSettings value) {
    grd->ScrollBars(value);
    PropertyChanged("ScrollBars");
}
Variant DataGrid::SelectedRow(int32_t Index) const { return Variant(int32_t{grd->SelectedRow(Index)}); }
int32_t DataGrid::SelectedRows() const { return grd->SelectedRows(); }
SelModeSettings DataGrid::SelectionMode() const { return grd->SelectionMode(); }
void DataGrid::SelectionMode(SelModeSettings value) {
    grd->SelectionMode(value);
    PropertyChanged("SelectionMode");
}
RedrawSettings DataGrid::Redraw() const { return grd->Redraw(); }
void DataGrid::Redraw(RedrawSettings value) {
    grd->Redraw(value);
    PropertyChanged("Redraw");
}

Variant DataGrid::RowData(int32_t Row) const { return grd->RowData(Row); }
void DataGrid::RowData(int32_t Row, const Variant& value) { grd->RowData(Row, value); }
int32_t DataGrid::RowPos(int32_t Row) const { return grd->RowPos(Row); }
int32_t DataGrid::RowHeight(int32_t Row) const { return grd->RowHeight(Row); }
void DataGrid::RowHeight(int32_t Row, int32_t value) { grd->RowHeight(Row, value); }
int32_t DataGrid::RowHeightMin() const { return grd->RowHeightMin(); }
void DataGrid::RowHeightMin(int32_t value) { grd->RowHeightMin(value); }
int32_t DataGrid::RowHeightMax() const { return grd->RowHeightMax(); }
void DataGrid::RowHeightMax(int32_t value) { grd->RowHeightMax(value); }
bool DataGrid::RowHidden(int32_t Row) const { return grd->RowHidden(Row); }
void DataGrid::RowHidden(int32_t Row, bool value) { grd->RowHidden(Row, value); }
int16_t DataGrid::RowOutlineLevel(int32_t Row) const { return grd->RowOutlineLevel(Row); }
void DataGrid::RowOutlineLevel(int32_t Row, int16_t value) { grd->RowOutlineLevel(Row, value); }
bool DataGrid::IsSubtotal(int32_t Row) const { return grd->IsSubtotal(Row); }
void DataGrid::IsSubtotal(int32_t Row, bool value) { grd->IsSubtotal(Row, value); }
SubtotalPositionSettings DataGrid::SubtotalPosition() const { return grd->SubtotalPosition(); }
void DataGrid::SubtotalPosition(SubtotalPositionSettings value) { grd->SubtotalPosition(value); }
void DataGrid::Sort(SortSettings value) { grd->Sort(value); }
TabBehaviorSettings DataGrid::TabBehavior() const { return grd->TabBehavior(); }
void DataGrid::TabBehavior(TabBehaviorSettings value) {
    grd->TabBehavior(value);
    PropertyChanged("TabBehavior");
}

int32_t DataGrid::BackColorOdd() const { return grd->BackColor(); }
int32_t DataGrid::BackColorEven() const { return grd->BackColorAlternate(); }
int32_t DataGrid::BackColorDead() const { return colors::BackColorDead; }
int32_t DataGrid::ForeColorProtected() const { return colors::ForeColorProtected; }
int32_t DataGrid::ForeColorUnprotected() const { return colors::ForeColorUnprotected; }

Variant DataGrid::LevelBackColor(int16_t Index) const {
    if (Index < 0 || Index > 7) runtime::Raise(runtime::err::SubscriptOutOfRange);
    return Variant(int32_t{LevelBackColors[static_cast<size_t>(Index)]});
}

CollapsedSettings DataGrid::IsCollapsed(int32_t Row) const { return grd->IsCollapsed(Row); }
void DataGrid::IsCollapsed(int32_t Row, CollapsedSettings value) { grd->IsCollapsed(Row, value); }

std::string DataGrid::ToolTip() const { return grd->ToolTipText(); }
void DataGrid::ToolTip(const std::string& value) {
    grd->ToolTipText(value);
    PropertyChanged("ToolTip");
}
runtime::StdPicturePtr DataGrid::WallPaper() const { return grd->WallPaper(); }
void DataGrid::WallPaper(runtime::StdPicturePtr value) {
    grd->WallPaper(std::move(value));
    PropertyChanged("WallPaper");
}
PictureAlignmentSettings DataGrid::WallPaperAlignment() const { return grd->WallPaperAlignment(); }
void DataGrid::WallPaperAlignment(PictureAlignmentSettings value) {
    grd->WallPaperAlignment(value);
    PropertyChanged("WallPaperAlignment");
}
bool DataGrid::WordWrap() const { return grd->WordWrap(); }
void DataGrid::WordWrap(bool value) {
    grd->WordWrap(value);
    PropertyChanged("WordWrap");
}

}  // namespace orvex::datagrid
