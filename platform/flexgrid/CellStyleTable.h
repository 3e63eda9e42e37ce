#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/flexgrid/CellStyle.h"

namespace orvex::flexgrid {

// Interned cell styles: each distinct style is stored once and cells hold its 32-bit index.
// Index 0 is the empty style every new cell has.
class CellStyleTable {
public:
    static constexpr uint32_t Default = 0;

    CellStyleTable();
    // The index of a style equal to the given one, added when there is none yet.
    uint32_t Intern(const CellStyle& style);
    const CellStyle& Get(uint32_t index) const { return styles_[index]; }
    // Whether two styles show text in the same font (their own, or both the grid's).
    bool SameFont(uint32_t a, uint32_t b) const { return a == b || styles_[a].Font == styles_[b].Font; }
    size_t Size() const { return styles_.size(); }
    // Forgets every style but the default; cells must all be reset to Default first.
    void Clear();

private:
    struct Hash {
        size_t operator()(const CellStyle& style) const;
    };

    std::vector<CellStyle> styles_;
    std::unordered_map<CellStyle, uint32_t, Hash> index_;
};

}  // namespace orvex::flexgrid
