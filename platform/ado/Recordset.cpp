/*
 * A recordset reads its cursor through a CursorState it shares with every Field, so Close marks
 * that state and fields then see it closed. The constructor builds the fields from the cursor's
 * description and reads the first row. The moves keep Bof and Eof in the state, and RecordCount
 * counts by rereading the cursor, keeping the number until Requery or Close.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/AdoError.h"

namespace orvex::ado {

namespace {
const std::string Source = "ADODB.Recordset";
}

Recordset::Recordset() : state_(std::make_shared<CursorState>()) {}

Recordset::Recordset(std::unique_ptr<Cursor> source) : state_(std::make_shared<CursorState>()) {
    std::vector<FieldPtr> items;
    const std::vector<FieldInfo>& infos = source->Describe();
    items.reserve(infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        items.push_back(std::make_shared<Field>(state_, static_cast<int>(i), infos[i]));
    }
    fields_.emplace(std::move(items));
    // The cursor goes into the state only after Describe was read, and before ReadFirst fetches
    // through state_->Source.
    state_->Source = std::move(source);
    state_->Open = true;
    ReadFirst();
}

void Recordset::RequireOpen() const {
    if (!state_->Open) RaiseAdo(adErr::ObjectClosed, Source);
}

void Recordset::ReadFirst() {
    position_ = 0;
    const bool any = state_->Source->Fetch();
    // With no rows both flags are true, the state that MoveFirst refuses with 3021.
    state_->Bof = !any;
    state_->Eof = !any;
}

bool Recordset::Eof() const {
    RequireOpen();
    return state_->Eof;
}

bool Recordset::Bof() const {
    RequireOpen();
    return state_->Bof;
}

ado::Fields& Recordset::Fields() {
    RequireOpen();
    return *fields_;
}

void Recordset::MoveNext() {
    RequireOpen();
    if (state_->Eof) RaiseAdo(adErr::NoCurrentRecord, Source);
    ++position_;
    // Bof is left as it is: once a row has been read, no move goes back before the first.
    state_->Eof = !state_->Source->Fetch();
}

void Recordset::MoveFirst() {
    RequireOpen();
    if (state_->Bof && state_->Eof) RaiseAdo(adErr::NoCurrentRecord, Source);
    state_->Source->Rewind();
    ReadFirst();
}

int32_t Recordset::RecordCount() {
    RequireOpen();
    if (!count_) {
        // Count from a fresh start, then come back to the record that was current.
        const int32_t current = position_;
        const bool atEnd = state_->Eof;
        Cursor& source = *state_->Source;
        source.Rewind();
        int32_t count = 0;
        while (source.Fetch()) ++count;
        source.Rewind();
        // Fetches current+1 rows to land back on the current record: for current 2 it fetches rows
        // 0, 1 and 2. At EOF current equals count, so the cap stops after count fetches, the
        // cursor sits on the last row, and Eof stays set through atEnd.
        for (int32_t i = 0; i <= current && i < count; ++i) source.Fetch();
        count_ = count;
        state_->Eof = atEnd || count == 0;
    }
    return *count_;
}

bool Recordset::Requery(const std::vector<runtime::Variant>& values) {
    RequireOpen();
    if (!state_->Source->Rerun(values)) return false;
    count_.reset();
    ReadFirst();
    return true;
}

void Recordset::Close() {
    RequireOpen();
    state_->Open = false;
    state_->Bof = state_->Eof = true;
    state_->Source.reset();
    fields_.reset();
    count_.reset();
}

}  // namespace orvex::ado
