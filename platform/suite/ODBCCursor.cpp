/*
 * Turns an executed ODBC statement into rows that the recordset walks one at a time. The
 * constructor joins the session's read-only transaction when asked. Bind then describes each
 * result column through ODBCTypeMap, picks how many rows a block holds and binds the buffers of
 * the short columns. Fetch hands out the rows of the filled block and asks the driver for the next
 * block only when they run out, reading long columns whole after each fetch. Value reads the
 * current row from the buffers, or again from the driver when a value did not fit. Execute, Rewind
 * and Rerun run the same statement again, and every call that waits for the server goes through
 * the session's Run.
 */
#include "platform/suite/ODBCCursor.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "platform/suite/ODBCDiagnostics.h"

namespace orvex::suite {

namespace {

// A block holds as many rows as fit in this many bytes of buffers, within these bounds.
constexpr int64_t BlockBytes = 1024 * 1024;
// Caps the rows of a block whatever the width; without it, a row of one narrow column would ask
// for over two hundred thousand rows.
constexpr int64_t MostRowsPerBlock = 1024;

}  // namespace

ODBCCursor::ODBCCursor(std::shared_ptr<ODBCSession> session, void* statement, std::deque<ODBCBoundValue> parameters,
                       int32_t querySeconds, bool readOnly)
    : session_(std::move(session)),
      statement_(statement),
      querySeconds_(querySeconds),
      readOnly_(readOnly),
      parameters_(std::move(parameters)) {
    // When this fails, no cursor exists to free the statement, so the catch frees it and gives
    // back the read-only share before the error goes on. inReadOnly_ is set only after
    // BeginReadOnly returned, so only a share that was taken is given back.
    try {
        if (readOnly_) {
            session_->BeginReadOnly(querySeconds_);
            inReadOnly_ = true;
        }
        Bind();
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, statement_);
        EndReadOnly();
        throw;
    }
}

ODBCCursor::~ODBCCursor() {
    // The statement is freed first; giving back the share may then roll back the session's
    // read-only transaction when this was its last user.
    SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    EndReadOnly();
}

void ODBCCursor::EndReadOnly() {
    // The guard lets the end of the rows in Fetch, the destructor and a failing constructor give
    // the share back once between them; the session throws on an EndReadOnly it did not count.
    if (!inReadOnly_) return;
    inReadOnly_ = false;
    session_->EndReadOnly();
}

void ODBCCursor::Bind() {
    SQLSMALLINT count = 0;
    ODBCDiagnostics::Check(SQLNumResultCols(statement_, &count), SQL_HANDLE_STMT, statement_);
    // Starts at 1, so the division below never divides by zero when every column is long or there
    // are none.
    int64_t rowWidth = 1;
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        ODBCDiagnostics::Check(SQLDescribeCol(statement_, i, name, sizeof name, &nameLength, &type, &size, &digits,
                                              &nullable),
                               SQL_HANDLE_STMT, statement_);
        SQLCHAR typeName[128] = {};
        SQLSMALLINT typeNameLength = 0;
        ODBCDiagnostics::Check(SQLColAttribute(statement_, i, SQL_DESC_TYPE_NAME, typeName, sizeof typeName,
                                               &typeNameLength, nullptr),
                               SQL_HANDLE_STMT, statement_);
        // Describe maps the driver's SQL type, and the type name for types the driver describes as
        // something else, to the field's ADO type, the C type to fetch as and the buffer width per
        // row.
        columns_.push_back(ODBCTypeMap::Describe(reinterpret_cast<const char*>(name), type, size, digits,
                                                 reinterpret_cast<const char*>(typeName)));
        fields_.push_back(columns_.back().Info);
        anyLong_ = anyLong_ || columns_.back().Long;
        if (!columns_.back().Long) rowWidth += columns_.back().Width;
    }
    // A long column is read value by value after each fetch, which needs one row per fetch.
    const SQLULEN rows = anyLong_ ? 1 : static_cast<SQLULEN>(std::clamp<int64_t>(BlockBytes / rowWidth, 1, MostRowsPerBlock));
    ODBCDiagnostics::Check(SQLSetStmtAttr(statement_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0),
                           SQL_HANDLE_STMT, statement_);
    // The driver writes the number of rows each fetch filled into fetched_, which Fetch reads to
    // know how many rows of the block hold data.
    ODBCDiagnostics::Check(SQLSetStmtAttr(statement_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), SQL_HANDLE_STMT,
                           statement_);
    longValues_.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        ODBCColumn& column = columns_[i];
        // A long column gets an empty buffer and no binding; Fetch reads its value whole instead.
        ODBCTypeMap::Allocate(column, rows);
        if (column.Long) continue;
        ODBCDiagnostics::Check(SQLBindCol(statement_, static_cast<SQLUSMALLINT>(i + 1), column.CType,
                                          column.Buffer.data(), static_cast<SQLLEN>(column.Width),
                                          reinterpret_cast<SQLLEN*>(column.Length.data())),
                               SQL_HANDLE_STMT, statement_);
    }
}

bool ODBCCursor::Fetch() {
    // Rows left in the block are handed out without a driver call; with fetched_ and position_
    // both 0, the first call falls through to SQLFetch.
    if (position_ + 1 < fetched_) {
        ++position_;
        return true;
    }
    // After the end, the driver is not asked again until Execute clears end_.
    if (end_) return false;
    const SQLRETURN result = session_->Run(statement_, querySeconds_, [&] { return SQLFetch(statement_); });
    position_ = 0;
    // A fetch that fills no row is taken as the end as well. The read-only share is given back at
    // the last row rather than when the recordset goes away.
    if (result == SQL_NO_DATA || fetched_ == 0) {
        end_ = true;
        fetched_ = 0;
        EndReadOnly();
        return false;
    }
    if (anyLong_) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            // With a long column the block is one row, so the values read here belong to the row
            // just fetched.
            if (columns_[i].Long) longValues_[i] = ReadWhole(i);
        }
    }
    return true;
}

runtime::Variant ODBCCursor::Value(int index) const {
    const auto column = static_cast<size_t>(index);
    const ODBCColumn& field = columns_[column];
    if (field.Long) return longValues_[column];
    // A truncated numeric is left to Read, which raises an overflow for it instead of reading it
    // again.
    if (ODBCTypeMap::Truncated(field, position_) && field.Info.Type != ado::adNumeric) {
        // Longer than the driver described it (an unbounded VARCHAR, json): the row is made current
        // and the value read again from the driver, whole.
        session_->Run(statement_, querySeconds_, [&] {
            // SQLSetPos numbers the rows of the block from 1, hence position_ + 1.
            return SQLSetPos(statement_, static_cast<SQLSETPOSIROW>(position_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE);
        });
        return ReadWhole(column);
    }
    return ODBCTypeMap::Read(field, position_);
}

runtime::Variant ODBCCursor::ReadWhole(size_t column) const {
    runtime::Variant value;
    session_->Run(statement_, querySeconds_, [&] {
        // ReadLong checks its own driver calls. The lambda returns success so that Run only
        // watches the time, while an error raised inside still reaches Run's handler for a
        // timeout.
        value = ODBCTypeMap::ReadLong(statement_, static_cast<int>(column + 1), columns_[column]);
        return static_cast<int16_t>(SQL_SUCCESS);
    });
    return value;
}

void ODBCCursor::Execute() {
    // Closing the open result lets the prepared statement run again. The read-only share is taken
    // again only when Fetch gave it back at the end of the rows.
    SQLFreeStmt(statement_, SQL_CLOSE);
    if (readOnly_ && !inReadOnly_) {
        session_->BeginReadOnly(querySeconds_);
        inReadOnly_ = true;
    }
    session_->Run(statement_, querySeconds_, [&] { return SQLExecute(statement_); });
    // Reset after the statement ran, so the next Fetch asks the driver for the first block.
    fetched_ = 0;
    position_ = 0;
    end_ = false;
}

void ODBCCursor::Rewind() { Execute(); }

bool ODBCCursor::Rerun(const std::vector<runtime::Variant>& values) {
    SQLFreeStmt(statement_, SQL_CLOSE);
    // The driver's parameter bindings are reset before parameters_ is cleared, so the driver keeps
    // no pointer into the freed buffers; BindAll then fills the deque again.
    SQLFreeStmt(statement_, SQL_RESET_PARAMS);
    parameters_.clear();
    ODBCTypeMap::BindAll(statement_, values, parameters_);
    Execute();
    return true;
}

}  // namespace orvex::suite
