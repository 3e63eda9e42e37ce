#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    return {Rows(), std::min(fixedRows_ + frozenRows_, Rows()), topRow_, RowSizes(), DefaultRowHeight()};
}

FlexGrid::Axis FlexGrid::ColAxis() const {
    return {Cols(), std::min(fixedCols_ + frozenCols_, Cols()), leftCol_, ColSizes(), DefaultColWidth()};
}

const SizeTree& FlexGrid::RowSizes() const {
    if (!rowSizes_.Valid() || rowSizes_.Count() != Rows()) {
        rowSizes_.Build(Rows(), [this](int32_t r) {
            const RowRecord& record = rows_[static_cast<size_t>(r)];
            return SizeTree::Size::Of(record.Height, record.Hidden);
        });
    }
    return rowSizes_;
}

const SizeTree& FlexGrid::ColSizes() const {
    if (!colSizes_.Valid() || colSizes_.Count() != Cols()) {
        colSizes_.Build(Cols(), [this](int32_t c) {
            const ColRecord& column = cols_[static_cast<size_t>(c)];
            return SizeTree::Size::Of(column.Width, column.Hidden);
        });
    }
    return colSizes_;
}

void FlexGrid::RowSizeChanged(int32_t row) {
    const RowRecord& record = rows_[static_cast<size_t>(row)];
    rowSizes_.Set(row, SizeTree::Size::Of(record.Height, record.Hidden));
    ChangedRows(row);
}

void FlexGrid::ColSizeChanged(int32_t col) {
    const ColRecord& column = cols_[static_cast<size_t>(col)];
    colSizes_.Set(col, SizeTree::Size::Of(column.Width, column.Hidden));
    ChangedCols(col);
}

// Offset of a row or column from the grid's edge: the fixed and frozen ones stay put, the others
// count from the first one scrolled into view (negative above or left of it).
int32_t FlexGrid::Axis::Pos(int32_t index) const {
    assert(First >= FixedEnd && "the first scrolled item is never a fixed or frozen one");
    if (index < FixedEnd) return static_cast<int32_t>(Start(index));
    return static_cast<int32_t>(Start(FixedEnd) + Start(index) - Start(First));
}

// The last row or column at least partly in view within `client` twips.
int32_t FlexGrid::Axis::Last(int32_t client) const {
    if (Count == 0) return -1;
    const int64_t room = client - Start(FixedEnd);
    if (room <= 0 || First >= Count) return First;
    return std::min(Sizes.Within(Start(First) + room - 1, DefaultSize), Count - 1);
}

// The row or column at an offset from the grid's edge, -1 past the last one.
int32_t FlexGrid::Axis::At(float offset) const {
    if (offset < 0) return FixedEnd > 0 ? 0 : First < Count ? First : -1;
    const int64_t fixed = Start(FixedEnd);
    if (offset < static_cast<float>(fixed)) return Sizes.Within(static_cast<int64_t>(offset), DefaultSize);
    const int32_t index = Sizes.Within(static_cast<int64_t>(offset) - fixed + Start(First), DefaultSize);
    return index < Count ? index : -1;
}

// Whether the total size exceeds `limit`.
bool FlexGrid::Axis::Exceeds(int32_t limit) const { return Start(Count) > limit; }

// The first row or column from which everything up to the offset `end` fits in `client`.
int32_t FlexGrid::Axis::FirstShowing(int64_t end, int32_t client) const {
    const int64_t target = end - (client - Start(FixedEnd));
    return target <= 0 ? 0 : Sizes.Within(target - 1, DefaultSize) + 1;
}

// The first row or column from which the last one ends at the client's edge (or the first scrollable
// one when all fit).
int32_t FlexGrid::Axis::LastFirst(int32_t client) const {
    if (Count <= FixedEnd) return FixedEnd;
    return std::clamp(FirstShowing(Start(Count), client), FixedEnd, Count - 1);
}

// Scrolls as little as needed to show the row or column whole.
int32_t FlexGrid::Axis::ScrolledTo(int32_t index, int32_t client) const {
    if (index < FixedEnd) return First;
    if (index <= First) return index;
    const int64_t end = Start(index + 1);
    if (end - Start(First) <= client - Start(FixedEnd)) return First;
    return std::min(std::max(FirstShowing(end, client), FixedEnd), index);
}

int32_t FlexGrid::RowPos(int32_t row) const {
    CheckRow(row);
    return RowAxis().Pos(row);
}

int64_t FlexGrid::RowStart(int32_t row) const {
    if (row < 0 || row > Rows()) RaiseFlexError(flexerr::InvalidIndex);
    return RowSizes().Start(row, DefaultRowHeight());
}

int32_t FlexGrid::RowAtOffset(int64_t offset) const {
    if (offset < 0) return -1;
    const int32_t row = RowSizes().Within(offset, DefaultRowHeight());
    return row < Rows() ? row : -1;
}

int64_t FlexGrid::ColStart(int32_t col) const {
    if (col < 0 || col > Cols()) RaiseFlexError(flexerr::InvalidIndex);
    return ColSizes().Start(col, DefaultColWidth());
}

int32_t FlexGrid::ColAtOffset(int64_t offset) const {
    if (offset < 0) return -1;
    const int32_t col = ColSizes().Within(offset, DefaultColWidth());
    return col < Cols() ? col : -1;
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

int32_t FlexGrid::LastTopRow() const { return RowAxis().LastFirst(ClientHeight()); }

int32_t FlexGrid::LastLeftCol() const { return ColAxis().LastFirst(ClientWidth()); }

int32_t FlexGrid::ShownRowHeight(int32_t row) const {
    CheckRow(row);
    return VisibleRowHeight(row);
}

int32_t FlexGrid::ShownColWidth(int32_t col) const {
    CheckCol(col);
    const int32_t width = VisibleColWidth(col);
    if (!look_.ExtendLastCol || col != Cols() - 1 || width == 0) return width;
    return std::max(width, ClientWidth() - ColAxis().Pos(col));
}

std::pair<int32_t, int32_t> FlexGrid::HitTest(float x, float y) const {
    const auto border = static_cast<float>(BorderWidth());
    const float cx = x - border, cy = y - border;
    if (cx < 0 || cy < 0 || cx >= static_cast<float>(ClientWidth()) || cy >= static_cast<float>(ClientHeight())) {
        return {-1, -1};
    }
    const int32_t row = RowAxis().At(cy);
    int32_t col = ColAxis().At(cx);
    // Past the last column's own width, inside the client area: the stretched last column.
    if (col < 0 && Cols() > 0 && ShownColWidth(Cols() - 1) > VisibleColWidth(Cols() - 1)) col = Cols() - 1;
    if (row < 0 || col < 0) return {-1, -1};
    return {row, col};
}

std::pair<float, float> FlexGrid::CellCenter(int32_t row, int32_t col) const {
    CheckCell(row, col);
    const auto border = static_cast<float>(BorderWidth());
    const float x = border + static_cast<float>(ColPos(col)) + static_cast<float>(ShownColWidth(col)) / 2;
    const float y = border + static_cast<float>(RowPos(row)) + static_cast<float>(VisibleRowHeight(row)) / 2;
    if (HitTest(x, y) != std::pair<int32_t, int32_t>(row, col)) RaiseFlexError(flexerr::InvalidIndex);
    return {x, y};
}

void FlexGrid::ScrollIntoView(int32_t row, int32_t col) {
    topRow_ = RowAxis().ScrolledTo(row, ClientHeight());
    leftCol_ = ColAxis().ScrolledTo(col, ClientWidth());
    ChangedPlace();
}

// ---- sizes --------------------------------------------------------------------------------------

// The display texts and fonts AutoSize measures: a data cell's display text depends only on its text
// and column, so the first distinct texts of a formatted column are formatted once per pass and
// remembered, and other cells are measured as they are, without a copy. The memory is bounded: once a
// column's memory is full, it is kept only if its texts repeat (at least one hit a remembered text),
// so a column whose texts are all different (money, codes) costs one format a cell and neither a copy
// of its texts nor a search. Widths AutoSize keeps in the cells spare later passes even that.
class FlexGrid::Measurer {
public:
    Measurer(const FlexGrid& grid, int32_t left, int32_t right)
        : grid_(grid), left_(left), shown_(static_cast<size_t>(right - left + 1)) {}

    std::string_view Text(int32_t row, int32_t col, const GridCell& cell) {
        const std::string_view text = cell.Text.view();
        const ColRecord& column = grid_.cols_[static_cast<size_t>(col)];
        const bool plain = column.Format.empty() && (column.ComboList.empty() || column.ComboList.front() != '#');
        if (row < grid_.fixedRows_ || plain) return text;
        Shown& shown = shown_[static_cast<size_t>(col - left_)];
        if (shown.Remembering) {
            if (const auto found = shown.Texts.find(text); found != shown.Texts.end()) {
                ++shown.Hits;
                return found->second;
            }
            if (shown.Texts.size() < RememberedTexts) {
                return shown.Texts.emplace(text, grid_.DisplayText(row, col)).first->second;
            }
            if (shown.Hits < RememberedTexts) {
                shown.Remembering = false;
                shown.Texts = {};
            }
        }
        scratch_ = grid_.DisplayText(row, col);
        return scratch_;
    }

    const FontValue& Font(const GridCell& cell) {
        if (!font_ || cell.Style != fontStyle_) {
            fontStyle_ = cell.Style;
            const CellStyle& style = grid_.styles_.Get(cell.Style);
            if (style.Font) {
                font_ = *style.Font;
            } else {
                font_ = grid_.GridFont();
                font_->Width = grid_.look_.FontWidth;
            }
        }
        return *font_;
    }

private:
    // Of each column, in one pass: enough for the dates of some 40 years, about 1.5 MB at most.
    static constexpr size_t RememberedTexts = 16384;

    // The display texts remembered for one column, and how often a cell's text was among them.
    struct Shown {
        std::unordered_map<std::string_view, std::string> Texts;
        size_t Hits = 0;
        bool Remembering = true;
    };

    const FlexGrid& grid_;
    int32_t left_;
    std::vector<Shown> shown_;  // of each column
    std::string scratch_;  // a display text not remembered, valid until the next one
    std::optional<FontValue> font_;
    uint32_t fontStyle_ = 0;
};

void FlexGrid::CheckMeasureBasis(int32_t left, int32_t right) {
    std::vector<size_t> changed;
    for (int32_t col = left; col <= right; ++col) {
        ColRecord& column = cols_[static_cast<size_t>(col)];
        FontValue gridFont = GridFont();
        gridFont.Width = look_.FontWidth;
        const bool keyed = !column.ComboList.empty() && column.ComboList.front() == '#';
        MeasureBasis basis{std::move(gridFont), metrics_, column.Format, keyed ? column.ComboList : std::string()};
        if (column.Measured == basis) continue;
        column.Measured = std::move(basis);
        changed.push_back(static_cast<size_t>(col));
    }
    if (changed.empty()) return;
    // One pass over the rows for all the changed columns, so that each row's block is read once.
    for (RowRecord& row : rows_) {
        for (const size_t col : changed) {
            if (col < row.Cells.size()) row.Cells.ForgetWidth(col);
        }
    }
}

void FlexGrid::AutoSize(int32_t col1, std::optional<int32_t> col2, bool equal, float extraSpace) {
    const int32_t last = col2.value_or(col1);
    CheckCol(col1);
    CheckCol(last);
    const int32_t left = std::min(col1, last), right = std::max(col1, last);
    const double extra = std::round(extraSpace);
    constexpr int32_t Margin = 2 * 2 * TwipsPerPixel;
    Measurer measure(*this, left, right);
    if (look_.AutoSizeMode == flexAutoSizeColWidth) {
        CheckMeasureBasis(left, right);
        // Row by row, so that each row's block is read once for all the columns.
        std::vector<int32_t> widths(static_cast<size_t>(right - left + 1));
        for (int32_t r = 0; r < Rows(); ++r) {
            CellRow& cells = rows_[static_cast<size_t>(r)].Cells;
            // Fixed cells show their text as it is: they are measured each time and keep no width.
            const bool fixed = r < fixedRows_;
            const size_t end = std::min(cells.size(), static_cast<size_t>(right) + 1);
            for (auto c = static_cast<size_t>(left); c < end; ++c) {
                const GridCell& cell = cells[c];
                if (cell.Text.empty()) continue;
                int32_t& widest = widths[c - static_cast<size_t>(left)];
                if (!fixed && cells.Width(c) != CellRow::Unmeasured) {
                    widest = std::max<int32_t>(widest, cells.Width(c));
                    continue;
                }
                const int32_t width =
                    metrics_->BlockWidth(measure.Font(cell), measure.Text(r, static_cast<int32_t>(c), cell));
                if (!fixed) cells.KeepWidth(c, width);
                widest = std::max(widest, width);
            }
        }
        for (int32_t& width : widths) width = Saturated(static_cast<double>(width) + Margin + extra);
        const int32_t widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        for (int32_t c = left; c <= right; ++c) {
            cols_[static_cast<size_t>(c)].Width = equal ? widest : widths[static_cast<size_t>(c - left)];
        }
        colSizes_.Invalidate();
        ChangedCols(left);
        return;
    }
    // A row of height 0 is hidden on purpose (a deleted record, for one): it keeps height 0 and is not measured.
    auto zeroHeight = [&](int32_t r) { return rows_[static_cast<size_t>(r)].Height == 0; };
    std::vector<int32_t> heights(rows_.size());
    for (int32_t r = 0; r < Rows(); ++r) {
        if (!zeroHeight(r)) heights[static_cast<size_t>(r)] = FittedRowHeight(r, left, right, extra, measure);
    }
    const int32_t tallest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    for (int32_t r = 0; r < Rows(); ++r) {
        if (zeroHeight(r)) continue;
        rows_[static_cast<size_t>(r)].Height = WithinRowHeightLimits(equal ? tallest : heights[static_cast<size_t>(r)]);
    }
    rowSizes_.Invalidate();
    ChangedRows(0);
}

void FlexGrid::AutoSizeRow(int32_t row) {
    CheckRow(row);
    RowRecord& record = rows_[static_cast<size_t>(row)];
    if (record.Height == 0 || Cols() == 0) return;
    Measurer measure(*this, 0, Cols() - 1);
    record.Height = WithinRowHeightLimits(FittedRowHeight(row, 0, Cols() - 1, 0, measure));
    RowSizeChanged(row);
}

int32_t FlexGrid::FittedRowHeight(int32_t row, int32_t left, int32_t right, double extra, Measurer& measure) const {
    constexpr int32_t Margin = 2 * 2 * TwipsPerPixel;
    static const CompactText noText;
    const GridCell empty{noText};
    int32_t tallest = 0;
    for (int32_t c = left; c <= right; ++c) {
        const std::optional<GridCell> found = FindCell(row, c);
        const GridCell& cell = found ? *found : empty;
        const FontValue& font = measure.Font(cell);
        const int32_t wrap = look_.WordWrap ? std::max(1, VisibleColWidth(c) - Margin) : 0;
        const int32_t lines = metrics_->LineCount(font, cell.Text.empty() ? std::string_view() : measure.Text(row, c, cell), wrap);
        tallest = std::max(tallest, Saturated(static_cast<double>(lines) * metrics_->LineHeight(font)));
    }
    return Saturated(static_cast<double>(tallest) + 2 * TwipsPerPixel + extra);
}

int32_t FlexGrid::WithinRowHeightLimits(int32_t height) const {
    if (rowHeightMax_ > 0) height = std::min(height, rowHeightMax_);
    return std::max(height, rowHeightMin_);
}

}  // namespace orvex::flexgrid
