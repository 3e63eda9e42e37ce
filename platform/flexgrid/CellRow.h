#pragma once
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "platform/flexgrid/CompactText.h"

namespace orvex::flexgrid {

// One cell: its text and the index of its style in the grid's CellStyleTable (0: none of its own).
struct GridCell {
    CompactText Text;
    uint32_t Style = 0;
};

// The cells of one row in a single block of exactly their number (kept in the block), so that a
// row without cells costs one pointer. Beside each cell the block keeps the width AutoSize last
// measured for the cell's display text (2 bytes a cell); writing the cell's text, or a style in
// another font, forgets it. Cells change only through SetText and SetStyle, so no write can leave
// a stale width behind.
class CellRow {
public:
    // No width known: the cell is measured on the next fit. Widths from here up are never kept.
    static constexpr uint16_t Unmeasured = 0xFFFF;

    CellRow() = default;
    CellRow(CellRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    CellRow& operator=(CellRow&& other) noexcept;
    CellRow(const CellRow&) = delete;
    CellRow& operator=(const CellRow&) = delete;
    ~CellRow() { Free(); }

    size_t size() const { return block_ ? block_->Count : 0; }
    // Keeps the first cells (up to the new size), with their widths, and adds empty ones, in one new block.
    void resize(size_t count);
    // Replaces the cells by `count` unstyled, unmeasured ones holding the texts textOf(0), textOf(1), ...
    // (asked for in that order), written straight into one block of that size.
    template <class TextOf>
    void Assign(size_t count, TextOf textOf);
    const GridCell& operator[](size_t index) const { return Cells()[index]; }
    const GridCell* begin() const { return Cells(); }
    const GridCell* end() const { return Cells() + size(); }

    void SetText(size_t index, std::string_view text) {
        Cells()[index].Text = text;
        Widths()[index] = Unmeasured;
    }
    // `sameFont`: the new style shows the text in the old style's font, so the width still holds.
    void SetStyle(size_t index, uint32_t style, bool sameFont) {
        Cells()[index].Style = style;
        if (!sameFont) Widths()[index] = Unmeasured;
    }

    uint16_t Width(size_t index) const { return Widths()[index]; }
    // Keeps a measured width; one of Unmeasured or more is not kept, and the cell is measured each time.
    void KeepWidth(size_t index, int32_t width) {
        Widths()[index] = width >= 0 && width < Unmeasured ? static_cast<uint16_t>(width) : Unmeasured;
    }
    void ForgetWidth(size_t index) { Widths()[index] = Unmeasured; }

private:
    struct Block {
        uint32_t Count;
    };
    // The cells follow the count in the same block, and their widths follow the cells.
    GridCell* Cells() const {
        return block_ ? reinterpret_cast<GridCell*>(reinterpret_cast<char*>(block_) + sizeof(Block)) : nullptr;
    }
    uint16_t* Widths() const { return reinterpret_cast<uint16_t*>(Cells() + size()); }
    // A block for `count` cells (1 or more), its cells not yet built; error 7 when there is no memory.
    static Block* NewBlock(size_t count);
    // Gives back a block whose cells were destroyed (or never built).
    static void DeleteBlock(Block* block);
    void Free();

    Block* block_ = nullptr;
};

template <class TextOf>
void CellRow::Assign(size_t count, TextOf textOf) {
    if (count == 0) return Free();
    CellRow row;
    Block* block = NewBlock(count);
    GridCell* cells = reinterpret_cast<GridCell*>(reinterpret_cast<char*>(block) + sizeof(Block));
    size_t built = 0;
    try {
        for (; built < count; ++built) new (cells + built) GridCell{CompactText(textOf(built)), 0};
    } catch (...) {
        std::destroy_n(cells, built);
        DeleteBlock(block);
        throw;
    }
    row.block_ = block;
    std::fill_n(row.Widths(), count, Unmeasured);
    *this = std::move(row);
}

}  // namespace orvex::flexgrid
