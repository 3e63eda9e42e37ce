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
// The shown text of a key in a keyed combo list ("#1;One|#2;Two" shows "Two" for "2"); nullopt
// when the list has no such key.
std::optional<std::string> ComboItemText(std::string_view list, std::string_view key);

}  // namespace orvex::flexgrid
