/*
 * Implements Decimal arithmetic on a sign, a mantissa below 2^96 and a scale of 0 to 28. Each
 * operation widens mantissas into the 384-bit Wide and works there exactly, by aligning scales
 * with powers of ten, multiplying or long-dividing. It then hands the wide result and its scale to
 * Fit, which drops digits with half-to-even rounding until the scale and the 96-bit bound both
 * hold, and builds the value through FromParts. Text output goes through Normalized and DigitsOf,
 * doubles come in through 15-digit scientific text, and results out of range raise err::Overflow.
 */
#include "platform/runtime/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/runtime/Error.h"

namespace orvex::runtime {
namespace {

using u128 = unsigned __int128;

// Exclusive bound on a mantissa: FromParts rejects anything at or above it, and
// Wide::ExceedsMantissa tests the same bound limb by limb.
constexpr u128 MantissaLimit = u128{1} << 96;

// An unsigned integer of 384 bits in 32-bit limbs (least significant first), wide enough for the
// product of two mantissas or a mantissa scaled by 10^57, as multiplication and division need.
class Wide {
public:
    // 12 limbs of 32 bits give 384 bits; a product of two mantissas needs at most 192, and a
    // mantissa times 10^57 stays under 96 + 190 = 286.
    static constexpr size_t Limbs = 12;

    Wide() = default;
    explicit Wide(u128 value) {
        // Only the low four limbs come from the 128-bit value; the other eight stay zero from the
        // initializer of limbs_.
        for (size_t i = 0; i < 4; ++i) limbs_[i] = static_cast<uint32_t>(value >> (32 * i));
    }

    bool IsZero() const {
        for (uint32_t limb : limbs_)
            if (limb != 0) return false;
        return true;
    }
    // True when the value is at least 2^96.
    bool ExceedsMantissa() const {
        // Limb 3 holds bits 96 to 127, so any non-zero limb from there up means the value is 2^96
        // or more.
        for (size_t i = 3; i < Limbs; ++i)
            if (limbs_[i] != 0) return true;
        return false;
    }
    // Bits above 127 are dropped, so callers use this only once the value fits 96 bits, or only
    // for its lowest bit.
    u128 Low128() const {
        u128 value = 0;
        for (size_t i = 4; i-- > 0;) value = (value << 32) | limbs_[i];
        return value;
    }

    void MultiplySmall(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            // The largest product is (2^32-1)^2 + (2^32-1), which is below 2^64, so the carry
            // never loses bits; only a carry out of the top limb overflows.
            uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) Raise(err::Overflow);
    }
    void MultiplyPowerOfTen(int exponent) {
        // Steps of 10^9, the largest power of ten below 2^32, go first: 10^57 takes six steps of
        // 10^9 and then three of 10.
        for (; exponent >= 9; exponent -= 9) MultiplySmall(1000000000u);
        for (; exponent > 0; --exponent) MultiplySmall(10);
    }
    // Divides in place and returns the remainder.
    uint32_t DivideSmall(uint32_t divisor) {
        uint64_t remainder = 0;
        for (size_t i = Limbs; i-- > 0;) {
            // Works from the most significant limb down; the remainder is below the divisor, so
            // remainder·2^32 + limb fits 64 bits.
            uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<uint32_t>(remainder);
    }

    // Products that would land at limb 12 or above are skipped, so bits past 384 are not kept;
    // each sum is at most (2^32-1)^2 + 2(2^32-1) = 2^64-1.
    friend Wide operator*(const Wide& a, const Wide& b) {
        Wide result;
        for (size_t i = 0; i < Limbs; ++i) {
            uint64_t carry = 0;
            for (size_t j = 0; i + j < Limbs; ++j) {
                uint64_t sum = static_cast<uint64_t>(a.limbs_[i]) * b.limbs_[j] + result.limbs_[i + j] + carry;
                result.limbs_[i + j] = static_cast<uint32_t>(sum);
                carry = sum >> 32;
            }
        }
        return result;
    }
    friend Wide operator+(const Wide& a, const Wide& b) {
        Wide result;
        uint64_t carry = 0;
        for (size_t i = 0; i < Limbs; ++i) {
            uint64_t sum = static_cast<uint64_t>(a.limbs_[i]) + b.limbs_[i] + carry;
            result.limbs_[i] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        return result;
    }
    // a - b for a >= b.
    friend Wide operator-(const Wide& a, const Wide& b) {
        Wide result;
        int64_t borrow = 0;
        for (size_t i = 0; i < Limbs; ++i) {
            int64_t difference = static_cast<int64_t>(a.limbs_[i]) - b.limbs_[i] - borrow;
            // A negative limb difference borrows one from the next limb and gets 2^32 added back.
            borrow = difference < 0;
            result.limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
        }
        return result;
    }
    friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
        // The most significant differing limb decides the order.
        for (size_t i = Limbs; i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
        return std::strong_ordering::equal;
    }

    // Quotient of a / b (b not zero) by shift and subtract; sets whether a remainder was left.
    static Wide Divide(const Wide& a, const Wide& b, bool& inexact) {
        Wide quotient, remainder;
        // Restoring long division over all 384 bits from the top. Each step shifts the remainder
        // left, brings in the next bit of a, and subtracts b when it fits, setting that quotient
        // bit. Example: 13 / 4 leaves quotient 3 and remainder 1, so inexact is true.
        for (size_t bit = Limbs * 32; bit-- > 0;) {
            remainder.ShiftLeftOne();
            remainder.limbs_[0] |= (a.limbs_[bit / 32] >> (bit % 32)) & 1u;
            if (remainder >= b) {
                remainder = remainder - b;
                quotient.limbs_[bit / 32] |= 1u << (bit % 32);
            }
        }
        inexact = !remainder.IsZero();
        return quotient;
    }

private:
    void ShiftLeftOne() {
        for (size_t i = Limbs; i-- > 1;) limbs_[i] = (limbs_[i] << 1) | (limbs_[i - 1] >> 31);
        limbs_[0] <<= 1;
    }

    std::array<uint32_t, Limbs> limbs_{};
};

// Brings an exact or nearly exact result into range: drops digits while the scale exceeds 28 or the
// mantissa does not fit 96 bits, rounding half to even once at the end. `sticky` tells that the true
// value lies a little above `mantissa` (digits already lost). Error 6 when even scale 0 does not fit.
Decimal Fit(Wide mantissa, int scale, bool negative, bool sticky = false) {
    // lastDigit is the digit dropped most recently, which decides rounding, and dropped tells
    // whether there is one to round on.
    uint32_t lastDigit = 0;
    bool dropped = false;
    auto round = [&] {
        if (!dropped) return;
        bool odd = (mantissa.Low128() & 1) != 0;
        // Half to even: with scale 29, mantissa 25 drops 5 and keeps 2 because it is even, while
        // 35 drops 5 and goes to 4 because 3 is odd.
        if (lastDigit > 5 || (lastDigit == 5 && (sticky || odd))) mantissa = mantissa + Wide(1);
        dropped = false;
        sticky = false;
    };
    while (scale > Decimal::MaxScale || mantissa.ExceedsMantissa()) {
        while (scale > Decimal::MaxScale || mantissa.ExceedsMantissa()) {
            // At scale 0 no fraction digit is left to drop, so the integer part itself needs more
            // than 96 bits.
            if (scale == 0) Raise(err::Overflow);
            // An earlier non-zero drop becomes sticky before lastDigit is overwritten. Example:
            // 251 at scale 30 drops 1, then drops 5 with sticky set, so 2 rounds up to 3, because
            // the true value lies above the half.
            if (dropped) sticky = sticky || lastDigit != 0;
            lastDigit = mantissa.DivideSmall(10);
            dropped = true;
            --scale;
        }
        round();  // rounding up can reach 2^96 again, then one more digit goes
    }
    return Decimal::FromParts(mantissa.Low128(), scale, negative);
}

// The mantissa of `value` scaled up to `scale` (not below its own).
Wide Aligned(const Decimal& value, int scale) {
    Wide wide(value.Mantissa());
    // The scale difference is at most 28, so the result stays below 2^96·10^28, well inside Wide.
    wide.MultiplyPowerOfTen(scale - value.Scale());
    return wide;
}

std::string DigitsOf(u128 value) {
    // At most 29 digits, as a mantissa is below 2^96; the digits below 2^64 take the machine's own division.
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    char* first = end;
    // While the value is above 64 bits, digits come off by 128-bit division, written from the end
    // of the buffer toward its start.
    for (; value > UINT64_MAX; value /= 10) *--first = static_cast<char>('0' + static_cast<int>(value % 10));
    uint64_t low = static_cast<uint64_t>(value);
    // A do-while, so zero still yields "0".
    do {
        *--first = static_cast<char>('0' + low % 10);
        low /= 10;
    } while (low != 0);
    return std::string(first, end);
}

}  // namespace

// -(value + 1) + 1 finds the magnitude without negating INT64_MIN in 64 bits: for INT64_MIN,
// -(value + 1) is 2^63 - 1, and adding one in 128 bits gives 2^63.
Decimal::Decimal(int64_t value)
    : mantissa_(value < 0 ? u128(-(value + 1)) + 1 : u128(value)), scale_(0), negative_(value < 0) {}

Decimal Decimal::FromParts(u128 mantissa, int scale, bool negative) {
    if (mantissa >= MantissaLimit || scale < 0 || scale > MaxScale) Raise(err::Overflow);
    Decimal result;
    result.mantissa_ = mantissa;
    result.scale_ = static_cast<uint8_t>(scale);
    // A zero result never carries the sign, so -0 and 0 compare and print alike.
    result.negative_ = negative && mantissa != 0;
    return result;
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 7.9228162514264338e28) Raise(err::Overflow);
    char text[40];
    // d.dddddddddddddde±x: 15 significant digits
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    std::string_view view(text, static_cast<size_t>(end - text));
    size_t exponentAt = view.find('e');
    int exponent = 0;
    // The exponent follows 'e'; a leading '+' is skipped because std::from_chars does not accept
    // one, and a '-' is kept.
    std::from_chars(text + exponentAt + (text[exponentAt + 1] == '+' ? 2 : 1), end, exponent);
    std::string digits;
    // The digits before 'e', without the point or a sign, form a 15-digit integer, so the value is
    // that integer × 10^(exponent - 14).
    for (char c : view.substr(0, exponentAt))
        if (c >= '0' && c <= '9') digits += c;
    Wide mantissa;
    for (char c : digits) {
        mantissa.MultiplySmall(10);
        mantissa = mantissa + Wide(static_cast<u128>(c - '0'));
    }
    // Example: 1234.5 is written 1.23450000000000e+03, giving mantissa 123450000000000 and scale
    // 14 - 3 = 11. An exponent above 14 would make the scale negative, so the mantissa takes those
    // powers of ten instead.
    int scale = 14 - exponent;
    if (scale < 0) {
        mantissa.MultiplyPowerOfTen(-scale);
        scale = 0;
    }
    // Normalized strips the zeros the 15-digit form padded in, so 1234.5 ends at mantissa 12345
    // and scale 1.
    return Fit(mantissa, scale, value < 0).Normalized();
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // 31 significant digits are more than a Decimal keeps, so Fit always drops digits (and rounds)
    // when later fraction digits were passed over; they only tell whether anything was left.
    constexpr int keptDigits = 31;
    u128 mantissa = 0;
    // significant counts kept digits from the first non-zero one, so leading zeros do not use up
    // the 31; scale counts every kept digit after the point.
    int scale = 0, significant = 0;
    bool seenPoint = false, seenDigit = false, sticky = false;
    for (char c : text) {
        // Only the first point counts; a second one reaches the else branch and makes the text
        // invalid.
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (significant == keptDigits) {
                // With 31 digits kept, one more integer digit puts the value at 10^31 or more,
                // past the range.
                if (!seenPoint) Raise(err::Overflow);
                sticky = sticky || c != '0';
                continue;
            }
            // At most 31 digits stay below 10^31, far inside u128.
            mantissa = mantissa * 10 + static_cast<u128>(c - '0');
            if (mantissa != 0) ++significant;
            if (seenPoint) ++scale;
        } else {
            return std::nullopt;
        }
    }
    // Empty text, a lone sign or a lone point has no digit and gives nullopt.
    if (!seenDigit) return std::nullopt;
    // Example: "0.12345678901234567890123456789" keeps 29 fraction digits at scale 29, and Fit
    // drops the final 9 to round the 28th digit up to 9.
    return Fit(Wide(mantissa), scale, negative, sticky);
}

double Decimal::ToDouble() const {
    // Going through decimal text lets std::from_chars choose the double nearest the exact decimal
    // value.
    std::string text = ToString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int64_t Decimal::ToInt64() const {
    Decimal whole = Rounded(0);
    constexpr u128 limit = u128{1} << 63;
    // Magnitudes up to 2^63 - 1 fit with either sign; exactly 2^63 fits only when negative.
    if (whole.mantissa_ > limit || (whole.mantissa_ == limit && !whole.IsNegative())) Raise(err::Overflow);
    // A magnitude of 2^63 is INT64_MIN itself, so it is returned without negation.
    int64_t magnitude = whole.mantissa_ == limit ? INT64_MIN : static_cast<int64_t>(whole.mantissa_);
    return whole.IsNegative() && magnitude != INT64_MIN ? -magnitude : magnitude;
}

std::string Decimal::ToString() const {
    Decimal value = Normalized();
    std::string digits = DigitsOf(value.mantissa_);
    if (value.scale_ > 0) {
        // When there are no more digits than the scale, zeros go in front so that one digit stands
        // before the point: mantissa 1 at scale 3 becomes "0001", then "0.001".
        if (digits.size() <= value.scale_) digits.insert(0, value.scale_ - digits.size() + 1, '0');
        digits.insert(digits.size() - value.scale_, 1, '.');
    }
    return value.IsNegative() ? "-" + digits : digits;
}

Decimal Decimal::Normalized() const {
    Decimal value = *this;
    // While the mantissa needs more than 64 bits, trailing zeros go by 128-bit division; once it
    // fits, 64-bit division finishes, and a zero mantissa ends at scale 0.
    while (value.scale_ > 0 && value.mantissa_ > UINT64_MAX && value.mantissa_ % 10 == 0) {
        value.mantissa_ /= 10;
        --value.scale_;
    }
    if (value.mantissa_ > UINT64_MAX) return value;
    // The rest in 64 bits.
    uint64_t mantissa = static_cast<uint64_t>(value.mantissa_);
    while (value.scale_ > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --value.scale_;
    }
    value.mantissa_ = mantissa;
    return value;
}

Decimal Decimal::Rounded(int decimals) const {
    if (decimals < 0) decimals = 0;
    // A negative count means zero places; a request for as many places as the value has, or more,
    // returns it unchanged.
    if (decimals >= scale_) return *this;
    Wide mantissa(mantissa_);
    int drop = scale_ - decimals;
    uint32_t lastDigit = 0;
    bool sticky = false;
    // Example: 2.345 to 2 places drops 5 with nothing sticky, and 234 is even, so the result is
    // 2.34; 2.355 goes to 2.36.
    for (int i = 0; i < drop; ++i) {
        sticky = sticky || lastDigit != 0;
        lastDigit = mantissa.DivideSmall(10);
    }
    bool odd = (mantissa.Low128() & 1) != 0;
    if (lastDigit > 5 || (lastDigit == 5 && (sticky || odd))) mantissa = mantissa + Wide(1);
    // The mantissa was divided at least once, so even after rounding up it stays below 2^96 and
    // Fit only builds the value.
    return Fit(mantissa, decimals, negative_);
}

Decimal Decimal::operator-() const {
    Decimal result = *this;
    // Negating zero leaves it non-negative.
    result.negative_ = !negative_ && mantissa_ != 0;
    return result;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    // Both mantissas are aligned to the larger scale. Equal signs add; different signs subtract
    // the smaller magnitude from the larger and take the larger one's sign. Example: 1.5 + -2.25
    // aligns to 150 and 225, giving 75 at scale 2 with b's sign, which is -0.75.
    int scale = std::max(a.Scale(), b.Scale());
    Wide x = Aligned(a, scale), y = Aligned(b, scale);
    if (a.IsNegative() == b.IsNegative()) return Fit(x + y, scale, a.IsNegative());
    if (x >= y) return Fit(x - y, scale, a.IsNegative());
    return Fit(y - x, scale, b.IsNegative());
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    // Mantissas multiply exactly and the scales add, and Fit cuts a scale above 28 back. Example:
    // 0.5 × 0.25 is 5 × 25 = 125 at scale 3, which is 0.125.
    return Fit(Wide(a.Mantissa()) * Wide(b.Mantissa()), a.Scale() + b.Scale(), a.IsNegative() != b.IsNegative());
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) Raise(err::DivisionByZero);
    // One digit beyond the largest scale, so that Fit rounds the last kept digit correctly.
    constexpr int target = Decimal::MaxScale + 1;
    Wide numerator(a.Mantissa());
    // Scaling by 10^(29 - sa + sb) makes the integer quotient carry scale 29. Example: 1 ÷ 3
    // divides 10^29 by 3, which is inexact, and Fit drops the 29th digit, a 3, leaving 28 threes.
    numerator.MultiplyPowerOfTen(target - a.Scale() + b.Scale());
    bool inexact = false;
    Wide quotient = Wide::Divide(numerator, Wide(b.Mantissa()), inexact);
    return Fit(quotient, target, a.IsNegative() != b.IsNegative(), inexact).Normalized();
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Signs decide first, and zero counts as non-negative through IsNegative; with equal signs the
    // aligned magnitudes are compared, and the order is flipped for negatives.
    if (a.IsNegative() != b.IsNegative()) return a.IsNegative() ? std::strong_ordering::less : std::strong_ordering::greater;
    int scale = std::max(a.Scale(), b.Scale());
    auto order = Aligned(a, scale) <=> Aligned(b, scale);
    return a.IsNegative() ? 0 <=> order : order;
}

}  // namespace orvex::runtime
