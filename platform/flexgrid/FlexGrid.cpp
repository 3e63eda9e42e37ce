#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/flexgrid/ComboList.h"
#include "platform/flexgrid/FlexGridControl.h"
#include "platform/flexgrid/GridDispatch.h"
#include "platform/flexgrid/GridFile.h"
#include "platform/flexgrid/GridSortKey.h"
#include "platform/flexgrid/GridValues.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {

using runtime::Variant;

namespace {

constexpr int32_t TwipsPerPixel = 15;
constexpr int32_t DefaultWidthTwips = 960;  // 64 pixels

bool IsColor(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return (bits & 0xFF000000u) == 0 || (bits & 0xFFFFFF00u) == 0x80000000u;
}

int32_t CheckedColor(int32_t value) {
    if (!IsColor(value)) RaiseFlexError(flexerr::InvalidValue);
    return value;
}

int32_t InRange(int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high) RaiseFlexError(flexerr::InvalidValue);
    return value;
}

template <class Enum>
Enum Setting(int32_t value, int32_t low, int32_t high) {
    return static_cast<Enum>(InRange(value, low, high));
}

}  // namespace

// ---- life and events ----------------------------------------------------------------------------

namespace {

// Any program that uses the grid links this file: its class names are registered before main runs.
const bool classesRegistered = (RegisterFlexGridClasses(), true);

}  // namespace

int32_t FlexGrid::NextHandle() {
    static std::atomic<int32_t> next{0x10000};
    return next.fetch_add(4);
}

FlexGrid::FlexGrid()
    : rows_(50), cols_(10), font_(std::make_shared<runtime::StdFont>()), metrics_(DefaultMetrics()),
      hwnd_(NextHandle()) {}

FlexGrid::~FlexGrid() = default;

void FlexGrid::Advise(FlexGridEvents* sink) {
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void FlexGrid::Unadvise(FlexGridEvents* sink) { std::erase(sinks_, sink); }

template <class Fn>
void FlexGrid::Raise(Fn fn) {
    if (sinks_.empty()) return;
    if (sinks_.size() == 1) {
        fn(*sinks_.front());
        return;
    }
    const auto sinks = sinks_;  // a handler may attach or detach sinks
    for (FlexGridEvents* sink : sinks) fn(*sink);
}

// ---- the hosted control -------------------------------------------------------------------------

void FlexGrid::Host(FlexGridHost* host) { host_ = host; }

int32_t FlexGrid::Left() const { return host_ ? static_cast<int32_t>(host_->HostLeft()) : left_; }
int32_t FlexGrid::Top() const { return host_ ? static_cast<int32_t>(host_->HostTop()) : top_; }
int32_t FlexGrid::Width() const { return host_ ? static_cast<int32_t>(host_->HostWidth()) : width_; }
int32_t FlexGrid::Height() const { return host_ ? static_cast<int32_t>(host_->HostHeight()) : height_; }

void FlexGrid::Move(int32_t left, std::optional<int32_t> top, std::optional<int32_t> width,
                    std::optional<int32_t> height) {
    if (width.value_or(0) < 0 || height.value_or(0) < 0) RaiseFlexError(flexerr::InvalidValue);
    const int32_t newTop = top.value_or(Top()), newWidth = width.value_or(Width()),
                  newHeight = height.value_or(Height());
    if (host_) {
        host_->HostMove(left, newTop, newWidth, newHeight);
        return;
    }
    left_ = left;
    top_ = newTop;
    width_ = newWidth;
    height_ = newHeight;
}

void FlexGrid::Refresh() {
    ++refreshCount_;
    if (host_) host_->HostRefresh();
}

void FlexGrid::SetFocus() {
    if (host_) {
        host_->HostSetFocus();
        return;
    }
    if (!enabled_ || !visible_) RaiseFlexError(flexerr::InvalidArgument);
    hasFocus_ = true;
}

bool FlexGrid::HasFocus() const { return host_ ? host_->HostHasFocus() : hasFocus_; }

bool FlexGrid::Enabled() const { return host_ ? host_->HostEnabled() : enabled_; }

void FlexGrid::Enabled(bool enabled) {
    if (host_) return host_->HostEnabled(enabled);
    enabled_ = enabled;
    if (!enabled) hasFocus_ = false;
}

bool FlexGrid::Visible() const { return host_ ? host_->HostVisible() : visible_; }

void FlexGrid::Visible(bool visible) {
    if (host_) return host_->HostVisible(visible);
    visible_ = visible;
    if (!visible) hasFocus_ = false;
}

std::string FlexGrid::ToolTipText() const { return host_ ? host_->HostToolTipText() : toolTipText_; }

void FlexGrid::ToolTipText(std::string text) {
    if (host_) return host_->HostToolTipText(std::move(text));
    toolTipText_ = std::move(text);
}

// ---- dimensions ---------------------------------------------------------------------------------

void FlexGrid::Rows(int32_t rows) {
    if (rows < 0) RaiseFlexError(flexerr::InvalidValue);
    if (rows == Rows()) return;
    if (rows < Rows()) EraseRows(rows, Rows() - rows);
    else rows_.resize(static_cast<size_t>(rows));
    ClampCursor();
}

void FlexGrid::Cols(int32_t cols) {
    if (cols < 0) RaiseFlexError(flexerr::InvalidValue);
    if (cols == Cols()) return;
    if (editWindow_ != 0 && editor_.Col >= cols) CloseEditor();
    if (cols < Cols()) {
        for (auto& row : rows_) {
            if (row.Cells.size() > static_cast<size_t>(cols)) row.Cells.resize(static_cast<size_t>(cols));
        }
    }
    cols_.resize(static_cast<size_t>(cols));
    ClampCursor();
}

// Changing the fixed or frozen rows or columns scrolls back to the first scrollable one.
void FlexGrid::FixedRows(int32_t rows) {
    fixedRows_ = InRange(rows, 0, Rows());
    frozenRows_ = std::min(frozenRows_, Rows() - fixedRows_);
    topRow_ = fixedRows_ + frozenRows_;
    ClampCursor();
}

void FlexGrid::FixedCols(int32_t cols) {
    fixedCols_ = InRange(cols, 0, Cols());
    frozenCols_ = std::min(frozenCols_, Cols() - fixedCols_);
    leftCol_ = fixedCols_ + frozenCols_;
    ClampCursor();
}

void FlexGrid::FrozenRows(int32_t rows) {
    frozenRows_ = InRange(rows, 0, std::max(0, Rows() - fixedRows_));
    topRow_ = fixedRows_ + frozenRows_;
    ClampCursor();
}

void FlexGrid::FrozenCols(int32_t cols) {
    frozenCols_ = InRange(cols, 0, std::max(0, Cols() - fixedCols_));
    leftCol_ = fixedCols_ + frozenCols_;
    ClampCursor();
}

// The current cell stays inside the grid, in the scrollable area when there is one.
void FlexGrid::ClampCursor() {
    auto clamp = [](int32_t value, int32_t fixed, int32_t count) {
        if (count == 0) return -1;
        if (value < 0) value = std::min(fixed, count - 1);
        return std::min(value, count - 1);
    };
    row_ = clamp(row_, fixedRows_, Rows());
    col_ = clamp(col_, fixedCols_, Cols());
    rowSel_ = clamp(rowSel_, fixedRows_, Rows());
    colSel_ = clamp(colSel_, fixedCols_, Cols());
    topRow_ = std::clamp(topRow_, std::min(fixedRows_ + frozenRows_, Rows()), std::max(Rows() - 1, 0));
    leftCol_ = std::clamp(leftCol_, std::min(fixedCols_ + frozenCols_, Cols()), std::max(Cols() - 1, 0));
}

// ---- cells --------------------------------------------------------------------------------------

void FlexGrid::CheckRow(int32_t row) const {
    if (row < 0 || row >= Rows()) RaiseFlexError(flexerr::InvalidIndex);
}

void FlexGrid::CheckCol(int32_t col) const {
    if (col < 0 || col >= Cols()) RaiseFlexError(flexerr::InvalidIndex);
}

const FlexGrid::CellData* FlexGrid::FindCell(int32_t row, int32_t col) const {
    const auto& cells = rows_[static_cast<size_t>(row)].Cells;
    return static_cast<size_t>(col) < cells.size() ? &cells[static_cast<size_t>(col)] : nullptr;
}

FlexGrid::CellData& FlexGrid::CellAt(int32_t row, int32_t col) {
    auto& cells = rows_[static_cast<size_t>(row)].Cells;
    if (static_cast<size_t>(col) >= cells.size()) cells.resize(static_cast<size_t>(col) + 1);
    return cells[static_cast<size_t>(col)];
}

const CellStyle& FlexGrid::StyleAt(int32_t row, int32_t col) const {
    const CellData* cell = FindCell(row, col);
    return styles_.Get(cell ? cell->Style : CellStyleTable::Default);
}

std::string FlexGrid::TextMatrix(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const CellData* cell = FindCell(row, col);
    return cell ? cell->Text : std::string();
}

void FlexGrid::TextMatrix(int32_t row, int32_t col, std::string_view text) {
    CheckCell(row, col);
    SetText(row, col, text);
}

void FlexGrid::SetText(int32_t row, int32_t col, std::string_view text, bool raiseChanged) {
    const CellData* existing = FindCell(row, col);
    if (existing ? existing->Text == text : text.empty()) return;
    CellAt(row, col).Text.assign(text);
    if (raiseChanged) Raise([&](FlexGridEvents& e) { e.CellChanged(row, col); });
}

double FlexGrid::ValueMatrix(int32_t row, int32_t col) const { return CellNumber(TextMatrix(row, col)); }

std::string FlexGrid::Text() const {
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return TextMatrix(row_, col_);
}

void FlexGrid::Text(std::string_view text) {
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    TextMatrix(row_, col_, text);
}

FontValue FlexGrid::CellFont(int32_t row, int32_t col) const {
    const CellStyle& style = StyleAt(row, col);
    if (style.Font) return *style.Font;
    FontValue font = GridFont();
    font.Width = look_.FontWidth;
    return font;
}

std::string FlexGrid::DisplayText(int32_t row, int32_t col) const {
    const CellData* cell = FindCell(row, col);
    if (!cell || cell->Text.empty()) return {};
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    if (row < fixedRows_) return cell->Text;
    if (!column.ComboList.empty() && column.ComboList.front() == '#') {  // a keyed list shows the key's text
        for (const auto& item : ComboList::Parse(column.ComboList)) {
            if (item.HasKey && item.Key == cell->Text) return item.Text;
        }
    }
    return column.Format.empty() ? cell->Text : runtime::Format(Variant(cell->Text), column.Format);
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
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    const int32_t top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int32_t left = std::min(col1, col2), right = std::max(col1, col2);
    switch (setting) {
        case flexcpText:
        case flexcpTextDisplay: {
            std::string text;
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
        case flexcpWidth: {
            int32_t width = 0;
            for (int32_t c = left; c <= right; ++c) width += VisibleColWidth(c);
            return width;
        }
        case flexcpHeight: {
            int32_t height = 0;
            for (int32_t r = top; r <= bottom; ++r) height += VisibleRowHeight(r);
            return height;
        }
        default:
            return ReadCell(setting, top, left);
    }
}

Variant FlexGrid::ReadCell(CellPropertySettings setting, int32_t row, int32_t col) const {
    const CellStyle& style = StyleAt(row, col);
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    switch (setting) {
        case flexcpText: return TextMatrix(row, col);
        case flexcpTextStyle: return style.TextStyle;
        case flexcpAlignment:
            if (style.Alignment >= 0) return style.Alignment;
            return static_cast<int32_t>(row < fixedRows_ ? FixedAlignment(col) : column.Alignment);
        case flexcpPicture:
            return style.Picture ? Variant(style.Picture) : Variant(nullptr);
        case flexcpPictureAlignment: return style.PictureAlignment;
        case flexcpChecked: return style.Checked;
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
        case flexcpCustomFormat: return !(style == styles_.Get(CellStyleTable::Default));
        case flexcpLeft: return ColPos(col);
        case flexcpTop: return RowPos(row);
        case flexcpWidth: return VisibleColWidth(col);
        case flexcpHeight: return VisibleRowHeight(row);
        case flexcpVariantValue: return CellVariant(TextMatrix(row, col));
        case flexcpRefresh: return Variant();
    }
    RaiseFlexError(flexerr::InvalidValue);
}

void FlexGrid::SetCell(CellPropertySettings setting, int32_t row1, int32_t col1, const Variant& value) {
    SetCell(setting, row1, col1, row1, col1, value);
}

void FlexGrid::SetCell(CellPropertySettings setting, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                       const Variant& value) {
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    const int32_t top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int32_t left = std::min(col1, col2), right = std::max(col1, col2);
    switch (setting) {
        case flexcpText:
        case flexcpValue:
        case flexcpVariantValue: {
            const std::string text = runtime::CStr(value);
            for (int32_t r = top; r <= bottom; ++r)
                for (int32_t c = left; c <= right; ++c) SetText(r, c, text);
            return;
        }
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
        default:
            ApplyStyle(setting, top, left, bottom, right, value);
    }
}

namespace {

bool IsCleared(const Variant& value) {
    if (value.IsEmpty()) return true;
    return value.IsObject() && !value.AsObject();
}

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

}  // namespace

// Changes one setting of every cell in the range. Cells that share a style share the result: each
// distinct old style is changed and interned once, so the work per cell is a lookup and a store.
void FlexGrid::ApplyStyle(CellPropertySettings setting, int32_t top, int32_t left, int32_t bottom, int32_t right,
                          const Variant& value) {
    const bool cleared = IsCleared(value);
    // Validate the value once, before any cell changes.
    std::function<void(CellStyle&, const FontValue&)> change;
    switch (setting) {
        case flexcpBackColor:
        case flexcpForeColor:
        case flexcpFloodColor: {
            std::optional<int32_t> color;
            if (!cleared) color = ColorOf(value);
            change = [setting, color](CellStyle& s, const FontValue&) {
                (setting == flexcpBackColor ? s.BackColor : setting == flexcpForeColor ? s.ForeColor : s.FloodColor) =
                    color;
            };
            break;
        }
        case flexcpTextStyle:
        case flexcpAlignment:
        case flexcpPictureAlignment:
        case flexcpChecked:
        case flexcpFloodPercent: {
            const int32_t number = cleared ? (setting == flexcpAlignment ? -1 : 0) : NumberOf(value);
            if (setting == flexcpAlignment && !cleared) InRange(number, 0, flexAlignGeneral);
            if (setting == flexcpChecked) InRange(number, 0, flexTSGrayed);
            if (setting == flexcpPictureAlignment) InRange(number, 0, flexPicAlignTile);
            if (setting == flexcpFloodPercent) InRange(number, -100, 100);
            if (setting == flexcpTextStyle) InRange(number, 0, 4);
            change = [setting, number](CellStyle& s, const FontValue&) {
                switch (setting) {
                    case flexcpTextStyle: s.TextStyle = number; break;
                    case flexcpAlignment: s.Alignment = number; break;
                    case flexcpPictureAlignment: s.PictureAlignment = number; break;
                    case flexcpChecked: s.Checked = number; break;
                    default: s.FloodPercent = number; break;
                }
            };
            break;
        }
        case flexcpPicture: {
            runtime::StdPicturePtr picture;
            if (!cleared) {
                picture = std::dynamic_pointer_cast<runtime::StdPicture>(value.IsObject() ? value.AsObject() : nullptr);
                if (!picture) RaiseFlexError(flexerr::InvalidValue);
            }
            change = [picture](CellStyle& s, const FontValue&) { s.Picture = picture; };
            break;
        }
        case flexcpFont: {
            std::optional<FontValue> font;
            if (!cleared) {
                auto stdFont = std::dynamic_pointer_cast<runtime::StdFont>(value.IsObject() ? value.AsObject() : nullptr);
                if (!stdFont) RaiseFlexError(flexerr::InvalidValue);
                font = FontValue::From(*stdFont);
            }
            change = [font](CellStyle& s, const FontValue&) { s.Font = font; };
            break;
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
            if (setting == flexcpFontSize && (size <= 0 || size > 2048)) RaiseFlexError(flexerr::InvalidValue);
            change = [=](CellStyle& s, const FontValue& effective) {
                FontValue font = s.Font.value_or(effective);
                switch (setting) {
                    case flexcpFontName: font.Name = name; break;
                    case flexcpFontSize: font.Size = std::round(size * 10000.0) / 10000.0; break;
                    case flexcpFontBold: font.Bold = flag; break;
                    case flexcpFontItalic: font.Italic = flag; break;
                    case flexcpFontUnderline: font.Underline = flag; break;
                    case flexcpFontStrikethru: font.Strikethru = flag; break;
                    default: font.Width = width; break;
                }
                s.Font = font;
            };
            break;
        }
        case flexcpData:
            change = [&value](CellStyle& s, const FontValue&) { s.Data = value; };
            break;
        default:
            RaiseFlexError(flexerr::InvalidValue);
    }

    FontValue gridFont = GridFont();
    gridFont.Width = look_.FontWidth;
    std::unordered_map<uint32_t, uint32_t> changed;
    uint32_t lastOld = CellStyleTable::Default;
    std::optional<uint32_t> lastNew;
    const uint32_t defaultNew = [&] {
        CellStyle s;
        change(s, gridFont);
        return styles_.Intern(s);
    }();
    for (int32_t r = top; r <= bottom; ++r) {
        auto& cells = rows_[static_cast<size_t>(r)].Cells;
        if (defaultNew == CellStyleTable::Default && cells.size() <= static_cast<size_t>(left)) continue;
        if (cells.size() <= static_cast<size_t>(right)) cells.resize(static_cast<size_t>(right) + 1);
        for (int32_t c = left; c <= right; ++c) {
            uint32_t& style = cells[static_cast<size_t>(c)].Style;
            if (style == CellStyleTable::Default) {
                style = defaultNew;
                continue;
            }
            if (lastNew && style == lastOld) {
                style = *lastNew;
                continue;
            }
            lastOld = style;
            auto found = changed.find(style);
            if (found == changed.end()) {
                CellStyle s = styles_.Get(style);
                change(s, gridFont);
                found = changed.emplace(style, styles_.Intern(s)).first;
            }
            lastNew = found->second;
            style = found->second;
        }
    }
}

// ---- current cell and selection ----------------------------------------------------------------

void FlexGrid::Row(int32_t row) {
    CheckRow(row);
    MoveCursor(row, col_, false, false);
}

void FlexGrid::Col(int32_t col) {
    CheckCol(col);
    MoveCursor(row_, col, false, false);
}

void FlexGrid::RowSel(int32_t row) {
    CheckRow(row);
    SetSelection(row, colSel_, true);
}

void FlexGrid::ColSel(int32_t col) {
    CheckCol(col);
    SetSelection(rowSel_, col, true);
}

// Moves the current cell: BeforeRowColChange (may cancel), AfterRowColChange, RowColChange, then
// SelChange when the selection changed. An open editor is committed first.
void FlexGrid::MoveCursor(int32_t row, int32_t col, bool extendSelection, bool byUser) {
    const int32_t oldRow = row_, oldCol = col_;
    if (row != oldRow || col != oldCol) {
        if (editWindow_ != 0) {
            bool cancel = false;
            FinishEditing(cancel);
            if (cancel) return;
        }
        bool cancel = false;
        Raise([&](FlexGridEvents& e) { e.BeforeRowColChange(oldRow, oldCol, row, col, cancel); });
        if (cancel) return;
        row_ = row;
        col_ = col;
        if (byUser) ScrollIntoView(row, col);
        Raise([&](FlexGridEvents& e) { e.AfterRowColChange(oldRow, oldCol, row, col); });
        Raise([](FlexGridEvents& e) { e.RowColChange(); });
    }
    if (extendSelection) SetSelection(rowSel_, colSel_, true);
    else SetSelection(row_, col_, true);
}

void FlexGrid::SetSelection(int32_t rowSel, int32_t colSel, bool raise) {
    if (look_.SelectionMode == flexSelectionByRow || look_.SelectionMode == flexSelectionListBox) {
        colSel = row_ >= 0 && colSel == col_ && Cols() > 0 ? Cols() - 1 : colSel;
    }
    if (rowSel == rowSel_ && colSel == colSel_) return;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (raise) Raise([](FlexGridEvents& e) { e.SelChange(); });
}

void FlexGrid::Select(int32_t row1, int32_t col1, std::optional<int32_t> row2, std::optional<int32_t> col2) {
    CheckCell(row1, col1);
    const int32_t rowSel = row2.value_or(row1);
    const int32_t colSel = col2.value_or(col1);
    CheckCell(rowSel, colSel);
    MoveCursor(row1, col1, false, false);
    if (row_ == row1 && col_ == col1) SetSelection(rowSel, colSel, true);
}

void FlexGrid::GetSelection(int32_t& row1, int32_t& col1, int32_t& row2, int32_t& col2) const {
    row1 = std::min(row_, rowSel_);
    row2 = std::max(row_, rowSel_);
    col1 = std::min(col_, colSel_);
    col2 = std::max(col_, colSel_);
}

bool FlexGrid::IsSelected(int32_t row) const {
    CheckRow(row);
    if (look_.SelectionMode == flexSelectionListBox) return rows_[static_cast<size_t>(row)].Selected;
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
}

void FlexGrid::IsSelected(int32_t row, bool selected) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Selected = selected;
}

int32_t FlexGrid::SelectedRows() const {
    if (look_.SelectionMode == flexSelectionListBox) {
        return static_cast<int32_t>(
            std::count_if(rows_.begin(), rows_.end(), [](const RowRecord& r) { return r.Selected; }));
    }
    if (row_ < 0) return 0;
    return std::abs(rowSel_ - row_) + 1;
}

int32_t FlexGrid::SelectedRow(int32_t index) const {
    if (index < 0 || index >= SelectedRows()) RaiseFlexError(flexerr::InvalidIndex);
    if (look_.SelectionMode == flexSelectionListBox) {
        for (int32_t r = 0; r < Rows(); ++r) {
            if (rows_[static_cast<size_t>(r)].Selected && index-- == 0) return r;
        }
    }
    return std::min(row_, rowSel_) + index;
}

void FlexGrid::ShowCell(int32_t row, int32_t col) {
    CheckCell(row, col);
    ScrollIntoView(row, col);
}

void FlexGrid::TopRow(int32_t row) {
    CheckRow(row);
    topRow_ = std::max(row, std::min(fixedRows_ + frozenRows_, Rows() - 1));
}

void FlexGrid::LeftCol(int32_t col) {
    CheckCol(col);
    leftCol_ = std::max(col, std::min(fixedCols_ + frozenCols_, Cols() - 1));
}

std::string FlexGrid::Clip() const {
    if (row_ < 0 || col_ < 0) return {};
    int32_t r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    return *Cell(flexcpText, r1, c1, r2, c2).Get<std::string>();
}

void FlexGrid::Clip(std::string_view text) {
    if (row_ < 0 || col_ < 0) return;
    int32_t r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    const char colSep = clipSeparators_.size() > 0 ? clipSeparators_[0] : '\t';
    const char rowSep = clipSeparators_.size() > 1 ? clipSeparators_[1] : '\r';
    int32_t r = r1;
    size_t pos = 0;
    while (r <= r2 && pos <= text.size()) {
        size_t end = text.find(rowSep, pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (rowSep == '\r' && !line.empty() && line.front() == '\n') line.remove_prefix(1);
        int32_t c = c1;
        size_t cpos = 0;
        while (c <= c2 && cpos <= line.size()) {
            size_t cend = line.find(colSep, cpos);
            if (cend == std::string_view::npos) cend = line.size();
            SetText(r, c, line.substr(cpos, cend - cpos));
            cpos = cend + 1;
            ++c;
        }
        pos = end + 1;
        ++r;
    }
}

void FlexGrid::ClipSeparators(std::string separators) {
    if (separators.size() > 2) RaiseFlexError(flexerr::InvalidValue);
    clipSeparators_ = separators.empty() ? std::string("\t\r") : std::move(separators);
    if (clipSeparators_.size() == 1) clipSeparators_ += '\r';
}

// ---- columns ------------------------------------------------------------------------------------

const std::string& FlexGrid::ColKey(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Key;
}

void FlexGrid::ColKey(int32_t col, std::string key) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Key = std::move(key);
}

int32_t FlexGrid::ColIndex(std::string_view key) const {
    for (size_t c = 0; c < cols_.size(); ++c) {
        if (cols_[c].Key == key) return static_cast<int32_t>(c);
    }
    return -1;
}

DataTypeSettings FlexGrid::ColDataType(int32_t col) const {
    CheckCol(col);
    return static_cast<DataTypeSettings>(cols_[static_cast<size_t>(col)].DataType);
}

void FlexGrid::ColDataType(int32_t col, int32_t type) {
    CheckCol(col);
    const bool known = (type >= flexDTEmpty && type <= flexDTDecimal) || type == flexDTLong8 ||
                       type == flexDTStringC || type == flexDTStringW;
    if (!known) RaiseFlexError(flexerr::InvalidValue);
    cols_[static_cast<size_t>(col)].DataType = type;
}

const std::string& FlexGrid::ColFormat(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Format;
}

void FlexGrid::ColFormat(int32_t col, std::string format) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Format = std::move(format);
}

const std::string& FlexGrid::ColEditMask(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].EditMask;
}

void FlexGrid::ColEditMask(int32_t col, std::string mask) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].EditMask = std::move(mask);
}

AlignmentSettings FlexGrid::ColAlignment(int32_t col) const {
    CheckCol(col);
    return static_cast<AlignmentSettings>(cols_[static_cast<size_t>(col)].Alignment);
}

void FlexGrid::ColAlignment(int32_t col, int32_t alignment) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Alignment = InRange(alignment, 0, flexAlignGeneral);
}

AlignmentSettings FlexGrid::FixedAlignment(int32_t col) const {
    CheckCol(col);
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    return static_cast<AlignmentSettings>(column.FixedAlignment >= 0 ? column.FixedAlignment : column.Alignment);
}

void FlexGrid::FixedAlignment(int32_t col, int32_t alignment) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].FixedAlignment = InRange(alignment, 0, flexAlignGeneral);
}

int32_t FlexGrid::DefaultColWidth() const { return DefaultWidthTwips; }

int32_t FlexGrid::ColWidth(int32_t col) const {
    CheckCol(col);
    const int32_t width = cols_[static_cast<size_t>(col)].Width;
    return width >= 0 ? width : DefaultColWidth();
}

void FlexGrid::ColWidth(int32_t col, int32_t width) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Width = InRange(width, -1, 0x7FFFFFFF);
}

bool FlexGrid::ColHidden(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Hidden;
}

void FlexGrid::ColHidden(int32_t col, bool hidden) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Hidden = hidden;
}

const std::string& FlexGrid::ColComboList(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].ComboList;
}

void FlexGrid::ColComboList(int32_t col, std::string list) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].ComboList = std::move(list);
}

Variant FlexGrid::ColData(int32_t col) const {
    CheckCol(col);
    return cols_[static_cast<size_t>(col)].Data;
}

void FlexGrid::ColData(int32_t col, Variant data) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Data = std::move(data);
}

SortSettings FlexGrid::ColSort(int32_t col) const {
    CheckCol(col);
    return static_cast<SortSettings>(cols_[static_cast<size_t>(col)].Sort);
}

void FlexGrid::ColSort(int32_t col, int32_t sort) {
    CheckCol(col);
    cols_[static_cast<size_t>(col)].Sort = InRange(sort, flexSortNone, flexSortCustom);
}

// ---- rows ---------------------------------------------------------------------------------------

int32_t FlexGrid::DefaultRowHeight() const {
    FontValue font = GridFont();
    font.Width = look_.FontWidth;
    return std::max(metrics_->LineHeight(font) + 2 * TwipsPerPixel, rowHeightMin_);
}

int32_t FlexGrid::RowHeight(int32_t row) const {
    CheckRow(row);
    const int32_t height = rows_[static_cast<size_t>(row)].Height;
    return height >= 0 ? height : DefaultRowHeight();
}

void FlexGrid::RowHeight(int32_t row, int32_t height) {
    CheckRow(row);
    InRange(height, -1, 0x7FFFFFFF);
    if (height > 0 && rowHeightMax_ > 0) height = std::min(height, rowHeightMax_);
    if (height > 0) height = std::max(height, rowHeightMin_);
    rows_[static_cast<size_t>(row)].Height = height;
}

void FlexGrid::RowHeightMin(int32_t height) { rowHeightMin_ = InRange(height, 0, 0x7FFFFFFF); }

void FlexGrid::RowHeightMax(int32_t height) { rowHeightMax_ = InRange(height, 0, 0x7FFFFFFF); }

bool FlexGrid::RowHidden(int32_t row) const {
    CheckRow(row);
    return rows_[static_cast<size_t>(row)].Hidden;
}

void FlexGrid::RowHidden(int32_t row, bool hidden) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Hidden = hidden;
}

int16_t FlexGrid::RowOutlineLevel(int32_t row) const {
    CheckRow(row);
    return rows_[static_cast<size_t>(row)].OutlineLevel;
}

void FlexGrid::RowOutlineLevel(int32_t row, int32_t level) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].OutlineLevel = static_cast<int16_t>(InRange(level, -32768, 32767));
}

bool FlexGrid::IsSubtotal(int32_t row) const {
    CheckRow(row);
    return rows_[static_cast<size_t>(row)].Subtotal;
}

void FlexGrid::IsSubtotal(int32_t row, bool subtotal) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Subtotal = subtotal;
}

Variant FlexGrid::RowData(int32_t row) const {
    CheckRow(row);
    const auto& data = rows_[static_cast<size_t>(row)].Data;
    return data ? *data : Variant();
}

void FlexGrid::RowData(int32_t row, Variant data) {
    CheckRow(row);
    auto& slot = rows_[static_cast<size_t>(row)].Data;
    if (data.IsEmpty()) slot.reset();
    else slot = std::make_unique<Variant>(std::move(data));
}

// ---- adding and removing rows -------------------------------------------------------------------

void FlexGrid::InsertRows(int32_t at, int32_t count) {
    std::vector<RowRecord> fresh(static_cast<size_t>(count));
    rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    const auto shift = [&](int32_t index) { return index >= at ? index + count : index; };
    row_ = shift(row_);
    rowSel_ = shift(rowSel_);
    RemapRows(shift);
}

void FlexGrid::EraseRows(int32_t from, int32_t count) {
    rows_.erase(rows_.begin() + from, rows_.begin() + from + count);
    const auto shift = [&](int32_t index) {
        return index >= from + count ? index - count : index >= from ? -1 : index;
    };
    RemapRows(shift);
    row_ = row_ >= from + count ? row_ - count : std::min(row_, from);
    rowSel_ = rowSel_ >= from + count ? rowSel_ - count : std::min(rowSel_, from);
    ClampCursor();
}

void FlexGrid::RemapRows(const std::function<int32_t(int32_t)>& newIndex) {
    if (editWindow_ != 0) {
        editor_.Row = newIndex(editor_.Row);
        if (editor_.Row < 0) CloseEditor();
    }
    if (!borders_.empty()) {
        for (auto& border : borders_) border.first.first = newIndex(border.first.first);
        std::erase_if(borders_, [](const auto& border) { return border.first.first < 0; });
    }
    std::erase_if(nodes_, [](const std::weak_ptr<FlexNode>& node) { return node.expired(); });
    for (const auto& weak : nodes_) {
        if (auto node = weak.lock(); node && node->row_ >= 0) node->row_ = newIndex(node->row_);
    }
}

void FlexGrid::AddItem(std::string_view item, std::optional<int32_t> row) {
    const int32_t at = row.value_or(Rows());
    if (at < 0 || at > Rows()) RaiseFlexError(flexerr::InvalidIndex);
    const bool append = at == Rows();
    if (append) rows_.emplace_back();
    else InsertRows(at, 1);
    RowRecord& record = rows_[static_cast<size_t>(at)];
    if (item.empty() || cols_.empty()) return;
    const auto pieces = static_cast<size_t>(std::count(item.begin(), item.end(), '\t')) + 1;
    record.Cells.resize(std::min(pieces, cols_.size()));
    size_t pos = 0;
    for (auto& cell : record.Cells) {
        const size_t end = std::min(item.find('\t', pos), item.size());
        cell.Text.assign(item.data() + pos, end - pos);
        pos = end + 1;
    }
    if (!sinks_.empty()) {
        for (size_t c = 0; c < record.Cells.size(); ++c) {
            if (!record.Cells[c].Text.empty()) {
                Raise([&](FlexGridEvents& e) { e.CellChanged(at, static_cast<int32_t>(c)); });
            }
        }
    }
    if (row_ < 0) ClampCursor();
}

void FlexGrid::RemoveItem(std::optional<int32_t> row) {
    const int32_t at = row.value_or(Rows() - 1);
    CheckRow(at);
    EraseRows(at, 1);
}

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
void FlexGrid::GridLines(int32_t style) { look_.GridLines = Setting<GridStyleSettings>(style, 0, flexGridExcel); }
void FlexGrid::GridLinesFixed(int32_t style) {
    look_.GridLinesFixed = Setting<GridStyleSettings>(style, 0, flexGridExcel);
}
void FlexGrid::GridLineWidth(int32_t width) { look_.GridLineWidth = static_cast<int16_t>(InRange(width, 0, 10)); }
void FlexGrid::BorderStyle(int32_t style) { look_.BorderStyle = InRange(style, 0, 1); }
void FlexGrid::Appearance(int32_t appearance) { look_.Appearance = InRange(appearance, 0, 2); }
void FlexGrid::FocusRect(int32_t setting) { look_.FocusRect = Setting<FocusRectSettings>(setting, 0, flexFocusInset); }
void FlexGrid::ScrollBars(int32_t setting) {
    look_.ScrollBars = Setting<ScrollBarsSettings>(setting, 0, flexScrollBarBoth);
}
void FlexGrid::Redraw(int32_t setting) { look_.Redraw = Setting<RedrawSettings>(setting, 0, flexRDBuffered); }
void FlexGrid::WallPaperAlignment(int32_t alignment) {
    look_.WallPaperAlignment = Setting<PictureAlignmentSettings>(alignment, 0, flexPicAlignTile);
}
void FlexGrid::ExplorerBar(int32_t setting) {
    if (setting == 4 || setting == 6) RaiseFlexError(flexerr::InvalidValue);
    look_.ExplorerBar = Setting<ExplorerBarSettings>(setting, 0, flexExMoveRows);
}
void FlexGrid::OutlineBar(int32_t setting) {
    look_.OutlineBar = Setting<OutlineBarSettings>(setting, 0, flexOutlineBarSymbolsLeaf);
}
void FlexGrid::OutlineCol(int32_t col) { look_.OutlineCol = InRange(col, 0, std::max(0, Cols() - 1)); }
void FlexGrid::Editable(int32_t setting) { look_.Editable = Setting<EditableSettings>(setting, 0, flexEDKbdMouse); }
void FlexGrid::TabBehavior(int32_t setting) {
    look_.TabBehavior = Setting<TabBehaviorSettings>(setting, 0, flexTabCells);
}
void FlexGrid::SelectionMode(int32_t mode) {
    look_.SelectionMode = Setting<SelModeSettings>(mode, 0, flexSelectionListBox);
}
void FlexGrid::AllowUserResizing(int32_t setting) {
    look_.AllowUserResizing = Setting<AllowUserResizeSettings>(setting, 0, flexResizeBothUniform);
}
void FlexGrid::OLEDragMode(int32_t mode) {
    look_.OLEDragMode = Setting<OleDragModeSettings>(mode, 0, flexOLEDragAutomatic);
}
void FlexGrid::OLEDropMode(int32_t mode) {
    look_.OLEDropMode = Setting<OleDropModeSettings>(mode, 0, flexOLEDropAutomatic);
}
void FlexGrid::SubtotalPosition(int32_t position) {
    look_.SubtotalPosition = Setting<SubtotalPositionSettings>(position, 0, flexSTAbove);
}
void FlexGrid::AutoSizeMode(int32_t mode) {
    look_.AutoSizeMode = Setting<AutoSizeSettings>(mode, 0, flexAutoSizeRowHeight);
}
void FlexGrid::MousePointer(int32_t pointer) {
    const bool known = (pointer >= flexDefault && pointer <= flexSizeAll) ||
                       (pointer >= flexPointerCopy && pointer <= flexHand) || pointer == flexCustom;
    if (!known) RaiseFlexError(flexerr::InvalidValue);
    look_.MousePointer = static_cast<MousePointerSettings>(pointer);
}
void FlexGrid::EditMaxLength(int32_t length) { look_.EditMaxLength = InRange(length, 0, 0x7FFFFFFF); }
void FlexGrid::FontWidth(int32_t width) { look_.FontWidth = InRange(width, 0, 1000); }

void FlexGrid::Font(runtime::StdFontPtr font) {
    if (!font) RaiseFlexError(flexerr::InvalidValue);
    font_ = std::move(font);
}

void FlexGrid::FontName(std::string name) {
    if (name.empty()) RaiseFlexError(flexerr::InvalidValue);
    font_->Name(std::move(name));
}

void FlexGrid::FontSize(double points) {
    if (!(points > 0 && points <= 2048)) RaiseFlexError(flexerr::InvalidValue);
    font_->Size(points);
}

void FlexGrid::Metrics(std::shared_ptr<const TextMetrics> metrics) {
    metrics_ = metrics ? std::move(metrics) : DefaultMetrics();
}

}  // namespace orvex::flexgrid

// ---- geometry -----------------------------------------------------------------------------------

namespace orvex::flexgrid {
namespace {

constexpr int32_t ScrollBarTwips = 16 * TwipsPerPixel;

}  // namespace

// The border's width on each side: two pixels for a fixed single border.
int32_t FlexGrid::BorderWidth() const { return look_.BorderStyle ? 2 * TwipsPerPixel : 0; }

int32_t FlexGrid::VisibleRowHeight(int32_t row) const {
    const RowRecord& record = rows_[static_cast<size_t>(row)];
    if (record.Hidden) return 0;
    return record.Height >= 0 ? record.Height : DefaultRowHeight();
}

int32_t FlexGrid::VisibleColWidth(int32_t col) const {
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    if (column.Hidden) return 0;
    return column.Width >= 0 ? column.Width : DefaultColWidth();
}

FlexGrid::Axis FlexGrid::RowAxis() const {
    return {Rows(), std::min(fixedRows_ + frozenRows_, Rows()), topRow_, [this](int32_t r) { return VisibleRowHeight(r); }};
}

FlexGrid::Axis FlexGrid::ColAxis() const {
    return {Cols(), std::min(fixedCols_ + frozenCols_, Cols()), leftCol_, [this](int32_t c) { return VisibleColWidth(c); }};
}

// Offset of a row or column from the grid's edge: the fixed and frozen ones stay put, the others
// count from the first one scrolled into view (negative above or left of it).
int32_t FlexGrid::Axis::Pos(int32_t index) const {
    int32_t pos = 0;
    for (int32_t i = 0; i < std::min(index, FixedEnd); ++i) pos += Size(i);
    if (index < FixedEnd) return pos;
    for (int32_t i = First; i < index; ++i) pos += Size(i);
    for (int32_t i = index; i < First; ++i) pos -= Size(i);
    return pos;
}

// The last row or column at least partly in view within `client` twips.
int32_t FlexGrid::Axis::Last(int32_t client) const {
    if (Count == 0) return -1;
    for (int32_t i = 0; i < FixedEnd; ++i) client -= Size(i);
    int32_t last = First;
    for (int32_t i = First; i < Count && client > 0; ++i) {
        client -= Size(i);
        last = i;
    }
    return last;
}

// The row or column at an offset from the grid's edge, -1 past the last one.
int32_t FlexGrid::Axis::At(float offset) const {
    float pos = 0;
    for (int32_t i = 0; i < FixedEnd; ++i) {
        pos += static_cast<float>(Size(i));
        if (offset < pos) return i;
    }
    for (int32_t i = First; i < Count; ++i) {
        pos += static_cast<float>(Size(i));
        if (offset < pos) return i;
    }
    return -1;
}

// Whether the total size exceeds `limit` (counting stops there).
bool FlexGrid::Axis::Exceeds(int32_t limit) const {
    int64_t total = 0;
    for (int32_t i = 0; i < Count && total <= limit; ++i) total += Size(i);
    return total > limit;
}

// Scrolls as little as needed to show the row or column whole; the work grows with what is in
// view, not with the grid.
int32_t FlexGrid::Axis::ScrolledTo(int32_t index, int32_t client) const {
    if (index < FixedEnd) return First;
    if (index <= First) return index;
    int32_t available = client;
    for (int32_t i = 0; i < FixedEnd; ++i) available -= Size(i);
    int32_t used = 0;
    for (int32_t i = First; i <= index && used <= available; ++i) used += Size(i);
    if (used <= available) return First;
    int32_t first = index;
    used = Size(index);
    while (first - 1 >= FixedEnd && used + Size(first - 1) <= available) used += Size(--first);
    return first;
}

int32_t FlexGrid::RowPos(int32_t row) const {
    CheckRow(row);
    return RowAxis().Pos(row);
}

int32_t FlexGrid::ColPos(int32_t col) const {
    CheckCol(col);
    return ColAxis().Pos(col);
}

int32_t FlexGrid::CellLeft() const {
    if (col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return ColPos(col_);
}

int32_t FlexGrid::CellTop() const {
    if (row_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return RowPos(row_);
}

int32_t FlexGrid::CellWidth() const {
    if (col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return VisibleColWidth(col_);
}

int32_t FlexGrid::CellHeight() const {
    if (row_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    return VisibleRowHeight(row_);
}

int32_t FlexGrid::ClientWidth() const {
    const int32_t border = 2 * BorderWidth();
    const int32_t available = std::max(0, Width() - border);
    const bool scrollBar = (look_.ScrollBars & flexScrollBarVertical) && RowAxis().Exceeds(std::max(0, Height() - border));
    return scrollBar ? std::max(0, available - ScrollBarTwips) : available;
}

int32_t FlexGrid::ClientHeight() const {
    const int32_t border = 2 * BorderWidth();
    const int32_t available = std::max(0, Height() - border);
    const bool scrollBar = (look_.ScrollBars & flexScrollBarHorizontal) && ColAxis().Exceeds(ClientWidth());
    return scrollBar ? std::max(0, available - ScrollBarTwips) : available;
}

int32_t FlexGrid::BottomRow() const { return RowAxis().Last(ClientHeight()); }

int32_t FlexGrid::RightCol() const { return ColAxis().Last(ClientWidth()); }

std::pair<int32_t, int32_t> FlexGrid::HitTest(float x, float y) const {
    const auto border = static_cast<float>(BorderWidth());
    const float cx = x - border, cy = y - border;
    if (cx < 0 || cy < 0 || cx >= static_cast<float>(ClientWidth()) || cy >= static_cast<float>(ClientHeight())) {
        return {-1, -1};
    }
    const int32_t row = RowAxis().At(cy), col = ColAxis().At(cx);
    if (row < 0 || col < 0) return {-1, -1};
    return {row, col};
}

std::pair<float, float> FlexGrid::CellCenter(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const auto border = static_cast<float>(BorderWidth());
    const float x = border + static_cast<float>(ColPos(col)) + static_cast<float>(VisibleColWidth(col)) / 2;
    const float y = border + static_cast<float>(RowPos(row)) + static_cast<float>(VisibleRowHeight(row)) / 2;
    if (HitTest(x, y) != std::pair<int32_t, int32_t>(row, col)) RaiseFlexError(flexerr::InvalidIndex);
    return {x, y};
}

void FlexGrid::ScrollIntoView(int32_t row, int32_t col) {
    topRow_ = RowAxis().ScrolledTo(row, ClientHeight());
    leftCol_ = ColAxis().ScrolledTo(col, ClientWidth());
}

}  // namespace orvex::flexgrid

// ---- the cell editor ----------------------------------------------------------------------------

namespace orvex::flexgrid {
namespace {

constexpr int32_t OutlineButtonTwips = 16 * 15;  // the node button at the left of the outline column
constexpr int16_t KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeyPageUp = 33, KeyPageDown = 34,
                  KeyEnd = 35, KeyHome = 36, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40,
                  KeyDelete = 46, KeyF2 = 113;

}  // namespace

void FlexGrid::EditCell() {
    if (editWindow_ != 0) return;
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    const int32_t row = row_, col = col_;
    bool cancel = false;
    Raise([&](FlexGridEvents& e) { e.BeforeEdit(row, col, cancel); });
    if (cancel) return;
    Raise([&](FlexGridEvents& e) { e.StartEdit(row, col, cancel); });
    if (cancel) return;
    editor_.Row = row;
    editor_.Col = col;
    editor_.Text = runtime::ToCodePoints(TextMatrix(row, col));
    editor_.SelStart = 0;
    editor_.SelLength = static_cast<int32_t>(editor_.Text.size());
    editWindow_ = NextHandle();
}

void FlexGrid::CloseEditor() {
    editWindow_ = 0;
    editor_ = Editor{};
}

std::string FlexGrid::EditText() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return runtime::FromCodePoints(editor_.Text);
}

void FlexGrid::EditText(std::string_view text) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    std::u32string points = runtime::ToCodePoints(text);
    if (look_.EditMaxLength > 0 && points.size() > static_cast<size_t>(look_.EditMaxLength)) {
        points.resize(static_cast<size_t>(look_.EditMaxLength));
    }
    const bool changed = points != editor_.Text;
    editor_.Text = std::move(points);
    editor_.SelStart = static_cast<int32_t>(editor_.Text.size());
    editor_.SelLength = 0;
    if (changed) Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
}

int32_t FlexGrid::EditSelStart() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return editor_.SelStart;
}

void FlexGrid::EditSelStart(int32_t start) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    const auto length = static_cast<int32_t>(editor_.Text.size());
    editor_.SelStart = std::clamp(start, 0, length);
    editor_.SelLength = 0;
}

int32_t FlexGrid::EditSelLength() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return editor_.SelLength;
}

void FlexGrid::EditSelLength(int32_t length) {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    editor_.SelLength = std::clamp(length, 0, static_cast<int32_t>(editor_.Text.size()) - editor_.SelStart);
}

std::string FlexGrid::EditSelText() const {
    if (editWindow_ == 0) RaiseFlexError(flexerr::NoEditor);
    return runtime::FromCodePoints(
        std::u32string_view(editor_.Text).substr(static_cast<size_t>(editor_.SelStart),
                                                  static_cast<size_t>(editor_.SelLength)));
}

void FlexGrid::FinishEditing() {
    bool cancel = false;
    FinishEditing(cancel);
}

void FlexGrid::FinishEditing(bool& cancel) {
    if (editWindow_ == 0) return;
    if (cancel) {
        CloseEditor();
        return;
    }
    const int32_t row = editor_.Row, col = editor_.Col;
    Raise([&](FlexGridEvents& e) { e.ValidateEdit(row, col, cancel); });
    if (cancel || editWindow_ == 0) return;
    const std::string text = runtime::FromCodePoints(editor_.Text);
    CloseEditor();
    SetText(row, col, text);
    Raise([&](FlexGridEvents& e) { e.AfterEdit(row, col); });
}

// A key pressed while the editor is open: KeyDownEdit first, then the editor's own reaction.
void FlexGrid::EditorKey(int16_t& keyCode, int16_t shift) {
    const int32_t row = editor_.Row, col = editor_.Col;
    Raise([&](FlexGridEvents& e) { e.KeyDownEdit(row, col, keyCode, shift); });
    if (keyCode == 0 || editWindow_ == 0 || ComboKey(keyCode, shift)) return;
    auto& ed = editor_;
    const auto length = static_cast<int32_t>(ed.Text.size());
    switch (keyCode) {
        case KeyReturn: FinishEditing(); break;
        case KeyEscape: {
            bool cancel = true;
            FinishEditing(cancel);
            break;
        }
        case KeyLeft: ed.SelStart = std::max(0, ed.SelLength > 0 ? ed.SelStart : ed.SelStart - 1); ed.SelLength = 0; break;
        case KeyRight:
            ed.SelStart = std::min(length, ed.SelStart + std::max(ed.SelLength, 1));
            ed.SelLength = 0;
            break;
        case KeyHome: ed.SelStart = 0; ed.SelLength = 0; break;
        case KeyEnd: ed.SelStart = length; ed.SelLength = 0; break;
        case KeyDelete:
            if (ed.SelLength == 0 && ed.SelStart < length) ed.SelLength = 1;
            if (ed.SelLength > 0) {
                ed.Text.erase(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength));
                ed.SelLength = 0;
                Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
            }
            break;
        case KeyUp:
        case KeyDown:
        case KeyTab: {
            FinishEditing();
            if (editWindow_ != 0) break;
            int16_t code = keyCode;
            if (keyCode != KeyTab || look_.TabBehavior == flexTabCells) {
                const int32_t r = std::clamp(row_ + (code == KeyDown) - (code == KeyUp),
                                             std::min(fixedRows_, Rows() - 1), Rows() - 1);
                const int32_t c = code == KeyTab ? std::clamp(col_ + ((shift & flexShiftMask) ? -1 : 1),
                                                              std::min(fixedCols_, Cols() - 1), Cols() - 1)
                                                 : col_;
                MoveCursor(r, c, false, true);
            }
            break;
        }
        default: break;
    }
}

std::string FlexGrid::EditComboList() const {
    return comboList_.empty() ? cols_[static_cast<size_t>(editor_.Col)].ComboList : comboList_;
}

// The editor's drop-down list and cell button; true when the key was theirs.
bool FlexGrid::ComboKey(int16_t keyCode, int16_t shift) {
    constexpr int16_t KeyF4 = 115;
    const std::string list = EditComboList();
    if (list.empty()) return false;
    const int32_t row = editor_.Row, col = editor_.Col;
    const bool dropKey = keyCode == KeyF4 || (keyCode == KeyDown && (shift & flexAltMask));
    if (list == "...") {
        if (dropKey) Raise([&](FlexGridEvents& e) { e.CellButtonClick(row, col); });
        return dropKey;
    }
    if (!editor_.Dropped) {
        if (!dropKey) return false;
        editor_.Dropped = true;
        const auto items = ComboList::Parse(list.front() == '|' ? list.substr(1) : list);
        const std::string text = runtime::FromCodePoints(editor_.Text);
        const auto current = std::find_if(items.begin(), items.end(), [&](const ComboList::Item& item) {
            return (item.HasKey ? item.Key : item.Text) == text;
        });
        editor_.ComboIndex = current == items.end() ? -1 : static_cast<int32_t>(current - items.begin());
        Raise([&](FlexGridEvents& e) { e.ComboDropDown(row, col); });
        return true;
    }
    const auto items = ComboList::Parse(list.front() == '|' ? list.substr(1) : list);
    switch (keyCode) {
        case KeyUp:
        case KeyDown: {
            if (items.empty()) return true;
            editor_.ComboIndex = std::clamp(editor_.ComboIndex + (keyCode == KeyDown ? 1 : -1), 0,
                                            static_cast<int32_t>(items.size()) - 1);
            const auto& item = items[static_cast<size_t>(editor_.ComboIndex)];
            EditText(item.HasKey ? item.Key : item.Text);
            return true;
        }
        case KeyReturn:
        case KeyEscape:
        case KeyF4: {
            editor_.Dropped = false;
            bool finish = keyCode != KeyEscape;
            Raise([&](FlexGridEvents& e) { e.ComboCloseUp(row, col, finish); });
            if (finish && editWindow_ != 0) FinishEditing();
            return true;
        }
        default: return false;
    }
}

// A character typed into the open editor: KeyPressEdit, then the text changes and ChangeEdit.
void FlexGrid::EditorChar(int16_t keyAscii) {
    const int32_t row = editor_.Row, col = editor_.Col;
    Raise([&](FlexGridEvents& e) { e.KeyPressEdit(row, col, keyAscii); });
    if (keyAscii == 0 || editWindow_ == 0) return;
    auto& ed = editor_;
    if (keyAscii == KeyBack) {
        if (ed.SelLength == 0 && ed.SelStart > 0) {
            --ed.SelStart;
            ed.SelLength = 1;
        }
        if (ed.SelLength == 0) return;
        ed.Text.erase(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength));
    } else {
        const auto character = static_cast<char32_t>(static_cast<uint16_t>(keyAscii));
        if (character < 32) return;
        const size_t kept = ed.Text.size() - static_cast<size_t>(ed.SelLength);
        if (look_.EditMaxLength > 0 && kept >= static_cast<size_t>(look_.EditMaxLength)) return;
        ed.Text.replace(static_cast<size_t>(ed.SelStart), static_cast<size_t>(ed.SelLength), 1, character);
        ++ed.SelStart;
    }
    ed.SelLength = 0;
    Raise([](FlexGridEvents& e) { e.ChangeEdit(); });
}

// ---- the person's input -------------------------------------------------------------------------

void FlexGrid::UserMouseMove(float x, float y, int16_t button, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    Raise([&](FlexGridEvents& e) { e.MouseMove(button, shift, x, y); });
    if ((button & flexLeftButton) && mouseDownOnCell_ && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_ &&
        look_.AllowSelection && look_.SelectionMode != flexSelectionListBox) {
        SetSelection(mouseRow_, mouseCol_, true);
    }
}

void FlexGrid::UserMouseDown(float x, float y, int16_t button, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    bool cancel = false;
    Raise([&](FlexGridEvents& e) { e.BeforeMouseDown(button, shift, x, y, cancel); });
    mouseDownOnCell_ = false;
    if (!cancel && button == flexLeftButton && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_) {
        mouseDownOnCell_ = true;
        const int32_t row = mouseRow_, col = mouseCol_;
        if (look_.SelectionMode == flexSelectionListBox) {
            if (!(shift & flexCtrlMask)) {
                for (auto& record : rows_) record.Selected = false;
            }
            RowRecord& record = rows_[static_cast<size_t>(row)];
            record.Selected = (shift & flexCtrlMask) ? !record.Selected : true;
        }
        const bool extend = (shift & flexShiftMask) && look_.AllowSelection;
        if (extend) SetSelection(row, col, true);
        else MoveCursor(row, col, false, true);
        if (!host_ && enabled_ && visible_) hasFocus_ = true;
    }
    Raise([&](FlexGridEvents& e) { e.MouseDown(button, shift, x, y); });
}

void FlexGrid::UserMouseUp(float x, float y, int16_t button, int16_t shift) {
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    mouseDownOnCell_ = false;
    Raise([&](FlexGridEvents& e) { e.MouseUp(button, shift, x, y); });
}

void FlexGrid::UserClick(float x, float y, int16_t button, int16_t shift) {
    UserMouseDown(x, y, button, shift);
    UserMouseUp(x, y, button, shift);
    if (button != flexLeftButton) return;
    Raise([](FlexGridEvents& e) { e.Click(); });
    const int32_t row = mouseRow_, col = mouseCol_;
    if (row >= 0 && row < fixedRows_ && col >= fixedCols_ && (look_.ExplorerBar & flexExSort)) {
        const bool ascending = cols_[static_cast<size_t>(col)].Sort != flexSortGenericAscending;
        int16_t order = ascending ? flexSortGenericAscending : flexSortGenericDescending;
        Raise([&](FlexGridEvents& e) { e.BeforeSort(col, order); });
        if (order == flexSortNone) return;
        cols_[static_cast<size_t>(col)].Sort = order;
        SortRange(fixedRows_, Rows() - 1, col, col, order);
        Raise([&](FlexGridEvents& e) { e.AfterSort(col, order); });
    } else if (row >= fixedRows_ && col >= 0 && col == look_.OutlineCol && look_.OutlineBar != flexOutlineBarNone &&
               rows_[static_cast<size_t>(row)].Subtotal &&
               x - static_cast<float>(BorderWidth()) < static_cast<float>(ColPos(col) + OutlineButtonTwips)) {
        ToggleNodeAt(row);
    }
}

void FlexGrid::UserDblClick(float x, float y, int16_t shift) {
    UserClick(x, y, flexLeftButton, shift);
    Raise([](FlexGridEvents& e) { e.DblClick(); });
    if (look_.Editable == flexEDKbdMouse && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_ &&
        mouseRow_ == row_ && mouseCol_ == col_) {
        EditCell();
    }
    int16_t button = flexLeftButton;
    Raise([&](FlexGridEvents& e) { e.MouseUp(button, shift, x, y); });
}

void FlexGrid::UserKeyDown(int16_t keyCode, int16_t shift) {
    if (editWindow_ != 0) {
        EditorKey(keyCode, shift);
        return;
    }
    Raise([&](FlexGridEvents& e) { e.KeyDown(keyCode, shift); });
    if (keyCode == 0 || row_ < 0 || col_ < 0) return;
    const int32_t firstRow = std::min(fixedRows_, Rows() - 1), firstCol = std::min(fixedCols_, Cols() - 1);
    const int32_t page = std::max(1, BottomRow() - topRow_);
    int32_t row = (shift & flexShiftMask) ? rowSel_ : row_;
    int32_t col = (shift & flexShiftMask) ? colSel_ : col_;
    switch (keyCode) {
        case KeyUp: --row; break;
        case KeyDown: ++row; break;
        case KeyLeft: --col; break;
        case KeyRight: ++col; break;
        case KeyPageUp: row -= page; break;
        case KeyPageDown: row += page; break;
        case KeyHome: (shift & flexCtrlMask) ? row = firstRow : col = firstCol; break;
        case KeyEnd: (shift & flexCtrlMask) ? row = Rows() - 1 : col = Cols() - 1; break;
        case KeyTab:
            if (look_.TabBehavior != flexTabCells) return;
            col += (shift & flexShiftMask) ? -1 : 1;
            shift = 0;
            break;
        case KeyF2:
        case KeyReturn:
            if (IsEditable() && row_ >= fixedRows_ && col_ >= fixedCols_) EditCell();
            return;
        default: return;
    }
    row = std::clamp(row, firstRow, Rows() - 1);
    col = std::clamp(col, firstCol, Cols() - 1);
    if ((shift & flexShiftMask) && look_.AllowSelection) {
        SetSelection(row, col, true);
        ScrollIntoView(row, col);
    } else {
        MoveCursor(row, col, false, true);
    }
}

void FlexGrid::UserKeyPress(int16_t keyAscii) {
    if (editWindow_ != 0) {
        EditorChar(keyAscii);
        return;
    }
    Raise([&](FlexGridEvents& e) { e.KeyPress(keyAscii); });
    if (static_cast<uint16_t>(keyAscii) < 32 || !IsEditable() || row_ < fixedRows_ || col_ < fixedCols_) return;
    EditCell();
    if (editWindow_ == 0) return;
    editor_.SelStart = 0;
    editor_.SelLength = static_cast<int32_t>(editor_.Text.size());
    EditorChar(keyAscii);
}

void FlexGrid::UserKeyUp(int16_t keyCode, int16_t shift) {
    if (editWindow_ != 0) {
        const int32_t row = editor_.Row, col = editor_.Col;
        Raise([&](FlexGridEvents& e) { e.KeyUpEdit(row, col, keyCode, shift); });
        return;
    }
    Raise([&](FlexGridEvents& e) { e.KeyUp(keyCode, shift); });
}

void FlexGrid::UserOLEDrop(FlexDataObjectPtr data, float x, float y, int16_t button, int16_t shift) {
    if (look_.OLEDropMode == flexOLEDropNone) return;
    std::tie(mouseRow_, mouseCol_) = HitTest(x, y);
    int32_t effect = flexOLEDropEffectCopy;
    int16_t state = 0;  // the drag enters the grid
    Raise([&](FlexGridEvents& e) { e.OLEDragOver(data, effect, button, shift, x, y, state); });
    if (look_.OLEDropMode == flexOLEDropManual) {
        Raise([&](FlexGridEvents& e) { e.OLEDragDrop(data, effect, button, shift, x, y); });
        return;
    }
    if (effect == flexOLEDropEffectNone || !data || mouseRow_ < 0 || mouseCol_ < 0) return;
    const std::string text = runtime::CStr(data->GetData(FlexDataObject::vbCFText));
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), clipSeparators_[1])) + 1;
    Select(mouseRow_, mouseCol_, std::min(Rows() - 1, mouseRow_ + lines - 1), Cols() - 1);
    Clip(text);
}

void FlexGrid::UserKey(int16_t keyCode, int16_t shift) {
    UserKeyDown(keyCode, shift);
    int16_t ascii = 0;
    if (keyCode >= 'A' && keyCode <= 'Z') ascii = (shift & flexShiftMask) ? keyCode : static_cast<int16_t>(keyCode + 32);
    else if ((keyCode >= '0' && keyCode <= '9') || keyCode == ' ' || keyCode == KeyBack) ascii = keyCode;
    if (ascii != 0) UserKeyPress(ascii);
    UserKeyUp(keyCode, shift);
}

void FlexGrid::UserType(std::string_view text) {
    for (char32_t character : runtime::ToCodePoints(text)) {
        int16_t keyCode = 0;
        int16_t shift = 0;
        if (character >= 'a' && character <= 'z') keyCode = static_cast<int16_t>(character - 32);
        else if (character >= 'A' && character <= 'Z') keyCode = static_cast<int16_t>(character), shift = flexShiftMask;
        else if ((character >= '0' && character <= '9') || character == ' ') keyCode = static_cast<int16_t>(character);
        if (keyCode != 0) UserKeyDown(keyCode, shift);
        UserKeyPress(static_cast<int16_t>(static_cast<uint16_t>(character)));
        if (keyCode != 0) UserKeyUp(keyCode, shift);
    }
}

}  // namespace orvex::flexgrid

// ---- outline ------------------------------------------------------------------------------------

namespace orvex::flexgrid {

bool FlexGrid::NodesBelow() const { return look_.SubtotalPosition == flexSTBelow; }

// The rows of a node's subtree, [first, end): a node row heads the rows after it (or, with
// subtotals below, closes the rows before it) up to the next node row of the same or a lower level.
std::pair<int32_t, int32_t> FlexGrid::NodeSpan(int32_t row) const {
    const RowRecord& node = rows_[static_cast<size_t>(row)];
    if (!node.Subtotal) return {row, row + 1};
    auto endsSpan = [&](int32_t r) {
        const RowRecord& other = rows_[static_cast<size_t>(r)];
        return other.Subtotal && other.OutlineLevel <= node.OutlineLevel;
    };
    if (NodesBelow()) {
        int32_t first = row;
        while (first - 1 >= fixedRows_ && !endsSpan(first - 1)) --first;
        return {first, row + 1};
    }
    int32_t end = row + 1;
    while (end < Rows() && !endsSpan(end)) ++end;
    return {row, end};
}

// The nearest node row whose subtree holds the row, -1 for a row at the top of the outline: for a
// leaf the nearest node row before it (after it, with subtotals below), for a node the nearest one
// of a lower level.
int32_t FlexGrid::ParentNode(int32_t row) const {
    const RowRecord& self = rows_[static_cast<size_t>(row)];
    const int32_t step = NodesBelow() ? 1 : -1;
    for (int32_t r = row + step; r >= fixedRows_ && r < Rows(); r += step) {
        const RowRecord& other = rows_[static_cast<size_t>(r)];
        if (other.Subtotal && (!self.Subtotal || other.OutlineLevel < self.OutlineLevel)) return r;
    }
    return -1;
}

// The node rows of the subtrees that follow one another in [first, end), in the grid's order.
std::vector<int32_t> FlexGrid::ItemsIn(int32_t first, int32_t end) const {
    std::vector<int32_t> items;
    if (NodesBelow()) {
        for (int32_t r = end - 1; r >= first; r = NodeSpan(r).first - 1) items.push_back(r);
        std::reverse(items.begin(), items.end());
    } else {
        for (int32_t r = first; r < end; r = NodeSpan(r).second) items.push_back(r);
    }
    return items;
}

std::vector<int32_t> FlexGrid::ChildrenOf(int32_t row) const {
    const auto [first, end] = NodeSpan(row);
    return NodesBelow() ? ItemsIn(first, row) : ItemsIn(row + 1, end);
}

std::vector<int32_t> FlexGrid::Siblings(int32_t row) const {
    const int32_t parent = ParentNode(row);
    return parent >= 0 ? ChildrenOf(parent) : ItemsIn(fixedRows_, Rows());
}

FlexNodePtr FlexGrid::GetNode(std::optional<int32_t> row) {
    const int32_t at = row.value_or(row_);
    CheckRow(at);
    if (at < fixedRows_) RaiseFlexError(flexerr::NotANode);
    for (const auto& weak : nodes_) {
        if (auto node = weak.lock(); node && node->row_ == at) return node;
    }
    auto node = std::make_shared<FlexNode>(*this, alive_, at);
    nodes_.push_back(node);
    return node;
}

int32_t FlexGrid::GetNodeRow(int32_t row, int32_t which) const {
    CheckRow(row);
    if (row < fixedRows_) return -1;
    switch (which) {
        case flexNTRoot: {
            int32_t root = row;
            for (int32_t parent = ParentNode(row); parent >= 0; parent = ParentNode(parent)) root = parent;
            return root;
        }
        case flexNTParent: return ParentNode(row);
        case flexNTFirstChild:
        case flexNTLastChild: {
            const std::vector<int32_t> children = ChildrenOf(row);
            if (children.empty()) return -1;
            return which == flexNTFirstChild ? children.front() : children.back();
        }
        case flexNTFirstSibling:
        case flexNTLastSibling:
        case flexNTPreviousSibling:
        case flexNTNextSibling: {
            const std::vector<int32_t> siblings = Siblings(row);
            const auto self = std::find(siblings.begin(), siblings.end(), row);
            if (which == flexNTFirstSibling) return siblings.front();
            if (which == flexNTLastSibling) return siblings.back();
            if (which == flexNTPreviousSibling) return self == siblings.begin() ? -1 : *(self - 1);
            return self + 1 == siblings.end() ? -1 : *(self + 1);
        }
        default: RaiseFlexError(flexerr::InvalidValue);
    }
}

// Moves rows [from, end) so that they start before row `to` (to outside the block).
void FlexGrid::MoveRowBlock(int32_t from, int32_t end, int32_t to) {
    if (to >= from && to <= end) return;
    const int32_t count = end - from;
    if (to < from) {
        std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + end);
        RemapRows([=](int32_t r) {
            if (r >= from && r < end) return to + (r - from);
            if (r >= to && r < from) return r + count;
            return r;
        });
    } else {
        std::rotate(rows_.begin() + from, rows_.begin() + end, rows_.begin() + to);
        RemapRows([=](int32_t r) {
            if (r >= from && r < end) return to - count + (r - from);
            if (r >= end && r < to) return r - count;
            return r;
        });
    }
}

void FlexGrid::MoveNode(int32_t row, int32_t moveTo, int32_t relativeRow) {
    const auto [first, end] = NodeSpan(row);
    const int32_t count = end - first;
    const int16_t level = rows_[static_cast<size_t>(row)].OutlineLevel;
    // Moves the subtree before row `to` and shifts its levels by `delta`.
    auto moveTo_ = [&](int32_t to, int32_t delta) {
        MoveRowBlock(first, end, to);
        const int32_t at = to > first ? to - count : to;
        for (int32_t r = at; r < at + count; ++r) {
            auto& rowLevel = rows_[static_cast<size_t>(r)].OutlineLevel;
            rowLevel = static_cast<int16_t>(std::clamp(rowLevel + delta, -32768, 32767));
        }
    };
    auto levelOf = [&](int32_t r) { return rows_[static_cast<size_t>(r)].OutlineLevel; };
    switch (moveTo) {
        // With subtotals below, a moved-in node goes first under its new parent: placed last it would
        // close, and so take in, the leaves before it.
        case flexNMIn: {  // the last child of the sibling before it
            const std::vector<int32_t> siblings = Siblings(row);
            const auto self = std::find(siblings.begin(), siblings.end(), row);
            if (self == siblings.begin() || !rows_[static_cast<size_t>(*(self - 1))].Subtotal) {
                RaiseFlexError(flexerr::InvalidArgument);
            }
            const int32_t previous = *(self - 1);
            moveTo_(NodesBelow() ? NodeSpan(previous).first : first, levelOf(previous) + 1 - level);
            return;
        }
        case flexNMOut: {  // the sibling after its parent
            const int32_t parent = ParentNode(row);
            if (parent < 0) RaiseFlexError(flexerr::InvalidArgument);
            moveTo_(NodeSpan(parent).second, levelOf(parent) - level);
            return;
        }
        case flexNMUp:
        case flexNMDown:
        case flexNMFirst:
        case flexNMLast: {
            const std::vector<int32_t> siblings = Siblings(row);
            const auto self = std::find(siblings.begin(), siblings.end(), row);
            if (moveTo == flexNMUp && self != siblings.begin()) moveTo_(NodeSpan(*(self - 1)).first, 0);
            if (moveTo == flexNMFirst) moveTo_(NodeSpan(siblings.front()).first, 0);
            if (moveTo == flexNMDown && self + 1 != siblings.end()) moveTo_(NodeSpan(*(self + 1)).second, 0);
            if (moveTo == flexNMLast) moveTo_(NodeSpan(siblings.back()).second, 0);
            return;
        }
        case flexNMChildOf: {  // the last child of the relative node
            if (relativeRow < 0 || (relativeRow >= first && relativeRow < end) ||
                !rows_[static_cast<size_t>(relativeRow)].Subtotal) {
                RaiseFlexError(flexerr::InvalidArgument);
            }
            const auto [relativeFirst, relativeEnd] = NodeSpan(relativeRow);
            moveTo_(NodesBelow() ? relativeFirst : relativeEnd, levelOf(relativeRow) + 1 - level);
            return;
        }
        default: RaiseFlexError(flexerr::InvalidValue);
    }
}

void FlexGrid::SortNodeChildren(int32_t row, int32_t order) {
    InRange(order, flexSortNone, flexSortUseColSort);
    if (order == flexSortNone) return;
    const std::vector<int32_t> children = ChildrenOf(row);
    if (children.size() < 2) return;
    std::vector<int32_t> sorted = children;
    const int32_t col = std::min(look_.OutlineCol, Cols() - 1);
    SortRows(sorted, col, col, order);
    // Leaves stay on the side of the node rows where no sibling node takes them in: before them,
    // or after them with subtotals below.
    const bool below = NodesBelow();
    std::stable_partition(sorted.begin(), sorted.end(),
                          [&](int32_t r) { return rows_[static_cast<size_t>(r)].Subtotal == below; });
    std::vector<int32_t> permutation;
    for (int32_t child : sorted) {
        const auto [first, end] = NodeSpan(child);
        for (int32_t r = first; r < end; ++r) permutation.push_back(r);
    }
    PermuteRows(NodeSpan(children.front()).first, permutation);
}

void FlexGrid::PermuteRows(int32_t first, const std::vector<int32_t>& order) {
    std::vector<RowRecord> moved;
    moved.reserve(order.size());
    for (int32_t old : order) moved.push_back(std::move(rows_[static_cast<size_t>(old)]));
    std::move(moved.begin(), moved.end(), rows_.begin() + first);
    const int32_t last = first + static_cast<int32_t>(order.size());
    std::vector<int32_t> newIndex(order.size());
    for (size_t i = 0; i < order.size(); ++i) newIndex[static_cast<size_t>(order[i] - first)] = first + static_cast<int32_t>(i);
    RemapRows([&](int32_t r) { return r >= first && r < last ? newIndex[static_cast<size_t>(r - first)] : r; });
}

CollapsedSettings FlexGrid::IsCollapsed(int32_t row) const {
    CheckRow(row);
    return static_cast<CollapsedSettings>(rows_[static_cast<size_t>(row)].Collapsed);
}

void FlexGrid::IsCollapsed(int32_t row, int32_t state) {
    CheckRow(row);
    SetCollapsed(row, InRange(state, flexOutlineExpanded, flexOutlineCollapsed));
}

void FlexGrid::SetCollapsed(int32_t row, int32_t state) {
    rows_[static_cast<size_t>(row)].Collapsed = static_cast<uint8_t>(state);
    if (rows_[static_cast<size_t>(row)].Subtotal) ApplyOutlineVisibility(row);
}

// Shows or hides the rows of a node's subtree from the collapsed states of the nodes in it: one pass
// from the node row through its subtree (backwards when subtotals are below their rows).
void FlexGrid::ApplyOutlineVisibility(int32_t nodeRow) {
    struct Open {
        int16_t Level;
        bool HidesNodes;   // collapsed: everything inside is hidden
        bool HidesLeaves;  // subtotals only: the leaves inside are hidden
    };
    std::vector<Open> open;
    const auto [first, end] = NodeSpan(nodeRow);
    const bool below = NodesBelow();
    const bool outerHidden = rows_[static_cast<size_t>(nodeRow)].Hidden;
    for (int32_t i = 0; i < end - first; ++i) {
        const int32_t r = below ? end - 1 - i : first + i;
        RowRecord& record = rows_[static_cast<size_t>(r)];
        if (record.Subtotal) {
            while (!open.empty() && open.back().Level >= record.OutlineLevel) open.pop_back();
        }
        bool hidden = outerHidden;
        for (const Open& o : open) hidden = hidden || o.HidesNodes || (o.HidesLeaves && !record.Subtotal);
        if (r != nodeRow) record.Hidden = hidden;
        if (record.Subtotal) {
            open.push_back({record.OutlineLevel, record.Collapsed == flexOutlineCollapsed || hidden,
                            record.Collapsed == flexOutlineSubtotals});
        }
    }
}

void FlexGrid::Outline(int16_t level) {
    for (int32_t r = fixedRows_; r < Rows(); ++r) {
        RowRecord& record = rows_[static_cast<size_t>(r)];
        if (!record.Subtotal) continue;
        record.Collapsed = level < 0 || record.OutlineLevel < level ? flexOutlineExpanded : flexOutlineCollapsed;
    }
    for (int32_t top : ItemsIn(fixedRows_, Rows())) {
        if (rows_[static_cast<size_t>(top)].Subtotal) ApplyOutlineVisibility(top);
    }
}

void FlexGrid::ToggleNodeAt(int32_t row) {
    auto state = static_cast<int16_t>(rows_[static_cast<size_t>(row)].Collapsed == flexOutlineExpanded
                                          ? flexOutlineCollapsed
                                          : flexOutlineExpanded);
    bool cancel = false;
    Raise([&](FlexGridEvents& e) { e.BeforeCollapse(row, state, cancel); });
    if (cancel) return;
    SetCollapsed(row, state);
    Raise([&](FlexGridEvents& e) { e.AfterCollapse(row, state); });
}

// ---- sorting ------------------------------------------------------------------------------------

// Sorts the row numbers by their cells in columns col1 to col2, stably. The keys are made once
// per cell; flexSortCustom asks the Compare event instead.
void FlexGrid::SortRows(std::vector<int32_t>& rows, int32_t col1, int32_t col2, int32_t setting) {
    if (setting == flexSortCustom) {
        std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
            int16_t cmp = 0;
            Raise([&](FlexGridEvents& e) { e.Compare(a, b, cmp); });
            return cmp < 0;
        });
        return;
    }
    struct Column {
        int32_t Setting;
        std::vector<GridSortKey> Keys;
    };
    std::vector<Column> columns;
    const int32_t first = rows.empty() ? 0 : *std::min_element(rows.begin(), rows.end());
    const int32_t last = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
    for (int32_t c = col1; c <= col2; ++c) {
        const int32_t colSetting = setting == flexSortUseColSort ? cols_[static_cast<size_t>(c)].Sort : setting;
        if (colSetting == flexSortNone || colSetting == flexSortCustom) continue;
        Column column{colSetting, std::vector<GridSortKey>(static_cast<size_t>(last - first + 1))};
        for (int32_t r : rows) {
            const CellData* cell = FindCell(r, c);
            column.Keys[static_cast<size_t>(r - first)] =
                GridSortKey::Of(cell ? std::string_view(cell->Text) : std::string_view(), colSetting);
        }
        columns.push_back(std::move(column));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        for (const Column& column : columns) {
            int cmp = GridSortKey::Compare(column.Keys[static_cast<size_t>(a - first)],
                                           column.Keys[static_cast<size_t>(b - first)]);
            if (GridSortKey::Descending(column.Setting)) cmp = -cmp;
            if (cmp != 0) return cmp < 0;
        }
        return false;
    });
}

// Sorts rows row1 to row2; node rows stay where they are and the rows between two of them are
// sorted among themselves.
void FlexGrid::SortRange(int32_t row1, int32_t row2, int32_t col1, int32_t col2, int32_t setting) {
    if (setting == flexSortNone || Cols() == 0) return;
    int32_t start = row1;
    for (int32_t r = row1; r <= row2 + 1; ++r) {
        if (r <= row2 && !rows_[static_cast<size_t>(r)].Subtotal) continue;
        if (r - start > 1) {
            std::vector<int32_t> block(static_cast<size_t>(r - start));
            for (int32_t i = start; i < r; ++i) block[static_cast<size_t>(i - start)] = i;
            SortRows(block, col1, col2, setting);
            PermuteRows(start, block);
        }
        start = r + 1;
    }
}

void FlexGrid::Sort(int32_t setting) {
    InRange(setting, flexSortNone, flexSortUseColSort);
    if (row_ < 0 || col_ < 0 || setting == flexSortNone) return;
    SortRange(fixedRows_, Rows() - 1, std::min(col_, colSel_), std::max(col_, colSel_), setting);
}

}  // namespace orvex::flexgrid

// ---- subtotals and aggregates -------------------------------------------------------------------

namespace orvex::flexgrid {
namespace {

// The statistic of a set of values, as Subtotal and Aggregate compute it.
double Statistic(int32_t function, const std::vector<double>& values, double grandSum) {
    const double count = static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    switch (function) {
        case flexSTSum: return sum;
        case flexSTPercent: return grandSum == 0 ? 0 : sum / grandSum * 100.0;
        case flexSTCount: return count;
        case flexSTAverage: return count == 0 ? 0 : sum / count;
        case flexSTMax: return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
        case flexSTMin: return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
        case flexSTStd:
        case flexSTVar: {
            if (values.size() < 2) return 0;
            const double mean = sum / count;
            double squares = 0;
            for (double v : values) squares += (v - mean) * (v - mean);
            const double variance = squares / (count - 1);
            return function == flexSTVar ? variance : std::sqrt(variance);
        }
        default: return 0;
    }
}

}  // namespace

double FlexGrid::Aggregate(int32_t function, int32_t row1, int32_t col1, int32_t row2, int32_t col2) const {
    InRange(function, flexSTNone, flexSTVar);
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    std::vector<double> values;
    for (int32_t r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        if (rows_[static_cast<size_t>(r)].Subtotal) continue;
        for (int32_t c = std::min(col1, col2); c <= std::max(col1, col2); ++c) {
            const CellData* cell = FindCell(r, c);
            if (cell && !cell->Text.empty()) values.push_back(CellNumber(cell->Text));
        }
    }
    double sum = 0;
    for (double v : values) sum += v;
    return Statistic(function, values, sum);
}

void FlexGrid::Subtotal(int32_t function, int32_t groupOnCol, int32_t totalOnCol, std::string_view format,
                        int32_t backColor, int32_t foreColor, bool fontBold, std::string_view caption,
                        int32_t matchFromCol, bool totalOnly) {
    InRange(function, flexSTNone, flexSTVar);
    if (function == flexSTNone) return;
    if (function == flexSTClear) {
        std::vector<int32_t> keep;
        for (int32_t r = 0; r < Rows(); ++r) {
            if (r < fixedRows_ || !rows_[static_cast<size_t>(r)].Subtotal) keep.push_back(r);
        }
        if (static_cast<int32_t>(keep.size()) == Rows()) return;
        std::vector<RowRecord> kept;
        kept.reserve(keep.size());
        for (int32_t r : keep) kept.push_back(std::move(rows_[static_cast<size_t>(r)]));
        std::vector<int32_t> newIndex(rows_.size(), -1);
        for (size_t i = 0; i < keep.size(); ++i) newIndex[static_cast<size_t>(keep[i])] = static_cast<int32_t>(i);
        rows_ = std::move(kept);
        RemapRows([&](int32_t r) { return r >= 0 && r < static_cast<int32_t>(newIndex.size()) ? newIndex[static_cast<size_t>(r)] : -1; });
        ClampCursor();
        return;
    }
    if (groupOnCol >= Cols() || groupOnCol < -1) RaiseFlexError(flexerr::InvalidIndex);
    CheckCol(totalOnCol);
    if (matchFromCol < 0 || matchFromCol > std::max(groupOnCol, 0)) matchFromCol = std::max(groupOnCol, 0);
    if (backColor != 0) CheckedColor(backColor);
    if (foreColor != 0) CheckedColor(foreColor);

    auto key = [&](int32_t r) {
        std::string text;
        for (int32_t c = matchFromCol; c <= groupOnCol; ++c) {
            const CellData* cell = FindCell(r, c);
            text += cell ? cell->Text : std::string();
            text += '\t';
        }
        return text;
    };
    // Groups of data rows: runs of equal keys, broken by existing subtotal rows.
    struct Group {
        int32_t First, End;
        std::vector<double> Values;
        std::string Value;  // the group's text in GroupOnCol
    };
    std::vector<Group> groups;
    double grandSum = 0;
    for (int32_t r = fixedRows_; r < Rows(); ++r) {
        if (rows_[static_cast<size_t>(r)].Subtotal) continue;
        const bool joins = !groups.empty() && groups.back().End == r && (groupOnCol < 0 || key(groups.back().First) == key(r));
        if (!joins) groups.push_back({r, r, {}, groupOnCol >= 0 ? TextMatrix(r, groupOnCol) : std::string()});
        Group& group = groups.back();
        group.End = r + 1;
        const CellData* cell = FindCell(r, totalOnCol);
        if (cell && !cell->Text.empty()) {
            group.Values.push_back(CellNumber(cell->Text));
            grandSum += group.Values.back();
        }
    }
    if (groupOnCol < 0 && !groups.empty()) {  // a grand total spans every row below the fixed ones
        Group all{fixedRows_, Rows(), {}, {}};
        for (const Group& g : groups) all.Values.insert(all.Values.end(), g.Values.begin(), g.Values.end());
        groups.assign(1, std::move(all));
    }

    const int16_t level = static_cast<int16_t>(groupOnCol + 1);
    const bool above = look_.SubtotalPosition == flexSTAbove;
    const int32_t captionCol = groupOnCol >= 0 ? groupOnCol : std::min(look_.OutlineCol, Cols() - 1);
    CellStyle style;
    if (backColor != 0) style.BackColor = backColor;
    if (foreColor != 0) style.ForeColor = foreColor;
    if (fontBold) {
        FontValue font = GridFont();
        font.Bold = true;
        style.Font = font;
    }
    const uint32_t styleIndex = styles_.Intern(style);

    // Build the new row order in one pass: old rows in order, a new node row before or after each group.
    std::vector<RowRecord> result;
    result.reserve(rows_.size() + groups.size());
    std::vector<int32_t> newIndex(rows_.size());
    size_t next = 0;
    auto makeRow = [&](const Group& group) {
        RowRecord row;
        row.Subtotal = true;
        row.OutlineLevel = level;
        std::string text = caption.empty() ? (groupOnCol < 0 ? std::string("Grand Total") : "Total " + group.Value)
                                           : runtime::Replace(caption, "%s", group.Value);
        const double total = Statistic(function, group.Values, grandSum);
        std::string totalText = format.empty() ? runtime::CStr(total) : runtime::Format(total, format);
        row.Cells.resize(static_cast<size_t>(Cols()));
        row.Cells[static_cast<size_t>(captionCol)].Text = std::move(text);
        row.Cells[static_cast<size_t>(totalOnCol)].Text = std::move(totalText);
        for (int32_t c = 0; c < Cols(); ++c) {
            if (!totalOnly || c == totalOnCol) row.Cells[static_cast<size_t>(c)].Style = styleIndex;
        }
        return row;
    };
    for (int32_t r = 0; r < Rows(); ++r) {
        if (next < groups.size() && above && groups[next].First == r) result.push_back(makeRow(groups[next]));
        newIndex[static_cast<size_t>(r)] = static_cast<int32_t>(result.size());
        result.push_back(std::move(rows_[static_cast<size_t>(r)]));
        if (next < groups.size() && groups[next].End == r + 1) {
            if (!above) result.push_back(makeRow(groups[next]));
            ++next;
        }
    }
    rows_ = std::move(result);
    RemapRows([&](int32_t r) { return r >= 0 && r < static_cast<int32_t>(newIndex.size()) ? newIndex[static_cast<size_t>(r)] : -1; });
    row_ = row_ >= 0 ? newIndex[static_cast<size_t>(row_)] : row_;
    rowSel_ = rowSel_ >= 0 ? newIndex[static_cast<size_t>(rowSel_)] : rowSel_;
}

// ---- find ---------------------------------------------------------------------------------------

int32_t FlexGrid::FindRow(const Variant& item, int32_t row, int32_t col, bool caseSensitive, bool fullMatch) const {
    if (col >= Cols()) RaiseFlexError(flexerr::InvalidIndex);
    if (row >= Rows()) return -1;
    std::string wanted = item.IsNull() ? std::string() : runtime::CStr(item);
    if (!caseSensitive) wanted = runtime::UCase(wanted);
    auto matches = [&](std::string_view text) {
        std::string upper;
        if (!caseSensitive) {
            upper = runtime::UCase(text);
            text = upper;
        }
        return fullMatch ? text == wanted : text.substr(0, wanted.size()) == wanted;
    };
    for (int32_t r = std::max(row, fixedRows_); r < Rows(); ++r) {
        if (col < 0) {
            const auto& data = rows_[static_cast<size_t>(r)].Data;
            if (!data || data->IsObject() || data->IsArray() || data->IsNull()) {
                if (wanted.empty() && !data) return r;
                continue;
            }
            if (matches(runtime::CStr(*data))) return r;
            continue;
        }
        const CellData* cell = FindCell(r, col);
        if (matches(cell ? std::string_view(cell->Text) : std::string_view())) return r;
    }
    return -1;
}

// ---- sizes --------------------------------------------------------------------------------------

void FlexGrid::AutoSize(int32_t col1, std::optional<int32_t> col2, bool equal, float extraSpace) {
    const int32_t last = col2.value_or(col1);
    CheckCol(col1);
    CheckCol(last);
    const int32_t left = std::min(col1, last), right = std::max(col1, last);
    const auto extra = static_cast<int32_t>(std::lround(extraSpace));
    constexpr int32_t Margin = 2 * 2 * TwipsPerPixel;
    if (look_.AutoSizeMode == flexAutoSizeColWidth) {
        std::vector<int32_t> widths;
        for (int32_t c = left; c <= right; ++c) {
            int32_t widest = 0;
            for (int32_t r = 0; r < Rows(); ++r) {
                const CellData* cell = FindCell(r, c);
                if (!cell || cell->Text.empty()) continue;
                widest = std::max(widest, metrics_->BlockWidth(CellFont(r, c), DisplayText(r, c)));
            }
            widths.push_back(widest + Margin + extra);
        }
        const int32_t widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        for (int32_t c = left; c <= right; ++c) {
            cols_[static_cast<size_t>(c)].Width = equal ? widest : widths[static_cast<size_t>(c - left)];
        }
        return;
    }
    std::vector<int32_t> heights(rows_.size());
    for (int32_t r = 0; r < Rows(); ++r) {
        int32_t tallest = 0;
        for (int32_t c = left; c <= right; ++c) {
            const FontValue font = CellFont(r, c);
            const int32_t wrap = look_.WordWrap ? std::max(1, VisibleColWidth(c) - Margin) : 0;
            const int32_t lines = metrics_->LineCount(font, DisplayText(r, c), wrap);
            tallest = std::max(tallest, lines * metrics_->LineHeight(font));
        }
        heights[static_cast<size_t>(r)] = tallest + 2 * TwipsPerPixel + extra;
    }
    const int32_t tallest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    for (int32_t r = 0; r < Rows(); ++r) {
        int32_t height = equal ? tallest : heights[static_cast<size_t>(r)];
        if (rowHeightMax_ > 0) height = std::min(height, rowHeightMax_);
        rows_[static_cast<size_t>(r)].Height = std::max(height, rowHeightMin_);
    }
}

// ---- the selection border and dragging ----------------------------------------------------------

void FlexGrid::CellBorder(int32_t color, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t vertical,
                          int32_t horizontal) {
    CheckedColor(color);
    if (row_ < 0 || col_ < 0) RaiseFlexError(flexerr::InvalidIndex);
    int32_t r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    for (int32_t r = r1; r <= r2; ++r) {
        for (int32_t c = c1; c <= c2; ++c) {
            auto found = std::find_if(borders_.begin(), borders_.end(),
                                      [&](const auto& b) { return b.first == std::pair(r, c); });
            if (found == borders_.end()) {
                borders_.push_back({{r, c}, Border{}});
                found = borders_.end() - 1;
            }
            Border& border = found->second;
            auto set = [](int32_t& width, int32_t value) {
                if (value >= 0) width = value;
            };
            border.Color = color;
            set(border.Left, c == c1 ? left : vertical);
            set(border.Right, c == c2 ? right : vertical);
            set(border.Top, r == r1 ? top : horizontal);
            set(border.Bottom, r == r2 ? bottom : horizontal);
            set(border.Vertical, vertical);
            set(border.Horizontal, horizontal);
        }
    }
    std::erase_if(borders_, [](const auto& b) {
        const Border& x = b.second;
        return x.Left == 0 && x.Top == 0 && x.Right == 0 && x.Bottom == 0 && x.Vertical == 0 && x.Horizontal == 0;
    });
}

FlexGrid::Border FlexGrid::CellBorderAt(int32_t row, int32_t col) const {
    CheckCell(row, col);
    for (const auto& [cell, border] : borders_) {
        if (cell == std::pair(row, col)) return border;
    }
    return Border{};
}

// A drag of the selection with no drop target: the data object offers the selection's text, and
// the drag completes with no effect.
void FlexGrid::OLEDrag() {
    auto data = std::make_shared<FlexDataObject>();
    data->SetData(Clip(), FlexDataObject::vbCFText);
    int32_t allowed = flexOLEDropEffectCopy | flexOLEDropEffectMove;
    Raise([&](FlexGridEvents& e) { e.OLEStartDrag(data, allowed); });
    if (allowed != flexOLEDropEffectNone) {
        Variant custom;
        Raise([&](FlexGridEvents& e) { e.OLESetCustomDataObject(custom); });
        int32_t effect = flexOLEDropEffectNone;
        bool defaultCursors = true;
        Raise([&](FlexGridEvents& e) { e.OLEGiveFeedback(effect, defaultCursors); });
    }
    int32_t effect = flexOLEDropEffectNone;
    Raise([&](FlexGridEvents& e) { e.OLECompleteDrag(effect); });
}

}  // namespace orvex::flexgrid

// ---- files and members by number ----------------------------------------------------------------

namespace orvex::flexgrid {

void FlexGrid::SaveGrid(const std::string& fileName, int32_t saveWhat, bool fixedCells) {
    GridFile::Save(*this, fileName, saveWhat, fixedCells);
}

void FlexGrid::LoadGrid(const std::string& fileName, int32_t loadWhat, bool fixedCells) {
    GridFile::Load(*this, fileName, loadWhat, fixedCells);
}

Variant FlexGrid::Property(int32_t dispid) const { return GetByDispid(*this, dispid); }

void FlexGrid::Property(int32_t dispid, const Variant& value) { SetByDispid(*this, dispid, value); }

}  // namespace orvex::flexgrid

// ---- printing -----------------------------------------------------------------------------------

namespace orvex::flexgrid {

std::string FlexGrid::PrintText(int32_t row, int32_t col) const {
    CheckCell(row, col);
    return DisplayText(row, col);
}

suite::PrintableCellStyle FlexGrid::PrintCellStyle(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const CellStyle& style = StyleAt(row, col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    const bool alternate = !fixed && (row - fixedRows_) % 2 == 1;
    suite::PrintableCellStyle print;
    print.BackColor = static_cast<uint32_t>(style.BackColor.value_or(
        fixed ? look_.BackColorFixed : alternate ? look_.BackColorAlternate : look_.BackColor));
    print.ForeColor = static_cast<uint32_t>(style.ForeColor.value_or(fixed ? look_.ForeColorFixed : look_.ForeColor));
    const FontValue font = CellFont(row, col);
    print.Bold = font.Bold;
    print.Italic = font.Italic;
    print.Underline = font.Underline;
    int32_t alignment = *ReadCell(flexcpAlignment, row, col).Get<int32_t>();
    if (alignment == flexAlignGeneral) {
        alignment = !fixed && CellVariant(TextMatrix(row, col)).IsNumber() ? flexAlignRightCenter : flexAlignLeftCenter;
    }
    print.Alignment = alignment / 3;  // left 0-2, centre 3-5, right 6-8
    return print;
}

}  // namespace orvex::flexgrid

// ---- the combo-list builder ---------------------------------------------------------------------

namespace orvex::flexgrid {

std::string FlexGrid::BuildComboList(ado::Recordset& recordset, std::string_view fieldList, std::string_view keyField) {
    std::vector<ado::FieldPtr> shown;
    for (const std::string& name : runtime::Split(fieldList, ",")) {
        const std::string trimmed = runtime::Trim(name);
        if (trimmed == "*") {
            for (const auto& field : recordset.Fields()) shown.push_back(field);
        } else if (!trimmed.empty()) {
            shown.push_back(recordset.Fields().Item(std::string_view(trimmed)));
        }
    }
    const std::string keyName = runtime::Trim(keyField);
    const ado::FieldPtr key = keyName.empty() ? nullptr : recordset.Fields().Item(std::string_view(keyName));
    auto text = [](const ado::FieldPtr& field) {
        const Variant value = field->Value();
        return ComboList::Escape(value.IsNull() ? std::string() : runtime::CStr(value));
    };
    std::vector<ComboList::Item> items;
    for (; !recordset.Eof(); recordset.MoveNext()) {
        ComboList::Item item;
        for (size_t i = 0; i < shown.size(); ++i) item.Text += (i > 0 ? "\t" : "") + text(shown[i]);
        if (key) {
            item.HasKey = true;
            item.Key = text(key);
        }
        items.push_back(std::move(item));
    }
    return ComboList::Build(items);
}

}  // namespace orvex::flexgrid
