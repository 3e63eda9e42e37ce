#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>

#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/flexgrid/GridSortKey.h"

namespace orvex::flexgrid {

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
            const std::optional<GridCell> cell = FindCell(r, c);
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
            // A Compare handler may have removed rows: the sort ends where its range is no longer whole.
            if (row2 >= Rows()) return;
            PermuteRows(start, block);
        }
        start = r + 1;
    }
}

void FlexGrid::Sort(SortSettings setting) {
    InRange(setting, flexSortNone, flexSortUseColSort);
    if (row_ < 0 || col_ < 0 || setting == flexSortNone) return;
    SortRange(fixedRows_, Rows() - 1, std::min(col_, colSel_), std::max(col_, colSel_), setting);
}

}  // namespace orvex::flexgrid
