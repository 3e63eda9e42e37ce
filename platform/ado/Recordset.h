#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/ado/Fields.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::ado {

// The rows a statement returned, read one record at a time. Open on its first record (or at BOF and
// EOF together when there is none) until Close. Every member of a closed recordset raises 3704.
// (EOF and BOF are macros of the C library, hence Eof and Bof.)
class Recordset : public runtime::Object {
public:
    Recordset();  // closed: the result of a statement that returns no rows
    explicit Recordset(std::unique_ptr<Cursor> source);

    ObjectStateEnum State() const { return state_->Open ? adStateOpen : adStateClosed; }
    // True after the last record (and for a recordset without records).
    bool Eof() const;
    // True before the first record (only for a recordset without records, as no member moves back).
    bool Bof() const;
    ado::Fields& Fields();
    // Error 3021 at EOF.
    void MoveNext();
    // Back to the first record; error 3021 when there is none.
    void MoveFirst();
    // The number of records; counting reads them all once, the first time it is asked.
    int32_t RecordCount();
    // Reads the records again from the first, with new values for the statement's parameter markers;
    // false (and nothing changed) when the source cannot run again that way.
    bool Requery(const std::vector<runtime::Variant>& values);
    // Error 3704 when already closed.
    void Close();

private:
    void RequireOpen() const;
    void ReadFirst();

    std::shared_ptr<CursorState> state_;
    std::optional<ado::Fields> fields_;
    int32_t position_ = 0;  // of the current record, from 0
    std::optional<int32_t> count_;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace orvex::ado
