#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/flexgrid/FlexGrid.h"

namespace orvex::datagrid {

// Fits row heights to wrapped text. One row is measured on a hidden 2 x 2 grid that takes the cell's
// font, width and text, so the cost does not depend on the size of the target grid; all rows at once
// go through the target's own auto-sizing, with the header rows' heights kept.
class clsGridRowResizer {
public:
    // Creates the hidden measuring grid by the class name "VSFlexGrid.VSFlexGridADO" (error 429 when it
    // cannot be created) and gives it the suite's look, which fills GridLevelColors on this thread.
    clsGridRowResizer();

    // Fits the height of one row to text as it wraps in cell (row, col) of target.
    void AdjustRowHeight(flexgrid::FlexGrid& target, int32_t row, int32_t col, const std::string& text);
    // Fits the heights of all rows to their text in column col, keeping the header rows' heights.
    void AdjustRowHeights(flexgrid::FlexGrid& target, int32_t col);

    const flexgrid::FlexGrid& MeasureGrid() const { return *measureGrid_; }

private:
    void InitMeasureGrid();

    std::shared_ptr<flexgrid::FlexGrid> measureGrid_;
};

}  // namespace orvex::datagrid
