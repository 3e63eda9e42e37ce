/*
 * Reads and writes the grid's cells: their text, their shown text and per-cell style settings,
 * each addressed by one row and column or by a rectangle that CheckedRange normalizes. A row
 * stores cells only as far as something has been written to it. FindCell reports a missing cell as
 * empty text in the default style, and CellsUpTo grows the row before any write. Cells hold
 * indices into an interned style table, so style edits go through ChangeStyles, which changes each
 * distinct old style once. Each text or style change ends with ChangedCells on its rectangle; text
 * writes can also keep a measured width and raise CellChanged.
 */
#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "platform/flexgrid/ComboList.h"
#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/flexgrid/GridValues.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace orvex::flexgrid {

using runtime::Variant;

// ---- cells --------------------------------------------------------------------------------------

void FlexGrid::CheckRow(int32_t row) const {
    if (row < 0 || row >= Rows()) RaiseFlexError(flexerr::InvalidIndex);
}

void FlexGrid::CheckCol(int32_t col) const {
    if (col < 0 || col >= Cols()) RaiseFlexError(flexerr::InvalidIndex);
}

// Both corners are checked before the range is ordered, so corners may come in any order: (5,3)
// and (2,7) give top 2, left 3, bottom 5, right 7.
FlexGrid::CellRange FlexGrid::CheckedRange(int32_t row1, int32_t col1, int32_t row2, int32_t col2) const {
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

// Expects a valid row and does no check itself. A column past the row's stored cells is a cell
// that was never written, and callers treat it as empty text with the default style.
std::optional<GridCell> FlexGrid::FindCell(int32_t row, int32_t col) const {
    const auto& cells = rows_[static_cast<size_t>(row)].Cells;
    if (static_cast<size_t>(col) >= cells.size()) return std::nullopt;
    return cells[static_cast<size_t>(col)];
}

// Guarantees that growing a row to the full column count in CellsUpTo never needs more than one
// block.
static_assert(FlexGrid::MaxCols <= CellRow::MaxCells, "a row of every column fits one block");

// Only grows, and never shrinks or clears cells that are already stored; `from` is passed through
// to the row's resize.
CellRow& FlexGrid::CellsUpTo(int32_t row, int32_t col, int32_t from) {
    auto& cells = rows_[static_cast<size_t>(row)].Cells;
    if (static_cast<size_t>(col) >= cells.size()) {
        // Grows to at least Cols(), so the first write to a row sizes it for every column at once.
        // With 10 columns, writing column 3 of an empty row gives it 10 cells.
        cells.resize(static_cast<size_t>(std::max(col + 1, Cols())), static_cast<size_t>(from));
    }
    return cells;
}

// A cell the row does not store reads the default style.
const CellStyle& FlexGrid::StyleAt(int32_t row, int32_t col) const {
    const std::optional<GridCell> cell = FindCell(row, col);
    return styles_.Get(cell ? cell->Style : CellStyleTable::Default);
}

std::string FlexGrid::TextMatrix(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const std::optional<GridCell> cell = FindCell(row, col);
    return cell ? cell->Text.str() : std::string();
}

void FlexGrid::TextMatrix(int32_t row, int32_t col, std::string_view text) {
    CheckCell(row, col);
    SetText(row, col, text);
}

// The shown text and format let SetText keep the cell's width without formatting the text again.
void FlexGrid::TextMatrix(int32_t row, int32_t col, std::string_view text, std::string_view shown,
                          std::string_view format) {
    CheckCell(row, col);
    const ShownText known{shown, format};
    SetText(row, col, text, true, &known);
}

void FlexGrid::SetText(int32_t row, int32_t col, std::string_view text, bool raiseChanged, const ShownText* shown) {
    const std::optional<GridCell> existing = FindCell(row, col);
    // Nothing changes, no event is raised and no cell is stored when the text is already equal.
    // Writing empty text to a cell that was never written returns here too, so the row does not
    // grow.
    if (existing ? existing->Text == text : text.empty()) return;
    CellRow& cells = CellsUpTo(row, col, col);
    cells.SetText(static_cast<size_t>(col), text);
    // Runs after the text is stored, because the assertion in KeepShownWidth formats the stored
    // text.
    if (shown) KeepShownWidth(cells, row, col, *shown);
    ChangedCells(row, col, row, col);
    if (raiseChanged) Raise([&](FlexGridEvents& e) { e.CellChanged(row, col); });
}

void FlexGrid::KeepShownWidth(CellRow& cells, int32_t row, int32_t col, const ShownText& shown) {
    if (row < fixedRows_) return;  // fixed cells are measured at each fit
    // The width is measured on the basis the column's kept widths have: the next fit forgets it with them
    // when the basis has changed by then. A column that has no widths in this format yet starts a basis
    // when it has the format; in another format it shows the text otherwise.
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    // Kept widths are only comparable when they share one format basis.
    if (!column.Measured || column.Measured->Format != shown.Format) {
        if (column.Format != shown.Format) return;
        // Only reached when the column's own format matches the shown format. The dereference
        // below relies on this call leaving a basis on the column.
        CheckMeasureBasis(col, col);
    }
    const MeasureBasis& basis = *column.Measured;
    // A keyed list shows an item's text rather than the formatted value, so the shown text would
    // give the wrong width.
    if (!basis.KeyedList.empty()) return;
    assert(runtime::Format(Variant(cells[static_cast<size_t>(col)].Text.str()), shown.Format) == shown.Text &&
           "the cell shows its text in the column's format");
    // Measures with the cell's own font when its style has one, and otherwise with the grid font
    // the basis was built with.
    const CellStyle& style = styles_.Get(cells.Style(static_cast<size_t>(col)));
    cells.KeepWidth(static_cast<size_t>(col),
                    basis.Metrics->BlockWidth(style.Font ? *style.Font : basis.GridFont, shown.Text));
}

// The number is parsed from the stored text, not from the shown text.
double FlexGrid::ValueMatrix(int32_t row, int32_t col) const { return CellNumber(TextMatrix(row, col)); }

std::string FlexGrid::Text() const {
    // The current cell can be unset (negative), and that raises InvalidIndex before any range
    // check.
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return TextMatrix(row_, col_);
}

void FlexGrid::Text(std::string_view text) {
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    TextMatrix(row_, col_, text);
}

// A cell without its own font takes the grid font together with the grid-wide font width from
// look_, the same font ChangeStyles passes as the effective one.
FontValue FlexGrid::CellFont(int32_t row, int32_t col) const {
    const CellStyle& style = StyleAt(row, col);
    if (style.Font) return *style.Font;
    FontValue font = GridFont();
    font.Width = look_.FontWidth;
    return font;
}

// Does no index check. Every caller in this file has checked the cell or the range first.
std::string FlexGrid::DisplayText(int32_t row, int32_t col) const {
    const std::optional<GridCell> cell = FindCell(row, col);
    if (!cell || cell->Text.empty()) return {};
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    // Fixed rows show their raw text, without the column's keyed list or format.
    if (row < fixedRows_) return cell->Text.str();
    // When the text matches no key, the loop falls through and the text is formatted like any
    // other cell.
    if (!column.ComboList.empty() && column.ComboList.front() == '#') {  // a keyed list shows the key's text
        for (const auto& item : ComboList::Parse(column.ComboList)) {
            if (item.HasKey && item.Key == cell->Text.view()) return item.Text;
        }
    }
    // An empty column format shows the text unchanged.
    return column.Format.empty() ? cell->Text.str() : runtime::Format(Variant(cell->Text.str()), column.Format);
}

Variant FlexGrid::Cell(CellPropertySettings setting) const {
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return Cell(setting, row_, col_);
}

Variant FlexGrid::Cell(CellPropertySettings setting, int32_t row1, int32_t col1) const {
    CheckCell(row1, col1);
    return ReadCell(setting, row1, col1);
}

Variant FlexGrid::Cell(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2) const {
    // With the default separators, a 2 by 2 range holding a, b / c, d reads as "a\tb\rc\td".
    const auto [top, left, bottom, right] = CheckedRange(row1, col1, row2, col2);
    switch (setting) {
        case flexcpText:
        case flexcpTextDisplay: {
            std::string text;
            // Each of the two separators falls back on its own, so a one-character separator
            // string sets only the column separator.
            const char colSep = clipSeparators_.size() > 0 ? clipSeparators_[0] : '\t';
            const char rowSep = clipSeparators_.size() > 1 ? clipSeparators_[1] : '\r';
            for (int32_t r = top; r <= bottom; ++r) {
                if (r > top) text += rowSep;
                for (int32_t c = left; c <= right; ++c) {
                    if (c > left) text += colSep;
                    text += setting == flexcpText ? TextMatrix(r, c) : DisplayText(r, c);
                }
            }
            return text;
        }
        // Over the offsets, summed wide: a range wider or taller than a Long holds reads as the largest Long.
        case flexcpWidth:
            return static_cast<int32_t>(std::min<int64_t>(ColStart(right + 1) - ColStart(left), INT32_MAX));
        case flexcpHeight:
            return static_cast<int32_t>(std::min<int64_t>(RowStart(bottom + 1) - RowStart(top), INT32_MAX));
        // Every other setting reads only the range's top-left cell.
        default:
            return ReadCell(setting, top, left);
    }
}

int32_t FlexGrid::CellAlignment(int32_t row, int32_t col) const {
    const int32_t own = StyleAt(row, col).Alignment;
    // -1 means the style sets no alignment. Fixed rows then use the fixed alignment of the column,
    // and other rows use the column's own alignment.
    if (own >= 0) return own;
    return static_cast<int32_t>(row < fixedRows_ ? FixedAlignment(col) : cols_[static_cast<size_t>(col)].Alignment);
}

Variant FlexGrid::ReadCell(CellPropertySettings setting, int32_t row, int32_t col) const {
    const CellStyle& style = StyleAt(row, col);
    switch (setting) {
        case flexcpText: return TextMatrix(row, col);
        case flexcpTextStyle: return style.TextStyle;
        case flexcpAlignment: return CellAlignment(row, col);
        case flexcpPicture:
            return style.Picture ? Variant(style.Picture) : Variant(nullptr);
        case flexcpPictureAlignment: return style.PictureAlignment;
        case flexcpChecked: return style.Checked;
        // An unset color reads as 0, so it cannot be told apart from an explicit 0.
        case flexcpBackColor: return style.BackColor.value_or(0);
        case flexcpForeColor: return style.ForeColor.value_or(0);
        case flexcpFloodPercent: return style.FloodPercent;
        case flexcpFloodColor: return style.FloodColor.value_or(0);
        case flexcpFont: return Variant(CellFont(row, col).ToStdFont());
        case flexcpFontName: return CellFont(row, col).Name;
        case flexcpFontSize: return static_cast<float>(CellFont(row, col).Size);
        case flexcpFontBold: return CellFont(row, col).Bold;
        case flexcpFontItalic: return CellFont(row, col).Italic;
        case flexcpFontUnderline: return CellFont(row, col).Underline;
        case flexcpFontStrikethru: return CellFont(row, col).Strikethru;
        case flexcpFontWidth: return CellFont(row, col).Width;
        case flexcpValue: return ValueMatrix(row, col);
        case flexcpTextDisplay: return DisplayText(row, col);
        case flexcpData: return style.Data;
        // True when the cell's style differs from the default style in any setting, including
        // cells that were given a style equal to the default.
        case flexcpCustomFormat: return !(style == styles_.Get(CellStyleTable::Default));
        case flexcpLeft: return ColPos(col);
        case flexcpTop: return RowPos(row);
        case flexcpWidth: return VisibleColWidth(col);
        case flexcpHeight: return VisibleRowHeight(row);
        case flexcpVariantValue: return CellVariant(TextMatrix(row, col));
        case flexcpRefresh: return Variant();
    }
    // Reached only for a setting value outside the enumeration.
    RaiseFlexError(flexerr::InvalidValue);
}

void FlexGrid::SetCell(CellPropertySettings setting, int32_t row1, int32_t col1, const Variant& value) {
    SetCell(setting, row1, col1, row1, col1, value);
}

void FlexGrid::SetCell(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                       const Variant& value) {
    const auto [top, left, bottom, right] = CheckedRange(row1, col1, row2, col2);
    switch (setting) {
        case flexcpText:
        case flexcpValue:
        case flexcpVariantValue: {
            // Text, Value and VariantValue all store the value's string form, and SetText skips
            // any cell that already holds it.
            const std::string text = runtime::CStr(value);
            for (int32_t r = top; r <= bottom; ++r)
                for (int32_t c = left; c <= right; ++c) SetText(r, c, text);
            return;
        }
        // These settings are computed on read, so writing any of them raises PropertyReadOnly.
        case flexcpTextDisplay:
        case flexcpCustomFormat:
        case flexcpLeft:
        case flexcpTop:
        case flexcpWidth:
        case flexcpHeight:
            runtime::Raise(runtime::err::PropertyReadOnly);
        case flexcpRefresh:
            Refresh();
            return;
        // All remaining settings are style settings and are changed over the whole range.
        default:
            ApplyStyle(setting, top, left, bottom, right, value);
    }
}

namespace {

// An Empty variant or a null object both mean "clear the setting".
bool IsCleared(const Variant& value) {
    if (value.IsEmpty()) return true;
    return value.IsObject() && !value.AsObject();
}

// Any runtime::Error from the conversion or from the color check is raised as the grid's
// InvalidValue.
int32_t ColorOf(const Variant& value) {
    try {
        return CheckedColor(runtime::CLng(value));
    } catch (const runtime::Error&) {
        RaiseFlexError(flexerr::InvalidValue);
    }
}

int32_t NumberOf(const Variant& value) {
    try {
        return runtime::CLng(value);
    } catch (const runtime::Error&) {
        RaiseFlexError(flexerr::InvalidValue);
    }
}

void CheckFontSize(double size) {
    // Written as a negated conjunction so that NaN, for which both comparisons are false, is
    // rejected as well.
    if (!(size > 0 && size <= FlexGrid::MaxFontSize)) RaiseFlexError(flexerr::InvalidValue);
}

}  // namespace

// The checks a style's settings pass before any cell takes it.
void CheckStyle(const CellStyle& style) {
    // Unset colors are not checked; only the colors a style actually carries must be valid.
    for (const auto& color : {style.BackColor, style.ForeColor, style.FloodColor}) {
        if (color) CheckedColor(*color);
    }
    // Alignment may be -1, which CellAlignment reads as "use the column's alignment".
    InRange(style.Alignment, -1, flexAlignGeneral);
    InRange(style.Checked, 0, flexTSGrayed);
    InRange(style.PictureAlignment, 0, flexPicAlignTile);
    InRange(style.FloodPercent, -100, 100);
    InRange(style.TextStyle, 0, 4);
    if (style.Font) {
        CheckFontSize(style.Font->Size);
        InRange(style.Font->Width, 0, FlexGrid::MaxFontWidth);
    }
}

// Cells that share a style share the result: each distinct old style is changed and interned once,
// so the work per cell is a lookup and a store.
template <class Change>
void FlexGrid::ChangeStyles(int32_t top, int32_t left, int32_t bottom, int32_t right, const Change& change) {
    // Cells without their own font see this as their font, so a change to one part of the font
    // starts from it.
    FontValue gridFont = GridFont();
    gridFont.Width = look_.FontWidth;
    struct Changed {
        uint32_t Style;
        bool SameFont;  // a width AutoSize kept still holds
    };
    // Interning makes equal results share one index, so two old styles that change into the same
    // style end up with one index.
    auto changeOf = [&](uint32_t old) {
        CellStyle s = styles_.Get(old);
        change(s, gridFont);
        const uint32_t index = styles_.Intern(s);
        // Tells SetStyle whether the old and new styles keep the same font.
        return Changed{index, styles_.SameFont(old, index)};
    };
    std::unordered_map<uint32_t, Changed> changed;
    uint32_t lastOld = CellStyleTable::Default;
    std::optional<Changed> lastNew;
    // Computed once, before the loop, even when the range stores no cells. It tells whether absent
    // cells would need a style at all.
    const Changed defaultNew = changeOf(CellStyleTable::Default);
    for (int32_t r = top; r <= bottom; ++r) {
        // When the change leaves the default style as it is, a row with no stored cell at or after
        // `left` has nothing to change, so it is skipped and does not grow.
        if (defaultNew.Style == CellStyleTable::Default &&
            rows_[static_cast<size_t>(r)].Cells.size() <= static_cast<size_t>(left)) {
            continue;
        }
        CellRow& cells = CellsUpTo(r, right, left);
        for (auto c = static_cast<size_t>(left); c <= static_cast<size_t>(right); ++c) {
            const uint32_t style = cells[c].Style;
            if (style == CellStyleTable::Default) {
                cells.SetStyle(c, defaultNew.Style, defaultNew.SameFont);
                continue;
            }
            // Runs of cells with one style reuse the last result without a map lookup. For styles
            // 5, 5, 5, 7, the style 5 is changed once and only 7 needs the map.
            if (!lastNew || style != lastOld) {
                lastOld = style;
                auto found = changed.find(style);
                if (found == changed.end()) found = changed.emplace(style, changeOf(style)).first;
                lastNew = found->second;
            }
            cells.SetStyle(c, lastNew->Style, lastNew->SameFont);
        }
    }
    ChangedCells(top, left, bottom, right);
}

void FlexGrid::ChangeColor(CellPropertySettings setting, int32_t top, int32_t left, int32_t bottom, int32_t right,
                           std::optional<int32_t> color) {
    // Any setting other than BackColor or ForeColor writes FloodColor; callers pass only the three
    // color settings.
    ChangeStyles(top, left, bottom, right, [setting, color](CellStyle& s, const FontValue&) {
        (setting == flexcpBackColor ? s.BackColor : setting == flexcpForeColor ? s.ForeColor : s.FloodColor) = color;
    });
}

// Changes one setting of every cell in the range. The value is checked once, before any cell changes.
void FlexGrid::ApplyStyle(CellPropertySettings setting, int32_t top, int32_t left, int32_t bottom, int32_t right,
                          const Variant& value) {
    const bool cleared = IsCleared(value);
    switch (setting) {
        case flexcpBackColor:
        case flexcpForeColor:
        case flexcpFloodColor: {
            std::optional<int32_t> color;
            // A cleared color is stored as unset and reads back as 0.
            if (!cleared) color = ColorOf(value);
            return ChangeColor(setting, top, left, bottom, right, color);
        }
        case flexcpTextStyle:
        case flexcpAlignment:
        case flexcpPictureAlignment:
        case flexcpChecked:
        case flexcpFloodPercent: {
            // Clearing Alignment stores -1, meaning the column's alignment is used, while clearing
            // any other number stores 0.
            const int32_t number = cleared ? (setting == flexcpAlignment ? -1 : 0) : NumberOf(value);
            // Only a value that was set must be a real alignment; the -1 stored by a clear skips
            // this check.
            if (setting == flexcpAlignment && !cleared) InRange(number, 0, flexAlignGeneral);
            if (setting == flexcpChecked) InRange(number, 0, flexTSGrayed);
            if (setting == flexcpPictureAlignment) InRange(number, 0, flexPicAlignTile);
            if (setting == flexcpFloodPercent) InRange(number, -100, 100);
            if (setting == flexcpTextStyle) InRange(number, 0, 4);
            return ChangeStyles(top, left, bottom, right, [setting, number](CellStyle& s, const FontValue&) {
                switch (setting) {
                    case flexcpTextStyle: s.TextStyle = number; break;
                    case flexcpAlignment: s.Alignment = number; break;
                    case flexcpPictureAlignment: s.PictureAlignment = number; break;
                    case flexcpChecked: s.Checked = number; break;
                    default: s.FloodPercent = number; break;
                }
            });
        }
        case flexcpPicture: {
            runtime::StdPicturePtr picture;
            if (!cleared) {
                // Anything that is not a StdPicture object, including a non-object value, raises
                // InvalidValue.
                picture = std::dynamic_pointer_cast<runtime::StdPicture>(value.IsObject() ? value.AsObject() : nullptr);
                if (!picture) RaiseFlexError(flexerr::InvalidValue);
            }
            return ChangeStyles(top, left, bottom, right,
                                [&picture](CellStyle& s, const FontValue&) { s.Picture = picture; });
        }
        case flexcpFont: {
            std::optional<FontValue> font;
            if (!cleared) {
                auto stdFont = std::dynamic_pointer_cast<runtime::StdFont>(value.IsObject() ? value.AsObject() : nullptr);
                if (!stdFont) RaiseFlexError(flexerr::InvalidValue);
                // Replaces the whole font. Clearing it makes the cell follow the grid font again.
                font = FontValue::From(*stdFont);
            }
            return ChangeStyles(top, left, bottom, right, [&font](CellStyle& s, const FontValue&) { s.Font = font; });
        }
        case flexcpFontName:
        case flexcpFontSize:
        case flexcpFontBold:
        case flexcpFontItalic:
        case flexcpFontUnderline:
        case flexcpFontStrikethru:
        case flexcpFontWidth: {
            std::string name;
            double size = 0;
            bool flag = false;
            int32_t width = 0;
            try {
                if (setting == flexcpFontName) name = runtime::CStr(value);
                else if (setting == flexcpFontSize) size = runtime::CDbl(value);
                else if (setting == flexcpFontWidth) width = runtime::CLng(value);
                else flag = runtime::CBool(value);
            } catch (const runtime::Error&) {
                RaiseFlexError(flexerr::InvalidValue);
            }
            if (setting == flexcpFontSize) CheckFontSize(size);
            if (setting == flexcpFontWidth) InRange(width, 0, FlexGrid::MaxFontWidth);
            return ChangeStyles(top, left, bottom, right, [&](CellStyle& s, const FontValue& effective) {
                // A cell without its own font copies the effective grid font and then owns it, so
                // later changes to the grid font no longer reach that cell.
                FontValue font = s.Font.value_or(effective);
                switch (setting) {
                    case flexcpFontName: font.Name = name; break;
                    // The size is checked unrounded and then stored to four decimal places:
                    // 10.123456 becomes 10.1235.
                    case flexcpFontSize: font.Size = std::round(size * 10000.0) / 10000.0; break;
                    case flexcpFontBold: font.Bold = flag; break;
                    case flexcpFontItalic: font.Italic = flag; break;
                    case flexcpFontUnderline: font.Underline = flag; break;
                    case flexcpFontStrikethru: font.Strikethru = flag; break;
                    default: font.Width = width; break;
                }
                s.Font = font;
            });
        }
        case flexcpData:
            // Cell data is stored as given, with no conversion or check.
            return ChangeStyles(top, left, bottom, right, [&value](CellStyle& s, const FontValue&) { s.Data = value; });
        default:
            RaiseFlexError(flexerr::InvalidValue);
    }
}

// ---- cells, typed -------------------------------------------------------------------------------

std::string_view FlexGrid::CellText(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const std::optional<GridCell> cell = FindCell(row, col);
    return cell ? cell->Text.view() : std::string_view();
}

// Checks the style before interning it, so a style that fails a check adds no entry.
uint32_t FlexGrid::InternStyle(const CellStyle& style) {
    CheckStyle(style);
    return styles_.Intern(style);
}

// Indices come from InternStyle; any index past the table raises InvalidValue.
const CellStyle& FlexGrid::Style(uint32_t index) const {
    if (index >= styles_.Size()) RaiseFlexError(flexerr::InvalidValue);
    return styles_.Get(index);
}

uint32_t FlexGrid::CellStyleIndex(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const std::optional<GridCell> cell = FindCell(row, col);
    return cell ? cell->Style : CellStyleTable::Default;
}

void FlexGrid::CellStyleIndex(int32_t row1, int32_t col1, int32_t row2, int32_t col2, uint32_t style) {
    const auto [top, left, bottom, right] = CheckedRange(row1, col1, row2, col2);
    if (style >= styles_.Size()) RaiseFlexError(flexerr::InvalidValue);
    for (int32_t r = top; r <= bottom; ++r) {
        // Setting the default style on cells a row does not store changes nothing, so such rows
        // are skipped and do not grow.
        if (style == CellStyleTable::Default && rows_[static_cast<size_t>(r)].Cells.size() <= static_cast<size_t>(left)) {
            continue;
        }
        CellRow& cells = CellsUpTo(r, right, left);
        for (auto c = static_cast<size_t>(left); c <= static_cast<size_t>(right); ++c) {
            // SameFont is asked per cell because the cells in the range can hold different old
            // styles.
            cells.SetStyle(c, style, styles_.SameFont(cells[c].Style, style));
        }
    }
    ChangedCells(top, left, bottom, right);
}

void FlexGrid::CellColor(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                         std::optional<int32_t> color) {
    const auto [top, left, bottom, right] = CheckedRange(row1, col1, row2, col2);
    if (setting != flexcpBackColor && setting != flexcpForeColor && setting != flexcpFloodColor) {
        RaiseFlexError(flexerr::InvalidValue);
    }
    // The color is checked before any cell changes, so an invalid color leaves the whole range as
    // it was.
    if (color) CheckedColor(*color);
    ChangeColor(setting, top, left, bottom, right, color);
}

}  // namespace orvex::flexgrid
