#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::flexgrid {

// Running totals of the sizes along one direction of the grid (row heights or column widths), so
// that "where does item i start" and "which item is at this offset" cost O(log n) however the
// sizes differ. An item is hidden (size 0), of its own size, or of the default size; the default
// is given with each question, so a new font (a new default row height) changes nothing here.
class SizeTree {
public:
    struct Size {
        int64_t Own = 0;       // the item's own size; 0 for a hidden item or one of the default size
        int32_t Defaults = 0;  // 1 for a visible item of the default size
        static Size Of(int32_t own, bool hidden) {
            if (hidden) return {};
            return own >= 0 ? Size{own, 0} : Size{0, 1};
        }
    };

    bool Valid() const { return valid_; }
    // Forgets the totals (after items were inserted, removed, reordered or resized in bulk); the
    // owner builds them again before the next question.
    void Invalidate() { valid_ = false; }
    // Builds the totals of `count` items in O(count).
    template <class SizeOf>
    void Build(int32_t count, SizeOf sizeOf) {
        own_.assign(static_cast<size_t>(count), 0);
        defaults_.assign(static_cast<size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i) {
            const Size size = sizeOf(i);
            own_[static_cast<size_t>(i)] = size.Own;
            defaults_[static_cast<size_t>(i)] = size.Defaults;
        }
        for (size_t i = 1; i <= own_.size(); ++i) {
            const size_t parent = i + (i & (~i + 1));
            if (parent > own_.size()) continue;
            own_[parent - 1] += own_[i - 1];
            defaults_[parent - 1] += defaults_[i - 1];
        }
        valid_ = true;
    }
    // Adds an item at the end (when valid).
    void Append(Size size);
    // Changes the size of one item (when valid): index within 0 to Count - 1.
    void Set(int32_t index, Size size);

    int32_t Count() const { return static_cast<int32_t>(own_.size()); }
    // The total size of the items before `index` (0 to Count).
    int64_t Start(int32_t index, int32_t defaultSize) const;
    // The largest p (0 to Count) with Start(p) <= offset, for offset >= 0: the item whose span
    // holds the offset, or Count past the end.
    int32_t Within(int64_t offset, int32_t defaultSize) const;

private:
    Size Sum(int32_t count) const;

    std::vector<int64_t> own_;      // Fenwick tree of the own sizes
    std::vector<int32_t> defaults_; // Fenwick tree of the counts of default-sized items
    bool valid_ = false;
};

}  // namespace orvex::flexgrid
