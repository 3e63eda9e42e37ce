#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/flexgrid/FlexGridDetail.h"

namespace orvex::flexgrid {

// ---- geometry -----------------------------------------------------------------------------------

namespace {

constexpr int32_t ScrollBarTwips = 16 * TwipsPerPixel;

// A size summed wide, kept within what a width or height in twips can hold.
int32_t Saturated(double size) {
    if (std::isnan(size)) return 0;
    return static_cast<int32_t>(std::clamp(std::round(size), double{INT32_MIN}, double{INT32_MAX}));
}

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

// ---- sizes --------------------------------------------------------------------------------------

void FlexGrid::AutoSize(int32_t col1, std::optional<int32_t> col2, bool equal, float extraSpace) {
    const int32_t last = col2.value_or(col1);
    CheckCol(col1);
    CheckCol(last);
    const int32_t left = std::min(col1, last), right = std::max(col1, last);
    const double extra = std::round(extraSpace);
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
            widths.push_back(Saturated(widest + Margin + extra));
        }
        const int32_t widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        for (int32_t c = left; c <= right; ++c) {
            cols_[static_cast<size_t>(c)].Width = equal ? widest : widths[static_cast<size_t>(c - left)];
        }
        return;
    }
    // A row of height 0 is hidden on purpose (a deleted record, for one): it keeps height 0 and is not measured.
    auto zeroHeight = [&](int32_t r) { return rows_[static_cast<size_t>(r)].Height == 0; };
    std::vector<int32_t> heights(rows_.size());
    for (int32_t r = 0; r < Rows(); ++r) {
        if (zeroHeight(r)) continue;
        int32_t tallest = 0;
        for (int32_t c = left; c <= right; ++c) {
            const FontValue font = CellFont(r, c);
            const int32_t wrap = look_.WordWrap ? std::max(1, VisibleColWidth(c) - Margin) : 0;
            const int32_t lines = metrics_->LineCount(font, DisplayText(r, c), wrap);
            tallest = std::max(tallest, Saturated(static_cast<double>(lines) * metrics_->LineHeight(font)));
        }
        heights[static_cast<size_t>(r)] = Saturated(tallest + 2 * TwipsPerPixel + extra);
    }
    const int32_t tallest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    for (int32_t r = 0; r < Rows(); ++r) {
        if (zeroHeight(r)) continue;
        int32_t height = equal ? tallest : heights[static_cast<size_t>(r)];
        if (rowHeightMax_ > 0) height = std::min(height, rowHeightMax_);
        rows_[static_cast<size_t>(r)].Height = std::max(height, rowHeightMin_);
    }
}

}  // namespace orvex::flexgrid
