/*
 * Each read of a field's value goes through the cursor state it shares with its recordset, so
 * every read first checks that state for a closed recordset, then for no current record.
 */
#include "platform/ado/Field.h"

#include "platform/ado/AdoError.h"

namespace orvex::ado {

Field::Field(std::shared_ptr<CursorState> state, int index, FieldInfo info)
    : state_(std::move(state)), index_(index), info_(std::move(info)) {}

void Field::CheckCurrentRecord() const {
    if (!state_->Open) RaiseAdo(adErr::ObjectClosed, "ADODB.Field");
    if (state_->Bof || state_->Eof) RaiseAdo(adErr::NoCurrentRecord, "ADODB.Field");
}

runtime::Variant Field::Value() const {
    CheckCurrentRecord();
    return state_->Source->Value(index_);
}

std::optional<int64_t> Field::WholeNumber() const {
    CheckCurrentRecord();
    return state_->Source->WholeNumber(index_);
}

// Value's errors pass through, so a field used as a value raises 3704 or 3021 just as Value does.
bool Field::DefaultValue(runtime::Variant& value) const {
    value = Value();
    return true;
}

}  // namespace orvex::ado
