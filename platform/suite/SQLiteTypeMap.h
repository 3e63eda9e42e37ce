#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/runtime/Variant.h"
#include "platform/suite/DatabaseError.h"

struct sqlite3_stmt;

namespace orvex::suite {

// How the declared column types of the library files become data types with precision and scale, how
// stored values become Variants, and how Variants are bound to parameter markers.
class SQLiteTypeMap {
public:
    // DECIMAL(p,s) and NUMERIC(p,s) give adNumeric with precision p and scale s (DECIMAL alone is
    // DECIMAL(5,0)); CHAR(n) adChar, VARCHAR(n) adVarChar with size n and 255 for precision and scale;
    // DOUBLE, FLOAT and REAL adDouble (precision 15); INTEGER adInteger, SMALLINT adSmallInt, BIGINT
    // adBigInt; DATE, TIME and TIMESTAMP adDBDate, adDBTime and adDBTimeStamp; BOOLEAN adBoolean.
    // Letter case and blanks are ignored. Other names go by the words they hold, as SQLite reads them.
    static ado::FieldInfo FromDeclaredType(std::string name, std::string_view declared);
    // A column without a declared type (an expression) takes the type of its first value's storage class.
    static ado::FieldInfo FromStorageClass(std::string name, int storageClass);

    // The value of a column of the current row as its field's type gives it. Decimal types give an exact
    // Decimal from the stored digits; CHAR(n) text is filled with blanks to n characters; dates and
    // times stored as ISO text ("2024-01-31", "09:30:00", "2024-01-31 09:30:00") give a Date. A value the
    // type cannot hold is given as it is stored (text as a String), so nothing is lost.
    static runtime::Variant Read(sqlite3_stmt* statement, int column, const ado::FieldInfo& field);
    // The value of a column of the current row when Read gives it as that whole number: an integer
    // stored in a field of a decimal or whole-number type. Nothing for any other value.
    static std::optional<int64_t> ReadWholeNumber(sqlite3_stmt* statement, int column, const ado::FieldInfo& field);

    // Binds the values to the statement's parameter markers in order; error when the statement has not
    // exactly that many markers.
    static void BindAll(sqlite3_stmt* statement, const std::vector<runtime::Variant>& values);
    // Binds one value (1-based marker index): Empty, Null and missing as NULL, whole numbers as integers,
    // Single and Double as floating point, Decimal and Currency exactly (as integers or decimal text),
    // dates as ISO text, text as text. An object or array raises 13.
    static void Bind(sqlite3_stmt* statement, int index, const runtime::Variant& value);
};

}  // namespace orvex::suite
