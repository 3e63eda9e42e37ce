/*
 * Builds Qt fonts from the grid's font values and from StdFont objects, and registers DejaVu faces
 * as Qt substitutes for common Windows faces. The substitutes are process-wide in QFont, so they
 * apply to every font resolved after InstallFontSubstitutes runs.
 */
#include "platform/desktop/Fonts.h"

#include <cmath>

namespace orvex::desktop {

QFont ToQFont(const flexgrid::FontValue& font) {
    QFont result(QString::fromStdString(font.Name));
    // Points become pixels at 96 per inch: 8 pt gives 8 × 96 / 72 = 10.67, rounded to 11 pixels; a
    // zero or tiny size still yields at least 1 pixel.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.Strikethru);
    return result;
}

// A StdFont goes through FontValue, so both kinds of font scale the same way.
QFont ToQFont(const runtime::StdFont& font) { return ToQFont(flexgrid::FontValue::From(font)); }

void InstallFontSubstitutes() {
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial", "Verdana", "Segoe UI",
                             "MS Shell Dlg", "MS Shell Dlg 2", "Times New Roman"})
        QFont::insertSubstitution(name, "DejaVu Sans");
    for (const char* name : {"Courier New", "Courier", "Lucida Console", "Consolas"})
        QFont::insertSubstitution(name, "DejaVu Sans Mono");
}

}  // namespace orvex::desktop
