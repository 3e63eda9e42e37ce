/*
 * Keeps a row's data in one word that is zero, an odd key shifted up by one, or the address of a
 * heap Variant the slot owns; each setter frees the old value through Clear before storing the new
 * word.
 */
#include "platform/flexgrid/RowDataSlot.h"

#include "platform/flexgrid/FlexGridError.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

static_assert(sizeof(uintptr_t) <= sizeof(uint64_t) && alignof(runtime::Variant) >= 2,
              "a value's address leaves the word's lowest bit clear");

RowDataSlot& RowDataSlot::operator=(RowDataSlot&& other) noexcept {
    if (this != &other) {
        Clear();
        bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
}

void RowDataSlot::SetValue(runtime::Variant value) {
    if (value.IsEmpty()) return Clear();
    // The copy is made before Clear, so running out of memory raises with the old value still in
    // the slot.
    auto* own = runtime::OrOutOfMemory([&] { return new runtime::Variant(std::move(value)); });
    Clear();
    bits_ = reinterpret_cast<uintptr_t>(own);
}

void RowDataSlot::SetKey(uint64_t key) {
    // Checked before Clear, so a rejected key leaves the slot unchanged.
    if (key > MaxKey) RaiseFlexError(flexerr::InvalidValue);
    Clear();
    // Key 5 is stored as 11, an odd word, so HasKey holds and Key gives 5 back.
    bits_ = key << 1 | 1;
}

void RowDataSlot::Clear() {
    delete Value();
    bits_ = 0;
}

}  // namespace orvex::flexgrid
