#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>
#include <functional>

#include "platform/flexgrid/FlexGridDetail.h"

namespace orvex::flexgrid {

using runtime::Variant;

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
    CheckedSize(height);
    if (height > 0 && rowHeightMax_ > 0) height = std::min(height, rowHeightMax_);
    if (height > 0) height = std::max(height, rowHeightMin_);
    rows_[static_cast<size_t>(row)].Height = height;
    RowSizeChanged(row);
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
    RowSizeChanged(row);
}

int16_t FlexGrid::RowOutlineLevel(int32_t row) const {
    CheckRow(row);
    return rows_[static_cast<size_t>(row)].OutlineLevel;
}

void FlexGrid::RowOutlineLevel(int32_t row, int32_t level) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].OutlineLevel = static_cast<int16_t>(CheckedOutlineLevel(level));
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
    const RowDataSlot& data = rows_[static_cast<size_t>(row)].Data;
    if (data.HasKey()) return rowDataMaker_ ? rowDataMaker_(data.Key()) : Variant();
    return data.Value() ? *data.Value() : Variant();
}

void FlexGrid::RowData(int32_t row, Variant data) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Data.SetValue(std::move(data));
}

void FlexGrid::RowDataKey(int32_t row, uint64_t key) {
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Data.SetKey(key);
}

// ---- adding and removing rows -------------------------------------------------------------------

void FlexGrid::InsertRows(int32_t at, int32_t count) {
    RowRecords fresh(static_cast<size_t>(count));
    rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    const auto shift = [&](int32_t index) { return index >= at ? index + count : index; };
    row_ = shift(row_);
    rowSel_ = shift(rowSel_);
    RemapRows(shift);
}

void FlexGrid::EraseRows(int32_t from, int32_t count) {
    rows_.erase(rows_.begin() + from, rows_.begin() + from + count);
    // A grid cleared or cut down after a large load gives back the room of the rows it no longer has,
    // so that it does not keep the memory of its largest load for good. Only a large array left less than
    // a quarter full is made smaller: removing rows one by one moves the rest only now and then.
    if (rows_.capacity() * sizeof(RowRecord) >= LargeBlock && rows_.size() < rows_.capacity() / 4) {
        rows_.shrink_to_fit();
    }
    const auto shift = [&](int32_t index) {
        return index >= from + count ? index - count : index >= from ? -1 : index;
    };
    RemapRows(shift);
    row_ = row_ >= from + count ? row_ - count : std::min(row_, from);
    rowSel_ = rowSel_ >= from + count ? rowSel_ - count : std::min(rowSel_, from);
    ClampCursorAndScroll();
}

void FlexGrid::RemapRows(const std::function<int32_t(int32_t)>& newIndex) {
    rowSizes_.Invalidate();
    ChangedRows(0);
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
    if (append) {
        rows_.emplace_back();
        rowSizes_.Append(SizeTree::Size::Of(-1, false));
        ChangedRows(at);
    }
    else InsertRows(at, 1);
    // The first scrollable row brings the cursor to it, before any handler hears of the row.
    if (row_ < 0 || topRow_ < std::min(fixedRows_ + frozenRows_, Rows())) ClampCursorAndScroll();
    if (item.empty() || cols_.empty()) return;
    // The row gets all its columns in one block, as the first write past its texts would give it; the
    // pieces beyond the last column are dropped.
    std::vector<int32_t> written;  // the columns given a text, for CellChanged
    size_t pos = 0;
    rows_[static_cast<size_t>(at)].Cells.Assign(cols_.size(), [&](size_t c) {
        if (pos > item.size()) return std::string_view();
        const size_t end = std::min(item.find('\t', pos), item.size());
        const std::string_view piece = item.substr(pos, end - pos);
        pos = end + 1;
        if (!piece.empty() && !sinks_.Empty()) written.push_back(static_cast<int32_t>(c));
        return piece;
    });
    // A handler may add or remove rows and columns: nothing of the row is read once the events begin.
    for (const int32_t c : written) Raise([&](FlexGridEvents& e) { e.CellChanged(at, c); });
}

void FlexGrid::RemoveItem(std::optional<int32_t> row) {
    const int32_t at = row.value_or(Rows() - 1);
    CheckRow(at);
    EraseRows(at, 1);
}

}  // namespace orvex::flexgrid
