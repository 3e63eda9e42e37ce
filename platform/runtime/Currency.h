#pragma once
#include <compare>
#include <cstdint>

namespace orvex::runtime {

// Fixed-point money: a 64-bit integer of ten-thousandths (four decimals).
struct Currency {
    int64_t Scaled = 0;

    static constexpr int64_t Scale = 10000;
    static constexpr Currency FromScaled(int64_t scaled) { return Currency{scaled}; }
    double ToDouble() const { return static_cast<double>(Scaled) / Scale; }

    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
};

}  // namespace orvex::runtime
