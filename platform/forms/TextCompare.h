#pragma once
#include <algorithm>
#include <cctype>
#include <string_view>

namespace orvex::forms {

// Names of forms, controls and property-bag entries compare without regard to ASCII letter case.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace orvex::forms
