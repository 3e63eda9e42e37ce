#include "platform/flexgrid/CellRow.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/flexgrid/RowBlockPool.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

static_assert(alignof(CompactText) == 1 && sizeof(CompactText) % alignof(uint32_t) == 0,
              "the texts follow the block's head, and the styles follow the texts, aligned");

namespace {

constexpr size_t LongestRun = UINT16_MAX;  // a run's bounds are 16-bit

size_t BlockBytes(size_t count, bool perCellStyles) {
    const size_t cell = sizeof(CompactText) + (perCellStyles ? sizeof(uint32_t) : 0) + sizeof(uint16_t);
    return 12 + count * cell;
}

}  // namespace

static_assert(sizeof(CellRow) == sizeof(void*));

CellRow& CellRow::operator=(CellRow&& other) noexcept {
    if (this != &other) {
        Free();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

CellRow::Block* CellRow::NewBlock(size_t count, bool perCellStyles) {
    static_assert(sizeof(Block) == 12);
    if (count > CountMask) runtime::Raise(runtime::err::OutOfMemory);
    void* memory = AllocateGridBlock(BlockBytes(count, perCellStyles));
    if (!memory) runtime::Raise(runtime::err::OutOfMemory);
    return new (memory) Block{static_cast<uint32_t>(count) | (perCellStyles ? PerCellStyles : 0)};
}

void CellRow::DeleteBlock(Block* block) {
    ReleaseGridBlock(block, BlockBytes(block->Count & CountMask, (block->Count & PerCellStyles) != 0));
}

void CellRow::Free() {
    if (!block_) return;
    std::destroy_n(Texts(), size());
    DeleteBlock(std::exchange(block_, nullptr));
}

void CellRow::Rebuild(size_t count, bool perCellStyles) {
    CellRow row;
    row.block_ = NewBlock(count, perCellStyles);
    const size_t kept = std::min(count, size());
    std::uninitialized_move_n(Texts(), kept, row.Texts());
    std::uninitialized_value_construct_n(row.Texts() + kept, count - kept);
    if (perCellStyles) {
        for (size_t i = 0; i < count; ++i) row.Styles()[i] = i < kept ? Style(i) : 0;
    } else if (block_) {
        row.block_->RunStyle = block_->RunStyle;
        row.block_->RunFirst = static_cast<uint16_t>(std::min<size_t>(block_->RunFirst, count));
        row.block_->RunEnd = static_cast<uint16_t>(std::min<size_t>(block_->RunEnd, count));
    }
    std::copy_n(Widths(), kept, row.Widths());
    std::fill_n(row.Widths() + kept, count - kept, Unmeasured);
    *this = std::move(row);
}

void CellRow::resize(size_t count) {
    if (count == size()) return;
    if (count == 0) return Free();
    Rebuild(count, HasPerCellStyles());
}

void CellRow::ChangeRun(size_t index, uint32_t style) {
    Block& b = *block_;
    const bool noRun = b.RunFirst >= b.RunEnd;
    // The run grows or shrinks by the cell at either of its ends; any other change needs a style per cell.
    if (style != 0 && index < LongestRun && (noRun || (style == b.RunStyle && index == b.RunEnd))) {
        if (noRun) b.RunFirst = static_cast<uint16_t>(index), b.RunStyle = style;
        b.RunEnd = static_cast<uint16_t>(index + 1);
    } else if (style != 0 && style == b.RunStyle && index + 1 == b.RunFirst) {
        --b.RunFirst;
    } else if (style == 0 && index + 1 == b.RunEnd) {
        --b.RunEnd;
    } else if (style == 0 && index == b.RunFirst) {
        ++b.RunFirst;
    } else {
        Rebuild(size(), true);
        Styles()[index] = style;
    }
}

}  // namespace orvex::flexgrid
