#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/runtime/Variant.h"

namespace orvex::suite {

// One result column of an ODBC statement, bound to a buffer that holds it for a block of rows.
struct ODBCColumn {
    ado::FieldInfo Info;
    int16_t CType = 0;            // the C type the driver writes into the buffer
    int64_t Width = 0;            // bytes of one row's value in the buffer
    bool Long = false;            // read value by value (too long for a block), not bound
    bool Money = false;           // an amount of money, written with its currency symbol
    std::vector<char> Buffer;     // Width bytes per row of the block
    std::vector<int64_t> Length;  // per row: the value's length in bytes, or the null indicator
};

// A parameter value in the form the driver reads it from, kept alive while the statement may run.
struct ODBCBoundValue {
    std::string Data;
    int64_t Length = 0;
};

// How ODBC column descriptions become data types with precision and scale, how the values of a block
// of rows become Variants, and how Variants are bound to parameter markers.
class ODBCTypeMap {
public:
    // The field and the buffer layout of a column the driver describes by SQL type, column size,
    // decimal digits and the database's own type name: CHAR adChar, VARCHAR adVarChar (255 for
    // precision and scale, the size as DefinedSize), DECIMAL and NUMERIC adNumeric with their precision
    // and scale, INTEGER adInteger, SMALLINT adSmallInt, BIGINT adBigInt, DOUBLE and FLOAT adDouble,
    // REAL adSingle, DATE, TIME and TIMESTAMP adDBDate, adDBTime and adDBTimeStamp, BIT and "bool"
    // adBoolean, "money" adNumeric (19, 2), binary types adVarBinary, GUID adVarChar (the server's
    // lower-case text); any other type is read as text (adVarChar).
    static ODBCColumn Describe(std::string name, int16_t sqlType, uint64_t columnSize, int16_t decimalDigits,
                               std::string_view typeName);
    // Sizes the column's buffer for rows rows (none for a long column).
    static void Allocate(ODBCColumn& column, size_t rows);
    // True when the value of a row of the block is longer than its buffer: it is then read whole with
    // ReadLong (a decimal that long is error 6 in Read).
    static bool Truncated(const ODBCColumn& column, size_t row);
    // The value of a row of the block: Null for a null, an exact Decimal for decimal and numeric fields
    // and money (error 6 for a value with more digits than a Decimal keeps), a Date to the second for
    // dates and times (the fraction dropped; text for a value no Date holds), True or False for
    // booleans.
    static runtime::Variant Read(const ODBCColumn& column, size_t row);
    // The value of a long column of the current row, read from the driver piece by piece.
    static runtime::Variant ReadLong(void* statement, int column, const ODBCColumn& field);

    // Binds the values to the statement's markers in order; error when it has not that many markers. The
    // bound forms go into buffers, which must live as long as the statement may run with them.
    static void BindAll(void* statement, const std::vector<runtime::Variant>& values,
                        std::deque<ODBCBoundValue>& buffers);
};

}  // namespace orvex::suite
