#include "platform/flexgrid/CellRow.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

static_assert(alignof(GridCell) <= sizeof(uint32_t), "the cells follow the 4-byte count");
static_assert(sizeof(GridCell) % alignof(uint16_t) == 0, "the widths follow the cells");

CellRow& CellRow::operator=(CellRow&& other) noexcept {
    if (this != &other) {
        Free();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

void CellRow::Free() {
    if (!block_) return;
    std::destroy_n(Cells(), size());
    std::free(block_);
    block_ = nullptr;
}

void CellRow::resize(size_t count) {
    if (count == size()) return;
    if (count == 0) return Free();
    if (count > std::numeric_limits<uint32_t>::max()) runtime::Raise(runtime::err::OutOfMemory);
    void* memory = std::malloc(sizeof(Block) + count * (sizeof(GridCell) + sizeof(uint16_t)));
    if (!memory) runtime::Raise(runtime::err::OutOfMemory);
    CellRow row;
    row.block_ = new (memory) Block{static_cast<uint32_t>(count)};
    const size_t kept = std::min(count, size());
    std::uninitialized_move_n(Cells(), kept, row.Cells());
    std::uninitialized_value_construct_n(row.Cells() + kept, count - kept);
    std::copy_n(Widths(), kept, row.Widths());
    std::fill_n(row.Widths() + kept, count - kept, Unmeasured);
    *this = std::move(row);
}

}  // namespace orvex::flexgrid
