#include "platform/flexgrid/CellRow.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/flexgrid/RowBlockPool.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

static_assert(alignof(GridCell) <= sizeof(uint32_t), "the cells follow the 4-byte count");
static_assert(sizeof(GridCell) % alignof(uint16_t) == 0, "the widths follow the cells");

namespace {

size_t BlockBytes(size_t count) { return sizeof(uint32_t) + count * (sizeof(GridCell) + sizeof(uint16_t)); }

}  // namespace

CellRow& CellRow::operator=(CellRow&& other) noexcept {
    if (this != &other) {
        Free();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

CellRow::Block* CellRow::NewBlock(size_t count) {
    if (count > std::numeric_limits<uint32_t>::max()) runtime::Raise(runtime::err::OutOfMemory);
    void* memory = AllocateGridBlock(BlockBytes(count));
    if (!memory) runtime::Raise(runtime::err::OutOfMemory);
    return new (memory) Block{static_cast<uint32_t>(count)};
}

void CellRow::DeleteBlock(Block* block) { ReleaseGridBlock(block, BlockBytes(block->Count)); }

void CellRow::Free() {
    if (!block_) return;
    std::destroy_n(Cells(), size());
    DeleteBlock(std::exchange(block_, nullptr));
}

void CellRow::resize(size_t count) {
    if (count == size()) return;
    if (count == 0) return Free();
    CellRow row;
    row.block_ = NewBlock(count);
    const size_t kept = std::min(count, size());
    std::uninitialized_move_n(Cells(), kept, row.Cells());
    std::uninitialized_value_construct_n(row.Cells() + kept, count - kept);
    std::copy_n(Widths(), kept, row.Widths());
    std::fill_n(row.Widths() + kept, count - kept, Unmeasured);
    *this = std::move(row);
}

}  // namespace orvex::flexgrid
