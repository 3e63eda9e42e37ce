#pragma once
#include <memory>
#include <vector>

#include "platform/ado/Cursor.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvex::suite {

// The rows of one prepared SQLite statement, stepped as the recordset moves. It keeps the database
// open while it lives, so a recordset outlives the connection it came from.
class SQLiteCursor : public ado::Cursor {
public:
    // Takes the statement, bound and not yet stepped; steps it to its first row (a failing statement
    // raises the database's error here).
    SQLiteCursor(std::shared_ptr<sqlite3> database, sqlite3_stmt* statement);
    ~SQLiteCursor() override;
    SQLiteCursor(const SQLiteCursor&) = delete;
    SQLiteCursor& operator=(const SQLiteCursor&) = delete;

    const std::vector<ado::FieldInfo>& Describe() const override { return fields_; }
    bool Fetch() override;
    runtime::Variant Value(int index) const override;
    std::optional<int64_t> WholeNumber(int index) const override;
    void Rewind() override;
    bool Rerun(const std::vector<runtime::Variant>& values) override;

private:
    bool Step();
    void StepFirst();

    std::shared_ptr<sqlite3> database_;
    sqlite3_stmt* statement_;
    std::vector<ado::FieldInfo> fields_;
    bool hasRow_ = false;
    bool firstPending_ = false;  // the first row was stepped to but not yet handed out
};

}  // namespace orvex::suite
