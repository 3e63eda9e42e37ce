#pragma once
#include <compare>

namespace orvex::runtime {

// A date and time as a serial number: whole days since 30 December 1899, the time of day as the fraction.
struct OleDate {
    double Serial = 0.0;

    friend constexpr auto operator<=>(const OleDate&, const OleDate&) = default;
};

}  // namespace orvex::runtime
