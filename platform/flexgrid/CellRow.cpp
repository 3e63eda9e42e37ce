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
    void* memory = std::malloc(sizeof(Block) + count * sizeof(GridCell));
    if (!memory) runtime::Raise(runtime::err::OutOfMemory);
    auto* block = new (memory) Block{static_cast<uint32_t>(count)};
    auto* cells = reinterpret_cast<GridCell*>(reinterpret_cast<char*>(block) + sizeof(Block));
    const size_t kept = std::min(count, size());
    std::uninitialized_move_n(Cells(), kept, cells);
    std::uninitialized_value_construct_n(cells + kept, count - kept);
    Free();
    block_ = block;
}

}  // namespace orvex::flexgrid
