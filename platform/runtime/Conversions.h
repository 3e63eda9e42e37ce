#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Variant.h"

namespace orvex::runtime {

// Numeric text: blanks around it ignored; decimal digits with an optional sign, an optional "$" and
// "," digit grouping, an optional fraction after "." and an optional exponent ("1.5E3"); or up to eight
// hexadecimal digits after "&H", read as a 32-bit Long ("&H80000005" is negative).
// Gives a Long for hexadecimal text, a Decimal for plain decimal text of up to 28 digits and a
// Double otherwise; nullopt when the text is no number. A hexadecimal number beyond 32 bits raises 6.
std::optional<Variant> ParseNumericText(std::string_view text);
// As ParseNumericText, raising error 13 when the text is no number.
Variant NumericText(std::string_view text);
// True for numbers, Booleans, Empty and numeric text.
bool IsNumeric(const Variant& value);

// The value a Variant stands for: an object's default value (error 91 for Nothing, 438 for an object
// without one), anything else itself. `holder` keeps a default value that was read.
const Variant& ValueOf(const Variant& value, Variant& holder);

// The runtime's conversions. Numbers, Booleans (-1/0), Dates (their serial), Empty (0) and numeric
// text convert; fractions round to the nearest integer, a half to the even neighbour. Text that is no
// number raises 13, a result out of range 6, Null 94, an array 13; an object converts its default
// value (ValueOf).
int16_t CInt(const Variant& value);
int32_t CLng(const Variant& value);
uint8_t CByte(const Variant& value);
float CSng(const Variant& value);
double CDbl(const Variant& value);
Currency CCur(const Variant& value);
Decimal CDec(const Variant& value);
// "True"/"False" in any letter case, or a number (non-zero is True).
bool CBool(const Variant& value);
// A Date, a number as a serial date, or date text (ParseDateText).
OleDate CDate(const Variant& value);
// Numbers without grouping and without trailing zeros ("12.5"; Double keeps 15 significant digits,
// Single 7, "1E+20" beyond), dates in the short form, "True"/"False", Empty as "".
std::string CStr(const Variant& value);

// Currency as an exact Decimal with four decimals, and back (rounded half to even; error 6 out of range).
Decimal CurrencyToDecimal(Currency value);
Currency DecimalToCurrency(const Decimal& value);

}  // namespace orvex::runtime
