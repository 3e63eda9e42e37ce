#pragma once
#include <cstdint>

#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

class FlexGrid;

// The grid's properties without index arguments, by dispatch identifier, for hosts that reach the
// grid by number. Error 438 for an identifier the grid does not have, 383 for writing a read-only
// one; values convert as the runtime converts them (13 when they cannot).
runtime::Variant GetByDispid(const FlexGrid& grid, int32_t dispid);
void SetByDispid(FlexGrid& grid, int32_t dispid, const runtime::Variant& value);

}  // namespace orvex::flexgrid
