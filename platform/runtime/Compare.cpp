/*
 * Compares runtime values by kind. Each side is resolved with ValueOf and classed as empty, null,
 * number or text. Text against text goes to StrComp, numbers against numbers go to CompareNumbers,
 * and mixed kinds follow fixed rules. TypedEquals first converts a text to the type of the number
 * it meets.
 */
#include "platform/runtime/Compare.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::runtime {
namespace {

enum class Kind { Empty, Null, Number, Text };

Kind KindOf(const Variant& value) {
    if (value.IsEmpty()) return Kind::Empty;
    if (value.IsNull()) return Kind::Null;
    if (value.IsString()) return Kind::Text;
    if (value.IsNumber() || value.IsBoolean() || value.IsDate()) return Kind::Number;
    // Any other kind of value raises a type mismatch.
    Raise(err::TypeMismatch);
}

// Single, Double and Date hold binary fractions; every other type, Empty included, is compared as
// Decimal when both sides are exact.
bool IsExact(const Variant& value) {
    switch (value.VarType()) {
        case vbSingle:
        case vbDouble:
        case vbDate: return false;
        default: return true;
    }
}

int Sign(auto order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

int CompareNumbers(const Variant& a, const Variant& b) {
    // Two exact values compare as Decimal, so Currency 0.1 against Decimal 0.1 is equal; once
    // either side is floating, both go to Double.
    if (IsExact(a) && IsExact(b)) return Sign(CDec(a) <=> CDec(b));
    double x = CDbl(a), y = CDbl(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The value converted to the type of `typed`, as assigning it to a variable of that type would.
Variant ConvertedLike(const Variant& typed, const Variant& value) {
    switch (typed.VarType()) {
        case vbInteger: return Variant(CInt(value));
        case vbLong: return Variant(CLng(value));
        case vbByte: return Variant(CByte(value));
        case vbSingle: return Variant(CSng(value));
        case vbDouble: return Variant(CDbl(value));
        case vbCurrency: return Variant(CCur(value));
        case vbDecimal: return Variant(CDec(value));
        case vbBoolean: return Variant(CBool(value));
        case vbDate: return Variant(CDate(value));
        default: return value;
    }
}

}  // namespace

std::optional<int> CompareVariants(const Variant& givenA, const Variant& givenB, VbCompareMethod compare) {
    Variant holderA, holderB;
    const Variant& a = ValueOf(givenA, holderA);
    const Variant& b = ValueOf(givenB, holderB);
    Kind x = KindOf(a), y = KindOf(b);
    // Null is neither below, equal to nor above anything, another Null included.
    if (x == Kind::Null || y == Kind::Null) return std::nullopt;
    if (x == Kind::Empty && y == Kind::Empty) return 0;
    if (x == Kind::Text || y == Kind::Text) {
        // A number sorts before any text: 5 against "4" gives -1.
        if (x == Kind::Number) return -1;
        if (y == Kind::Number) return 1;
        // Empty against a text counts as the empty text, so Empty equals "".
        return StrComp(x == Kind::Text ? *a.Get<std::string>() : "", y == Kind::Text ? *b.Get<std::string>() : "",
                       compare);
    }
    return CompareNumbers(a, b);  // Empty converts to 0
}

bool VariantEquals(const Variant& a, const Variant& b) { return CompareVariants(a, b) == 0; }

bool TypedEquals(const Variant& givenA, const Variant& givenB) {
    Variant holderA, holderB;
    const Variant& a = ValueOf(givenA, holderA);
    const Variant& b = ValueOf(givenB, holderB);
    Kind x = KindOf(a), y = KindOf(b);
    // Long 5 against "5" converts the text with CLng and is equal, while VariantEquals alone would
    // put the number first and return false.
    if (x == Kind::Number && y == Kind::Text) return VariantEquals(a, ConvertedLike(a, b));
    if (x == Kind::Text && y == Kind::Number) return VariantEquals(ConvertedLike(b, a), b);
    return VariantEquals(a, b);
}

int StrComp(std::string_view a, std::string_view b, VbCompareMethod compare) {
    // Both sides are upper-cased and then compared code point by code point.
    if (compare == vbTextCompare) return Sign(ToCodePoints(UCase(a)) <=> ToCodePoints(UCase(b)));
    // UTF-8 byte order is code point order.
    return Sign(a.compare(b));
}

}  // namespace orvex::runtime
