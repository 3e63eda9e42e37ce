#include "platform/suite/ExactDecimal.h"

#include <algorithm>
#include <string>

#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::suite {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<runtime::Decimal> ReadExactDecimal(std::string_view text) {
    text = runtime::TrimBlanks(text);
    std::string_view body = text;
    const bool negative = !body.empty() && body.front() == '-';
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
    const size_t point = body.find('.');
    std::string_view whole = body.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    const bool digitsOnly = std::all_of(whole.begin(), whole.end(), IsDigit) &&
                            std::all_of(fraction.begin(), fraction.end(), IsDigit);
    if (!digitsOnly || (whole.empty() && fraction.empty())) return std::nullopt;

    const std::optional<runtime::Decimal> value = runtime::Decimal::Parse(text);  // error 6 when far too large
    if (!value) return std::nullopt;
    // The value must give back every digit of the text: leading zeros of the whole part and trailing
    // zeros of the fraction carry none. Up to 28 significant digits and places always fit a Decimal.
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    const size_t significant = whole.empty() ? fraction.size() - std::min(fraction.find_first_not_of('0'), fraction.size())
                                             : whole.size() + fraction.size();
    if (significant <= runtime::Decimal::MaxScale && fraction.size() <= runtime::Decimal::MaxScale) return value;
    std::string digits = whole.empty() ? std::string("0") : std::string(whole);
    if (!fraction.empty()) digits += "." + std::string(fraction);
    if (negative && (!whole.empty() || !fraction.empty())) digits.insert(0, "-");
    if (value->ToString() != digits) runtime::Raise(runtime::err::Overflow);
    return value;
}

}  // namespace orvex::suite
