#pragma once
#include <optional>
#include <string_view>

#include "platform/runtime/Decimal.h"

namespace orvex::suite {

// Decimal text as databases give it ("-12345.6700", blanks around it ignored) read digit for digit:
// nullopt when the text is no plain decimal number; error 6 when it holds a digit that a Decimal
// cannot keep (more than 28 or 29 significant digits), since rounding it would change the value.
std::optional<runtime::Decimal> ReadExactDecimal(std::string_view text);

}  // namespace orvex::suite
