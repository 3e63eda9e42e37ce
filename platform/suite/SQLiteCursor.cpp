/*
 * Walks the rows of one prepared SQLite statement for the ADO cursor interface and describes its
 * columns once, at construction. The constructor steps to the first row before it reads column
 * types, so a column with no declared type can take the storage class of its first value. Fetch
 * then hands out that row, which is already stepped to, before it steps any further. Rewind and
 * Rerun reset the statement and repeat the first step, so hasRow_ and firstPending_ always match
 * the statement's position.
 */
#include "platform/suite/SQLiteCursor.h"

#include <sqlite3.h>

#include "platform/ado/AdoError.h"
#include "platform/suite/SQLiteTypeMap.h"

namespace orvex::suite {

SQLiteCursor::SQLiteCursor(std::shared_ptr<sqlite3> database, sqlite3_stmt* statement)
    : database_(std::move(database)), statement_(statement) {
    // When construction throws, the destructor does not run, so the statement is finalized here
    // before the error is passed on; otherwise it would never be released.
    try {
        StepFirst();
    } catch (...) {
        sqlite3_finalize(statement_);
        throw;
    }
    const int columns = sqlite3_column_count(statement_);
    fields_.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        std::string name = sqlite3_column_name(statement_, i);
        const char* declared = sqlite3_column_decltype(statement_, i);
        // With no first row the storage class is taken as SQLITE_NULL, so an undeclared column of
        // an empty result falls to FromStorageClass's default case.
        fields_.push_back(declared ? SQLiteTypeMap::FromDeclaredType(std::move(name), declared)
                                   : SQLiteTypeMap::FromStorageClass(
                                         std::move(name), hasRow_ ? sqlite3_column_type(statement_, i) : SQLITE_NULL));
    }
}

SQLiteCursor::~SQLiteCursor() { sqlite3_finalize(statement_); }

bool SQLiteCursor::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Any result other than a row or the end is an error and is reported with the connection's
    // message.
    ado::RaiseProvider(sqlite3_errmsg(database_.get()), DatabaseSource);
}

void SQLiteCursor::StepFirst() {
    hasRow_ = Step();
    firstPending_ = true;
}

bool SQLiteCursor::Fetch() {
    if (firstPending_) {
        firstPending_ = false;
        return hasRow_;
    }
    // Once a step has returned false, later calls return false without stepping the statement
    // again.
    if (hasRow_) hasRow_ = Step();
    return hasRow_;
}

runtime::Variant SQLiteCursor::Value(int index) const {
    return SQLiteTypeMap::Read(statement_, index, fields_[static_cast<size_t>(index)]);
}

std::optional<int64_t> SQLiteCursor::WholeNumber(int index) const {
    return SQLiteTypeMap::ReadWholeNumber(statement_, index, fields_[static_cast<size_t>(index)]);
}

void SQLiteCursor::Rewind() {
    sqlite3_reset(statement_);
    StepFirst();
}

bool SQLiteCursor::Rerun(const std::vector<runtime::Variant>& values) {
    sqlite3_reset(statement_);
    // Old bindings are cleared before the new values are bound and the statement is stepped to its
    // first row again.
    sqlite3_clear_bindings(statement_);
    SQLiteTypeMap::BindAll(statement_, values);
    StepFirst();
    return true;
}

}  // namespace orvex::suite
