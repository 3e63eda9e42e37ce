#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/flexgrid/FlexGridTypes.h"
#include "platform/runtime/Object.h"

namespace orvex::flexgrid {

class FlexGrid;

// An outline node of a grid, as GetNode hands it out (the tree is described at FlexGrid::Sort):
// a row whose IsSubtotal is True is a node with children, any other row is a leaf. The object follows its row while rows are inserted, removed, sorted
// or moved; it fails with 30002 once its row is gone or its grid released.
class FlexNode : public runtime::Object, public std::enable_shared_from_this<FlexNode> {
public:
    FlexNode(FlexGrid& grid, std::weak_ptr<const bool> gridAlive, int32_t row)
        : grid_(&grid), gridAlive_(std::move(gridAlive)), row_(row) {}

    int32_t Row() const;
    int16_t Level() const;
    std::string Text() const;
    bool Expanded() const;
    void Expanded(bool expanded);
    // Direct children.
    int32_t Children() const;
    // A related node (NodeTypeSettings); Nothing when there is none.
    std::shared_ptr<FlexNode> GetNode(int32_t which) const;
    // Moves the node with its subtree (NodeMoveSettings); flexNMChildOf needs the relative node.
    // flexNMIn and flexNMChildOf make it the last child, or the first when subtotals are below.
    void Move(int32_t moveTo, const std::shared_ptr<FlexNode>& relative = nullptr);
    // Sorts the node's children, each with its subtree, by their text in the grid's OutlineCol.
    void Sort(int32_t order);

private:
    friend class FlexGrid;
    FlexGrid& Grid() const;

    FlexGrid* grid_;
    std::weak_ptr<const bool> gridAlive_;  // expires with the grid
    int32_t row_;  // -1 once the row is gone
};

using FlexNodePtr = std::shared_ptr<FlexNode>;

}  // namespace orvex::flexgrid
