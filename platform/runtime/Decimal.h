#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::runtime {

// The compiler's 128-bit integer, marked as the extension it is, so the header compiles under -Wpedantic.
__extension__ typedef unsigned __int128 UInt128;

// Exact decimal number: a 96-bit unsigned mantissa, a power-of-ten scale of 0 to 28 and a sign,
// so 28 to 29 significant digits are kept exactly. Operations that leave the range raise error 6.
class Decimal {
public:
    static constexpr int MaxScale = 28;

    Decimal() = default;
    Decimal(int64_t value);  // NOLINT(google-explicit-constructor): exact
    // mantissa must be below 2^96 and scale at most 28, else error 6.
    static Decimal FromParts(UInt128 mantissa, int scale, bool negative);
    // Nearest decimal to a double (15 significant digits, as the runtime converts), error 6 when out of range.
    static Decimal FromDouble(double value);
    // Plain decimal text: optional sign, digits, optional point and digits; nullopt when not such text.
    // Digits beyond the 28th place after the point are rounded half to even.
    static std::optional<Decimal> Parse(std::string_view text);

    UInt128 Mantissa() const { return mantissa_; }
    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_ && mantissa_ != 0; }
    bool IsZero() const { return mantissa_ == 0; }

    double ToDouble() const;
    // Rounded to an integer, half to even; error 6 when it does not fit 64 bits.
    int64_t ToInt64() const;
    // Shortest text: no trailing zeros after the point, no exponent ("12.5", "-0.001", "0").
    std::string ToString() const;
    // The same value with trailing zeros of the fraction removed.
    Decimal Normalized() const;
    // Rounded to at most `decimals` places, half to even.
    Decimal Rounded(int decimals) const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);  // error 11 on division by zero

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    UInt128 mantissa_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace orvex::runtime
