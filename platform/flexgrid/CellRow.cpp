/*
 * Keeps one row of cells in a single pooled block reached through one pointer: a 12-byte head,
 * then for each stored cell a CompactText, a 32-bit style when the row keeps styles per cell, and
 * a 16-bit width. Cells below First take no room. Without per-cell styles the row keeps one run of
 * cells sharing a style, from RunFirst up to RunEnd. ChangeRun widens or narrows that run and
 * turns the row to per-cell styles when a change cannot be a run; resize and ChangeRun reshape a
 * block through Rebuild, which moves the kept cells into a fresh block.
 */
#include "platform/flexgrid/CellRow.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/flexgrid/RowBlockPool.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

static_assert(alignof(CompactText) == 1 && sizeof(CompactText) % alignof(uint32_t) == 0,
              "the texts follow the block's head, and the styles follow the texts, aligned");
static_assert(CellRow::MaxCells <= UINT16_MAX, "a run's bounds are 16-bit");

const CompactText CellRow::NoText;

// A row is only its block pointer, so moving a row hands the pointer over.
static_assert(sizeof(CellRow) == sizeof(void*));

// Frees this row's block before taking the other's and leaves the other empty; the self check
// keeps a self-move from freeing the block it would keep.
CellRow& CellRow::operator=(CellRow&& other) noexcept {
    if (this != &other) {
        Free();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

// Example: 10 stored cells with per-cell styles take 12 + 10 × (sizeof(CompactText) + 4 + 2)
// bytes.
size_t CellRow::BlockBytes(size_t stored, bool perCellStyles) {
    const size_t cell = sizeof(CompactText) + (perCellStyles ? sizeof(uint32_t) : 0) + sizeof(uint16_t);
    return sizeof(Block) + stored * cell;
}

// The block has room only for count - first cells, while Count records the full size.
CellRow::Block* CellRow::NewBlock(size_t count, bool perCellStyles, size_t first) {
    static_assert(sizeof(Block) == 12);
    assert(first <= count);
    if (count > MaxCells) runtime::Raise(runtime::err::OutOfMemory);
    void* memory = AllocateGridBlock(BlockBytes(count - first, perCellStyles));
    if (!memory) runtime::Raise(runtime::err::OutOfMemory);
    return new (memory) Block{static_cast<uint32_t>(count), static_cast<uint32_t>(first), perCellStyles};
}

// Recomputes the bytes from the head so exactly what NewBlock asked for is released.
void CellRow::DeleteBlock(Block* block) {
    ReleaseGridBlock(block, BlockBytes(block->Count - block->First, block->PerCellStyles));
}

void CellRow::Free() {
    if (!block_) return;
    std::destroy_n(Texts(), Stored());
    DeleteBlock(std::exchange(block_, nullptr));
}

void CellRow::Rebuild(size_t count, bool perCellStyles, size_t first) {
    assert(!block_ || first <= std::min(First(), count));
    CellRow row;
    row.block_ = NewBlock(count, perCellStyles, first);
    // The cells that keep their room and what they hold: from keptFirst up to keptEnd. The others of the
    // new block are empty.
    const size_t keptFirst = std::min(std::max(first, First()), count);
    // Example: First 3 and size 5 rebuilt to count 8 with first 1 give keptFirst 3 and keptEnd 5.
    // Cells 3 and 4 move over; cells 1, 2 and 5 to 7 start empty and Unmeasured.
    const size_t keptEnd = std::max(keptFirst, std::min(count, size()));
    CompactText* texts = row.Texts();
    uint16_t* widths = row.Widths();
    std::uninitialized_value_construct_n(texts, keptFirst - first);
    std::fill_n(widths, keptFirst - first, Unmeasured);
    if (keptEnd > keptFirst) {
        std::uninitialized_move_n(Texts() + (keptFirst - First()), keptEnd - keptFirst, texts + (keptFirst - first));
        std::copy_n(Widths() + (keptFirst - First()), keptEnd - keptFirst, widths + (keptFirst - first));
    }
    std::uninitialized_value_construct_n(texts + (keptEnd - first), count - keptEnd);
    std::fill_n(widths + (keptEnd - first), count - keptEnd, Unmeasured);
    if (perCellStyles) {
        for (size_t i = first; i < count; ++i) row.Styles()[i - first] = i < keptEnd ? Style(i) : 0;
    } else if (block_) {
        row.block_->RunStyle = block_->RunStyle;
        row.block_->RunFirst = static_cast<uint16_t>(std::min<size_t>(block_->RunFirst, count));
        row.block_->RunEnd = static_cast<uint16_t>(std::min<size_t>(block_->RunEnd, count));
    }
    *this = std::move(row);
}

void CellRow::resize(size_t count, size_t from) {
    if (count == size() && from >= First()) return;
    if (count == 0) return Free();
    // The new first is the lowest of the current First (from when there is no block), from and
    // count.
    Rebuild(count, HasPerCellStyles(), std::min({block_ ? First() : from, from, count}));
}

// Example: with a run of style 7 over RunFirst 2 to RunEnd 5, style 7 at cell 5 makes RunEnd 6,
// and style 0 at cell 2 makes RunFirst 3. Style 9 at cell 3 turns the row to per-cell styles.
void CellRow::ChangeRun(size_t index, uint32_t style) {
    Block& b = *block_;
    const bool noRun = b.RunFirst >= b.RunEnd;
    // The run grows or shrinks by the cell at either of its ends; any other change needs a style per cell.
    if (style != 0 && (noRun || (style == b.RunStyle && index == b.RunEnd))) {
        if (noRun) b.RunFirst = static_cast<uint16_t>(index), b.RunStyle = style;
        b.RunEnd = static_cast<uint16_t>(index + 1);
    } else if (style != 0 && style == b.RunStyle && index + 1 == b.RunFirst) {
        --b.RunFirst;
    } else if (style == 0 && index + 1 == b.RunEnd) {
        --b.RunEnd;
    } else if (style == 0 && index == b.RunFirst) {
        ++b.RunFirst;
    } else {
        // Keeps every cell and First, adding a style per cell, before index takes its own.
        Rebuild(size(), true, First());
        Styles()[index - First()] = style;
    }
}

}  // namespace orvex::flexgrid
