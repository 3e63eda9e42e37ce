#pragma once
// What the grid engine's source files share: units, value checks, key codes and raising events.
#include <cstdint>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/flexgrid/FlexGridError.h"

namespace orvex::flexgrid {

inline constexpr int32_t TwipsPerPixel = 15;
inline constexpr int32_t DefaultWidthTwips = 960;  // 64 pixels

inline constexpr int16_t KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeyPageUp = 33, KeyPageDown = 34,
                         KeyEnd = 35, KeyHome = 36, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40,
                         KeyDelete = 46, KeyF2 = 113;

// An OLE colour &H00BBGGRR or a system colour &H800000xx.
inline bool IsColor(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return (bits & 0xFF000000u) == 0 || (bits & 0xFFFFFF00u) == 0x80000000u;
}

inline int32_t CheckedColor(int32_t value) {
    if (!IsColor(value)) RaiseFlexError(flexerr::InvalidValue);
    return value;
}

inline int32_t InRange(int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high) RaiseFlexError(flexerr::InvalidValue);
    return value;
}

template <class Enum>
Enum Setting(int32_t value, int32_t low, int32_t high) {
    return static_cast<Enum>(InRange(value, low, high));
}

template <class Fn>
void FlexGrid::Raise(Fn fn) {
    if (sinks_.empty()) return;
    if (sinks_.size() == 1) {
        fn(*sinks_.front());
        return;
    }
    const auto sinks = sinks_;  // a handler may attach or detach sinks
    for (FlexGridEvents* sink : sinks) fn(*sink);
}

}  // namespace orvex::flexgrid
