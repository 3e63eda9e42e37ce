/*
 * Converts between FontSpec and runtime::StdFont, copying name, size, bold, italic, underline and
 * strikethrough both ways; the struct's Strikethru pairs with StdFont's Strikethrough.
 */
#include "platform/flexgrid/FontSpec.h"

namespace orvex::flexgrid {

FontSpec FontSpec::From(const runtime::StdFont& font) {
    FontSpec spec;
    spec.Name = font.Name();
    spec.Size = font.Size();
    spec.Bold = font.Bold();
    spec.Italic = font.Italic();
    spec.Underline = font.Underline();
    spec.Strikethru = font.Strikethrough();
    return spec;
}

runtime::StdFontPtr FontSpec::ToStdFont() const {
    auto font = std::make_shared<runtime::StdFont>(Name, Size, Bold);
    font->Italic(Italic);
    font->Underline(Underline);
    font->Strikethrough(Strikethru);
    return font;
}

}  // namespace orvex::flexgrid
