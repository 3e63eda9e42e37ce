#pragma once
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "platform/flexgrid/CompactText.h"

namespace orvex::flexgrid {

// One cell as its row holds it: its text and the index of its style in the grid's CellStyleTable (0: none
// of its own). A view into the row, valid until the row changes.
struct GridCell {
    const CompactText& Text;
    uint32_t Style = 0;
};

// The cells of one row in a single block of exactly their number (kept in the block), so that a
// row without cells costs one pointer. Beside each cell the block keeps the width AutoSize last
// measured for the cell's display text (2 bytes a cell); writing the cell's text, or a style in
// another font, forgets it. Cells change only through SetText and SetStyle, so no write can leave
// a stale width behind.
// Styles take room only where cells have them: a row's block holds one run of neighbouring cells that
// share a style (as a style given to a range of columns leaves it), and only a row whose cells have
// other styles gets a style per cell, in a block made anew for them.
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

    size_t size() const { return block_ ? block_->Count & CountMask : 0; }
    // Keeps the first cells (up to the new size), with their styles and widths, and adds empty ones, in one
    // new block.
    void resize(size_t count);
    // Replaces the cells by `count` unstyled, unmeasured ones holding the texts textOf(0), textOf(1), ...
    // (asked for in that order), written straight into one block of that size.
    template <class TextOf>
    void Assign(size_t count, TextOf textOf);
    GridCell operator[](size_t index) const { return {Texts()[index], Style(index)}; }
    uint32_t Style(size_t index) const {
        if (HasPerCellStyles()) return Styles()[index];
        return index >= block_->RunFirst && index < block_->RunEnd ? block_->RunStyle : 0;
    }

    void SetText(size_t index, std::string_view text) {
        Texts()[index] = text;
        Widths()[index] = Unmeasured;
    }
    // `sameFont`: the new style shows the text in the old style's font, so the width still holds.
    void SetStyle(size_t index, uint32_t style, bool sameFont) {
        if (!sameFont) Widths()[index] = Unmeasured;
        if (HasPerCellStyles()) {
            Styles()[index] = style;
        } else if (style != Style(index)) {
            ChangeRun(index, style);
        }
    }

    uint16_t Width(size_t index) const { return Widths()[index]; }
    // Keeps a measured width; one of Unmeasured or more is not kept, and the cell is measured each time.
    void KeepWidth(size_t index, int32_t width) {
        Widths()[index] = width >= 0 && width < Unmeasured ? static_cast<uint16_t>(width) : Unmeasured;
    }
    void ForgetWidth(size_t index) { Widths()[index] = Unmeasured; }

private:
    // The cells' texts follow the block's head, then their styles where the row has one per cell, then
    // their widths.
    struct Block {
        uint32_t Count;  // the cells, and PerCellStyles
        uint32_t RunStyle = 0;  // without styles per cell: the style of the cells from RunFirst up to RunEnd
        uint16_t RunFirst = 0;
        uint16_t RunEnd = 0;  // the others have none
    };
    static constexpr uint32_t PerCellStyles = 0x80000000u;
    static constexpr uint32_t CountMask = ~PerCellStyles;

    bool HasPerCellStyles() const { return block_ && (block_->Count & PerCellStyles) != 0; }
    CompactText* Texts() const {
        return block_ ? reinterpret_cast<CompactText*>(reinterpret_cast<char*>(block_) + sizeof(Block)) : nullptr;
    }
    uint32_t* Styles() const { return reinterpret_cast<uint32_t*>(Texts() + size()); }
    uint16_t* Widths() const {
        return reinterpret_cast<uint16_t*>(HasPerCellStyles() ? reinterpret_cast<char*>(Styles() + size())
                                                              : reinterpret_cast<char*>(Texts() + size()));
    }
    // A block for `count` cells (1 or more), without a run, its texts not yet built; error 7 when there is
    // no memory.
    static Block* NewBlock(size_t count, bool perCellStyles);
    // Gives back a block whose texts were destroyed (or never built).
    static void DeleteBlock(Block* block);
    // Gives the cell a style other than its own in a row without styles per cell.
    void ChangeRun(size_t index, uint32_t style);
    // The cells in a new block of `count` (the first ones moved over, the rest empty), their styles kept.
    void Rebuild(size_t count, bool perCellStyles);
    void Free();

    Block* block_ = nullptr;
};

template <class TextOf>
void CellRow::Assign(size_t count, TextOf textOf) {
    if (count == 0) return Free();
    CellRow row;
    Block* block = NewBlock(count, false);
    CompactText* texts = reinterpret_cast<CompactText*>(reinterpret_cast<char*>(block) + sizeof(Block));
    size_t built = 0;
    try {
        for (; built < count; ++built) new (texts + built) CompactText(textOf(built));
    } catch (...) {
        std::destroy_n(texts, built);
        DeleteBlock(block);
        throw;
    }
    row.block_ = block;
    std::fill_n(row.Widths(), count, Unmeasured);
    *this = std::move(row);
}

}  // namespace orvex::flexgrid
