#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ado/Cursor.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// One field of a recordset: what it is, and its value in the current record.
class Field : public runtime::Object {
public:
    Field(std::shared_ptr<CursorState> state, int index, FieldInfo info);

    // The name as the database gives it (it may hold blanks and double quotes).
    const std::string& Name() const { return info_.Name; }
    DataTypeEnum Type() const { return info_.Type; }
    // 255 where precision or scale do not apply (text, dates, whole and floating numbers).
    uint8_t Precision() const { return info_.Precision; }
    uint8_t NumericScale() const { return info_.NumericScale; }
    int32_t DefinedSize() const { return info_.DefinedSize; }

    // The value in the current record: Null for a null field, Decimal with exact digits for decimal and
    // numeric fields. Error 3704 when the recordset is closed, 3021 when there is no current record.
    runtime::Variant Value() const;
    // The value in the current record when it is a whole number that Value gives exactly, read without
    // making a Variant; nothing when the value must be read through Value. The same errors as Value.
    std::optional<int64_t> WholeNumber() const;
    // A field stands for its value where a value is needed (conversions, comparisons).
    bool DefaultValue(runtime::Variant& value) const override;

private:
    // Error 3704 when the recordset is closed, 3021 when there is no current record.
    void CheckCurrentRecord() const;

    std::shared_ptr<CursorState> state_;
    int index_;
    FieldInfo info_;
};

using FieldPtr = std::shared_ptr<Field>;

}  // namespace orvex::ado
