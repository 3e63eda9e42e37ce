#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/StdFont.h"

namespace orvex::flexgrid {

// A font by value: what a cell's own font, the grid's font and the text metrics work with.
struct FontValue {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;
    int32_t Width = 0;  // average character width in pixels; 0 for the font's own

    static FontValue From(const runtime::StdFont& font);
    runtime::StdFontPtr ToStdFont() const;

    friend bool operator==(const FontValue&, const FontValue&) = default;
};

}  // namespace orvex::flexgrid
