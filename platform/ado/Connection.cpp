/*
 * Base-class side of a database connection. Each public run first checks the open flag, then calls
 * the derived class's virtual hook. Execute wraps the returned cursor in a Recordset: an open one
 * with rows, or a closed one when the statement returned none.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/AdoError.h"

namespace orvex::ado {

namespace {
const std::string Source = "ADODB.Connection";
}

void Connection::RequireOpen() const {
    // Runs on a closed connection report InvalidConnection (3709), unlike Close's 3704.
    if (!open_) RaiseAdo(adErr::InvalidConnection, Source);
}

void Connection::Close() {
    if (!open_) RaiseAdo(adErr::ObjectClosed, Source);
    // The flag is cleared before Release, so a Release that throws still leaves the connection
    // closed, and closing again raises ObjectClosed.
    open_ = false;
    Release();
}

RecordsetPtr Connection::Execute(const std::string& CommandText, runtime::Variant& RecordsAffected,
                                 const std::vector<runtime::Variant>& values) {
    int32_t affected = 0;
    std::unique_ptr<Cursor> rows = Run(CommandText, values, affected);
    RecordsAffected = affected;
    return rows ? std::make_shared<Recordset>(std::move(rows)) : std::make_shared<Recordset>();
}

RecordsetPtr Connection::Execute(const std::string& CommandText) {
    runtime::Variant affected;
    return Execute(CommandText, affected);
}

std::unique_ptr<Cursor> Connection::Run(const std::string& sql, const std::vector<runtime::Variant>& values,
                                        int32_t& recordsAffected, bool readOnly) {
    RequireOpen();
    return RunStatement(sql, values, recordsAffected, readOnly);
}

std::unique_ptr<Cursor> Connection::RunProcedure(const std::string& name, ado::Parameters& parameters,
                                                 int32_t& recordsAffected) {
    RequireOpen();
    return RunStoredProcedure(name, parameters, recordsAffected);
}

void Connection::DescribeProcedure(const std::string& name, ado::Parameters& parameters) {
    RequireOpen();
    ReadProcedureParameters(name, parameters);
}

}  // namespace orvex::ado
