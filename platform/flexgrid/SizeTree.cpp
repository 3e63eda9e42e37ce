/*
 * Answers size questions from two Fenwick trees kept side by side: one sums own sizes and one
 * counts default-sized items, so each answer multiplies that count by the default passed in. Sum
 * walks down by clearing the lowest set bit, Set climbs by adding it, and Within descends in
 * powers of two.
 */
#include "platform/flexgrid/SizeTree.h"

#include <bit>
#include <cassert>

namespace orvex::flexgrid {

SizeTree::Size SizeTree::Sum(int32_t count) const {
    Size sum;
    for (auto i = static_cast<uint32_t>(count); i > 0; i &= i - 1) {
        sum.Own += own_[i - 1];
        sum.Defaults += defaults_[i - 1];
    }
    return sum;
}

void SizeTree::Append(Size size) {
    if (!valid_) return;
    const auto index = static_cast<uint32_t>(own_.size()) + 1;  // 1-based
    // The new node covers the items after index - lowbit(index), itself included.
    const Size before = Sum(static_cast<int32_t>(index - 1));
    // For index 6 (lowbit 2) the node covers items 5 and 6, so it stores the new size plus Sum(5)
    // minus Sum(4).
    const Size outside = Sum(static_cast<int32_t>(index - (index & (~index + 1))));
    own_.push_back(size.Own + before.Own - outside.Own);
    defaults_.push_back(size.Defaults + before.Defaults - outside.Defaults);
}

void SizeTree::Set(int32_t index, Size size) {
    if (!valid_) return;
    assert(index >= 0 && index < Count());
    const Size before = Sum(index), through = Sum(index + 1);
    // The item's current size is through minus before; the difference is added to every node
    // covering the item.
    const int64_t ownDelta = size.Own - (through.Own - before.Own);
    const int32_t defaultsDelta = size.Defaults - (through.Defaults - before.Defaults);
    for (auto i = static_cast<size_t>(index) + 1; i <= own_.size(); i += i & (~i + 1)) {
        own_[i - 1] += ownDelta;
        defaults_[i - 1] += defaultsDelta;
    }
}

int64_t SizeTree::Start(int32_t index, int32_t defaultSize) const {
    assert(valid_ && index >= 0 && index <= Count());
    const Size sum = Sum(index);
    return sum.Own + int64_t{sum.Defaults} * defaultSize;
}

int32_t SizeTree::Within(int64_t offset, int32_t defaultSize) const {
    size_t pos = 0;
    int64_t total = 0;
    for (size_t step = std::bit_floor(own_.size()); step > 0; step >>= 1) {
        const size_t next = pos + step;
        if (next > own_.size()) continue;
        // A node is taken only while its total stays at or below the offset: with heights 10 and
        // 20 and offset 10, pos ends at 1.
        const int64_t reached = total + own_[next - 1] + int64_t{defaults_[next - 1]} * defaultSize;
        if (reached <= offset) {
            pos = next;
            total = reached;
        }
    }
    return static_cast<int32_t>(pos);
}

}  // namespace orvex::flexgrid
