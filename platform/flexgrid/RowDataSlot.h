#pragma once
#include <cstdint>
#include <utility>

#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// A row's data in one word: nothing, a value of the row's own, or a key that the grid's row-data maker
// turns into the value whenever it is read (FlexGrid::RowDataKey). A grid that shows a row for each of
// many objects keeps a key a row instead of an object a row.
class RowDataSlot {
public:
    // Keys take the word's upper 63 bits.
    static constexpr uint64_t MaxKey = UINT64_MAX >> 1;

    RowDataSlot() = default;
    RowDataSlot(RowDataSlot&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    RowDataSlot& operator=(RowDataSlot&& other) noexcept;
    RowDataSlot(const RowDataSlot&) = delete;
    RowDataSlot& operator=(const RowDataSlot&) = delete;
    ~RowDataSlot() { Clear(); }

    bool Empty() const { return bits_ == 0; }
    bool HasKey() const { return (bits_ & 1) != 0; }
    uint64_t Key() const { return bits_ >> 1; }
    // The row's own value; nullptr when the row has none or a key.
    const runtime::Variant* Value() const {
        return HasKey() ? nullptr : reinterpret_cast<const runtime::Variant*>(static_cast<uintptr_t>(bits_));
    }

    // An Empty value clears the slot; error 7 when there is no memory for the value.
    void SetValue(runtime::Variant value);
    // Error 380 for a key above MaxKey.
    void SetKey(uint64_t key);
    void Clear();

private:
    // 0: nothing; an odd word: the key shifted up by one; any other: the address of the row's own value.
    uint64_t bits_ = 0;
};

}  // namespace orvex::flexgrid
