#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/Strings.h"
#include "platform/runtime/Variant.h"

namespace orvex::runtime {

// Variant equality by the runtime's rule for two Variants: two texts compare exactly, with letter case;
// numbers (with Booleans as -1/0 and Dates as their serial) by value; a number never equals a text;
// Empty equals Empty, 0 and ""; Null equals nothing, not even Null. An object compares its default
// value (ValueOf); arrays raise 13.
bool VariantEquals(const Variant& a, const Variant& b);

// Equality where a typed value meets a text: the text is converted to the other value's type, as the
// runtime converts it for a typed variable (CLng for a Long, CDate for a Date, ...), raising 13 when
// it is no number (or date). Otherwise as VariantEquals.
bool TypedEquals(const Variant& a, const Variant& b);

// Ordering by the runtime's rule for two Variants: -1, 0 or 1; numbers sort before texts; Empty is 0
// beside a number and "" beside a text; nullopt when either is Null.
std::optional<int> CompareVariants(const Variant& a, const Variant& b,
                                   VbCompareMethod compare = vbBinaryCompare);

// StrComp: -1, 0 or 1; binary compares by character code (ordinal), text ignores letter case.
int StrComp(std::string_view a, std::string_view b, VbCompareMethod compare = vbBinaryCompare);

}  // namespace orvex::runtime
