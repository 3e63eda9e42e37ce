#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Variant.h"

namespace orvex::suite {

// A query of the database services: SQL text run on a connection (by default the suite's configured
// database, see OpenDefaultDatabase), its recordset, and the fields of its current row.
class DatabaseQuery : public runtime::Object {
public:
    DatabaseQuery();  // on the default database, opened at the first run
    explicit DatabaseQuery(ado::ConnectionPtr connection);

    // The SQL text a run with empty text runs.
    const std::string& SQL() const { return sql_; }
    void SQL(std::string text) { sql_ = std::move(text); }

    // Runs SQLText, or the query's SQL text when SQLText is empty, and afterwards holds in SQLText the
    // text that ran. Parameters: the values of the "?" markers (an array, or missing when there are
    // none). ReadOnly: a statement that would change the database is refused. KeepSQL: a given text
    // also becomes the query's SQL text. RecordsAffected receives the rows changed (-1 for a query).
    // With no text at all nothing runs and the query is at end of data without a recordset. The
    // recordset of an earlier run is closed first. Errors: the database's, for text that does not run or
    // a parameter count that does not match; nothing is written by a statement that fails.
    void Execute(std::string& SQLText, const runtime::Variant& Parameters, bool ReadOnly, bool KeepSQL,
                 int32_t& RecordsAffected);

    // True when the last run returned no row, or after the last row.
    bool EndOfData() const;
    // The rows of the last run (a closed recordset for a statement that returns none; nothing before a
    // run and after Close).
    const ado::RecordsetPtr& Recordset() const { return recordset_; }
    // The value of a field of the current row (ADO's errors: 3265 for no such field, 3021 at the end).
    runtime::Variant FieldValue(std::string_view name) const;

    // True: a run of the same text as the run before reads the rows again through the statement already
    // compiled, with the new values, instead of compiling it again (for a query run once per row).
    bool ReuseStatement() const { return reuse_; }
    void ReuseStatement(bool reuse) { reuse_ = reuse; }

    // Closes the recordset; the query can run again.
    void Close();

private:
    ado::Connection& Connection();

    ado::ConnectionPtr connection_;
    bool onDefault_ = false;  // made on the default database rather than on a given connection
    std::string sql_;
    std::string ran_;  // the text of the run that made recordset_, and whether that run only read
    bool ranReadOnly_ = false;
    ado::RecordsetPtr recordset_;
    bool reuse_ = false;
};

}  // namespace orvex::suite
