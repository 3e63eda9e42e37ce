/*
 * Reads cell texts as values. NumericValue parses numeric text, taking enclosing parentheses as a
 * minus sign, and both public readers try it first.
 */
#include "platform/flexgrid/GridValues.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::flexgrid {
namespace {

std::optional<double> NumericValue(std::string_view text) {
    std::string_view trimmed = runtime::TrimBlanks(text);
    bool negative = false;
    // The size above 2 leaves "()" as it is; "(12)" becomes "12" and then -12.
    if (trimmed.size() > 2 && trimmed.front() == '(' && trimmed.back() == ')') {
        trimmed = trimmed.substr(1, trimmed.size() - 2);
        negative = true;
    }
    try {
        auto number = runtime::ParseNumericText(trimmed);
        if (!number) return std::nullopt;
        const double value = runtime::CDbl(*number);
        return negative ? -value : value;
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

}  // namespace

double CellNumber(std::string_view text) {
    if (auto number = NumericValue(text)) return *number;
    if (auto date = runtime::ParseDateText(text)) return *date;
    const std::string_view trimmed = runtime::TrimBlanks(text);
    // "False" and any other text fall through to 0.
    if (runtime::EqualsIgnoringCase(trimmed, "True")) return -1;
    return 0;
}

runtime::Variant CellVariant(std::string_view text) {
    if (auto number = NumericValue(text)) return *number;
    return runtime::Variant(text);
}

}  // namespace orvex::flexgrid
