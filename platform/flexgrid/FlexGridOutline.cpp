#include "platform/flexgrid/FlexGrid.h"

#include <algorithm>

#include "platform/flexgrid/FlexGridDetail.h"

namespace orvex::flexgrid {

// ---- outline ------------------------------------------------------------------------------------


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
    const auto span = NodeSpan(row);  // named, not bound: the lambdas below capture them
    const int32_t first = span.first, end = span.second;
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
    RowRecords moved;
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

void FlexGrid::IsCollapsed(int32_t row, CollapsedSettings state) {
    CheckRow(row);
    SetCollapsed(row, CheckedCollapsed(state));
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
        if (r != nodeRow && record.Hidden != hidden) {
            record.Hidden = hidden;
            RowSizeChanged(r);
        }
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
    // A handler may have removed the node's row.
    if (cancel || row >= Rows()) return;
    SetCollapsed(row, state);
    Raise([&](FlexGridEvents& e) { e.AfterCollapse(row, state); });
}

}  // namespace orvex::flexgrid
