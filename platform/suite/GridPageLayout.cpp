/*
 * Splits the grid's visible rows and columns into fixed and scrolling lists. It then packs the
 * scrolling ones greedily into chunks that fill the room left beside the fixed ones. Each row
 * chunk pairs with each column chunk to make a page, with row chunks outer, so pages run across
 * before down.
 */
#include "platform/suite/GridPageLayout.h"

#include "platform/flexgrid/FlexGrid.h"

namespace orvex::suite::GridPageLayout {
namespace {

// Indices stay in grid order; FixedSize adds up only the fixed ones, which is the size every page
// repeats.
struct Split {
    std::vector<int32_t> Fixed;
    std::vector<int32_t> Scrolling;
    int32_t FixedSize = 0;
};

template <class Hidden, class Size>
Split Visible(int32_t count, int32_t fixedCount, Hidden hidden, Size size) {
    Split split;
    for (int32_t i = 0; i < count; ++i) {
        if (hidden(i) || size(i) <= 0) continue;
        if (i < fixedCount) {
            split.Fixed.push_back(i);
            split.FixedSize += size(i);
        } else {
            split.Scrolling.push_back(i);
        }
    }
    return split;
}

// Fills pieces of at most `room` (at least one item each) with the items in order.
template <class Size>
std::vector<std::vector<int32_t>> Chunks(const std::vector<int32_t>& items, int32_t room, Size size) {
    std::vector<std::vector<int32_t>> chunks;
    int32_t used = 0;
    for (int32_t item : items) {
        // A new chunk starts when the item would overflow, unless the current chunk is still
        // empty, so an oversized item sits alone. With room 100 and sizes 60, 50 and 30, the
        // chunks are {60} and {50, 30}.
        if (chunks.empty() || (used + size(item) > room && !chunks.back().empty())) {
            chunks.emplace_back();
            used = 0;
        }
        chunks.back().push_back(item);
        used += size(item);
    }
    if (chunks.empty()) chunks.emplace_back();  // the header alone still makes a page
    return chunks;
}

}  // namespace

std::vector<GridPage> Pages(const flexgrid::FlexGrid& grid, int32_t width, int32_t height) {
    auto rowHeight = [&](int32_t row) { return grid.RowHeight(row); };
    auto colWidth = [&](int32_t col) { return grid.ColWidth(col); };
    Split rows = Visible(grid.Rows(), grid.FixedRows(), [&](int32_t r) { return grid.RowHidden(r); }, rowHeight);
    Split cols = Visible(grid.Cols(), grid.FixedCols(), [&](int32_t c) { return grid.ColHidden(c); }, colWidth);

    std::vector<GridPage> pages;
    for (const auto& rowChunk : Chunks(rows.Scrolling, height - rows.FixedSize, rowHeight)) {
        for (const auto& colChunk : Chunks(cols.Scrolling, width - cols.FixedSize, colWidth)) {
            GridPage page{rows.Fixed, cols.Fixed};
            page.Rows.insert(page.Rows.end(), rowChunk.begin(), rowChunk.end());
            page.Cols.insert(page.Cols.end(), colChunk.begin(), colChunk.end());
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

}  // namespace orvex::suite::GridPageLayout
