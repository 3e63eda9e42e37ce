#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/flexgrid/CompactText.h"

namespace orvex::flexgrid {

// One cell: its text and the index of its style in the grid's CellStyleTable (0: none of its own).
struct GridCell {
    CompactText Text;
    uint32_t Style = 0;
};

// The cells of one row in a single block of exactly their number (kept in the block), so that a
// row without cells costs one pointer.
class CellRow {
public:
    CellRow() = default;
    CellRow(CellRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    CellRow& operator=(CellRow&& other) noexcept;
    CellRow(const CellRow&) = delete;
    CellRow& operator=(const CellRow&) = delete;
    ~CellRow() { Free(); }

    size_t size() const { return block_ ? block_->Count : 0; }
    // Keeps the first cells (up to the new size) and adds empty ones, in one new block.
    void resize(size_t count);
    GridCell& operator[](size_t index) { return Cells()[index]; }
    const GridCell& operator[](size_t index) const { return Cells()[index]; }
    GridCell* begin() { return Cells(); }
    GridCell* end() { return Cells() + size(); }

private:
    struct Block {
        uint32_t Count;
    };
    // The cells follow the count in the same block.
    GridCell* Cells() const {
        return block_ ? reinterpret_cast<GridCell*>(reinterpret_cast<char*>(block_) + sizeof(Block)) : nullptr;
    }
    void Free();

    Block* block_ = nullptr;
};

}  // namespace orvex::flexgrid
