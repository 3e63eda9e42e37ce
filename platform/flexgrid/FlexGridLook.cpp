/*
 * Setters for grid-wide look settings, most of them generated from GridProperties.def with each
 * entry's Check applied, and the rest written here to clamp, reject or react to the new value. The
 * font and metrics setters keep font_ and metrics_ usable by the code that reads them. CellLookAt
 * layers a cell's drawn look: grid colors chosen by fixed, alternate and frozen area, then
 * overridden by the cell's own style, plus alignment, picture and flood.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/flexgrid/GridValues.h"

namespace orvex::flexgrid {

// ---- look ---------------------------------------------------------------------------------------

#define GRID_LOOK(Name, Type, Access, Dispid, Control, Stored, Default, Check) \
    void FlexGrid::Name(Type value) { look_.Name = Check(std::move(value)); }
// Expands to nothing, so entries marked this way get no generated setter from the include below.
#define GRID_LOOK_BY_HAND(Name, Type, Access, Dispid, Control, Stored, Default)
#include "platform/flexgrid/GridProperties.def"

// The width is checked against 0..10 before it is narrowed to int16_t.
void FlexGrid::GridLineWidth(int32_t width) { look_.GridLineWidth = static_cast<int16_t>(InRange(width, 0, 10)); }
void FlexGrid::Redraw(RedrawSettings setting) {
    // Read before the new setting is stored, so that only a change from flexRDNone to another
    // value is caught.
    const bool wasOff = look_.Redraw == flexRDNone;
    look_.Redraw = Setting<RedrawSettings>(setting, 0, flexRDBuffered);
    if (wasOff && look_.Redraw != flexRDNone) {  // what changed meanwhile was not told
        ChangedRows(0);
        ChangedCols(0);
    }
}
void FlexGrid::ExplorerBar(ExplorerBarSettings setting) {
    // Values 4 and 6 are refused before Setting checks the range.
    if (setting == 4 || setting == 6) RaiseFlexError(flexerr::InvalidValue);
    look_.ExplorerBar = Setting<ExplorerBarSettings>(setting, 0, flexExMoveRows);
}
// With zero columns the upper bound is max(0, -1) = 0, so only 0 is accepted.
void FlexGrid::OutlineCol(int32_t col) { look_.OutlineCol = InRange(col, 0, std::max(0, Cols() - 1)); }
void FlexGrid::MousePointer(MousePointerSettings pointer) {
    // Two contiguous ranges plus flexCustom are accepted; any other value raises.
    const bool known = (pointer >= flexDefault && pointer <= flexSizeAll) ||
                       (pointer >= flexPointerCopy && pointer <= flexHand) || pointer == flexCustom;
    if (!known) RaiseFlexError(flexerr::InvalidValue);
    look_.MousePointer = static_cast<MousePointerSettings>(pointer);
}

void FlexGrid::Font(runtime::StdFontPtr font) {
    // FontName and FontSize dereference font_ without a check, so a null font is refused here.
    if (!font) RaiseFlexError(flexerr::InvalidValue);
    font_ = std::move(font);
}

void FlexGrid::FontName(std::string name) {
    if (name.empty()) RaiseFlexError(flexerr::InvalidValue);
    font_->Name(std::move(name));
}

void FlexGrid::FontSize(double points) {
    // Written as a negated test so that NaN, for which every comparison is false, raises too;
    // MaxFontSize itself is allowed.
    if (!(points > 0 && points <= MaxFontSize)) RaiseFlexError(flexerr::InvalidValue);
    font_->Size(points);
}

void FlexGrid::Metrics(std::shared_ptr<const TextMetrics> metrics) {
    // A null argument falls back to DefaultMetrics, so metrics_ is never left null for
    // DefaultRowHeight.
    metrics_ = metrics ? std::move(metrics) : DefaultMetrics();
}

// ---- the look of a cell -------------------------------------------------------------------------

CellLook FlexGrid::CellLookAt(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const CellStyle& style = StyleAt(row, col);
    // A cell in any fixed row or fixed column takes the fixed colors, whatever its other areas.
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    const bool frozen = !fixed && (row < fixedRows_ + frozenRows_ || col < fixedCols_ + frozenCols_);
    // Counted from the first scrollable row: with fixedRows_ = 1, row 2 gives (2 - 1) % 2 == 1 and
    // is alternate, row 1 is not.
    const bool alternate = !fixed && (row - fixedRows_) % 2 == 1;
    CellLook look;
    look.Text = DisplayText(row, col);
    int32_t back = look_.BackColor, fore = look_.ForeColor;
    if (fixed) {
        back = look_.BackColorFixed;
        fore = look_.ForeColorFixed;
    } else {
        if (alternate) back = look_.BackColorAlternate;
        // A frozen color of 0 counts as unset and leaves the base or alternate color in place.
        if (frozen && look_.BackColorFrozen != 0) back = look_.BackColorFrozen;
        if (frozen && look_.ForeColorFrozen != 0) fore = look_.ForeColorFrozen;
    }
    // A color set on the cell's style wins over every grid-level layer.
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
    // Without a flood color of its own, the flood uses the selection background.
    look.FloodColor = style.FloodColor.value_or(look_.BackColorSel);
    return look;
}

}  // namespace orvex::flexgrid
