#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::flexgrid {

// The key a cell sorts by under one sort setting, made once per cell before a sort so that the
// comparisons do no conversions.
struct GridSortKey {
    double Number = 0;
    bool IsNumber = false;
    std::string Text;  // upper-cased for the no-case settings

    // The key of a cell's text under a sort setting (flexSortGeneric*, Numeric*, String*).
    static GridSortKey Of(std::string_view text, int32_t setting);
    // <0, 0, >0 in ascending order: numbers before texts, numbers by value, texts by character code.
    static int Compare(const GridSortKey& a, const GridSortKey& b);
    // True for the descending settings.
    static bool Descending(int32_t setting);
};

}  // namespace orvex::flexgrid
