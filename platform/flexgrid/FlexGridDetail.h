#pragma once
// What the grid engine's source files share: units, value checks and key codes.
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

// What a look property's Let keeps of a value (GridProperties.def): a setting from 0 to Max (380
// outside), or any value as given.
template <auto Max>
decltype(Max) UpTo(decltype(Max) value) {
    return Setting<decltype(Max)>(value, 0, Max);
}
template <class Value>
Value AsGiven(Value value) {
    return value;
}

// The ranges the row, column and cell setters take (380 outside them); the grid file's reader holds its
// records to the same.
inline int32_t CheckedSize(int32_t size) { return InRange(size, -1, INT32_MAX); }  // -1: the default
inline int32_t CheckedAlignment(int32_t alignment) { return InRange(alignment, 0, flexAlignGeneral); }
inline int32_t CheckedColSort(int32_t sort) { return InRange(sort, flexSortNone, flexSortCustom); }
inline int32_t CheckedOutlineLevel(int32_t level) { return InRange(level, INT16_MIN, INT16_MAX); }
inline int32_t CheckedCollapsed(int32_t state) { return InRange(state, flexOutlineExpanded, flexOutlineCollapsed); }
inline int32_t CheckedDataType(int32_t type) {
    const bool known = (type >= flexDTEmpty && type <= flexDTDecimal) || type == flexDTLong8 ||
                       type == flexDTStringC || type == flexDTStringW;
    if (!known) RaiseFlexError(flexerr::InvalidValue);
    return type;
}
// The checks a style's settings pass before any cell takes it.
void CheckStyle(const CellStyle& style);

}  // namespace orvex::flexgrid
