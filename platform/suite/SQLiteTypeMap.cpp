/*
 * Maps between what SQLite stores and the ADO field descriptions and Variants. A declared column
 * type is parsed into an uppercased name and its numeric arguments, then matched to a DataTypeEnum
 * with precision, scale and size. Read uses that field type to choose how each stored value is
 * converted, and it falls back to the stored text or bytes when the type cannot take the storage
 * class. Bind goes the other way: each Variant alternative becomes an SQLite integer, double, text
 * or NULL. Decimals stay exact: floats are recovered through the field's scale, and a Decimal that
 * is not a whole int64 is bound as text.
 */
#include "platform/suite/SQLiteTypeMap.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/ExactDecimal.h"
#include "platform/suite/IsoDateText.h"

namespace orvex::suite {

using ado::DataTypeEnum;
using ado::FieldInfo;
using ado::NotApplicable;
using runtime::Variant;

namespace {

using runtime::TrimBlanks;

// "DECIMAL ( 9, 2 )" -> name "DECIMAL", arguments {9, 2}.
struct DeclaredType {
    // Uppercased, trimmed, with inner runs of blanks made single.
    std::string Name;
    // The numbers between the parentheses, in order; empty when none are written.
    std::vector<int> Arguments;
};

// Worked through with "decimal ( 9, 2 )": the text before '(' is trimmed and uppercased to
// "DECIMAL", the rest is cut at ')' to " 9, 2 ", and each comma-separated part gives 9 and then 2.
// When ')' is missing, the arguments run to the end of the text.
DeclaredType ParseDeclared(std::string_view declared) {
    DeclaredType type;
    const size_t open = declared.find('(');
    std::string name = runtime::UCase(TrimBlanks(declared.substr(0, open)));
    // Runs of blanks inside a name ("DOUBLE  PRECISION") count as one.
    name.erase(std::unique(name.begin(), name.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
               name.end());
    type.Name = name;
    // Without parentheses there are no arguments, and Argument supplies each default.
    if (open == std::string_view::npos) return type;
    std::string_view rest = declared.substr(open + 1);
    rest = rest.substr(0, rest.find(')'));
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view part = TrimBlanks(rest.substr(0, comma));
        int value = 0;
        // When a part is not a number, from_chars leaves value at 0, so "CHAR(x)" gives an
        // argument of 0.
        std::from_chars(part.data(), part.data() + part.size(), value);
        type.Arguments.push_back(value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return type;
}

// Keeps a declared precision or scale within 0..254; for example, DECIMAL(300,2) is described with
// precision 254.
uint8_t Byte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 254)); }

int Argument(const DeclaredType& type, size_t index, int fallback) {
    return index < type.Arguments.size() ? type.Arguments[index] : fallback;
}

FieldInfo Describe(std::string name, DataTypeEnum type, uint8_t precision, uint8_t scale, int32_t size) {
    return FieldInfo{std::move(name), type, precision, scale, size};
}

FieldInfo Text(std::string name, DataTypeEnum type, int32_t size) {
    return Describe(std::move(name), type, NotApplicable, NotApplicable, size);
}

// Gives an empty view when SQLite returns no text pointer. The length is read after the text call,
// so for a number it is the length of the number's rendered text.
std::string_view TextOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

// Picks the narrowest Variant that holds the value. For example, 300 in a SMALLINT field gives an
// Integer, 40000 in the same field gives a Long, and 3000000000 gives a Decimal.
Variant WholeNumber(int64_t value, bool small) {
    if (small && value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
        return Variant(static_cast<int16_t>(value));
    }
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        return Variant(static_cast<int32_t>(value));
    }
    return Variant(runtime::Decimal(value));
}

// A stored floating-point number as the decimal of the field's scale that it was stored from: the
// whole number nearest to value x 10^scale is that decimal's digits when it gives back the same value
// (two decimals of up to 15 digits never share a double). nullopt when no such decimal exists.
std::optional<runtime::Decimal> ScaledDecimal(double value, int scale) {
    // Worked through with 12.34 at scale 2: 12.34 × 100 rounds to 1234, and 1234 / 100 gives back
    // 12.34, so the digits 1234 at scale 2 are returned. With 0.1 at scale 0, the whole number 0
    // does not give back 0.1, so the result is nullopt.
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (scale < 0 || scale > 15) return std::nullopt;
    const double power = Powers[scale];
    const double whole = std::nearbyint(value * power);
    // The negated comparison also turns away NaN and infinities, since they fail fabs < 1e15.
    if (!(std::fabs(whole) < 1e15) || whole / power != value) return std::nullopt;
    return runtime::Decimal::FromParts(static_cast<unsigned __int128>(std::fabs(whole)), scale, whole < 0);
}

// NULL never reaches this function because Read returns first. An integer becomes a Decimal of
// scale 0, whatever the field's scale.
Variant ExactDecimal(sqlite3_value* stored, int storage, int scale) {
    switch (storage) {
        case SQLITE_INTEGER: return Variant(runtime::Decimal(sqlite3_value_int64(stored)));
        case SQLITE_FLOAT: {
            const double value = sqlite3_value_double(stored);
            if (auto exact = ScaledDecimal(value, scale)) return Variant(*exact);
            // Otherwise the 15 significant digits SQLite renders, which are the digits that were stored
            // for any decimal of up to 15 digits.
            if (auto parsed = runtime::Decimal::Parse(TextOf(stored))) return Variant(*parsed);
            // This is reached only when the value has no decimal form at its scale and SQLite's
            // rendered text does not parse.
            return Variant(runtime::Decimal::FromDouble(value));
        }
        default: {
            // Text (or text kept as a BLOB, which SQLite never turns into a floating-point number) keeps
            // every digit it was written with.
            const std::string_view text = TextOf(stored);
            // When the text is not a decimal, it comes back unchanged as a String.
            if (auto exact = ReadExactDecimal(text)) return Variant(*exact);
            return Variant(text);
        }
    }
}

// The field type chooses the ISO form that is expected. Text that does not read as that form,
// including numbers rendered as text, comes back as the stored text.
Variant DateValue(sqlite3_value* stored, DataTypeEnum type) {
    const std::string_view text = TextOf(stored);
    const IsoDateForm form = type == ado::adDBTime   ? IsoDateForm::Time
                             : type == ado::adDBDate ? IsoDateForm::Date
                                                     : IsoDateForm::Timestamp;
    if (auto serial = ReadIsoDate(text, form)) return Variant(runtime::OleDate{*serial});
    return Variant(text);
}

// Text of a CHAR(n) field: blanks added up to n characters, as fixed-length fields are given. The
// characters are counted as the UTF-8 bytes that begin one.
Variant FixedText(sqlite3_value* stored, int32_t size) {
    // For example, "héllo" in a CHAR(7) field is 6 bytes but 5 lead bytes, so 2 blanks are added.
    // Longer text is never cut.
    std::string text(TextOf(stored));
    const auto length = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (length < size) text.append(static_cast<size_t>(size - length), ' ');
    return Variant(std::move(text));
}

std::string TwoDigits(int value) {
    char buffer[8];
    // "%02d" pads to two digits, so 7 becomes "07".
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// ISO text of a Date: the date alone at midnight, the time alone on day 0, else both.
std::string IsoText(double serial) {
    // For example, serial 0.5 is day 0 and not midnight, so it gives the time alone. A whole
    // serial such as 45000 is midnight and gives the date alone. A negative serial is never day 0.
    const runtime::DateParts parts = runtime::SplitDate(serial);
    const std::string time = TwoDigits(parts.Hour) + ":" + TwoDigits(parts.Minute) + ":" + TwoDigits(parts.Second);
    const bool dayZero = serial >= 0 && serial < 1;
    const bool midnight = parts.Hour == 0 && parts.Minute == 0 && parts.Second == 0;
    if (dayZero && !midnight) return time;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", parts.Year, parts.Month, parts.Day);
    return midnight ? std::string(date) : std::string(date) + " " + time;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because callers pass
    // temporaries such as IsoText's result that die before the statement runs.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindDecimal(sqlite3_stmt* statement, int index, const runtime::Decimal& value) {
    const runtime::Decimal whole = value.Rounded(0);
    // A whole number whose magnitude fits int64 is bound as an integer; for example, 42 binds as
    // 42 and 42.5 binds as its text. Mantissa is compared as a magnitude, so -2^63 goes as text.
    if (whole == value && whole.Mantissa() <= static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max())) {
        sqlite3_bind_int64(statement, index, whole.ToInt64());
    } else {
        BindText(statement, index, value.ToString());
    }
}

}  // namespace

// Exact names are checked first, then the substring rules. The substring rules are taken in
// SQLite's affinity order, so "FLOATING POINT" holds "INT" and becomes adBigInt, not adDouble.
FieldInfo SQLiteTypeMap::FromDeclaredType(std::string name, std::string_view declared) {
    const DeclaredType type = ParseDeclared(declared);
    const std::string& n = type.Name;
    if (n == "DECIMAL" || n == "DEC" || n == "NUMERIC") {
        // The defined size is the unclamped precision. DECIMAL(9,2) gives adNumeric with precision
        // 9, scale 2 and size 9, and a bare DECIMAL gives 5, 0 and 5.
        const int precision = Argument(type, 0, 5);
        return Describe(std::move(name), ado::adNumeric, Byte(precision), Byte(Argument(type, 1, 0)), precision);
    }
    // A bare CHAR is CHAR(1), so Read pads its text to one character.
    if (n == "CHAR" || n == "CHARACTER") return Text(std::move(name), ado::adChar, Argument(type, 0, 1));
    if (n == "NCHAR" || n == "GRAPHIC") return Text(std::move(name), ado::adWChar, Argument(type, 0, 1));
    if (n == "VARCHAR" || n == "CHARACTER VARYING" || n == "CHAR VARYING") {
        return Text(std::move(name), ado::adVarChar, Argument(type, 0, 32739));
    }
    if (n == "NVARCHAR" || n == "VARGRAPHIC") return Text(std::move(name), ado::adVarWChar, Argument(type, 0, 16370));
    if (n == "INTEGER" || n == "INT") return Describe(std::move(name), ado::adInteger, 10, NotApplicable, 4);
    if (n == "SMALLINT") return Describe(std::move(name), ado::adSmallInt, 5, NotApplicable, 2);
    if (n == "BIGINT") return Describe(std::move(name), ado::adBigInt, 19, NotApplicable, 8);
    if (n == "DOUBLE" || n == "DOUBLE PRECISION" || n == "FLOAT" || n == "REAL") {
        return Describe(std::move(name), ado::adDouble, 15, NotApplicable, 8);
    }
    if (n == "DATE") return Text(std::move(name), ado::adDBDate, 10);
    if (n == "TIME") return Text(std::move(name), ado::adDBTime, 8);
    if (n == "TIMESTAMP" || n == "DATETIME") return Text(std::move(name), ado::adDBTimeStamp, 26);
    if (n == "BOOLEAN") return Text(std::move(name), ado::adBoolean, 2);
    // Any other name goes by the words in it, in SQLite's own order of affinity.
    if (n.find("INT") != std::string::npos) return Describe(std::move(name), ado::adBigInt, 19, NotApplicable, 8);
    if (n.find("CHAR") != std::string::npos || n.find("CLOB") != std::string::npos ||
        n.find("TEXT") != std::string::npos) {
        return Text(std::move(name), ado::adLongVarChar, std::numeric_limits<int32_t>::max());
    }
    if (n.find("BLOB") != std::string::npos || n.find("BINARY") != std::string::npos) {
        return Text(std::move(name), ado::adVarBinary, std::numeric_limits<int32_t>::max());
    }
    if (n.find("REAL") != std::string::npos || n.find("FLOA") != std::string::npos ||
        n.find("DOUB") != std::string::npos) {
        return Describe(std::move(name), ado::adDouble, 15, NotApplicable, 8);
    }
    // A name that matches no rule is read as variable text of the largest size.
    return Text(std::move(name), ado::adVarChar, std::numeric_limits<int32_t>::max());
}

FieldInfo SQLiteTypeMap::FromStorageClass(std::string name, int storageClass) {
    switch (storageClass) {
        // An integer expression is described as adInteger, and Read still widens to a Decimal any
        // value beyond 32 bits.
        case SQLITE_INTEGER: return Describe(std::move(name), ado::adInteger, 10, NotApplicable, 4);
        case SQLITE_FLOAT: return Describe(std::move(name), ado::adDouble, 15, NotApplicable, 8);
        case SQLITE_BLOB:
            return Text(std::move(name), ado::adVarBinary, std::numeric_limits<int32_t>::max());
        default: return Text(std::move(name), ado::adVarChar, std::numeric_limits<int32_t>::max());
    }
}

Variant SQLiteTypeMap::Read(sqlite3_stmt* statement, int column, const FieldInfo& field) {
    sqlite3_value* stored = sqlite3_column_value(statement, column);
    const int storage = sqlite3_value_type(stored);
    // NULL is checked before the field type, so every type gives Null for a stored NULL.
    if (storage == SQLITE_NULL) return Variant::Null();
    switch (field.Type) {
        case ado::adNumeric:
        case ado::adDecimal:
        case ado::adBigInt: return ExactDecimal(stored, storage, field.NumericScale);
        case ado::adInteger:
        case ado::adSmallInt:
            // Stored text in a whole-number field reaches the fallback below and is given as text.
            if (storage == SQLITE_INTEGER) return WholeNumber(sqlite3_value_int64(stored), field.Type == ado::adSmallInt);
            if (storage == SQLITE_FLOAT) return Variant(sqlite3_value_double(stored));
            break;
        case ado::adDouble:
        case ado::adSingle:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sqlite3_value_double(stored));
            break;
        case ado::adBoolean:
            // A stored value that is not an integer, such as the text "true", falls through and
            // comes back as stored.
            if (storage == SQLITE_INTEGER) return Variant(sqlite3_value_int64(stored) != 0);
            break;
        case ado::adChar:
        // Padding applies whatever the storage class is; an integer 5 in CHAR(3) reads as "5" and
        // two blanks.
        case ado::adWChar: return FixedText(stored, field.DefinedSize);
        case ado::adDBDate:
        case ado::adDBTime:
        case ado::adDBTimeStamp: return DateValue(stored, field.Type);
        default: break;
    }
    // Each case that breaks out of the switch ends here. Blob bytes are copied whole into a
    // String, because text reading would stop short of nothing but could change their form.
    if (storage == SQLITE_BLOB) {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
        return Variant(std::string(bytes, static_cast<size_t>(sqlite3_value_bytes(stored))));
    }
    return Variant(TextOf(stored));
}

std::optional<int64_t> SQLiteTypeMap::ReadWholeNumber(sqlite3_stmt* statement, int column, const FieldInfo& field) {
    // Read gives an integer of these types as that number (a Decimal, or an Integer or Long that holds it).
    const bool numberType = field.Type == ado::adNumeric || field.Type == ado::adDecimal ||
                            field.Type == ado::adBigInt || field.Type == ado::adInteger ||
                            field.Type == ado::adSmallInt;
    // For any other type, Read does not give an integer as a whole number, so nothing is returned.
    if (!numberType) return std::nullopt;
    sqlite3_value* stored = sqlite3_column_value(statement, column);
    // A float stored in a whole-number field is not reported, even when its value is whole.
    if (sqlite3_value_type(stored) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_value_int64(stored);
}

void SQLiteTypeMap::BindAll(sqlite3_stmt* statement, const std::vector<Variant>& values) {
    const int markers = sqlite3_bind_parameter_count(statement);
    // A count mismatch raises before anything is bound, so no marker is left half-bound. SQLite
    // numbers markers from 1, and values from 0.
    if (static_cast<size_t>(markers) != values.size()) RaiseParameterCount(static_cast<size_t>(markers), values.size());
    for (int i = 0; i < markers; ++i) Bind(statement, i + 1, values[static_cast<size_t>(i)]);
}

void SQLiteTypeMap::Bind(sqlite3_stmt* statement, int index, const Variant& value) {
    const Variant::Storage& raw = value.Raw();
    if (const auto* v = std::get_if<int16_t>(&raw)) {
        sqlite3_bind_int64(statement, index, *v);
    } else if (const auto* v = std::get_if<int32_t>(&raw)) {
        sqlite3_bind_int64(statement, index, *v);
    } else if (const auto* v = std::get_if<uint8_t>(&raw)) {
        sqlite3_bind_int64(statement, index, *v);
    } else if (const auto* v = std::get_if<bool>(&raw)) {
        sqlite3_bind_int64(statement, index, *v ? 1 : 0);
    } else if (const auto* v = std::get_if<float>(&raw)) {
        sqlite3_bind_double(statement, index, *v);
    } else if (const auto* v = std::get_if<double>(&raw)) {
        sqlite3_bind_double(statement, index, *v);
    } else if (const auto* v = std::get_if<runtime::Decimal>(&raw)) {
        // Decimal and Currency share BindDecimal, so both keep every digit, either as an integer
        // or as decimal text.
        BindDecimal(statement, index, *v);
    } else if (const auto* v = std::get_if<runtime::Currency>(&raw)) {
        BindDecimal(statement, index, runtime::CurrencyToDecimal(*v));
    } else if (const auto* v = std::get_if<runtime::OleDate>(&raw)) {
        // A date is written as ISO text in the same forms that DateValue reads back.
        BindText(statement, index, IsoText(v->Serial));
    } else if (const auto* v = std::get_if<std::string>(&raw)) {
        BindText(statement, index, *v);
    } else if (value.IsObject() || value.IsArray()) {
        runtime::Raise(runtime::err::TypeMismatch);
    } else {
        // Every other alternative of the Variant is bound as NULL.
        sqlite3_bind_null(statement, index);
    }
}

}  // namespace orvex::suite
