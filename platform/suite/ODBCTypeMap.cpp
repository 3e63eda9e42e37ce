/*
 * Maps ODBC result columns and parameter values to and from the runtime's Variant. Describe turns
 * a column's SQL type into an ODBCColumn holding the ADO field info, the C type, the buffer width
 * per row and whether the column is long. Allocate sizes a column's buffers for a block, Read
 * converts one buffered row's value, Truncated tells when that buffer was too small, and ReadLong
 * reads a value piece by piece with SQLGetData. Decimals, dates, booleans and money are fetched as
 * the driver's text and parsed here. BindAll binds each value as an input parameter and keeps the
 * bound bytes in the caller's deque for as long as the statement uses them.
 */
#include "platform/suite/ODBCTypeMap.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Strings.h"
#include "platform/suite/DatabaseError.h"
#include "platform/suite/ExactDecimal.h"
#include "platform/suite/IsoDateText.h"
#include "platform/suite/ODBCDiagnostics.h"

namespace orvex::suite {

using ado::NotApplicable;
using runtime::Variant;

// Length arrays are kept as int64_t and handed to the driver as SQLLEN pointers, which the
// assertion ties to a 64-bit SQLLEN.
static_assert(sizeof(SQLLEN) == sizeof(int64_t), "value lengths are kept as 64-bit integers");

namespace {

// A text or binary column wider than this is read value by value instead of in blocks.
constexpr int64_t LongerThan = 64 * 1024;
// Bytes for the text of a date, a time, a boolean or an amount of money, whichever the driver writes.
constexpr int64_t ShortTextWidth = 64;
// UTF-8 needs up to 4 bytes for one character.
constexpr int64_t BytesPerCharacter = 4;

ODBCColumn Column(std::string name, ado::DataTypeEnum type, uint8_t precision, uint8_t scale, int32_t size,
                  int16_t cType, int64_t width) {
    ODBCColumn column;
    column.Info = ado::FieldInfo{std::move(name), type, precision, scale, size};
    column.CType = cType;
    column.Width = width;
    return column;
}

int32_t Size(uint64_t columnSize) {
    return static_cast<int32_t>(std::min<uint64_t>(columnSize, std::numeric_limits<int32_t>::max()));
}

ODBCColumn TextColumn(std::string name, ado::DataTypeEnum type, uint64_t columnSize, bool isLong) {
    // Each character may take four UTF-8 bytes, plus one byte for the terminator, so a VARCHAR(10)
    // gets 41 bytes. A size of 0 gives width 0, which makes the column long.
    const int64_t width = columnSize == 0 ? 0 : static_cast<int64_t>(columnSize) * BytesPerCharacter + 1;
    ODBCColumn column = Column(std::move(name), type, NotApplicable, NotApplicable, Size(columnSize), SQL_C_CHAR, width);
    // Example: VARCHAR(16384) gives 65537 bytes, over 65536, so it is read value by value;
    // VARCHAR(16383) gives 65533 bytes and stays in blocks.
    column.Long = isLong || width == 0 || width > LongerThan;
    return column;
}

// An ISO date or time as the driver writes it, read as a Date to the second; text that is no date the
// runtime's Date holds (an era, a year beyond 9999, "infinity") is given as the driver's text.
Variant DateValue(ado::DataTypeEnum type, std::string_view text) {
    const IsoDateForm form = type == ado::adDBTime   ? IsoDateForm::Time
                             : type == ado::adDBDate ? IsoDateForm::Date
                                                     : IsoDateForm::Timestamp;
    // Text that ReadIsoDate does not take as a date of this form is handed back as it is.
    if (auto serial = ReadIsoDate(text, form)) return Variant(runtime::OleDate{*serial});
    return Variant(text);
}

// A boolean the driver gives as text (PostgreSQL's driver with its option BoolsAsChar, the default):
// "1", "t" or "true" is True, anything else False.
bool BooleanText(std::string_view text) {
    const std::string word = runtime::LCase(runtime::TrimBlanks(text));
    return word == "1" || word == "t" || word == "true" || word == "-1";
}

// Money as the server writes it ("$92,233,720,368,547,758.07", "-$1.50"): the amount's digits, its
// sign and its decimal point, without the currency symbol and the group separators.
std::string MoneyDigits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        // Digits and '.' are kept, and '-' or '(' puts a minus in front, so "-$1.50" and "($1.50)"
        // both give "-1.50"; ',' and '$' are dropped.
        if ((c >= '0' && c <= '9') || c == '.') {
            digits += c;
        } else if (c == '-' || c == '(') {
            digits.insert(digits.begin(), '-');
        }
    }
    return digits;
}

// A uuid in the server's own text: lower-case hexadecimal digits in groups of 8-4-4-4-12.
std::string GuidText(const SQLGUID& guid) {
    char text[40];
    // Data4's eight bytes are split 2 + 6 to give the groups of 4 and 12 digits.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

template <class T>
T At(const char* data) {
    T value;
    // Copied with memcpy, which needs no alignment of the value's slot in the char buffer.
    std::memcpy(&value, data, sizeof value);
    return value;
}

Variant TextValue(const ODBCColumn& column, std::string_view text) {
    switch (column.Info.Type) {
        case ado::adNumeric:
            if (column.Money) {
                // A value that ReadExactDecimal does not take comes back as the driver's text.
                if (auto exact = ReadExactDecimal(MoneyDigits(text))) return Variant(*exact);
            } else if (auto exact = ReadExactDecimal(text)) {
                return Variant(*exact);
            }
            return Variant(text);
        case ado::adBoolean: return Variant(BooleanText(text));
        case ado::adDBDate:
        case ado::adDBTime:
        case ado::adDBTimeStamp: return DateValue(column.Info.Type, text);
        default: return Variant(text);
    }
}

}  // namespace

ODBCColumn ODBCTypeMap::Describe(std::string name, int16_t sqlType, uint64_t columnSize, int16_t decimalDigits,
                                 std::string_view typeName) {
    // Types the driver describes as some other type: booleans as text, money as a floating-point number.
    if (typeName == "bool") {
        return Column(std::move(name), ado::adBoolean, NotApplicable, NotApplicable, 2, SQL_C_CHAR, ShortTextWidth);
    }
    if (typeName == "money") {
        // Money is described as numeric(19,2) but fetched as text into a 64-byte buffer, which
        // TextValue strips with MoneyDigits.
        ODBCColumn column = Column(std::move(name), ado::adNumeric, 19, 2, 19, SQL_C_CHAR, ShortTextWidth);
        column.Money = true;
        return column;
    }
    switch (sqlType) {
        case SQL_CHAR: return TextColumn(std::move(name), ado::adChar, columnSize, false);
        case SQL_WCHAR: return TextColumn(std::move(name), ado::adWChar, columnSize, false);
        case SQL_VARCHAR: return TextColumn(std::move(name), ado::adVarChar, columnSize, false);
        case SQL_WVARCHAR: return TextColumn(std::move(name), ado::adVarWChar, columnSize, false);
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR: return TextColumn(std::move(name), ado::adLongVarChar, columnSize, true);
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
            // Read as text: every digit the database holds, without the driver rounding it into a number.
            const uint8_t precision = static_cast<uint8_t>(std::min<uint64_t>(columnSize, 254));
            const uint8_t scale = static_cast<uint8_t>(std::clamp<int>(decimalDigits, 0, 254));
            const int64_t width = static_cast<int64_t>(std::max<uint64_t>(columnSize, 40)) + 3;
            return Column(std::move(name), ado::adNumeric, precision, scale, precision, SQL_C_CHAR, width);
        }
        case SQL_INTEGER: return Column(std::move(name), ado::adInteger, 10, NotApplicable, 4, SQL_C_SLONG, 4);
        case SQL_SMALLINT:
        case SQL_TINYINT: return Column(std::move(name), ado::adSmallInt, 5, NotApplicable, 2, SQL_C_SSHORT, 2);
        case SQL_BIGINT: return Column(std::move(name), ado::adBigInt, 19, NotApplicable, 8, SQL_C_SBIGINT, 8);
        case SQL_DOUBLE:
        case SQL_FLOAT: return Column(std::move(name), ado::adDouble, 15, NotApplicable, 8, SQL_C_DOUBLE, 8);
        case SQL_REAL: return Column(std::move(name), ado::adSingle, 7, NotApplicable, 4, SQL_C_FLOAT, 4);
        // Dates and times are read as the driver's text, so that a value the runtime's Date cannot hold
        // (an era, "infinity") stays as the database gives it instead of becoming some other date.
        case SQL_TYPE_DATE:
        case SQL_DATE:
            return Column(std::move(name), ado::adDBDate, NotApplicable, NotApplicable, 10, SQL_C_CHAR, ShortTextWidth);
        case SQL_TYPE_TIME:
        case SQL_TIME:
            return Column(std::move(name), ado::adDBTime, NotApplicable, NotApplicable, 8, SQL_C_CHAR, ShortTextWidth);
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            return Column(std::move(name), ado::adDBTimeStamp, NotApplicable, NotApplicable, 26, SQL_C_CHAR,
                          ShortTextWidth);
        case SQL_GUID:
            return Column(std::move(name), ado::adVarChar, NotApplicable, NotApplicable, 36, SQL_C_GUID,
                          sizeof(SQLGUID));
        case SQL_BIT: return Column(std::move(name), ado::adBoolean, NotApplicable, NotApplicable, 2, SQL_C_BIT, 1);
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY: {
            // One byte per byte of value; the width is capped at 65537 bytes, which still marks a
            // larger column as long.
            const int64_t width = static_cast<int64_t>(std::min<uint64_t>(columnSize, LongerThan + 1));
            ODBCColumn column = Column(std::move(name), ado::adVarBinary, NotApplicable, NotApplicable,
                                       Size(columnSize), SQL_C_BINARY, width);
            column.Long = sqlType == SQL_LONGVARBINARY || width == 0 || width > LongerThan;
            return column;
        }
        // Any other type is fetched as text through the driver's conversion to SQL_C_CHAR.
        default: return TextColumn(std::move(name), ado::adVarChar, columnSize, false);
    }
}

void ODBCTypeMap::Allocate(ODBCColumn& column, size_t rows) {
    // A long column gets no value bytes but still one length slot per row.
    column.Buffer.assign(column.Long ? 0 : static_cast<size_t>(column.Width) * rows, '\0');
    column.Length.assign(rows, 0);
}

bool ODBCTypeMap::Truncated(const ODBCColumn& column, size_t row) {
    // Values of fixed-size C types cannot be cut short.
    if (column.Long || (column.CType != SQL_C_CHAR && column.CType != SQL_C_BINARY)) return false;
    const int64_t length = column.Length[row];
    // Text needs one byte for the terminator, so a 41-byte buffer holds 40 bytes; a length of 41
    // or SQL_NO_TOTAL means the value was cut.
    const int64_t room = column.Width - (column.CType == SQL_C_CHAR ? 1 : 0);
    return length == SQL_NO_TOTAL || length > room;
}

Variant ODBCTypeMap::Read(const ODBCColumn& column, size_t row) {
    const int64_t length = column.Length[row];
    // NULL is tested first, so a NULL value never goes through the truncation check.
    if (length == SQL_NULL_DATA) return Variant::Null();
    if (Truncated(column, row)) {
        // A decimal longer than its buffer has more digits than a Decimal keeps.
        if (column.Info.Type == ado::adNumeric) runtime::Raise(runtime::err::Overflow);
        throw std::logic_error("a value longer than its buffer is read whole with ReadLong");
    }
    // Row n's value starts n * Width bytes into the column's buffer, the column-wise layout that
    // SQLBindCol fills.
    const char* data = column.Buffer.data() + row * static_cast<size_t>(column.Width);
    switch (column.CType) {
        case SQL_C_SLONG: return Variant(At<int32_t>(data));
        case SQL_C_SSHORT: return Variant(At<int16_t>(data));
        // A BIGINT is handed out as a Decimal.
        case SQL_C_SBIGINT: return Variant(runtime::Decimal(At<int64_t>(data)));
        case SQL_C_DOUBLE: return Variant(At<double>(data));
        case SQL_C_FLOAT: return Variant(At<float>(data));
        case SQL_C_BIT: return Variant(data[0] != 0);
        case SQL_C_GUID: return Variant(GuidText(At<SQLGUID>(data)));
        case SQL_C_BINARY: return Variant(std::string(data, static_cast<size_t>(length)));
        default: return TextValue(column, std::string_view(data, static_cast<size_t>(length)));
    }
}

Variant ODBCTypeMap::ReadLong(void* statement, int columnNumber, const ODBCColumn& column) {
    std::string value;
    // Pieces of 64 KiB; each SQLGetData call goes on where the last one stopped, until SQL_SUCCESS
    // or SQL_NO_DATA.
    std::vector<char> piece(LongerThan);
    const bool text = column.CType != SQL_C_BINARY;
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN result = SQLGetData(statement, static_cast<SQLUSMALLINT>(columnNumber), column.CType,
                                            piece.data(), static_cast<SQLLEN>(piece.size()), &length);
        // SQL_NO_DATA: earlier calls have read the whole value.
        if (result == SQL_NO_DATA) break;
        ODBCDiagnostics::Check(result, SQL_HANDLE_STMT, statement);
        if (length == SQL_NULL_DATA) return Variant::Null();
        // A piece that did not hold the rest is full (less the terminator of text).
        const size_t room = piece.size() - (text ? 1 : 0);
        // A piece that did not hold the rest counts as full: 65535 bytes of text or 65536 of
        // binary are appended, and the loop goes on.
        const size_t got = (length == SQL_NO_TOTAL || static_cast<size_t>(length) > room) ? room
                                                                                         : static_cast<size_t>(length);
        value.append(piece.data(), got);
        if (result == SQL_SUCCESS) break;
    }
    // Text goes through TextValue, so a long numeric or date column is converted like a buffered
    // one.
    return text ? TextValue(column, value) : Variant(std::move(value));
}

void ODBCTypeMap::BindAll(void* statement, const std::vector<Variant>& values, std::deque<ODBCBoundValue>& buffers) {
    SQLSMALLINT markers = 0;
    ODBCDiagnostics::Check(SQLNumParams(statement, &markers), SQL_HANDLE_STMT, statement);
    // The number of '?' markers must equal the number of values, or RaiseParameterCount raises.
    if (static_cast<size_t>(markers) != values.size()) RaiseParameterCount(static_cast<size_t>(markers), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const Variant::Storage& raw = values[i].Raw();
        // A deque keeps earlier elements in place as it grows, so the pointers already handed to
        // SQLBindParameter stay valid until the statement's parameters are reset.
        ODBCBoundValue& bound = buffers.emplace_back();
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        // These are the settings for text. A value of any kind not listed below, other than an
        // object or array, keeps them and is bound as NULL.
        SQLULEN size = 1;
        SQLSMALLINT digits = 0;
        const auto put = [&](const auto& value, SQLSMALLINT c, SQLSMALLINT type, SQLULEN columnSize) {
            // Copies the value's bytes into the bound buffer, which is what the driver reads when
            // the statement runs.
            bound.Data.assign(reinterpret_cast<const char*>(&value), sizeof value);
            bound.Length = static_cast<int64_t>(sizeof value);
            cType = c;
            sqlType = type;
            size = columnSize;
        };
        const auto putDecimal = [&](const runtime::Decimal& value) {
            bound.Data = value.ToString();
            bound.Length = static_cast<int64_t>(bound.Data.size());
            sqlType = SQL_DECIMAL;
            // The column size counts the digits of the text, so "-12.50" gives 4; the scale comes
            // from the normalized value.
            digits = static_cast<SQLSMALLINT>(value.Normalized().Scale());
            size = static_cast<SQLULEN>(std::count_if(bound.Data.begin(), bound.Data.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; }));
        };
        if (const auto* v = std::get_if<int16_t>(&raw)) {
            put(*v, SQL_C_SSHORT, SQL_SMALLINT, 5);
        } else if (const auto* v = std::get_if<int32_t>(&raw)) {
            put(*v, SQL_C_SLONG, SQL_INTEGER, 10);
        } else if (const auto* v = std::get_if<uint8_t>(&raw)) {
            // A byte is widened to int32 and bound as INTEGER.
            put(int32_t{*v}, SQL_C_SLONG, SQL_INTEGER, 10);
        } else if (const auto* v = std::get_if<bool>(&raw)) {
            put(static_cast<unsigned char>(*v ? 1 : 0), SQL_C_BIT, SQL_BIT, 1);
        } else if (const auto* v = std::get_if<float>(&raw)) {
            // A single is widened to double.
            put(double{*v}, SQL_C_DOUBLE, SQL_DOUBLE, 15);
        } else if (const auto* v = std::get_if<double>(&raw)) {
            put(*v, SQL_C_DOUBLE, SQL_DOUBLE, 15);
        } else if (const auto* v = std::get_if<runtime::Decimal>(&raw)) {
            putDecimal(*v);
        } else if (const auto* v = std::get_if<runtime::Currency>(&raw)) {
            putDecimal(runtime::CurrencyToDecimal(*v));
        } else if (const auto* v = std::get_if<runtime::OleDate>(&raw)) {
            // The date is split into its parts to the second, with no fraction, and bound with a
            // column size of 19, the length of "yyyy-mm-dd hh:mm:ss".
            const runtime::DateParts parts = runtime::SplitDate(v->Serial);
            SQL_TIMESTAMP_STRUCT stamp{};
            stamp.year = static_cast<SQLSMALLINT>(parts.Year);
            stamp.month = static_cast<SQLUSMALLINT>(parts.Month);
            stamp.day = static_cast<SQLUSMALLINT>(parts.Day);
            stamp.hour = static_cast<SQLUSMALLINT>(parts.Hour);
            stamp.minute = static_cast<SQLUSMALLINT>(parts.Minute);
            stamp.second = static_cast<SQLUSMALLINT>(parts.Second);
            put(stamp, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19);
        } else if (const auto* v = std::get_if<std::string>(&raw)) {
            bound.Data = *v;
            bound.Length = static_cast<int64_t>(v->size());
            // Text keeps the SQL_C_CHAR and VARCHAR defaults; an empty string is bound with a
            // column size of 1, not 0.
            size = std::max<SQLULEN>(1, v->size());
        } else if (values[i].IsObject() || values[i].IsArray()) {
            // Objects and arrays have no SQL form and raise a type mismatch.
            runtime::Raise(runtime::err::TypeMismatch);
        } else {
            bound.Length = SQL_NULL_DATA;
        }
        // Parameters are numbered from 1. The buffer length is that of Data, and Length tells the
        // driver how many bytes to use, or SQL_NULL_DATA.
        ODBCDiagnostics::Check(SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType,
                                                sqlType, size, digits, bound.Data.data(),
                                                static_cast<SQLLEN>(bound.Data.size()),
                                                reinterpret_cast<SQLLEN*>(&bound.Length)),
                               SQL_HANDLE_STMT, statement);
    }
}

}  // namespace orvex::suite
