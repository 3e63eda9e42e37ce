#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>

#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/flexgrid/GridValues.h"

namespace orvex::flexgrid {

// ---- look ---------------------------------------------------------------------------------------

void FlexGrid::BackColor(int32_t color) { look_.BackColor = CheckedColor(color); }
void FlexGrid::BackColorAlternate(int32_t color) { look_.BackColorAlternate = CheckedColor(color); }
void FlexGrid::BackColorBkg(int32_t color) { look_.BackColorBkg = CheckedColor(color); }
void FlexGrid::BackColorFixed(int32_t color) { look_.BackColorFixed = CheckedColor(color); }
void FlexGrid::BackColorFrozen(int32_t color) { look_.BackColorFrozen = CheckedColor(color); }
void FlexGrid::BackColorSel(int32_t color) { look_.BackColorSel = CheckedColor(color); }
void FlexGrid::ForeColor(int32_t color) { look_.ForeColor = CheckedColor(color); }
void FlexGrid::ForeColorFixed(int32_t color) { look_.ForeColorFixed = CheckedColor(color); }
void FlexGrid::ForeColorFrozen(int32_t color) { look_.ForeColorFrozen = CheckedColor(color); }
void FlexGrid::ForeColorSel(int32_t color) { look_.ForeColorSel = CheckedColor(color); }
void FlexGrid::GridColor(int32_t color) { look_.GridColor = CheckedColor(color); }
void FlexGrid::GridColorFixed(int32_t color) { look_.GridColorFixed = CheckedColor(color); }
void FlexGrid::SheetBorder(int32_t color) { look_.SheetBorder = CheckedColor(color); }
void FlexGrid::GridLines(GridStyleSettings style) { look_.GridLines = Setting<GridStyleSettings>(style, 0, flexGridExcel); }
void FlexGrid::GridLinesFixed(GridStyleSettings style) {
    look_.GridLinesFixed = Setting<GridStyleSettings>(style, 0, flexGridExcel);
}
void FlexGrid::GridLineWidth(int32_t width) { look_.GridLineWidth = static_cast<int16_t>(InRange(width, 0, 10)); }
void FlexGrid::BorderStyle(int32_t style) { look_.BorderStyle = InRange(style, 0, 1); }
void FlexGrid::Appearance(int32_t appearance) { look_.Appearance = InRange(appearance, 0, 2); }
void FlexGrid::FocusRect(FocusRectSettings setting) { look_.FocusRect = Setting<FocusRectSettings>(setting, 0, flexFocusInset); }
void FlexGrid::ScrollBars(ScrollBarsSettings setting) {
    look_.ScrollBars = Setting<ScrollBarsSettings>(setting, 0, flexScrollBarBoth);
}
void FlexGrid::Redraw(RedrawSettings setting) {
    const bool wasOff = look_.Redraw == flexRDNone;
    look_.Redraw = Setting<RedrawSettings>(setting, 0, flexRDBuffered);
    if (wasOff && look_.Redraw != flexRDNone) {  // what changed meanwhile was not told
        ChangedRows(0);
        ChangedCols(0);
    }
}
void FlexGrid::WallPaperAlignment(PictureAlignmentSettings alignment) {
    look_.WallPaperAlignment = Setting<PictureAlignmentSettings>(alignment, 0, flexPicAlignTile);
}
void FlexGrid::ExplorerBar(ExplorerBarSettings setting) {
    if (setting == 4 || setting == 6) RaiseFlexError(flexerr::InvalidValue);
    look_.ExplorerBar = Setting<ExplorerBarSettings>(setting, 0, flexExMoveRows);
}
void FlexGrid::OutlineBar(OutlineBarSettings setting) {
    look_.OutlineBar = Setting<OutlineBarSettings>(setting, 0, flexOutlineBarSymbolsLeaf);
}
void FlexGrid::OutlineCol(int32_t col) { look_.OutlineCol = InRange(col, 0, std::max(0, Cols() - 1)); }
void FlexGrid::Editable(EditableSettings setting) { look_.Editable = Setting<EditableSettings>(setting, 0, flexEDKbdMouse); }
void FlexGrid::TabBehavior(TabBehaviorSettings setting) {
    look_.TabBehavior = Setting<TabBehaviorSettings>(setting, 0, flexTabCells);
}
void FlexGrid::SelectionMode(SelModeSettings mode) {
    look_.SelectionMode = Setting<SelModeSettings>(mode, 0, flexSelectionListBox);
}
void FlexGrid::AllowUserResizing(AllowUserResizeSettings setting) {
    look_.AllowUserResizing = Setting<AllowUserResizeSettings>(setting, 0, flexResizeBothUniform);
}
void FlexGrid::OLEDragMode(OleDragModeSettings mode) {
    look_.OLEDragMode = Setting<OleDragModeSettings>(mode, 0, flexOLEDragAutomatic);
}
void FlexGrid::OLEDropMode(OleDropModeSettings mode) {
    look_.OLEDropMode = Setting<OleDropModeSettings>(mode, 0, flexOLEDropAutomatic);
}
void FlexGrid::SubtotalPosition(SubtotalPositionSettings position) {
    look_.SubtotalPosition = Setting<SubtotalPositionSettings>(position, 0, flexSTAbove);
}
void FlexGrid::AutoSizeMode(AutoSizeSettings mode) {
    look_.AutoSizeMode = Setting<AutoSizeSettings>(mode, 0, flexAutoSizeRowHeight);
}
void FlexGrid::MousePointer(MousePointerSettings pointer) {
    const bool known = (pointer >= flexDefault && pointer <= flexSizeAll) ||
                       (pointer >= flexPointerCopy && pointer <= flexHand) || pointer == flexCustom;
    if (!known) RaiseFlexError(flexerr::InvalidValue);
    look_.MousePointer = static_cast<MousePointerSettings>(pointer);
}
void FlexGrid::EditMaxLength(int32_t length) { look_.EditMaxLength = InRange(length, 0, 0x7FFFFFFF); }
void FlexGrid::FontWidth(int32_t width) { look_.FontWidth = InRange(width, 0, MaxFontWidth); }

void FlexGrid::Font(runtime::StdFontPtr font) {
    if (!font) RaiseFlexError(flexerr::InvalidValue);
    font_ = std::move(font);
}

void FlexGrid::FontName(std::string name) {
    if (name.empty()) RaiseFlexError(flexerr::InvalidValue);
    font_->Name(std::move(name));
}

void FlexGrid::FontSize(double points) {
    if (!(points > 0 && points <= MaxFontSize)) RaiseFlexError(flexerr::InvalidValue);
    font_->Size(points);
}

void FlexGrid::Metrics(std::shared_ptr<const TextMetrics> metrics) {
    metrics_ = metrics ? std::move(metrics) : DefaultMetrics();
}

// ---- the look of a cell -------------------------------------------------------------------------

CellLook FlexGrid::CellLookAt(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const CellStyle& style = StyleAt(row, col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    const bool frozen = !fixed && (row < fixedRows_ + frozenRows_ || col < fixedCols_ + frozenCols_);
    const bool alternate = !fixed && (row - fixedRows_) % 2 == 1;
    CellLook look;
    look.Text = DisplayText(row, col);
    int32_t back = look_.BackColor, fore = look_.ForeColor;
    if (fixed) {
        back = look_.BackColorFixed;
        fore = look_.ForeColorFixed;
    } else {
        if (alternate) back = look_.BackColorAlternate;
        if (frozen && look_.BackColorFrozen != 0) back = look_.BackColorFrozen;
        if (frozen && look_.ForeColorFrozen != 0) fore = look_.ForeColorFrozen;
    }
    look.BackColor = style.BackColor.value_or(back);
    look.ForeColor = style.ForeColor.value_or(fore);
    look.Font = CellFont(row, col);
    const int32_t alignment = CellAlignment(row, col);
    if (alignment != flexAlignGeneral) look.Alignment = static_cast<AlignmentSettings>(alignment);
    else if (!fixed && CellVariant(TextMatrix(row, col)).IsNumber()) look.Alignment = flexAlignRightCenter;
    look.Checked = static_cast<CellCheckedSettings>(style.Checked);
    look.Picture = style.Picture;
    look.PictureAlignment = static_cast<PictureAlignmentSettings>(style.PictureAlignment);
    look.FloodPercent = style.FloodPercent;
    look.FloodColor = style.FloodColor.value_or(look_.BackColorSel);
    return look;
}

}  // namespace orvex::flexgrid
