#pragma once
#include <cstdint>

namespace orvex::flexgrid {

// A view of a grid, told by the engine what changed so that it repaints without being asked. The
// engine tells it while Redraw is on, and tells it everything changed when Redraw is switched on again.
// A view only takes note (it must not change the grid while it is told).
class GridObserver {
public:
    virtual ~GridObserver() = default;
    // The text or look of the cells in rows row1..row2 and columns col1..col2 changed.
    virtual void CellsChanged(int32_t row1, int32_t col1, int32_t row2, int32_t col2) = 0;
    // Rows from `row` on were added, removed, moved, sized, hidden or shown.
    virtual void RowsChanged(int32_t row) = 0;
    // Columns from `col` on were added, removed, sized, hidden or shown.
    virtual void ColsChanged(int32_t col) = 0;
    // The current cell, the selection or the first row or column in view (TopRow, LeftCol) moved.
    virtual void PlaceChanged() = 0;
};

}  // namespace orvex::flexgrid
