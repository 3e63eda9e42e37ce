/*
 * Converts between FontValue and runtime::StdFont field by field. Width is copied neither way, so
 * From leaves it at 0 and ToStdFont ignores it.
 */
#include "platform/flexgrid/FontValue.h"

namespace orvex::flexgrid {

FontValue FontValue::From(const runtime::StdFont& font) {
    FontValue spec;
    spec.Name = font.Name();
    spec.Size = font.Size();
    spec.Bold = font.Bold();
    spec.Italic = font.Italic();
    spec.Underline = font.Underline();
    spec.Strikethru = font.Strikethrough();
    return spec;
}

runtime::StdFontPtr FontValue::ToStdFont() const {
    auto font = std::make_shared<runtime::StdFont>(Name, Size, Bold);
    font->Italic(Italic);
    font->Underline(Underline);
    font->Strikethrough(Strikethru);
    return font;
}

}  // namespace orvex::flexgrid
