/*
 * FlexNode is a handle holding a grid pointer, a weak liveness token and a row. Every accessor
 * first goes through Grid(), which raises NotANode once the token has expired or the row has
 * become -1, and then forwards the call to the grid with the stored row.
 */
#include "platform/flexgrid/FlexNode.h"

#include "platform/flexgrid/FlexGrid.h"

namespace orvex::flexgrid {

FlexGrid& FlexNode::Grid() const {
    // Both checks come before grid_ is dereferenced, so a released grid is never touched.
    if (gridAlive_.expired() || row_ < 0) RaiseFlexError(flexerr::NotANode);
    return *grid_;
}

int32_t FlexNode::Row() const {
    // Called only for its check, so a dead node raises instead of returning -1.
    Grid();
    return row_;
}

int16_t FlexNode::Level() const { return Grid().RowOutlineLevel(row_); }

std::string FlexNode::Text() const {
    FlexGrid& grid = Grid();
    // OutlineCol is capped to the last column, so an out-of-range setting still reads a real cell.
    return grid.TextMatrix(row_, std::min(grid.OutlineCol(), grid.Cols() - 1));
}

bool FlexNode::Expanded() const { return Grid().IsCollapsed(row_) == flexOutlineExpanded; }

void FlexNode::Expanded(bool expanded) {
    Grid().IsCollapsed(row_, expanded ? flexOutlineExpanded : flexOutlineCollapsed);
}

int32_t FlexNode::Children() const {
    FlexGrid& grid = Grid();
    // Only subtotal rows have children; any other row reports 0.
    return grid.rows_[static_cast<size_t>(row_)].Subtotal ? static_cast<int32_t>(grid.ChildrenOf(row_).size()) : 0;
}

std::shared_ptr<FlexNode> FlexNode::GetNode(int32_t which) const {
    FlexGrid& grid = Grid();
    const int32_t row = grid.GetNodeRow(row_, which);
    return row < 0 ? nullptr : grid.GetNode(row);
}

void FlexNode::Move(int32_t moveTo, const std::shared_ptr<FlexNode>& relative) {
    FlexGrid& grid = Grid();
    // The relative node must belong to the same grid; its own Grid() check also rejects a dead
    // relative.
    if (relative && &relative->Grid() != &grid) RaiseFlexError(flexerr::InvalidArgument);
    grid.MoveNode(row_, moveTo, relative ? relative->row_ : -1);
}

void FlexNode::Sort(int32_t order) { Grid().SortNodeChildren(row_, order); }

}  // namespace orvex::flexgrid
