#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Variant.h"

namespace orvex::flexgrid {

// How the grid reads its cells' texts as values.

// The text as a number: numeric text ("$1,234.50", "-3", "1E3", "(12)" as -12), a date as its
// serial, "True"/"False" as -1/0; 0 for any other text.
double CellNumber(std::string_view text);
// The text as a Double when CellNumber reads it as numeric text, otherwise the text itself.
runtime::Variant CellVariant(std::string_view text);

}  // namespace orvex::flexgrid
