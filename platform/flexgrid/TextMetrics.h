#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/flexgrid/FontValue.h"

namespace orvex::flexgrid {

// Measures text for AutoSize, word-wrapped row heights and the editor. All sizes are in twips.
// A renderer that draws the grid replaces DefaultTextMetrics with one that asks its fonts.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of one line of text (no line breaks). Measures are at most INT32_MAX twips, the widest column
    // and the tallest row the grid holds.
    virtual int32_t TextWidth(const FontValue& font, std::string_view line) const = 0;
    // Height of one line of text.
    virtual int32_t LineHeight(const FontValue& font) const = 0;

    // Lines the text takes: one per line break, and with wrapWidth > 0 the words of each line wrapped
    // at that width (a single word wider than the width keeps a line of its own).
    int32_t LineCount(const FontValue& font, std::string_view text, int32_t wrapWidth) const;
    // Width of the widest line of the text.
    int32_t BlockWidth(const FontValue& font, std::string_view text) const;
};

// The deterministic default: a character (counted in Unicode characters) is half the font's size
// wide, a tenth wider in bold, or the font's Width in pixels when set; a line is 1.2 times the size,
// rounded up to whole pixels of 15 twips. "MS Sans Serif" 8.25 gives lines of 210 twips and
// 82.5 twips per character.
class DefaultTextMetrics : public TextMetrics {
public:
    int32_t TextWidth(const FontValue& font, std::string_view line) const override;
    int32_t LineHeight(const FontValue& font) const override;
};

// The metrics new grids start with: the deterministic ones unless a driver on a real screen installed
// its own. InstallMetrics(nullptr) gives the deterministic ones back.
std::shared_ptr<const TextMetrics> DefaultMetrics();
void InstallMetrics(std::shared_ptr<const TextMetrics> metrics);

}  // namespace orvex::flexgrid
