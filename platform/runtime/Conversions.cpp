/*
 * Implements the runtime's value conversions. Each numeric conversion first replaces an object
 * with its default value through ValueOf, then passes the value through ToNumber. ToNumber gives
 * an exact Decimal for integers, Booleans, Empty, Currency, Decimal and plain decimal text, and a
 * Double for Single, Double, a Date's serial and text with an exponent or too many digits. Text
 * reaches ToNumber through NumericText, so ParseNumericText's text rules hold for every
 * conversion. The integer conversions share ToInteger's rounding and range check. CBool, CDate and
 * CStr branch on the Variant's type before they fall back to the numeric path.
 */
#include "platform/runtime/Conversions.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"

namespace orvex::runtime {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Collects the digits in 64 bits and checks after each one, so an overlong value raises 6 before
// it could wrap. The last cast keeps the 32 bits as a signed Long: "&HFFFFFFFF" gives -1 and
// "&H7FFFFFFF" gives 2147483647. Text with no digits, such as "&H" alone, is no number.
std::optional<Variant> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int digit;
        if (IsDigit(c)) digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Before this step value is at most 0xFFFFFFFF, so value * 16 + 15 still fits in 64 bits.
        if (value > 0xFFFFFFFFu) Raise(err::Overflow);
    }
    return Variant(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// What every conversion to a number starts from: the value as a Decimal when it is exact decimal,
// else as a Double.
struct Number {
    // Set for exact values; when it is set, Approximate stays 0.0 and is not read.
    std::optional<Decimal> Exact;
    // The value when Exact is empty: a Single, a Double or a Date serial (noon on day 0 gives
    // 0.5).
    double Approximate = 0.0;
};

Number ToNumber(const Variant& given) {
    Variant holder;
    const Variant& value = ValueOf(given, holder);
    const auto& raw = value.Raw();
    switch (value.VarType()) {
        case vbEmpty: return {Decimal(0), 0.0};
        case vbNull: Raise(err::InvalidUseOfNull);
        case vbInteger: return {Decimal(*std::get_if<int16_t>(&raw)), 0.0};
        case vbLong: return {Decimal(*std::get_if<int32_t>(&raw)), 0.0};
        case vbByte: return {Decimal(*std::get_if<uint8_t>(&raw)), 0.0};
        case vbBoolean: return {Decimal(*std::get_if<bool>(&raw) ? -1 : 0), 0.0};
        case vbSingle: return {std::nullopt, *std::get_if<float>(&raw)};
        case vbDouble: return {std::nullopt, *std::get_if<double>(&raw)};
        case vbDate: return {std::nullopt, std::get_if<OleDate>(&raw)->Serial};
        case vbCurrency: return {CurrencyToDecimal(*std::get_if<Currency>(&raw)), 0.0};
        case vbDecimal: return {*std::get_if<Decimal>(&raw), 0.0};
        // NumericText gives a Long, a Decimal or a Double and never a text, so this recursion goes
        // only one level deep.
        case vbString: return ToNumber(NumericText(*std::get_if<std::string>(&raw)));
        default: Raise(err::TypeMismatch);
    }
}

double ToDouble(const Number& number) { return number.Exact ? number.Exact->ToDouble() : number.Approximate; }

// The value rounded half to even, within [low, high], else error 6.
int64_t ToInteger(const Variant& value, int64_t low, int64_t high) {
    Number number = ToNumber(value);
    int64_t result;
    if (number.Exact) {
        result = number.Exact->ToInt64();
    } else {
        // The range check comes before the cast because converting a double outside int64_t is
        // undefined. The rounding gives CInt(2.5) = 2 and CInt(3.5) = 4.
        double rounded = std::nearbyint(number.Approximate);  // the default rounding mode: half to even
        // A NaN fails both comparisons, so the negated test raises 6 for it as well.
        if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high))) Raise(err::Overflow);
        result = static_cast<int64_t>(rounded);
    }
    // This is the only range check on the exact Decimal path; on the Double path it repeats the
    // test above.
    if (result < low || result > high) Raise(err::Overflow);
    return result;
}

// Text of a binary floating-point number with `digits` significant digits, as the runtime shows it
// ("1.5E-05"); independent of the process's locale.
std::string FloatText(double value, int digits) {
    // Also catches -0.0, because -0.0 == 0.0, so a negative zero shows as "0".
    if (value == 0.0) return "0";
    char text[40];
    // The general format picks fixed or scientific notation and drops trailing zeros. 1e20 with 15
    // digits has an exponent of at least 15, so it becomes "1e+20" and then "1E+20".
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
    std::string result(text, end);
    for (char& c : result)
        if (c == 'e') c = 'E';
    return result;
}

}  // namespace

// The result refers either to value or to holder, so the caller must keep holder alive while it
// uses the result. Only one level is unwrapped.
const Variant& ValueOf(const Variant& value, Variant& holder) {
    if (!value.IsObject()) return value;
    ObjectPtr object = value.AsObject();
    if (!object) Raise(err::ObjectNotSet);
    if (!object->DefaultValue(holder)) Raise(err::NotSupported);
    if (holder.IsObject()) Raise(err::TypeMismatch);  // a default member that is itself an object
    return holder;
}

std::optional<Variant> ParseNumericText(std::string_view text) {
    std::string_view trimmed = TrimBlanks(text);
    if (trimmed.size() >= 2 && trimmed[0] == '&' && (trimmed[1] == 'H' || trimmed[1] == 'h'))
        return ParseHex(trimmed.substr(2));

    // Plain decimal text is gathered without grouping and currency sign.
    std::string plain;
    size_t i = 0;
    // The sign must come before "$": "-$5" reads as -5, while "$-5" stops at the "-" and is no
    // number.
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) plain += trimmed[i++];
    if (i < trimmed.size() && trimmed[i] == '$') ++i;
    bool digits = false, point = false;
    for (; i < trimmed.size(); ++i) {
        char c = trimmed[i];
        if (IsDigit(c)) {
            digits = true;
            plain += c;
        } else if (c == ',' && digits && !point) {
            continue;
        } else if (c == '.' && !point) {
            point = true;
            plain += c;
        } else {
            break;
        }
    }
    // Text without a digit, such as "", "-", "$" or ".", is no number.
    if (!digits) return std::nullopt;
    if (i == trimmed.size()) {
        try {
            return Variant(*Decimal::Parse(plain));
        } catch (const Error&) {
            // more integer digits than a Decimal holds: read as a Double below
        }
    } else {
        // An exponent must follow: E or D, an optional sign, digits, and nothing after.
        if (trimmed[i] != 'E' && trimmed[i] != 'e' && trimmed[i] != 'D' && trimmed[i] != 'd') return std::nullopt;
        // The exponent is rebuilt with "e" so that from_chars reads it: "1D3" becomes "1e3", which
        // is 1000.
        std::string exponent = "e";
        ++i;
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) exponent += trimmed[i++];
        // An exponent letter without digits, as in "1E" or "1E+", is no number.
        if (i == trimmed.size()) return std::nullopt;
        for (; i < trimmed.size(); ++i) {
            if (!IsDigit(trimmed[i])) return std::nullopt;
            exponent += trimmed[i];
        }
        plain += exponent;
    }
    // from_chars does not accept a leading '+', so it is removed here.
    if (plain[0] == '+') plain.erase(0, 1);
    double value = 0.0;
    // Out-of-range input leaves value unchanged. "1E400" raises 6, while "1E-400" is read as 0.
    if (std::from_chars(plain.data(), plain.data() + plain.size(), value).ec == std::errc::result_out_of_range) {
        if (plain.find("e-") == std::string::npos) Raise(err::Overflow);
        value = 0.0;  // too small to tell from zero
    }
    // This is also reached when Decimal::Parse threw; plain then has no exponent and is read as a
    // Double.
    return Variant(value);
}

Variant NumericText(std::string_view text) {
    auto number = ParseNumericText(text);
    if (!number) Raise(err::TypeMismatch);
    return *number;
}

// Looks at the Variant as it is; an object is not unwrapped through ValueOf.
bool IsNumeric(const Variant& value) {
    if (value.IsNumber() || value.IsBoolean() || value.IsEmpty()) return true;
    const std::string* text = value.Get<std::string>();
    if (!text) return false;
    try {
        return ParseNumericText(*text).has_value();
    } catch (const Error&) {
        // ParseNumericText raises only for numbers out of range, for example hexadecimal text
        // beyond 32 bits or a decimal exponent that overflows.
        return true;  // a number, only too large
    }
}

int16_t CInt(const Variant& value) { return static_cast<int16_t>(ToInteger(value, INT16_MIN, INT16_MAX)); }

int32_t CLng(const Variant& value) { return static_cast<int32_t>(ToInteger(value, INT32_MIN, INT32_MAX)); }

// -0.4 rounds to 0 and converts, while -0.6 rounds to -1 and raises 6.
uint8_t CByte(const Variant& value) { return static_cast<uint8_t>(ToInteger(value, 0, 255)); }

float CSng(const Variant& value) {
    double result = ToDouble(ToNumber(value));
    // The range is checked in double before narrowing: 3.5e38 raises 6.
    if (std::fabs(result) > FLT_MAX) Raise(err::Overflow);
    return static_cast<float>(result);
}

double CDbl(const Variant& value) { return ToDouble(ToNumber(value)); }

Currency CCur(const Variant& value) {
    Number number = ToNumber(value);
    return DecimalToCurrency(number.Exact ? *number.Exact : Decimal::FromDouble(number.Approximate));
}

Decimal CDec(const Variant& value) {
    Number number = ToNumber(value);
    return number.Exact ? *number.Exact : Decimal::FromDouble(number.Approximate);
}

// A text "True" or "False", blanks around it and letter case ignored, is checked before the
// numeric path. Other text must be numeric ("0" is False, "2" is True); "yes" raises 13.
bool CBool(const Variant& given) {
    Variant holder;
    const Variant& value = ValueOf(given, holder);
    if (const std::string* text = value.Get<std::string>()) {
        std::string_view trimmed = TrimBlanks(*text);
        if (EqualsIgnoringCase(trimmed, "True")) return true;
        if (EqualsIgnoringCase(trimmed, "False")) return false;
    }
    if (const bool* flag = value.Get<bool>()) return *flag;
    Number number = ToNumber(value);
    return number.Exact ? !number.Exact->IsZero() : number.Approximate != 0.0;
}

OleDate CDate(const Variant& given) {
    Variant holder;
    const Variant& value = ValueOf(given, holder);
    if (const OleDate* date = value.Get<OleDate>()) return *date;
    // Text goes only through ParseDateText and is never read as a serial: CDate("45000") raises
    // 13.
    if (const std::string* text = value.Get<std::string>()) {
        if (auto serial = ParseDateText(*text)) return OleDate{*serial};
        Raise(err::TypeMismatch);
    }
    double serial = CDbl(value);
    // NaN fails this test too. The 0.00001 margin lets MaxSerialDate's last second through.
    if (!(serial >= MinSerialDate && serial < MaxSerialDate + 0.00001)) Raise(err::Overflow);
    return OleDate{serial};
}

std::string CStr(const Variant& given) {
    Variant holder;
    const Variant& value = ValueOf(given, holder);
    const auto& raw = value.Raw();
    switch (value.VarType()) {
        case vbEmpty: return {};
        case vbNull: Raise(err::InvalidUseOfNull);
        case vbString: return *std::get_if<std::string>(&raw);
        case vbBoolean: return *std::get_if<bool>(&raw) ? "True" : "False";
        case vbInteger: return std::to_string(*std::get_if<int16_t>(&raw));
        case vbLong: return std::to_string(*std::get_if<int32_t>(&raw));
        case vbByte: return std::to_string(*std::get_if<uint8_t>(&raw));
        case vbSingle: return FloatText(*std::get_if<float>(&raw), 7);
        // Fifteen digits hide binary noise: 0.1 + 0.2 shows as "0.3".
        case vbDouble: return FloatText(*std::get_if<double>(&raw), 15);
        case vbCurrency: return CurrencyToDecimal(*std::get_if<Currency>(&raw)).ToString();
        case vbDecimal: return std::get_if<Decimal>(&raw)->ToString();
        case vbDate: return DateText(std::get_if<OleDate>(&raw)->Serial);
        case vbError: return "Error " + std::to_string(std::get_if<ErrorValue>(&raw)->Code);
        default: Raise(err::TypeMismatch);
    }
}

Decimal CurrencyToDecimal(Currency value) {
    bool negative = value.Scaled < 0;
    // Adds 1 after negating Scaled + 1, because negating INT64_MIN directly would overflow.
    unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-(value.Scaled + 1)) + 1
                                           : static_cast<unsigned __int128>(value.Scaled);
    // Scaled counts ten-thousandths, so 12345 becomes 1.2345.
    return Decimal::FromParts(magnitude, 4, negative);
}

Currency DecimalToCurrency(const Decimal& value) {
    // Rounding to four places first makes the product a whole number: 1.23456 becomes 1.2346 and
    // then 12346.
    Decimal scaled = value.Rounded(4) * Decimal(Currency::Scale);
    return Currency{scaled.ToInt64()};
}

}  // namespace orvex::runtime
