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
// Empty cells before the first one written take no room: a row of a grid whose fixed first column holds
// nothing keeps only the cells from the second on, and a write to an earlier cell gives the row room from
// there in a new block. A cell without room is empty, unstyled and unmeasured.
// Styles take room only where cells have them: a row's block holds one run of neighbouring cells that
// share a style (as a style given to a range of columns leaves it), and only a row whose cells have
// other styles gets a style per cell, in a block made anew for them.
class CellRow {
public:
    // No width known: the cell is measured on the next fit. Widths from here up are never kept.
    static constexpr uint16_t Unmeasured = 0xFFFF;
    // The most cells a row holds; a longer row fails with error 7.
    static constexpr size_t MaxCells = 0x7FFF;

    CellRow() = default;
    CellRow(CellRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    CellRow& operator=(CellRow&& other) noexcept;
    CellRow(const CellRow&) = delete;
    CellRow& operator=(const CellRow&) = delete;
    ~CellRow() { Free(); }

    size_t size() const { return block_ ? block_->Count : 0; }
    // Keeps the first cells (up to the new size), with their styles and widths, and adds empty ones, in one
    // new block; the cells from `from` on get room in it, as the next write to one of them would need.
    void resize(size_t count, size_t from = MaxCells);
    // Replaces the cells by `count` unstyled, unmeasured ones holding the texts textOf(0), textOf(1), ...
    // (asked for in that order), written straight into one block of that size.
    template <class TextOf>
    void Assign(size_t count, TextOf textOf);
    GridCell operator[](size_t index) const { return {index < First() ? NoText : Texts()[index - First()], Style(index)}; }
    uint32_t Style(size_t index) const {
        if (index < First()) return 0;
        if (block_->PerCellStyles) return Styles()[index - First()];
        return index >= block_->RunFirst && index < block_->RunEnd ? block_->RunStyle : 0;
    }

    void SetText(size_t index, std::string_view text) {
        if (index < First()) {
            if (text.empty()) return;
            Rebuild(size(), HasPerCellStyles(), index);
        }
        Texts()[index - First()] = text;
        Widths()[index - First()] = Unmeasured;
    }
    // `sameFont`: the new style shows the text in the old style's font, so the width still holds.
    void SetStyle(size_t index, uint32_t style, bool sameFont) {
        if (index < First()) {
            if (style == 0) return;
            Rebuild(size(), HasPerCellStyles(), index);
        }
        if (!sameFont) Widths()[index - First()] = Unmeasured;
        if (HasPerCellStyles()) {
            Styles()[index - First()] = style;
        } else if (style != Style(index)) {
            ChangeRun(index, style);
        }
    }

    uint16_t Width(size_t index) const { return index < First() ? Unmeasured : Widths()[index - First()]; }
    // Keeps a measured width; one of Unmeasured or more is not kept, and the cell is measured each time.
    // An empty cell without room keeps none.
    void KeepWidth(size_t index, int32_t width) {
        if (index < First()) return;
        Widths()[index - First()] = width >= 0 && width < Unmeasured ? static_cast<uint16_t>(width) : Unmeasured;
    }
    void ForgetWidth(size_t index) {
        if (index >= First()) Widths()[index - First()] = Unmeasured;
    }

private:
    // The texts of the cells with room follow the block's head, then their styles where the row has one
    // per cell, then their widths.
    struct Block {
        uint32_t Count : 15;  // the cells
        uint32_t First : 15;  // the first cell with room; the others before it are empty
        uint32_t PerCellStyles : 1;
        uint32_t RunStyle = 0;  // without styles per cell: the style of the cells from RunFirst up to RunEnd
        uint16_t RunFirst = 0;  // the run's cells all have room
        uint16_t RunEnd = 0;    // the others have none
    };

    static const CompactText NoText;

    size_t First() const { return block_ ? block_->First : 0; }
    size_t Stored() const { return size() - First(); }
    bool HasPerCellStyles() const { return block_ && block_->PerCellStyles; }
    CompactText* Texts() const { return block_ ? TextsOf(block_) : nullptr; }
    static CompactText* TextsOf(Block* block) {
        return reinterpret_cast<CompactText*>(reinterpret_cast<char*>(block) + sizeof(Block));
    }
    uint32_t* Styles() const { return reinterpret_cast<uint32_t*>(Texts() + Stored()); }
    uint16_t* Widths() const {
        return reinterpret_cast<uint16_t*>(HasPerCellStyles() ? reinterpret_cast<char*>(Styles() + Stored())
                                                             : reinterpret_cast<char*>(Texts() + Stored()));
    }
    // The bytes of a block of `stored` cells with room.
    static size_t BlockBytes(size_t stored, bool perCellStyles);
    // A block for `count` cells with room from `first` on, without a run, its texts not yet built; error 7
    // when there is no memory.
    static Block* NewBlock(size_t count, bool perCellStyles, size_t first);
    // Gives back a block whose texts were destroyed (or never built).
    static void DeleteBlock(Block* block);
    // Gives the cell a style other than its own in a row without styles per cell.
    void ChangeRun(size_t index, uint32_t style);
    // The cells in a new block of `count` cells with room from `first` on (the cells kept moved over, the
    // others empty), their styles kept. No cell that holds anything loses its room: `first` is at most the
    // present first cell with room, or the count.
    void Rebuild(size_t count, bool perCellStyles, size_t first);
    void Free();

    Block* block_ = nullptr;
};

template <class TextOf>
void CellRow::Assign(size_t count, TextOf textOf) {
    if (count == 0) return Free();
    // The leading empty texts take no room: the block starts at the first text that holds anything.
    size_t first = 0;
    auto text = textOf(first);
    while (text.empty() && ++first < count) text = textOf(first);
    CellRow row;
    Block* block = NewBlock(count, false, first);
    CompactText* texts = TextsOf(block);
    size_t built = 0;
    try {
        if (first < count) {
            new (texts) CompactText(text);
            for (built = 1; first + built < count; ++built) new (texts + built) CompactText(textOf(first + built));
        }
    } catch (...) {
        std::destroy_n(texts, built);
        DeleteBlock(block);
        throw;
    }
    row.block_ = block;
    std::fill_n(row.Widths(), row.Stored(), Unmeasured);
    *this = std::move(row);
}

}  // namespace orvex::flexgrid
