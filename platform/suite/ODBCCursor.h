#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/suite/ODBCSession.h"
#include "platform/suite/ODBCTypeMap.h"

namespace orvex::suite {

// The rows of one executed ODBC statement, fetched a block at a time into bound column buffers and
// handed out one row at a time as the recordset moves. It keeps the connection's session while it
// lives, so a recordset outlives the connection it came from. Every call that waits for the server
// is watched (see ODBCWatch). A recordset of a statement that only reads keeps its part in the
// session's read-only transaction until its last row is read or it goes away.
class ODBCCursor : public ado::Cursor {
public:
    // Takes the statement, executed and holding a result, and the parameter values bound to it.
    ODBCCursor(std::shared_ptr<ODBCSession> session, void* statement, std::deque<ODBCBoundValue> parameters,
               int32_t querySeconds, bool readOnly);
    ~ODBCCursor() override;
    ODBCCursor(const ODBCCursor&) = delete;
    ODBCCursor& operator=(const ODBCCursor&) = delete;

    const std::vector<ado::FieldInfo>& Describe() const override { return fields_; }
    bool Fetch() override;
    runtime::Variant Value(int index) const override;
    void Rewind() override;
    bool Rerun(const std::vector<runtime::Variant>& values) override;

private:
    void Bind();
    void Execute();
    void EndReadOnly();
    // The value of a column of the current row, read from the driver piece by piece.
    runtime::Variant ReadWhole(size_t column) const;

    std::shared_ptr<ODBCSession> session_;
    void* statement_;
    int32_t querySeconds_;
    bool readOnly_;
    bool inReadOnly_ = false;  // holds its part of the session's read-only transaction
    std::deque<ODBCBoundValue> parameters_;
    std::vector<ado::FieldInfo> fields_;
    std::vector<ODBCColumn> columns_;
    std::vector<runtime::Variant> longValues_;  // of the current row, for the columns read value by value
    bool anyLong_ = false;
    uint64_t fetched_ = 0;  // rows of the block the driver filled
    size_t position_ = 0;   // row of the block that is current
    bool end_ = false;
};

}  // namespace orvex::suite
