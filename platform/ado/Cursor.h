#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/AdoConstants.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// What a recordset reports of one of its fields.
struct FieldInfo {
    std::string Name;
    DataTypeEnum Type = adVarChar;
    uint8_t Precision = NotApplicable;
    uint8_t NumericScale = NotApplicable;
    int32_t DefinedSize = 0;
};

// The rows behind a recordset, read forward one at a time. A database gives one per statement that
// returns rows; MemoryCursor holds rows made in memory.
class Cursor {
public:
    virtual ~Cursor() = default;
    // The fields, known before the first row is read.
    virtual const std::vector<FieldInfo>& Describe() const = 0;
    // Moves to the next row; false when there is none.
    virtual bool Fetch() = 0;
    // A field of the current row (the row of the last Fetch that returned true).
    virtual runtime::Variant Value(int index) const = 0;
    // A field of the current row as a whole number, read without making its Variant, where Value gives
    // exactly that number; nothing otherwise (Null, text, fractions, a cursor that does not read numbers
    // apart), and the caller reads Value instead.
    virtual std::optional<int64_t> WholeNumber(int /*index*/) const { return std::nullopt; }
    // Goes back before the first row; the next Fetch reads the first row again.
    virtual void Rewind() = 0;
    // Reads the rows again with new values for the parameter markers; false when the rows cannot be
    // read again that way (the caller then runs the statement afresh).
    virtual bool Rerun(const std::vector<runtime::Variant>& /*values*/) { return false; }
};

// A recordset's cursor and where it stands, shared by the recordset and its fields so that a field
// read after the recordset is gone still finds it closed rather than gone.
struct CursorState {
    std::unique_ptr<Cursor> Source;
    bool Open = false;
    bool Bof = true;
    bool Eof = true;
};

}  // namespace orvex::ado
