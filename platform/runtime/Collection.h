#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::runtime {

// The runtime's ordered Collection: items counted from 1, each with an optional text key; keys are
// unique without regard to letter case. An index or key is a number (the position) or a text (the key).
class Collection : public Object {
    struct Entry {
        Variant Value;
        std::optional<std::string> FoldedKey;  // upper-cased, for comparison without letter case
    };

public:
    // Adds at the end, or before / after the item named by index or key (at most one of them).
    // Error 457 for a key already in use, 5 for an empty key, both before and after, or a missing
    // position; 9 for a position outside the collection.
    void Add(Variant item, std::optional<std::string> key = std::nullopt, const Variant& before = Variant::Missing(),
             const Variant& after = Variant::Missing());
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // Error 9 for a position outside 1 to Count, 5 for a key not in the collection.
    const Variant& Item(const Variant& indexOrKey) const;
    void Remove(const Variant& indexOrKey);

    class const_iterator {
    public:
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const Variant& operator*() const { return position_->Value; }
        const Variant* operator->() const { return &position_->Value; }
        const_iterator& operator++() {
            ++position_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++position_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class Collection;
        explicit const_iterator(std::vector<Entry>::const_iterator position) : position_(position) {}
        std::vector<Entry>::const_iterator position_;
    };
    // In the collection's order.
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    size_t PositionOf(const Variant& indexOrKey) const;

    std::vector<Entry> entries_;
};

}  // namespace orvex::runtime
