#pragma once
#include <cstdint>

#include <QColor>

namespace orvex::desktop {

// The colour an OLE colour stands for on this desktop: &H00BBGGRR as it is, a system colour
// (&H800000xx) from the application's palette, so the grid follows the desktop's theme.
QColor ToQColor(int32_t ole);

}  // namespace orvex::desktop
