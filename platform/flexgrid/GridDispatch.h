#pragma once
#include <cstdint>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

class FlexGrid;

// The grid's properties without index arguments, by dispatch identifier, for hosts that reach the
// grid by number. Error 438 for an identifier the grid does not have, 383 for writing a read-only
// one; values convert as the runtime converts them (13 when they cannot).
runtime::Variant GetByDispid(const FlexGrid& grid, int32_t dispid);
void SetByDispid(FlexGrid& grid, int32_t dispid, const runtime::Variant& value);

// A value given for a property of one of the grid's enumerations, as that enumeration: the number the
// runtime converts it to (13 when it cannot). The property itself refuses a number outside its range.
template <class Settings>
Settings SettingOf(const runtime::Variant& value) {
    return static_cast<Settings>(runtime::CLng(value));
}

}  // namespace orvex::flexgrid
