#pragma once
#include <cstdint>

#include <Qt>

namespace orvex::desktop {

// The key code the system's key events carry (vbKeyReturn, vbKeyLeft, vbKeyA, vbKeyF2, ...) for a
// Qt key; 0 for a key the system has no code for.
int16_t KeyCodeOf(int qtKey);
// The shift mask of the key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftOf(Qt::KeyboardModifiers modifiers);
// The mouse button of the system's mouse events: 1 left, 2 right, 4 middle.
int16_t ButtonOf(Qt::MouseButtons buttons);

}  // namespace orvex::desktop
