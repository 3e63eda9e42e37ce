/*
 * Runs a query's SQL text on its connection and keeps the resulting recordset for reading. Execute
 * either runs again the statement already compiled with new values, or closes the old recordset
 * and runs the text afresh; Close clears the record of the last run so that the next run compiles
 * again.
 */
#include "platform/suite/DatabaseQuery.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Parameters.h"
#include "platform/suite/DefaultDatabase.h"

namespace orvex::suite {

DatabaseQuery::DatabaseQuery() : onDefault_(true) {}

DatabaseQuery::DatabaseQuery(ado::ConnectionPtr connection) : connection_(std::move(connection)) {}

ado::Connection& DatabaseQuery::Connection() {
    // A query on the default database takes a new connection once the one it had is closed or lost.
    if (!connection_ || (onDefault_ && !connection_->Usable())) connection_ = OpenDefaultDatabase();
    return *connection_;
}

void DatabaseQuery::Execute(std::string& SQLText, const runtime::Variant& Parameters, bool ReadOnly, bool KeepSQL,
                            int32_t& RecordsAffected) {
    if (SQLText.empty()) {
        // Written back so the caller sees the text that ran.
        SQLText = sql_;
    } else if (KeepSQL) {
        sql_ = SQLText;
    }
    const std::vector<runtime::Variant> values = ado::Parameters::ValuesOf(Parameters);

    const bool open = recordset_ && recordset_->State() == ado::adStateOpen;
    // A read-only run never reuses a statement that ran without the read-only check. When Requery
    // returns false, control falls through to a full run.
    if (reuse_ && open && SQLText == ran_ && (ranReadOnly_ || !ReadOnly)) {
        try {
            if (recordset_->Requery(values)) {
                RecordsAffected = -1;
                return;
            }
        } catch (...) {
            Close();  // a failed run leaves no half-read recordset behind
            throw;
        }
    }
    // Closed before the new run, so a run that fails leaves no recordset behind.
    Close();
    RecordsAffected = 0;
    // With no text at all, nothing runs and EndOfData reports true.
    if (SQLText.empty()) return;
    std::unique_ptr<ado::Cursor> rows = Connection().Run(SQLText, values, RecordsAffected, ReadOnly);
    // A statement that returns no rows still leaves a recordset, one without rows.
    recordset_ = rows ? std::make_shared<ado::Recordset>(std::move(rows)) : std::make_shared<ado::Recordset>();
    ran_ = SQLText;
    ranReadOnly_ = ReadOnly;
}

bool DatabaseQuery::EndOfData() const {
    return !recordset_ || recordset_->State() != ado::adStateOpen || recordset_->Eof();
}

runtime::Variant DatabaseQuery::FieldValue(std::string_view name) const {
    if (!recordset_) ado::RaiseAdo(ado::adErr::ObjectClosed, "ADODB.Recordset");
    return recordset_->Fields().Item(name)->Value();
}

void DatabaseQuery::Close() {
    if (recordset_ && recordset_->State() == ado::adStateOpen) recordset_->Close();
    recordset_.reset();
    // Clearing ran_ means the next run cannot reuse the statement.
    ran_.clear();
}

}  // namespace orvex::suite
