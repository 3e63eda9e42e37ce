#pragma once
#include <QFont>

#include "platform/flexgrid/FontValue.h"
#include "platform/runtime/StdFont.h"

namespace orvex::desktop {

// The Qt font of a font value. Sizes in points map to pixels at 96 per inch, the scale the grid's
// twips assume (15 twips a pixel), so text fits the cells the engine measures.
QFont ToQFont(const flexgrid::FontValue& font);
QFont ToQFont(const runtime::StdFont& font);

// The faces the system names ("MS Sans Serif", "Tahoma", "Arial", "Courier New" and their kin) are
// not on a Linux desktop: they are shown in DejaVu Sans (or Sans Mono), the font the install script
// brings, so every machine and the tests draw the same text.
void InstallFontSubstitutes();

}  // namespace orvex::desktop
